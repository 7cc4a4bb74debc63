// The site's fonts, app manifest, share tags and service worker: the fonts hold every
// character the page and the engine can show under names of their own; the worker keeps every
// file, changes with them, and opens the page offline from a sub-path after one visit.
'use strict';
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const crypto = require('node:crypto');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { after, before, test } = require('node:test');
const { launchChromium } = require('./browser');
const { serveSite } = require('./static-server');

const { siteFolder } = require('./site-folder');

const site = siteFolder();
const tools = path.resolve(__dirname, '../../web/tools');
const python = '/usr/bin/python3';
const read = (name) => fs.readFileSync(path.join(site, name), 'utf8');

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'kokoro-site-'));
after(() => fs.rmSync(scratch, { recursive: true, force: true }));
// A copy of the site to change, at a sub-path of a folder served whole.
function copyOfSite(subPath) {
    const copy = path.join(fs.mkdtempSync(path.join(scratch, 'host-')), subPath);
    fs.cpSync(site, copy, { recursive: true });
    return copy;
}

// The page's own modules as the site holds them: every script of web/ but the service worker.
const pageModules = () => fs.readdirSync(path.resolve(__dirname, '../../web'))
    .filter((name) => name.endsWith('.js') && name !== 'service-worker.js');

function filesOf(folder) {
    return fs.readdirSync(folder, { recursive: true })
        .filter((name) => fs.statSync(path.join(folder, name)).isFile())
        .map((name) => name.split(path.sep).join('/'));
}

function precacheOf(folder) {
    const line = fs.readFileSync(path.join(folder, 'service-worker.js'), 'utf8')
        .split('\n').find((text) => text.startsWith('const Precache = '));
    return JSON.parse(line.slice('const Precache = '.length, -1));
}

let engine;
before(async () => {
    const createKokoroEngine = require(path.join(site, 'engine.js'));
    engine = await createKokoroEngine({ wasmBinary: fs.readFileSync(path.join(site, 'engine.wasm')) });
});

// Every text the engine composes from names that add no character of their own: each slot of
// each catalogue for every choice, none included, and code numbers from both ends.
function engineCharacters() {
    const shown = new Set();
    for (let slot = 0; slot < 15; ++slot) {
        const draw = Math.fround((slot + 0.5) / 15);
        for (const code of [0, 0.5, 1 - 2 ** -24]) {
            for (let gender = -1; gender < 3; ++gender) {
                for (let leaning = -1; leaning < 5; ++leaning) {
                    for (let temperament = -1; temperament < 5; ++temperament) {
                        for (const text of engine.diagnoseWithDraws('A', 'B', gender, leaning,
                            temperament, [draw, draw, code, draw])) {
                            for (const character of text) {
                                shown.add(character);
                            }
                        }
                    }
                }
            }
        }
    }
    return shown;
}

// The characters each font maps, read by fontTools as the build cut them.
function mappedCharacters(font) {
    const script = 'import sys\nfrom fontTools.ttLib import TTFont\n' +
        'print(" ".join(str(c) for c in TTFont(sys.argv[1]).getBestCmap()))';
    const codes = execFileSync(python, ['-c', script, path.join(site, 'fonts', font)]).toString();
    return new Set(codes.trim().split(' ').map((code) => String.fromCodePoint(Number(code))));
}

test('both fonts map every character the windows, the catalogues and the card show', () => {
    const listed = new Set(read('fonts/characters.txt').replace(/\n$/, ''));
    const sources = {
        'the engine\'s catalogues': engineCharacters(),
        'the windows\' design': new Set(read('design.js')),
        'the page': new Set(read('index.html') + pageModules().map(read).join('')),
    };
    for (const [where, characters] of Object.entries(sources)) {
        const missing = [...characters].filter((c) => c >= ' ' && !listed.has(c));
        assert.deepEqual(missing, [], `${where} show characters the fonts lack`);
    }
    for (const font of ['kokoro-mincho.woff2', 'kokoro-gothic.woff2']) {
        const mapped = mappedCharacters(font);
        assert.deepEqual([...listed].filter((c) => !mapped.has(c)), [], `${font} lacks them`);
    }
});

test('the cut-down fonts bear names of their own and come with their licence and maker', () => {
    const css = read('fonts/fonts.css');
    const families = [...css.matchAll(/font-family:\s*"([^"]+)"/g)].map((m) => m[1]);
    assert.deepEqual(families, ['Kokoro Mincho', 'Kokoro Gothic']);
    const sources = [...css.matchAll(/url\("([^"]+)"\)/g)].map((m) => m[1]);
    assert.deepEqual(sources, ['kokoro-mincho.woff2', 'kokoro-gothic.woff2']);
    assert.doesNotMatch(filesOf(path.join(site, 'fonts')).join(' '), /ipa/i);
    const script = 'import sys\nfrom fontTools.ttLib import TTFont\n' +
        'print("\\n".join(n.toUnicode() for n in TTFont(sys.argv[1])["name"].names ' +
        'if n.nameID not in (0, 13, 14)))';
    for (const font of sources) {
        const names = execFileSync(python, ['-c', script, path.join(site, 'fonts', font)]).toString();
        assert.doesNotMatch(names, /IPA/, `${font}'s names`);
        assert.match(names, /Kokoro/);
    }
    // unicode-range lets a typed character beyond the fonts fall back to the system's: each
    // font claims exactly what it maps.
    const claimed = [...css.matchAll(/unicode-range: ([^;]+);/g)].map((m) => new Set(
        m[1].split(', ').flatMap((span) => {
            const [first, last = first] = span.slice(2).split('-').map((code) => parseInt(code, 16));
            return Array.from({ length: last - first + 1 }, (_, index) => String.fromCodePoint(first + index));
        })));
    assert.equal(claimed.length, 2);
    sources.forEach((font, index) => {
        assert.deepEqual([...claimed[index]].sort(), [...mappedCharacters(font)].sort(), font);
    });
    assert.match(read('fonts/LICENSE.txt'), /IPA Font License Agreement v1\.0/);
    assert.match(read('fonts/README.txt'), /\/usr\/share\/fonts\/opentype\/ipafont-mincho\/ipamp\.ttf/);
    assert.equal(read('fonts/subset-fonts.py'), fs.readFileSync(path.join(tools, 'subset-fonts.py'), 'utf8'));
});

test('the manifest names the app in Japanese, with relative addresses and its two icons', () => {
    const manifest = JSON.parse(read('manifest.webmanifest'));
    assert.equal(manifest.name, 'ココロミトオス');
    assert.equal(manifest.lang, 'ja');
    for (const address of [manifest.start_url, manifest.scope, manifest.id]) {
        assert.equal(address, './');
    }
    const sizes = manifest.icons.map((icon) => {
        const png = fs.readFileSync(path.join(site, icon.src));
        assert.equal(png.toString('latin1', 12, 16), 'IHDR', icon.src);
        const size = `${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`;
        assert.equal(size, icon.sizes, icon.src);
        return size;
    });
    assert.deepEqual(sizes, ['192x192', '512x512']);
});

test('the page describes itself, and names its shared image absolutely or not at all', () => {
    const page = read('index.html');
    for (const tag of ['name="description"', 'property="og:title"', 'property="og:description"',
        'property="og:type"']) {
        assert.match(page, new RegExp(`<meta ${tag} content="[^"]+">`), tag);
    }
    assert.doesNotMatch(page, /property="og:(image|url)" content="(?!https?:\/\/)/);
    const copy = copyOfSite('share');
    const run = (...address) =>
        execFileSync(python, [path.join(tools, 'share-address.py'), copy, ...address],
            { env: { ...process.env, KOKORO_WEB_URL: '' } });
    run();
    assert.doesNotMatch(fs.readFileSync(path.join(copy, 'index.html'), 'utf8'), /og:image"/);
    run('https://example.org/a/b');
    const shared = fs.readFileSync(path.join(copy, 'index.html'), 'utf8');
    assert.match(shared, /<meta property="og:url" content="https:\/\/example\.org\/a\/b\/">/);
    assert.match(shared, /<meta property="og:image" content="https:\/\/example\.org\/a\/b\/icon-512\.png">/);
    assert.throws(() => run('icon-512.png'), /not an absolute/);
});

test('the worker keeps every file of the site, and a changed file changes its version', () => {
    const listed = precacheOf(site).files;
    assert.deepEqual(listed.map(({ file }) => decodeURIComponent(file)),
        filesOf(site).filter((name) => name !== 'service-worker.js').sort());
    for (const { file, sha256 } of listed) {
        const contents = fs.readFileSync(path.join(site, decodeURIComponent(file)));
        assert.equal(sha256, crypto.createHash('sha256').update(contents).digest('hex'), file);
    }
    const copy = copyOfSite('versions');
    const precache = () => {
        execFileSync(python, [path.join(tools, 'precache.py'), copy]);
        return precacheOf(copy).version;
    };
    const built = precache();
    assert.equal(built, precacheOf(site).version, 'the same files make the same worker');
    const style = path.join(copy, 'page.css');
    const original = fs.readFileSync(style);
    fs.writeFileSync(style, Buffer.concat([original, Buffer.from('\n')]));
    assert.notEqual(precache(), built, 'a changed file');
    fs.writeFileSync(style, original);
    fs.renameSync(path.join(copy, 'portraits/male.png'), path.join(copy, 'portraits/man.png'));
    assert.notEqual(precache(), built, 'a renamed file');
});

const windowDrawn = (page) => page.waitForFunction(() => window.kokoroPage &&
    window.kokoroPage.shownWindows().some((shown) => shown.name === 'frmMain'), { timeout: 30000 });
const workerReady = (page) => page.evaluate(() => Promise.race([
    navigator.serviceWorker.ready.then(() => true),
    new Promise((done) => setTimeout(() => done(false), 15000))]));
// What reached the host beyond the browser's check whether the worker changed, which it makes
// a moment after a visit has loaded and which costs no body while the worker is the same.
const beyondWorkerCheck = (requests) => requests.filter((request) =>
    !(request.name.endsWith('/service-worker.js') && request.status === 304));

async function visit(browser, url) {
    const page = await browser.newPage();
    await page.goto(url);
    await windowDrawn(page);
    assert.ok(await workerReady(page), 'the worker did not take the site in');
    return page;
}

test('after one visit from a sub-path the page opens offline and fetches nothing again', async () => {
    const copy = copyOfSite('some/sub-path');
    const server = await serveSite(path.dirname(path.dirname(copy)), { encoding: 'gzip' });
    const chromium = await launchChromium();
    try {
        const url = `${server.url}some/sub-path/`;
        await (await visit(chromium.browser, url)).close();

        const asked = server.stats.requests.length;
        const second = await visit(chromium.browser, url);
        assert.ok(await second.evaluate(() => navigator.serviceWorker.controller !== null));
        assert.deepEqual(beyondWorkerCheck(server.stats.requests.slice(asked)), [],
            'the second visit asked the host');

        await second.setOfflineMode(true);
        await second.reload();
        await windowDrawn(second);
        const failed = await second.evaluate(async (files) => {
            const answers = await Promise.all(files.map((file) =>
                fetch(file).then((response) => response.ok, () => false)));
            return files.filter((_, index) => !answers[index]);
        }, precacheOf(copy).files.map(({ file }) => file));
        assert.deepEqual(failed, [], 'files not kept for offline use');
    } finally {
        await chromium.close();
        await server.close();
    }
});

// A new version of a copy, made beside it: page.css, index.html and a portrait changed, and
// the worker listing them.
function newVersionOf(copy, version) {
    const newVersion = path.join(fs.mkdtempSync(path.join(scratch, 'version-')), 'site');
    fs.cpSync(copy, newVersion, { recursive: true });
    fs.appendFileSync(path.join(newVersion, 'page.css'), `\n:root { --kokoro-version: ${version}; }\n`);
    const index = path.join(newVersion, 'index.html');
    fs.writeFileSync(index, fs.readFileSync(index, 'utf8')
        .replace('<head>', `<head>\n<meta name="kokoro-version" content="${version}">`));
    fs.appendFileSync(path.join(newVersion, 'portraits/male.png'), Buffer.alloc(version));
    execFileSync(python, [path.join(tools, 'precache.py'), newVersion]);
    return newVersion;
}
// Copies the named files of a new version over a copy, in the given order.
function deploy(newVersion, copy, names) {
    for (const name of names) {
        fs.copyFileSync(path.join(newVersion, name), path.join(copy, name));
    }
}
// The version of each changed file as an open page sees it, through its worker.
const versionsSeen = (page) => page.evaluate(async () => {
    const picture = await fetch('portraits/male.png').then((response) => response.arrayBuffer());
    const meta = document.querySelector('meta[name="kokoro-version"]');
    return {
        page: meta ? Number(meta.content) : 1,
        style: Number(getComputedStyle(document.documentElement)
            .getPropertyValue('--kokoro-version').trim() || 1),
        picture: picture.byteLength,
    };
});
// Asks the host for the worker now, as the browser does on a visit, and waits until a
// changed worker has been taken in or refused: 'same', 'installed' or 'redundant'.
const checkForUpdate = (page) => page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update().catch(() => {});
    const worker = registration.installing;
    if (!worker) {
        return registration.waiting ? 'installed' : 'same';
    }
    await new Promise((done) => {
        const settled = () => worker.state !== 'installing' && done();
        worker.addEventListener('statechange', settled);
        settled();
    });
    return worker.state;
});
// Waits, from a page of the host outside every copy, until the copy at a path runs the worker
// of the given version alone; the caches of the origin then.
async function runsVersion(browser, server, host, scope, version) {
    fs.writeFileSync(path.join(host, 'outside.html'), '<!doctype html><title>outside</title>');
    const page = await browser.newPage();
    await page.goto(`${server.url}outside.html`);
    const names = await page.evaluate(async (path, wanted) => {
        for (;;) {
            const registration = await navigator.serviceWorker.getRegistration(path);
            const names = await caches.keys();
            const own = names.filter((name) => name.includes(path));
            if (registration && registration.active && !registration.waiting &&
                !registration.installing && own.length === 1 && own[0].endsWith(` ${wanted}`)) {
                return names;
            }
            await new Promise((done) => setTimeout(done, 50));
        }
    }, scope, version);
    await page.close();
    return names;
}

test('a new version reaches the first visit after every page of the old one is closed', async () => {
    const copy = copyOfSite('update');
    const server = await serveSite(path.dirname(copy), { encoding: 'gzip' });
    const chromium = await launchChromium();
    const url = `${server.url}update/`;
    try {
        await (await visit(chromium.browser, url)).close();
        const open = await visit(chromium.browser, url);
        const old = { page: 1, style: 1, picture: fs.statSync(path.join(copy, 'portraits/male.png')).size };
        assert.deepEqual(await versionsSeen(open), old);

        const newVersion = newVersionOf(copy, 2);
        deploy(newVersion, copy, filesOf(newVersion));
        assert.equal(await checkForUpdate(open), 'installed');
        // The page open while the new version came keeps the old one, and so does a visit
        // made while it is open.
        assert.deepEqual(await versionsSeen(open), old, 'the new worker took over an open page');
        const during = await visit(chromium.browser, url);
        assert.deepEqual(await versionsSeen(during), old);
        await during.close();
        await open.close();

        await runsVersion(chromium.browser, server, path.dirname(copy), '/update/',
            precacheOf(newVersion).version);
        const after = await visit(chromium.browser, url);
        assert.deepEqual(await versionsSeen(after), { page: 2, style: 2, picture: old.picture + 2 });
    } finally {
        await chromium.close();
        await server.close();
    }
});

test('a deploy copied in the worst order is refused until it is whole, and never mixed', async () => {
    const copy = copyOfSite('worst');
    const server = await serveSite(path.dirname(copy), { encoding: 'gzip' });
    const chromium = await launchChromium();
    const url = `${server.url}worst/`;
    try {
        await (await visit(chromium.browser, url)).close();
        const open = await visit(chromium.browser, url);
        const old = await versionsSeen(open);
        const oldVersion = precacheOf(copy).version;

        // The worker and the page arrive first, the files they list later.
        const newVersion = newVersionOf(copy, 2);
        const first = ['service-worker.js', 'index.html'];
        deploy(newVersion, copy, first);
        assert.equal(await checkForUpdate(open), 'redundant', 'a half-copied site was taken in');
        assert.deepEqual(await versionsSeen(open), old);
        const during = await visit(chromium.browser, url);
        assert.deepEqual(await versionsSeen(during), old, 'a visit during the copy mixed versions');
        await during.close();
        assert.deepEqual((await open.evaluate(() => caches.keys())).filter((name) => name.includes('/worst/')),
            [`kokoromitoosu ${url} ${oldVersion}`], 'the refused version left a cache');

        // The rest, once the copy is over: the next check takes the version in, whole.
        deploy(newVersion, copy, filesOf(newVersion).filter((name) => !first.includes(name)));
        assert.equal(await checkForUpdate(open), 'installed');
        assert.deepEqual(await versionsSeen(open), old);
        await open.close();
        await runsVersion(chromium.browser, server, path.dirname(copy), '/worst/',
            precacheOf(newVersion).version);
        const after = await visit(chromium.browser, url);
        assert.deepEqual(await versionsSeen(after), { page: 2, style: 2, picture: old.picture + 2 });
    } finally {
        await chromium.close();
        await server.close();
    }
});

test('a copy of the site keeps its cache when another copy on the same host updates', async () => {
    const host = fs.mkdtempSync(path.join(scratch, 'host-'));
    for (const name of ['first', 'second']) {
        fs.cpSync(site, path.join(host, name), { recursive: true });
    }
    const server = await serveSite(host, { encoding: 'gzip' });
    const chromium = await launchChromium();
    try {
        for (const name of ['first', 'second']) {
            await (await visit(chromium.browser, `${server.url}${name}/`)).close();
        }
        const newVersion = newVersionOf(path.join(host, 'first'), 2);
        deploy(newVersion, path.join(host, 'first'), filesOf(newVersion));
        await (await visit(chromium.browser, `${server.url}first/`)).close();
        const names = await runsVersion(chromium.browser, server, host, '/first/',
            precacheOf(newVersion).version);
        assert.ok(names.includes(`kokoromitoosu ${server.url}second/ ${precacheOf(site).version}`),
            `the second copy's cache is gone: ${names}`);

        const second = await chromium.browser.newPage();
        await second.setOfflineMode(true);
        await second.goto(`${server.url}second/`);
        await windowDrawn(second);
        assert.equal((await versionsSeen(second)).page, 1);
    } finally {
        await chromium.close();
        await server.close();
    }
});

test('a typed character beyond the fonts is drawn by the next font, the rest by the page\'s', async () => {
    const server = await serveSite(site, { encoding: 'gzip' });
    const chromium = await launchChromium();
    try {
        const page = await chromium.browser.newPage();
        await page.goto(server.url);
        await windowDrawn(page);
        const session = await page.createCDPSession();
        await session.send('DOM.enable');
        await session.send('CSS.enable');
        const fontsOf = async (family) => {
            await page.evaluate(async (value) => {
                const line = document.createElement('span');
                line.id = 'typed';
                line.style.fontFamily = value;
                line.textContent = '奈々鬱A';
                document.getElementById('typed')?.remove();
                document.body.append(line);
                await document.fonts.ready;
            }, family);
            const { root } = await session.send('DOM.getDocument');
            const { nodeId } = await session.send('DOM.querySelector',
                { nodeId: root.nodeId, selector: '#typed' });
            const { fonts } = await session.send('CSS.getPlatformFontsForNode', { nodeId });
            return Object.fromEntries(fonts.map((font) => [font.familyName, font.glyphCount]));
        };
        for (const [variable, family] of [['--mincho', 'Kokoro Mincho'], ['--gothic', 'Kokoro Gothic']]) {
            const fonts = await fontsOf(`var(${variable})`);
            assert.equal(fonts[family], 3, `${variable}: ${JSON.stringify(fonts)}`);
            const others = Object.entries(fonts).filter(([name]) => name !== family);
            assert.deepEqual(others.map(([, glyphs]) => glyphs), [1], `${variable}: ${JSON.stringify(fonts)}`);
        }
    } finally {
        await chromium.close();
        await server.close();
    }
});
