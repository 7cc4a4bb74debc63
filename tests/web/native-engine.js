// The desktop engine's side of the page's engine tests: engine_texts.cpp, built natively, read
// one diagnosis a line and answering each with its five texts.
'use strict';
const { execFileSync } = require('node:child_process');

// A draw as the native side reads it: the 32 bits of its single-precision value, in hex.
const bits = (number) => {
    const view = new DataView(new ArrayBuffer(4));
    view.setFloat32(0, number);
    return view.getUint32(0).toString(16).padStart(8, '0');
};
// A text as both sides write it: its UTF-16 code units in hex, or '-' when it is empty.
const hex = (text) => text === '' ? '-' :
    Array.from({ length: text.length }, (_, index) =>
        text.charCodeAt(index).toString(16).padStart(4, '0')).join('');

// What the native engine PROGRAM answers for each diagnosis, { surname, givenName, gender,
// leaning, temperament, draws } with its draws at least 0 and below 1: a line of the five
// texts in hex, or ArithmeticError for draws it refuses.
function nativeAnswers(program, diagnoses) {
    const input = diagnoses.map((diagnosis) => [hex(diagnosis.surname), hex(diagnosis.givenName),
        diagnosis.gender, diagnosis.leaning, diagnosis.temperament,
        ...diagnosis.draws.map(bits)].join(' ')).join('\n') + '\n';
    return execFileSync(program, { input, maxBuffer: 256 << 20 }).toString().split('\n');
}

module.exports = { hex, nativeAnswers };
