// What a phone downloads before the web build's first frame, and how long that frame takes on a
// slow link: headless Chromium at 393x852 CSS pixels, 3 device pixels a point, fresh profile, on
// an emulated link of 10 Mbit/s each way with 100 ms latency, from ./dev web-serve's server (which
// sends the pre-compressed copies). Counts the bytes on the wire of every request that finished
// before the game's first frame, and prints them beside the same files' own sizes; prints the
// first frame's time beside the time the link needs for those bytes alone.
//
// Run: node bench/web_download.mjs (after ./dev web). With --readme it also writes its figures
// into README.md, between the "web-download" markers.
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { Game, openBrowser, root, startServer, webBuild } from '../tests/web/support.mjs';

const phone = { name: 'bench', width: 393, height: 852, scale: 3 };
const kLinkBitsPerSecond = 10e6;
const kLatencyMs = 100;
const MB = 1e6;

async function measure() {
  const server = await startServer();
  const browser = await openBrowser(phone);
  try {
    const game = new Game(browser.page);
    const cdp = await browser.page.context().newCDPSession(browser.page);
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: kLatencyMs,
      downloadThroughput: kLinkBitsPerSecond / 8, uploadThroughput: kLinkBitsPerSecond / 8,
    });
    const requests = new Map();
    let clockOffset = null;  // wall-clock seconds minus CDP's monotonic seconds
    cdp.on('Network.requestWillBeSent', (e) => {
      if (clockOffset === null) clockOffset = e.wallTime - e.timestamp;
      requests.set(e.requestId, { url: e.request.url });
    });
    cdp.on('Network.responseReceived', (e) => {
      const r = requests.get(e.requestId);
      if (r) r.encoding = e.response.headers['content-encoding'] || e.response.headers['Content-Encoding'] || '';
    });
    cdp.on('Network.loadingFinished', (e) => {
      const r = requests.get(e.requestId);
      if (r) Object.assign(r, { finished: e.timestamp, wire: e.encodedDataLength });
    });
    await game.open(server.url);
    const [origin, firstFrame] = await game.read('[performance.timeOrigin, Module.isopathFirstFrame]');
    const frameAt = (origin + firstFrame) / 1000 - clockOffset;
    const loaded = [...requests.values()].filter((r) => r.finished !== undefined && r.finished <= frameAt);
    // One row a file: the icon is asked for twice (the page's and the manifest's).
    const files = new Map();
    for (const r of loaded) {
      const name = new URL(r.url).pathname.slice(1) || 'index.html';
      const file = files.get(name) || { name, wire: 0, size: 0, encoding: r.encoding };
      file.wire += r.wire;
      file.size += readFileSync(path.join(webBuild, name)).length;
      files.set(name, file);
    }
    return { firstFrameMs: firstFrame, files: [...files.values()] };
  } finally {
    await browser.close();
    await server.stop();
  }
}

// Every file the service worker keeps once the game runs, as the build wrote it and its brotli copy.
function wholeBuild() {
  const worker = readFileSync(path.join(webBuild, 'sw.js'), 'utf8');
  const names = JSON.parse(/const FILES = (\[[^\]]*\]);/.exec(worker)[1]).filter((name) => name !== './');
  const size = (name) => readFileSync(path.join(webBuild, name)).length;
  return { size: names.reduce((sum, n) => sum + size(n), 0), brotli: names.reduce((sum, n) => sum + size(`${n}.br`), 0) };
}

function report({ firstFrameMs, files }) {
  const wire = files.reduce((sum, f) => sum + f.wire, 0);
  const size = files.reduce((sum, f) => sum + f.size, 0);
  const linkMs = (wire * 8 / kLinkBitsPerSecond) * 1000 + kLatencyMs;
  const lines = [
    `A ${phone.width} x ${phone.height} phone at ${phone.scale} pixels a point, on a link of ${kLinkBitsPerSecond / 1e6} Mbit/s ` +
      `with ${kLatencyMs} ms latency (\`node bench/web_download.mjs\`):`,
    '',
    '| file | size | on the wire |',
    '|---|---|---|',
    ...files.sort((a, b) => b.size - a.size)
      .map((f) => `| ${f.name} | ${(f.size / MB).toFixed(2)} MB | ${(f.wire / MB).toFixed(2)} MB${f.encoding ? ` (${f.encoding})` : ''} |`),
    `| before the first frame | ${(size / MB).toFixed(2)} MB | ${(wire / MB).toFixed(2)} MB (on the wire / size ${(wire / size).toFixed(2)}) |`,
    '',
    `First frame after ${(firstFrameMs / 1000).toFixed(2)} s; the link alone needs ${(linkMs / 1000).toFixed(2)} s ` +
      `for those bytes (first frame / link time ${(firstFrameMs / linkMs).toFixed(2)}).`,
    '',
    `Then the page fetches the music and the later backgrounds, and the service worker keeps every file of the build: ` +
      `${(wholeBuild().size / MB).toFixed(2)} MB, ${(wholeBuild().brotli / MB).toFixed(2)} MB as brotli.`,
  ];
  return lines.join('\n');
}

const text = report(await measure());
console.log(text);
if (process.argv.includes('--readme')) {
  const readme = path.join(root, 'README.md');
  const old = readFileSync(readme, 'utf8');
  const marked = /(<!-- web-download -->\n)[\s\S]*?(<!-- \/web-download -->)/;
  if (!marked.test(old)) {
    console.error('README.md has no web-download markers');
    process.exit(1);
  }
  writeFileSync(readme, old.replace(marked, (_, open, close) => `${open}${text}\n${close}`));
  console.log('README.md updated');
}
