// A modal question with OK and Cancel, and a modal message with OK alone, as the desktop's
// message boxes ask and tell.
import { element } from './design-windows.js';

// Resolves to true for OK, false for Cancel; OK comes first and is the default, Esc is Cancel.
export function ask(title, text) {
    return messageBox(title, text, true);
}

// Resolves once the message is closed, by OK or Esc.
export function tell(title, text) {
    return messageBox(title, text, false);
}

function messageBox(title, text, withCancel) {
    return new Promise((answer) => {
        const dialog = element('dialog', { class: 'question', 'aria-labelledby': 'question-title',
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
            dialog.remove();
            answer(result);
        });
        document.body.append(dialog);
        dialog.showModal();
        ok.focus();
    });
}
