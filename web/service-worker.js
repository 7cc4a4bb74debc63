// The page's service worker: keeps every file of the site in a cache of this version, so that
// after the first visit the page opens offline and a second visit downloads nothing.
'use strict';
// Filled in by web/tools/precache.py when it lays the site out: the files of the site,
// relative to this worker, and a version drawn from their contents.
const Precache = { version: 'unbuilt', files: [] };

// The same site may lie at several paths of one origin, which share the caches: each copy
// keeps its own by the folder it is served from.
const Scope = new URL('./', self.location).href;
const Prefix = `kokoromitoosu ${Scope} `;
const CacheName = Prefix + Precache.version;
const IndexFile = 'index.html';

// The folder itself and index.html are one page; hosts that send index.html on to the folder
// (or the other way round) reach the same answer through the folder's address.
function addressOf(file) {
    return new URL(file === IndexFile ? './' : file, self.location).href;
}

// A response that came through a redirect cannot answer a navigation: keep its body alone.
async function storable(response) {
    if (!response.redirected) {
        return response;
    }
    return new Response(await response.blob(), { status: response.status,
                                                 statusText: response.statusText,
                                                 headers: response.headers });
}

async function precache() {
    const cache = await caches.open(CacheName);
    await Promise.all(Precache.files.map(async (file) => {
        // The browser's own cache may hold a file of the last version: ask the host whether
        // it is still the same, which costs no body when it is.
        const response = await fetch(addressOf(file), { cache: 'no-cache' });
        if (!response.ok) {
            throw new Error(`${file}: ${response.status}`);
        }
        const kept = await storable(response);
        if (file === IndexFile) {
            await cache.put(new URL(IndexFile, self.location).href, kept.clone());
        }
        await cache.put(addressOf(file), kept);
    }));
}

async function dropOtherVersions() {
    const names = await caches.keys();
    await Promise.all(names.filter((name) => name.startsWith(Prefix) && name !== CacheName)
        .map((name) => caches.delete(name)));
    await self.clients.claim();
}

async function answer(request) {
    const cache = await caches.open(CacheName);
    const kept = await cache.match(request, { ignoreSearch: true });
    return kept || fetch(request);
}

// A new version takes over as soon as it holds the whole site, and drops the old one's cache:
// a page open at that moment keeps what it has loaded, and the next visit opens the new one.
self.addEventListener('install', (event) => {
    event.waitUntil(precache().then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
    event.waitUntil(dropOtherVersions());
});

self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET' || !request.url.startsWith(Scope)) {
        return;
    }
    event.respondWith(answer(request));
});
