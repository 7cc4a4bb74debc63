// The sheet the browser prints, by 印刷 or by its own Print: the open card's picture at its
// true size, drawn anew whenever a card is issued; with no card open, the windows as they are.
import { drawCard, FileDotsPerInch } from './card.js';
import { atDesignTextSizes } from './desk.js';

const sheet = document.getElementById('print-card');
// The sheet's size while a card is on it, the card's true size (design.css); the windows print
// on the browser's own paper.
const pageSize = new CSSStyleSheet();
document.adoptedStyleSheets = [...document.adoptedStyleSheets, pageSize];
function sizeSheet(onCard) {
    const root = getComputedStyle(document.documentElement);
    const size = ['--card-print-width', '--card-print-height']
        .map((name) => root.getPropertyValue(name).trim()).join(' ');
    pageSize.replaceSync(onCard ? `@page { size: ${size}; margin: 0; }` : '');
}
// Counts the card's changes, so that a drawing finished after a later change is dropped.
let version = 0;
let drawn = Promise.resolve();

// Puts the card of the given client area on the sheet; resolves once its picture is there.
export function putCardOnSheet(client) {
    const mine = ++version;
    drawn = document.fonts.ready.then(() => new Promise((done) => {
        if (mine !== version || !client.isConnected) {
            done();
            return;
        }
        sheet.onload = sheet.onerror = () => {
            if (mine === version) {
                sizeSheet(true);
                document.documentElement.classList.add('card-on-sheet');
            }
            done();
        };
        sheet.src = atDesignTextSizes(() => drawCard(client, FileDotsPerInch)).toDataURL('image/png');
    }));
    return drawn;
}

// No card is open: the sheet shows the windows again.
export function clearSheet() {
    ++version;
    sizeSheet(false);
    document.documentElement.classList.remove('card-on-sheet');
    sheet.removeAttribute('src');
}

// Resolves once the card last put on the sheet is there.
export const sheetDrawn = () => drawn;
