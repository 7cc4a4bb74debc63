// The web page end to end in Debian's headless Chromium, driven over the DevTools protocol:
// the windows' boxes against the desktop's, typing through input methods on three kinds of
// browser, the results, the card's copy, save and print, the end, phones' screens, the
// accessibility tree and axe-core's checks.
'use strict';
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { after, before, describe, test } = require('node:test');

const { launchChromium, openProgram } = require('./browser');
const { eachInFront, smallestTexts } = require('./text-sizes');
const { serveSite } = require('./static-server');

const { siteFolder } = require('./site-folder');

const site = siteFolder();
// The desktop windows' boxes at 96 dots an inch (window_boxes.cpp).
const desktopBoxes = process.env.KOKORO_DESKTOP_BOXES;

let server;
let chromium;
before(async () => {
    assert.ok(fs.existsSync(path.join(site, 'index.html')), `no page in ${site}`);
    server = await serveSite(site, { encoding: 'gzip' });
    chromium = await launchChromium();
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
});

const control = (name, index) => index === undefined ? `[data-name="${name}"]`
    : `[data-name="${name}"][data-index="${index}"]`;
const inWindow = (window, name, index) => `#${window} ${control(name, index)}`;
const shown = (page) => page.evaluate(() => window.kokoroPage.shownWindows());
const waitForWindow = (page, name, present = true) => page.waitForFunction((wanted, present) =>
    window.kokoroPage.shownWindows().some((one) => one.name === wanted) === present,
{ timeout: 10000, polling: 20 }, name, present);
const focusedName = (page) => page.evaluate(() => document.activeElement &&
    (document.activeElement.dataset.name || document.activeElement.name ||
     document.activeElement.getAttribute('role') || document.activeElement.id));
const valueOf = (page, name) => page.$eval(inWindow('frmMain', name), (box) => box.value);
const texts = (page, window, names) => page.evaluate((window, names) => names.map((name) =>
    document.querySelector(`#${window} [data-name="${name}"]`).textContent), window, names);
// 診断 clicked, then IDカード発行 in the result window: both windows shown.
async function diagnoseAndIssueCard(page) {
    await page.click(inWindow('frmMain', '診断'));
    await waitForWindow(page, 'frm診断結果');
    await page.click(inWindow('frm診断結果', 'カード発行'));
    await waitForWindow(page, 'IDカード');
}
const ResultNames = ['本名', 'あだ名', '必殺技', 'コードネーム', '名言'];
const CardNames = ['コードネーム', '名前', 'ニックネーム', '技能', '名言'];

// Empties a name box as a user would: the focus in it, everything selected, deleted.
async function emptyBox(page, devtools, name) {
    await page.focus(inWindow('frmMain', name));
    await page.$eval(inWindow('frmMain', name), (box) => box.select());
    await devtools.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: 'Backspace',
                                                    code: 'Backspace', windowsVirtualKeyCode: 8 });
    await devtools.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Backspace',
                                                    code: 'Backspace', windowsVirtualKeyCode: 8 });
}

// An input method's composition, shown and then committed, with the key event of type 229
// that a phone's keyboard sends before it.
async function compose(devtools, reading, committed) {
    await devtools.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: 'Process',
                                                    code: '', windowsVirtualKeyCode: 229 });
    for (let length = 1; length <= reading.length; length++) {
        const part = reading.slice(0, length);
        await devtools.send('Input.imeSetComposition', { text: part, selectionStart: part.length,
                                                         selectionEnd: part.length });
    }
    await devtools.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Process', code: '',
                                                    windowsVirtualKeyCode: 229 });
    await devtools.send('Input.insertText', { text: committed });
}

const pressEnterComposing = (devtools) =>
    devtools.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: 'Enter', code: 'Enter',
                                              windowsVirtualKeyCode: 229 });

async function downloadsInto(page) {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'kokoro-downloads-'));
    const devtools = await page.createCDPSession();
    await devtools.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder,
                                                         eventsEnabled: true });
    return folder;
}
async function arrived(folder, extension) {
    for (let wait = 0; wait < 100; wait++) {
        const files = fs.readdirSync(folder).filter((file) => file.endsWith(extension));
        if (files.length) {
            return path.join(folder, files[0]);
        }
        await new Promise((done) => setTimeout(done, 100));
    }
    const there = fs.readdirSync(folder);
    assert.fail(`no ${extension} file arrived in ${folder}` +
                (there.length ? ` (there: ${there.join(', ')})` : ''));
}

// The size of a PDF's first page in points and its number of pages, as poppler reads them.
function pdfPages(file) {
    const info = execFileSync('pdfinfo', [file]).toString();
    const [, width, height] = info.match(/Page size:\s+([\d.]+) x ([\d.]+) pts/);
    return { pages: Number(info.match(/Pages:\s+(\d+)/)[1]), width: Number(width),
             height: Number(height) };
}

const MillimetresPerPoint = 25.4 / 72;

describe('the whole path on a laptop', () => {
    let page;
    let devtools;
    let downloads;
    before(async () => {
        ({ page } = await openProgram(chromium.browser, server.url));
        devtools = await page.createCDPSession();
        downloads = await downloadsInto(page);
    });
    after(async () => {
        await page.close();
        fs.rmSync(downloads, { recursive: true, force: true });
    });

    test('the page opens with the input window: Japanese, zoomable, the focus in 姓', async () => {
        assert.equal(await page.title(), 'ココロミトオス');
        assert.equal(await page.$eval('html', (html) => html.lang), 'ja');
        const viewport = await page.$eval('meta[name="viewport"]', (meta) => meta.content);
        assert.match(viewport, /width=device-width/);
        assert.doesNotMatch(viewport, /user-scalable\s*=\s*(no|0)|maximum-scale/);
        assert.deepEqual((await shown(page)).map((one) => one.name), ['frmMain']);
        assert.equal(await focusedName(page), '姓');
        assert.equal(await valueOf(page, '姓'), '奈々篠');
        assert.equal(await valueOf(page, '名'), '権兵衛');
        const checked = await page.$$eval('#frmMain input[type="radio"]:checked',
                                          (radios) => radios.map((radio) => radio.name + radio.value));
        assert.deepEqual(checked, ['frmMain-性別0', 'frmMain-何系0', 'frmMain-性格0']);
        assert.equal(await page.$eval('#no-wasm', (line) => line.hidden), true);
        assert.match(await page.$eval('noscript', (line) => line.textContent), /JavaScript/);
    });

    test('names by insertText and by a composition; Enter and Esc while composing do nothing',
         async () => {
             await emptyBox(page, devtools, '姓');
             await devtools.send('Input.insertText', { text: '𠮷田' });
             await emptyBox(page, devtools, '名');
             await compose(devtools, 'はなこ', '花子');
             assert.equal(await valueOf(page, '名'), '花子');
             await devtools.send('Input.imeSetComposition', { text: 'は', selectionStart: 1,
                                                              selectionEnd: 1 });
             await pressEnterComposing(devtools);
             await devtools.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: 'Escape',
                                                             code: 'Escape', windowsVirtualKeyCode: 229 });
             await devtools.send('Input.insertText', { text: '' });
             await new Promise((done) => setTimeout(done, 200));
             assert.deepEqual((await shown(page)).map((one) => one.name), ['frmMain']);
             assert.equal(await valueOf(page, '名'), '花子');
         });

    test('Enter diagnoses: the results open with the five texts, the focus on これで終わり',
         async () => {
             await page.click(inWindow('frmMain', '何系', 2));
             await page.focus(inWindow('frmMain', '名'));
             await page.keyboard.press('Enter');
             await waitForWindow(page, 'frm診断結果');
             const [fullName, ...others] = await texts(page, 'frm診断結果', ResultNames);
             assert.equal(fullName, '𠮷田 花子');
             others.forEach((text) => assert.notEqual(text, ''));
             assert.equal(await focusedName(page), 'End');
             assert.match(await page.$eval('#announce', (line) => line.textContent),
                          /診断結果.*𠮷田 花子/);
         });

    test('Ctrl+C on the results copies their lines', async () => {
        await page.focus(inWindow('frm診断結果', 'End'));
        await page.keyboard.down('Control');
        await page.keyboard.press('KeyC');
        await page.keyboard.up('Control');
        const copied = await page.evaluate(() => navigator.clipboard.readText());
        const lines = copied.split('\n');
        assert.equal(lines.length, 5);
        assert.equal(lines[0], 'あなたの本名：𠮷田 花子');
    });

    test('the card takes the results and the gender chosen now, with its portrait', async () => {
        await page.click(inWindow('frmMain', '性別', 1));
        await page.click(inWindow('frm診断結果', 'カード発行'));
        await waitForWindow(page, 'IDカード');
        const results = await texts(page, 'frm診断結果', ResultNames);
        const lines = await texts(page, 'IDカード', CardNames);
        assert.deepEqual(lines, [`CodeName：${results[3]}`, `●Name：${results[0]}`,
                                 `●Nickname：${results[1]}`, `●Skill：${results[2]}`,
                                 `●Wise saying：${results[4]}`]);
        assert.equal((await texts(page, 'IDカード', ['性別']))[0], 'OKAMA');
        const portrait = await page.$eval('#IDカード [data-name="顔"] img', (image) =>
            ({ alt: image.alt, width: image.naturalWidth, src: image.getAttribute('src') }));
        assert.deepEqual(portrait, { alt: '肖像', width: 81, src: 'portraits/okama.png' });
        assert.equal(await focusedName(page), '印刷');
    });

    test('Ctrl+C on the card puts its PNG on the clipboard', async () => {
        await page.keyboard.down('Control');
        await page.keyboard.press('KeyC');
        await page.keyboard.up('Control');
        const types = await page.waitForFunction(async () => {
            const items = await navigator.clipboard.read();
            return items.length && items[0].types.includes('image/png') && items[0].types;
        }, { timeout: 5000 });
        assert.ok((await types.jsonValue()).includes('image/png'));
    });

    test('画像として保存… saves the card as a PNG of 300 dots an inch', async () => {
        await page.click(inWindow('IDカード', '名前'), { button: 'right' });
        await page.waitForSelector('#カードメニュー');
        const items = await page.$$eval('#カードメニュー [role="menuitem"]',
                                        (all) => all.map((item) => item.textContent));
        assert.equal(items[0], '画像として保存…');
        assert.equal(await focusedName(page), 'menuitem');
        await page.click('#カードメニュー [role="menuitem"]:nth-child(1)');
        const file = await arrived(downloads, '.png');
        const png = fs.readFileSync(file);
        assert.equal(png.readUInt32BE(16), 1147);
        assert.equal(png.readUInt32BE(20), 381);
        const phys = png.indexOf('pHYs');
        assert.ok(phys > 0, 'the PNG says its resolution');
        assert.equal(png.readUInt32BE(phys + 4), 11811);
        assert.match(path.basename(file), /^IDカード_.*\.png$/);
    });

    test('a PDF is one page of the card\'s size', async () => {
        await page.click(inWindow('IDカード', '名前'), { button: 'right' });
        await page.waitForSelector('#カードメニュー');
        await page.click('#カードメニュー [role="menuitem"]:nth-child(2)');
        const file = await arrived(downloads, '.pdf');
        const pdf = pdfPages(file);
        assert.equal(pdf.pages, 1);
        assert.ok(Math.abs(pdf.width * MillimetresPerPoint - 97.1) < 0.1, `${pdf.width} pt wide`);
        assert.ok(Math.abs(pdf.height * MillimetresPerPoint - 32.3) < 0.1, `${pdf.height} pt high`);
    });

    test('印刷 asks first; Cancel prints nothing, OK prints the black card at 97.1 × 32.3 mm',
         async () => {
             await page.click(inWindow('IDカード', '印刷'));
             await page.waitForSelector('dialog.question[open]');
             assert.equal(await page.$eval('dialog.question p', (text) => text.textContent),
                          'ＩＤカードを印刷します。');
             await page.evaluate(() => {
                 window.print = () => { window.printed = (window.printed || 0) + 1; };
             });
             await page.keyboard.press('Escape');
             await page.waitForFunction(() => !document.querySelector('dialog.question'));
             assert.equal(await page.evaluate(() => window.printed), undefined);
             await page.click(inWindow('IDカード', '印刷'));
             await page.waitForSelector('dialog.question[open]');
             await page.keyboard.press('Enter');
             await page.waitForFunction(() => window.printed === 1);
             const file = path.join(downloads, 'printed.pdf');
             fs.writeFileSync(file, await page.pdf({ preferCSSPageSize: true, printBackground: true }));
             const pdf = pdfPages(file);
             assert.equal(pdf.pages, 1);
             // The black of the card, measured on the page drawn at 300 dots an inch.
             const picture = path.join(downloads, 'printed');
             execFileSync('pdftoppm', ['-r', '300', '-gray', '-singlefile', file, picture]);
             const { width, height, black } = blackExtent(fs.readFileSync(`${picture}.pgm`));
             assert.ok(Math.abs(width / 300 * 25.4 - 97.1) < 0.3, `${width} dots wide of ${black}`);
             assert.ok(Math.abs(height / 300 * 25.4 - 32.3) < 0.3, `${height} dots high`);
         });

    test('これで終わり ends: a short line, and a way to start again', async () => {
        await page.click(inWindow('frm診断結果', 'End'));
        assert.deepEqual(await shown(page), []);
        assert.equal(await page.$eval('#ended', (line) => line.hidden), false);
        assert.equal(await focusedName(page), 'again');
        // A screen reader finds the page's main part and heading, and hears the line with the
        // button that has the focus.
        const { nodes } = await (await page.createCDPSession()).send('Accessibility.getFullAXTree');
        const shownRoles = nodes.filter((node) => !node.ignored).map((node) => node.role && node.role.value);
        assert.ok(shownRoles.includes('main') && shownRoles.includes('heading'), shownRoles.join(' '));
        const again = nodes.find((node) => !node.ignored && node.name && node.name.value === 'もう一度始める');
        assert.equal(again.description.value, 'ココロミトオスを終了しました。');
        await page.click('#again');
        assert.deepEqual((await shown(page)).map((one) => one.name), ['frmMain']);
        await page.keyboard.press('Escape');
        assert.deepEqual(await shown(page), []);
    });
});

describe('the browser\'s own Print', () => {
    test('prints the open card at its true size, the next card once it is issued, and the windows when none is open',
         async (t) => {
             const { page } = await openProgram(chromium.browser, server.url);
             const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'kokoro-print-'));
             t.after(async () => {
                 await page.close();
                 fs.rmSync(folder, { recursive: true, force: true });
             });
             let count = 0;
             // What Ctrl+P or the browser's menu would print now, as a PDF.
             const printed = async () => {
                 const file = path.join(folder, `printed-${++count}.pdf`);
                 fs.writeFileSync(file, await page.pdf({ preferCSSPageSize: true, printBackground: true }));
                 return file;
             };
             // One sheet of about the card's size (Chromium rounds a page's size a little),
             // black across its whole width and height.
             const cardSized = (file) => {
                 const pdf = pdfPages(file);
                 if (pdf.pages !== 1 || Math.abs(pdf.width * MillimetresPerPoint - 97.1) > 0.5 ||
                     Math.abs(pdf.height * MillimetresPerPoint - 32.3) > 0.5) {
                     return false;
                 }
                 const picture = `${file}.black`;
                 execFileSync('pdftoppm', ['-r', '300', '-gray', '-singlefile', file, picture]);
                 const { width, height } = blackExtent(fs.readFileSync(`${picture}.pgm`));
                 return Math.abs(width / 300 * 25.4 - 97.1) < 0.3 && Math.abs(height / 300 * 25.4 - 32.3) < 0.3;
             };
             // The right end of the name's line on the printed card, in dots at 300 dpi: the
             // full name, which no draw changes, tells one person's card from another's. Only
             // the rows inside the line's box (240 to 495 twips) clear of the code name above it
             // (to 255) and the nickname below it (from 480) are read: their drawn texts differ
             // from draw to draw and reach into the box's edges.
             const nameLineEnd = (file) => {
                 const picture = `${file}.picture`;
                 execFileSync('pdftoppm', ['-r', '300', '-gray', '-singlefile', file, picture]);
                 const pgm = fs.readFileSync(`${picture}.pgm`);
                 const [header, width, height] = pgm.toString('latin1', 0, 64)
                     .match(/^P5\s+(\d+)\s+(\d+)\s+\d+\s/).map((one, at) => (at ? Number(one) : one));
                 let right = -1;
                 for (let y = Math.ceil(height * 270 / 1830); y < Math.floor(height * 470 / 1830); ++y) {
                     for (let x = 0; x < width; ++x) {
                         if (pgm[header.length + y * width + x] > 64) {
                             right = Math.max(right, x);
                         }
                     }
                 }
                 return right;
             };
             const textOf = (file) => execFileSync('pdftotext', [file, '-']).toString();
             const issueFor = async (surname) => {
                 const before = await page.$eval('#print-card', (image) => image.getAttribute('src'));
                 await page.$eval(inWindow('frmMain', '姓'), (box, value) => { box.value = value; }, surname);
                 await page.$eval(inWindow('frmMain', '名'), (box) => { box.value = ''; });
                 await page.click(inWindow('frmMain', '診断'));
                 await page.click(inWindow('frm診断結果', 'カード発行'));
                 await waitForWindow(page, 'IDカード');
                 await page.waitForFunction((old) => document.documentElement.classList.contains('card-on-sheet') &&
                     document.getElementById('print-card').getAttribute('src') !== old, {}, before);
             };

             await issueFor('');
             const first = await printed();
             assert.ok(cardSized(first), JSON.stringify(pdfPages(first)));
             await issueFor('山'.repeat(12));
             const second = await printed();
             assert.ok(cardSized(second), JSON.stringify(pdfPages(second)));
             assert.ok(nameLineEnd(second) > nameLineEnd(first) + 300,
                       `the second card's name ends at ${nameLineEnd(second)}, the first's at ${nameLineEnd(first)}`);

             await page.click('#IDカード .close-box');
             const windows = await printed();
             assert.ok(!cardSized(windows), 'the closed card printed');
             assert.match(textOf(windows), /あなたの本名/);
             await page.click(inWindow('frm診断結果', 'End'));
             const ended = await printed();
             assert.ok(!cardSized(ended), 'a card printed after the end');
             assert.match(textOf(ended), /ココロミトオスを終了しました。/);
         });
});

// The bounding box of the black in a binary PGM picture (P5).
function blackExtent(pgm) {
    const header = pgm.toString('latin1', 0, 64).match(/^P5\s+(\d+)\s+(\d+)\s+(\d+)\s/);
    const [all, width, height] = header.map(Number);
    const start = header[0].length;
    let left = width, right = -1, top = height, bottom = -1, black = 0;
    for (let y = 0; y < height; y++) {
        for (let x = 0; x < width; x++) {
            if (pgm[start + y * width + x] < 16) {
                black++;
                left = Math.min(left, x);
                right = Math.max(right, x);
                top = Math.min(top, y);
                bottom = Math.max(bottom, y);
            }
        }
    }
    void all;
    return { width: right - left + 1, height: bottom - top + 1, black };
}

// In the page: where an element's text starts, its leading edge and its baseline, in the
// coordinates of its box's (those of the element's offset parent, inside its border): the
// first text in it, or a text box's value, which the browser centres in the box's content.
function textOrigin(element) {
    const parent = element.offsetParent;
    const area = parent.getBoundingClientRect();
    const at = (x, y) => [x - area.left - parent.clientLeft, y - area.top - parent.clientTop];
    if (element instanceof HTMLInputElement) {
        const style = getComputedStyle(element);
        const box = element.getBoundingClientRect();
        const context = document.createElement('canvas').getContext('2d');
        context.font = `${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
        const metrics = context.measureText(element.value);
        const top = box.top + element.clientTop + parseFloat(style.paddingTop);
        const height = element.clientHeight - parseFloat(style.paddingTop) -
            parseFloat(style.paddingBottom);
        const line = metrics.fontBoundingBoxAscent + metrics.fontBoundingBoxDescent;
        return at(box.left + element.clientLeft + parseFloat(style.paddingLeft),
                  top + (height - line) / 2 + metrics.fontBoundingBoxAscent);
    }
    const walker = document.createTreeWalker(element, NodeFilter.SHOW_TEXT,
        (node) => node.textContent.trim() ? NodeFilter.FILTER_ACCEPT : NodeFilter.FILTER_SKIP);
    const text = walker.nextNode();
    const range = document.createRange();
    range.selectNodeContents(text);
    const left = range.getClientRects()[0].left;
    // An empty inline block sits with its bottom on the baseline.
    const probe = document.createElement('span');
    probe.style.cssText = 'display: inline-block; width: 0; height: 0; vertical-align: baseline';
    text.before(probe);
    const baseline = probe.getBoundingClientRect().bottom;
    probe.remove();
    return at(left, baseline);
}

describe('the page\'s boxes against the desktop windows\'', () => {
    test('every control\'s box, in CSS pixels at 96 dpi, is the desktop\'s, and so is where each ' +
         'label\'s text starts', async (t) => {
        assert.ok(desktopBoxes && fs.existsSync(desktopBoxes), 'KOKORO_DESKTOP_BOXES names no file');
        const desktop = JSON.parse(fs.readFileSync(desktopBoxes, 'utf8'));
        const { page } = await openProgram(chromium.browser, server.url);
        t.after(() => page.close());
        await diagnoseAndIssueCard(page);
        assert.equal(await page.evaluate(() =>
            getComputedStyle(document.documentElement).getPropertyValue('--px').trim()), '1px');
        let compared = 0;
        let texts = 0;
        for (const window of desktop) {
            const client = await page.$eval(`#${window.name} .client`,
                                            (area) => [area.offsetWidth, area.offsetHeight]);
            assert.deepEqual(client, [window.width, window.height], window.name);
            for (const one of window.controls) {
                const selector = inWindow(window.name, one.name, one.index >= 0 ? one.index : undefined);
                const box = await page.$eval(selector, (element) => [element.offsetLeft,
                    element.offsetTop, element.offsetWidth, element.offsetHeight]);
                assert.deepEqual(box, one.box, `${window.name} ${one.name} ${one.index}`);
                compared++;
                if (one.text) {
                    const [left, baseline] = await page.$eval(selector, textOrigin);
                    assert.ok(Math.abs(left - one.text[0]) <= 1 &&
                              Math.abs(baseline - one.text[1]) <= 1,
                              `${window.name} ${one.name}: the text starts at ${left}, ${baseline}, ` +
                              `on the desktop at ${one.text.join(', ')}`);
                    texts++;
                }
            }
        }
        assert.ok(compared >= 40, `${compared} boxes compared`);
        assert.ok(texts >= 40, `${texts} texts compared`);
    });
});

const Phone = { isMobile: true, hasTouch: true };
const viewports = [
    { width: 360, height: 740, deviceScaleFactor: 3, ...Phone },
    { width: 390, height: 844, deviceScaleFactor: 3, ...Phone },
    { width: 844, height: 390, deviceScaleFactor: 3, ...Phone },
    { width: 640, height: 400, deviceScaleFactor: 2 },
    { width: 400, height: 300, deviceScaleFactor: 1 },
    { width: 320, height: 568, deviceScaleFactor: 2, ...Phone },
];

// Nothing to scroll sideways; the front window alone at the screen's width, or at twice its
// design size where the screen is wider still, with the caption bars of the windows behind it
// above it, from the back to the front.
async function assertFrontAlone(page, label, order) {
    const { windows, width, scrollWidth } = await page.evaluate(() => ({
        windows: window.kokoroPage.shownWindows().map((one) => ({ ...one,
            y: one.y - document.getElementById('desk').getBoundingClientRect().top,
            behind: document.getElementById(one.name).classList.contains('behind') })),
        width: document.documentElement.clientWidth,
        scrollWidth: document.documentElement.scrollWidth }));
    assert.ok(scrollWidth <= width, `${label}: ${scrollWidth} px to scroll in ${width}`);
    const byName = Object.fromEntries(windows.map((one) => [one.name, one]));
    assert.deepEqual(Object.keys(byName).sort(), [...order].sort(), label);
    const front = byName[order[order.length - 1]];
    assert.equal(front.behind, false, `${label}: ${front.name} in front`);
    const designWidth = await page.evaluate((name) => window.kokoroDesign.windows
        .find((row) => row.name === name).width + 2 * window.kokoroDesign.frame, front.name);
    // Borders are drawn in whole device pixels, which can take a pixel off each side.
    assert.ok(Math.abs(front.width - Math.min(width, 2 * designWidth)) <= 2 &&
              Math.abs(front.x - (width - front.width) / 2) <= 1,
              `${label}: ${front.name} at ${JSON.stringify(front)} in ${width}`);
    let above = -1;
    for (const name of order.slice(0, -1)) {
        const behind = byName[name];
        assert.ok(behind.behind && behind.y > above && behind.y < front.y &&
                  (above >= 0 || Math.abs(behind.y) < 1),
                  `${label}: ${name} behind at ${JSON.stringify(behind)}`);
        above = behind.y;
    }
}

describe('phones\' and small screens', () => {
    for (const viewport of viewports) {
        const label = `${viewport.width}×${viewport.height}${viewport.hasTouch ? ' touch' : ''}`;
        test(`${label}: the window in front alone at the screen's width, the others behind it ` +
             'and brought back; taps and a long press', async (t) => {
            // Without smooth scrolling, so that a tap never lands on a page still scrolling.
            const { page } = await openProgram(chromium.browser, server.url, async (page) => {
                await page.setViewport(viewport);
                await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
            });
            t.after(() => page.close());
            const pressAt = async (x, y) => {
                if (viewport.hasTouch) {
                    await page.touchscreen.tap(x, y);
                } else {
                    await page.mouse.click(x, y);
                }
            };
            // Scrolled into view first: the page scrolls down where the window is taller.
            const press = async (selector) => {
                const control = await page.$(selector);
                await (viewport.hasTouch ? control.tap() : control.click());
            };
            await assertFrontAlone(page, `${label} at start`, ['frmMain']);
            await press(inWindow('frmMain', '診断'));
            await waitForWindow(page, 'frm診断結果');
            await assertFrontAlone(page, `${label} after 診断`, ['frmMain', 'frm診断結果']);
            await press(inWindow('frm診断結果', 'カード発行'));
            await waitForWindow(page, 'IDカード');
            await assertFrontAlone(page, `${label} after IDカード発行`,
                                   ['frmMain', 'frm診断結果', 'IDカード']);
            await page.$eval(inWindow('IDカード', '名前'), (line) => line.scrollIntoView());
            const box = await (await page.$(inWindow('IDカード', '名前'))).boundingBox();
            if (viewport.hasTouch) {
                await page.touchscreen.touchStart(box.x + 4, box.y + box.height / 2);
                await new Promise((done) => setTimeout(done, 800));
                await page.touchscreen.touchEnd();
            } else {
                await page.mouse.click(box.x + 4, box.y + box.height / 2, { button: 'right' });
            }
            await page.waitForSelector('#カードメニュー', { timeout: 3000 });
            await page.keyboard.press('Escape');
            // Closed from the keyboard, the card gives the focus to the window it brings back.
            await page.focus('#IDカード .close-box');
            await page.keyboard.press('Enter');
            await assertFrontAlone(page, `${label} after closing the card`, ['frmMain', 'frm診断結果']);
            assert.equal(await focusedName(page), 'End');
            await press(inWindow('frm診断結果', 'カード発行'));
            await waitForWindow(page, 'IDカード');
            // A press on the caption bar of a window behind brings it to the front.
            await page.$eval('#frmMain .caption-bar h2', (bar) => bar.scrollIntoView());
            const bar = await (await page.$('#frmMain .caption-bar h2')).boundingBox();
            await pressAt(bar.x + 8, bar.y + bar.height / 2);
            await assertFrontAlone(page, `${label} after a press on ${'frmMain'}'s bar`,
                                   ['frm診断結果', 'IDカード', 'frmMain']);
            await press('#frm診断結果 .caption-bar h2');
            await press('#frm診断結果 .close-box');
            await assertFrontAlone(page, `${label} after closing the results`, ['IDカード', 'frmMain']);
            await press('#frmMain .close-box');
            assert.deepEqual(await shown(page), []);
        });
    }
});

// [screen, the browser's text size in CSS pixels, the smallest of each kind, at least]
const readable = [
    [{ width: 320, height: 568 }, 16, { result: 13, line: 11, nameBox: 16, other: 9 }],
    [{ width: 412, height: 915 }, 16, { result: 13, line: 11, nameBox: 16, other: 9 }],
    // Twice the text size: twice what the Pixel 7 shows at the default (16.1, 13.3, 18.2, 9.3).
    [{ width: 412, height: 915 }, 32, { result: 32, line: 26, nameBox: 36, other: 18 }],
];
describe('texts a phone can read', () => {
    for (const [screen, textSize, least] of readable) {
        test(`${screen.width}×${screen.height} at ${textSize} px text: each window in front in turn`,
             async (t) => {
                 const { page } = await openProgram(chromium.browser, server.url, async (page) => {
                     await page.setViewport({ ...screen, deviceScaleFactor: 2, ...Phone });
                     await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion',
                                                        value: 'reduce' }]);
                     const devtools = await page.createCDPSession();
                     await devtools.send('Page.setFontSizes', { fontSizes: { standard: textSize } });
                 });
                 t.after(() => page.close());
                 const inFront = await eachInFront(page, () => page.evaluate(smallestTexts));
                 for (const [name, sizes] of Object.entries(inFront)) {
                     for (const [kind, size] of Object.entries(sizes)) {
                         assert.ok(size >= least[kind] - 0.05, `${name}: ${kind} at ${size} px`);
                     }
                 }
                 assert.ok(inFront.frmMain.nameBox && inFront['frm診断結果'].result &&
                           inFront['IDカード'].line, JSON.stringify(inFront));
                 // The enlarged bar of repeats breaks its line between them, never inside one.
                 const pieces = await page.$$eval('#frm診断結果 [data-name="End"] .repeat',
                                                  (all) => all.map((one) => one.getClientRects().length));
                 assert.ok(pieces.length === 6 && pieces.every((lines) => lines === 1),
                           `lines of each repeat: ${pieces}`);
             });
    }
});

const userAgents = {
    desktop: 'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Safari/537.36',
    Android: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36',
    iPhone: 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.0 Mobile/15E148 Safari/604.1',
};
const sequences = [
    { name: 'Backspace ×3 then insertText', box: '姓', expected: '山田', run: async (page, devtools) => {
        await page.focus(inWindow('frmMain', '姓'));
        await page.$eval(inWindow('frmMain', '姓'), (box) => box.setSelectionRange(3, 3));
        for (let n = 0; n < 3; n++) {
            await devtools.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: 'Backspace',
                                                            code: 'Backspace', windowsVirtualKeyCode: 8 });
            await devtools.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Backspace',
                                                            code: 'Backspace', windowsVirtualKeyCode: 8 });
        }
        await devtools.send('Input.insertText', { text: '山田' });
    } },
    { name: 'keydown 229, a composition, its commit, then Safari\'s Enter of 229', box: '名', expected: '花子',
      run: async (page, devtools) => {
          await emptyBox(page, devtools, '名');
          await compose(devtools, 'はなこ', '花子');
          // Safari sends the Enter that commits a conversion after compositionend, as keyCode
          // 229 and no longer composing: it is the input method's and diagnoses nothing.
          await page.evaluate(() => document.addEventListener('keydown', (event) => {
              window.safariEnter = { key: event.key, keyCode: event.keyCode,
                                     isComposing: event.isComposing };
          }, { once: true, capture: true }));
          await pressEnterComposing(devtools);
          await devtools.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Enter', code: 'Enter',
                                                          windowsVirtualKeyCode: 229 });
          await new Promise((done) => setTimeout(done, 200));
          assert.deepEqual(await page.evaluate(() => window.safariEnter),
                           { key: 'Enter', keyCode: 229, isComposing: false });
          assert.deepEqual((await shown(page)).map((one) => one.name), ['frmMain']);
      } },
    { name: 'a tap, then a composition', box: '名', expected: '権兵衛花子', run: async (page, devtools) => {
        const box = await (await page.$(inWindow('frmMain', '名'))).boundingBox();
        await page.touchscreen.tap(box.x + box.width - 4, box.y + box.height / 2);
        await compose(devtools, 'はなこ', '花子');
    } },
];

describe('typing on three kinds of browser', () => {
    for (const [kind, userAgent] of Object.entries(userAgents)) {
        for (const sequence of sequences) {
            test(`${kind}: ${sequence.name} gives exactly 「${sequence.expected}」`, async (t) => {
                const { page } = await openProgram(chromium.browser, server.url, async (page) => {
                    await page.setUserAgent(userAgent);
                    await page.setViewport(kind === 'desktop' ? { width: 1024, height: 700 }
                        : { width: 390, height: 844, deviceScaleFactor: 3, ...Phone });
                });
                t.after(() => page.close());
                const devtools = await page.createCDPSession();
                if (kind === 'desktop' && sequence.name.startsWith('a tap')) {
                    await devtools.send('Emulation.setTouchEmulationEnabled', { enabled: true });
                }
                await sequence.run(page, devtools);
                assert.equal(await valueOf(page, sequence.box), sequence.expected);
                assert.equal(await focusedName(page), sequence.box);
            });
        }
    }
});

test('pasting "AB" into an emptied 姓 gives exactly "AB"', async (t) => {
    const { page } = await openProgram(chromium.browser, server.url);
    t.after(() => page.close());
    const devtools = await page.createCDPSession();
    await page.evaluate(() => navigator.clipboard.writeText('AB'));
    await emptyBox(page, devtools, '姓');
    await devtools.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: 'v', code: 'KeyV',
                                                    windowsVirtualKeyCode: 86, modifiers: 2,
                                                    commands: ['paste'] });
    await devtools.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'v', code: 'KeyV',
                                                    windowsVirtualKeyCode: 86, modifiers: 2 });
    assert.equal(await valueOf(page, '姓'), 'AB');
});

describe('for screen readers', () => {
    let page;
    before(async () => {
        ({ page } = await openProgram(chromium.browser, server.url));
        await diagnoseAndIssueCard(page);
    });
    after(() => page.close());

    test('the accessibility tree names every control as the desktop does, and holds the results',
         async () => {
             const devtools = await page.createCDPSession();
             const { nodes } = await devtools.send('Accessibility.getFullAXTree');
             const named = (role) => new Set(nodes.filter((node) => !node.ignored &&
                 (!role || (node.role && node.role.value === role)))
                 .map((node) => node.name && node.name.value).filter(Boolean));
             const all = named();
             for (const name of ['ココロミトオス', 'あなたの姓', 'あなたの名', '性別 おとこ', '性別 おかま',
                 '何系？ どちらかといえば運動系', '性格 怒りんぼ', '診断', '終了', '診断結果', 'これで終わり',
                 'IDカード発行', 'IDカード', '印刷', '肖像', '性別 MAN']) {
                 assert.ok(all.has(name), `no control named ${name}`);
             }
             assert.ok(named('region').has('診断結果'), 'the results are a labelled region');
             const shownTexts = await texts(page, 'frm診断結果', ResultNames);
             for (const text of shownTexts) {
                 assert.ok(nodes.some((node) => !node.ignored && node.name &&
                     node.name.value === text), `no result ${text} in the tree`);
             }
             assert.deepEqual([...named('radiogroup')].sort(), ['何系？', '性別', '性格'].sort());
         });

    // As the desktop's screen reader reads the windows: each result after its caption, the
    // card's lines without their bullets and colons, the gender after 性別, the portrait named
    // 肖像 and described by its gender.
    test('the results are labelled by their captions, and the card reads as the desktop\'s', async () => {
        const devtools = await page.createCDPSession();
        const { nodes } = await devtools.send('Accessibility.getFullAXTree');
        const shownNodes = nodes.filter((node) => !node.ignored);
        const results = await texts(page, 'frm診断結果', ResultNames);
        const captions = ['あなたの本名：', 'あなたのあだ名：', 'あなたの必殺技：', 'あなたのｺｰﾄﾞﾈｰﾑ：', 'あなたの名言：'];
        const definitions = shownNodes.filter((node) => node.role && node.role.value === 'definition')
            .map((node) => node.name.value);
        assert.deepEqual(definitions, captions);
        const lines = shownNodes.filter((node) => node.role && node.role.value === 'StaticText')
            .map((node) => node.name.value);
        for (const line of [`CodeName ${results[3]}`, `Name ${results[0]}`, `Nickname ${results[1]}`,
            `Skill ${results[2]}`, `Wise saying ${results[4]}`, '性別 MAN']) {
            assert.ok(lines.includes(line), `the card does not say 「${line}」`);
        }
        assert.deepEqual(lines.filter((line) => line.startsWith('●') || line === 'MAN'), [],
                         'the card says its drawn texts');
        const face = shownNodes.find((node) => node.role && node.role.value === 'image' &&
            node.name && node.name.value === '肖像');
        assert.ok(face, 'no portrait named 肖像');
        assert.equal(face.description && face.description.value, '男性の肖像');
    });

    test('the print question is described by its text alone and leaves nothing to tell again', async () => {
        await page.click(inWindow('IDカード', '印刷'));
        await page.waitForSelector('dialog.question[open]');
        const devtools = await page.createCDPSession();
        const { nodes } = await devtools.send('Accessibility.getFullAXTree');
        const question = nodes.find((node) => !node.ignored && node.role && node.role.value === 'alertdialog');
        assert.equal(question.name.value, 'IDカード発行');
        assert.equal(question.description.value, 'ＩＤカードを印刷します。');
        // Nothing is left in the live line to be told again when the page comes back from
        // under the question, and Esc gives the focus back to 印刷.
        assert.equal(await page.$eval('#announce', (line) => line.textContent), '');
        await page.keyboard.press('Escape');
        await page.waitForFunction(() => !document.querySelector('dialog.question'));
        assert.equal(await focusedName(page), '印刷');
    });

    test('axe-core finds no violation with the three windows open', async () => {
        // Run as the DevTools run it: the page's policy allows no script of its own inline.
        await page.evaluate(fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8'));
        const violations = await page.evaluate(async () =>
            (await window.axe.run(document)).violations.map((one) =>
                `${one.id}: ${one.nodes.map((node) => node.target.join(' ')).join(', ')}`));
        assert.deepEqual(violations, []);
    });

    test('the keyboard alone reaches every control in the desktop\'s order', async () => {
        await page.click(inWindow('frm診断結果', 'End'));
        await page.click('#again');
        const order = [];
        for (let n = 0; n < 7; n++) {
            order.push(await focusedName(page));
            await page.keyboard.press('Tab');
        }
        assert.deepEqual(order, ['姓', '名', 'frmMain-性別', 'frmMain-何系', 'frmMain-性格', '診断', '終了']);
        const radios = await page.$$eval('#frmMain input[type="radio"]', (all) => all.length);
        assert.equal(radios, 13);
    });
});

test('without WebAssembly the page says so in a plain line, and shows no window', async (t) => {
    const page = await chromium.browser.newPage();
    t.after(() => page.close());
    await page.evaluateOnNewDocument(() => { delete window.WebAssembly; });
    await page.goto(server.url);
    await page.waitForFunction(() => Boolean(window.kokoroPage));
    assert.equal(await page.evaluate(() => window.kokoroPage.ready), false);
    assert.equal(await page.$eval('#no-wasm', (line) => line.hidden), false);
    assert.match(await page.$eval('#no-wasm', (line) => line.textContent), /WebAssembly/);
    assert.equal(await page.$eval('#desk', (desk) => desk.hidden), true);
});

test('a close box closes its window alone; the next use makes it anew; Alt+P asks to print',
     async (t) => {
         const { page } = await openProgram(chromium.browser, server.url);
         t.after(() => page.close());
         await diagnoseAndIssueCard(page);
         const card = await texts(page, 'IDカード', CardNames);
         await page.click('#frm診断結果 .close-box');
         assert.deepEqual((await shown(page)).map((one) => one.name), ['frmMain', 'IDカード']);
         assert.equal(await focusedName(page), '姓');
         assert.deepEqual(await texts(page, 'IDカード', CardNames), card);
         await page.focus(inWindow('IDカード', '印刷'));
         await page.keyboard.down('Alt');
         await page.keyboard.press('KeyP');
         await page.keyboard.up('Alt');
         await page.waitForSelector('dialog.question[open]');
         assert.equal(await page.$$eval('dialog.question', (all) => all.length), 1);
         await page.keyboard.press('Escape');
         await page.click('#IDカード .close-box');
         await page.keyboard.press('Enter');
         await waitForWindow(page, 'frm診断結果');
         assert.deepEqual((await shown(page)).map((one) => one.name), ['frmMain', 'frm診断結果']);
         assert.equal(await focusedName(page), 'End');
     });

test('the input window folds to its caption bar and unfolds, keeping what was typed', async (t) => {
    const { page } = await openProgram(chromium.browser, server.url);
    t.after(() => page.close());
    const devtools = await page.createCDPSession();
    await emptyBox(page, devtools, '姓');
    await devtools.send('Input.insertText', { text: '山田' });
    const open = (await shown(page))[0];
    await page.click('#frmMain .minimize-box');
    const folded = (await shown(page))[0];
    assert.equal(await page.$eval('#frmMain .client', (area) => area.offsetHeight), 0);
    assert.ok(folded.height < open.height / 5, `${folded.height} of ${open.height}`);
    assert.equal(folded.width, open.width);
    await page.click('#frmMain .minimize-box');
    assert.deepEqual((await shown(page))[0], open);
    assert.equal(await valueOf(page, '姓'), '山田');
});

test('the keyboard alone diagnoses, issues the card and saves it through the card\'s menu',
     async (t) => {
         const { page } = await openProgram(chromium.browser, server.url);
         const downloads = await downloadsInto(page);
         t.after(async () => {
             await page.close();
             fs.rmSync(downloads, { recursive: true, force: true });
         });
         await page.keyboard.press('Enter');
         await waitForWindow(page, 'frm診断結果');
         assert.equal(await focusedName(page), 'End');
         await page.keyboard.press('Tab');
         assert.equal(await focusedName(page), 'カード発行');
         await page.keyboard.press('Enter');
         await waitForWindow(page, 'IDカード');
         await page.waitForFunction(() => document.activeElement.dataset.name === '印刷');
         await page.keyboard.down('Shift');
         await page.keyboard.press('F10');
         await page.keyboard.up('Shift');
         await page.waitForSelector('#カードメニュー');
         await page.keyboard.press('ArrowDown');
         await page.keyboard.press('ArrowUp');
         await page.keyboard.press('Enter');
         const png = fs.readFileSync(await arrived(downloads, '.png'));
         assert.equal(png.toString('latin1', 1, 4), 'PNG');
         assert.equal(await page.$('#カードメニュー'), null);
     });

test('a long surname\'s card is saved under a name cut as the desktop cuts it; a file that cannot ' +
     'be made is said so', async (t) => {
    const { page } = await openProgram(chromium.browser, server.url);
    const downloads = await downloadsInto(page);
    t.after(async () => {
        await page.close();
        fs.rmSync(downloads, { recursive: true, force: true });
    });
    await page.$eval(inWindow('frmMain', '姓'), (box) => { box.value = '長'.repeat(150); });
    await diagnoseAndIssueCard(page);
    const codeName = (await texts(page, 'frm診断結果', ['コードネーム']))[0];
    for (const [item, extension] of [[1, '.png'], [2, '.pdf']]) {
        await page.click(inWindow('IDカード', '名前'), { button: 'right' });
        await page.waitForSelector('#カードメニュー');
        await page.click(`#カードメニュー [role="menuitem"]:nth-child(${item})`);
        const file = path.basename(await arrived(downloads, extension));
        assert.equal(file, `IDカード_${codeName.slice(0, 64)}${extension}`);
    }
    await page.evaluate(() => { HTMLCanvasElement.prototype.toBlob = (done) => done(null); });
    await page.click(inWindow('IDカード', '名前'), { button: 'right' });
    await page.waitForSelector('#カードメニュー');
    await page.click('#カードメニュー [role="menuitem"]:nth-child(1)');
    await page.waitForSelector('dialog.question[open]');
    assert.equal(await page.$eval('dialog.question p', (text) => text.textContent),
                 'IDカードを保存できませんでした。');
    assert.equal(await page.$$eval('dialog.question button', (all) => all.length), 1);
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => !document.querySelector('dialog.question'));
});

test('a menu opened by a long press follows its card when the phone turns, or closes', async (t) => {
    const { page } = await openProgram(chromium.browser, server.url, (page) =>
        page.setViewport({ width: 412, height: 915, ...Phone }));
    t.after(() => page.close());
    await page.tap(inWindow('frmMain', '診断'));
    await waitForWindow(page, 'frm診断結果');
    await page.tap(inWindow('frm診断結果', 'カード発行'));
    await waitForWindow(page, 'IDカード');
    const box = await (await page.$(inWindow('IDカード', '名前'))).boundingBox();
    await page.touchscreen.touchStart(box.x + 4, box.y + box.height / 2);
    await new Promise((done) => setTimeout(done, 800));
    await page.touchscreen.touchEnd();
    await page.waitForSelector('#カードメニュー', { timeout: 3000 });
    await page.setViewport({ width: 915, height: 412, ...Phone });
    await new Promise((done) => setTimeout(done, 300));
    const where = await page.evaluate(() => {
        const sides = (element) => {
            const { left, top, right, bottom } = element.getBoundingClientRect();
            return { left, top, right, bottom };
        };
        const menu = document.getElementById('カードメニュー');
        return { menu: menu && sides(menu), card: sides(document.querySelector('#IDカード .client')),
                 width: window.innerWidth, height: window.innerHeight };
    });
    const { menu, card, width, height } = where;
    const onScreen = (one) => one.right > 0 && one.bottom > 0 && one.left < width && one.top < height;
    if (menu) {
        assert.ok(menu.left >= 0 && menu.top >= 0 && menu.right <= width && menu.bottom <= height,
                  `the menu is off the screen: ${JSON.stringify(where)}`);
        assert.ok(menu.left >= card.left - 1 && menu.left <= card.right && menu.top >= card.top - 1 &&
                  menu.top <= card.bottom, `the menu left its card: ${JSON.stringify(where)}`);
    } else {
        assert.ok(!onScreen(card), `the menu closed over a card on the screen: ${JSON.stringify(where)}`);
    }
});

test('a surname of 150,000 code units: a bounded announcement of all five results, the whole ' +
     'texts copied', async (t) => {
    const { page } = await openProgram(chromium.browser, server.url);
    t.after(() => page.close());
    const surname = 'あ😀'.repeat(50000);
    await page.$eval(inWindow('frmMain', '姓'), (box, surname) => { box.value = surname; }, surname);
    await page.click(inWindow('frmMain', '診断'));
    await waitForWindow(page, 'frm診断結果');
    const announced = await page.$eval('#announce', (line) => line.textContent);
    assert.ok(announced.length <= 801, `${announced.length} code units announced`);
    for (const caption of ['あなたの本名：', 'あなたのあだ名：', 'あなたの必殺技：', 'あなたのｺｰﾄﾞﾈｰﾑ：',
        'あなたの名言：']) {
        assert.ok(announced.includes(caption), `${caption} not announced`);
    }
    assert.doesNotMatch(announced, /[\uD800-\uDBFF](?![\uDC00-\uDFFF])/, 'half a character');
    await page.focus(inWindow('frm診断結果', 'End'));
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyC');
    await page.keyboard.up('Control');
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    assert.equal(copied.split('\n')[0], `あなたの本名：${surname} 権兵衛`);
});

test('on a Pixel 7 every control is in a fingertip\'s reach, in each window in front, drawn at ' +
     'its size', async (t) => {
    const { page } = await openProgram(chromium.browser, server.url, async (page) => {
        await page.setViewport({ width: 412, height: 915, deviceScaleFactor: 2.625, ...Phone });
        await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
    });
    t.after(() => page.close());
    await page.evaluate(fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8'));
    const targetSizeFaults = () => page.evaluate(async () =>
        (await window.axe.run(document, { runOnly: ['target-size'] })).violations.flatMap((one) =>
            one.nodes.map((node) => node.target.join(' '))));
    // The drawn circles, caption boxes and rows at the window's scale, and the rows' pitch.
    const drawn = await page.evaluate(() => {
        const rect = (element) => {
            const { left, top, width, height } = element.getBoundingClientRect();
            return { left, top, width, height };
        };
        const section = document.getElementById('frmMain');
        const scale = parseFloat(section.style.getPropertyValue('--px'));
        const rows = [...section.querySelectorAll('[data-name="何系"]')].map((row) => ({
            hit: rect(row), circle: rect(row.querySelector('input')),
            content: parseFloat(getComputedStyle(row).height) }));
        const boxes = [...section.querySelectorAll('.caption-bar button')].map((button) => {
            const style = getComputedStyle(button, '::before');
            return { hit: rect(button), width: parseFloat(style.width),
                     height: parseFloat(style.height) };
        });
        return { scale, rows, boxes };
    });
    const near = (a, b) => Math.abs(a - b) < 0.05;
    drawn.rows.forEach((row, at) => {
        assert.ok(near(row.circle.width, 13 * drawn.scale), `circle ${row.circle.width}`);
        assert.ok(near(row.content, 17 * drawn.scale), `row ${row.content}`);
        assert.ok(row.hit.height >= 24 - 0.05, `row's hit area ${row.hit.height}`);
        if (at > 0) {
            assert.ok(row.circle.top - drawn.rows[at - 1].circle.top >= 24 - 0.05,
                      `rows ${row.circle.top - drawn.rows[at - 1].circle.top} apart`);
        }
    });
    for (const box of drawn.boxes) {
        assert.ok(near(box.width, 18 * drawn.scale) && near(box.height, 16 * drawn.scale),
                  `caption box drawn ${box.width} × ${box.height}`);
        assert.ok(box.hit.width >= 24 - 0.05 && box.hit.height >= 24 - 0.05,
                  `caption box's hit area ${box.hit.width} × ${box.hit.height}`);
    }
    // A tap at the top of a row, above its circle and its text, picks it.
    const row = drawn.rows[3];
    await page.touchscreen.tap(row.hit.left + row.hit.width / 2, row.hit.top + 1);
    assert.equal(await page.$eval(inWindow('frmMain', '何系', 3), (one) =>
        one.querySelector('input').checked), true);
    assert.deepEqual(await targetSizeFaults(), [], 'the input window');
    await page.tap(inWindow('frmMain', '診断'));
    await waitForWindow(page, 'frm診断結果');
    assert.deepEqual(await targetSizeFaults(), [], 'the result window in front');
    await page.tap(inWindow('frm診断結果', 'カード発行'));
    await waitForWindow(page, 'IDカード');
    assert.deepEqual(await targetSizeFaults(), [], 'the card in front');
    await page.tap(inWindow('IDカード', '印刷'));
    await page.waitForSelector('dialog.question[open]');
    assert.deepEqual(await targetSizeFaults(), [], 'the print question');
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => !document.querySelector('dialog.question'));
    await page.click(inWindow('IDカード', '名前'), { button: 'right' });
    await page.waitForSelector('#カードメニュー');
    assert.deepEqual(await targetSizeFaults(), [], 'the card\'s menu');
});

test('with a fine pointer the rows and caption boxes keep the design\'s spacing', async (t) => {
    const { page } = await openProgram(chromium.browser, server.url, (page) =>
        page.setViewport({ width: 412, height: 915 }));
    t.after(() => page.close());
    const spacing = await page.evaluate(() => {
        const section = document.getElementById('frmMain');
        const circles = [...section.querySelectorAll('[data-name="何系"] input')]
            .map((circle) => circle.getBoundingClientRect().top);
        const [minimize, close] = [...section.querySelectorAll('.caption-bar button')]
            .map((button) => button.getBoundingClientRect());
        return { scale: parseFloat(section.style.getPropertyValue('--px')),
                 pitch: circles[1] - circles[0], box: close.width, gap: close.left - minimize.right };
    });
    assert.ok(Math.abs(spacing.pitch - 16 * spacing.scale) < 0.05, `rows ${spacing.pitch} apart`);
    assert.ok(Math.abs(spacing.box - 18 * spacing.scale) < 0.05, `box ${spacing.box} wide`);
    assert.ok(Math.abs(spacing.gap - 2 * spacing.scale) < 0.05, `boxes ${spacing.gap} apart`);
});

test('under the browser\'s page zoom a phone\'s front window keeps its width, so its texts grow; ' +
     'from 320 CSS px up it fits the width', async () => {
    // [screen, page zoom, the front window's width in CSS px]: 412 px is the Pixel 7's front
    // window at 100 %, kept under 200 % and 400 %; at 320 CSS px it fits.
    const cases = [[[412, 915], 1, 412], [[412, 915], 2, 412], [[412, 915], 4, 412],
                   [[640, 800], 2, 320]];
    for (const [[width, height], pageZoom, windowWidth] of cases) {
        // A phone's device emulation turns the browser's zoom off: a desktop's view of its size.
        const zoomed = await launchChromium({ pageZoom,
                                              windowSize: { width: Math.max(width, 500), height } });
        try {
            const { page } = await openProgram(zoomed.browser, server.url, async (page) => {
                const session = await page.createCDPSession();
                await session.send('Emulation.setDeviceMetricsOverride', {
                    width, height, deviceScaleFactor: 1, mobile: false,
                    screenWidth: width, screenHeight: height });
            });
            const shown = await page.evaluate(() => ({
                inner: window.innerWidth, scrollWidth: document.documentElement.scrollWidth,
                front: document.getElementById('frmMain').getBoundingClientRect().width }));
            const label = `${width}×${height} at ${pageZoom * 100} %: ${JSON.stringify(shown)}`;
            assert.equal(shown.inner, Math.round(width / pageZoom), label);
            assert.ok(Math.abs(shown.front - windowWidth) <= 1, label);
            if (shown.inner >= 320) {
                assert.ok(shown.scrollWidth <= shown.inner, label);
            }
        } finally {
            await zoomed.close();
        }
    }
});
