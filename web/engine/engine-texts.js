// Appended to engine.js: the engine's functions with the texts as strings, made from their
// code units as they are, lone surrogates included.
function textOfUnits(units) {
    let text = '';
    // In pieces, since a call takes only so many arguments and a name has no length limit.
    for (let start = 0; start < units.length; start += 8192) {
        text += String.fromCharCode.apply(null, units.subarray(start, start + 8192));
    }
    return text;
}
// One diagnosis from the page's own source, seeded once from the clock: its five texts and
// the four draws it took (whole numbers below 2^24, the numbers' multiples of 2^-24), from
// which diagnoseFromDraws gives the same texts again; the texts are an empty list when a draw
// went wrong.
Module['diagnose'] = function (surname, givenName, gender, leaning, temperament) {
    const diagnosed = Module['diagnoseUnits'](surname, givenName, gender, leaning, temperament);
    return { texts: diagnosed.texts.map(textOfUnits), draws: diagnosed.draws };
};
// The five texts of a diagnosis from its four draws, as diagnose gave them; an empty list when
// a draw is not one the page's source can make.
Module['diagnoseFromDraws'] = function (surname, givenName, gender, leaning, temperament, draws) {
    return Module['diagnoseUnitsFromDraws'](surname, givenName, gender, leaning, temperament, draws)
        .map(textOfUnits);
};
// The same from any given numbers, for the tests.
Module['diagnoseWithDraws'] = function (surname, givenName, gender, leaning, temperament, draws) {
    return Module['diagnoseUnitsWithDraws'](surname, givenName, gender, leaning, temperament, draws)
        .map(textOfUnits);
};
