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
        // Qt draws its windows through WebGL, which a machine without a GPU gets from
        // Chromium's software renderer.
        '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
        `--user-data-dir=${profile}`,
    ];
    // Chromium's sandbox refuses to start as root; as any other user it stays on.
    if (process.getuid && process.getuid() === 0) {
        args.push('--no-sandbox');
    }
    const browser = await puppeteer.launch({ executablePath, headless: true, args,
                                             defaultViewport: { width: 1024, height: 700 } });
    const close = async () => {
        await browser.close();
        fs.rmSync(profile, { recursive: true, force: true });
    };
    return { browser, close };
}

// Opens the page and waits until the program shows its input window; the milliseconds from
// navigation to that moment.
async function openProgram(browser, url) {
    const page = await browser.newPage();
    const started = Date.now();
    await page.goto(url);
    await page.waitForFunction(async () => {
        const shown = window.kokoroPage && await window.kokoroPage.shownWindows();
        return shown && shown.windows.some((window) => window.name === 'frmMain');
    }, { timeout: 60000, polling: 20 });
    return { page, shownAfter: Date.now() - started };
}

module.exports = { launchChromium, openProgram };
