#!/usr/bin/env python3
"""Checks the sources archive beside the Windows zip against the NOTICES.txt of the packaged
folder: NOTICES.txt names the archive and the commit of the program's source; the archive holds
that source as git archive made it at that commit, with the scripts that build the package, and
each Debian source package NOTICES.txt names, of exactly its version: the .dsc and every file it
lists, with the size and SHA-256 it gives, or else that file named in debian/MISSING.txt.

usage: sources-archive.py ARCHIVE.tar FOLDER
"""
import hashlib
import io
import os
import re
import sys
import tarfile

# The program's own files that rebuild the package.
BUILD_FILES = ("CMakeLists.txt", "scripts/windows.sh", "packaging/windows/program-folder.cmake",
               "packaging/windows/NOTICES.txt.in")
# The source packages the folder's files come from, which NOTICES.txt must list.
REQUIRED_SOURCES = ("qt6-base", "qt6-translations", "gcc-mingw-w64", "mingw-w64")


def named_sources(notices):
    """The Debian source packages NOTICES.txt lists, as (name, version)."""
    found = re.search(r"the files it names:\s*(.*?)\.\n", notices, re.S)
    if not found:
        return []
    return [tuple(entry.split()) for entry in re.split(r",\s*", " ".join(found.group(1).split()))]


def dsc_files(dsc):
    """The files a .dsc lists, as (name, size, sha256)."""
    files, on = [], False
    for line in dsc.splitlines():
        if line.startswith("Checksums-Sha256:"):
            on = True
        elif on and line.startswith(" "):
            digest, size, name = line.split()
            files.append((name, int(size), digest))
        else:
            on = False
    return files


def program_faults(archive, top, commit, version):
    """What the program's source in the archive lacks."""
    name = f"{top}/kokoromitoosu-{version}-{commit}.tar.gz"
    try:
        packed = archive.extractfile(name).read()
    except KeyError:
        return [f"no {name}"]
    with tarfile.open(fileobj=io.BytesIO(packed), mode="r:gz") as source:
        faults = []
        # git archive records the commit it was made from in the tar's global header.
        if source.pax_headers.get("comment") != commit:
            faults.append(f"{name} was made from commit {source.pax_headers.get('comment')}, "
                          f"not {commit}")
        inside = {member.name for member in source.getmembers()}
        for file in BUILD_FILES:
            if f"kokoromitoosu-{version}-{commit}/{file}" not in inside:
                faults.append(f"{name} lacks {file}")
        return faults


def debian_faults(archive, top, sources):
    """What the archive lacks of the Debian source packages, and what it holds beyond them."""
    faults = []
    members = {member.name: member for member in archive.getmembers() if member.isfile()}
    missing_name = f"{top}/debian/MISSING.txt"
    missing = set()
    if missing_name in members:
        # The files, one a line, follow the paragraph that says what they are.
        text = archive.extractfile(missing_name).read().decode()
        missing = set(text.split("\n\n", 1)[-1].split())
    expected = {missing_name} if missing else set()
    named = {name for name, _ in sources}
    for required in REQUIRED_SOURCES:
        if required not in named:
            faults.append(f"NOTICES.txt lists no source package {required}")
    for name, version in sources:
        dsc_name = f"{name}_{version.split(':')[-1]}.dsc"
        member = f"{top}/debian/{dsc_name}"
        expected.add(member)
        if member not in members:
            faults.append(f"no {dsc_name}, the source of {name} {version}")
            continue
        dsc = archive.extractfile(member).read().decode()
        if not re.search(rf"^Source: {re.escape(name)}$", dsc, re.M) or \
                not re.search(rf"^Version: {re.escape(version)}$", dsc, re.M):
            faults.append(f"{dsc_name} is not the source of {name} {version}")
        for file, size, digest in dsc_files(dsc):
            path = f"{top}/debian/{file}"
            expected.add(path)
            if path not in members:
                if file not in missing:
                    faults.append(f"no {file}, which {dsc_name} lists, nor in MISSING.txt")
                continue
            data = archive.extractfile(path).read()
            if len(data) != size or hashlib.sha256(data).hexdigest() != digest:
                faults.append(f"{file} is not the file that {dsc_name} lists")
    for extra in sorted(set(members) - expected):
        if extra.startswith(f"{top}/debian/"):
            faults.append(f"{extra} belongs to no source package that NOTICES.txt lists")
    return faults, sorted(missing)


def main():
    archive_path, folder = sys.argv[1:3]
    with open(os.path.join(folder, "NOTICES.txt"), encoding="utf-8") as file:
        notices = file.read()
    faults = []
    name = os.path.basename(archive_path)
    if name not in notices:
        faults.append(f"NOTICES.txt does not name {name}")
    commits = set(re.findall(r"at commit\s+([0-9a-f]{40})\b", notices))
    version = re.search(r"\) (\S+) for Windows", notices)
    sources = named_sources(notices)
    if len(commits) != 1 or not version:
        faults.append(f"NOTICES.txt names no one commit and version: {sorted(commits)}")
    elif not os.path.isfile(archive_path):
        faults.append(f"no {archive_path} beside the zip")
    else:
        top = name.removesuffix(".tar")
        with tarfile.open(archive_path) as archive:
            faults += program_faults(archive, top, commits.pop(), version.group(1))
            found, missing = debian_faults(archive, top, sources)
            faults += found
        for file in missing:
            print(f"sources-archive: note: the archive names {file} as missing")
    for fault in faults:
        print(f"sources-archive: FAIL: {archive_path}: {fault}")
    if not faults:
        print(f"sources-archive: {archive_path} holds the program's source and "
              f"{len(sources)} Debian source packages, as NOTICES.txt names them")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
