#!/usr/bin/env python3
"""Checks the Windows zip: it holds the packaged folder file for file, the program with its
portraits and its IPA P fonts with their licence among them, and its Japanese file names are
marked as UTF-8, so that Windows unpacks the portraits under their names. Its NOTICES.txt names
the licence of every library, font and translation the folder carries, and each licence file
it names, and every file under licenses/, is in the zip. Each library found inside a Qt DLL is
named in the DLL's own entry of NOTICES.txt, with the credit its licence asks for.

usage: zip-contents.py ARCHIVE.zip FOLDER
"""
import os
import re
import sys
import zipfile

UTF8_NAMES = 0x800
# A file of the folder as NOTICES.txt names it, by its path inside the folder.
NAMED_FILE = re.compile(r"(?:[\w.+-]+/)*[\w.+-]+\.(?:txt|dll|qm|ttf|exe)")
# The files that come under licences of their own.
LICENSED = (".dll", ".qm", ".ttf", ".exe")

# Libraries built into the Qt DLLs: the DLL, bytes by which the library shows in it (after
# stripping too), the name NOTICES.txt gives it in that DLL's entry, and the sentence its
# licence asks the documentation to hold, if any.
BUILT_IN = (
    ("Qt6Gui.dll", b"FreeType", "FreeType",
     "This software is based in part on the work of the FreeType Team"),
    ("imageformats/qjpeg.dll", b"libjpeg-turbo version", "libjpeg-turbo",
     "This software is based in part on the work of the Independent JPEG Group."),
    ("Qt6Gui.dll", b"libpng version", "libpng", None),
    ("Qt6Gui.dll", b"harfbuzz", "HarfBuzz", None),
    ("Qt6Gui.dll", b"IEC61966", "sRGB colour profile", None),
    ("Qt6Core.dll", b"deflate 1.", "zlib", None),
    ("Qt6Core.dll", b"PCRE2", "PCRE2", None),
    ("Qt6Core.dll", b"Keccak", "Keccak", None),
)


def dll_entry(notices, dll):
    """The entry of NOTICES.txt that names what is built into the DLL, as one line."""
    found = re.search(rf"^ +{re.escape(dll)}: (.*?)(?=^ +\S+\.dll:|^ +This software|\Z)",
                      notices, re.S | re.M)
    return " ".join(found.group(1).split()) if found else ""


def credit_faults(zipped, top, names, notices):
    """The libraries inside the Qt DLLs that NOTICES.txt does not name or credit."""
    faults = []
    flat = " ".join(notices.split())
    for dll, mark, name, credit in BUILT_IN:
        path = f"{top}/{dll}"
        if path not in names or mark not in zipped.read(path):
            continue
        if name not in dll_entry(notices, dll):
            faults.append(f"{dll} holds {name}, which NOTICES.txt does not name in its entry")
        if credit and credit not in flat:
            faults.append(f"{dll} holds {name}, but NOTICES.txt lacks \"{credit}\"")
    return faults


def notice_faults(zipped, top, names):
    """What NOTICES.txt leaves unnamed, and the licence files it names that are missing."""
    notices = f"{top}/NOTICES.txt"
    if notices not in names:
        return ["no NOTICES.txt beside the program"]
    text = zipped.read(notices).decode("utf-8")
    named = set(NAMED_FILE.findall(text))
    inside = {name[len(top) + 1:] for name in names}
    faults = [f"NOTICES.txt names {name}, which the zip lacks" for name in sorted(named - inside)]
    for name in sorted(inside - named):
        if name.endswith(LICENSED) or name.startswith("licenses/"):
            faults.append(f"NOTICES.txt does not name {name}")
    for licence in ("LICENSE.txt", "licenses/LGPL-3.txt", "licenses/GPL-3.txt",
                    "licenses/qt6-base-copyright.txt"):
        if licence not in inside:
            faults.append(f"no {licence} beside the program")
    return faults + credit_faults(zipped, top, names, text)


def main():
    archive, folder = sys.argv[1:3]
    top = os.path.basename(os.path.normpath(folder))
    expected = set()
    for root, _, files in os.walk(folder):
        for name in files:
            relative = os.path.relpath(os.path.join(root, name), folder).replace(os.sep, "/")
            expected.add(f"{top}/{relative}")
    faults = []
    with zipfile.ZipFile(archive) as zipped:
        entries = [entry for entry in zipped.infolist() if not entry.is_dir()]
        names = {entry.filename for entry in entries}
        for entry in entries:
            if not entry.filename.isascii() and not entry.flag_bits & UTF8_NAMES:
                faults.append(f"{entry.filename} is not marked as UTF-8")
        for name in sorted(expected - names):
            faults.append(f"{name} is missing")
        for name in sorted(names - expected):
            faults.append(f"{name} is not in {folder}")
        for portrait in ("男.bmp", "おかま.bmp", "女.bmp", "kokoromitoosu.exe"):
            if f"{top}/{portrait}" not in names:
                faults.append(f"no {portrait} beside the program")
        for font in ("ipamp.ttf", "ipagp.ttf", "IPA_Font_License_Agreement_v1.0.txt"):
            if f"{top}/fonts/{font}" not in names:
                faults.append(f"no fonts/{font} beside the program")
        faults += notice_faults(zipped, top, names)
    for fault in faults:
        print(f"zip-contents: FAIL: {archive}: {fault}")
    if not faults:
        print(f"zip-contents: {archive} holds the {len(names)} files of {folder}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
