// The web build in headless Chromium, played by touch on a phone-sized screen: progress and
// settings survive a reload, the browser's back, tab hiding, resizing and quitting reach the game
// as a phone's would, the game starts offline, and its pictures match the native build's.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { PNG } from 'pngjs';
import { Game, centre, find, openBrowser, phones, runNative, startServer } from './support.mjs';

let server;
before(async () => { server = await startServer(); });
after(async () => { await server.stop(); });

// Opens a browser on a phone, runs `body(game, browser)` and checks that nothing went wrong.
async function onPhone(phone, body) {
  const browser = await openBrowser(phone);
  try {
    const game = new Game(browser.page);
    await body(game, browser);
    assert.deepEqual(browser.problems, [], 'no page or console error');
    const missing = game.log.filter((line) => /Could not found/.test(line));
    assert.deepEqual(missing, [], 'every picture, string and sound was found');
  } finally {
    await browser.close();
  }
}

const levelNode = (state, level) => find(state.scene, (n) => n.type === 'LevelNode' && n.level === level);

for (const phone of phones) {
  describe(`on a ${phone.name} phone`, () => {
    test('levels 1 to 3 clear by touch, and after a reload the level list marks level 4', async (t) => {
      await onPhone(phone, async (game) => {
        const state = await game.open(`${server.url}?lang=en`);
        assert.equal(state.view.searchPaths[0], `/res/${phone.pictures}`, 'the picture folder for the screen');
        assert.ok(await game.toLevelList(), 'the level list came in');
        await game.startLevel(1);
        for (const level of [1, 2, 3]) {
          const { drags, retries } = await game.solveBoard(level);
          t.diagnostic(`level ${level}: ${drags} drags, ${retries.length} lifts tried again${retries.map((r) => `; ${r}`).join('')}`);
          assert.ok(await game.waitFor('CLEAR_LEVEL_DONE', 60), `level ${level} was cleared`);
          const cleared = await game.waitUntil((s) => s.settings.VOLUME_MUSIC === level, 5);
          assert.ok(cleared, `level ${level} is saved`);
          if (level < 3) {
            // The popup's next button builds the next board in the same play screen; it is
            // tapped once the popup has come to rest.
            const next = (n) => n.type === 'IconButtonNode' && n.buttonType === 5;
            const popupStill = (s) => {
              const popup = find(s.scene, (n) => n.type === 'ClearLevelLayer');
              return popup && !popup.actions && find(popup, next) && !find(popup, next).actions;
            };
            assert.ok(await game.waitUntil(popupStill, 30), 'the popup came to rest');
            const inPopup = (s) => find(find(s.scene, (n) => n.type === 'ClearLevelLayer'), next);
            assert.ok(await game.tapUntilPosted(inPopup, 'NEXT_LEVEL'), 'the next button was taken');
            assert.ok(await game.waitFor('NEXT_LEVEL_DONE', 60), `level ${level + 1} was revealed`);
          }
        }
        await game.storedFiles();

        await game.open(`${server.url}?lang=en`);
        await game.toLevelList();
        const state4 = await game.dump();
        assert.equal(state4.settings.VOLUME_MUSIC, 3, 'the progress survived the reload');
        // The next level to play carries the actor.
        const marked = (level) => Boolean(find(levelNode(state4, level), (n) => n.type === 'ActorNode'));
        assert.ok(marked(4), 'level 4 is marked as the next to play');
        assert.ok(!marked(3), 'level 3 is not');
      });
    });
  });
}

test('the options switches keep their state across a reload', async () => {
  await onPhone(phones[1], async (game) => {
    await game.open(`${server.url}?lang=en`);
    await game.wait(1.5);
    const switches = (s) => find(s.scene, (n) => n.type === 'GameMenuLayer');
    await game.tapNode((n) => n.type === 'MenuButtonNode', 1);
    for (const on of [1, 3]) {
      const button = find(switches(game.state), (n) => n.type === 'IconButtonNode' && n.buttonType === on);
      assert.ok(button, `switch ${on} is shown on`);
      await game.tap(centre(button));
      await game.wait(0.4);
    }
    const state = await game.dump();
    assert.equal(state.settings.ENABLE_SFX, false);
    assert.equal(state.settings.ENABLE_BGM, false);
    await game.storedFiles();

    await game.open(`${server.url}?lang=en`);
    await game.wait(1.5);
    assert.equal(game.state.settings.ENABLE_SFX, false, 'sound stays off after a reload');
    assert.equal(game.state.settings.ENABLE_BGM, false, 'music stays off after a reload');
    await game.tapNode((n) => n.type === 'MenuButtonNode', 1);
    const shown = [];
    for (const n of (function* walk(t) { yield t; for (const c of t.children || []) yield* walk(c); })(switches(game.state))) {
      if (n.type === 'IconButtonNode') shown.push(n.buttonType);
    }
    assert.ok(shown.includes(2) && shown.includes(4), `the panel shows both switches off (${shown})`);
  });
});

test('back, a hidden tab, a new size and quitting reach the game as on a phone', async () => {
  await onPhone(phones[0], async (game, browser) => {
    const page = browser.page;
    await game.open(`${server.url}?lang=en`);
    await game.toLevelList();

    // The back gesture: from the level list back to the title, and the page stays.
    await page.goBack();
    let state = await game.wait(1.2);
    assert.ok(find(state.scene, (n) => n.type === 'MainMenuLayer'), 'back went to the title');
    assert.ok(!find(state.scene, (n) => n.type === 'LevelLayer'));
    assert.equal(new URL(page.url()).host, new URL(server.url).host, 'the page did not leave');

    // A hidden tab stops the frames; shown again they go on.
    await page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    const hiddenAt = (await game.wait(0.2)).frame;
    assert.equal((await game.wait(0.5)).frame, hiddenAt, 'no frames while hidden');
    await page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => false });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    assert.ok((await game.wait(0.5)).frame > hiddenAt, 'frames again once shown');

    // Turned to landscape: a new frame; the title keeps its layout, fitted whole into the frame,
    // and the background fills the frame beside it. Turned back, the view is as it was.
    const portrait = (await game.dump()).view;
    await page.setViewportSize({ width: 640, height: 360 });
    state = await game.waitUntil((s) => s.view.frameSize[0] === 640, 5);
    assert.ok(state, 'the frame follows the page');
    assert.deepEqual(state.view.visibleSize, portrait.visibleSize, 'the layout is kept');
    const title = find(state.scene, (n) => n.type === 'MainMenuLayer');
    assert.deepEqual(title.size, state.view.visibleSize, 'the title keeps its size');
    const background = find(state.scene, (n) => n.type === 'BackGroundLayer');
    assert.ok(background.box[2] > state.view.visibleSize[0] + 100, 'the background fills the wide frame');
    await page.setViewportSize({ width: 360, height: 640 });
    state = await game.waitUntil((s) => s.view.frameSize[0] === 360, 5);
    assert.ok(state, 'and back to portrait');
    assert.deepEqual(state.view.visibleOrigin, portrait.visibleOrigin, 'the view is the first one again');

    // Quitting: back on the title asks, the confirm button ends the run, the page offers a restart.
    await page.goBack();
    await game.wait(0.8);
    await game.tapNode((n) => n.type === 'IconButtonNode' && n.buttonType === 9, 0.1);
    await page.waitForSelector('#ended:not([hidden])', { timeout: 10000 });
    await page.click('#restart');
    await page.waitForFunction(() => window.Module && Module.calledRun && Module.isopathFirstFrame, null, { timeout: 60000 });
    assert.ok(await page.isHidden('#ended'), 'the game started again');
  });
});

test('with the server stopped, a reload still starts the game', async () => {
  const own = await startServer();
  await onPhone(phones[1], async (game, browser) => {
    const page = browser.page;
    await game.open(`${own.url}?lang=en`);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null || true);
    await own.stop();
    const state = await game.open(`${own.url}?lang=en`);
    assert.ok(find(state.scene, (n) => n.type === 'MainMenuLayer'), 'the title came up offline');
    assert.equal(state.view.searchPaths[0], `/res/${phones[1].pictures}`);
  });
});

// ---- pictures against the native build --------------------------------------------------------

// The share of pixels that differ clearly; animations running in real time here and in fixed
// steps natively (stars, the title's glow) leave small differences only.
function differingShare(a, b) {
  assert.equal(a.width, b.width);
  assert.equal(a.height, b.height);
  let differing = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    const d = Math.max(Math.abs(a.data[i] - b.data[i]), Math.abs(a.data[i + 1] - b.data[i + 1]),
                       Math.abs(a.data[i + 2] - b.data[i + 2]));
    if (d > 48) ++differing;
  }
  return differing / (a.width * a.height);
}

// Clearly differing pixels allowed: the stars and the title's glow run in real time here.
const kShotTolerance = 0.03;
// Game seconds from the tap on level 1 until its picture is taken: the tiles have landed and the
// HUD and the tutorial have come in.
const kLevelSettleSeconds = 8;

test('the title and level 1 look as in the native build', async () => {
  const phone = phones[1];
  const frame = `${phone.width * phone.scale}x${phone.height * phone.scale}`;
  const dir = mkdtempSync(path.join(tmpdir(), 'isopath-shots-'));
  const native = (script) => runNative(['--window', frame, '--seed', '7', '--lang', 'en',
                                        '--data-dir', mkdtempSync(path.join(dir, 'data-'))], script.join('\n') + '\n');
  const shot = (name) => PNG.sync.read(readFileSync(`${dir}/${name}.png`));
  try {
    // The native game in fixed steps: the title, a tap on its bridge tile, the level list, where
    // level 1's place is read, then level 1.
    const toList = ['wait 4.5', `screenshot ${dir}/native-title.png`, 'tap 160 233', 'wait 2.5'];
    const out = await native([...toList, 'dump']);
    const list = JSON.parse(out.split('\n').filter((line) => line.startsWith('{')).pop());
    const one = centre(levelNode(list, 1));
    await native([...toList, `tap ${one.x} ${one.y}`, `wait ${kLevelSettleSeconds}`, `screenshot ${dir}/native-level1.png`]);
    await onPhone(phone, async (game, browser) => {
      // The native 'wait 4.5' is on the game's clock, which on a slow screen runs behind the wall's.
      await game.open(`${server.url}?seed=7&lang=en`);
      assert.ok(await game.waitUntil((s) => s.time >= 4.5, 60), 'the title came in');
      await browser.page.screenshot({ path: `${dir}/web-title.png` });
      const title = differingShare(shot('native-title'), shot('web-title'));
      assert.ok(title < kShotTolerance, `title: ${(title * 100).toFixed(2)}% of the pixels differ`);

      assert.ok(await game.toLevelList(), 'the level list came in');
      const tapped = await game.tapNode((n) => n.type === 'LevelNode' && n.level === 1, 0);
      assert.ok(await game.waitUntil((s) => s.time >= tapped.time + kLevelSettleSeconds, 60), 'level 1 came in');
      await browser.page.screenshot({ path: `${dir}/web-level1.png` });
      const level = differingShare(shot('native-level1'), shot('web-level1'));
      assert.ok(level < kShotTolerance, `level 1: ${(level * 100).toFixed(2)}% of the pixels differ`);
    });
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});
