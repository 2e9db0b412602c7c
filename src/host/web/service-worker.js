// The page's offline copy: every file of this version of the page, kept in a cache named after
// the version, so that a reload without a network shows the game, and an update never mixes
// a new file with an old one (the program's files have their contents' hash in their names).
// tools/build-web.sh fills in the version and the list of files.
'use strict';
const version = 'VERSION';
const files = FILES;
const cacheName = `kavorimentas-${version}`;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(files)).then(() => self.skipWaiting()));
});

// The caches of other versions go once this one has taken over.
self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('kavorimentas-') && name !== cacheName)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The page itself from the network when there is one (so that a new version shows at once),
// else from the cache; every other file from the cache, where this version's files all are.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    event.respondWith(fetch(request).catch(() => caches.match('./', {cacheName, ignoreSearch: true})));
    return;
  }
  event.respondWith(caches.match(request, {cacheName}).then((cached) => cached || fetch(request)));
});
