// The page's state in its address, in Debian's headless Chromium: a reload brings the windows
// and texts back, Back closes the window in front, a friend's link opened in a fresh browser
// shows the same texts and card, a link that cannot be read says so, names from a link stay
// text under the page's content security policy, and 共有… shares the link.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');
const { after, before, describe, test } = require('node:test');

const { launchChromium, openProgram } = require('./browser');
const { serveSite } = require('./static-server');
const { importSiteModule } = require('./site-modules.js');

const { siteFolder } = require('./site-folder');

const site = siteFolder();

const Windows = ['frmMain', 'frm診断結果', 'IDカード'];
const ResultNames = ['本名', 'あだ名', '必殺技', 'コードネーム', '名言'];
const CardNames = ['コードネーム', '名前', 'ニックネーム', '技能', '名言', '性別'];

let server;
let chromium;
let format;
let engine;
before(async () => {
    server = await serveSite(site, { encoding: 'gzip' });
    chromium = await launchChromium();
    await chromium.browser.defaultBrowserContext().overridePermissions(server.url,
        ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    const { addressFormat } = await importSiteModule(site, 'address.js');
    const context = { self: {} };
    vm.runInNewContext(fs.readFileSync(path.join(site, 'design.js'), 'utf8'), context);
    const frames = context.self.kokoroDesign.windows[0].controls.filter((control) => control.kind === 'frame');
    format = addressFormat({ windows: Windows, choiceCounts: ['性別', '何系', '性格'].map((group) =>
        frames.find((frame) => frame.group === group).options.length) });
    const createKokoroEngine = require(path.join(site, 'engine.js'));
    engine = await createKokoroEngine({ wasmBinary: fs.readFileSync(path.join(site, 'engine.wasm')) });
});
after(async () => {
    await chromium?.close();
    await server?.close();
});

const inWindow = (window, name, index) => `#${window} [data-name="${name}"]` +
    (index === undefined ? '' : `[data-index="${index}"]`);
// A text with each lone surrogate as U+FFFD, as a clipboard holds it (String's own
// toWellFormed is newer than Debian 12's node).
const wellFormed = (text) => text.replace(/[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g, '\uFFFD');
const shownNames = (page) => page.evaluate(() => window.kokoroPage.shownWindows().map((shown) => shown.name));
const settle = (page) => page.evaluate(() => window.kokoroPage.ready);
// The windows' texts as the page shows them, for a screen or a friend to compare.
const shownTexts = (page) => page.evaluate((windows) => Object.fromEntries(windows.map(([window, names]) =>
    [window, document.getElementById(window) && names.map((name) =>
        document.querySelector(`#${window} [data-name="${name}"]`).textContent)])),
[['frm診断結果', ResultNames], ['IDカード', CardNames]]);
const portrait = (page) => page.evaluate(() => {
    const image = document.querySelector('#IDカード [data-name="顔"] img');
    return image && { src: image.getAttribute('src'), alt: image.alt };
});
const stateOf = (page) => format.read(new URL(page.url()).hash);
// Waits until the page's address holds the given windows open, front first.
const addressShows = (page, open) => page.waitForFunction((wanted) =>
    window.kokoroPage.shownWindows().length === wanted.length, { timeout: 10000 }, open)
    .then(async () => {
        for (let wait = 0; wait < 100; ++wait) {
            const read = stateOf(page);
            if (read.state ? JSON.stringify(read.state.open) === JSON.stringify(open) : open.length === 1) {
                return read;
            }
            await new Promise((done) => setTimeout(done, 20));
        }
        assert.fail(`the address shows ${JSON.stringify(stateOf(page))}, not ${open}`);
    });

// Records what the page must never do: run script from a name, break its security policy,
// or throw.
async function watched(page) {
    const seen = { dialogs: [], errors: [] };
    page.on('dialog', (dialog) => {
        seen.dialogs.push(dialog.message());
        dialog.dismiss();
    });
    page.on('pageerror', (error) => seen.errors.push(error.message));
    await page.evaluateOnNewDocument(() => {
        window.violations = [];
        document.addEventListener('securitypolicyviolation', (event) =>
            window.violations.push(`${event.violatedDirective} ${event.blockedURI}`));
    });
    return seen;
}

describe('a reload, Back and Forward', () => {
    test('a reload brings back the same windows and texts; Back closes the front window, then leaves',
         async (t) => {
             const page = await chromium.browser.newPage();
             t.after(() => page.close());
             await page.goto('about:blank');
             await page.goto(server.url);
             await settle(page);
             await page.click(inWindow('frmMain', '何系', 3));
             await page.click(inWindow('frmMain', '診断'));
             await addressShows(page, ['frm診断結果', 'frmMain']);
             const length = await page.evaluate(() => history.length);
             // A second diagnosis refills the same window: the same entry of the history.
             const first = await page.evaluate(() => location.hash);
             await page.click(inWindow('frmMain', '診断'));
             await page.waitForFunction((before) => location.hash !== before, {}, first);
             assert.equal(await page.evaluate(() => history.length), length);
             // The card takes the gender chosen now, which the address keeps apart.
             await page.click(inWindow('frmMain', '性別', 2));
             await page.click(inWindow('frm診断結果', 'カード発行'));
             const { state } = await addressShows(page, ['IDカード', 'frm診断結果', 'frmMain']);
             assert.equal(state.card.gender, 2);
             assert.equal(state.input.gender, 2);
             assert.equal(state.result.profile.gender, 0);
             const before = await shownTexts(page);
             assert.equal(before['IDカード'][5], 'WOMAN');

             await page.reload();
             await settle(page);
             assert.deepEqual(await shownNames(page), ['frmMain', 'frm診断結果', 'IDカード']);
             assert.deepEqual(await shownTexts(page), before);
             assert.deepEqual(await portrait(page), { src: 'portraits/female.png', alt: '肖像' });
             assert.equal(await page.$eval(inWindow('frmMain', '性別', 2) + ' input', (radio) => radio.checked), true);
             assert.equal(await page.evaluate(() => document.activeElement.dataset.name), '印刷');

             await page.goBack();
             await addressShows(page, ['frm診断結果', 'frmMain']);
             assert.deepEqual((await shownTexts(page))['frm診断結果'], before['frm診断結果']);
             await page.goForward();
             await addressShows(page, ['IDカード', 'frm診断結果', 'frmMain']);
             assert.deepEqual(await shownTexts(page), before);
             await page.goBack();
             await addressShows(page, ['frm診断結果', 'frmMain']);
             await page.goBack();
             await addressShows(page, ['frmMain']);
             assert.deepEqual(await shownNames(page), ['frmMain']);
             await page.goBack();
             assert.equal(page.url(), 'about:blank');
         });

    test('a window closed by its close box is not opened again by Back; the end forgets the state',
         async (t) => {
             const page = await chromium.browser.newPage();
             t.after(() => page.close());
             await page.goto('about:blank');
             await page.goto(server.url);
             await settle(page);
             await page.click(inWindow('frmMain', '診断'));
             await page.click(inWindow('frm診断結果', 'カード発行'));
             await addressShows(page, ['IDカード', 'frm診断結果', 'frmMain']);
             await page.click('#frm診断結果 .close-box');
             await addressShows(page, ['IDカード', 'frmMain']);
             // Closed and opened at once: the history follows in the order asked.
             await page.click('#IDカード .close-box');
             await page.click(inWindow('frmMain', '診断'));
             await addressShows(page, ['frm診断結果', 'frmMain']);
             await page.goBack();
             await addressShows(page, ['frmMain']);
             await page.goBack();
             assert.equal(page.url(), 'about:blank');

             await page.goForward();
             await settle(page);
             await page.click(inWindow('frmMain', '診断'));
             await page.click(inWindow('frm診断結果', 'カード発行'));
             await addressShows(page, ['IDカード', 'frm診断結果', 'frmMain']);
             await page.click(inWindow('frm診断結果', 'End'));
             await page.waitForFunction(() => location.hash === '');
             await page.reload();
             await settle(page);
             assert.deepEqual(await shownNames(page), ['frmMain']);
             await page.goBack();
             assert.equal(page.url(), 'about:blank');
         });

    test('a window behind raised on a phone is in front after a reload', async (t) => {
        const page = await chromium.browser.newPage();
        t.after(() => page.close());
        await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true });
        await page.goto(server.url);
        await settle(page);
        await page.tap(inWindow('frmMain', '診断'));
        await addressShows(page, ['frm診断結果', 'frmMain']);
        await page.tap('#frmMain .caption-bar h2');
        await addressShows(page, ['frmMain', 'frm診断結果']);
        await page.reload();
        await settle(page);
        assert.deepEqual(stateOf(page).state.open, ['frmMain', 'frm診断結果']);
        assert.equal(await page.evaluate(() => document.activeElement.dataset.name), '姓');
    });

    test('a pull at the top of the page does not reload it', async (t) => {
        const page = await chromium.browser.newPage();
        t.after(() => page.close());
        await page.goto(server.url);
        assert.equal(await page.evaluate(() => getComputedStyle(document.documentElement)
            .overscrollBehaviorY), 'none');
    });
});

// Links as a friend gets them: made by the address code with draws of the engine, and the
// texts the engine makes from them, which the address test holds against the desktop's.
function friendsLinks() {
    const profile = (surname, givenName, gender, leaning, temperament) =>
        ({ surname, givenName, gender, leaning, temperament });
    const profiles = [
        profile('<img src=x onerror=alert(1)>', '</script><script>alert(2)</script>', 1, 4, 2),
        profile('\ud842', 'x\udfb7', 2, 1, 3),
        profile('あ'.repeat(100000), '権兵衛', 0, 2, 4),
        profile('奈々篠', '権兵衛', 0, 0, 0),
    ];
    return profiles.map((person, index) => {
        const draws = [index * 4000003 % 2 ** 24, 2 ** 24 - 1 - index, 12345 * (index + 1), index];
        const state = { open: ['IDカード', 'frm診断結果', 'frmMain'], input: person,
                        result: { profile: person, draws }, card: { profile: person, draws, gender: index % 3 } };
        const texts = engine.diagnoseFromDraws(person.surname, person.givenName, person.gender, person.leaning,
                                               person.temperament, draws);
        return { link: format.write(state), texts, gender: index % 3, profile: person };
    });
}

describe('a friend\'s link in a fresh browser', () => {
    test('shows the same five texts, code unit for code unit, and the same card, as text alone',
         async () => {
             const fresh = await launchChromium();
             await fresh.browser.defaultBrowserContext().overridePermissions(server.url,
                 ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
             try {
                 for (const { link, texts, gender, profile } of friendsLinks()) {
                     const page = await fresh.browser.newPage();
                     const seen = await watched(page);
                     await page.goto(server.url + link);
                     await settle(page);
                     const label = JSON.stringify(profile.surname.slice(0, 40));
                     // The whole texts as the result window copies them (the clipboard holds
                     // a lone surrogate as U+FFFD); the labels show as much of each, unit for
                     // unit, as their boxes can hold.
                     await page.focus(inWindow('frm診断結果', 'End'));
                     await page.keyboard.down('Control');
                     await page.keyboard.press('KeyC');
                     await page.keyboard.up('Control');
                     const copied = await page.evaluate(() => navigator.clipboard.readText());
                     assert.equal(copied, ['あなたの本名：', 'あなたのあだ名：', 'あなたの必殺技：', 'あなたのｺｰﾄﾞﾈｰﾑ：',
                         'あなたの名言：'].map((caption, index) => caption + wellFormed(texts[index])).join('\n'), label);
                     const shown = await shownTexts(page);
                     const cardLines = [`CodeName：${texts[3]}`, `●Name：${texts[0]}`, `●Nickname：${texts[1]}`,
                         `●Skill：${texts[2]}`, `●Wise saying：${texts[4]}`, ['MAN', 'OKAMA', 'WOMAN'][gender]];
                     const wholeOrCut = (shownOnes, wholeOnes, where) => wholeOnes.forEach((whole, index) => {
                         const shownText = shownOnes[index];
                         assert.ok(shownText === whole || (whole.startsWith(shownText) && shownText.length >= 190),
                                   `${where} ${index} of ${label}: ${JSON.stringify(shownText.slice(0, 60))}`);
                     });
                     wholeOrCut(shown['frm診断結果'], texts, 'result');
                     wholeOrCut(shown['IDカード'], cardLines, 'card line');
                     assert.equal(await page.$eval(inWindow('frmMain', '姓'), (box) => box.value),
                                  profile.surname, label);
                     // Nothing of the names became markup: the page's own images alone (the
                     // portraits, and the print sheet's drawing of the card), no alert.
                     assert.deepEqual(await page.$$eval('img', (all) => all.map((image) => image.getAttribute('src'))
                         .filter((src) => src !== null && !/^(portraits\/|data:image\/png;base64,)/.test(src))),
                     [], label);
                     assert.equal(await page.$$eval('script', (all) => all.filter((script) => !script.src).length), 0);
                     assert.deepEqual(seen.dialogs, [], label);
                     assert.deepEqual(seen.errors, [], label);
                     assert.deepEqual(await page.evaluate(() => window.violations), [], label);
                     // Back from a friend's link closes its windows before it leaves.
                     await page.goBack();
                     await addressShows(page, ['frm診断結果', 'frmMain']);
                     await page.close();
                 }
             } finally {
                 await fresh.close();
             }
         });

    test('a link cut short, edited or of a later format opens the input window with one line',
         async (t) => {
             const page = await chromium.browser.newPage();
             t.after(() => page.close());
             const [{ link }] = friendsLinks();
             const body = link.indexOf('.') + 1;
             const edited = link.slice(0, body + 5) + (link[body + 5] === 'A' ? 'B' : 'A') + link.slice(body + 6);
             const cases = [
                 [link.slice(0, link.length - 7), /途中で切れているか書き換えられている/],
                 [edited, /途中で切れているか書き換えられている/],
                 [`#2.${link.slice(body)}`, /新しい版のココロミトオス/],
             ];
             for (const [fragment, line] of cases) {
                 await page.goto('about:blank');
                 await page.goto(server.url + fragment);
                 await settle(page);
                 assert.deepEqual(await shownNames(page), ['frmMain'], fragment.slice(0, 20));
                 const note = await page.$eval('#address-note', (element) =>
                     ({ hidden: element.hidden, text: element.textContent, role: element.getAttribute('role') }));
                 assert.equal(note.hidden, false);
                 assert.match(note.text, line);
                 assert.equal(note.text.split('\n').length, 1);
                 assert.equal(await page.$eval(inWindow('frmMain', '姓'), (box) => box.value), '奈々篠');
                 assert.equal(await page.evaluate(() => location.hash), '');
                 assert.equal(await page.evaluate(() => document.activeElement.dataset.name), '姓');
                 // The next diagnosis takes the line away.
                 await page.click(inWindow('frmMain', '診断'));
                 await addressShows(page, ['frm診断結果', 'frmMain']);
                 assert.equal(await page.$eval('#address-note', (element) => element.hidden), true);
             }
         });

    test('the page allows no inline script; the engine runs under wasm-unsafe-eval alone', async (t) => {
        const page = await chromium.browser.newPage();
        t.after(() => page.close());
        const seen = await watched(page);
        await page.goto(server.url);
        await settle(page);
        const policy = await page.$eval('meta[http-equiv="Content-Security-Policy"]', (meta) => meta.content);
        const scripts = policy.split(';').map((directive) => directive.trim()).find((directive) => directive.startsWith('script-src'));
        assert.equal(scripts, "script-src 'self' 'wasm-unsafe-eval'");
        assert.doesNotMatch(policy, /'unsafe-inline'|'unsafe-eval'|\*|https?:/);
        await page.click(inWindow('frmMain', '診断'));
        await page.click(inWindow('frm診断結果', 'カード発行'));
        await addressShows(page, ['IDカード', 'frm診断結果', 'frmMain']);
        assert.deepEqual(await page.evaluate(() => window.violations), []);
        const ran = await page.evaluate(async () => {
            const script = document.createElement('script');
            script.textContent = 'window.inlineRan = true;';
            document.body.append(script);
            await new Promise((done) => setTimeout(done, 100));
            return window.inlineRan === true;
        });
        assert.equal(ran, false, 'an inline script ran');
        assert.match((await page.evaluate(() => window.violations)).join(' '), /script-src/);
        assert.deepEqual(seen.errors, []);
    });
});

describe('共有… and the link', () => {
    test('共有… shares the link with the card\'s texts and picture, also with the result window closed',
         async (t) => {
             const page = await chromium.browser.newPage();
             t.after(() => page.close());
             await page.evaluateOnNewDocument(() => {
                 navigator.share = async (shared) => {
                     window.shared = { ...shared, files: (shared.files || []).map((file) => file.type) };
                 };
                 navigator.canShare = () => true;
             });
             await page.goto(server.url);
             await settle(page);
             await page.click(inWindow('frmMain', '診断'));
             await page.click(inWindow('frm診断結果', 'カード発行'));
             await addressShows(page, ['IDカード', 'frm診断結果', 'frmMain']);
             const results = (await shownTexts(page))['frm診断結果'];
             await page.click('#frm診断結果 .close-box');
             const { state } = await addressShows(page, ['IDカード', 'frmMain']);
             await page.click(inWindow('IDカード', '名前'), { button: 'right' });
             const items = await page.$$eval('#カードメニュー [role="menuitem"]', (all) => all.map((item) => item.textContent));
             assert.deepEqual(items, ['画像として保存…', 'PDFとして保存…', 'コピー', '共有…']);
             await page.click('#カードメニュー [role="menuitem"]:nth-child(4)');
             const shared = await (await page.waitForFunction(() => window.shared)).jsonValue();
             assert.equal(shared.text, ['あなたの本名：', 'あなたのあだ名：', 'あなたの必殺技：',
                 'あなたのｺｰﾄﾞﾈｰﾑ：', 'あなたの名言：'].map((caption, index) => caption + results[index]).join('\n'));
             assert.deepEqual(shared.files, ['image/png']);
             assert.deepEqual(format.read(new URL(shared.url).hash), { state });
             assert.equal(new URL(shared.url).href.split('#')[0], server.url);
         });

    test('where the browser cannot share, the card\'s menu copies the link', async (t) => {
        const page = await chromium.browser.newPage();
        t.after(() => page.close());
        await page.evaluateOnNewDocument(() => {
            delete Navigator.prototype.share;
            delete Navigator.prototype.canShare;
        });
        await page.goto(server.url);
        await settle(page);
        await page.click(inWindow('frmMain', '診断'));
        await page.click(inWindow('frm診断結果', 'カード発行'));
        await addressShows(page, ['IDカード', 'frm診断結果', 'frmMain']);
        await page.click(inWindow('IDカード', '名前'), { button: 'right' });
        const items = await page.$$eval('#カードメニュー [role="menuitem"]', (all) => all.map((item) => item.textContent));
        assert.deepEqual(items, ['画像として保存…', 'PDFとして保存…', 'コピー', 'リンクをコピー']);
        await page.click('#カードメニュー [role="menuitem"]:nth-child(4)');
        await page.waitForFunction(() => document.getElementById('announce').textContent === 'リンクをコピーしました。');
        assert.equal(await page.evaluate(() => navigator.clipboard.readText()), page.url());
    });
});

describe('the engine\'s seed', () => {
    test('two page loads a second apart give different first draws', async (t) => {
        const draws = [];
        for (let load = 0; load < 2; ++load) {
            if (load > 0) {
                await new Promise((done) => setTimeout(done, 1000));
            }
            const { page } = await openProgram(chromium.browser, server.url);
            t.after(() => page.close());
            await page.click(inWindow('frmMain', '診断'));
            draws.push((await addressShows(page, ['frm診断結果', 'frmMain'])).state.result.draws);
        }
        assert.notDeepEqual(draws[0], draws[1]);
    });
});
