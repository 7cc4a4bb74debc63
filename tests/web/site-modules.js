// The site's ES modules imported under node, on a node with or without module detection.
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL } = require('node:url');

// Debian 12's node (18) reads a .js file as CommonJS unless a package.json above it says
// "type": "module", and the site ships none: its scripts are imported from a copy that has one.
const copies = new Map();

function moduleCopy(site) {
    if (!copies.has(site)) {
        const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'kokoro-site-modules-'));
        for (const name of fs.readdirSync(site).filter((file) => file.endsWith('.js'))) {
            fs.copyFileSync(path.join(site, name), path.join(folder, name));
        }
        fs.writeFileSync(path.join(folder, 'package.json'), '{ "type": "module" }\n');
        process.once('exit', () => fs.rmSync(folder, { recursive: true, force: true }));
        copies.set(site, folder);
    }
    return copies.get(site);
}

// The module NAME of the site's folder SITE, as import() gives it.
function importSiteModule(site, name) {
    return import(pathToFileURL(path.join(moduleCopy(site), name)).href);
}

module.exports = { importSiteModule };
