// Debian's Chromium, headless and kept off the network, for the page's tests and benchmark.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const executablePath = process.env.KOKORO_CHROMIUM || '/usr/bin/chromium';

// Chromium turns a download's name into the file system's bytes through the locale's character
// set; in the C locale of a machine with no LANG it cannot write IDカード_….png and saves the
// file as "download" instead. Where the inherited locale is not UTF-8, the browser's character
// type is C.UTF-8, which every Debian system has; the rest of the locale stays as it was.
function utf8Environment(environment) {
    const characterType = environment.LC_ALL || environment.LC_CTYPE || environment.LANG || '';
    if (/\.utf-?8/i.test(characterType)) {
        return environment;
    }
    const { LC_ALL, ...rest } = environment;
    return { ...rest, ...(LC_ALL ? { LANG: LC_ALL } : {}), LC_CTYPE: 'C.UTF-8' };
}

// Options: pageZoom, the browser's own page zoom as a user sets it (1 at 100 %), with the
// browser's window of windowSize { width, height } in screen pixels; device emulation would
// undo that zoom, so the page then has the window's own viewport.
async function launchChromium({ pageZoom, windowSize } = {}) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kokoro-chromium-'));
    if (pageZoom) {
        // The profile's default zoom level, in steps of 20 % compounded, as the browser keeps it.
        fs.mkdirSync(path.join(profile, 'Default'));
        fs.writeFileSync(path.join(profile, 'Default', 'Preferences'), JSON.stringify({
            partition: { default_zoom_level: { x: Math.log(pageZoom) / Math.log(1.2) } } }));
    }
    const args = [
        '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
        '--disable-background-networking', '--disable-component-update', '--disable-sync',
        '--disable-default-apps', '--disable-extensions', '--no-default-browser-check',
        `--user-data-dir=${profile}`,
    ];
    // Chromium's sandbox refuses to start as root; as any other user it stays on.
    if (process.getuid && process.getuid() === 0) {
        args.push('--no-sandbox');
    }
    if (windowSize) {
        args.push(`--window-size=${windowSize.width},${windowSize.height}`);
    }
    const browser = await puppeteer.launch({ executablePath, headless: true, args,
                                             env: utf8Environment(process.env),
                                             defaultViewport: windowSize ? null
                                                 : { width: 1400, height: 900 } });
    const close = async () => {
        await browser.close();
        fs.rmSync(profile, { recursive: true, force: true });
    };
    return { browser, close };
}

// Opens the page and waits until it shows its input window with the engine loaded; the
// milliseconds from navigation to that moment.
async function openProgram(browser, url, prepare) {
    const page = await browser.newPage();
    if (prepare) {
        await prepare(page);
    }
    const started = Date.now();
    await page.goto(url);
    await page.waitForFunction(async () => {
        if (!window.kokoroPage || !await window.kokoroPage.ready) {
            return false;
        }
        return window.kokoroPage.shownWindows().some((window) => window.name === 'frmMain');
    }, { timeout: 60000, polling: 20 });
    return { page, shownAfter: Date.now() - started };
}

module.exports = { launchChromium, openProgram };
