// The page's modules that depend on nothing but their arguments, under node: the card's file
// name by the design's rule, and where the windows go on a table of screens.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { before, describe, test } = require('node:test');
const vm = require('node:vm');

const site = path.resolve(process.env.KOKORO_WEB_SITE || '../../build-web/kokoromitoosu-1.00-web');

// The design as the page reads it, from the site's design.js.
function siteDesign() {
    const context = { self: {} };
    vm.runInNewContext(fs.readFileSync(path.join(site, 'design.js'), 'utf8'), context);
    return context.self.kokoroDesign;
}
const windowRow = (design, name) => design.windows.find((row) => row.name === name);
const siteModule = (name) => import(path.join(site, name));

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
