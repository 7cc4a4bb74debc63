// The page: the three windows as panels over the engine module, their keys, their lifecycle,
// the card's copy, save, print and share, and a layout that fits the shown windows to the screen.
'use strict';
(() => {
    const design = self.kokoroDesign;
    const windowRows = Object.fromEntries(design.windows.map((row) => [row.name, row]));
    const InputName = 'frmMain';
    const ResultName = 'frm診断結果';
    const CardName = 'IDカード';
    // The window frame on each side and the caption bar, in design pixels; the frame is the
    // outer width's share that the title labels are widened by.
    const Frame = 2;
    const Bar = 22;
    const Gap = 8;
    const LongPress = 500;

    const desk = document.getElementById('desk');
    const announce = document.getElementById('announce');
    const windows = new Map();
    let engine = null;
    let engineFailed = false;

    const element = (tag, attributes = {}, text) => {
        const made = document.createElement(tag);
        for (const [name, value] of Object.entries(attributes)) {
            if (value !== undefined && value !== null) {
                made.setAttribute(name, value);
            }
        }
        if (text !== undefined) {
            made.textContent = text;
        }
        return made;
    };
    // A caption as a screen reader should say it: without its access-key mark, its leading
    // bullet and its closing colon.
    const spokenCaption = (caption) =>
        caption.replace(/&(.)/g, '$1').replace(/^●/, '').replace(/[：:]$/, '');
    const spokenText = (caption, text) =>
        text === '' ? spokenCaption(caption) : `${spokenCaption(caption)} ${text}`;

    const startEngine = () => {
        if (typeof WebAssembly !== 'object' || typeof self.createKokoroEngine !== 'function') {
            return Promise.reject(new Error('no WebAssembly'));
        }
        return self.createKokoroEngine().then((module) => {
            // The page's one random source is seeded from the clock now, once, as the
            // desktop program seeds its own at start.
            module.seedFromClock();
            engine = module;
            return module;
        });
    };
    const engineReady = startEngine().then(() => true, () => {
        engineFailed = true;
        const line = document.getElementById('no-wasm');
        if (typeof WebAssembly === 'object') {
            // The browser has WebAssembly, but the engine did not arrive.
            line.textContent = 'ココロミトオスの診断のプログラムを読み込めませんでした。' +
                'ネットワークにつないで、ページを読み込み直してください。';
        }
        line.hidden = false;
        desk.hidden = true;
        return false;
    });

    // A window's panel: frame, caption bar with its buttons, and the client area's controls
    // in the order of the given names (the tab order), each in its design box and stacked as
    // the design lists them, front first.
    function makeWindow(row, order, { label, onClose }) {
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
                section.style.width = folded ? `calc(var(--px) * ${row.width})` : '';
                minimize.setAttribute('aria-expanded', String(!folded));
                minimize.setAttribute('aria-label', folded ? '元に戻す' : '最小化');
                minimize.title = minimize.getAttribute('aria-label');
                layout();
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
            const key = control.index >= 0 ? `${control.name}/${control.index}` : control.name;
            const made = makeControl(row, control);
            made.style.zIndex = String(row.controls.length - depth);
            controls.set(key, made);
            if (control.kind === 'frame') {
                frames.set(control.name, made);
            }
        });
        const placed = new Set();
        const place = (key) => {
            const made = controls.get(key);
            const control = row.controls.find((one) =>
                (one.index >= 0 ? `${one.name}/${one.index}` : one.name) === key);
            if (control.kind === 'option') {
                frames.get(control.frame).append(made);
            } else {
                client.append(made);
            }
            placed.add(key);
        };
        for (const key of order) {
            place(key);
            // A frame's options follow it.
            const frame = row.controls.find((one) => one.name === key && one.kind === 'frame');
            if (frame) {
                frame.options.forEach((_, index) => place(`${frame.group}/${index}`));
            }
        }
        for (const key of controls.keys()) {
            if (!placed.has(key)) {
                place(key);
            }
        }
        return { section, client, controls, close };
    }

    function makeControl(windowRow, control) {
        const data = { 'data-name': control.name };
        if (control.index >= 0) {
            data['data-index'] = String(control.index);
        }
        switch (control.kind) {
        case 'label':
        case 'result':
        case 'cardline':
            return element('div', { ...data, class: control.kind === 'label' ? 'label' : control.kind,
                                    id: `${windowRow.name}-${control.name}` }, control.text);
        case 'textbox': {
            const caption = windowRow.controls.find((one) => one.name === control.caption);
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
            const frame = windowRow.controls.find((one) => one.name === control.frame);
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
                const key = control.text[mark + 1];
                // Alt and the key press it (the card's keys); told, not left to accesskey,
                // whose modifiers differ from browser to browser.
                button.setAttribute('aria-keyshortcuts', `Alt+${key.toUpperCase()}`);
                button.append(control.text.slice(0, mark), element('u', {}, key),
                              control.text.slice(mark + 2));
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

    // The arrangements the shown windows can take: one column, one row, or the input window
    // beside a column of the others; the one whose scale is largest wins, never above 1.
    function layout() {
        const shown = [InputName, ResultName, CardName].filter((name) => windows.has(name));
        if (shown.length === 0) {
            return;
        }
        const size = (name) => ({
            width: windowRows[name].width + 2 * Frame,
            height: (windows.get(name).section.classList.contains('minimized') ? 0
                : windowRows[name].height) + 2 * Frame + Bar,
        });
        const sizes = shown.map(size);
        const availableWidth = Math.max(1, document.documentElement.clientWidth - 2 * Gap);
        const availableHeight = Math.max(1, window.innerHeight - 2 * Gap);
        const arrangements = [];
        const column = (items, x, y) => {
            let top = y;
            return items.map((item) => {
                const at = { x, y: top };
                top += item.height + Gap;
                return at;
            });
        };
        const extent = (items, places) => ({
            width: Math.max(...items.map((item, at) => places[at].x + item.width)),
            height: Math.max(...items.map((item, at) => places[at].y + item.height)),
        });
        arrangements.push(column(sizes, 0, 0));
        let left = 0;
        arrangements.push(sizes.map((item) => {
            const at = { x: left, y: 0 };
            left += item.width + Gap;
            return at;
        }));
        if (sizes.length === 3) {
            const right = sizes[0].width + Gap;
            arrangements.push([{ x: 0, y: 0 }, ...column(sizes.slice(1), right, 0)]);
        }
        let best = null;
        for (const places of arrangements) {
            const { width, height } = extent(sizes, places);
            const scale = Math.min(1, availableWidth / width, availableHeight / height);
            // At equal scales the lower arrangement wins: side by side where there is room.
            if (!best || scale > best.scale + 1e-9 ||
                (scale > best.scale - 1e-9 && height < best.height)) {
                best = { places, scale, width, height };
            }
        }
        document.documentElement.style.setProperty('--px', `${best.scale}px`);
        shown.forEach((name, at) => {
            const section = windows.get(name).section;
            section.style.left = `${best.places[at].x * best.scale}px`;
            section.style.top = `${best.places[at].y * best.scale}px`;
        });
        desk.style.height = `${best.height * best.scale}px`;
        desk.style.width = `${best.width * best.scale}px`;
    }

    function show(name, panel) {
        windows.set(name, panel);
        desk.append(panel.section);
        layout();
    }

    // Closes a window alone; the focus goes to the input window, as the window system
    // activates the window beneath.
    function closeWindow(name) {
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

    function bringForward(section, focus) {
        section.scrollIntoView({ block: 'nearest', inline: 'nearest' });
        if (focus) {
            focus.focus({ preventScroll: true });
        }
    }

    // ---- the input window ----
    function openInputWindow() {
        const row = windowRows[InputName];
        const panel = makeWindow(row, ['タイトル影', 'タイトル', '説明文', 'Label1', '姓', 'Label2', '名',
                                       'Frame1', 'Frame2', 'Frame3', '診断', '終了'],
                                 { label: row.controls.find((one) => one.name === 'タイトル').text,
                                   onClose: endProgram });
        // Load: the titles span the window's outer width, the client and the frame on both sides.
        for (const name of ['タイトル', 'タイトル影']) {
            panel.controls.get(name).style.width = `calc(var(--px) * ${row.width + 2 * Frame})`;
        }
        panel.controls.get('診断').addEventListener('click', diagnose);
        panel.controls.get('終了').addEventListener('click', endProgram);
        panel.section.addEventListener('keydown', (event) => {
            // While an input method composes, Enter and Esc are its own.
            if (event.isComposing || event.keyCode === 229) {
                return;
            }
            if (event.key === 'Escape') {
                event.preventDefault();
                endProgram();
                return;
            }
            // Enter is the default button's, unless another button has the focus, which Enter
            // presses itself.
            if (event.key === 'Enter' &&
                !event.altKey && !event.ctrlKey && !event.metaKey &&
                !(event.target instanceof HTMLButtonElement)) {
                event.preventDefault();
                diagnose();
            }
        });
        show(InputName, panel);
        panel.controls.get('姓').focus({ preventScroll: true });
    }

    const selectedIndex = (group) => {
        const checked = desk.querySelector(`input[name="${InputName}-${group}"]:checked`);
        return checked ? Number(checked.value) : -1;
    };

    async function diagnose() {
        await engineReady;
        const input = windows.get(InputName);
        if (!engine || !input) {
            return;
        }
        const texts = engine.diagnose(input.controls.get('姓').value, input.controls.get('名').value,
                                      selectedIndex('性別'), selectedIndex('何系'), selectedIndex('性格'));
        if (texts.length !== 5) {
            announce.textContent = '診断できませんでした。もう一度「診断」を押してください。';
            return;
        }
        presentDiagnosis(texts);
    }

    // ---- the result window ----
    function presentDiagnosis(texts) {
        let panel = windows.get(ResultName);
        if (!panel) {
            panel = makeWindow(windowRows[ResultName],
                               ['タイトル', 'Label1', '本名', 'Label2', 'あだ名', 'Label3', '必殺技',
                                'Label4', 'コードネーム', 'Label5', '名言', 'End', 'カード発行'],
                               { onClose: () => closeWindow(ResultName) });
            panel.section.setAttribute('role', 'region');
            panel.controls.get('End').addEventListener('click', endProgram);
            panel.controls.get('カード発行').addEventListener('click', issueCard);
            panel.section.addEventListener('keydown', (event) => {
                if (isCopyKey(event) && !String(window.getSelection())) {
                    event.preventDefault();
                    copyText(resultsText());
                }
            });
            show(ResultName, panel);
        }
        resultRows().forEach(({ result }, at) => {
            result.textContent = texts[at];
            result.title = texts[at];
        });
        announce.textContent = `診断結果。${resultsText().replace(/\n/g, '。')}`;
        bringForward(panel.section, panel.controls.get('End'));
    }

    // The result labels with their captions, in the order of the diagnosis's texts.
    function resultRows() {
        const panel = windows.get(ResultName);
        const row = windowRows[ResultName];
        return row.controls.filter((one) => one.kind === 'result').sort((a, b) => a.row - b.row)
            .map((one) => ({
                result: panel.controls.get(one.name),
                caption: panel.controls.get(row.controls.find((c) => c.captionOf === one.name).name),
            }));
    }
    // The result labels' texts by their names.
    const shownDiagnosis = () => Object.fromEntries(resultRows().map(({ result }) =>
        [result.dataset.name, result.textContent]));
    const resultsText = () => resultRows().map(({ result, caption }) =>
        caption.textContent + result.textContent).join('\n');

    // ---- the ID card window ----
    let codeName = '';

    async function issueCard() {
        const shown = shownDiagnosis();
        const gender = selectedIndex('性別');
        const row = windowRows[CardName];
        let panel = windows.get(CardName);
        const isNew = !panel;
        if (isNew) {
            panel = makeWindow(row, ['コードネーム', '名前', 'ニックネーム', '技能', '名言', '性別', '顔', '印刷'],
                               { onClose: () => closeWindow(CardName) });
            const print = panel.controls.get('印刷');
            print.addEventListener('click', printCard);
            wireCard(panel);
        }
        for (const line of row.controls.filter((one) => one.kind === 'cardline')) {
            const label = panel.controls.get(line.name);
            const text = shown[line.takenFrom];
            label.textContent = line.prefix + text;
            label.title = label.textContent;
            label.setAttribute('aria-label', spokenText(line.prefix, text));
        }
        codeName = shown['コードネーム'];
        // Male first, then Okama; every other value is a woman's card.
        const genderRow = row.genders[gender === 0 ? 0 : gender === 1 ? 1 : 2];
        const genderLabel = panel.controls.get('性別');
        genderLabel.textContent = genderRow.text;
        genderLabel.setAttribute('aria-label', spokenText('性別', genderRow.text));
        const image = panel.controls.get('顔').querySelector('img');
        image.alt = genderRow.description;
        image.removeAttribute('aria-label');
        // The portrait is loaded before the card shows.
        await new Promise((done) => {
            image.onload = image.onerror = done;
            image.src = genderRow.picture;
        });
        if (isNew) {
            show(CardName, panel);
        }
        bringForward(panel.section, panel.controls.get('印刷'));
    }

    function cardPicture(dotsPerInch) {
        return self.kokoroCard.drawCard(windows.get(CardName).client, dotsPerInch);
    }
    const cardFileName = (extension) => {
        const safe = codeName.replace(/[\\/:*?"<>|\u0000-\u001f]/g, '_').trim();
        return safe ? `IDカード_${safe}.${extension}` : `IDカード.${extension}`;
    };
    const cardTwips = () => [windowRows[CardName].width * 15, windowRows[CardName].height * 15];

    async function copyCard() {
        const png = await self.kokoroCard.pngAt(cardPicture(self.kokoroCard.FileDotsPerInch),
                                                self.kokoroCard.FileDotsPerInch);
        try {
            await navigator.clipboard.write([new ClipboardItem({ 'image/png': png })]);
            announce.textContent = 'IDカードの画像をコピーしました。';
        } catch (error) {
            announce.textContent = 'IDカードの画像をコピーできませんでした。';
        }
    }
    async function saveCard(kind) {
        await document.fonts.ready;
        const canvas = cardPicture(self.kokoroCard.FileDotsPerInch);
        const blob = kind === 'pdf' ? await self.kokoroCard.pdfOf(canvas, ...cardTwips())
            : await self.kokoroCard.pngAt(canvas, self.kokoroCard.FileDotsPerInch);
        self.kokoroCard.download(blob, cardFileName(kind));
    }
    async function shareCard() {
        const png = await self.kokoroCard.pngAt(cardPicture(self.kokoroCard.FileDotsPerInch),
                                                self.kokoroCard.FileDotsPerInch);
        const file = new File([png], cardFileName('png'), { type: 'image/png' });
        const shared = { title: 'ココロミトオス', text: resultsText() || shownCardText() };
        if (navigator.canShare && navigator.canShare({ ...shared, files: [file] })) {
            shared.files = [file];
        }
        try {
            await navigator.share(shared);
        } catch (error) {
            // The user cancelled the share sheet; nothing is lost.
        }
    }
    const shownCardText = () => windowRows[CardName].controls.filter((one) => one.kind === 'cardline')
        .map((one) => windows.get(CardName).controls.get(one.name).textContent).join('\n');

    // 印刷 asks as on the desktop; OK prints the card's picture at its true size.
    async function printCard() {
        const row = windowRows[CardName];
        if (!await ask(row.printQuestionTitle, row.printQuestion)) {
            return;
        }
        await document.fonts.ready;
        const image = document.getElementById('print-card');
        const canvas = cardPicture(self.kokoroCard.FileDotsPerInch);
        await new Promise((done) => {
            image.onload = image.onerror = done;
            image.src = canvas.toDataURL('image/png');
        });
        window.print();
        const print = windows.get(CardName) && windows.get(CardName).controls.get('印刷');
        if (print) {
            print.focus();
        }
    }

    // A modal question with OK and Cancel, OK first and the default; Esc is Cancel.
    function ask(title, text) {
        return new Promise((answer) => {
            const dialog = element('dialog', { class: 'question', 'aria-labelledby': 'question-title',
                                               'aria-describedby': 'question-text' });
            dialog.append(element('h2', { id: 'question-title' }, title),
                          element('p', { id: 'question-text' }, text));
            const answers = element('div', { class: 'answers' });
            const ok = element('button', { type: 'button', autofocus: '' }, 'OK');
            const cancel = element('button', { type: 'button' }, 'キャンセル');
            answers.append(ok, cancel);
            dialog.append(answers);
            let result = false;
            ok.addEventListener('click', () => { result = true; dialog.close(); });
            cancel.addEventListener('click', () => dialog.close());
            dialog.addEventListener('close', () => {
                dialog.remove();
                answer(result);
            });
            document.body.append(dialog);
            dialog.showModal();
            ok.focus();
        });
    }

    // The card's menu, by the context-menu event (right click, the menu key), Shift+F10 or a
    // long press.
    function openCardMenu(x, y) {
        closeMenus();
        const menu = element('div', { class: 'menu', role: 'menu', 'aria-label': 'IDカード',
                                      id: 'カードメニュー' });
        const items = [['画像として保存…', () => saveCard('png')],
                       ['PDFとして保存…', () => saveCard('pdf')],
                       ['コピー', copyCard]];
        if (navigator.share) {
            items.push(['共有…', shareCard]);
        }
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
            const at = all.indexOf(document.activeElement);
            if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
                event.preventDefault();
                const step = event.key === 'ArrowDown' ? 1 : all.length - 1;
                all[(at + step) % all.length].focus();
            } else if (event.key === 'Escape' || event.key === 'Tab') {
                event.preventDefault();
                closeMenus();
                const print = windows.get(CardName) && windows.get(CardName).controls.get('印刷');
                if (print) {
                    print.focus();
                }
            }
        });
        document.body.append(menu);
        const box = menu.getBoundingClientRect();
        menu.style.left = `${Math.max(0, Math.min(x, window.innerWidth - box.width))}px`;
        menu.style.top = `${Math.max(0, Math.min(y, window.innerHeight - box.height))}px`;
        menu.querySelector('[role="menuitem"]').focus();
    }
    function closeMenus() {
        document.querySelectorAll('.menu').forEach((menu) => menu.remove());
    }
    document.addEventListener('pointerdown', (event) => {
        if (!event.target.closest('.menu')) {
            closeMenus();
        }
    });

    const copyText = (text) => navigator.clipboard.writeText(text).catch(() => {
        announce.textContent = '結果をコピーできませんでした。';
    });

    const isCopyKey = (event) => (event.ctrlKey || event.metaKey) && !event.altKey &&
        (event.key === 'c' || event.key === 'C' || event.key === 'Insert');

    function wireCard(panel) {
        const client = panel.client;
        client.addEventListener('contextmenu', (event) => {
            event.preventDefault();
            openCardMenu(event.clientX, event.clientY);
        });
        let pressTimer = null;
        let pressAt = null;
        client.addEventListener('pointerdown', (event) => {
            if (event.pointerType === 'mouse') {
                return;
            }
            pressAt = { x: event.clientX, y: event.clientY };
            clearTimeout(pressTimer);
            pressTimer = setTimeout(() => {
                pressTimer = null;
                openCardMenu(pressAt.x, pressAt.y);
            }, LongPress);
        });
        const cancelPress = (event) => {
            if (pressTimer && (event.type !== 'pointermove' ||
                Math.hypot(event.clientX - pressAt.x, event.clientY - pressAt.y) > 10)) {
                clearTimeout(pressTimer);
                pressTimer = null;
            }
        };
        for (const type of ['pointerup', 'pointercancel', 'pointermove']) {
            client.addEventListener(type, cancelPress);
        }
        panel.section.addEventListener('keydown', (event) => {
            if (isCopyKey(event)) {
                event.preventDefault();
                copyCard();
            } else if (event.key === 'ContextMenu' || (event.key === 'F10' && event.shiftKey)) {
                event.preventDefault();
                const box = client.getBoundingClientRect();
                openCardMenu(box.left + box.width / 2, box.top + box.height / 2);
            } else if (event.altKey && (event.key === 'p' || event.key === 'P')) {
                event.preventDefault();
                printCard();
            }
        });
    }

    // ---- the end, and a new start ----
    function endProgram() {
        closeMenus();
        for (const name of [...windows.keys()]) {
            windows.get(name).section.remove();
            windows.delete(name);
        }
        desk.hidden = true;
        const ended = document.getElementById('ended');
        ended.hidden = false;
        document.getElementById('again').focus();
    }
    document.getElementById('again').addEventListener('click', () => {
        document.getElementById('ended').hidden = true;
        desk.hidden = engineFailed;
        openInputWindow();
    });

    window.addEventListener('resize', layout);

    if ('serviceWorker' in navigator && location.protocol !== 'file:') {
        window.addEventListener('load', () => {
            navigator.serviceWorker.register('service-worker.js').catch(() => {});
        });
    }

    openInputWindow();

    // What the tests read: the shown windows with their boxes on the screen.
    self.kokoroPage = {
        ready: engineReady,
        shownWindows: () => [...windows.entries()].map(([name, panel]) => {
            const box = panel.section.getBoundingClientRect();
            return { name, x: box.left, y: box.top, width: box.width, height: box.height };
        }),
    };
})();
