// Debian's Chromium, headless and kept off the network, for the page's tests and benchmark.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const executablePath = process.env.KOKORO_CHROMIUM || '/usr/bin/chromium';

async function launchChromium() {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kokoro-chromium-'));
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
    const browser = await puppeteer.launch({ executablePath, headless: true, args,
                                             defaultViewport: { width: 1400, height: 900 } });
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
