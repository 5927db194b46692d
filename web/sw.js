'use strict';

// Keeps the site's own files, and serves them from here from then on, with
// or without a network. A release has a cache of its own, named by its
// version and its files' digest: a new one is filled whole before it takes
// over, and the old one is then removed whole, so a page is never one
// release's files with another's. Each file must have the SHA-256 that the
// release gives it: a host that serves part of another release, or a cache
// before it that does, fails the install, the old release stays, and the
// next visit tries again.
const cacheName = '@CACHE@';
const digests = @FILES@;
const files = Object.keys(digests);
const scope = new URL('./', self.location.href).href;
// A cache of this copy's, named by its address too: a host may serve other
// apps, or another copy of this one, on the same origin, whose caches are
// theirs.
const ownCache = `${cacheName} ${scope}`;
const isOwnCache = (name) => name.startsWith('objtweak-') && name.endsWith(` ${scope}`);
const ownUrls = new Set(files.map((file) => new URL(file, scope).href));

async function sha256(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return [...digest].map((byte) => byte.toString(16).padStart(2, '0')).join('');
}

// The file as this release has it, or an error.
async function fetchChecked(file) {
  // Past the browser's own cache, so as to take this release's files.
  const response = await fetch(new Request(file, { cache: 'reload' }));
  const bytes = await response.arrayBuffer();
  if (!response.ok || await sha256(bytes) !== digests[file])
    throw new Error(`${file} is not this release's`);
  return new Response(bytes, { headers: response.headers });
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const checked = await Promise.all(files.map(fetchChecked));
    const cache = await caches.open(ownCache);
    await Promise.all(files.map((file, i) => cache.put(new URL(file, scope).href, checked[i])));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (isOwnCache(name) && name !== ownCache)
        await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  url.search = '';
  url.hash = '';
  // The site's files only; the page asks for nothing else, and the worker
  // fetches nothing else for it.
  const own = url.href === scope ? new URL('index.html', scope).href : url.href;
  if (event.request.method !== 'GET' || !ownUrls.has(own))
    return;
  event.respondWith((async () => {
    const cache = await caches.open(ownCache);
    return (await cache.match(own)) ?? fetch(event.request);
  })());
});
