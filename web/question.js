// A modal question with OK and Cancel, as the desktop's message box asks it.
import { element } from './design-windows.js';

// Resolves to true for OK, false for Cancel; OK comes first and is the default, Esc is Cancel.
export function ask(title, text) {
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
