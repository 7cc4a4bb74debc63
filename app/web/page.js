// The page's glue: loads the program with a progress bar, hands it the fonts it fetched, and
// carries an input method's text from a hidden text element to the program's focused box.
'use strict';

(function () {
    const canvas = document.getElementById('screen');
    const loading = document.getElementById('loading');
    const progress = document.getElementById('progress');
    const show = (id) => { document.getElementById(id).hidden = false; };

    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
        loading.hidden = true;
        canvas.hidden = true;
        show('no-webassembly');
        return;
    }

    // The bar counts the bytes of the program and the fonts as they arrive, whatever the
    // transfer's compression; its maximum is their size as files.
    let arrived = 0;
    const plainFetch = window.fetch.bind(window);
    const countedFetch = async (resource, init) => {
        const response = await plainFetch(resource, init);
        if (!response.ok || !response.body) {
            return response;
        }
        const reader = response.body.getReader();
        const counted = new ReadableStream({
            async pull(controller) {
                const { done, value } = await reader.read();
                if (done) {
                    controller.close();
                    return;
                }
                arrived += value.byteLength;
                progress.value = Math.min(arrived, progress.max);
                controller.enqueue(value);
            },
        });
        return new Response(counted, { status: response.status, statusText: response.statusText,
                                       headers: response.headers });
    };
    window.fetch = countedFetch;

    // Fetched as files of their own, so the browser keeps them apart from the program.
    const fontFiles = ['ipagp.ttf', 'ipamp.ttf'];
    const fonts = Promise.all(fontFiles.map(async (name) => {
        const response = await countedFetch('fonts/' + name);
        if (!response.ok) {
            throw new Error(`fonts/${name}: ${response.status}`);
        }
        return [name, new Uint8Array(await response.arrayBuffer())];
    }));

    // The program's box that has the focus takes typed text: the browser's focus then goes to
    // this element, where input methods compose and phone keyboards send their text. The
    // browser edits only an element it lays out, so it lies beside the canvas, over its corner,
    // and hands the keys and the clipboard's events on to the canvas, where the program
    // listens; what the program takes does nothing more here.
    const text = document.createElement('input');
    text.type = 'text';
    text.id = 'text-input';
    text.setAttribute('aria-hidden', 'true');
    text.autocomplete = 'off';
    text.spellcheck = false;
    text.style.cssText = 'position:absolute;left:0;top:0;width:1px;height:1px;opacity:0;' +
        'border:0;padding:0;margin:0;';
    canvas.after(text);
    const passOn = (event, copy) => {
        if (!canvas.dispatchEvent(copy)) {
            event.preventDefault();
        }
    };
    for (const type of ['keydown', 'keyup']) {
        text.addEventListener(type, (event) => passOn(event, new KeyboardEvent(type, event)));
    }
    for (const type of ['copy', 'cut', 'paste']) {
        text.addEventListener(type, (event) => passOn(event, new ClipboardEvent(type, {
            clipboardData: event.clipboardData, bubbles: true, cancelable: true })));
    }

    let module = null;
    let wantsText = false;
    let composing = false;
    const placeFocus = () => {
        if (wantsText && document.activeElement !== text) {
            text.focus({ preventScroll: true });
        } else if (!wantsText && document.activeElement === text) {
            canvas.focus({ preventScroll: true });
        }
    };
    window.kokoroPage = {
        textWanted(wanted) {
            wantsText = wanted;
            placeFocus();
        },
        // While a question box waits in the program, its answer comes as a promise.
        async shownWindows() {
            return module && module.shownWindows ? JSON.parse(await module.shownWindows()) : null;
        },
        programEnded() {
            canvas.hidden = true;
            show('ended');
        },
    };
    // A click on the canvas gives it the browser's focus; the box keeps the text.
    canvas.addEventListener('pointerup', () => setTimeout(placeFocus));

    const clear = () => { text.value = ''; };
    text.addEventListener('compositionstart', () => { composing = true; });
    text.addEventListener('compositionupdate', (event) => {
        if (module) {
            module.composeText(event.data || '');
        }
    });
    text.addEventListener('compositionend', (event) => {
        composing = false;
        if (module) {
            module.commitText(event.data || '');
        }
        clear();
    });
    // Text that comes without a composition: an input method's commit, a phone keyboard's
    // word, a character the program's own keys did not take.
    text.addEventListener('input', (event) => {
        if (composing || event.isComposing) {
            return;
        }
        if (module && event.data) {
            module.commitText(event.data);
        }
        clear();
    });

    const loader = QtLoader({
        canvasElements: [canvas],
        showLoader: () => {
            loading.hidden = false;
        },
        showCanvas: () => {
            loading.hidden = true;
            canvas.hidden = false;
            return canvas;
        },
        showExit: () => {
            loading.hidden = true;
            canvas.hidden = true;
            show('failed');
        },
        showError: () => {
            loading.hidden = true;
            canvas.hidden = true;
            show('failed');
        },
    });
    // The fonts go into the program's file system before it starts, where it registers them.
    self.moduleConfig.preRun = [(instance) => {
        module = instance;
        instance.addRunDependency('fonts');
        fonts.then((files) => {
            instance.FS.mkdir('/fonts');
            for (const [name, bytes] of files) {
                instance.FS.writeFile('/fonts/' + name, bytes);
            }
            instance.removeRunDependency('fonts');
        }, (error) => {
            console.error(error);
            instance.removeRunDependency('fonts');
        });
    }];
    loader.loadEmscriptenModule('kokoromitoosu');
})();
