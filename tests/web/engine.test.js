// The page's engine module against the desktop engine: the same names, choices and draws give
// the same five texts, code unit for code unit.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { before, test } = require('node:test');

const { hex, nativeAnswers } = require('./native-engine');
const { siteFolder } = require('./site-folder');

const site = siteFolder();
// The desktop engine's side (engine_texts.cpp), built natively.
const nativeTexts = process.env.KOKORO_ENGINE_TEXTS;

let engine;
before(async () => {
    const createKokoroEngine = require(path.join(site, 'engine.js'));
    // Handed over whole: node's fetch takes no file name.
    engine = await createKokoroEngine({ wasmBinary: fs.readFileSync(path.join(site, 'engine.wasm')) });
});

// Names of every kind the engine cuts: empty, one character, kana and kanji, characters
// beyond the BMP as surrogate pairs (at the start, in the middle, alone), a lone surrogate,
// combining marks, an emoji sequence and a long name.
const names = ['', '奈', '奈々篠', '権兵衛', 'Smith', '𠮷', '𠮷野', '野𠮷', '𩸽𩸽𩸽', 'a𠮷b',
    '\ud842', '\udfb7x', 'が', 'か\u3099', '👨‍👩‍👧', 'ｺｰﾄﾞ', '　', 'x'.repeat(300)];

// A seeded generator, so that a failure names a case that repeats.
function generator(seed) {
    let state = seed >>> 0;
    return () => {
        state = (state * 1664525 + 1013904223) >>> 0;
        return state / 2 ** 32;
    };
}

// Draws as the random source makes them (24-bit multiples), the edges of the slots and of
// the range, and numbers the engine refuses.
function drawsFor(random, index) {
    const edges = [0, 1 - 2 ** -24, Math.fround(1 / 15), Math.fround(14 / 15), 0.5];
    const refused = [1, -Math.fround(2 ** -24), NaN, Infinity];
    return Array.from({ length: 4 }, (_, slot) => {
        const pick = random();
        if (index % 97 === 0 && slot === index % 4) {
            return refused[index % refused.length];
        }
        if (pick < 0.15) {
            return edges[Math.floor(random() * edges.length)];
        }
        return Math.floor(random() * 2 ** 24) / 2 ** 24;
    });
}

function cases(count) {
    const random = generator(29);
    return Array.from({ length: count }, (_, index) => ({
        surname: names[Math.floor(random() * names.length)],
        givenName: names[Math.floor(random() * names.length)],
        // -1 and out-of-range indexes are no choice.
        gender: Math.floor(random() * 5) - 1,
        leaning: Math.floor(random() * 7) - 1,
        temperament: Math.floor(random() * 7) - 1,
        draws: drawsFor(random, index),
    }));
}

function pageTexts(drawn) {
    const list = engine.diagnoseWithDraws(drawn.surname, drawn.givenName, drawn.gender, drawn.leaning,
                                          drawn.temperament, drawn.draws);
    return list.length === 0 ? 'ArithmeticError' : list.map(hex).join(' ');
}

test('the page\'s engine gives the desktop\'s five texts for 4000 draws and names', () => {
    assert.ok(nativeTexts && fs.existsSync(nativeTexts), 'KOKORO_ENGINE_TEXTS names no program');
    const all = cases(4000);
    const expected = nativeAnswers(nativeTexts, all);
    let refused = 0;
    all.forEach((drawn, index) => {
        const got = pageTexts(drawn);
        refused += got === 'ArithmeticError';
        assert.equal(got, expected[index], `case ${index}: ${JSON.stringify(drawn)}`);
    });
    // The table reaches the refusal as well as the texts.
    assert.ok(refused > 0 && refused < all.length / 10);
});

test('the page\'s own source is seeded once: two diagnoses differ, and their draws give them again', () => {
    const first = engine.diagnose('奈々篠', '権兵衛', 0, 0, 0);
    const second = engine.diagnose('奈々篠', '権兵衛', 0, 0, 0);
    assert.equal(first.texts.length, 5);
    assert.equal(first.texts[0], '奈々篠 権兵衛');
    // Two code numbers from a running source; equal ones would be a chance of 1 in 10^7.
    assert.notEqual(first.texts[3], second.texts[3]);
    for (const { texts, draws } of [first, second]) {
        assert.equal(draws.length, 4);
        assert.ok(draws.every((draw) => Number.isInteger(draw) && draw >= 0 && draw < 2 ** 24), draws);
        assert.deepEqual(engine.diagnoseFromDraws('奈々篠', '権兵衛', 0, 0, 0, draws), texts);
    }
    // A draw the page's source cannot make is refused as the desktop engine refuses it.
    assert.deepEqual(engine.diagnoseFromDraws('奈々篠', '権兵衛', 0, 0, 0, [0, 0, 2 ** 24, 0]), []);
});
