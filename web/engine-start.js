// Starting the diagnosis engine: the WebAssembly module, loaded once and seeded from the clock.

// The engine module, seeded; rejects where the browser has no WebAssembly or the module did
// not arrive.
export function startEngine() {
    if (typeof WebAssembly !== 'object' || typeof self.createKokoroEngine !== 'function') {
        return Promise.reject(new Error('no WebAssembly'));
    }
    return self.createKokoroEngine().then((module) => {
        // The page's one random source is seeded from the clock now, once, as the
        // desktop program seeds its own at start.
        module.seedFromClock();
        return module;
    });
}
