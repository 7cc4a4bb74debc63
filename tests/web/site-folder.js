// The web page's folder that scripts/web.sh lays out: KOKORO_WEB_SITE, or the one the host
// build names with the project's version (build/web-site.sh).
'use strict';
const fs = require('node:fs');
const path = require('node:path');

const repository = path.resolve(__dirname, '../..');

function siteFolder() {
    if (process.env.KOKORO_WEB_SITE) return path.resolve(process.env.KOKORO_WEB_SITE);
    const names = path.join(repository, 'build', 'web-site.sh');
    let text;
    try {
        text = fs.readFileSync(names, 'utf8');
    } catch {
        throw new Error(`${names} is missing: run scripts/web.sh first, or set KOKORO_WEB_SITE`);
    }
    const siteName = /^site_name=(.+)$/m.exec(text);
    if (!siteName) throw new Error(`${names} names no site`);
    return path.join(repository, 'build-web', siteName[1]);
}

module.exports = { siteFolder };
