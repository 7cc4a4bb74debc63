#!/usr/bin/env python3
"""Checks the Windows zip: it holds the packaged folder file for file, the program with its
portraits and its IPA P fonts with their licence among them, and its Japanese file names are
marked as UTF-8, so that Windows unpacks the portraits under their names.

usage: zip-contents.py ARCHIVE.zip FOLDER
"""
import os
import sys
import zipfile

UTF8_NAMES = 0x800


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
    for fault in faults:
        print(f"zip-contents: FAIL: {archive}: {fault}")
    if not faults:
        print(f"zip-contents: {archive} holds the {len(names)} files of {folder}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
