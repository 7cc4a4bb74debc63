// The page: the program's life over the engine module, from the input window through the
// diagnosis and the card to the end and a new start.
import { copyCard, printCard, saveCard, shareCard } from './card-actions.js';
import { closeMenus, onMenuRequest, openMenu } from './card-menu.js';
import { makeWindow, spokenText, windowRows } from './design-windows.js';
import { bringForward, CardName, closeAll, closeWindow, desk, InputName, layout, ResultName, say,
         show, windows } from './desk.js';
import { startEngine } from './engine-start.js';
import { Frame } from './layout.js';

let engine = null;
let engineFailed = false;

const engineReady = startEngine().then((module) => {
    engine = module;
    return true;
}, () => {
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

// ---- the input window ----
function openInputWindow() {
    const row = windowRows[InputName];
    const panel = makeWindow(row, ['タイトル影', 'タイトル', '説明文', 'Label1', '姓', 'Label2', '名',
                                   'Frame1', 'Frame2', 'Frame3', '診断', '終了'],
                             { label: row.controls.find((one) => one.name === 'タイトル').text,
                               onClose: endProgram, onFold: layout });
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
    const { texts } = engine.diagnose(input.controls.get('姓').value, input.controls.get('名').value,
                                  selectedIndex('性別'), selectedIndex('何系'), selectedIndex('性格'));
    if (texts.length !== 5) {
        say('診断できませんでした。もう一度「診断」を押してください。');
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
    say(`診断結果。${resultsText().replace(/\n/g, '。')}`);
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

const copyText = (text) => navigator.clipboard.writeText(text).catch(() => {
    say('結果をコピーできませんでした。');
});

const isCopyKey = (event) => (event.ctrlKey || event.metaKey) && !event.altKey &&
    (event.key === 'c' || event.key === 'C' || event.key === 'Insert');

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
        panel.controls.get('印刷').addEventListener('click', printShownCard);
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

const cardClient = () => windows.get(CardName).client;
const focusPrint = () => {
    const card = windows.get(CardName);
    if (card) {
        card.controls.get('印刷').focus();
    }
};
const shownCardText = () => windowRows[CardName].controls.filter((one) => one.kind === 'cardline')
    .map((one) => windows.get(CardName).controls.get(one.name).textContent).join('\n');

async function printShownCard() {
    if (await printCard(cardClient())) {
        focusPrint();
    }
}

function openCardMenu(x, y) {
    const items = [['画像として保存…', () => saveCard(cardClient(), 'png', codeName)],
                   ['PDFとして保存…', () => saveCard(cardClient(), 'pdf', codeName)],
                   ['コピー', () => copyCard(cardClient())]];
    if (navigator.share) {
        items.push(['共有…', () => shareCard(cardClient(), codeName,
                                             resultsText() || shownCardText())]);
    }
    openMenu(x, y, items, focusPrint);
}

function wireCard(panel) {
    const client = panel.client;
    onMenuRequest(client, openCardMenu);
    panel.section.addEventListener('keydown', (event) => {
        if (isCopyKey(event)) {
            event.preventDefault();
            copyCard(client);
        } else if (event.key === 'ContextMenu' || (event.key === 'F10' && event.shiftKey)) {
            event.preventDefault();
            const box = client.getBoundingClientRect();
            openCardMenu(box.left + box.width / 2, box.top + box.height / 2);
        } else if (event.altKey && (event.key === 'p' || event.key === 'P')) {
            event.preventDefault();
            printShownCard();
        }
    });
}

// ---- the end, and a new start ----
function endProgram() {
    closeMenus();
    closeAll();
    desk.hidden = true;
    document.getElementById('ended').hidden = false;
    document.getElementById('again').focus();
}
document.getElementById('again').addEventListener('click', () => {
    document.getElementById('ended').hidden = true;
    desk.hidden = engineFailed;
    openInputWindow();
});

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
