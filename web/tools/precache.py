#!/usr/bin/python3
"""Writes the site's service worker with the list of files it keeps for offline use.

    web/tools/precache.py SITE_DIR

Run it last, once every other file of the site is in place: it lists every file under
SITE_DIR (but the worker itself) with the SHA-256 of its contents, which the worker checks
each fetched file against, and names the worker's cache after a digest of their names and
contents, so that a changed file makes a new worker, which the browser then installs in place
of the old one. The same files make the same worker.
"""
import hashlib
import json
import sys
import urllib.parse
from pathlib import Path

WORKER = "service-worker.js"
TEMPLATE = Path(__file__).resolve().parents[1] / WORKER
PLACEHOLDER = "const Precache = { version: 'unbuilt', files: [] };"


def site_files(site):
    return sorted(path.relative_to(site).as_posix() for path in site.rglob("*")
                  if path.is_file() and path.relative_to(site).as_posix() != WORKER)


def digest_of(site, name):
    return hashlib.sha256((site / name).read_bytes()).hexdigest()


def version_of(files):
    digest = hashlib.sha256()
    for name, contents in files:
        digest.update(name.encode() + b"\0" + contents.encode() + b"\0")
    return digest.hexdigest()[:16]


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: web/tools/precache.py SITE_DIR")
    site = Path(sys.argv[1])
    if not (site / "index.html").is_file():
        sys.exit(f"precache: {site} holds no index.html: lay the site out first")
    template = TEMPLATE.read_text(encoding="utf-8")
    if template.count(PLACEHOLDER) != 1:
        sys.exit(f"precache: {TEMPLATE} has lost its line {PLACEHOLDER}")
    files = [(name, digest_of(site, name)) for name in site_files(site)]
    precache = {"version": version_of(files),
                "files": [{"file": urllib.parse.quote(name), "sha256": contents}
                          for name, contents in files]}
    line = "const Precache = " + json.dumps(precache, ensure_ascii=True) + ";"
    (site / WORKER).write_text(template.replace(PLACEHOLDER, line), encoding="utf-8")
    print(f"precache: {len(files)} files, version {precache['version']}")


if __name__ == "__main__":
    main()
