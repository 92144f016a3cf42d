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

export function startServer(port = 0) {
  return serve(['python3', path.join(root, 'tools/web/serve.py'), webBuild, '--port', String(port), '--quiet'],
               /on (http:\/\/[\d.]+:\d+\/)/, 'inherit');
}

// A plain static server of `folder`, as a host that sends no Cache-Control.
export function startPlainServer(folder) {
  return serve(['python3', '-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', folder],
               /(http:\/\/127\.0\.0\.1:\d+\/)/, 'ignore');
}

// Starts a server and resolves once its output gives its address; `stderr` is where its
// complaints (a plain server's line per request) go.
async function serve([program, ...args], addressPattern, stderr) {
  const child = spawn(program, args, { stdio: ['ignore', 'pipe', stderr] });
  const url = await new Promise((resolve, reject) => {
    let text = '';
    child.stdout.on('data', (chunk) => {
      text += chunk;
      const m = addressPattern.exec(text);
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

// The phones the game is played on, and the picture folder whose pictures look sharp on each.
export const phones = [
  { name: '360x640', width: 360, height: 640, scale: 1, pictures: 'HD' },
  { name: '393x852 at 3x', width: 393, height: 852, scale: 3, pictures: 'HDR' },
  { name: '852x393 at 3x, on its side', width: 852, height: 393, scale: 3, pictures: 'HDR' },
];

const chromiumFlags = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
                       '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'];

// One browser profile (kept across reloads, as a phone keeps it), with a phone's touch screen;
// `args` adds Chromium flags; `javaScript: false` turns scripts off.
export async function openBrowser(phone, { args: extraArgs = [], javaScript = true } = {}) {
  const profile = mkdtempSync(path.join(tmpdir(), 'isopath-browser-'));
  const args = [...chromiumFlags, ...extraArgs];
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
    javaScriptEnabled: javaScript,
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

// ---- the board, as the game sees a touch ---------------------------------------------------

const kTileBegin = 2;
const kPointTypes = new Set([kTileBegin, 3, 4, 5]);  // begin, end, check and loop points never move
// Rounds of solveBoard, tries of a lift that met a race, and frames the game is given to answer a
// touch before its answer is read.
const kSolveRounds = 8;
const kLiftAttempts = 4;
const kFramesForATouch = 3;
const kTapTries = 3;
const kFramePoll = 0.03;
const kSlideSteps = 10;
const kSlideStepMs = 33;
// Grab points tried on each piece, in parts of a slot from its centre: the top face first, then
// the side faces that hang one slot height below it.
const kGrabOffsets = [[0, 0.25], [-0.2, 0.1], [0.2, 0.1], [0, -0.25], [-0.2, -0.1], [0.2, -0.1],
                      [-0.25, -0.6], [0.25, -0.6]];
// How far (points) a piece may be from a slot's centre and still count as resting in it.
const kHomeTolerance = 0.5;

const groundOf = (state) => find(state.scene, (n) => n.type === 'GroundNode');
const near = (a, b) => Math.abs(a.x - b.x) < kHomeTolerance && Math.abs(a.y - b.y) < kHomeTolerance;
const where = (p) => `(${p.x.toFixed(1)}, ${p.y.toFixed(1)})`;

// The pieces a touch can lift, in drawing order (the dump lists children so).
function movablePieces(ground) {
  return (ground?.children || []).filter((n) => n.type === 'TileNode' && n.index >= 0 && !kPointTypes.has(n.tileType));
}

// The board is open to a drag: not locked, no group lifted, and nothing on it still moving.
function boardIsStill(state) {
  const ground = groundOf(state);
  if (!ground || ground.boardLocked || ground.pickedGroup) return false;
  for (const n of nodes(ground)) if (n.actions) return false;
  return true;
}

function inTriangle(p, a, b, c) {
  const side = (u, v) => (p.x - v.x) * (u.y - v.y) - (u.x - v.x) * (p.y - v.y);
  const d1 = side(a, b), d2 = side(b, c), d3 = side(c, a);
  return !((d1 < 0 || d2 < 0 || d3 < 0) && (d1 > 0 || d2 > 0 || d3 > 0));
}

// Whether a scene point lies on a piece's block: the top face, the diamond inside its box, or
// one of the two side faces below it.
function onBlock(piece, p) {
  const [x, y, w, h] = piece.box;
  const q = { x: p.x - x, y: p.y - y };
  const v = [[0, h / 2], [w / 2, h], [w, h / 2], [w / 2, 0], [0, -h / 2], [w / 2, -h], [w, -h / 2]].map(([vx, vy]) => ({ x: vx, y: vy }));
  const faces = [[0, 1, 2], [0, 3, 2], [0, 4, 5], [0, 3, 5], [2, 6, 5], [2, 3, 5]];
  return faces.some(([a, b, c]) => inTriangle(q, v[a], v[b], v[c]));
}

// The piece a touch at a scene point lifts, as the board picks it: of the pieces whose block
// holds the point, the one drawn in front, a piece with a picture before an invisible support.
// The board skips a static group (late levels only) before ranking; counting it here only makes
// a point under one look covered, and its own group never has to move.
export function touchedPiece(state, point) {
  const hits = movablePieces(groundOf(state)).map((piece, order) => ({ piece, order }))
    .filter(({ piece }) => onBlock(piece, point));
  const rank = ({ piece, order }) => (piece.children?.length ? 1e6 : 0) + order;
  return hits.reduce((best, hit) => (!best || rank(hit) > rank(best) ? hit : best), null)?.piece || null;
}

// Where a player can touch: on the screen and off the corner buttons.
function touchable(state, p) {
  const { visibleOrigin: [ox, oy], visibleSize: [w, h] } = state.view;
  if (p.x < ox || p.x > ox + w || p.y < oy || p.y > oy + h) return false;
  const inBox = (box) => p.x >= box[0] && p.x <= box[0] + box[2] && p.y >= box[1] && p.y <= box[1] + box[3];
  return ![...nodes(state.scene)].some((n) => (n.type === 'MenuButtonNode' || n.type === 'IconButtonNode') && inBox(n.box));
}

// A point where a touch lifts `group`, and the piece it lies on; null when every point of the
// group is covered by another's piece.
export function grabPointOf(state, group) {
  for (const tile of movablePieces(groundOf(state))) {
    if (tile.group !== group) continue;
    const c = centre(tile);
    for (const [dx, dy] of kGrabOffsets) {
      const point = { x: c.x + dx * tile.box[2], y: c.y + dy * tile.box[3] };
      if (touchable(state, point) && touchedPiece(state, point)?.group === group) return { point, tile };
    }
  }
  return null;
}

// Each piece's home: the centre of the slot it was dealt from, by piece index.
function homeSlots(state) {
  const slots = new Map();
  for (const n of nodes(state.scene)) if (n.type === 'GridNode') slots.set(`${n.slotX},${n.slotY}`, centre(n));
  return new Map(movablePieces(groundOf(state)).map((tile) => [tile.index, slots.get(`${tile.slotX},${tile.slotY}`)]));
}

function groupIsHome(state, group, homes) {
  return movablePieces(groundOf(state)).every((tile) => tile.group !== group ||
                                                        (!tile.moving && near(centre(tile), homes.get(tile.index))));
}

function groupsAway(state, homes) {
  const groups = new Set(movablePieces(groundOf(state)).map((tile) => tile.group));
  return [...groups].filter((group) => !groupIsHome(state, group, homes));
}

export class Game {
  constructor(page) {
    this.page = page;
    this.seen = [];   // notification names, in order, since the game was opened
    this.log = [];    // the game's log lines
  }

  // Opens the page and waits for the game's first frame.
  async open(url) {
    this.seen = [];
    this.session ??= await this.page.context().newCDPSession(this.page);
    await this.page.goto(url);
    if (!await this.readUntil('Boolean(window.Module && Module.calledRun && Module.isopathFirstFrame)', 60)) {
      throw new Error('the game drew no first frame');
    }
    return this.dump();
  }

  // The value of a script expression, read without counting as the player's activation of the
  // page (Playwright's own evaluate counts as one, and would let the page do what only a touch
  // may, such as starting its sound).
  async read(expression) {
    const { result, exceptionDetails } = await this.session.send('Runtime.evaluate', {
      expression, returnByValue: true, awaitPromise: true, userGesture: false,
    });
    if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description || exceptionDetails.text}`);
    return result.value;
  }

  // Reads `expression` until it is truthy, for at most `seconds`; its last value. A page that is
  // still loading has no script context for a moment, and is read again.
  async readUntil(expression, seconds = 15, poll = 0.1) {
    const until = Date.now() + seconds * 1000;
    let value;
    do {
      try {
        value = await this.read(expression);
      } catch (error) {
        if (!/context|navigat|not defined/i.test(error.message)) throw error;
      }
      if (value) return value;
      await sleep(poll * 1000);
    } while (Date.now() < until);
    return value;
  }

  async dump() {
    const state = JSON.parse(await this.read("Module.ccall('isopath_dump', 'string')"));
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

  // Waits until `predicate(dump)` holds, reading a dump every `poll` seconds.
  async waitUntil(predicate, seconds = 15, poll = 0.1) {
    const until = Date.now() + seconds * 1000;
    while (Date.now() < until) {
      const state = await this.wait(poll);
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

  // Taps the node `pick(dump)` gives until the game posts `name`: a tap that comes before the
  // screen takes touches is lost, and one the screen took is not repeated. With `still`, each tap
  // waits until the node has come to rest.
  async tapUntilPosted(pick, name, still = true) {
    const start = this.seen.length;
    const posted = () => this.seen.slice(start).includes(name);
    for (let tap = 0; tap < kTapTries && !posted(); ++tap) {
      const state = still ? await this.waitUntilStill((s) => [pick(s)].filter(Boolean)) : await this.dump();
      const node = state && pick(state);
      if (!node) break;
      await this.tap(centre(node));
      const sent = (await this.dump()).frame;
      await this.waitUntil((s) => posted() || s.frame >= sent + kFramesForATouch, 10, kFramePoll);
    }
    return posted();
  }

  // Waits until `picked(dump)` gives nodes, none running an action and each where it was in the
  // dump before: a node that has not yet started to move looks still in one dump only.
  async waitUntilStill(picked, seconds = 30) {
    let before = [];
    return this.waitUntil((s) => {
      const boxes = picked(s).map((n) => (n.actions ? null : n.box.join()));
      const still = boxes.length > 0 && boxes.every((box, i) => box !== null && box === before[i]);
      before = boxes;
      return still;
    }, seconds);
  }

  // The title's bridge tile, then the level list once its buttons have risen and stopped (a
  // button takes a tap once it is ready).
  async toLevelList() {
    await this.tapUntilPosted((s) => find(s.scene, (n) => n.texture === 'tile_bridge_orange.png'), 'SHOW_LEVELLIST', false);
    const buttons = (s) => {
      if (find(s.scene, (n) => n.type === 'MainMenuLayer')) return [];
      const all = [...nodes(find(s.scene, (n) => n.type === 'LevelLayer'))].filter((n) => n.type === 'LevelNode');
      return all.every((n) => n.ready) ? all : [];
    };
    const state = await this.waitUntilStill(buttons);
    return state && find(state.scene, (n) => n.type === 'LevelLayer');
  }

  async startLevel(level) {
    if (!await this.tapUntilPosted((s) => find(s.scene, (n) => n.type === 'LevelNode' && n.level === level), 'START_GAME')) {
      throw new Error(`the list did not start level ${level}`);
    }
    return this.boardOpen(level);
  }

  // Waits until the board takes a drag: no tile or slot is still running an action (a tile that
  // is still flying in, or snapping home, would take the finger's moves back), it is not locked
  // and no group is lifted; or until the level is cleared.
  // The game's clock is clamped per frame, so on a slow screen it runs behind the wall clock:
  // only the game's own state tells when it is still.
  async boardAtRest(seconds = 30) {
    const state = await this.waitUntil((s) => groundOf(s)?.clearedLevel || boardIsStill(s), seconds);
    if (!state) throw new Error('the board did not come to rest');
    return state;
  }

  // Waits until the board of `level` has opened: its tiles have landed and it takes a drag.
  async boardOpen(level, seconds = 60) {
    const opened = (s) => groundOf(s)?.level === level && !groundOf(s).clearedLevel && boardIsStill(s);
    const state = await this.waitUntil(opened, seconds);
    if (!state) throw new Error(`the board of level ${level} did not open`);
    return state;
  }

  // Drags every group home by touch, as a player would, until the level is cleared. Each round
  // takes the groups that are not home, on the board as it then lies; a round that brings none
  // home parks the groups on the begin point, where they cannot snap, so that one lying on
  // another's home or over another's grab points moves away. Returns what a retried grab met.
  async solveBoard(level) {
    const start = await this.boardOpen(level);
    const homes = homeSlots(start);
    const report = { drags: 0, retries: [], misses: [] };
    for (let round = 0; round < kSolveRounds; ++round) {
      let state = await this.boardAtRest();
      if (groundOf(state).clearedLevel) return report;
      let broughtHome = false;
      for (const group of groupsAway(state, homes)) {
        const result = await this.dragGroup(group, homes, (tile) => homes.get(tile.index), report);
        if (result === 'cleared') return report;
        broughtHome ||= result === 'home';
      }
      if (broughtHome) continue;
      state = await this.boardAtRest();
      const begin = find(groundOf(state), (n) => n.type === 'TileNode' && n.tileType === kTileBegin);
      for (const group of groupsAway(state, homes)) {
        if (await this.dragGroup(group, homes, () => centre(begin), report) === 'cleared') return report;
      }
    }
    throw new Error(`level ${level} was not cleared by ${report.drags} drags:\n${[...report.retries, ...report.misses].join('\n')}`);
  }

  // Lifts `group` at a point where the board hands the touch to one of its pieces, and drags it
  // so that the piece's centre goes a little above `targetOf(piece)` (off the seam between two
  // slots). A lift that takes another group or none is let go where it was and tried again on a
  // fresh dump. Returns 'cleared', 'home' (every piece rests in its home slot), 'covered' (no
  // point lifts the group) or 'dropped'.
  async dragGroup(group, homes, targetOf, report) {
    for (let attempt = 0; attempt < kLiftAttempts; ++attempt) {
      const state = await this.boardAtRest();
      const grab = grabPointOf(state, group);
      if (!grab) return 'covered';
      const lifted = await this.lift(grab.point);
      if (lifted !== group) {
        await this.touch('touchEnd', grab.point);
        report.retries.push(`a touch at ${where(grab.point)} meant for group ${group} lifted ${lifted ? `group ${lifted}` : 'nothing'}`);
        continue;
      }
      const target = targetOf(grab.tile);
      const delta = { x: target.x - centre(grab.tile).x, y: target.y - centre(grab.tile).y + grab.tile.box[3] / 8 };
      const to = { x: grab.point.x + delta.x, y: grab.point.y + delta.y };
      await this.slide(grab.point, to, grab.tile, delta);
      await this.touch('touchEnd', to);
      ++report.drags;
      const after = await this.boardAtRest();
      if (groundOf(after).clearedLevel) return 'cleared';
      if (groupIsHome(after, group, homes)) return 'home';
      const landed = find(groundOf(after), (n) => n.type === 'TileNode' && n.index === grab.tile.index);
      report.misses.push(`group ${group}, lifted at ${where(grab.point)} and let go at ${where(to)}, ` +
                         `rests with piece ${grab.tile.index} at ${where(centre(landed))}, not at ${where(target)}`);
      return 'dropped';
    }
    return 'dropped';
  }

  // Puts the finger down and returns the group the board lifted (0 for none), read once the game
  // has run frames after the touch.
  async lift(point) {
    await this.touch('touchStart', point);
    const sent = (await this.dump()).frame;
    const state = await this.waitUntil((s) => groundOf(s).pickedGroup || s.frame >= sent + kFramesForATouch, 10, kFramePoll);
    return state ? groundOf(state).pickedGroup : groundOf(this.state).pickedGroup;
  }

  // Moves the finger from `from` to `to` in steps, then holds it there until the lifted piece has
  // followed by `delta`: the browser may merge moves that come faster than frames.
  async slide(from, to, tile, delta) {
    for (let i = 1; i <= kSlideSteps; ++i) {
      await sleep(kSlideStepMs);
      await this.touch('touchMove', { x: from.x + (to.x - from.x) * i / kSlideSteps, y: from.y + (to.y - from.y) * i / kSlideSteps });
    }
    const wanted = { x: centre(tile).x + delta.x, y: centre(tile).y + delta.y };
    const followed = (s) => {
      const now = find(groundOf(s), (n) => n.type === 'TileNode' && n.index === tile.index);
      return now && near(centre(now), wanted);
    };
    const sent = (await this.dump()).frame;
    await this.waitUntil((s) => followed(s) || s.frame >= sent + kFramesForATouch, 10, kFramePoll);
  }

  async clearLevel(level) {
    await this.startLevel(level);
    await this.solveBoard(level);
    if (!await this.waitFor('CLEAR_LEVEL_DONE', 60)) throw new Error(`level ${level} was not cleared`);
    return this.wait(0.8);
  }

  // Waits until every save has reached the browser's storage.
  async storedFiles() {
    if (!await this.readUntil('!Module.isopathStoring()', 10)) throw new Error('the saves were not stored');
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
