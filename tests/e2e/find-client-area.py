#!/usr/bin/env python3
"""Finds a window that Qt framed itself on Wayland in a screenshot of the compositor.

Prints the top-left corner of the client area that is exactly WIDTH x HEIGHT pixels, whose
two bottom corners are the colour RGB and which Qt's frame colour borders on the left, the
right and below, and above its top row; exits 1 when there is none.
"""
import subprocess
import sys

# The frame of Qt's own Wayland decoration in the default palette.
FRAME = (239, 239, 239)


def main():
    path, rgb, width, height = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    colour = tuple(int(part) for part in rgb.split(","))
    size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True,
                          text=True, check=True).stdout.split()
    columns, rows = int(size[0]), int(size[1])
    data = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True,
                          check=True).stdout

    def pixel(x, y):
        offset = (y * columns + x) * 3
        return tuple(data[offset:offset + 3])

    # Every place where the frame's colour meets the client's colour on its right.
    edge = bytes(FRAME + colour)
    start = data.find(edge)
    while start >= 0:
        if start % 3 == 0:
            left = start // 3 % columns + 1
            bottom = start // 3 // columns
            top, right = bottom - height + 1, left + width - 1
            if (top >= 1 and right + 1 < columns and bottom + 1 < rows
                    and pixel(right, bottom) == colour and pixel(right + 1, bottom) == FRAME
                    and pixel(left, bottom + 1) == FRAME and pixel(right, bottom + 1) == FRAME
                    and pixel(left - 1, top) == FRAME and pixel(right + 1, top) == FRAME
                    and pixel(left, top - 1) == FRAME and pixel(right, top - 1) == FRAME):
                print(left, top)
                return 0
        start = data.find(edge, start + 1)
    return 1


if __name__ == "__main__":
    sys.exit(main())
