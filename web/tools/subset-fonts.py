#!/usr/bin/python3
"""Cuts the web page's two fonts out of Debian's IPA P Mincho and IPA P Gothic.

    web/tools/subset-fonts.py SITE_DIR [--fonts FOLDER] [--sources FOLDER]

writes into SITE_DIR/fonts/:
    kokoro-mincho.woff2, kokoro-gothic.woff2   the two cut-down fonts, WOFF2
    fonts.css        their @font-face rules, limited by unicode-range to what they hold
    characters.txt   the characters they hold, one line of text
    LICENSE.txt      the IPA Font License Agreement v1.0 they come under
    README.txt       where the original fonts are and how to put them back
    subset-fonts.py  this program, which made them

The fonts hold every character that the program's own sources contain (the engine's
catalogues, the windows' texts, the page's texts) and printable ASCII, so that a window, a
result or the card never needs another font; a character that a user types beyond them falls
back to the system's Japanese fonts through unicode-range. The result depends only on the
sources and the original fonts: the same input makes the same bytes.

A cut-down font is a derived program under the IPA licence (Article 3): it is named without
the original's name, keeps the licence, and comes with this program and the way back to the
original, which README.txt gives.

Needs Debian's python3-fonttools and python3-brotli.
"""
import argparse
import shutil
import sys
from pathlib import Path

try:
    from fontTools import subset
    from fontTools.ttLib import TTFont
except ImportError:
    sys.exit("subset-fonts: needs Debian's python3-fonttools and python3-brotli "
             "(apt-get install python3-fonttools python3-brotli); run it with /usr/bin/python3")

SOURCE_ROOT = Path(__file__).resolve().parents[2]

# The sources whose characters the fonts must hold, relative to the repository; sorted globs
# keep the result independent of the file system's order.
SOURCE_GLOBS = [
    "engine/*.cpp", "engine/*.h",
    "design/*.h", "design/*.cpp",
    "ui/*.cpp", "ui/*.h",
    "web/*.html", "web/*.js", "web/*.css", "web/engine/*.js",
]

# (original file, Debian package, original family, the cut-down font's family, its file stem)
FONTS = [
    ("ipafont-mincho/ipamp.ttf", "fonts-ipafont-mincho", "IPAPMincho",
     "Kokoro Mincho", "kokoro-mincho"),
    ("ipafont-gothic/ipagp.ttf", "fonts-ipafont-gothic", "IPAPGothic",
     "Kokoro Gothic", "kokoro-gothic"),
]

LICENCE_FILE = "/usr/share/doc/{package}/copyright"


def gathered_characters(root):
    """Every character of the sources and printable ASCII, without control characters."""
    characters = {chr(code) for code in range(0x20, 0x7F)}
    for pattern in SOURCE_GLOBS:
        for path in sorted(root.glob(pattern)):
            characters.update(path.read_text(encoding="utf-8"))
    return sorted(c for c in characters if ord(c) >= 0x20 and not 0x7F <= ord(c) < 0xA0)


def unicode_ranges(characters):
    """The characters as the shortest list of CSS unicode-range spans: a font claims only what
    it maps, so that the browser looks for any other character in the next font."""
    spans = []
    for code in sorted(ord(c) for c in characters):
        if spans and spans[-1][1] == code - 1:
            spans[-1][1] = code
        else:
            spans.append([code, code])
    return ", ".join(f"U+{a:X}" if a == b else f"U+{a:X}-{b:X}" for a, b in spans)


def rename(font, family, original, version):
    """Gives the font a name of its own: none of its names may hold the original's."""
    postscript = family.replace(" ", "")
    names = {
        1: family,
        2: "Regular",
        3: f"{postscript}-{version}-subset",
        4: family,
        5: f"Version {version}",
        6: postscript,
        10: "A subset cut for the web page of ココロミトオス; README.txt beside it says from what",
    }
    table = font["name"]
    kept = {0, 13, 14}  # the copyright and the licence stay as they are
    table.names = [n for n in table.names if n.nameID in kept and n.platformID == 3]
    for name_id, text in names.items():
        table.setName(text, name_id, 3, 1, 0x409)
    for name in table.names:
        if name.nameID not in kept and ("IPA" in name.toUnicode() or original in name.toUnicode()):
            raise SystemExit(f"subset-fonts: name {name.nameID} still holds the original's name")


def cut(original_file, characters, family, original, out_file):
    options = subset.Options()
    options.flavor = "woff2"
    # Browsers on phones and on Linux draw these outlines unhinted; the hints would double
    # the bytes.
    options.hinting = False
    # The page sets its text horizontally: the vertical forms and metrics are not needed.
    options.layout_features = ["ccmp"]
    options.drop_tables += ["vhea", "vmtx"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    font = TTFont(original_file, recalcTimestamp=False)
    version = font["name"].getDebugName(5).removeprefix("Version ")
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in characters])
    subsetter.subset(font)
    rename(font, family, original, version)
    font.flavor = "woff2"
    font.save(out_file, reorderTables=True)
    return version, {chr(code) for code in font.getBestCmap()}


def licence_text(package):
    """The IPA licence's paragraph from the Debian package's copyright file, as plain text."""
    lines = Path(LICENCE_FILE.format(package=package)).read_text(encoding="utf-8").splitlines()
    # The stand-alone paragraph, not the Files stanza's line that names it.
    start = next(i for i, line in enumerate(lines[:-1])
                 if line == "License: IPA-1" and lines[i + 1].startswith(" ")) + 1
    text = []
    for line in lines[start:]:
        if not line.startswith(" "):
            break
        text.append("" if line == " ." else line[1:])
    return "\n".join(text).rstrip() + "\n"


README = """\
The fonts in this folder
========================

{made}
Both are subsets of the IPA fonts, cut for the web page of ココロミトオス: they hold only the
characters listed in characters.txt (every text the page's windows, the catalogues and the ID
card can show, and printable ASCII), without hints and without vertical forms. As programs
derived from the IPA fonts they bear names of their own and come under the same licence, the
IPA Font License Agreement v1.0, in LICENSE.txt beside this file.

What made them: subset-fonts.py beside this file, run by the project's scripts/web.sh at
build time with Debian's python3-fonttools and python3-brotli. It reads the program's
sources for their characters and cuts the fonts with fontTools' subsetter; no other file took
part.

Where the original fonts are: Debian's packages fonts-ipafont-mincho and
fonts-ipafont-gothic (version 00303), files
{originals}
They are also published by their licensor, the Japanese Character Information Technology
Promotion Council (CITPC): https://moji.or.jp/ipafont/

To put the original fonts back: install those packages (apt-get install fonts-ipafont-mincho
fonts-ipafont-gothic), or get the fonts from the address above, and either delete
fonts.css's link from index.html, so that the page takes the installed IPA P明朝 and
IPA Pゴシック by name, or copy ipamp.ttf and ipagp.ttf into this folder and point the two
@font-face rules of fonts.css at them (src: url("ipamp.ttf"), url("ipagp.ttf")), dropping
their unicode-range lines.
"""


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site", type=Path, help="the site folder; writes its fonts/ folder")
    parser.add_argument("--fonts", type=Path, default=Path("/usr/share/fonts/opentype"),
                        help="the folder that holds ipafont-mincho/ and ipafont-gothic/")
    parser.add_argument("--sources", type=Path, default=SOURCE_ROOT,
                        help="the repository whose sources give the characters")
    arguments = parser.parse_args()

    out = arguments.site / "fonts"
    out.mkdir(parents=True, exist_ok=True)
    characters = gathered_characters(arguments.sources)

    rules, made, originals = [], [], []
    for original_file, package, original, family, stem in FONTS:
        source = arguments.fonts / original_file
        if not source.is_file():
            sys.exit(f"subset-fonts: {source} is missing: install Debian's {package}")
        version, mapped = cut(source, characters, family, original, out / f"{stem}.woff2")
        lacking = "".join(c for c in characters if c not in mapped)
        if lacking:
            print(f"subset-fonts: {original} lacks {lacking!r}: the system's fonts draw them")
        made.append(f"{stem}.woff2 (family \"{family}\") is cut from {original} "
                    f"version {version} ({source.name}).")
        originals.append(f"    /usr/share/fonts/opentype/{original_file}")
        rules.append(f"@font-face {{\n"
                     f"    font-family: \"{family}\";\n"
                     f"    src: url(\"{stem}.woff2\") format(\"woff2\");\n"
                     f"    font-display: swap;\n"
                     f"    unicode-range: {unicode_ranges(mapped)};\n"
                     f"}}\n")

    (out / "fonts.css").write_text(
        "/* The page's two fonts, cut from the IPA fonts: see README.txt and LICENSE.txt. A\n"
        "   character beyond them falls back to the next font of the family list. */\n"
        + "\n".join(rules), encoding="utf-8")
    (out / "characters.txt").write_text("".join(characters) + "\n", encoding="utf-8")
    (out / "LICENSE.txt").write_text(licence_text(FONTS[0][1]), encoding="utf-8")
    (out / "README.txt").write_text(
        README.format(made="\n".join(made), originals="\n".join(originals)), encoding="utf-8")
    shutil.copyfile(Path(__file__), out / "subset-fonts.py")
    print(f"subset-fonts: {len(characters)} characters into "
          + ", ".join(f"{stem}.woff2 {(out / (stem + '.woff2')).stat().st_size} bytes"
                      for *_, stem in FONTS))


if __name__ == "__main__":
    main()
