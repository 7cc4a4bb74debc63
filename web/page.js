// The page: the program's life over the engine module, from the input window through the
// diagnosis and the card to the end and a new start, kept in the page's address.
import { addressFormat } from './address.js';
import { copyCard, printCard, saveCard, shareCard } from './card-actions.js';
import { closeMenus, onMenuRequest, openMenu } from './card-menu.js';
import { design, makeWindow, spokenText, windowRows } from './design-windows.js';
import { bringForward, CardName, closeAll, closeWindow, cutForSpeech, desk, InputName, layout,
         ResultName, say, show, shownFromFront, shownPart, windows } from './desk.js';
import { startEngine } from './engine-start.js';
import { followHistory } from './page-history.js';
import { clearSheet, putCardOnSheet } from './print-sheet.js';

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

// What made the result window's texts, { profile, draws }, and the card's, { profile, draws,
// gender, texts }, while they are open.
let shownResult = null;
let shownCard = null;

const Groups = ['性別', '何系', '性格'];
const inputFrames = windowRows[InputName].controls.filter((control) => control.kind === 'frame');
const addressInFragment = addressFormat({
    windows: [InputName, ResultName, CardName],
    choiceCounts: Groups.map((group) => inputFrames.find((frame) => frame.group === group).options.length),
});
const pageHistory = followHistory({
    format: addressInFragment,
    resultName: ResultName,
    cardName: CardName,
    current: () => (windows.has(InputName) ? {
        open: shownFromFront(), input: readProfile(),
        result: shownResult && { profile: shownResult.profile, draws: shownResult.draws },
        card: shownCard && { profile: shownCard.profile, draws: shownCard.draws,
                             gender: shownCard.gender },
    } : null),
    restore,
    closeFront,
    unreadable: (kind) => tellAboutAddress(kind === 'later'
        ? 'このリンクは新しい版のココロミトオスで作られたため、この版では開けませんでした。'
        : 'このリンクは途中で切れているか書き換えられているため、診断結果を開けませんでした。'),
});

// A window raised by a press or by the focus moving into it: the address keeps the new order.
let orderInAddress = '';
function keepOrder() {
    const order = shownFromFront().join(' ');
    if (order !== orderInAddress && windows.has(InputName)) {
        orderInAddress = order;
        pageHistory.changed();
    }
}

const addressNote = document.getElementById('address-note');
function tellAboutAddress(line) {
    addressNote.textContent = line;
    addressNote.hidden = line === '';
}

// ---- the input window ----
function openInputWindow() {
    const row = windowRows[InputName];
    const panel = makeWindow(row, { label: row.controls.find((control) => control.name === 'タイトル').text,
                               onClose: endProgram, onFold: layout });
    // Load: the titles span the window's outer width, the client and the frame on both sides.
    for (const name of ['タイトル', 'タイトル影']) {
        panel.controls.get(name).style.width = `calc(var(--px) * ${row.width + 2 * design.frame})`;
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
    show(InputName, panel, panel.controls.get('姓'));
    panel.controls.get('姓').focus({ preventScroll: true });
}

const selectedIndex = (group) => {
    const checked = desk.querySelector(`input[name="${InputName}-${group}"]:checked`);
    return checked ? Number(checked.value) : -1;
};

const nameBox = (name) => windows.get(InputName).controls.get(name);
function readProfile() {
    const [gender, leaning, temperament] = Groups.map(selectedIndex);
    return { surname: nameBox('姓').value, givenName: nameBox('名').value, gender, leaning,
             temperament };
}
function writeProfile(profile) {
    nameBox('姓').value = profile.surname;
    nameBox('名').value = profile.givenName;
    [profile.gender, profile.leaning, profile.temperament].forEach((option, groupIndex) => {
        desk.querySelector(`input[name="${InputName}-${Groups[groupIndex]}"][value="${option}"]`).checked = true;
    });
}
const diagnosisOf = (profile, draws) => engine.diagnoseFromDraws(profile.surname,
    profile.givenName, profile.gender, profile.leaning, profile.temperament, draws);

async function diagnose() {
    await engineReady;
    if (!engine || !windows.has(InputName)) {
        return;
    }
    const profile = readProfile();
    const { texts, draws } = engine.diagnose(profile.surname, profile.givenName, profile.gender,
                                             profile.leaning, profile.temperament);
    if (texts.length !== 5) {
        say('診断できませんでした。もう一度「診断」を押してください。');
        return;
    }
    tellAboutAddress('');
    const isNew = !windows.has(ResultName);
    shownResult = { profile, draws };
    presentDiagnosis(texts);
    if (isNew) {
        pageHistory.opened();
    } else {
        pageHistory.changed();
    }
}

// ---- the result window ----
function presentDiagnosis(texts) {
    let panel = windows.get(ResultName);
    if (!panel) {
        panel = makeWindow(windowRows[ResultName], { onClose: () => closeByBox(ResultName) });
        panel.section.setAttribute('role', 'region');
        panel.controls.get('End').addEventListener('click', endProgram);
        panel.controls.get('カード発行').addEventListener('click', issueCard);
        panel.section.addEventListener('keydown', (event) => {
            if (isCopyKey(event) && !String(window.getSelection())) {
                event.preventDefault();
                copyText(resultsText());
            }
        });
        show(ResultName, panel, panel.controls.get('End'));
    }
    diagnosisTexts = texts;
    resultRows().forEach(({ result }, index) => {
        result.textContent = shownPart(texts[index]);
        result.title = result.textContent;
    });
    // Each result cut to what a listener can follow, so that every one of the five is told.
    say(`診断結果。${resultRows().map(({ caption }, index) =>
        caption.textContent + cutForSpeech(texts[index])).join('。')}`);
    bringForward(ResultName, panel.controls.get('End'));
}

// The result labels with their captions, in the order of the diagnosis's texts.
function resultRows() {
    const panel = windows.get(ResultName);
    const row = windowRows[ResultName];
    return row.controls.filter((control) => control.kind === 'result').sort((a, b) => a.row - b.row)
        .map((control) => ({
            result: panel.controls.get(control.name),
            caption: panel.controls.get(row.controls.find((label) => label.captionOf === control.name).name),
        }));
}
// The last diagnosis's five texts, whole; the labels show as much of them as their boxes can.
let diagnosisTexts = [];
// The result labels' names and captions in the order of the diagnosis's texts, by the design.
const resultDesign = windowRows[ResultName].controls.filter((control) => control.kind === 'result')
    .sort((a, b) => a.row - b.row).map((control) => ({
        name: control.name,
        caption: windowRows[ResultName].controls.find((label) => label.captionOf === control.name).text,
    }));
// The diagnosis's texts by their result labels' names.
const shownDiagnosis = () => Object.fromEntries(resultDesign.map(({ name }, index) =>
    [name, diagnosisTexts[index]]));
const resultsText = () => resultDesign.map(({ caption }, index) =>
    caption + diagnosisTexts[index]).join('\n');
const textsByName = (texts) => Object.fromEntries(resultDesign.map(({ name }, index) => [name, texts[index]]));
// A diagnosis's texts as the result window shows them, each after its caption.
const captionedTexts = (texts) => resultDesign.map(({ caption }, index) => caption + texts[index]).join('\n');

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
    const isNew = !windows.has(CardName);
    const texts = resultDesign.map(({ name }) => shown[name]);
    await showCard(shown, gender);
    shownCard = { ...shownResult, gender, texts };
    if (isNew) {
        pageHistory.opened();
    } else {
        pageHistory.changed();
    }
}

// Fills the card from the result labels' texts by their names and the gender, and shows it.
async function showCard(shown, gender) {
    const row = windowRows[CardName];
    let panel = windows.get(CardName);
    const isNew = !panel;
    if (isNew) {
        panel = makeWindow(row, { onClose: () => closeByBox(CardName) });
        panel.controls.get('印刷').addEventListener('click', printShownCard);
        wireCard(panel);
    }
    for (const line of row.controls.filter((control) => control.kind === 'cardline')) {
        const label = panel.controls.get(line.name);
        const text = shown[line.takenFrom];
        label.textContent = line.prefix + shownPart(text);
        label.title = label.textContent;
        speak(label, spokenText(line.prefix, cutForSpeech(text)));
    }
    codeName = shown['コードネーム'];
    // Male first, then Okama; every other value is a woman's card.
    const genderRow = row.genders[gender === 0 ? 0 : gender === 1 ? 1 : 2];
    const genderLabel = panel.controls.get('性別');
    genderLabel.textContent = genderRow.text;
    speak(genderLabel, spokenText('性別', genderRow.text));
    // Named as the desktop names it, and described by its gender's portrait.
    const image = panel.controls.get('顔').querySelector('img');
    image.alt = row.controls.find((control) => control.kind === 'picture').spokenName;
    image.removeAttribute('aria-label');
    speakBeside(image, `${CardName}-顔-description`).textContent = genderRow.description;
    image.setAttribute('aria-describedby', `${CardName}-顔-description`);
    // The portrait is loaded before the card shows.
    await new Promise((done) => {
        image.onload = image.onerror = done;
        image.src = genderRow.picture;
    });
    if (isNew) {
        show(CardName, panel, panel.controls.get('印刷'));
    }
    bringForward(CardName, panel.controls.get('印刷'));
    putCardOnSheet(panel.client);
}

// A screen reader's line beside a shown element, which it reads in the element's place.
function speakBeside(shown, id) {
    let line = shown.nextElementSibling;
    if (!line || !line.classList.contains('spoken')) {
        line = document.createElement('span');
        line.className = 'hidden spoken';
        shown.after(line);
    }
    if (id) {
        line.id = id;
    }
    return line;
}
// A card's label is read as the desktop's screen reader reads it: its caption without the
// bullet and the colon, then its text; the drawn text is left to the eye.
function speak(label, spoken) {
    label.setAttribute('aria-hidden', 'true');
    speakBeside(label).textContent = spoken;
}

const cardClient = () => windows.get(CardName).client;
const focusPrint = () => {
    const card = windows.get(CardName);
    if (card) {
        card.controls.get('印刷').focus();
    }
};

async function printShownCard() {
    if (await printCard(cardClient())) {
        focusPrint();
    }
}

// The card's menu shares the card, its texts and the link that brings them back; where the
// browser cannot share, it copies the link.
function openCardMenu(x, y) {
    const items = [['画像として保存…', () => saveCard(cardClient(), 'png', codeName)],
                   ['PDFとして保存…', () => saveCard(cardClient(), 'pdf', codeName)],
                   ['コピー', () => copyCard(cardClient())]];
    if (navigator.share) {
        items.push(['共有…', () => shareCard(cardClient(), codeName,
                                             captionedTexts(shownCard.texts), location.href)]);
    } else {
        items.push(['リンクをコピー', copyLink]);
    }
    openMenu(cardClient(), x, y, items, focusPrint);
}
const copyLink = () => navigator.clipboard.writeText(location.href).then(
    () => say('リンクをコピーしました。'), () => say('リンクをコピーできませんでした。'));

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
        }
    });
}

// ---- closing, the end, and a new start ----
function forgetWindow(name) {
    if (name === ResultName) {
        shownResult = null;
    } else if (name === CardName) {
        shownCard = null;
        clearSheet();
    }
}
function closeByBox(name) {
    closeWindow(name);
    forgetWindow(name);
    pageHistory.closed();
}
// Back: the window in front closes, with any question or menu over it.
function closeFront() {
    closeQuestions();
    closeMenus();
    const name = shownFromFront().find((shown) => shown !== InputName);
    if (name) {
        closeWindow(name);
        forgetWindow(name);
    }
}
const closeQuestions = () => document.querySelectorAll('dialog.question').forEach((question) => question.close());

function endProgram() {
    closeQuestions();
    closeMenus();
    closeAll();
    shownResult = null;
    shownCard = null;
    clearSheet();
    tellAboutAddress('');
    desk.hidden = true;
    document.getElementById('ended').hidden = false;
    document.getElementById('again').focus();
    pageHistory.ended();
}
function startAgain() {
    document.getElementById('ended').hidden = true;
    desk.hidden = engineFailed;
    openInputWindow();
}
document.getElementById('again').addEventListener('click', startAgain);

// Opens the windows of a state read from the address, back to front, each diagnosis made again
// from its draws; with no state, the input window alone.
async function restore(state) {
    if (!windows.has(InputName)) {
        startAgain();
    }
    for (const name of [ResultName, CardName]) {
        closeWindow(name);
        forgetWindow(name);
    }
    if (!state) {
        return true;
    }
    const result = state.result && diagnosisOf(state.result.profile, state.result.draws);
    const card = state.card && diagnosisOf(state.card.profile, state.card.draws);
    if ((result && result.length !== 5) || (card && card.length !== 5)) {
        return false;
    }
    writeProfile(state.input);
    for (const name of [...state.open].reverse()) {
        if (name === ResultName) {
            shownResult = { ...state.result };
            presentDiagnosis(result);
        } else if (name === CardName) {
            await showCard(textsByName(card), state.card.gender);
            shownCard = { ...state.card, texts: card };
        } else {
            bringForward(InputName, nameBox('姓'));
        }
    }
    return true;
}

if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    window.addEventListener('load', () => {
        navigator.serviceWorker.register('service-worker.js').catch(() => {});
    });
}

openInputWindow();
// The address's state once the engine can make its texts again.
const ready = engineReady.then(async (started) => {
    if (started) {
        await pageHistory.begin();
        // Only now: until the address is read, the page's state is not yet its own.
        desk.addEventListener('pointerdown', keepOrder);
        desk.addEventListener('focusin', keepOrder);
    }
    return started;
});

// What the tests read: the shown windows with their boxes on the screen.
self.kokoroPage = {
    ready,
    shownWindows: () => [...windows.entries()].map(([name, panel]) => {
        const box = panel.section.getBoundingClientRect();
        return { name, x: box.left, y: box.top, width: box.width, height: box.height };
    }),
};
