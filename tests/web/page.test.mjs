// The page around the game, as a phone's browser meets it: sound on the first tap, a plain word
// when the browser cannot run the game, updates that arrive whole, offline play with any picture
// folder, the back gesture, the page's markup, and a server that serves the page's files only.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { Game, centre, find, openBrowser, phones, startPlainServer, startServer, webBuild } from './support.mjs';

let server;
before(async () => { server = await startServer(); });
after(async () => { await server.stop(); });

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const titleTile = (s) => find(s.scene, (n) => n.texture === 'tile_bridge_orange.png');

// Opens a browser, runs `body(game, browser)` and closes it again.
async function withBrowser(phone, options, body) {
  const browser = await openBrowser(phone, options);
  try {
    await body(new Game(browser.page), browser);
  } finally {
    await browser.close();
  }
}

// Screens, and the picture folder whose pictures look sharp on each, by device pixels a point.
const pictureFolders = [
  { scale: 1, frames: [[320, 480, 'SD'], [360, 640, 'HD'], [1280, 800, 'HDR']] },
  { scale: 2, frames: [[360, 640, 'HD'], [414, 896, 'HDR']] },
  { scale: 3, frames: [[393, 852, 'HDR']] },
];
for (const { scale, frames } of pictureFolders) {
  test(`at ${scale} device pixels a point the page loads the pictures that look sharp`, async () => {
    await withBrowser({ width: frames[0][0], height: frames[0][1], scale }, {}, async (game, browser) => {
      for (const [width, height, folder] of frames) {
        await browser.page.setViewportSize({ width, height });
        const state = await game.open(`${server.url}?lang=en`);
        assert.equal(state.view.searchPaths[0], `/res/${folder}`, `${width}x${height} at ${scale}x`);
      }
      const missing = game.log.filter((line) => /Could not (found|load)/.test(line));
      assert.deepEqual(missing, [], 'every picture was found');
    });
  });
}

test('the music and the later backgrounds come after the first frame', async () => {
  await withBrowser(phones[1], {}, async (game, browser) => {
    const asked = [];
    browser.page.on('request', (request) => asked.push({ name: new URL(request.url()).pathname.slice(1), at: Date.now() }));
    await game.open(`${server.url}?lang=en`);
    const drawn = Date.now() - (await game.read('performance.now() - Module.isopathFirstFrame'));
    const late = asked.filter(({ name }) => /-later\.(js|data)$/.test(name));
    assert.deepEqual(late.filter(({ at }) => at < drawn).map(({ name }) => name), [], 'nothing later before the first frame');
    const arrived = "['/res/sounds/music_track.mp3', '/res/HDR/bg_7.jpg'].every((f) => Module.FS.analyzePath(f).exists)";
    assert.ok(await game.readUntil(arrived, 20), 'the music and the backgrounds came');
    const missing = game.log.filter((line) => /Could not/.test(line));
    assert.deepEqual(missing, [], 'nothing was missed meanwhile');
  });
});

test('sound starts on the first tap of a touch screen', async () => {
  // The page is read without ever counting as the player's activation: only the tap may start it.
  await withBrowser(phones[0], { args: ['--autoplay-policy=document-user-activation-required'] }, async (game) => {
    await game.open(`${server.url}?lang=en`);
    const sound = 'Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state';
    assert.equal(await game.read(sound), 'suspended', 'no sound before the player has touched the page');
    const state = await game.waitUntil(titleTile, 10);
    assert.ok(state, 'the title shows its tile');
    await game.tap(centre(titleTile(state)));
    assert.equal(await game.readUntil(`${sound} === 'running' && 'running'`, 3), 'running',
                 'the first tap started the sound');
  });
});

test('without WebGL the page says so in a plain sentence', async () => {
  await withBrowser(phones[0], { args: ['--disable-webgl'] }, async (game, browser) => {
    const page = browser.page;
    await page.goto(`${server.url}?lang=en`);
    await page.waitForSelector('#failed:not([hidden])', { timeout: 30000 });
    assert.match(await page.textContent('#failure'), /WebGL.*\. .*browser/);
    assert.ok(await page.isHidden('#loading'), 'the loading cover has gone');
  });
});

// A copy of the web build served by a plain static server that sends no Cache-Control, its files
// dated ten days back so that the browser keeps them as fresh for a day by its own rule.
function datedCopy() {
  const dir = mkdtempSync(path.join(tmpdir(), 'isopath-site-'));
  const ten = (Date.now() - 10 * 24 * 3600 * 1000) / 1000;
  for (const name of readdirSync(webBuild)) {
    if (!/^(index\.html|page\.js|sw\.js|manifest\.webmanifest|icon-\d+\.png|isopath[\w-]*\.(js|wasm|data))$/.test(name)) continue;
    cpSync(path.join(webBuild, name), path.join(dir, name));
    utimesSync(path.join(dir, name), ten, ten);
  }
  return dir;
}

test('a new build installs its own files where the host sends no Cache-Control', async () => {
  const dir = datedCopy();
  const plain = await startPlainServer(dir);
  try {
    await withBrowser(phones[0], {}, async (game) => {
      await game.open(plain.url);
      assert.ok(await game.readUntil('navigator.serviceWorker.controller !== null', 30), 'the worker took the page');
      // The next build: a changed page script, and the worker that names the new build.
      writeFileSync(path.join(dir, 'page.js'), readFileSync(path.join(dir, 'page.js'), 'utf8') + '\n// the next build\n');
      const worker = readFileSync(path.join(dir, 'sw.js'), 'utf8');
      writeFileSync(path.join(dir, 'sw.js'), worker.replace(/const BUILD = '([^']*)'/, "const BUILD = 'next-build'"));
      await game.open(plain.url);
      assert.ok(await game.readUntil("caches.keys().then((k) => k.length === 1 && k[0] === 'isopath-next-build')", 30),
                'the new build took over the cache');
      const kept = await game.read("caches.open('isopath-next-build').then((c) => c.match('page.js')).then((r) => r.text())");
      assert.match(kept, /the next build/, 'the new build keeps the new page script');
    });
  } finally {
    await plain.stop();
    rmSync(dir, { recursive: true, force: true });
  }
});

test('offline, a page whose screen wants a folder never loaded plays with one that was', async () => {
  const own = await startServer();
  let stopped = false;
  try {
    await withBrowser(phones[0], {}, async (game, browser) => {
      const page = browser.page;
      await game.open(`${own.url}?lang=en`);
      assert.ok(await game.readUntil('navigator.serviceWorker.controller !== null', 30), 'the worker took the page');
      const first = game.state.view.searchPaths[0];
      // A screen three times as wide wants another folder.
      await page.setViewportSize({ width: 1000, height: 600 });
      await own.stop();
      stopped = true;
      const state = await game.open(`${own.url}?lang=en`);
      assert.ok(await page.isHidden('#failed'), 'no error page over the game');
      assert.ok(find(state.scene, (n) => n.type === 'MainMenuLayer'), 'the title came up offline');
      assert.ok(titleTile(await game.waitUntil(titleTile, 10)), 'with its pictures');
      const missing = game.log.filter((line) => /Could not (found|load)/.test(line));
      assert.deepEqual(missing, [], `every picture was found (${first} at first, ${game.state.view.searchPaths[0]} now)`);
    });
  } finally {
    if (!stopped) await own.stop();
  }
});

// Two backs faster than the page can answer one: in one task, and one task apart.
const doubleBacks = [
  ['in one task', () => { history.back(); history.back(); }],
  ['a moment apart', () => { history.back(); setTimeout(() => history.back(), 0); }],
];
for (const [when, backTwice] of doubleBacks) {
  test(`two back gestures ${when} stay on the page`, async () => {
    await withBrowser(phones[0], {}, async (game, browser) => {
      const page = browser.page;
      await page.goto('data:text/html,<p>the page before</p>');
      await game.open(`${server.url}?lang=en`);
      assert.ok(await game.toLevelList(), 'the level list came in');
      await page.evaluate(backTwice);
      await sleep(1500);
      assert.equal(new URL(page.url()).host, new URL(server.url).host, 'the page did not leave');
      let state = await game.waitUntil((s) => !find(s.scene, (n) => n.type === 'LevelLayer'), 5);
      assert.ok(state && find(state.scene, (n) => n.type === 'MainMenuLayer'), 'back went to the title');
      // The game's entries were put back: one more back is the game's again.
      await page.evaluate(() => history.back());
      state = await game.waitUntil((s) => find(s.scene, (n) => n.type === 'MessageBoxLayer'), 5);
      assert.ok(state, 'back on the title asks to quit');
      assert.equal(new URL(page.url()).host, new URL(server.url).host, 'and the page stays');
    });
  });
}

test('without JavaScript the page says what it needs', async () => {
  await withBrowser(phones[0], { javaScript: false }, async (game, browser) => {
    const page = browser.page;
    await page.goto(server.url);
    assert.match(await page.textContent('body'), /needs JavaScript/);
    assert.ok(await page.isHidden('#loading'), 'no progress bar that never moves');
  });
});

test('the page speaks the game\'s language, shows its progress and logs plainly', async () => {
  await withBrowser(phones[0], {}, async (game, browser) => {
    const page = browser.page;
    const warnings = [];
    page.on('console', (message) => { if (message.type() === 'warning') warnings.push(message.text()); });
    for (const [query, lang] of [['?lang=ko', 'ko'], ['?lang=en', 'en'], ['', 'en']]) {
      await game.open(`${server.url}${query}`);
      assert.equal(await game.read('document.documentElement.lang'), lang, `the page's language with "${query}"`);
    }
    assert.equal(await page.getAttribute('#loading', 'aria-valuenow'), '100', 'the bar says how far it got');
    assert.ok(game.log.length > 0, 'the game logged');
    const logged = warnings.filter((text) => game.log.some((line) => text.includes(line)));
    assert.deepEqual(logged, [], 'the game\'s log lines are no warnings');
  });
});

test('the server serves the page\'s files and nothing else of the build folder', async () => {
  const cases = [
    ['', 200], ['index.html', 200], ['page.js', 200], ['sw.js', 200], ['isopath.wasm', 200],
    ['isopath-common.data', 200], ['manifest.webmanifest', 200],
    ['CMakeCache.txt', 404], ['build.ninja', 404], ['compile_commands.json', 404], ['.ninja_log', 404],
    ['CMakeFiles/', 404], ['web/', 404], ['../CMakeCache.txt', 404], ['%2e%2e/CMakeCache.txt', 404],
  ];
  for (const [name, status] of cases) {
    const response = await fetch(server.url + name);
    assert.equal(response.status, status, `/${name}`);
  }
});
