// A modal question with OK and Cancel, and a modal message with OK alone, as the desktop's
// message boxes ask and tell.
import { element } from './design-windows.js';
import { say } from './desk.js';

// Resolves to true for OK, false for Cancel; OK comes first and is the default, Esc is Cancel.
export function ask(title, text) {
    return messageBox(title, text, true);
}

// Resolves once the message is closed, by OK or Esc.
export function tell(title, text) {
    return messageBox(title, text, false);
}

// An alert dialog, which a screen reader says with its text as the focus enters it, as it
// says the desktop's message box; on closing, the focus goes back where it was before the
// dialog leaves the page.
function messageBox(title, text, withCancel) {
    return new Promise((answer) => {
        const opener = document.activeElement;
        const dialog = element('dialog', { class: 'question', role: 'alertdialog',
                                           'aria-modal': 'true',
                                           'aria-labelledby': 'question-title',
                                           'aria-describedby': 'question-text' });
        dialog.append(element('h2', { id: 'question-title' }, title),
                      element('p', { id: 'question-text' }, text));
        const answers = element('div', { class: 'answers' });
        const ok = element('button', { type: 'button', autofocus: '' }, 'OK');
        const cancel = element('button', { type: 'button' }, 'キャンセル');
        answers.append(ok);
        if (withCancel) {
            answers.append(cancel);
        }
        dialog.append(answers);
        let result = false;
        ok.addEventListener('click', () => { result = true; dialog.close(); });
        cancel.addEventListener('click', () => dialog.close());
        dialog.addEventListener('close', () => {
            if (opener instanceof HTMLElement && opener.isConnected) {
                opener.focus({ preventScroll: true });
            }
            dialog.remove();
            answer(result);
        });
        // The live line keeps what it last told, the results among them: the page beneath turns
        // inert while the dialog is open and back again after, and a screen reader would tell
        // that line anew.
        say('');
        document.body.append(dialog);
        dialog.showModal();
        ok.focus();
    });
}
