// The windows as panels built from the design: frame, caption bar with its buttons, and the
// client area's controls in their design boxes, in the tab order given.

export const design = self.kokoroDesign;
export const windowRows = Object.fromEntries(design.windows.map((row) => [row.name, row]));

export const element = (tag, attributes = {}, text) => {
    const node = document.createElement(tag);
    for (const [name, value] of Object.entries(attributes)) {
        if (value !== undefined && value !== null) {
            node.setAttribute(name, value);
        }
    }
    if (text !== undefined) {
        node.textContent = text;
    }
    return node;
};
// A caption as a screen reader should say it, as the desktop says it: without a closing "(&P)"
// (the key is told as the button's shortcut), its other access-key marks, its leading bullet
// and its closing colon.
export const spokenCaption = (caption) =>
    caption.replace(/\(&[^&)]\)$/u, '').replace(/&(.)/gsu, '$1').replace(/^●/, '')
        .replace(/[：:]$/, '');
export const spokenText = (caption, text) =>
    text === '' ? spokenCaption(caption) : `${spokenCaption(caption)} ${text}`;

// What separates the repeats of a caption that repeats one phrase: two ideographic spaces.
const RepeatGap = '\u3000\u3000';

const keyOf = (control) => control.index >= 0 ? `${control.name}/${control.index}` : control.name;

// A window's panel: frame, caption bar with its buttons, and the client area's controls in the
// design's order (as a screen reader reads them and Tab walks them), each in its design box and
// stacked as the design lists them, front first. onFold is told when the window folds or
// unfolds.
export function makeWindow(row, { label, onClose, onFold }) {
    const section = element('section', { class: 'window', id: row.name,
                                          'aria-labelledby': `${row.name}-caption` });
    if (label) {
        section.removeAttribute('aria-labelledby');
        section.setAttribute('aria-label', label);
    }
    const bar = element('div', { class: 'caption-bar' });
    bar.append(element('h2', { id: `${row.name}-caption` }, row.caption));
    const close = element('button', { type: 'button', class: 'close-box', 'aria-label': '閉じる',
                                      title: '閉じる' }, '×');
    close.addEventListener('click', onClose);
    // A window that can be minimized folds to its caption bar, and unfolds again.
    if (row.titleBar.split(' ').includes('minimize')) {
        const minimize = element('button', { type: 'button', class: 'minimize-box',
                                             'aria-label': '最小化', title: '最小化',
                                             'aria-expanded': 'true' }, '_');
        minimize.addEventListener('click', () => {
            const folded = section.classList.toggle('minimized');
            minimize.setAttribute('aria-expanded', String(!folded));
            minimize.setAttribute('aria-label', folded ? '元に戻す' : '最小化');
            minimize.title = minimize.getAttribute('aria-label');
            if (onFold) {
                onFold(folded);
            }
        });
        bar.append(minimize);
    }
    bar.append(close);
    const client = element('div', { class: 'client', 'data-width': row.width,
                                    'data-height': row.height });
    section.append(bar, client);
    const controls = new Map();
    const frames = new Map();
    row.controls.forEach((control, depth) => {
        const node = makeControl(row, control);
        node.style.zIndex = String(row.controls.length - depth);
        controls.set(keyOf(control), node);
        if (control.kind === 'frame') {
            frames.set(control.name, node);
        }
    });
    const placed = new Set();
    const place = (key) => {
        const node = controls.get(key);
        const control = row.controls.find((candidate) => keyOf(candidate) === key);
        if (control.kind === 'option') {
            frames.get(control.frame).append(node);
        } else {
            client.append(node);
        }
        placed.add(key);
    };
    for (const key of row.order) {
        place(key);
        // A frame's options follow it.
        const frame = row.controls.find((candidate) => candidate.name === key && candidate.kind === 'frame');
        if (frame) {
            frame.options.forEach((_, index) => place(`${frame.group}/${index}`));
        }
    }
    for (const key of controls.keys()) {
        if (!placed.has(key)) {
            place(key);
        }
    }
    pressByKeys(section, row, controls);
    return { section, client, controls, close };
}

// Alt and a button's access key press the button, as on the desktop; told, not left to
// accesskey, whose modifiers differ from browser to browser.
function pressByKeys(section, row, controls) {
    const keyed = row.controls.filter((control) => control.keys).map((control) => ({
        key: control.keys.replace(/^Alt\+/, '').toLowerCase(), button: controls.get(keyOf(control)) }));
    if (keyed.length === 0) {
        return;
    }
    section.addEventListener('keydown', (event) => {
        if (!event.altKey || event.ctrlKey || event.metaKey) {
            return;
        }
        const pressed = keyed.find(({ key }) => event.key.toLowerCase() === key);
        if (pressed) {
            event.preventDefault();
            pressed.button.click();
        }
    });
}

function makeControl(windowRow, control) {
    const data = { 'data-name': control.name };
    if (control.index >= 0) {
        data['data-index'] = String(control.index);
    }
    switch (control.kind) {
    case 'result': {
        // Labelled by its caption, as the desktop's caption is the result's buddy.
        const caption = windowRow.controls.find((candidate) => candidate.captionOf === control.name);
        return element('div', { ...data, class: 'result', id: `${windowRow.name}-${control.name}`,
                                role: 'definition',
                                'aria-labelledby': caption && `${windowRow.name}-${caption.name}` },
                       control.text);
    }
    case 'label':
    case 'cardline':
        return element('div', { ...data, class: control.kind === 'label' ? 'label' : control.kind,
                                id: `${windowRow.name}-${control.name}`,
                                role: control.captionOf ? 'term' : undefined }, control.text);
    case 'textbox': {
        const caption = windowRow.controls.find((candidate) => candidate.name === control.caption);
        return element('input', { ...data, type: 'text', id: `${windowRow.name}-${control.name}`,
                                  value: control.text, autocomplete: 'off', spellcheck: 'false',
                                  'aria-label': spokenCaption(caption.text) });
    }
    case 'frame': {
        const frame = element('fieldset', { ...data, role: 'radiogroup',
                                            'aria-label': control.text });
        frame.append(element('legend', { 'aria-hidden': 'true' }, control.text),
                     element('div', { class: 'frame-line' }));
        return frame;
    }
    case 'option': {
        const frame = windowRow.controls.find((candidate) => candidate.name === control.frame);
        const option = element('label', { ...data, class: 'option' });
        const radio = element('input', { type: 'radio', name: `${windowRow.name}-${control.name}`,
                                         value: String(control.index),
                                         'aria-label': spokenText(frame.text, control.text) });
        radio.checked = control.index === 0;
        option.append(radio, element('span', { 'aria-hidden': 'true' }, control.text));
        return option;
    }
    case 'button': {
        const button = element('button', { ...data, type: 'button', class: 'command',
                                            'aria-label': control.spokenName ||
                                                spokenCaption(control.text) });
        const mark = control.text.indexOf('&');
        if (mark >= 0 && mark + 1 < control.text.length) {
            if (control.keys) {
                button.setAttribute('aria-keyshortcuts', control.keys);
            }
            button.append(control.text.slice(0, mark), element('u', {}, control.text[mark + 1]),
                          control.text.slice(mark + 2));
        } else if (control.text.includes(RepeatGap)) {
            // A caption of repeats: a line that has no room for the next one ends before it,
            // never inside it.
            control.text.split(RepeatGap).forEach((piece, index) => {
                button.append(...(index ? [RepeatGap] : []), element('span', { class: 'repeat' }, piece));
            });
        } else {
            button.textContent = control.text;
        }
        return button;
    }
    case 'picture': {
        const picture = element('div', { ...data, class: 'picture' });
        picture.append(element('img', { alt: '', 'aria-label': control.spokenName }));
        return picture;
    }
    default:
        return element('div', data);
    }
}
