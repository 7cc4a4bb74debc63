// The page's modules that depend on nothing but their arguments, under node: the card's file
// name by the design's rule, and where the windows go on a table of screens.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { before, describe, test } = require('node:test');
const vm = require('node:vm');
const { importSiteModule } = require('./site-modules.js');

const { siteFolder } = require('./site-folder');

const site = siteFolder();

// The design as the page reads it, from the site's design.js.
function siteDesign() {
    const context = { self: {} };
    vm.runInNewContext(fs.readFileSync(path.join(site, 'design.js'), 'utf8'), context);
    return context.self.kokoroDesign;
}
const windowRow = (design, name) => design.windows.find((row) => row.name === name);
const siteModule = (name) => importSiteModule(site, name);

describe('the card\'s file name', () => {
    let cardFileName;
    let rule;
    before(async () => {
        ({ cardFileName } = await siteModule('card-file-name.js'));
        rule = windowRow(siteDesign(), 'IDカード').file;
    });
    // The desktop's own cases (tests/ui/tst_card_file.cpp), and what a browser's download needs.
    const cases = [
        ['a code name', 'ダッシュ奈々篠イカール 50', 'png', 'IDカード_ダッシュ奈々篠イカール 50.png'],
        ['separators and controls', 'a/b\\c\td\ne\x01', 'png', 'IDカード_a_b_c_d_e_.png'],
        ['Windows\' reserved characters', 'x:*?"<>|y', 'pdf', 'IDカード_x_______y.pdf'],
        ['line and paragraph separators, C1 controls', 'a\u2028b\u2029c\u0085d', 'png',
         'IDカード_a_b_c_d.png'],
        ['empty', '', 'png', 'IDカード.png'],
        ['a long name is cut at 64 code units', '長'.repeat(100), 'pdf',
         `IDカード_${'長'.repeat(64)}.pdf`],
        ['the cut keeps whole characters', `${'長'.repeat(63)}😀😀`, 'png',
         `IDカード_${'長'.repeat(63)}.png`],
        ['a lone surrogate stays as the desktop keeps it', 'a\uDC00b', 'png', 'IDカード_a\uDC00b.png'],
    ];
    for (const [label, codeName, extension, expected] of cases) {
        test(label, () => assert.equal(cardFileName(rule, codeName, extension), expected));
    }
    test('no name runs past the 255 bytes a file system allows', () => {
        for (const unit of ['長', '😀', 'a', '\u0800']) {
            const name = cardFileName(rule, unit.repeat(5000), 'png');
            assert.ok(Buffer.byteLength(name) <= 255, `${Buffer.byteLength(name)} bytes`);
        }
    });
});

describe('where the windows go', () => {
    let arrange;
    let windows;
    before(async () => {
        ({ arrange } = await siteModule('layout.js'));
        const design = siteDesign();
        // Outer sizes as the desk gives them: the frame on each side, the caption bar on top.
        const bar = design.frame + design.bar;
        windows = ['frmMain', 'frm診断結果', 'IDカード'].map((name) => {
            const row = windowRow(design, name);
            return { name, width: row.width + 2 * design.frame,
                     height: row.height + design.frame + bar, bar, caption: design.bar };
        });
    });
    const All = ['frmMain', 'frm診断結果', 'IDカード'];
    const overlap = (a, b, size) => a.x < b.x + size(b).width && b.x < a.x + size(a).width &&
        a.y < b.y + size(b).height && b.y < a.y + size(a).height;
    // [screen, text size, shown from the back, side by side, the front window's scale]
    const screens = [
        [[1400, 900], 1, All, true, 1],
        [[1024, 700], 1, All, true, 1],
        [[872, 600], 1, All, true, 1],
        [[871, 600], 1, ['frmMain'], false, 2],
        [[700, 600], 1, ['frmMain', 'frm診断結果'], false, 700 / 485],
        [[1400, 900], 1.25, All, true, 1.25],
        [[1024, 700], 1.25, All, false, 2.5],
        [[1400, 900], 2, All, false, 1400 / 371],
        [[844, 390], 1, ['frmMain'], false, 2],
        [[844, 390], 1, ['frmMain', 'frm診断結果'], false, 844 / 485],
        [[412, 915], 1, ['frmMain', 'frm診断結果', 'IDカード'], false, 412 / 371],
        [[412, 915], 2, ['frmMain', 'frm診断結果'], false, 412 / 485],
        [[375, 667], 1, ['frmMain'], false, 375 / 363],
        [[360, 800], 1, ['IDカード', 'frmMain', 'frm診断結果'], false, 360 / 485],
        [[320, 568], 1, ['frmMain', 'frm診断結果'], false, 320 / 485],
        [[320, 568], 1, ['frmMain'], false, 320 / 363],
    ];
    for (const [[width, height], zoom, shown, sideBySide, frontScale] of screens) {
        test(`${width}×${height} at ${zoom * 100} % text, ${shown.join(', ')}`, () => {
            const placed = arrange({ screen: { width, height }, zoom, windows, shown });
            const size = (place) => windows.find((one) => one.name === place.name);
            const scaled = (place) => ({ width: size(place).width * place.scale,
                                         height: size(place).height * place.scale });
            assert.equal(placed.sideBySide, sideBySide);
            assert.deepEqual(Object.keys(placed.places).sort(), [...shown].sort());
            const places = shown.map((name) => ({ name, ...placed.places[name] }));
            const front = places[places.length - 1];
            assert.ok(Math.abs(front.scale - frontScale) < 1e-9, `front scale ${front.scale}`);
            if (sideBySide) {
                // Every window at the text size, whole, apart from the others, none beyond the width.
                for (const place of places) {
                    assert.equal(place.scale, zoom);
                    assert.ok(place.x + scaled(place).width <= width, `${place.name} too wide`);
                    assert.equal(place.behind, false);
                    for (const other of places.filter((one) => one !== place)) {
                        assert.ok(!overlap(place, other, scaled), `${place.name} on ${other.name}`);
                    }
                }
                assert.equal(placed.smallestText, null);
                return;
            }
            // The front one alone, centred, under the caption bars of those behind it; nothing
            // sideways, and the desk as tall as the front window ends.
            let top = 0;
            for (const place of places.slice(0, -1)) {
                assert.equal(place.behind, true);
                assert.ok(Math.abs(place.y - top) < 1e-9, `${place.name} at ${place.y}`);
                assert.ok(Math.abs(scaled(place).width - Math.min(width, 2 * zoom * size(place).width)) <
                          1e-6);
                top += size(place).bar * place.scale;
            }
            assert.equal(front.behind, false);
            assert.ok(Math.abs(front.y - top) < 1e-9);
            assert.ok(Math.abs(front.x - Math.max(0, (width - scaled(front).width) / 2)) < 1e-9);
            assert.ok(placed.width <= width + 1e-9, `${placed.width} wide in ${width}`);
            // Its texts the text size times what they are at 100 %, where the window cannot grow.
            const atDefault = Math.min(2, width / size(front).width);
            assert.ok(Math.abs(front.scale * front.textZoom - zoom * atDefault) < 1e-9,
                      `texts at ${front.scale * front.textZoom}`);
            assert.ok(Math.abs(placed.height - (front.y + scaled(front).height)) < 1e-9);
            assert.deepEqual(placed.smallestText,
                             { result: 13 * zoom, line: 11 * zoom, nameBox: 16 * zoom, other: 9 * zoom });
        });
    }

    // For a finger, the input window's rows (16 design px apart, six pitches stacked) and any
    // caption bar under 24 CSS px spread to 24, the window growing by as much.
    const withRows = (all) => all.map((one) => one.name === 'frmMain'
        ? { ...one, rowPitch: 16, rowSteps: 6 } : one);
    // [screen, shown from the back, fingers, page zoom, the front window's scale, its rows'
    // spread, its bar's growth, the front window's left edge]
    const reaches = [
        [[412, 915], ['frmMain'], true, 1, 412 / 363, 24 - 16 * 412 / 363, 0, 0],
        [[320, 568], ['frmMain'], true, 1, 320 / 363, 24 - 16 * 320 / 363, 24 - 22 * 320 / 363, 0],
        [[412, 915], ['frmMain', 'frm診断結果'], true, 1, 412 / 485, 0, 24 - 22 * 412 / 485, 0],
        [[412, 915], ['frmMain'], false, 1, 412 / 363, 0, 0, 0],
        // Page zoom: under 320 CSS px the window keeps its width at 100 %; from 320 it fits.
        [[206, 457], ['frmMain'], false, 2, 412 / 363, 0, 0, 0],
        [[103, 228], ['frmMain'], false, 4, 412 / 363, 0, 0, 0],
        [[320, 800], ['frmMain'], false, 1.25, 320 / 363, 0, 0, 0],
        [[640, 400], ['frmMain'], false, 2, 640 / 363, 0, 0, (640 - 2 * 363) / 2],
    ];
    for (const [[width, height], shown, fingers, pageZoom, scale, rowSpread, barGrowth, x] of reaches) {
        test(`${width}×${height}${fingers ? ' for a finger' : ''} at ${pageZoom * 100} % page ` +
             `zoom, ${shown.join(', ')}`, () => {
            const all = withRows(windows);
            const placed = arrange({ screen: { width, height }, zoom: 1, windows: all, shown,
                                     fingers, pageZoom });
            const name = shown[shown.length - 1];
            const front = placed.places[name];
            const size = all.find((one) => one.name === name);
            const near = (a, b) => Math.abs(a - b) < 1e-9;
            assert.equal(placed.fingers, fingers);
            assert.ok(near(front.scale, scale), `scale ${front.scale}`);
            assert.ok(near(front.rowSpread, Math.max(0, rowSpread)), `spread ${front.rowSpread}`);
            assert.ok(near(front.barGrowth, Math.max(0, barGrowth)), `bar ${front.barGrowth}`);
            assert.ok(near(front.x, Math.max(0, x)), `left ${front.x}`);
            const behind = shown.slice(0, -1).reduce((top, one) => top + placed.places[one].barGrowth +
                all.find((row) => row.name === one).bar * placed.places[one].scale, 0);
            assert.ok(near(front.y, behind), `top ${front.y}`);
            assert.ok(near(placed.height, front.y + size.height * scale + front.barGrowth +
                           (size.rowSteps || 0) * front.rowSpread), `height ${placed.height}`);
            assert.ok(near(placed.width, Math.max(x, 0) + size.width * scale));
        });
    }
});
