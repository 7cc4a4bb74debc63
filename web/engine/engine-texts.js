// Appended to engine.js: the engine's functions with the texts as strings, made from their
// code units as they are, lone surrogates included.
function textOfUnits(units) {
    let text = '';
    // In pieces, since a call takes only so many arguments and a name has no length limit.
    for (let at = 0; at < units.length; at += 8192) {
        text += String.fromCharCode.apply(null, units.subarray(at, at + 8192));
    }
    return text;
}
// The five texts of one diagnosis from the page's own source, seeded once from the clock;
// an empty list when a draw went wrong.
Module['diagnose'] = function (surname, givenName, gender, leaning, temperament) {
    return Module['diagnoseUnits'](surname, givenName, gender, leaning, temperament)
        .map(textOfUnits);
};
// The same from the given draws, for the tests.
Module['diagnoseWithDraws'] = function (surname, givenName, gender, leaning, temperament, draws) {
    return Module['diagnoseUnitsWithDraws'](surname, givenName, gender, leaning, temperament, draws)
        .map(textOfUnits);
};
