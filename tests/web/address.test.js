// The page's state in its address: links written and read by the page's own address code give,
// through the engine module, the desktop engine's texts for the same names, choices and draws;
// a link cut short, edited or of a later format is told, never misread.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');
const { before, test } = require('node:test');
const { importSiteModule } = require('./site-modules.js');

const { hex, nativeAnswers } = require('./native-engine');
const { siteFolder } = require('./site-folder');

const site = siteFolder();
// The desktop engine's side (engine_texts.cpp), built natively.
const nativeTexts = process.env.KOKORO_ENGINE_TEXTS;

const Windows = ['frmMain', 'frm診断結果', 'IDカード'];
let engine;
let format;
let FormatVersion;
before(async () => {
    const createKokoroEngine = require(path.join(site, 'engine.js'));
    engine = await createKokoroEngine({ wasmBinary: fs.readFileSync(path.join(site, 'engine.wasm')) });
    const address = await importSiteModule(site, 'address.js');
    FormatVersion = address.FormatVersion;
    // The choices' option counts as the page takes them, from the design it is given.
    const context = { self: {} };
    vm.runInNewContext(fs.readFileSync(path.join(site, 'design.js'), 'utf8'), context);
    const frames = context.self.kokoroDesign.windows[0].controls.filter((control) => control.kind === 'frame');
    const choiceCounts = ['性別', '何系', '性格'].map((group) =>
        frames.find((frame) => frame.group === group).options.length);
    assert.deepEqual(choiceCounts, [3, 5, 5]);
    format = address.addressFormat({ windows: Windows, choiceCounts });
});

// Names of every kind: empty, kana and kanji, characters beyond the BMP, lone surrogates at
// either end, combining marks, an emoji sequence, markup and script, the link's own
// characters, and long names.
const names = ['', '奈々篠', '権兵衛', 'Smith', '𠮷野', '野𠮷', '\ud842', '\udfb7x', 'x\ud842',
    'か\u3099', '👨‍👩‍👧', 'ｺｰﾄﾞ', '　', '<img src=x onerror=alert(1)>', '</script>',
    '#1.AAAA', '%E3%81%82&a=b', '\u0000\n', 'あ😀'.repeat(150)];
const longName = 'あ'.repeat(100000);

function generator(seed) {
    let state = seed >>> 0;
    return () => {
        state = (state * 1664525 + 1013904223) >>> 0;
        return state / 2 ** 32;
    };
}

function randomStates(count) {
    const random = generator(33);
    const below = (limit) => Math.floor(random() * limit);
    const name = (index) => (index % 250 === 7 ? longName : names[below(names.length)]);
    const profile = (index) => ({ surname: name(index), givenName: name(index + 1), gender: below(3),
                                  leaning: below(5), temperament: below(5) });
    const draws = () => Array.from({ length: 4 }, () =>
        (random() < 0.1 ? [0, 2 ** 24 - 1][below(2)] : below(2 ** 24)));
    return Array.from({ length: count }, (_, index) => {
        const input = profile(index);
        const open = [Windows[0]];
        for (const name of Windows.slice(1)) {
            if (random() < 0.7) {
                open.splice(below(open.length + 1), 0, name);
            }
        }
        const state = { open, input };
        // Mostly as one diagnosis and one issue leave them, sometimes each of its own.
        if (open.includes(Windows[1])) {
            state.result = { profile: random() < 0.7 ? input : profile(index + 2), draws: draws() };
        }
        if (open.includes(Windows[2])) {
            const shared = state.result && random() < 0.6;
            state.card = { profile: shared ? state.result.profile : profile(index + 3),
                           draws: shared ? state.result.draws : draws(), gender: below(3) };
        }
        return state;
    });
}

// A diagnosis of the address as the native engine takes it: its draws as numbers below 1.
const nativeDiagnosis = ({ profile, draws }) =>
    ({ ...profile, draws: draws.map((draw) => draw / 2 ** 24) });

test('1000 random links, read by the page\'s address code, give the desktop engine\'s texts', () => {
    assert.ok(nativeTexts && fs.existsSync(nativeTexts), 'KOKORO_ENGINE_TEXTS names no program');
    const states = randomStates(1000);
    const links = states.map((state) => format.write(state));
    const read = links.map((link) => format.read(link));
    // What was written is what is read, the fragment's own characters alone in the link.
    links.forEach((link, index) => {
        assert.match(link, new RegExp(`^#${FormatVersion}\\.[A-Za-z0-9_-]+$`), `link ${index}`);
        assert.deepEqual(read[index], { state: states[index] }, `link ${index}`);
    });
    const diagnoses = read.flatMap(({ state }) => [state.result, state.card].filter(Boolean));
    const expected = nativeAnswers(nativeTexts, states.flatMap((state) =>
        [state.result, state.card].filter(Boolean)).map(nativeDiagnosis));
    assert.ok(diagnoses.length > 1000);
    diagnoses.forEach(({ profile, draws }, index) => {
        const texts = engine.diagnoseFromDraws(profile.surname, profile.givenName, profile.gender,
                                               profile.leaning, profile.temperament, draws);
        assert.equal(texts.map(hex).join(' '), expected[index], `diagnosis ${index}`);
    });
});

test('a link cut short, edited, or of another format is told and never misread', () => {
    const [state] = randomStates(1).map((sample) => ({ ...sample, input: { ...sample.input, surname: '奈々篠' } }));
    const link = format.write({ open: ['IDカード', 'frm診断結果', 'frmMain'], input: state.input,
                                result: { profile: state.input, draws: [1, 2, 3, 4] },
                                card: { profile: state.input, draws: [1, 2, 3, 4], gender: 1 } });
    for (let end = 2; end < link.length; ++end) {
        assert.deepEqual(format.read(link.slice(0, end)), { error: 'unreadable' }, `cut at ${end}`);
    }
    const body = link.indexOf('.') + 1;
    const alphabet = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_';
    for (let position = body; position < link.length; ++position) {
        for (const step of [1, 17, 40]) {
            const other = alphabet[(alphabet.indexOf(link[position]) + step) % 64];
            const edited = link.slice(0, position) + other + link.slice(position + 1);
            assert.deepEqual(format.read(edited), { error: 'unreadable' }, `${link[position]} → ${other} at ${position}`);
        }
    }
    const cases = [
        ['', { state: null }],
        ['#', { state: null }],
        [`#${FormatVersion + 1}.${link.slice(body)}`, { error: 'later' }],
        [`#${FormatVersion + 1}.`, { error: 'later' }],
        ['#99.anything at all', { error: 'later' }],
        [`#0${link.slice(1)}`, { error: 'unreadable' }],
        [`#0.${link.slice(body)}`, { error: 'unreadable' }],
        [`${link}A`, { error: 'unreadable' }],
        [`${link}=`, { error: 'unreadable' }],
        [`${link.slice(0, body)}${encodeURIComponent('あ')}`, { error: 'unreadable' }],
        ['#result', { error: 'unreadable' }],
        ['#1', { error: 'unreadable' }],
        ['#1.', { error: 'unreadable' }],
    ];
    for (const [fragment, expected] of cases) {
        assert.deepEqual(format.read(fragment), expected, JSON.stringify(fragment));
    }
    assert.deepEqual(format.read(link.slice(1)).state.card.gender, 1, 'without its "#"');
});

test('a link whose check holds but whose content is out of range is refused', () => {
    const input = { surname: 'a', givenName: 'b', gender: 0, leaning: 0, temperament: 0 };
    const diagnosis = { profile: input, draws: [0, 0, 0, 0] };
    const cases = {
        'no input window': { open: ['frm診断結果'], input, result: diagnosis },
        'a window twice': { open: ['frmMain', 'frmMain'], input },
        'a fourth gender': { open: ['frmMain'], input: { ...input, gender: 3 } },
        'a sixth leaning': { open: ['frmMain'], input: { ...input, leaning: 5 } },
        'a sixth temperament': { open: ['frmMain'], input: { ...input, temperament: 5 } },
        'a card of a fourth gender': { open: ['IDカード', 'frmMain'], input,
                                       card: { ...diagnosis, gender: 3 } },
    };
    for (const [name, state] of Object.entries(cases)) {
        assert.deepEqual(format.read(format.write(state)), { error: 'unreadable' }, name);
    }
    const good = { open: ['frmMain'], input };
    assert.deepEqual(format.read(format.write(good)), { state: good });
});
