// Takes the README's pictures of the web page: a laptop's screen and a phone's, each with the
// three windows open after one diagnosis and one card.
//   node screenshots.js OUTPUT-FOLDER
'use strict';
const path = require('node:path');
const { launchChromium, openProgram } = require('./browser');
const { serveSite } = require('./static-server');

const site = path.resolve(process.env.KOKORO_WEB_SITE || '../../build-web/kokoromitoosu-1.00-web');
const out = path.resolve(process.argv[2] || '../../docs/screenshots');
const screens = [
    { file: 'web-laptop.png', viewport: { width: 1280, height: 720, deviceScaleFactor: 1 } },
    { file: 'web-phone.png', viewport: { width: 390, height: 844, deviceScaleFactor: 2,
                                         isMobile: true, hasTouch: true } },
];

(async () => {
    const server = await serveSite(site, { encoding: 'gzip' });
    const chromium = await launchChromium();
    try {
        for (const { file, viewport } of screens) {
            const { page } = await openProgram(chromium.browser, server.url,
                                               (page) => page.setViewport(viewport));
            await page.click('#frmMain [data-name="診断"]');
            await page.waitForSelector('#frm診断結果');
            await page.click('#frm診断結果 [data-name="カード発行"]');
            await page.waitForSelector('#IDカード');
            await page.evaluate(() => document.fonts.ready.then(() => true));
            await page.evaluate(() => document.activeElement.blur());
            await page.screenshot({ path: path.join(out, file) });
            await page.close();
        }
    } finally {
        await chromium.close();
        await server.close();
    }
})().catch((error) => {
    console.error(error);
    process.exit(1);
});
