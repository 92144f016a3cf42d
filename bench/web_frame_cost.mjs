// The web build's frame cost beside the native build's, on the busiest board (level 105, 42
// tiles) at 393x852 CSS pixels and device pixel ratio 3 (a 1179x2556 frame). What it compares is
// two software rasterisers on a fill-heavy frame: the web build in headless Chromium with
// SwiftShader, the native build headless with Mesa's llvmpipe; both finish each frame's drawing.
// So it says how far the web build is behind on such a machine, not how fast a phone's GPU
// would draw it, and its ratio moves with the machine's load (the two rasterisers use their
// threads differently). Both sessions stay open and take turns, FRAMES frames each, ROUNDS
// times; both must show board 105 (read from their dumps) before and after. Prints every
// round's figures, the median ratio and its spread; with --json FILE also writes them there.
// Run: node bench/web_frame_cost.mjs [--json FILE] (after ./dev web).
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { performance } from 'node:perf_hooks';
import { createInterface } from 'node:readline';
import { Game, find, centre, nativeGame, openBrowser, startServer } from '../tests/web/support.mjs';

const LEVEL = 105;
const FRAMES = 300;
const ROUNDS = 7;
const phone = { name: 'bench', width: 393, height: 852, scale: 3 };
const settings = `<?xml version="1.0"?>\n<settings>\n  <entry key="VOLUME_MUSIC" type="int">${LEVEL - 1}</entry>\n</settings>\n`;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// The dump shows board LEVEL: the play layer's board with its tiles.
function onBoard(state) {
  const started = (state.notifications || []).some((n) => n.name === 'START_GAME' && n.object === LEVEL);
  return { started, tiles: Boolean(find(state.scene, (n) => n.type === 'TileNode')) };
}

// The native game driven line by line through its script on standard input.
class NativeSession {
  constructor(frame, data) {
    this.child = spawn(nativeGame, ['--headless', '--window', frame, '--lang', 'en', '--data-dir', data, '--script', '-'],
                       { stdio: ['pipe', 'pipe', 'ignore'] });
    this.lines = createInterface({ input: this.child.stdout })[Symbol.asyncIterator]();
  }
  send(line) { this.child.stdin.write(`${line}\n`); }
  async dump() {
    this.send('dump');
    const { value, done } = await this.lines.next();
    if (done) throw new Error('the native game ended');
    return JSON.parse(value);
  }
  async toBoard() {
    this.send('wait 4.5');
    const bridge = centre(find((await this.dump()).scene, (n) => n.texture === 'tile_bridge_orange.png'));
    this.send(`tap ${bridge.x} ${bridge.y}`);
    this.send('wait 2.5');
    const button = centre(find((await this.dump()).scene, (n) => n.type === 'LevelNode' && n.level === LEVEL));
    this.send(`tap ${button.x} ${button.y}`);
    this.send('wait 6');
    return this.dump();
  }
  // Milliseconds for `frames` frames, read as the time until the dump after them comes back.
  async frameMs(frames) {
    const start = performance.now();
    this.send(`frames ${frames}`);
    const state = await this.dump();
    return { ms: (performance.now() - start) / frames, state };
  }
  quit() { this.send('quit'); this.child.stdin.end(); }
}

async function openWeb() {
  const server = await startServer();
  const browser = await openBrowser(phone);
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
  const close = async () => { await browser.close(); await server.stop(); };
  // Each frame finished, as the native headless build finishes its frames.
  const frameMs = async (frames) => {
    const ms = await browser.page.evaluate((n) => Module.ccall('isopath_step_frames', 'number', ['number', 'number'], [n, 1]), frames);
    return { ms: ms / frames, state: await game.dump() };
  };
  return { game, frameMs, close };
}

const json = process.argv.indexOf('--json');
const data = mkdtempSync(path.join(tmpdir(), 'isopath-bench-'));
writeFileSync(path.join(data, 'settings.xml'), settings);
const native = new NativeSession(`${phone.width * phone.scale}x${phone.height * phone.scale}`, data);
const web = await openWeb();
try {
  const nativeBoard = onBoard(await native.toBoard());
  const webBoard = onBoard(web.game.state);
  if (!nativeBoard.started || !nativeBoard.tiles) throw new Error(`the native build did not reach board ${LEVEL}`);
  if (!webBoard.tiles || !web.game.seen.includes('START_GAME')) throw new Error(`the web build did not reach board ${LEVEL}`);
  await native.frameMs(60);
  await web.frameMs(60);
  const rounds = [];
  for (let round = 0; round < ROUNDS; ++round) {
    const n = await native.frameMs(FRAMES);
    const w = await web.frameMs(FRAMES);
    for (const [name, side] of [['native', n], ['web', w]]) {
      if (!find(side.state.scene, (node) => node.type === 'TileNode')) throw new Error(`the ${name} build left the board`);
    }
    rounds.push({ native_ms: n.ms, web_ms: w.ms, ratio: w.ms / n.ms });
    console.log(`round ${round + 1}: web ${w.ms.toFixed(2)} ms, native ${n.ms.toFixed(2)} ms (reference), web/native ${(w.ms / n.ms).toFixed(2)}`);
  }
  const ratios = rounds.map((r) => r.ratio);
  const result = {
    level: LEVEL, frame: '1179x2556', frames: FRAMES, rounds,
    web_ms: median(rounds.map((r) => r.web_ms)), native_ms: median(rounds.map((r) => r.native_ms)),
    ratio: median(ratios), ratio_min: Math.min(...ratios), ratio_max: Math.max(...ratios),
  };
  console.log(`frame cost, level ${LEVEL} at 1179x2556, medians of ${ROUNDS} interleaved rounds: web ${result.web_ms.toFixed(2)} ms, ` +
              `native ${result.native_ms.toFixed(2)} ms (reference), web/native ${result.ratio.toFixed(2)} ` +
              `(rounds ${result.ratio_min.toFixed(2)} to ${result.ratio_max.toFixed(2)})`);
  if (json > 0) writeFileSync(process.argv[json + 1], JSON.stringify(result, null, 1));
} finally {
  native.quit();
  await web.close();
  rmSync(data, { recursive: true, force: true });
}
