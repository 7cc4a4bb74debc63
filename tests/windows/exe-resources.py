#!/usr/bin/env python3
"""Checks the resources of kokoromitoosu.exe: its icon is the given .ico, image for image, whose
16, 32, 48 and 256 px images show the 16 and 32 px drawings enlarged pixel for pixel; its
manifest names Windows 8.1 and 10 and asks for no administrator; its version is the project's.

usage: exe-resources.py PROGRAM.exe ICON.ico DRAWING-16 DRAWING-32 VERSION
"""
import os
import struct
import subprocess
import sys
import tempfile

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24

# Each image of the icon: its size, and the drawing (16 or 32 px) it is enlarged from.
ICON_IMAGES = ((16, 16), (32, 32), (48, 16), (256, 32))
SUPPORTED_OS = {
    "Windows 8.1": "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
    "Windows 10 and 11": "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",
}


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
    """The images of an .ico file, in its order, as (width, data)."""
    reserved, kind, count = struct.unpack_from("<HHH", ico, 0)
    if reserved != 0 or kind != 1:
        raise ValueError("not an icon file")
    images = []
    for i in range(count):
        width = ico[6 + 16 * i] or 256
        size, start = struct.unpack_from("<II", ico, 6 + 16 * i + 8)
        images.append((width, ico[start:start + size]))
    return images


def enlarged_drawing_faults(images, drawings):
    """Each icon image against its drawing, enlarged by nearest neighbour (ImageMagick)."""
    faults = []
    sizes = [width for width, _ in images]
    if sizes != [size for size, _ in ICON_IMAGES]:
        return [f"icon images of {sizes} px, not {[size for size, _ in ICON_IMAGES]}"]
    with tempfile.TemporaryDirectory() as work:
        for (size, source), (_, data) in zip(ICON_IMAGES, images):
            if not data.startswith(b"\x89PNG"):
                faults.append(f"the {size} px image is not a PNG image")
                continue
            image = os.path.join(work, f"{size}.png")
            with open(image, "wb") as f:
                f.write(data)
            expected = os.path.join(work, f"{size}-expected.png")
            subprocess.run(["convert", drawings[source], "-sample", f"{size // source * 100}%",
                            expected], check=True)
            # ImageMagick counts the pixels that differ, on its error output.
            compared = subprocess.run(["compare", "-metric", "AE", image, expected, "null:"],
                                      capture_output=True, text=True, check=False)
            if compared.returncode != 0:
                faults.append(f"the {size} px image differs from {drawings[source]} enlarged "
                              f"{size // source} times: {compared.stderr.strip()}")
    return faults


def manifest_faults(manifests):
    if len(manifests) != 1:
        return [f"{len(manifests)} manifests, not 1"]
    text = manifests[0].decode("utf-8", errors="replace")
    faults = [f"the manifest does not name {name}" for name, guid in SUPPORTED_OS.items()
              if f'Id="{guid}"' not in text]
    if 'level="asInvoker"' not in text:
        faults.append("the manifest does not run the program with the user's own rights")
    return faults


def version_strings(block):
    """The StringFileInfo values of a version resource, as {name: value}."""
    text = block.decode("utf-16-le", errors="replace")
    values = {}
    for name in ("FileVersion", "ProductVersion", "ProductName", "OriginalFilename"):
        start = text.find(name + "\0")
        if start >= 0:
            rest = text[start + len(name) + 1:].lstrip("\0")
            values[name] = rest.split("\0", 1)[0]
    return values


def main():
    program, icon = sys.argv[1:3]
    drawings = {16: sys.argv[3], 32: sys.argv[4]}
    version = sys.argv[5]
    # The fixed version's words: major and minor, then patch and tweak, 16 bits each.
    parts = [int(part) for part in version.split(".")] + [0, 0, 0]
    words = (parts[0] << 16 | parts[1], parts[2] << 16 | parts[3])
    with open(program, "rb") as f:
        found = resources(f.read())
    with open(icon, "rb") as f:
        expected = icon_images(f.read())
    faults = []
    if not found.get(RT_GROUP_ICON):
        faults.append("no icon group")
    icons = found.get(RT_ICON, [])
    if sorted(icons) != sorted(data for _, data in expected):
        faults.append(f"{len(icons)} icon images, not the {len(expected)} of {icon}")
    faults += enlarged_drawing_faults(expected, drawings)
    faults += manifest_faults(found.get(RT_MANIFEST, []))
    versions = found.get(RT_VERSION, [])
    if len(versions) != 1:
        faults.append(f"{len(versions)} version resources, not 1")
    else:
        block = versions[0]
        # VS_FIXEDFILEINFO follows its signature; file and product version.
        fixed = block.find(struct.pack("<I", 0xFEEF04BD))
        numbers = struct.unpack_from("<4I", block, fixed + 8) if fixed >= 0 else ()
        if numbers != words + words:
            faults.append(f"fixed version words {numbers}, not {words + words} of {version}")
        strings = version_strings(block)
        for name, value in (("FileVersion", version), ("ProductVersion", version),
                            ("ProductName", "ココロミトオス"),
                            ("OriginalFilename", "kokoromitoosu.exe")):
            if strings.get(name) != value:
                faults.append(f"{name} is {strings.get(name)!r}, not {value!r}")
    for fault in faults:
        print(f"exe-resources: FAIL: {program}: {fault}")
    if not faults:
        print(f"exe-resources: {program} has the icon of {icon} in 16, 32, 48 and 256 px, "
              f"the manifest for Windows 8.1 to 11 and version {version}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
