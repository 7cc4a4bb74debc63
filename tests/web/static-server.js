// A static web host for the page's tests and benchmark: serves the site's folder on 127.0.0.1
// as a plain static host does, compressing text and the engine's WebAssembly (brotli or gzip, as
// chosen) but not the fonts and pictures, which are compressed already; it answers with
// validators and no freshness, so that every reuse of the browser's cache costs a request,
// and it counts the bytes of every body it sends.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

const types = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.json': 'application/json',
    '.webmanifest': 'application/manifest+json',
    '.wasm': 'application/wasm',
    '.woff2': 'font/woff2',
    '.png': 'image/png',
    '.svg': 'image/svg+xml',
    '.txt': 'text/plain; charset=utf-8',
    '.py': 'text/plain; charset=utf-8',
};
const compressed = new Set(['.html', '.js', '.css', '.json', '.webmanifest', '.wasm', '.svg',
                            '.txt', '.py']);

// Each encoding at the level a static host keeps its files precompressed at.
const encoders = {
    br: (body) => zlib.brotliCompressSync(body, {
        params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }),
    gzip: (body) => zlib.gzipSync(body, { level: 9 }),
};

// serveSite(folder, { encoding, base }) -> { url, stats: { bytes, requests: [{ name, status,
// bytes }] }, reset(), close() }; encoding is 'br' or 'gzip'; base is the sub-path the site is
// served under, such as '/a/b/', as on a host that serves many sites.
function serveSite(folder, { encoding = 'br', base = '/' } = {}) {
    if (!encoders[encoding]) {
        throw new Error(`no such encoding: ${encoding} (br or gzip)`);
    }
    const root = path.resolve(folder);
    const packed = new Map();
    const stats = { bytes: 0, requests: [] };
    const server = http.createServer((request, response) => {
        let name;
        try {
            name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
            if (!name.startsWith(base)) {
                throw new Error('outside the site');
            }
            name = name.slice(base.length - 1);
        } catch {
            stats.requests.push({ name: request.url, status: 404, bytes: 0 });
            response.writeHead(404);
            response.end();
            return;
        }
        if (name.endsWith('/')) {
            name += 'index.html';
        }
        const file = path.join(root, path.normalize(name));
        if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
            stats.requests.push({ name, status: 404, bytes: 0 });
            response.writeHead(404);
            response.end();
            return;
        }
        const stat = fs.statSync(file);
        const extension = path.extname(file);
        const packs = compressed.has(extension) &&
            new RegExp(`\\b${encoding}\\b`).test(request.headers['accept-encoding'] || '');
        const tag = `"${stat.size}-${stat.mtimeMs}${packs ? `-${encoding}` : ''}"`;
        const headers = { 'Content-Type': types[extension] || 'application/octet-stream',
                          'ETag': tag, 'Cache-Control': 'no-cache', 'Vary': 'Accept-Encoding' };
        if (request.headers['if-none-match'] === tag) {
            stats.requests.push({ name, status: 304, bytes: 0 });
            response.writeHead(304, headers);
            response.end();
            return;
        }
        let body = fs.readFileSync(file);
        if (packs) {
            if (!packed.has(tag + file)) {
                packed.set(tag + file, encoders[encoding](body));
            }
            body = packed.get(tag + file);
            headers['Content-Encoding'] = encoding;
        }
        headers['Content-Length'] = body.length;
        stats.bytes += body.length;
        stats.requests.push({ name, status: 200, bytes: body.length });
        response.writeHead(200, headers);
        response.end(request.method === 'HEAD' ? undefined : body);
    });
    return new Promise((resolve) => {
        server.listen(0, '127.0.0.1', () => {
            resolve({
                url: `http://127.0.0.1:${server.address().port}${base}`,
                stats,
                reset: () => { stats.bytes = 0; stats.requests = []; },
                close: () => new Promise((done) => { server.closeAllConnections(); server.close(done); }),
            });
        });
    });
}

module.exports = { serveSite };
