// Runs a test program built for the browser under node, and ends with the program's status.
'use strict';
const fs = require('fs');
const path = require('path');

const [program, ...args] = process.argv.slice(2);
const createInstance = require(path.resolve(program));
createInstance({
    arguments: args,
    // Handed over whole: emscripten 3.1.6 would fetch() a file name, which node's fetch refuses.
    wasmBinary: fs.readFileSync(path.resolve(program).replace(/\.js$/, '.wasm')),
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    quit: (status) => process.exit(status),
    onAbort: (reason) => {
        console.error(`aborted: ${reason}`);
        process.exit(134);
    },
}).catch((error) => {
    console.error(error);
    process.exit(1);
});
