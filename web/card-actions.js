// What can be done with an issued card: copy its picture, save it as PNG or PDF, share it, and
// print it at its true size after asking.
import { download, drawCard, FileDotsPerInch, pdfOf, pngAt } from './card.js';
import { cardFileName } from './card-file-name.js';
import { windowRows } from './design-windows.js';
import { atDesignTextSizes, CardName, say } from './desk.js';
import { putCardOnSheet } from './print-sheet.js';
import { ask, tell } from './question.js';

const cardRow = windowRows[CardName];

// The card window's client area drawn at the files' resolution, its texts at their design
// sizes.
const cardPicture = (client) => atDesignTextSizes(() => drawCard(client, FileDotsPerInch));
const cardPng = (client) => pngAt(cardPicture(client), FileDotsPerInch);

export async function copyCard(client) {
    const png = await cardPng(client);
    try {
        await navigator.clipboard.write([new ClipboardItem({ 'image/png': png })]);
        say('IDカードの画像をコピーしました。');
    } catch (error) {
        say('IDカードの画像をコピーできませんでした。');
    }
}

// kind is 'png' or 'pdf'. A file that cannot be made is said so, as the desktop warns.
export async function saveCard(client, kind, codeName) {
    try {
        await document.fonts.ready;
        const canvas = cardPicture(client);
        const blob = kind === 'pdf' ? await pdfOf(canvas, ...cardRow.twips)
            : await pngAt(canvas, FileDotsPerInch);
        download(blob, cardFileName(cardRow.file, codeName, kind));
    } catch (error) {
        // Under the title the card's messages all bear, the print question's among them.
        await tell(cardRow.printQuestionTitle, 'IDカードを保存できませんでした。');
    }
}

// Shares the given text and link with the card's picture, where the browser can share files.
export async function shareCard(client, codeName, text, url) {
    const png = await cardPng(client);
    const file = new File([png], cardFileName(cardRow.file, codeName, 'png'), { type: 'image/png' });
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
    await putCardOnSheet(client);
    window.print();
    return true;
}
