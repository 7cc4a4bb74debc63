// How long the web page takes to show the results of a very long name, in Debian's headless
// Chromium with the CPU 4 times slower: from the press on 診断 to the frame after the results
// are in their window, for a surname of 150,000 code units of あ😀 and of 100,000 of あ, already
// drawn in its box as after a paste (the time that drawing takes is given beside).
// Prints the figures and the budget, and exits with status 1 when it is missed.
//
//   node bench/web-long-name.js     (scripts/web.sh bench runs it)
//
// KOKORO_WEB_SITE: the site's folder (default the one scripts/web.sh lays out);
// KOKORO_BENCH_RUNS: runs per name (default 5), of which the median is given.
// puppeteer-core comes from tests/web's pinned packages (npm ci there first).
'use strict';
const path = require('path');

const testsWeb = path.resolve(__dirname, '../tests/web');
const { launchChromium, openProgram } = require(path.join(testsWeb, 'browser'));
const { serveSite } = require(path.join(testsWeb, 'static-server'));
const { siteFolder } = require(path.join(testsWeb, 'site-folder'));

const site = siteFolder();
const runs = Number(process.env.KOKORO_BENCH_RUNS || 5);
const BudgetMs = 300;
const CpuSlowdown = 4;
const Names = [['あ😀 × 75,000 (150,000 code units)', 'あ😀'.repeat(75000)],
               ['あ × 100,000', 'あ'.repeat(100000)]];

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Milliseconds from the press on 診断 to the frame that shows the results.
async function shownAfter(browser, url, surname) {
    const { page } = await openProgram(browser, url);
    const session = await page.createCDPSession();
    await session.send('Emulation.setCPUThrottlingRate', { rate: CpuSlowdown });
    const times = await page.evaluate(async (surname) => {
        const nextFrame = () => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
        // The name in its box first, drawn, as after a paste.
        const pasted = performance.now();
        document.querySelector('#frmMain [data-name="姓"]').value = surname;
        await nextFrame();
        const started = performance.now();
        document.querySelector('#frmMain [data-name="診断"]').click();
        while (!document.getElementById('frm診断結果')) {
            await new Promise((done) => setTimeout(done, 0));
        }
        await nextFrame();
        return { box: started - pasted, results: performance.now() - started };
    }, surname);
    await page.close();
    return times;
}

async function main() {
    const server = await serveSite(site, { encoding: 'br' });
    const chromium = await launchChromium();
    let missed = false;
    try {
        console.log(`a long surname's results shown, CPU ${CpuSlowdown}× slower, median of ${runs} ` +
                    `(budget ${BudgetMs} ms)`);
        for (const [label, surname] of Names) {
            const all = [];
            for (let run = 0; run < runs; run++) {
                all.push(await shownAfter(chromium.browser, server.url, surname));
            }
            const times = all.map((run) => run.results);
            const shown = median(times);
            missed = missed || shown > BudgetMs;
            console.log(`  ${label}: ${Math.round(shown)} ms (${Math.round(Math.min(...times))}–` +
                        `${Math.round(Math.max(...times))})${shown > BudgetMs ? ' MISSED' : ''}; ` +
                        `the name drawn in its box before: ` +
                        `${Math.round(median(all.map((run) => run.box)))} ms`);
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
