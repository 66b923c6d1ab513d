// The page's service worker: every file of one build in one cache, so that the game starts with
// no network at all after the first visit. The build name comes from the files' contents (the
// build writes it in), so a new build is a new cache; the old one goes when the new worker takes
// over, which it does when the page asks (after the player agreed to reload) or when no page of
// the old build is open any more. Until then the old build keeps running from its own cache:
// a page never gets a module of one build and a .wasm of another.
const BUILD = "@BUILD@";
const FILES = @FILES@;
const PREFIX = "streetlife:" + self.registration.scope + ":";
const CACHE = PREFIX + BUILD;

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Past the browser's HTTP cache: a file kept there from an older build must not slip in.
    await cache.addAll(FILES.map((f) => new Request(f, { cache: "reload" })));
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener("message", (event) => {
  if (event.data === "activate") self.skipWaiting();
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    let hit = await cache.match(request, { ignoreSearch: true });
    if (!hit && request.mode === "navigate") hit = await cache.match("./");
    return hit || fetch(request);
  })());
});
