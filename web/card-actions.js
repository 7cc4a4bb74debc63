// What can be done with an issued card: copy its picture, save it as PNG or PDF, share it, and
// print it at its true size after asking.
import { download, drawCard, FileDotsPerInch, pdfOf, pngAt } from './card.js';
import { windowRows } from './design-windows.js';
import { CardName, say } from './desk.js';
import { ask } from './question.js';

const cardRow = windowRows[CardName];

// The card window's client area drawn at the files' resolution.
const cardPicture = (client) => drawCard(client, FileDotsPerInch);
const cardPng = (client) => pngAt(cardPicture(client), FileDotsPerInch);

export const cardFileName = (codeName, extension) => {
    const safe = codeName.replace(/[\\/:*?"<>|\u0000-\u001f]/g, '_').trim();
    return safe ? `IDカード_${safe}.${extension}` : `IDカード.${extension}`;
};
const cardTwips = () => [cardRow.width * 15, cardRow.height * 15];

export async function copyCard(client) {
    const png = await cardPng(client);
    try {
        await navigator.clipboard.write([new ClipboardItem({ 'image/png': png })]);
        say('IDカードの画像をコピーしました。');
    } catch (error) {
        say('IDカードの画像をコピーできませんでした。');
    }
}

// kind is 'png' or 'pdf'.
export async function saveCard(client, kind, codeName) {
    await document.fonts.ready;
    const canvas = cardPicture(client);
    const blob = kind === 'pdf' ? await pdfOf(canvas, ...cardTwips())
        : await pngAt(canvas, FileDotsPerInch);
    download(blob, cardFileName(codeName, kind));
}

// Shares the given text and link with the card's picture, where the browser can share files.
export async function shareCard(client, codeName, text, url) {
    const png = await cardPng(client);
    const file = new File([png], cardFileName(codeName, 'png'), { type: 'image/png' });
    const shared = { title: 'ココロミトオス', text, url };
    if (navigator.canShare && navigator.canShare({ ...shared, files: [file] })) {
        shared.files = [file];
    }
    try {
        await navigator.share(shared);
    } catch (error) {
        // The user cancelled the share sheet; nothing is lost.
    }
}

// 印刷 asks as on the desktop; OK prints the card's picture at its true size. Resolves to
// whether it printed.
export async function printCard(client) {
    if (!await ask(cardRow.printQuestionTitle, cardRow.printQuestion)) {
        return false;
    }
    await document.fonts.ready;
    const image = document.getElementById('print-card');
    const canvas = cardPicture(client);
    await new Promise((done) => {
        image.onload = image.onerror = done;
        image.src = canvas.toDataURL('image/png');
    });
    window.print();
    return true;
}
