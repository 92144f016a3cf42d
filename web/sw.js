// The service worker: keeps the game playable offline. Everything the page loaded is served from
// one cache per build; a new build (a new BUILD below, written by the build) gets a new cache,
// fetches the files afresh and drops the old cache.
'use strict';

const BUILD = '@BUILD@';
const CACHE = 'isopath-' + BUILD;
// The page, the code and the shared data; picture folders are added below.
const SHELL = @SHELL@;
const PICTURES = /isopath-(SD|HD|HDR)\.(js|data)$/;

// The page's picture folder (named in the worker's address), and those an earlier build had
// fetched, so an update keeps the game playable offline.
async function pictureFiles() {
  const files = new Set();
  const folder = new URL(self.location.href).searchParams.get('pictures');
  if (['SD', 'HD', 'HDR'].includes(folder)) {
    files.add(`isopath-${folder}.js`);
    files.add(`isopath-${folder}.data`);
  }
  for (const name of await caches.keys()) {
    if (!name.startsWith('isopath-') || name === CACHE) continue;
    const cache = await caches.open(name);
    for (const request of await cache.keys()) {
      const path = new URL(request.url).pathname.split('/').pop();
      if (PICTURES.test(path)) files.add(path);
    }
  }
  return [...files];
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await cache.addAll(SHELL.concat(await pictureFiles()));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('isopath-') && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const key = request.mode === 'navigate' ? 'index.html' : request;
    const kept = await cache.match(key, { ignoreSearch: true });
    if (kept) return kept;
    const response = await fetch(request);
    if (response.ok) await cache.put(request, response.clone());
    return response;
  })());
});
