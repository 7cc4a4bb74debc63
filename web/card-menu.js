// The card's menu: opened by the context-menu event (right click, the menu key), Shift+F10 or a
// long press, walked with the arrow keys, closed by Esc, Tab or a press elsewhere.
import { element } from './design-windows.js';

// How long a touch must stay put to open the menu, in milliseconds, and how far it may move.
const LongPress = 500;
const LongPressSlack = 10;

export function closeMenus() {
    document.querySelectorAll('.menu').forEach((menu) => menu.remove());
}

// The open menu's element and the area it was opened over, with the point of the opening as
// fractions of that area, so that the menu follows the area when the screen turns.
let opened = null;

// Places the menu at the point, kept inside the screen.
function place(menu, x, y) {
    const box = menu.getBoundingClientRect();
    menu.style.left = `${Math.max(0, Math.min(x, window.innerWidth - box.width))}px`;
    menu.style.top = `${Math.max(0, Math.min(y, window.innerHeight - box.height))}px`;
}

// After the windows are laid out anew for the screen's new size: the menu moves to its point
// on its area, or closes where the area is gone or off the screen.
function follow() {
    if (!opened || !opened.menu.isConnected) {
        return;
    }
    const box = opened.area.getBoundingClientRect();
    const onScreen = box.width > 0 && box.bottom > 0 && box.right > 0 &&
        box.top < window.innerHeight && box.left < window.innerWidth;
    if (!opened.area.isConnected || !onScreen) {
        closeMenus();
        return;
    }
    place(opened.menu, box.left + opened.point.x * box.width, box.top + opened.point.y * box.height);
}
window.addEventListener('resize', () => requestAnimationFrame(follow));

// Opens the menu at the given point over area with items of [text, act]; onLeave is told when
// the keyboard leaves the menu without choosing.
export function openMenu(area, x, y, items, onLeave) {
    closeMenus();
    const menu = element('div', { class: 'menu', role: 'menu', 'aria-label': 'IDカード',
                                  id: 'カードメニュー' });
    for (const [text, act] of items) {
        const item = element('button', { type: 'button', role: 'menuitem', tabindex: '-1' }, text);
        item.addEventListener('click', () => {
            closeMenus();
            act();
        });
        menu.append(item);
    }
    menu.addEventListener('keydown', (event) => {
        const all = [...menu.querySelectorAll('[role="menuitem"]')];
        const focused = all.indexOf(document.activeElement);
        if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
            event.preventDefault();
            const step = event.key === 'ArrowDown' ? 1 : all.length - 1;
            all[(focused + step) % all.length].focus();
        } else if (event.key === 'Escape' || event.key === 'Tab') {
            event.preventDefault();
            closeMenus();
            onLeave();
        }
    });
    document.body.append(menu);
    const box = area.getBoundingClientRect();
    opened = { menu, area, point: { x: box.width ? (x - box.left) / box.width : 0,
                                 y: box.height ? (y - box.top) / box.height : 0 } };
    place(menu, x, y);
    menu.querySelector('[role="menuitem"]').focus();
}

// Calls open with a point when the menu is asked for over area: the context-menu event, or a
// touch or pen held still.
export function onMenuRequest(area, open) {
    area.addEventListener('contextmenu', (event) => {
        event.preventDefault();
        open(event.clientX, event.clientY);
    });
    let pressTimer = null;
    let pressAt = null;
    area.addEventListener('pointerdown', (event) => {
        if (event.pointerType === 'mouse') {
            return;
        }
        pressAt = { x: event.clientX, y: event.clientY };
        clearTimeout(pressTimer);
        pressTimer = setTimeout(() => {
            pressTimer = null;
            open(pressAt.x, pressAt.y);
        }, LongPress);
    });
    const cancelPress = (event) => {
        if (pressTimer && (event.type !== 'pointermove' ||
            Math.hypot(event.clientX - pressAt.x, event.clientY - pressAt.y) > LongPressSlack)) {
            clearTimeout(pressTimer);
            pressTimer = null;
        }
    };
    for (const type of ['pointerup', 'pointercancel', 'pointermove']) {
        area.addEventListener(type, cancelPress);
    }
}

document.addEventListener('pointerdown', (event) => {
    if (!event.target.closest('.menu')) {
        closeMenus();
    }
});
