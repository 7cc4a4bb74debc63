#!/usr/bin/env python3
"""Checks the resources of kokoromitoosu.exe: its icon is the given .ico, image for image, which
shows the given drawing pixel for pixel, and its version resource says 1.00.

usage: exe-resources.py PROGRAM.exe ICON.ico DRAWING
"""
import struct
import subprocess
import sys

RT_ICON, RT_GROUP_ICON, RT_VERSION = 3, 14, 16


def resources(image):
    """Every resource of a PE file as {type: [data, ...]}."""
    pe = struct.unpack_from("<I", image, 0x3C)[0]
    if image[pe:pe + 4] != b"PE\0\0":
        raise ValueError("not a PE file")
    sections, optional_size = struct.unpack_from("<H12xH", image, pe + 6)
    optional = pe + 24
    if struct.unpack_from("<H", image, optional)[0] != 0x20B:
        raise ValueError("not a 64-bit PE file")
    directory_rva = struct.unpack_from("<I", image, optional + 112 + 2 * 8)[0]
    if directory_rva == 0:
        return {}
    table = optional + optional_size
    mapping = []
    for i in range(sections):
        size, rva, raw_size, raw = struct.unpack_from("<4I", image, table + 40 * i + 8)
        mapping.append((rva, max(size, raw_size), raw))

    def offset(rva):
        for start, size, raw in mapping:
            if start <= rva < start + size:
                return raw + rva - start
        raise ValueError(f"address {rva:#x} lies in no section")

    base = offset(directory_rva)

    def entries(directory):
        named, numbered = struct.unpack_from("<HH", image, base + directory + 12)
        for i in range(named + numbered):
            name, target = struct.unpack_from("<II", image, base + directory + 16 + 8 * i)
            yield name, target

    found = {}
    for kind, names in entries(0):
        for _, languages in entries(names & 0x7FFFFFFF):
            for _, leaf in entries(languages & 0x7FFFFFFF):
                rva, size = struct.unpack_from("<II", image, base + leaf)
                found.setdefault(kind, []).append(image[offset(rva):offset(rva) + size])
    return found


def icon_images(ico):
    """The images of an .ico file, in its order."""
    reserved, kind, count = struct.unpack_from("<HHH", ico, 0)
    if reserved != 0 or kind != 1:
        raise ValueError("not an icon file")
    images = []
    for i in range(count):
        size, start = struct.unpack_from("<II", ico, 6 + 16 * i + 8)
        images.append(ico[start:start + size])
    return images


def version_strings(block):
    """The StringFileInfo values of a version resource, as {name: value}."""
    text = block.decode("utf-16-le", errors="replace")
    values = {}
    for name in ("FileVersion", "ProductVersion", "ProductName", "OriginalFilename"):
        at = text.find(name + "\0")
        if at >= 0:
            rest = text[at + len(name) + 1:].lstrip("\0")
            values[name] = rest.split("\0", 1)[0]
    return values


def main():
    program, icon, drawing = sys.argv[1:4]
    with open(program, "rb") as f:
        found = resources(f.read())
    with open(icon, "rb") as f:
        expected = icon_images(f.read())
    faults = []
    if not found.get(RT_GROUP_ICON):
        faults.append("no icon group")
    icons = found.get(RT_ICON, [])
    if sorted(icons) != sorted(expected):
        faults.append(f"{len(icons)} icon images, not the {len(expected)} of {icon}")
    # ImageMagick counts the pixels that differ, on its error output.
    compared = subprocess.run(["compare", "-metric", "AE", icon, drawing, "null:"],
                              capture_output=True, text=True, check=False)
    if compared.returncode != 0:
        faults.append(f"{icon} differs from {drawing}: {compared.stderr.strip()}")
    versions = found.get(RT_VERSION, [])
    if len(versions) != 1:
        faults.append(f"{len(versions)} version resources, not 1")
    else:
        block = versions[0]
        # VS_FIXEDFILEINFO follows its signature; file and product version 1.0.0.0.
        fixed = block.find(struct.pack("<I", 0xFEEF04BD))
        numbers = struct.unpack_from("<4I", block, fixed + 8) if fixed >= 0 else ()
        if numbers != (0x10000, 0, 0x10000, 0):
            faults.append(f"fixed version words {numbers}, not 1.0.0.0")
        strings = version_strings(block)
        for name, value in (("FileVersion", "1.00"), ("ProductVersion", "1.00"),
                            ("ProductName", "ココロミトオス"),
                            ("OriginalFilename", "kokoromitoosu.exe")):
            if strings.get(name) != value:
                faults.append(f"{name} is {strings.get(name)!r}, not {value!r}")
    for fault in faults:
        print(f"exe-resources: FAIL: {program}: {fault}")
    if not faults:
        print(f"exe-resources: {program} has the icon of {icon} and version 1.00")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
