// The name a card's file is offered under, by the desktop's rule, which the design gives.

// The stem alone, or the stem, the joiner and the code name cut to the rule's length in UTF-16
// code units, never through a pair of surrogates, with each refused character replaced:
// those the rule lists, control characters, and line and paragraph separators.
export function cardFileName(rule, codeName, extension) {
    const refused = (unit) => rule.refused.includes(unit) || /[\p{Cc}\p{Zl}\p{Zp}]/u.test(unit);
    let name = '';
    for (const unit of codeName.slice(0, rule.nameLength).split('')) {
        name += refused(unit) ? rule.replacement : unit;
    }
    if (/[\uD800-\uDBFF]$/.test(name)) {
        name = name.slice(0, -1);
    }
    return `${name ? rule.stem + rule.joiner + name : rule.stem}.${extension}`;
}
