// The web build's frame cost beside the native build's, on the busiest board (level 105, 42
// tiles) at 393x852 CSS pixels and device pixel ratio 3 (a 1179x2556 frame): both play the same
// level from the level list, then run FRAMES frames back to back (the web build outside the
// browser's pacing, in headless Chromium with SwiftShader; the native build headless). Both wait
// for each frame's drawing to finish (the native headless build always does). Prints both
// figures and the ratio. Run: node bench/web_frame_cost.mjs (after ./dev web).
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { performance } from 'node:perf_hooks';
import { Game, find, centre, openBrowser, runNative, startServer } from '../tests/web/support.mjs';

const LEVEL = 105;
const FRAMES = 600;
const phone = { name: 'bench', width: 393, height: 852, scale: 3 };
const settings = `<?xml version="1.0"?>\n<settings>\n  <entry key="VOLUME_MUSIC" type="int">${LEVEL - 1}</entry>\n</settings>\n`;

async function webFrameMs() {
  const server = await startServer();
  const browser = await openBrowser(phone);
  try {
    const game = new Game(browser.page);
    await game.open(server.url);
    // The progress up to the level before, as a player who got there would have it.
    await browser.page.evaluate((text) => {
      Module.FS.writeFile('/data/isopath/settings.xml', text);
      Module.isopathStoreFiles();
    }, settings);
    await game.storedFiles();
    await game.open(server.url);
    await game.toLevelList();
    await game.startLevel(LEVEL);
    // Each frame finished, as the native headless build finishes its frames.
    const ms = await browser.page.evaluate((n) => Module.ccall('isopath_step_frames', 'number', ['number', 'number'], [n, 1]), FRAMES);
    return ms / FRAMES;
  } finally {
    await browser.close();
    await server.stop();
  }
}

// Native: the same way to the board, once without and once with the frames; the difference.
async function nativeFrameMs() {
  const frame = `${phone.width * phone.scale}x${phone.height * phone.scale}`;
  const run = async (extra) => {
    const data = mkdtempSync(path.join(tmpdir(), 'isopath-bench-'));
    writeFileSync(path.join(data, 'settings.xml'), settings);
    const probe = await runNative(['--window', frame, '--data-dir', data], 'wait 4.5\ndump\nquit\n');
    const title = JSON.parse(probe.trim().split('\n').pop());
    const bridge = centre(find(title.scene, (n) => n.texture === 'tile_bridge_orange.png'));
    const list = JSON.parse((await runNative(['--window', frame, '--data-dir', data],
      `wait 4.5\ntap ${bridge.x} ${bridge.y}\nwait 2.5\ndump\nquit\n`)).trim().split('\n').pop());
    const button = centre(find(list.scene, (n) => n.type === 'LevelNode' && n.level === LEVEL));
    const script = `wait 4.5\ntap ${bridge.x} ${bridge.y}\nwait 2.5\ntap ${button.x} ${button.y}\nwait 6\n${extra}quit\n`;
    const start = performance.now();
    await runNative(['--window', frame, '--data-dir', data], script);
    const ms = performance.now() - start;
    rmSync(data, { recursive: true, force: true });
    return ms;
  };
  const without = Math.min(await run(''), await run(''));
  const withFrames = Math.min(await run(`frames ${FRAMES}\n`), await run(`frames ${FRAMES}\n`));
  return (withFrames - without) / FRAMES;
}

const native = await nativeFrameMs();
const web = await webFrameMs();
console.log(`frame cost, level ${LEVEL} at 1179x2556: web ${web.toFixed(2)} ms, native ${native.toFixed(2)} ms ` +
            `(reference), web/native ${(web / native).toFixed(2)}`);
