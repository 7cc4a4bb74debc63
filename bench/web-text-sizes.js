// How large the web page draws its texts, in Debian's headless Chromium: on five phones' screens
// with each window in front in turn, the smallest result, card line or option, name box and
// other text in CSS pixels; and how much the browser's page zoom and text size enlarge them.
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

async function measured(browser, url, viewport, prepare) {
    const { page } = await openProgram(browser, url, async (page) => {
        await page.setViewport({ isMobile: true, hasTouch: true, ...viewport });
        await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
        if (prepare) {
            await prepare(page);
        }
    });
    const inFront = await eachInFront(page, () => page.evaluate(smallestTexts));
    await page.close();
    // The smallest of each kind over every window in front.
    const smallest = {};
    for (const sizes of Object.values(inFront)) {
        for (const [kind, size] of Object.entries(sizes)) {
            smallest[kind] = Math.min(smallest[kind] ?? Infinity, size);
        }
    }
    return { inFront, smallest };
}

const shown = (size) => (size === undefined ? '–' : size.toFixed(1));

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

        // Page zoom as a browser applies it: the CSS pixels shrink, the device's stay.
        console.log(`\npage zoom, each kind's smallest text in device pixels against 100 % ` +
                    `(budget at 200 %: ${ZoomRatio}×)`);
        for (const [width, height, label] of [[1280, 800, 'laptop'], [412, 915, 'Pixel 7']]) {
            const base = (await measured(chromium.browser, server.url,
                                         { width, height, deviceScaleFactor: 1 })).smallest;
            for (const zoom of [2, 4]) {
                const zoomed = (await measured(chromium.browser, server.url, {
                    width: Math.round(width / zoom), height: Math.round(height / zoom),
                    deviceScaleFactor: zoom })).smallest;
                const ratios = Kinds.filter((kind) => base[kind] && zoomed[kind])
                    .map((kind) => `${kind} ${(zoomed[kind] * zoom / base[kind]).toFixed(2)}×`);
                const least = Math.min(...Kinds.filter((kind) => base[kind] && zoomed[kind])
                    .map((kind) => zoomed[kind] * zoom / base[kind]));
                // A phone zoomed shows the page as a narrower, denser screen would, which the
                // page cannot tell apart; its text size is what enlarges its texts (below).
                const verdict = zoom === 2 && label === 'laptop' ? `: ${check(least >= ZoomRatio)}`
                    : '';
                console.log(`  ${label} ${width}×${height} at ${zoom * 100} %: ${ratios.join(', ')}` +
                            verdict);
            }
        }

        // The browser's text size, as Android's font scale or a desktop browser's setting.
        console.log('\ntext size, each kind\'s smallest text against 100 %');
        for (const [width, height, label] of [[1280, 800, 'laptop'], [412, 915, 'Pixel 7']]) {
            const base = (await measured(chromium.browser, server.url,
                                         { width, height, deviceScaleFactor: 1 })).smallest;
            for (const scale of [1.3, 2]) {
                const larger = (await measured(chromium.browser, server.url,
                    { width, height, deviceScaleFactor: 1 }, async (page) => {
                        const session = await page.createCDPSession();
                        await session.send('Page.setFontSizes',
                                           { fontSizes: { standard: Math.round(16 * scale) } });
                    })).smallest;
                const ratios = Kinds.filter((kind) => base[kind] && larger[kind])
                    .map((kind) => `${kind} ${(larger[kind] / base[kind]).toFixed(2)}×`);
                console.log(`  ${label} at ${Math.round(scale * 100)} %: ${ratios.join(', ')}`);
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
