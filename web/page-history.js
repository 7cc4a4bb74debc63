// The page's state in its address and in the browser's history: every change of the open
// windows is written into the fragment, a load reads it back, and Back closes the window in
// front, one entry of the history for each window open over the input window.
//
// The fragment is written with history.pushState and replaceState alone, so it never reaches
// the server and never reloads the page.

// Marks the history entries of this page, each with the number of windows open over the input
// window, which is the number of entries of this page below it.
const Key = 'kokoromitoosu';
// How long a move through the history may take to arrive, in milliseconds.
const MoveWait = 1000;

// The page as this module sees it:
//   format: the address format (address.js);
//   current(): the state now, or null when the program has ended;
//   restore(state): opens the windows of a state, closing any others; resolves to whether it
//     could (false when a diagnosis could not be made again);
//   closeFront(): closes the window in front, which is not the input window;
//   unreadable(kind): tells that the address held no state this page can read ('later',
//     'unreadable').
export function followHistory(page) {
    let depth = 0;
    // The changes of the history in the order they were asked for: a move back is done only
    // when its popstate has come, and what was asked after it waits until then.
    let queue = Promise.resolve();
    const later = (change) => {
        queue = queue.then(change, change);
        return queue;
    };
    // Told of the popstate of a move this module made.
    let ownMoveDone = null;
    // A move through the history that ends at its popstate, or after a while where the
    // browser makes none (a history with nothing below).
    const move = (steps) => new Promise((done) => {
        const timer = setTimeout(() => {
            ownMoveDone = null;
            done();
        }, MoveWait);
        ownMoveDone = () => {
            clearTimeout(timer);
            ownMoveDone = null;
            done();
        };
        history.go(steps);
    });

    const base = () => location.href.split('#')[0];
    const addressOf = (state) => (state ? base() + page.format.write(state) : base());
    const mark = (entries) => ({ ...(history.state || {}), [Key]: entries });
    const write = () => history.replaceState(mark(depth), '', addressOf(page.current()));
    const forget = () => {
        depth = 0;
        history.replaceState(mark(0), '', base());
    };

    // The state with only its windows from the back up to the given count over the input
    // window: what the entries below a link's own show.
    function behind(state, count) {
        const open = state.open.slice(state.open.length - count - 1);
        const partial = { open, input: state.input };
        for (const [name, key] of [[page.resultName, 'result'], [page.cardName, 'card']]) {
            if (open.includes(name)) {
                partial[key] = state[key];
            }
        }
        return partial;
    }

    // Opens what the address holds; a link that is not this page's own entry gets the entries
    // below it that Back walks through, down to the input window.
    async function begin() {
        const read = page.format.read(location.hash);
        const own = history.state && Number.isInteger(history.state[Key]);
        if (read.state && await page.restore(read.state)) {
            const over = read.state.open.length - 1;
            if (!own) {
                history.replaceState(mark(0), '', addressOf(behind(read.state, 0)));
                for (let count = 1; count <= over; ++count) {
                    history.pushState(mark(count), '', addressOf(behind(read.state, count)));
                }
            }
            depth = over;
            write();
            return;
        }
        if (read.error || read.state) {
            page.unreadable(read.error || 'unreadable');
        }
        await page.restore(null);
        forget();
    }

    // Back, Forward, or an address typed or followed in this tab.
    async function followUser(landed) {
        if (!Number.isInteger(landed)) {
            await begin();
        } else if (landed < depth && page.current()) {
            // Back: the windows in front close, one for each entry.
            for (; depth > landed; --depth) {
                page.closeFront();
            }
            write();
        } else {
            // Forward, or back into a program that has ended: the entry's own state.
            const read = page.format.read(location.hash);
            if (read.state && await page.restore(read.state)) {
                depth = read.state.open.length - 1;
                history.replaceState(mark(depth), '', location.href);
            } else {
                await page.restore(null);
                forget();
            }
        }
    }

    window.addEventListener('popstate', (event) => {
        if (ownMoveDone) {
            ownMoveDone();
            return;
        }
        const landed = event.state && event.state[Key];
        later(() => followUser(landed));
    });

    return {
        begin: () => later(begin),
        // A window opened over the others: a new entry.
        opened: () => later(() => {
            depth += 1;
            history.pushState(mark(depth), '', addressOf(page.current()));
        }),
        // The texts or the order of the open windows changed.
        changed: () => later(write),
        // A window closed by its close box: the entry that opened it is left, as Back would.
        closed: () => later(async () => {
            await move(-1);
            depth -= 1;
            write();
        }),
        // The program ended: the history goes back to the first entry, which loses its state,
        // so that a reload starts the program anew and Back leaves the site.
        ended: () => later(async () => {
            if (depth > 0) {
                await move(-depth);
            }
            forget();
        }),
    };
}
