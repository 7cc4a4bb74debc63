// Lighthouse's mobile scores of the web page (its default: a phone's screen, a slow 4G network
// and a CPU 4 times slower, simulated), in Debian's headless Chromium on 127.0.0.1, with the
// site served under a sub-path and compressed as by tests/web/static-server.js. Prints the four scores
// against their budget and, for each category, the audits that cost it points.
//
//   node bench/web-lighthouse.js     (scripts/web.sh bench runs it; npm ci in bench/ first)
//
// KOKORO_WEB_SITE: the site's folder (default build-web/kokoromitoosu-1.00-web);
// KOKORO_LIGHTHOUSE_RUNS: runs (default 3), of which each score's median is given;
// KOKORO_BENCH_ENCODING: br (default) or gzip; KOKORO_CHROMIUM: the browser (/usr/bin/chromium).
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { serveSite } = require(path.resolve(__dirname, '../tests/web/static-server'));

const site = path.resolve(process.env.KOKORO_WEB_SITE ||
                          path.join(__dirname, '../build-web/kokoromitoosu-1.00-web'));
const runs = Number(process.env.KOKORO_LIGHTHOUSE_RUNS || 3);
const encoding = process.env.KOKORO_BENCH_ENCODING || 'br';
const chromePath = process.env.KOKORO_CHROMIUM || '/usr/bin/chromium';
const Categories = ['performance', 'accessibility', 'best-practices', 'seo'];
const Budget = 95;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function audit(url) {
    const { default: lighthouse } = await import('lighthouse');
    const chromeLauncher = await import('chrome-launcher');
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kokoro-lighthouse-'));
    const chromeFlags = ['--headless=new', '--no-first-run', '--disable-background-networking',
                         '--disable-component-update', '--disable-sync', '--disable-default-apps',
                         '--disable-extensions', '--no-default-browser-check'];
    // Chromium's sandbox refuses to start as root; as any other user it stays on.
    if (process.getuid && process.getuid() === 0) {
        chromeFlags.push('--no-sandbox');
    }
    const chrome = await chromeLauncher.launch({ chromePath, chromeFlags, userDataDir: profile });
    try {
        const result = await lighthouse(url, { port: chrome.port, output: 'json', logLevel: 'error',
                                               onlyCategories: Categories });
        return result.lhr;
    } finally {
        await chrome.kill();
        fs.rmSync(profile, { recursive: true, force: true });
    }
}

// The audits of a category that did not pass, with what they weigh in it.
function shortfalls(lhr, category) {
    return lhr.categories[category].auditRefs
        .filter((ref) => ref.weight > 0)
        .map((ref) => ({ ref, audit: lhr.audits[ref.id] }))
        .filter(({ audit }) => audit.score !== null && audit.score < 1)
        .map(({ ref, audit }) => `${ref.id} (weight ${ref.weight}, score ${audit.score}` +
             `${audit.displayValue ? `, ${audit.displayValue}` : ''}): ${audit.title}`);
}

(async () => {
    const host = await serveSite(site, { encoding, base: '/some/sub-path/' });
    const reports = [];
    try {
        for (let run = 0; run < runs; ++run) {
            reports.push(await audit(host.url));
        }
    } finally {
        await host.close();
    }
    const version = reports[0].lighthouseVersion;
    console.log(`Lighthouse ${version}, ${reports[0].configSettings.formFactor}, ` +
                `${reports[0].configSettings.throttlingMethod} throttling; ${runs} runs; ` +
                `site ${site} compressed with ${encoding}`);
    const over = [];
    for (const category of Categories) {
        const scores = reports.map((lhr) => Math.round(lhr.categories[category].score * 100));
        const score = median(scores);
        console.log(`${category}: ${score} (${scores.join(', ')}; budget ${Budget})`);
        for (const line of shortfalls(reports[0], category)) {
            console.log(`    ${line}`);
        }
        if (score < Budget) {
            over.push(category);
        }
    }
    const metrics = reports[0].audits;
    console.log(`first contentful paint ${metrics['first-contentful-paint'].displayValue}, ` +
                `largest contentful paint ${metrics['largest-contentful-paint'].displayValue}, ` +
                `total blocking time ${metrics['total-blocking-time'].displayValue}, ` +
                `cumulative layout shift ${metrics['cumulative-layout-shift'].displayValue}`);
    console.log(over.length ? `below budget: ${over.join(', ')}` : 'every score within budget');
    process.exitCode = over.length ? 1 : 0;
})().catch((error) => {
    console.error(error);
    process.exit(1);
});
