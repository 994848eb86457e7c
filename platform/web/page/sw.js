// Keeps a copy of every file of one build, so that once the page has been opened it plays with
// no network. tools/web/pack.mjs writes this build's version and each file's SHA-256 below, so
// a new build is a new sw.js, which the browser installs beside the old one (it checks it on
// each visit, past its own cache). The new copy is filled whole and checked file by file
// before it takes over: the page never runs on old and new files mixed.
self.BUILD = null;

const CACHE = 'little-mason-' + self.BUILD.version;
const FILES = self.BUILD.files; // address relative to this worker -> SHA-256, base64
const AT_ONCE = 6;

const address = (path) => new URL(path, self.registration.scope).href;
// Files named by their content's digest cannot be stale wherever they come from (the browser's
// own cache holds the copies the page just loaded); the others are asked of the host again.
const pinned = (path) => /\.[0-9a-f]{12}(?:\.[a-z0-9]+$|\/)/.test(path);

async function digestOf(response) {
  const bytes = await response.clone().arrayBuffer();
  const d = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return btoa(String.fromCharCode(...d));
}

// The file as this build has it: from an older copy if the same, else from the network;
// checked against its digest, once more straight from the host if it differs.
async function fetchChecked(path, older) {
  const want = FILES[path];
  const url = address(path);
  for (const cache of older) {
    const hit = await cache.match(url);
    if (hit && (await digestOf(hit)) === want) return hit;
  }
  for (const mode of pinned(path) ? ['default', 'reload'] : ['no-cache', 'reload']) {
    const response = await fetch(url, { cache: mode, credentials: 'same-origin' });
    if (response.ok && (await digestOf(response)) === want) return response;
  }
  throw new Error(path + ': the host does not have this build\'s file');
}

async function fill() {
  const names = (await caches.keys()).filter((k) => k.startsWith('little-mason-'));
  const older = await Promise.all(names.filter((k) => k !== CACHE).map((k) => caches.open(k)));
  const cache = await caches.open(CACHE);
  const have = new Set((await cache.keys()).map((r) => r.url));
  const todo = Object.keys(FILES).filter((p) => !have.has(address(p)));
  const work = async () => {
    for (let p; (p = todo.shift()) !== undefined; ) {
      const response = await fetchChecked(p, older);
      await cache.put(address(p), response);
    }
  };
  await Promise.all(Array.from({ length: AT_ONCE }, work));
}

self.addEventListener('install', function (event) {
  event.waitUntil(
    fill().then(() => {
      // The first copy serves at once; a new build waits for the page to hand over.
      if (!self.registration.active) return self.skipWaiting();
    }),
  );
});

self.addEventListener('message', function (event) {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('activate', function (event) {
  event.waitUntil(
    caches
      .keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith('little-mason-') && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()),
  );
});

self.addEventListener('fetch', function (event) {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page itself whatever its address says (?scene=4); every other file by its address.
  const key = request.mode === 'navigate' ? address('./') : request.url;
  event.respondWith(
    caches.open(CACHE).then((cache) => cache.match(key).then((hit) => hit || fetch(request))),
  );
});
