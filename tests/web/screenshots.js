// Takes the README's pictures of the web page: a laptop's screen with the three windows open
// after one diagnosis and one card, and a phone's with each of them in front in turn.
//   node screenshots.js OUTPUT-FOLDER
'use strict';
const path = require('node:path');
const { launchChromium, openProgram } = require('./browser');
const { serveSite } = require('./static-server');
const { eachInFront } = require('./text-sizes');

const { siteFolder } = require('./site-folder');

const site = siteFolder();
const out = path.resolve(process.argv[2] || '../../docs/screenshots');
const laptop = { width: 1280, height: 720, deviceScaleFactor: 1 };
// A Pixel 7, and the files of its pictures by the window in front.
const phone = { width: 412, height: 915, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const phoneFiles = { frmMain: 'web-phone-input.png', 'frm診断結果': 'web-phone-results.png',
                     'IDカード': 'web-phone-card.png' };

(async () => {
    const server = await serveSite(site, { encoding: 'gzip' });
    const chromium = await launchChromium();
    try {
        const { page } = await openProgram(chromium.browser, server.url,
                                           (page) => page.setViewport(laptop));
        await page.click('#frmMain [data-name="診断"]');
        await page.waitForSelector('#frm診断結果');
        await page.click('#frm診断結果 [data-name="カード発行"]');
        await page.waitForSelector('#IDカード');
        await page.evaluate(() => document.fonts.ready.then(() => true));
        await page.evaluate(() => document.activeElement.blur());
        await page.screenshot({ path: path.join(out, 'web-laptop.png') });
        await page.close();

        const { page: onPhone } = await openProgram(chromium.browser, server.url, async (page) => {
            await page.setViewport(phone);
            await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
        });
        await eachInFront(onPhone, async (name) => {
            await onPhone.evaluate(() => document.fonts.ready.then(() => true));
            await onPhone.evaluate(() => {
                document.activeElement.blur();
                window.scrollTo(0, 0);
            });
            // The windows and a strip of the desk under them.
            const height = await onPhone.$eval('#desk', (desk) => desk.offsetHeight);
            await onPhone.screenshot({ path: path.join(out, phoneFiles[name]),
                                       clip: { x: 0, y: 0, width: phone.width,
                                               height: Math.min(phone.height, height + 24) } });
        });
        await onPhone.close();
    } finally {
        await chromium.close();
        await server.close();
    }
})().catch((error) => {
    console.error(error);
    process.exit(1);
});
