// How large the web page draws its texts, in Debian's headless Chromium: on five phones' screens
// with each window in front in turn, the smallest result, card line or option, name box and
// other text in CSS pixels; and how much the browser's page zoom (set in the profile, and as
// device emulation shows it) and text size enlarge them.
// Prints the figures and the budgets, and exits with status 1 when one is missed.
//
//   node bench/web-text-sizes.js     (scripts/web.sh bench runs it)
//
// KOKORO_WEB_SITE: the site's folder (default the one scripts/web.sh lays out).
// puppeteer-core comes from tests/web's pinned packages (npm ci there first).
'use strict';
const path = require('path');

const testsWeb = path.resolve(__dirname, '../tests/web');
const { launchChromium, openProgram } = require(path.join(testsWeb, 'browser'));
const { serveSite } = require(path.join(testsWeb, 'static-server'));
const { siteFolder } = require(path.join(testsWeb, 'site-folder'));
const { eachInFront, smallestTexts } = require(path.join(testsWeb, 'text-sizes'));

const site = siteFolder();

const Phones = [[320, 568], [360, 800], [375, 667], [412, 915], [844, 390]];
// The smallest size of each kind of text on a phone, in CSS pixels.
const Smallest = { result: 13, line: 11, nameBox: 16, other: 9 };
// How much larger the texts are at 200 % page zoom than at 100 %, at least.
const ZoomRatio = 1.9;
const Kinds = ['result', 'line', 'nameBox', 'other'];

let missed = false;
const check = (ok) => {
    missed = missed || !ok;
    return ok ? 'met' : 'MISSED';
};

// The smallest of each kind over every window in front.
function smallestOver(inFront) {
    const smallest = {};
    for (const sizes of Object.values(inFront)) {
        for (const [kind, size] of Object.entries(sizes)) {
            smallest[kind] = Math.min(smallest[kind] ?? Infinity, size);
        }
    }
    return smallest;
}

// The page on an emulated phone's screen (or without emulation where viewport is null), each
// window in front in turn.
async function measured(browser, url, viewport, prepare) {
    const { page } = await openProgram(browser, url, async (page) => {
        if (viewport) {
            await page.setViewport({ isMobile: true, hasTouch: true, ...viewport });
        }
        await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
        if (prepare) {
            await prepare(page);
        }
    });
    const inFront = await eachInFront(page, () => page.evaluate(smallestTexts));
    const view = await page.evaluate(() => ({
        width: document.documentElement.clientWidth,
        scrollWidth: document.documentElement.scrollWidth, pixels: window.devicePixelRatio }));
    await page.close();
    return { inFront, smallest: smallestOver(inFront), view };
}

// Each kind's ratio of its smallest text in device pixels, and the least of them.
function ratiosOf(base, zoomed, pixels) {
    const kinds = Kinds.filter((kind) => base[kind] && zoomed[kind]);
    const ratio = (kind) => zoomed[kind] * pixels / base[kind];
    return { text: kinds.map((kind) => `${kind} ${ratio(kind).toFixed(2)}×`).join(', '),
             least: Math.min(...kinds.map(ratio)) };
}

// The browser's own page zoom, set in the profile as a user sets it, on a screen of the given
// size. A phone's device emulation turns the browser's zoom off, so the screen is emulated as a
// desktop's view of that size (one device pixel to the CSS pixel, no touch), in a browser
// window at least as wide as Chromium's narrowest.
async function measuredAtPageZoom(url, { width, height }, pageZoom) {
    const chromium = await launchChromium({ pageZoom,
                                            windowSize: { width: Math.max(width, 500), height } });
    try {
        return await measured(chromium.browser, url, null, async (page) => {
            const session = await page.createCDPSession();
            await session.send('Emulation.setDeviceMetricsOverride', {
                width, height, deviceScaleFactor: 1, mobile: false,
                screenWidth: width, screenHeight: height });
        });
    } finally {
        await chromium.close();
    }
}

const shown = (size) => (size === undefined ? '–' : size.toFixed(1));
const Screens = [[1280, 800, 'laptop'], [412, 915, 'Pixel 7']];

async function main() {
    const server = await serveSite(site, { encoding: 'br' });
    const chromium = await launchChromium();
    try {
        console.log('smallest texts, CSS px, each window in front in turn ' +
                    `(budget: results ${Smallest.result}, lines and options ${Smallest.line}, ` +
                    `name boxes ${Smallest.nameBox}, any ${Smallest.other})`);
        console.log('| screen | in front | results | lines, options | name boxes | other |');
        for (const [width, height] of Phones) {
            const { inFront, smallest } = await measured(chromium.browser, server.url,
                                                         { width, height, deviceScaleFactor: 2 });
            for (const [name, sizes] of Object.entries(inFront)) {
                console.log(`| ${width}×${height} | ${name} | ` +
                            `${Kinds.map((kind) => shown(sizes[kind])).join(' | ')} |`);
            }
            const ok = Kinds.every((kind) => smallest[kind] === undefined ||
                                   smallest[kind] >= Smallest[kind] - 1e-3);
            console.log(`  ${width}×${height}: ${check(ok)}`);
        }

        // The browser's own page zoom: the CSS pixels grow, the screen and the browser's window
        // keep their size. Sideways scroll is allowed below 320 CSS px, not from there up.
        console.log(`\nthe browser's page zoom, each kind's smallest text in device pixels ` +
                    `against 100 % (budget at 200 %: ${ZoomRatio}×)`);
        for (const [width, height, label] of Screens) {
            const base = (await measuredAtPageZoom(server.url, { width, height }, 1)).smallest;
            for (const zoom of [2, 4]) {
                const { smallest, view } = await measuredAtPageZoom(server.url, { width, height },
                                                                    zoom);
                const { text, least } = ratiosOf(base, smallest, view.pixels);
                const sideways = view.scrollWidth > view.width
                    ? `, ${view.scrollWidth} CSS px to scroll in ${view.width}` : '';
                const reflows = view.width < 320 || view.scrollWidth <= view.width;
                console.log(`  ${label} ${width}×${height} at ${zoom * 100} %: ${text}${sideways}: ` +
                            check(reflows && (zoom !== 2 || least >= ZoomRatio)));
            }
        }

        // Page zoom as DevTools' device emulation alone can show it: a narrower screen with more
        // device pixels to the CSS pixel, the browser's window as narrow. To the page this is a
        // narrower, denser screen, and its texts follow that screen's width.
        console.log('\npage zoom emulated as a narrower, denser screen, each kind\'s smallest ' +
                    'text in device pixels against 100 %');
        for (const [width, height, label] of Screens) {
            const base = (await measured(chromium.browser, server.url,
                                         { width, height, deviceScaleFactor: 1 })).smallest;
            for (const zoom of [2, 4]) {
                const zoomed = (await measured(chromium.browser, server.url, {
                    width: Math.round(width / zoom), height: Math.round(height / zoom),
                    deviceScaleFactor: zoom })).smallest;
                console.log(`  ${label} ${width}×${height} at ${zoom * 100} %: ` +
                            ratiosOf(base, zoomed, zoom).text);
            }
        }

        // The browser's text size, as Android's font scale or a desktop browser's setting.
        console.log('\ntext size, each kind\'s smallest text against 100 %');
        for (const [width, height, label] of Screens) {
            const base = (await measured(chromium.browser, server.url,
                                         { width, height, deviceScaleFactor: 1 })).smallest;
            for (const scale of [1.3, 2]) {
                const larger = (await measured(chromium.browser, server.url,
                    { width, height, deviceScaleFactor: 1 }, async (page) => {
                        const session = await page.createCDPSession();
                        await session.send('Page.setFontSizes',
                                           { fontSizes: { standard: Math.round(16 * scale) } });
                    })).smallest;
                console.log(`  ${label} at ${Math.round(scale * 100)} %: ` +
                            ratiosOf(base, larger, 1).text);
            }
        }
    } finally {
        await chromium.close();
        await server.close();
    }
    process.exitCode = missed ? 1 : 0;
}

main().catch((error) => {
    console.error(error);
    process.exit(1);
});
