// The desk: the windows shown, from the back to the front, and where they stand on the screen,
// and the live line that tells a screen reader what happened.
import { design, windowRows } from './design-windows.js';
import { FingerReach, arrange } from './layout.js';
import { markOptionRows } from './option-rows.js';

export const InputName = 'frmMain';
export const ResultName = 'frm診断結果';
export const CardName = 'IDカード';
// The windows in the order the arrangements place them.
const Order = [InputName, ResultName, CardName];

export const desk = document.getElementById('desk');
export const announce = document.getElementById('announce');
// The shown windows' panels by their names.
export const windows = new Map();
// The shown windows' names from the back to the front.
const stack = [];

// How much of a text a screen reader is given to say, in UTF-16 code units: enough for any
// text a person reads out, and little enough that a name of a hundred thousand characters
// costs the live line no time to lay out.
export const SpokenLength = 100;

// The text cut at length code units, never through a pair of surrogates.
const cutAt = (text, length) =>
    text.slice(0, /[\uD800-\uDBFF]/.test(text[length - 1] || '') ? length - 1 : length);

// The text cut at length code units, with an ellipsis where it was cut.
export const cutForSpeech = (text, length = SpokenLength) =>
    text.length <= length ? text : `${cutAt(text, length)}…`;

// As much of a text as a label's box can show at any scale, and more: a label given a whole
// name of a hundred thousand characters would lay out every one of them, to show a few.
const ShownLength = 200;
export const shownPart = (text) => cutAt(text, ShownLength);

// Tells a screen reader the text, cut to a few lines.
export const say = (text) => {
    announce.textContent = cutForSpeech(text, 8 * SpokenLength);
};

// A window's outer size in design pixels, frame and caption bar included; a folded window
// keeps only its caption bar.
const outerSize = (name) => {
    const folded = windows.has(name) && windows.get(name).section.classList.contains('minimized');
    const bar = design.frame + design.bar;
    const rows = !folded && windows.has(name) && windows.get(name).rows;
    return { name, width: windowRows[name].width + 2 * design.frame,
             height: (folded ? 0 : windowRows[name].height) + design.frame + bar, bar,
             caption: design.bar, rowPitch: rows ? rows.rowPitch : 0,
             rowSteps: rows ? rows.rowSteps : 0 };
};

// Whether the user points with a finger, where a control must be in a fingertip's reach.
const coarsePointer = window.matchMedia('(pointer: coarse)');

// The browser's page zoom, where the browser tells it: the browser's window and the screen keep
// their widths in the screen's pixels while the page's CSS pixels grow, so the page is narrower
// than either; and a zoom enlarges the device's pixels per CSS pixel as much, which a side panel
// beside the page does not. 1 where nothing tells.
const pageZoom = () => {
    const widths = [window.outerWidth, window.screen.width].filter((width) => width > 0);
    if (widths.length === 0 || !(window.innerWidth > 0)) {
        return 1;
    }
    const ratio = Math.min(Math.min(...widths) / window.innerWidth, window.devicePixelRatio || 1);
    return ratio > 1.05 ? ratio : 1;
};

// The user's text size against the browser's default of 16 CSS pixels.
const userTextSize = () => parseFloat(getComputedStyle(document.documentElement).fontSize) / 16 || 1;

// The last arrangement, which the tests read.
let placed = null;

// Places the shown windows as the screen and the text size allow.
export function layout() {
    if (stack.length === 0) {
        return;
    }
    placed = arrange({ screen: { width: document.documentElement.clientWidth,
                                 height: window.innerHeight },
                       zoom: userTextSize(), windows: Order.map(outerSize), shown: [...stack],
                       fingers: coarsePointer.matches, pageZoom: pageZoom() });
    desk.classList.toggle('front-alone', !placed.sideBySide);
    desk.classList.toggle('fingers', placed.fingers);
    desk.style.setProperty('--finger', `${FingerReach}px`);
    for (const [kind, pixels] of Object.entries(placed.smallestText || {})) {
        desk.style.setProperty(`--smallest-${kind}`, `${pixels}px`);
    }
    stack.forEach((name, depth) => {
        const { x, y, scale, textZoom, behind, rowSpread, barGrowth } = placed.places[name];
        const section = windows.get(name).section;
        section.style.setProperty('--px', `${scale}px`);
        section.style.setProperty('--row-spread', `${rowSpread}px`);
        section.style.setProperty('--bar-growth', `${barGrowth}px`);
        section.style.setProperty('--text-zoom', String(textZoom));
        section.style.left = `${x}px`;
        section.style.top = `${y}px`;
        section.style.zIndex = String(depth + 1);
        section.classList.toggle('behind', behind);
    });
    desk.style.height = `${placed.height}px`;
    desk.style.width = `${placed.width}px`;
}

export const arrangement = () => placed;
// The shown windows' names from the front to the back.
export const shownFromFront = () => [...stack].reverse();

// The window comes to the front.
function raise(name) {
    const at = stack.indexOf(name);
    if (at >= 0 && at < stack.length - 1) {
        stack.splice(at, 1);
        stack.push(name);
        layout();
    }
}

// Shows the window in front; first is the control that takes the focus when the window comes
// back to the front by the closing of the one before it.
export function show(name, panel, first) {
    panel.first = first;
    windows.set(name, panel);
    stack.push(name);
    desk.append(panel.section);
    if (panel.rows === undefined) {
        panel.rows = markOptionRows(panel);
    }
    // A window behind comes to the front when it is pressed or takes the focus.
    const raiseThis = () => {
        if (panel.section.classList.contains('behind')) {
            raise(name);
        }
    };
    panel.section.addEventListener('pointerdown', raiseThis);
    panel.section.addEventListener('focusin', raiseThis);
    layout();
}

// Closes a window alone, which brings back the one behind it; the focus goes to the input
// window, as the window system activates the window beneath, or where the input window lies
// behind another, to the window in front.
export function closeWindow(name) {
    const panel = windows.get(name);
    if (panel) {
        const hadFocus = panel.section.contains(document.activeElement);
        panel.section.remove();
        windows.delete(name);
        stack.splice(stack.indexOf(name), 1);
        layout();
        const input = windows.get(InputName);
        if (hadFocus && input) {
            const front = input.section.classList.contains('behind')
                ? windows.get(stack[stack.length - 1]) : input;
            front.first.focus({ preventScroll: true });
        }
    }
}

export function closeAll() {
    for (const name of [...windows.keys()]) {
        windows.get(name).section.remove();
        windows.delete(name);
    }
    stack.length = 0;
}

// The window comes to the front and into view, with the focus on the given control.
export function bringForward(name, focus) {
    raise(name);
    windows.get(name).section.scrollIntoView({ block: 'nearest', inline: 'nearest' });
    if (focus) {
        focus.focus({ preventScroll: true });
    }
}

// The texts at their design sizes while drawing runs, as the card's files and print show them.
export function atDesignTextSizes(draw) {
    const floored = desk.classList.contains('front-alone');
    desk.classList.remove('front-alone');
    try {
        return draw();
    } finally {
        desk.classList.toggle('front-alone', floored);
    }
}

window.addEventListener('resize', layout);
coarsePointer.addEventListener('change', layout);
// The text size can change while the page is open; an element a few text lines wide tells.
const textSizeProbe = document.createElement('div');
textSizeProbe.setAttribute('aria-hidden', 'true');
textSizeProbe.style.cssText = 'position: absolute; visibility: hidden; width: 10rem; height: 0';
document.body.append(textSizeProbe);
new ResizeObserver(layout).observe(textSizeProbe);
