// Helpers of the browser tests: the web build served on 127.0.0.1, Debian's Chromium headless
// with a phone's touch screen, and the game read through its dump and driven by real touches.
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '../..');
export const webBuild = process.env.ISOPATH_WEB_BUILD || path.join(root, 'build/web');
export const nativeGame = process.env.ISOPATH_NATIVE_GAME || path.join(root, 'build/release-tests/isopath');

// The browser: a setting, else Debian's real executable behind its wrapper, else PATH.
export function findChromium() {
  const candidates = [process.env.ISOPATH_CHROMIUM, '/usr/lib/chromium/chromium'];
  for (const dir of (process.env.PATH || '').split(':')) candidates.push(path.join(dir, 'chromium'));
  return candidates.find((c) => c && existsSync(c));
}

// ---- the server ---------------------------------------------------------------------------

export async function startServer(port = 0) {
  const child = spawn('python3', [path.join(root, 'tools/web/serve.py'), webBuild, '--port', String(port), '--quiet'],
                      { stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((resolve, reject) => {
    let text = '';
    child.stdout.on('data', (chunk) => {
      text += chunk;
      const m = /on (http:\/\/[\d.]+:\d+\/)/.exec(text);
      if (m) resolve(m[1]);
    });
    child.on('exit', (code) => reject(new Error(`the server ended (${code})`)));
  });
  return {
    url,
    port: Number(new URL(url).port),
    stop: () => new Promise((resolve) => {
      if (child.exitCode !== null) return resolve();
      child.on('exit', resolve);
      child.kill();
    }),
  };
}

// ---- the browser --------------------------------------------------------------------------

export const phones = [
  { name: '360x640', width: 360, height: 640, scale: 1 },
  { name: '393x852 at 3x', width: 393, height: 852, scale: 3 },
];

const chromiumFlags = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
                       '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'];

// One browser profile (kept across reloads, as a phone keeps it), with a phone's touch screen.
export async function openBrowser(phone) {
  const profile = mkdtempSync(path.join(tmpdir(), 'isopath-browser-'));
  const args = [...chromiumFlags];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: true,
    args,
    viewport: { width: phone.width, height: phone.height },
    deviceScaleFactor: phone.scale,
    hasTouch: true,
    isMobile: true,
    locale: 'en-US',
  });
  const problems = [];
  const page = context.pages()[0] || await context.newPage();
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console error: ${message.text()}`);
  });
  return {
    context,
    page,
    problems,
    close: async () => {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// ---- the game -----------------------------------------------------------------------------

export function* nodes(tree) {
  if (!tree) return;
  yield tree;
  for (const child of tree.children || []) yield* nodes(child);
}
export const find = (tree, predicate) => { for (const n of nodes(tree)) if (predicate(n)) return n; return null; };
export const centre = (node) => ({ x: node.box[0] + node.box[2] / 2, y: node.box[1] + node.box[3] / 2 });
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export class Game {
  constructor(page) {
    this.page = page;
    this.seen = [];   // notification names, in order, since the game was opened
    this.log = [];    // the game's log lines
  }

  // Opens the page and waits for the game's first frame.
  async open(url) {
    this.seen = [];
    await this.page.goto(url);
    await this.page.waitForFunction(() => window.Module && Module.calledRun && Module.isopathFirstFrame,
                                    null, { timeout: 60000 });
    this.session = await this.page.context().newCDPSession(this.page);
    return this.dump();
  }

  async dump() {
    const state = JSON.parse(await this.page.evaluate(() => Module.ccall('isopath_dump', 'string')));
    this.seen.push(...(state.notifications || []).map((n) => n.name));
    this.log.push(...(state.log || []));
    this.state = state;
    return state;
  }

  async wait(seconds) {
    await sleep(seconds * 1000);
    return this.dump();
  }

  // Waits until `name` has been posted; the game's clock runs in real time here.
  async waitFor(name, seconds = 15) {
    const start = this.seen.length;
    const until = Date.now() + seconds * 1000;
    while (Date.now() < until) {
      await this.wait(0.1);
      if (this.seen.slice(start).includes(name)) return true;
    }
    return false;
  }

  // Waits until `predicate(dump)` holds.
  async waitUntil(predicate, seconds = 15) {
    const until = Date.now() + seconds * 1000;
    while (Date.now() < until) {
      const state = await this.wait(0.1);
      if (predicate(state)) return state;
    }
    return null;
  }

  // Scene point (design points) to the page's CSS pixels.
  toPage(point) {
    const { frameSize, visibleOrigin, visibleSize } = this.state.view;
    const scale = Math.min(frameSize[0] / visibleSize[0], frameSize[1] / visibleSize[1]);
    const cssPerPixel = this.page.viewportSize().width / frameSize[0];
    const bandX = (frameSize[0] / scale - visibleSize[0]) / 2;
    const bandY = (frameSize[1] / scale - visibleSize[1]) / 2;
    return {
      x: (point.x - visibleOrigin[0] + bandX) * scale * cssPerPixel,
      y: (visibleOrigin[1] + visibleSize[1] + bandY - point.y) * scale * cssPerPixel,
    };
  }

  async touch(type, point) {
    const touchPoints = type === 'touchEnd' ? [] : [{ ...this.toPage(point), id: 1 }];
    await this.session.send('Input.dispatchTouchEvent', { type, touchPoints });
  }

  // A finger put down, moved in steps (one a frame or so) and lifted, in scene points.
  async drag(from, to, steps = 10) {
    await this.touch('touchStart', from);
    for (let i = 1; i <= steps; ++i) {
      await sleep(33);
      await this.touch('touchMove', { x: from.x + (to.x - from.x) * i / steps, y: from.y + (to.y - from.y) * i / steps });
    }
    await sleep(33);
    await this.touch('touchEnd', to);
  }

  async tap(point) {
    await this.touch('touchStart', point);
    await sleep(50);
    await this.touch('touchEnd', point);
  }

  async tapNode(predicate, settle = 0.6) {
    const node = find((await this.dump()).scene, predicate);
    if (!node) throw new Error('nothing to tap');
    await this.tap(centre(node));
    return this.wait(settle);
  }

  // ---- screens ------------------------------------------------------------------------------

  async toLevelList() {
    await this.tapNode((n) => n.texture === 'tile_bridge_orange.png', 2.5);
    return find(this.state.scene, (n) => n.type === 'LevelLayer');
  }

  async startLevel(level) {
    await this.tapNode((n) => n.type === 'LevelNode' && n.level === level, 0.1);
    // The last tile in level order has landed, then the HUD's first entrance.
    if (!await this.waitFor('NEXT_LEVEL_DONE')) throw new Error(`level ${level} was not revealed`);
    return this.boardAtRest();
  }

  // Waits until the board takes a drag: no tile or slot is still running an action (a tile that
  // is still flying in, or snapping home, would take the finger's moves back) and it is not locked.
  // The game's clock is clamped per frame, so on a slow screen it runs behind the wall clock:
  // only the game's own state tells when it is still.
  async boardAtRest(seconds = 30) {
    const atRest = (state) => {
      const ground = find(state.scene, (n) => n.type === 'GroundNode');
      if (ground?.clearedLevel) return true;
      if (!ground || ground.boardLocked || ground.pickedGroup) return false;
      for (const n of nodes(ground)) if (n.actions) return false;
      return true;
    };
    const state = await this.waitUntil(atRest, seconds);
    if (!state) throw new Error('the board did not come to rest');
    return state;
  }

  // Drags every group home by touch, as a player would, one group after another.
  async solveBoard() {
    const state = await this.dump();
    const grids = new Map();
    for (const n of nodes(state.scene)) if (n.type === 'GridNode') grids.set(`${n.slotX},${n.slotY}`, centre(n));
    const homes = [];
    const groups = new Set();
    for (const tile of nodes(state.scene)) {
      if (tile.type !== 'TileNode' || tile.index < 0 || tile.group <= 1 || groups.has(tile.group)) continue;
      groups.add(tile.group);
      homes.push({ index: tile.index, home: grids.get(`${tile.slotX},${tile.slotY}`) });
    }
    this.misses = [];
    // A group lying under another can only be taken once the one on top has moved away: groups
    // with a free grab point go first, a buried one waits for a later pass (or, on the last
    // pass, is tried as it lies).
    let pending = homes;
    for (let pass = 0; pending.length && pass < homes.length + 1; ++pass) {
      const last = pass === homes.length;
      const buried = [];
      for (const entry of pending) {
        const result = await this.dragHome(entry.index, entry.home, !last);
        if (result === 'buried') buried.push(entry);
        else if (!result) throw new Error(`tile ${entry.index} did not go home:\n${this.misses.join('\n')}`);
      }
      if (buried.length === pending.length && !last) pass = homes.length - 1;  // nothing moved: try as they lie
      pending = buried;
    }
  }

  // Drags a group home by one of its tiles; true once home, 'buried' when `onlyClear` and no
  // grab point is free of other groups' tiles. Grab points lie on the tile's top face, in parts
  // of its box from its centre.
  async dragHome(index, home, onlyClear = false) {
    const offsets = [[0, 0.25], [-0.2, 0.1], [0.2, 0.1], [0, 0.4], [-0.1, 0.3], [0.1, 0.3]];
    const tileOf = (s) => find(s.scene, (n) => n.type === 'TileNode' && n.index === index);
    // The board hands a touch to the first tile whose block holds it, whichever is drawn on top:
    // a grab point inside another group's tile may pick up that group instead and drop it onto
    // this tile's home. Points clear of every other group's box go first.
    const inBox = (p, box) => p.x >= box[0] && p.x <= box[0] + box[2] && p.y >= box[1] && p.y <= box[1] + box[3];
    const grabPoints = (state) => {
      const tile = tileOf(state);
      const c = centre(tile);
      const others = [...nodes(state.scene)].filter((n) => n.type === 'TileNode' && n.index >= 0 && n.group > 1 &&
                                                           n.group !== tile.group);
      const points = offsets.map(([dx, dy]) => ({ x: c.x + dx * tile.box[2], y: c.y + dy * tile.box[3] }));
      const clear = points.filter((p) => !others.some((o) => inBox(p, o.box)));
      return onlyClear ? clear : [...clear, ...points.filter((p) => !clear.includes(p))];
    };
    for (let attempt = 0; attempt < offsets.length; ++attempt) {
      const state = await this.boardAtRest().catch(() => this.dump());
      if (find(state.scene, (n) => n.type === 'GroundNode')?.clearedLevel) return true;
      const tile = tileOf(state);
      const c = centre(tile);
      if (Math.abs(c.x - home.x) < 0.5 && Math.abs(c.y - home.y) < 0.5) return true;
      const points = grabPoints(state);
      if (!points.length) return attempt === 0 ? 'buried' : false;
      const grab = points[attempt % points.length];
      // A little above the slot's centre, off the seam between two slots.
      const target = { x: grab.x + home.x - c.x, y: grab.y + home.y - c.y + tile.box[3] / 8 };
      await this.drag(grab, target);
      const after = await this.boardAtRest().catch(() => this.dump());
      const landed = centre(tileOf(after));
      if (Math.abs(landed.x - home.x) < 0.5 && Math.abs(landed.y - home.y) < 0.5) return true;
      const t = tileOf(after);
      this.misses = (this.misses || []).concat([`[moving ${t.moving}] tile ${index} grabbed at ${JSON.stringify(grab)} ` +
        `(${JSON.stringify(this.toPage(grab))} on the page) landed at ${JSON.stringify(landed)}, home ${JSON.stringify(home)}`]);
    }
    return false;
  }

  async clearLevel(level) {
    await this.startLevel(level);
    await this.solveBoard();
    if (!await this.waitFor('CLEAR_LEVEL_DONE', 20)) throw new Error(`level ${level} was not cleared`);
    return this.wait(0.8);
  }

  // Waits until every save has reached the browser's storage.
  async storedFiles() {
    await this.page.waitForFunction(() => !Module.isopathStoring(), null, { timeout: 10000 });
  }
}

// ---- the native build, for comparison ------------------------------------------------------

export function runNative(args, script) {
  return new Promise((resolve, reject) => {
    const child = spawn(nativeGame, ['--headless', '--script', '-', ...args], { stdio: ['pipe', 'pipe', 'pipe'] });
    let out = '';
    let err = '';
    child.stdout.on('data', (d) => { out += d; });
    child.stderr.on('data', (d) => { err += d; });
    child.on('exit', (code) => (code === 0 ? resolve(out) : reject(new Error(`native game: ${code}\n${err}`))));
    child.stdin.end(script);
  });
}
