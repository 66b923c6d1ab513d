// The page's service worker: every file of one build in one cache, so that the game starts with
// no network at all after the first visit. The build name comes from the files' contents (the
// build writes it in, with each file's SHA-256), so a new build is a new cache; the old one goes
// when the new worker takes over, which it does when the page asks (after the player agreed to
// reload) or when no page of the old build is open any more. Until then the old build keeps
// running from its own cache: a page never gets a module of one build and a .wasm of another.
const BUILD = "@BUILD@";
const FILES = @FILES@; // [url, SHA-256 of its contents]
const PREFIX = "streetlife:" + self.registration.scope + ":";
const CACHE = PREFIX + BUILD;

async function digest(response) {
  const bytes = await crypto.subtle.digest("SHA-256", await response.clone().arrayBuffer());
  return [...new Uint8Array(bytes)].map((b) => b.toString(16).padStart(2, "0")).join("");
}

// A file exactly as this build has it. First what the page fetched a moment ago (the browser's
// own cache holds it, so a first visit brings nothing down twice), then the network past that
// cache; a copy of any other build fails the install, and the running build stays as it was.
async function fileOfThisBuild(url, sha256) {
  for (const cache of ["force-cache", "reload"]) {
    let response;
    try {
      response = await fetch(new Request(url, { cache }));
    } catch {
      continue;
    }
    if (response.ok && (await digest(response)) === sha256) return response;
  }
  throw new Error(`${url}: the server no longer has build ${BUILD}'s copy`);
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const files = await Promise.all(FILES.map(async ([url, sha256]) => [url, await fileOfThisBuild(url, sha256)]));
    const cache = await caches.open(CACHE);
    for (const [url, response] of files) await cache.put(url, response);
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
    // The cache holds decoded bodies: whatever encoding the server chose, any request may have them.
    let hit = await cache.match(request, { ignoreSearch: true, ignoreVary: true });
    if (!hit && request.mode === "navigate") hit = await cache.match("./", { ignoreVary: true });
    return hit || fetch(request);
  })());
});
