#!/usr/bin/python3
"""Writes the site's own address into its page, for the preview of a shared link.

    web/tools/share-address.py SITE_DIR [URL]

Open Graph takes og:url and og:image only as absolute addresses, which a page meant for any
path of any host cannot know. Given the address the site will be served from (URL, or the
environment's KOKORO_WEB_URL), this adds both to SITE_DIR/index.html, the image being the
512-pixel icon; without one it leaves them out, and a shared link shows the title and the
description alone. Run it before web/tools/precache.py, which lists the page as it is then.
"""
import html
import os
import sys
import urllib.parse
from pathlib import Path

MARKER_START = "<!-- share address:"
IMAGE = "icon-512.png"


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: web/tools/share-address.py SITE_DIR [URL]")
    page = Path(sys.argv[1]) / "index.html"
    address = sys.argv[2] if len(sys.argv) == 3 else os.environ.get("KOKORO_WEB_URL", "")
    if not address:
        print("share-address: no KOKORO_WEB_URL: the page names no image for a shared link")
        return
    parts = urllib.parse.urlsplit(address)
    if parts.scheme not in ("http", "https") or not parts.netloc:
        sys.exit(f"share-address: {address!r} is not an absolute http(s) address")
    text = page.read_text(encoding="utf-8")
    start = text.find(MARKER_START)
    if start < 0:
        sys.exit(f"share-address: {page} has no line starting {MARKER_START}")
    end = text.index("-->", start) + len("-->")
    folder = address if address.endswith("/") else address + "/"
    tags = "\n".join(f'<meta property="{name}" content="{html.escape(value)}">' for name, value in (
        ("og:url", folder),
        ("og:image", urllib.parse.urljoin(folder, IMAGE)),
        ("og:image:width", "512"),
        ("og:image:height", "512"),
        ("og:image:alt", "ココロミトオスのアイコン"),
    ))
    page.write_text(text[:start] + tags + text[end:], encoding="utf-8")
    print(f"share-address: the page's shared link points at {folder}")


if __name__ == "__main__":
    main()
