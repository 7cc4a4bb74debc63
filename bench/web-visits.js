// What the web page costs a visitor, in Debian's headless Chromium on 127.0.0.1: the bytes of a
// first visit as a static host serves them, the time from navigation to the input window
// drawn in its fonts, unthrottled and as on a mid-range phone (20 Mbit/s, 40 ms, the CPU 4
// times slower), and the time and bytes of a second visit, which the service worker answers;
// last, whether a visit with the network cut still draws the window. Prints the figures and
// the budgets.
//
//   node bench/web-visits.js     (scripts/web.sh bench runs it)
//
// KOKORO_WEB_SITE: the site's folder (default the one scripts/web.sh lays out);
// KOKORO_BENCH_RUNS: visits per figure (default 5), of which the median is given;
// KOKORO_BENCH_ENCODING: br (default) or gzip, as the host compresses.
// puppeteer-core comes from tests/web's pinned packages (npm ci there first).
'use strict';
const path = require('path');

const testsWeb = path.resolve(__dirname, '../tests/web');
const { launchChromium } = require(path.join(testsWeb, 'browser'));
const { serveSite } = require(path.join(testsWeb, 'static-server'));
const { siteFolder } = require(path.join(testsWeb, 'site-folder'));

const site = siteFolder();
const runs = Number(process.env.KOKORO_BENCH_RUNS || 5);
const encoding = process.env.KOKORO_BENCH_ENCODING || 'br';
// A sub-path of the host, as where a project's pages are served among others.
const base = '/some/sub-path/';

const Budgets = { firstVisitBytes: 600 * 1024, drawnThrottledMs: 1000, secondVisitBytes: 0 };
const Phone = {
    network: { offline: false, latency: 40, downloadThroughput: 20e6 / 8,
               uploadThroughput: 20e6 / 8 },
    cpuSlowdown: 4,
};
// Long enough after the window is drawn for the browser to ask the host whether the worker has
// changed, which Chromium does a second or two after a visit has loaded.
const SettleMs = 5000;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kibibytes = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`;

// Milliseconds from the start of the navigation to the frame that first shows frmMain in the
// page's own fonts (until they arrive, the browser draws its text in another).
async function drawnAfter(page) {
    const handle = await page.waitForFunction(async () => {
        if (!window.kokoroPage) {
            return false;
        }
        const shown = await window.kokoroPage.shownWindows();
        const windows = Array.isArray(shown) ? shown : shown.windows;
        const fonts = [...document.fonts].filter((font) => font.family.includes('Kokoro'));
        return windows.some((window) => window.name === 'frmMain') && fonts.length > 0 &&
            fonts.every((font) => font.status === 'loaded') && Math.round(performance.now());
    }, { timeout: 60000, polling: 'raf' });
    return handle.jsonValue();
}

async function openPage(browser, { phone }) {
    const page = await browser.newPage();
    const session = await page.createCDPSession();
    await session.send('Network.enable');
    if (phone) {
        await session.send('Network.emulateNetworkConditions', Phone.network);
        await session.send('Emulation.setCPUThrottlingRate', { rate: Phone.cpuSlowdown });
    }
    return { page, session };
}

async function visit(browser, host, options) {
    const { page, session } = await openPage(browser, options);
    host.reset();
    await page.goto(host.url);
    const drawn = await drawnAfter(page);
    const bytesAtDrawn = host.stats.bytes;
    const requestsAtDrawn = host.stats.requests.length;
    // The first visit ends when the worker holds the whole site for the next; a worker that
    // fails to take it in is never ready.
    const ready = await page.evaluate(() => 'serviceWorker' in navigator && Promise.race([
        navigator.serviceWorker.ready.then(() => true),
        new Promise((done) => setTimeout(() => done(false), 30000))]));
    if (!ready) {
        throw new Error(`the service worker did not take the site in:\n    ` +
                        describeRequests(host.stats.requests));
    }
    await new Promise((done) => setTimeout(done, SettleMs));
    return { page, session, drawn, bytesAtDrawn, requestsAtDrawn,
             bytes: host.stats.bytes, requests: [...host.stats.requests] };
}

// A first and a second visit in one fresh browser profile.
async function twoVisits(host, options) {
    const chromium = await launchChromium();
    try {
        const first = await visit(chromium.browser, host, options);
        await first.page.close();
        const second = await visit(chromium.browser, host, options);
        const controlled = await second.page.evaluate(() =>
            Boolean(navigator.serviceWorker && navigator.serviceWorker.controller));
        let offline = null;
        if (!options.phone) {
            await second.session.send('Network.emulateNetworkConditions',
                                      { offline: true, latency: 0, downloadThroughput: -1,
                                        uploadThroughput: -1 });
            await second.page.reload();
            offline = await drawnAfter(second.page).then(() => true, () => false);
        }
        return { first, second, controlled, offline };
    } finally {
        await chromium.close();
    }
}

function describeRequests(requests) {
    return requests.map((r) => `${r.status} ${r.name} ${r.bytes}`).join('\n    ');
}

(async () => {
    const host = await serveSite(site, { encoding, base });
    const figures = { fast: [], phone: [] };
    try {
        for (let run = 0; run < runs; ++run) {
            figures.fast.push(await twoVisits(host, { phone: false }));
            figures.phone.push(await twoVisits(host, { phone: true }));
        }
    } finally {
        await host.close();
    }
    const sample = figures.fast[0];
    const ms = (list, pick) => `median ${median(list.map(pick))} ms (${list.map(pick).join(', ')})`;
    console.log(`site ${site}, served under ${base}, compressed with ${encoding}; ${runs} runs`);
    // The worker may start taking the site in before the window is drawn: the median run.
    const atDrawn = median(figures.fast.map((f) => f.first.bytesAtDrawn));
    const requestsAtDrawn = median(figures.fast.map((f) => f.first.requestsAtDrawn));
    console.log(`first visit, up to the window drawn: median ${kibibytes(atDrawn)} ` +
                `in ${requestsAtDrawn} requests`);
    console.log(`first visit, with the offline copy: ${kibibytes(sample.first.bytes)} ` +
                `(budget ${kibibytes(Budgets.firstVisitBytes)})\n    ` +
                describeRequests(sample.first.requests));
    console.log(`window drawn, unthrottled: ${ms(figures.fast, (f) => f.first.drawn)}`);
    console.log(`window drawn, 20 Mbit/s, 40 ms, CPU 4x: ${ms(figures.phone, (f) => f.first.drawn)}` +
                ` (budget ${Budgets.drawnThrottledMs} ms)`);
    console.log(`second visit, unthrottled: ${ms(figures.fast, (f) => f.second.drawn)}; ` +
                `throttled: ${ms(figures.phone, (f) => f.second.drawn)}`);
    console.log(`second visit: ${sample.second.bytes} bytes in ${sample.second.requests.length} ` +
                `requests, bodies alone (budget ${Budgets.secondVisitBytes} bytes)` +
                (sample.second.requests.length ? `\n    ${describeRequests(sample.second.requests)}` : ''));
    console.log(`second visit controlled by the service worker: ${sample.controlled ? 'yes' : 'no'}`);
    console.log(`reload with the network cut draws the window: ${sample.offline ? 'yes' : 'no'}`);

    const all = [...figures.fast, ...figures.phone];
    const over = [];
    if (Math.max(...all.map((f) => f.first.bytes)) > Budgets.firstVisitBytes) {
        over.push('first visit bytes');
    }
    if (median(figures.phone.map((f) => f.first.drawn)) > Budgets.drawnThrottledMs) {
        over.push('window drawn throttled');
    }
    if (Math.max(...all.map((f) => f.second.bytes)) > Budgets.secondVisitBytes) {
        over.push('second visit bytes');
    }
    if (!figures.fast.every((f) => f.offline && f.controlled)) {
        over.push('offline');
    }
    console.log(over.length ? `over budget: ${over.join(', ')}` : 'within every budget');
    process.exitCode = over.length ? 1 : 0;
})().catch((error) => {
    console.error(error);
    process.exit(1);
});
