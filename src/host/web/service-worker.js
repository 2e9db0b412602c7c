// The page's offline copy: every file of one build of the page, kept together in a cache named
// after the build, so that a start without a network shows the game, and a build's page never
// runs with another build's program. tools/web_site.py fills in the build and its files.
//
// Every file but the program's (named after their contents) is fetched past the browser's HTTP
// cache ('reload'): a server that sends no caching headers lets the browser keep a file for days
// by its age alone, and a new build's cache must not be filled with an old build's page. A build's files go into its cache only all together,
// and only if its page is that build's. The caches of other builds go once no open page uses
// them (each page says which build it is when asked), when a build takes over and whenever a
// page has loaded.
'use strict';
const version = 'VERSION';
const files = FILES;
const cacheName = `kavorimentas-${version}`;
const prefix = 'kavorimentas-';
// How long a page has to say which build it is; one that says nothing keeps every build.
const answerWithin = 2000;

// The program's files, named after their contents: whatever copy of one the HTTP cache holds is
// the right one.
const hashed = (url) => /\/kavorimentas\.[0-9a-f]+\.(js|wasm)$/.test(new URL(url, self.location.href).pathname);

async function fetchFresh(url) {
  const cache = hashed(url) ? 'default' : 'reload';
  const response = await fetch(new Request(url, {cache, credentials: 'same-origin'}));
  if (!response.ok) throw new Error(`${url}: HTTP ${response.status}`);
  return response;
}

// A response as a page's own: a server that sent the page through a redirect gives one that a
// navigation may not use as it is.
async function plain(response) {
  if (!response.redirected) return response;
  return new Response(await response.blob(), {status: response.status, statusText: response.statusText,
                                               headers: response.headers});
}

async function keepBuild() {
  const responses = await Promise.all(files.map(fetchFresh));
  const page = await responses[0].clone().text();
  if (!page.includes(JSON.stringify(version))) throw new Error('the page on the server is another build');
  const program = files.findIndex((name) => name.endsWith('.wasm'));
  const magic = new Uint8Array(await responses[program].clone().arrayBuffer(), 0, 4);
  if (magic.join() !== '0,97,115,109') throw new Error(`${files[program]} is no WebAssembly program`);
  const cache = await caches.open(cacheName);
  try {
    await Promise.all(responses.map(async (response, i) => cache.put(files[i], await plain(response))));
  } catch (error) {
    await caches.delete(cacheName);
    throw error;
  }
}

self.addEventListener('install', (event) => {
  event.waitUntil(keepBuild().then(() => self.skipWaiting()));
});

// The builds the open pages use; null when a page did not say (an older build's page, or one
// still loading).
async function buildsInUse() {
  const windows = await self.clients.matchAll({type: 'window', includeUncontrolled: true});
  return Promise.all(windows.map((client) => new Promise((resolve) => {
    const channel = new MessageChannel();
    const timer = setTimeout(() => resolve(null), answerWithin);
    channel.port1.onmessage = (message) => {
      clearTimeout(timer);
      resolve(typeof message.data === 'string' ? message.data : null);
    };
    client.postMessage('kavorimentas-build?', [channel.port2]);
  })));
}

async function dropUnusedBuilds() {
  const used = await buildsInUse();
  if (used.includes(null)) return;
  const names = await caches.keys();
  await Promise.all(names.filter((name) => name.startsWith(prefix) && name !== cacheName &&
                                           !used.includes(name.slice(prefix.length)))
    .map((name) => caches.delete(name)));
}

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim().then(dropUnusedBuilds));
});

// A page that has loaded asks for the caches no page uses any more to go.
self.addEventListener('message', (event) => {
  if (event.data === 'kavorimentas-tidy') event.waitUntil(dropUnusedBuilds());
});

// The page from the network when there is one (so that a new build shows at once), else this
// build's own page. The program's files are named after their contents: any build's cache that
// holds one holds the right one; the other files come from this build's cache first.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    event.respondWith(fetchFresh(request.url).then(plain)
      .catch(async () => (await caches.match('./', {cacheName})) || Response.error()));
    return;
  }
  event.respondWith((async () => {
    const own = await caches.match(request, {cacheName});
    if (own) return own;
    return (hashed(request.url) && await caches.match(request)) || fetch(request);
  })());
});
