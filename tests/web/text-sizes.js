// The sizes of the page's texts as drawn, in CSS pixels, by kind, for the page's tests and the
// benchmark: the results, the card's lines, the options, the name boxes and every other text
// of the shown windows that is not behind another.
'use strict';

// In the page: the smallest size of each kind among the visible texts of the windows shown.
function smallestTexts() {
    const kindOf = (element) => {
        if (element.closest('.result')) {
            return 'result';
        }
        if (element.closest('.cardline, .option')) {
            return 'line';
        }
        if (element.matches('input[type="text"]')) {
            return 'nameBox';
        }
        return 'other';
    };
    const smallest = {};
    const note = (element) => {
        const style = getComputedStyle(element);
        const box = element.getBoundingClientRect();
        if (style.visibility !== 'visible' || box.width === 0 || box.height === 0) {
            return;
        }
        const kind = kindOf(element);
        const size = parseFloat(style.fontSize);
        smallest[kind] = Math.min(smallest[kind] ?? Infinity, size);
    };
    for (const section of document.querySelectorAll('#desk .window')) {
        const shown = section.classList.contains('behind')
            ? section.querySelectorAll('.caption-bar, .caption-bar *') : section.querySelectorAll('*');
        for (const element of shown) {
            const hasText = [...element.childNodes].some((node) =>
                node.nodeType === Node.TEXT_NODE && node.textContent.trim() !== '');
            if (hasText || element.matches('input[type="text"]')) {
                note(element);
            }
        }
    }
    return smallest;
}

// The page's windows each in front in turn after 診断 and IDカード発行, by a press on its caption
// bar, a tap or where the page has no touch screen a click; calls measure(name) with each in
// front.
async function eachInFront(page, measure) {
    const touch = await page.evaluate(() => navigator.maxTouchPoints > 0);
    const tapped = async (selector) => {
        const handle = await page.$(selector);
        await handle.evaluate((element) => element.scrollIntoView({ block: 'center' }));
        const box = await handle.boundingBox();
        const at = [box.x + Math.min(box.width / 2, 16), box.y + box.height / 2];
        await (touch ? page.touchscreen.tap(...at) : page.mouse.click(...at));
    };
    const named = (name) => page.waitForFunction((name) => window.kokoroPage.shownWindows()
        .some((one) => one.name === name), { timeout: 10000 }, name);
    await tapped('#frmMain [data-name="診断"]');
    await named('frm診断結果');
    await tapped('#frm診断結果 [data-name="カード発行"]');
    await named('IDカード');
    const results = {};
    for (const name of ['IDカード', 'frmMain', 'frm診断結果']) {
        if (name !== 'IDカード') {
            await tapped(`#${name} .caption-bar h2`);
            await page.waitForFunction((name) =>
                !document.getElementById(name).classList.contains('behind'), {}, name);
        }
        results[name] = await measure(name);
    }
    return results;
}

module.exports = { smallestTexts, eachInFront };
