#!/usr/bin/env python3
"""Packs PNG pictures into one Windows icon file, an image for each, in the given order.

usage: make-icon.py OUTPUT.ico PICTURE.png...

Windows Vista and later read PNG images inside an icon at any size; the sizes come from each
picture's own header, 256 being written as 0 as the icon format wants.
"""
import struct
import sys

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def png_size(data, name):
    if data[:8] != PNG_SIGNATURE or data[12:16] != b"IHDR":
        raise ValueError(f"{name} is not a PNG picture")
    width, height = struct.unpack_from(">II", data, 16)
    if not (1 <= width <= 256 and 1 <= height <= 256):
        raise ValueError(f"{name} is {width}x{height}; an icon image is at most 256x256")
    return width, height


def main():
    if len(sys.argv) < 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    output, pictures = sys.argv[1], sys.argv[2:]
    images = []
    for name in pictures:
        with open(name, "rb") as f:
            data = f.read()
        images.append((png_size(data, name), data))
    header = struct.pack("<HHH", 0, 1, len(images))
    directory = b""
    offset = len(header) + 16 * len(images)
    for (width, height), data in images:
        directory += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32,
                                 len(data), offset)
        offset += len(data)
    with open(output, "wb") as f:
        f.write(header + directory + b"".join(data for _, data in images))
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (OSError, ValueError) as error:
        print(f"make-icon: {error}", file=sys.stderr)
        sys.exit(1)
