// Where the shown windows go: a pure function of the screen, the user's text size and the
// windows, shown side by side where the program's windows fit so, else the front one alone.

// The room around the windows side by side and between them, in CSS pixels.
export const Gap = 8;
// How far the front window alone is scaled up at most, times its design size.
export const MostEnlarged = 2;
// The smallest text on a screen too narrow for the windows side by side, in CSS pixels at the
// default text size: the results, the card's lines and the options, the name boxes (under 16
// a phone's browser zooms into a box that takes the focus), and any other text.
export const SmallestText = { result: 13, line: 11, nameBox: 16, other: 9 };
// The least a finger's target spans each way, and the least distance between the centres of
// two small ones, in CSS pixels.
export const FingerReach = 24;
// The narrowest screen that must show the page without sideways scroll, in CSS pixels.
export const LeastReflowWidth = 320;

// The arrangements of windows of the given outer sizes in design pixels: one row, the first
// window beside a column of the others, and one column, each with its extent and whether it
// puts windows side by side.
function arrangements(sizes) {
    const column = (items, x) => {
        let top = 0;
        return items.map((item) => {
            const at = { x, y: top };
            top += item.height + Gap;
            return at;
        });
    };
    let left = 0;
    const all = [sizes.map((item) => {
        const at = { x: left, y: 0 };
        left += item.width + Gap;
        return at;
    })];
    if (sizes.length === 3) {
        all.push([{ x: 0, y: 0 }, ...column(sizes.slice(1), sizes[0].width + Gap)]);
    }
    all.push(column(sizes, 0));
    return all.map((places, at) => ({
        places,
        sideBySide: sizes.length === 1 || at < all.length - 1,
        width: Math.max(...sizes.map((item, at) => places[at].x + item.width)),
        height: Math.max(...sizes.map((item, at) => places[at].y + item.height)),
    }));
}

// screen: the room in CSS pixels, { width, height }; zoom: the user's text size against the
// browser's default (1 at 100 %); windows: every window of the program in the order they are
// arranged, each { name, width, height, bar } in design pixels, its outer size (as shown, so a
// folded window is its caption bar) and its frame and caption bar's height (bar), and where it
// has rows of options, the caption bar alone (caption), the rows' pitch (rowPitch) and how many
// pitches lie above its lowest row (rowSteps); shown: the names of the shown windows, from the
// back to the front; fingers: whether the user points with a finger; pageZoom: the browser's
// page zoom (1 at 100 %), which shrinks the screen in CSS pixels.
//
// Side by side, where the program's windows fit so at the user's text size, every window is
// at that size, in the lowest arrangement that fits the width. Otherwise the front window is
// alone at the screen's width, scaled up to MostEnlarged at most or down only as far as the
// width needs; above it lie the caption bars of the windows behind, each at its own width, so
// that a tap brings one to the front. The page scrolls down, never sideways at the default
// text size, and no window is shrunk to the screen's height. Where page zoom leaves fewer than
// LeastReflowWidth CSS pixels, the front window keeps the width it has at 100 %, so that its
// texts grow with the zoom, and the page scrolls sideways.
//
// For a finger, alone on the screen, each caption bar is at least FingerReach high and the rows
// of options at least FingerReach apart, the drawn sizes kept: a window grows by what its rows
// and its caption bar are spread (rowSpread, barGrowth in CSS pixels).
//
// Returns { sideBySide, fingers, places: { name: { x, y, scale, textZoom, behind, rowSpread,
// barGrowth } } in CSS pixels, width, height, smallestText }: each window's texts are textZoom
// times its scale, and at least smallestText in CSS pixels by their kind where that is not null.
export function arrange({ screen, zoom, windows, shown, fingers = false, pageZoom = 1 }) {
    const size = Object.fromEntries(windows.map((one) => [one.name, one]));
    const room = Math.max(1, screen.width - 2 * Gap);
    const fits = arrangements(windows).some((one) => one.sideBySide && one.width * zoom <= room);
    const showing = windows.filter((one) => shown.includes(one.name));
    if (showing.length === 0) {
        return { sideBySide: fits, fingers: false, places: {}, width: 0, height: 0,
                 smallestText: null };
    }
    if (fits) {
        const all = arrangements(showing);
        const lowest = all.filter((one) => one.width * zoom <= room)
            .sort((a, b) => a.height - b.height)[0] || all[all.length - 1];
        const places = Object.fromEntries(showing.map((one, at) => [one.name, {
            x: Gap + lowest.places[at].x * zoom, y: Gap + lowest.places[at].y * zoom,
            scale: zoom, textZoom: 1, behind: false, rowSpread: 0, barGrowth: 0 }]));
        return { sideBySide: true, fingers: false, places, width: lowest.width * zoom + 2 * Gap,
                 height: lowest.height * zoom + 2 * Gap, smallestText: null };
    }
    // At a larger text size the window grows as far as the screen's width allows, and its texts
    // grow beyond that within their boxes, to the text size times what they are at 100 %.
    const fillWidth = screen.width < LeastReflowWidth && pageZoom > 1
        ? screen.width * pageZoom : screen.width;
    const places = {};
    let top = 0;
    let width = 0;
    shown.forEach((name, at) => {
        const one = size[name];
        const fill = fillWidth / one.width;
        const scale = Math.min(MostEnlarged * zoom, fill);
        const textZoom = zoom * Math.min(MostEnlarged, fill) / scale;
        const outer = one.width * scale;
        const x = Math.max(0, (screen.width - outer) / 2);
        const barGrowth = fingers ? Math.max(0, FingerReach - (one.caption ?? one.bar) * scale) : 0;
        const rowSpread = fingers && one.rowSteps
            ? Math.max(0, FingerReach - one.rowPitch * scale) : 0;
        places[name] = { x, y: top, scale, textZoom, behind: at < shown.length - 1, rowSpread,
                         barGrowth };
        width = Math.max(width, x + outer);
        top += places[name].behind ? one.bar * scale + barGrowth
            : one.height * scale + barGrowth + (one.rowSteps || 0) * rowSpread;
    });
    const smallestText = Object.fromEntries(Object.entries(SmallestText)
        .map(([kind, pixels]) => [kind, pixels * zoom]));
    return { sideBySide: false, fingers, places, width, height: top, smallestText };
}
