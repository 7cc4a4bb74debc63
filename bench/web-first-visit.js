// The browser program's first visit in headless Chromium on 127.0.0.1: what it transfers,
// compressed as a static host serves it, how long from navigation to the input window, and how
// long from 診断 to the result window painted; then what a second visit transfers.
// Run by scripts/web.sh bench, from tests/web (where puppeteer-core is installed).
'use strict';
const path = require('path');

const testsWeb = path.resolve(__dirname, '../tests/web');
const { launchChromium, openProgram } = require(path.join(testsWeb, 'browser'));
const { serveFolder } = require(path.join(testsWeb, 'static-server'));

const site = path.resolve(process.env.KOKORO_WEB_SITE ||
                          path.join(__dirname, '../build-web/kokoromitoosu-1.00-web'));
const runs = Number(process.env.KOKORO_BENCH_RUNS || 5);
const TransferBudget = 12 * 1024 * 1024;
const StartBudgetMs = 2000;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const mebibytes = (bytes) => (bytes / 1024 / 1024).toFixed(2);

async function visit() {
    const server = await serveFolder(site);
    const chromium = await launchChromium();
    try {
        const { page, shownAfter } = await openProgram(chromium.browser, server.url);
        const firstVisitBytes = server.stats.bytesSent;
        const perFile = server.stats.requests.map((r) => `${r.name} ${r.bytes}`);

        const pressed = Date.now();
        await page.keyboard.press('Enter');
        await page.waitForFunction(async () => (await window.kokoroPage.shownWindows()).windows
            .some((window) => window.name === 'frm診断結果'), { polling: 'raf' });
        await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));
        const diagnosedAfter = Date.now() - pressed;

        const before = server.stats.bytesSent;
        await openProgram(chromium.browser, server.url);
        const secondVisitBytes = server.stats.bytesSent - before;
        return { firstVisitBytes, perFile, shownAfter, diagnosedAfter, secondVisitBytes };
    } finally {
        await chromium.close();
        await server.close();
    }
}

(async () => {
    const results = [];
    for (let run = 0; run < runs; ++run) {
        results.push(await visit());
    }
    const first = results[0];
    console.log(`files of the first visit (gzip as served):\n  ${first.perFile.join('\n  ')}`);
    const transfer = first.firstVisitBytes;
    const shown = median(results.map((r) => r.shownAfter));
    const diagnosed = median(results.map((r) => r.diagnosedAfter));
    console.log(`first visit transfers ${mebibytes(transfer)} MiB (budget 12 MiB)`);
    console.log(`a second visit transfers ${mebibytes(first.secondVisitBytes)} MiB`);
    console.log(`navigation to the input window: median ${shown} ms of ${runs} ` +
                `(${results.map((r) => r.shownAfter).join(', ')}; budget ${StartBudgetMs} ms)`);
    console.log(`診断 to the result window painted: median ${diagnosed} ms ` +
                `(${results.map((r) => r.diagnosedAfter).join(', ')})`);
    if (transfer > TransferBudget || shown > StartBudgetMs) {
        console.log('over budget');
        process.exitCode = 1;
    }
})().catch((error) => {
    console.error(error);
    process.exit(1);
});
