// The browser program end to end in Debian's headless Chromium, driven over the DevTools
// protocol: the page, the input method's text, the three windows, copying, printing, the end.
'use strict';
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { after, before, test } = require('node:test');

const { launchChromium, openProgram } = require('./browser');
const { serveFolder } = require('./static-server');

const site = path.resolve(process.env.KOKORO_WEB_SITE || '../../build-web/kokoromitoosu-1.00-web');

let server;
let chromium;
let page;
let devtools;
const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'kokoro-downloads-'));
// The desktop program's pictures of the windows (tests/web/window_pictures.cpp), and the
// page's of the same windows, taken as each one first shows.
const desktopPictures = process.env.KOKORO_DESKTOP_PICTURES;
const browserPictures = {};

const shown = () => page.evaluate(() => window.kokoroPage.shownWindows());
const windowNamed = async (name) => {
    const state = await shown();
    return state && state.windows.find((window) => window.name === name);
};
const waitForWindow = (name, present = true) => page.waitForFunction(async (wanted, present) => {
    const state = await window.kokoroPage.shownWindows();
    return state && state.windows.some((window) => window.name === wanted) === present;
}, { timeout: 20000, polling: 20 }, name, present);
const size = (window) => [window.client.width, window.client.height];
const settle = () => page.evaluate(() => new Promise((done) =>
    requestAnimationFrame(() => requestAnimationFrame(done))));
// A click in the middle of a window's client area, as the user would to bring it forward.
const clickInto = async (window, dx = 0.5, dy = 0.9) => {
    const canvas = await page.$('#screen');
    const box = await canvas.boundingBox();
    await page.mouse.click(box.x + window.client.x + window.client.width * dx,
                           box.y + window.client.y + window.client.height * dy);
    await settle();
};
const screenshotOf = async (window) => {
    const canvas = await page.$('#screen');
    const box = await canvas.boundingBox();
    return page.screenshot({ clip: { x: box.x + window.client.x, y: box.y + window.client.y,
                                     width: window.client.width, height: window.client.height } });
};

before(async () => {
    assert.ok(fs.existsSync(path.join(site, 'index.html')), `no page in ${site}`);
    server = await serveFolder(site);
    chromium = await launchChromium();
    ({ page } = await openProgram(chromium.browser, server.url));
    devtools = await page.createCDPSession();
    await devtools.send('Browser.setDownloadBehavior',
                        { behavior: 'allow', downloadPath: downloads, eventsEnabled: true });
    const context = chromium.browser.defaultBrowserContext();
    await context.overridePermissions(server.url, ['clipboard-read', 'clipboard-write',
                                                   'clipboard-sanitized-write']);
});

after(async () => {
    if (chromium) {
        await chromium.close();
    }
    if (server) {
        await server.close();
    }
    fs.rmSync(downloads, { recursive: true, force: true });
});

test('the page is titled, and the input window is 359×271 with the focus in 姓', async () => {
    assert.equal(await page.title(), 'ココロミトオス');
    assert.equal(await page.$eval('#loading', (element) => element.hidden), true);
    const input = await windowNamed('frmMain');
    assert.deepEqual(size(input), [359, 271]);
    assert.equal((await shown()).focus, '姓');
    browserPictures.input = await screenshotOf(input);
});

test('text an input method commits lands in 姓, and the preedit does not diagnose on Enter',
     async () => {
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyA');
    await page.keyboard.up('Control');
    await devtools.send('Input.insertText', { text: '山田' });
    await settle();
    let state = await shown();
    assert.equal(state.focus, '姓');
    assert.equal(state.focusText, '山田');

    await page.keyboard.press('Tab');
    await settle();
    assert.equal((await shown()).focus, '名');
    await devtools.send('Input.imeSetComposition',
                        { text: 'はなこ', selectionStart: 3, selectionEnd: 3 });
    await settle();
    await page.keyboard.press('Enter');
    await settle();
    await new Promise((done) => setTimeout(done, 300));
    assert.equal(await windowNamed('frm診断結果'), undefined,
                 'Enter during a conversion diagnosed');
    await devtools.send('Input.insertText', { text: '花子' });
    await settle();
    state = await shown();
    assert.equal(state.focus, '名');
    assert.equal(state.focusText, '花子');
});

test('Enter diagnoses into a 481×195 result window, and Ctrl+C copies its five lines',
     async () => {
    await page.keyboard.press('Enter');
    await waitForWindow('frm診断結果');
    const result = await windowNamed('frm診断結果');
    assert.deepEqual(size(result), [481, 195]);
    await settle();
    browserPictures.result = await screenshotOf(result);

    await clickInto(result, 0.5, 0.05);
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyC');
    await page.keyboard.up('Control');
    await settle();
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    const lines = copied.replace(/\r?\n$/, '').split(/\r?\n/);
    assert.equal(lines.length, 5, copied);
    assert.match(lines[0], /山田 花子/);
});

test('Tab and Space issue a 367×122 card with the portrait of the gender', async () => {
    await page.keyboard.press('Tab');
    await page.keyboard.press('Space');
    await waitForWindow('IDカード');
    const card = await windowNamed('IDカード');
    assert.deepEqual(size(card), [367, 122]);
    await settle();
    browserPictures.card = await screenshotOf(card);
    // The README's picture of the three windows in the page.
    if (process.env.KOKORO_WEB_SCREENSHOT) {
        await (await page.$('#screen')).screenshot({ path: process.env.KOKORO_WEB_SCREENSHOT });
    }

    // The portrait's picture box lies 8 by 16 pixels into the card, inside a 2-pixel edge.
    const portrait = await pixelsOf('男.bmp');
    const shot = await pixelsOf(await screenshotOf({ client: {
        x: card.client.x + 10, y: card.client.y + 18,
        width: portrait.width, height: portrait.height } }));
    let differing = 0;
    for (let i = 0; i < portrait.data.length; i += 4) {
        if ([0, 1, 2].some((c) => Math.abs(portrait.data[i + c] - shot.data[i + c]) > 8)) {
            ++differing;
        }
    }
    assert.ok(differing < portrait.data.length / 4 * 0.01,
              `${differing} pixels of the portrait differ from 男.bmp`);
});

test('印刷 and OK hand the browser a one-page PDF of the black card at its true size',
     async () => {
    const before = new Set(fs.readdirSync(downloads));
    // While the question waits for its answer the program answers the page no questions.
    await page.keyboard.press('Space');
    await new Promise((done) => setTimeout(done, 1000));
    await settle();
    await page.keyboard.press('Enter');
    let pdf;
    for (let tries = 0; tries < 200 && !pdf; ++tries) {
        await new Promise((done) => setTimeout(done, 50));
        pdf = fs.readdirSync(downloads).find((name) => !before.has(name) &&
                                                      name.endsWith('.pdf'));
    }
    assert.ok(pdf, 'no PDF was handed to the browser');
    const file = path.join(downloads, pdf);
    const info = execFileSync('pdfinfo', [file], { encoding: 'utf8' });
    assert.match(info, /^Pages:\s+1$/m);
    const [, width, height] = info.match(/^Page size:\s+([\d.]+) x ([\d.]+) pts/m);
    // 97.1 × 32.3 mm, to the whole point the page is measured in.
    assert.ok(Math.abs(width * 25.4 / 72 - 97.1) < 0.4, `page ${width} pt wide`);
    assert.ok(Math.abs(height * 25.4 / 72 - 32.3) < 0.4, `page ${height} pt high`);
    const gray = execFileSync('pdftoppm', ['-r', '30', '-gray', file], { encoding: 'latin1' });
    const pixels = Buffer.from(gray.slice(gray.indexOf('255\n') + 4), 'latin1');
    const dark = pixels.filter((value) => value < 64).length;
    assert.ok(dark > pixels.length * 0.6, 'the printed card is not black');
});

test('画像として保存… on the card hands the browser its PNG', async () => {
    const before = new Set(fs.readdirSync(downloads));
    const card = await windowNamed('IDカード');
    const canvas = await (await page.$('#screen')).boundingBox();
    // While the menu and the question wait the program answers the page no questions.
    await page.mouse.click(canvas.x + card.client.x + card.client.width / 2,
                           canvas.y + card.client.y + card.client.height / 2, { button: 'right' });
    await new Promise((done) => setTimeout(done, 1000));
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');
    await new Promise((done) => setTimeout(done, 1000));
    await page.keyboard.press('Enter');
    let png;
    for (let tries = 0; tries < 200 && !png; ++tries) {
        await new Promise((done) => setTimeout(done, 50));
        png = fs.readdirSync(downloads).find((name) => !before.has(name) &&
                                                      name.endsWith('.png'));
    }
    assert.ok(png, 'no PNG was handed to the browser');
    const picture = await pixelsOf(fs.readFileSync(path.join(downloads, png)));
    // The card at 300 dpi: 367 × 122 pixels of 96 dpi.
    assert.deepEqual([picture.width, picture.height],
                     [Math.round(367 * 300 / 96), Math.round(122 * 300 / 96)]);
});

test('each window looks as the desktop program draws it, outside the texts of a diagnosis',
     { skip: !desktopPictures && 'no desktop pictures given (KOKORO_DESKTOP_PICTURES)' },
     async () => {
    const masks = JSON.parse(fs.readFileSync(path.join(desktopPictures, 'masks.json'), 'utf8'));
    for (const name of ['input', 'result', 'card']) {
        const desktop = await pixelsOf(fs.readFileSync(path.join(desktopPictures, `${name}.png`)));
        if (process.env.KOKORO_KEEP_PICTURES) {
            fs.writeFileSync(path.join(process.env.KOKORO_KEEP_PICTURES, `${name}.png`),
                             browserPictures[name]);
        }
        const browser = await pixelsOf(browserPictures[name]);
        assert.deepEqual([browser.width, browser.height], [desktop.width, desktop.height], name);
        const masked = (x, y) => masks[name].some((place) => x >= place.x && y >= place.y &&
            x < place.x + place.width && y < place.y + place.height);
        let compared = 0;
        let differing = 0;
        for (let y = 0; y < desktop.height; ++y) {
            for (let x = 0; x < desktop.width; ++x) {
                if (masked(x, y)) {
                    continue;
                }
                ++compared;
                if (!matchesNearby(desktop, browser, x, y)) {
                    ++differing;
                }
            }
        }
        // The two font renderers smooth glyph edges a shade apart, by a pixel at most; a moved
        // control, another colour or another face changes far more pixels than this.
        assert.ok(differing <= compared * 0.02,
                  `${name}: ${differing} of ${compared} pixels differ from the desktop's`);
    }
});

test('End on the result window ends the program and the page says so', async () => {
    // The End button runs across the foot of the result window, 176 to 193 pixels down.
    const result = await windowNamed('frm診断結果');
    await clickInto(result, 0.5, 184 / 195);
    await page.waitForFunction(() => !document.getElementById('ended').hidden,
                               { timeout: 10000, polling: 50 });
    assert.equal(await page.$eval('#screen', (canvas) => canvas.hidden), true);
});

// Whether the browser's pixel is the desktop's, or within a pixel of where the desktop has it.
function matchesNearby(desktop, browser, x, y) {
    const i = (y * browser.width + x) * 4;
    for (let dy = -1; dy <= 1; ++dy) {
        for (let dx = -1; dx <= 1; ++dx) {
            const nx = x + dx;
            const ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= desktop.width || ny >= desktop.height) {
                continue;
            }
            const j = (ny * desktop.width + nx) * 4;
            if ([0, 1, 2].every((c) => Math.abs(desktop.data[j + c] - browser.data[i + c]) <= 64)) {
                return true;
            }
        }
    }
    return false;
}

// The pixels of a picture, a file of the site or a screenshot, as the browser decodes them.
async function pixelsOf(source) {
    const address = typeof source === 'string' ? source :
        `data:image/png;base64,${Buffer.from(source).toString('base64')}`;
    const { width, height, data } = await page.evaluate(async (address) => {
        const bitmap = await createImageBitmap(await (await fetch(address)).blob());
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        const context = canvas.getContext('2d');
        context.drawImage(bitmap, 0, 0);
        const image = context.getImageData(0, 0, bitmap.width, bitmap.height);
        return { width: image.width, height: image.height, data: Array.from(image.data) };
    }, address);
    return { width, height, data };
}
