// The page's service worker: keeps every file of the site in a cache of this version, so that
// after the first visit the page opens offline and a second visit downloads nothing.
'use strict';
// Filled in by web/tools/precache.py when it lays the site out: the files of the site,
// relative to this worker, each with the SHA-256 of its contents, and a version drawn from
// them all.
const Precache = { version: 'unbuilt', files: [] };

// The same site may lie at several paths of one origin, which share the caches: each copy
// keeps its own by the folder it is served from, and touches no other.
const Scope = new URL('./', self.location).href;
const Prefix = `kokoromitoosu ${Scope} `;
const CacheName = Prefix + Precache.version;
const IndexFile = 'index.html';

// The folder itself and index.html are one page; hosts that send index.html on to the folder
// (or the other way round) reach the same answer through the folder's address.
function addressOf(file) {
    return new URL(file === IndexFile ? './' : file, self.location).href;
}

const hexOf = (digest) => Array.from(new Uint8Array(digest),
    (byte) => byte.toString(16).padStart(2, '0')).join('');

// One file as this version lists it, or an error when the host has another: a site still
// being copied holds old and new files side by side. The body is kept alone, with its type,
// so that a redirect or the host's encoding of it never reaches the page.
async function fetchListed({ file, sha256 }) {
    // The browser's own cache may hold a file of the last version: ask the host whether it
    // is still the same, which costs no body when it is.
    const response = await fetch(addressOf(file), { cache: 'no-cache' });
    if (!response.ok) {
        throw new Error(`${file}: ${response.status}`);
    }
    const body = await response.arrayBuffer();
    if (hexOf(await crypto.subtle.digest('SHA-256', body)) !== sha256) {
        throw new Error(`${file} is not the one of version ${Precache.version}`);
    }
    const type = response.headers.get('Content-Type');
    return new Response(body, { status: 200, headers: type ? { 'Content-Type': type } : {} });
}

// Takes the version in only when every file is the listed one; else the install fails, the
// browser drops this worker, the old version goes on serving, and the next visit tries again.
async function precache() {
    const responses = await Promise.all(Precache.files.map(fetchListed));
    const cache = await caches.open(CacheName);
    try {
        await Promise.all(Precache.files.map(async ({ file }, index) => {
            if (file === IndexFile) {
                await cache.put(new URL(IndexFile, self.location).href, responses[index].clone());
            }
            await cache.put(addressOf(file), responses[index]);
        }));
    } catch (error) {
        await caches.delete(CacheName);
        throw error;
    }
}

// This copy's caches of other versions, and of versions that were refused half-way.
async function dropOtherVersions() {
    const names = await caches.keys();
    await Promise.all(names.filter((name) => name.startsWith(Prefix) && name !== CacheName)
        .map((name) => caches.delete(name)));
}

async function answer(request) {
    const cache = await caches.open(CacheName);
    const kept = await cache.match(request, { ignoreSearch: true });
    return kept || fetch(request);
}

// A new version waits until no page of this copy is open: a page keeps the version it was
// loaded from to its end, and the first visit after that opens the new one whole.
self.addEventListener('install', (event) => {
    event.waitUntil(precache());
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
