// A static web host for the page's tests and benchmark: serves a folder on 127.0.0.1, gzip-
// compressed where the browser takes it, with validators so that a second visit is answered
// from the browser's cache, and counts the bytes it sent.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

const types = {
    '.html': 'text/html; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.woff2': 'font/woff2',
    '.webmanifest': 'application/manifest+json',
    '.json': 'application/json',
    '.svg': 'image/svg+xml',
    '.py': 'text/plain; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.png': 'image/png',
    '.txt': 'text/plain; charset=utf-8',
};
// What a static host compresses: text and the program; pictures are left as they are.
const compressed = new Set(['.html', '.css', '.js', '.wasm', '.webmanifest', '.json', '.svg', '.py',
                            '.txt']);

function serveFolder(folder) {
    const gzipCache = new Map();
    const stats = { bytesSent: 0, requests: [] };
    const server = http.createServer((request, response) => {
        const url = new URL(request.url, 'http://127.0.0.1');
        let name = decodeURIComponent(url.pathname);
        if (name.endsWith('/')) {
            name += 'index.html';
        }
        const file = path.join(folder, path.normalize(name));
        if (!file.startsWith(folder) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
            response.writeHead(404);
            response.end();
            return;
        }
        const stat = fs.statSync(file);
        const tag = `"${stat.size}-${stat.mtimeMs}"`;
        const extension = path.extname(file);
        const headers = { 'Content-Type': types[extension] || 'application/octet-stream',
                          'ETag': tag, 'Cache-Control': 'no-cache', 'Vary': 'Accept-Encoding' };
        if (request.headers['if-none-match'] === tag) {
            stats.requests.push({ name, status: 304, bytes: 0 });
            response.writeHead(304, headers);
            response.end();
            return;
        }
        let body = fs.readFileSync(file);
        if (compressed.has(extension) && /\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
            if (!gzipCache.has(tag + file)) {
                gzipCache.set(tag + file, zlib.gzipSync(body, { level: 9 }));
            }
            body = gzipCache.get(tag + file);
            headers['Content-Encoding'] = 'gzip';
        }
        headers['Content-Length'] = body.length;
        stats.bytesSent += body.length;
        stats.requests.push({ name, status: 200, bytes: body.length });
        response.writeHead(200, headers);
        response.end(body);
    });
    return new Promise((resolve) => {
        server.listen(0, '127.0.0.1', () => {
            resolve({ url: `http://127.0.0.1:${server.address().port}/`, stats,
                      close: () => new Promise((done) => server.close(done)) });
        });
    });
}

module.exports = { serveFolder };
