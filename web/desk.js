// The desk: the windows shown and where they stand on the screen, and the live line that
// tells a screen reader what happened.
import { design, windowRows } from './design-windows.js';
import { arrange, Gap } from './layout.js';

export const InputName = 'frmMain';
export const ResultName = 'frm診断結果';
export const CardName = 'IDカード';
// The windows in the order the arrangements place them.
const Order = [InputName, ResultName, CardName];

export const desk = document.getElementById('desk');
export const announce = document.getElementById('announce');
// The shown windows' panels by their names.
export const windows = new Map();

export const say = (text) => {
    announce.textContent = text;
};

// A window's outer size in design pixels, frame and caption bar included; a folded window
// keeps only its caption bar.
const outerSize = (name) => ({
    width: windowRows[name].width + 2 * design.frame,
    height: (windows.get(name).section.classList.contains('minimized') ? 0
        : windowRows[name].height) + 2 * design.frame + design.bar,
});

// Places the shown windows at the arrangement that fits the screen best.
export function layout() {
    const shown = Order.filter((name) => windows.has(name));
    if (shown.length === 0) {
        return;
    }
    const room = { width: Math.max(1, document.documentElement.clientWidth - 2 * Gap),
                   height: Math.max(1, window.innerHeight - 2 * Gap) };
    const best = arrange(room, shown.map((name) => outerSize(name)));
    document.documentElement.style.setProperty('--px', `${best.scale}px`);
    shown.forEach((name, at) => {
        const section = windows.get(name).section;
        section.style.left = `${best.places[at].x * best.scale}px`;
        section.style.top = `${best.places[at].y * best.scale}px`;
    });
    desk.style.height = `${best.height * best.scale}px`;
    desk.style.width = `${best.width * best.scale}px`;
}

export function show(name, panel) {
    windows.set(name, panel);
    desk.append(panel.section);
    layout();
}

// Closes a window alone; the focus goes to the input window, as the window system
// activates the window beneath.
export function closeWindow(name) {
    const panel = windows.get(name);
    if (panel) {
        const hadFocus = panel.section.contains(document.activeElement);
        panel.section.remove();
        windows.delete(name);
        layout();
        const input = windows.get(InputName);
        if (hadFocus && input) {
            input.controls.get('姓').focus({ preventScroll: true });
        }
    }
}

export function closeAll() {
    for (const name of [...windows.keys()]) {
        windows.get(name).section.remove();
        windows.delete(name);
    }
}

export function bringForward(section, focus) {
    section.scrollIntoView({ block: 'nearest', inline: 'nearest' });
    if (focus) {
        focus.focus({ preventScroll: true });
    }
}

window.addEventListener('resize', layout);
