#!/usr/bin/env python3
"""Finds a framed window of a Wayland desktop in a screenshot of the compositor.

usage: find_client_area.py PATH RGB WIDTH HEIGHT [own|server [FRAME-RGB]]

Prints the top-left corner of the client area that is exactly WIDTH x HEIGHT pixels and
whose two bottom corners are the colour RGB; exits 1 when there is none.
own (the default): Qt framed the window itself; its frame colour borders the client area on
the left, the right, below and above its top row.
server: the compositor framed it (KWin's Breeze): a title bar of the frame colour lies right
above the client area, exactly as wide, and the client area's top row is no title bar's;
where RGB is not the desktop's black, the client area's colour ends at its sides and below.
"""
import subprocess
import sys

# The frame of Qt's own Wayland decoration in the default palette.
QT_FRAME = (239, 239, 239)
DESKTOP = (0, 0, 0)


def main():
    path, rgb, width, height = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    kind = sys.argv[5] if len(sys.argv) > 5 else "own"
    colour = tuple(int(part) for part in rgb.split(","))
    frame = (tuple(int(part) for part in sys.argv[6].split(",")) if len(sys.argv) > 6
             else QT_FRAME)
    size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True,
                          text=True, check=True).stdout.split()
    columns, rows = int(size[0]), int(size[1])
    data = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True,
                          check=True).stdout

    def pixel(x, y):
        offset = (y * columns + x) * 3
        return tuple(data[offset:offset + 3])

    def own_frame(left, bottom):
        top, right = bottom - height + 1, left + width - 1
        return (top >= 1 and right + 1 < columns and bottom + 1 < rows
                and pixel(right, bottom) == colour and pixel(right + 1, bottom) == frame
                and pixel(left, bottom + 1) == frame and pixel(right, bottom + 1) == frame
                and pixel(left - 1, top) == frame and pixel(right + 1, top) == frame
                and pixel(left, top - 1) == frame and pixel(right, top - 1) == frame)

    def server_frame(left, bar):
        top, right, bottom = bar + 1, left + width - 1, bar + height
        if not (right + 1 < columns and bottom + 1 < rows):
            return False
        if not (pixel(right, bar) == frame and pixel(right + 1, bar) != frame
                and pixel(left, bottom) == colour and pixel(right, bottom) == colour):
            return False
        if any(pixel(x, top) in (frame, QT_FRAME) for x in (left, right)):
            return False
        if colour == DESKTOP:
            return True
        return (pixel(left - 1, bottom) != colour and pixel(right + 1, bottom) != colour
                and pixel(left, bottom + 1) != colour and pixel(right, bottom + 1) != colour)

    if kind == "server":
        # Every place where a title bar's bottom row begins: the frame colour with no frame
        # colour on its left or below.
        start = data.find(bytes(frame))
        while start >= 0:
            if start % 3 == 0:
                x, y = start // 3 % columns, start // 3 // columns
                if (x >= 1 and y + 1 < rows and pixel(x - 1, y) != frame
                        and pixel(x, y + 1) != frame and server_frame(x, y)):
                    print(x, y + 1)
                    return 0
            start = data.find(bytes(frame), start + 1)
        return 1

    # Every place where the frame's colour meets the client's colour on its right.
    edge = bytes(frame + colour)
    start = data.find(edge)
    while start >= 0:
        if start % 3 == 0:
            left = start // 3 % columns + 1
            bottom = start // 3 // columns
            if own_frame(left, bottom):
                print(left, bottom - height + 1)
                return 0
        start = data.find(edge, start + 1)
    return 1


if __name__ == "__main__":
    sys.exit(main())
