#!/usr/bin/env python3
"""Writes what an X window shows now to a PNG file.

usage: grab_window.py WINDOW FILE

ImageMagick's import takes seconds for a window with a colormap of its own that no window
manager has installed (mutter's nested window); the X server's own picture takes none.
Needs a TrueColor window of 24 or 32 bits a pixel, as Xvfb gives.
"""
import ctypes
import struct
import sys
import zlib

ALL_PLANES = ctypes.c_ulong(0xFFFFFFFF)
Z_PIXMAP = 2


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int),
                ("xoffset", ctypes.c_int), ("format", ctypes.c_int),
                ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong),
                ("blue_mask", ctypes.c_ulong)]


def grab(window):
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 7
    xlib.XGetImage.restype = ctypes.POINTER(XImage)
    xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                               ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = xlib.XOpenDisplay(None)
    if not display:
        sys.exit("grab-window: cannot open the display")
    root, x, y = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int()
    width, height, border, depth = (ctypes.c_uint() for _ in range(4))
    if not xlib.XGetGeometry(display, window, ctypes.byref(root), ctypes.byref(x),
                             ctypes.byref(y), ctypes.byref(width), ctypes.byref(height),
                             ctypes.byref(border), ctypes.byref(depth)):
        sys.exit("grab-window: no window %#x" % window)
    image = xlib.XGetImage(display, window, 0, 0, width, height, ALL_PLANES, Z_PIXMAP)
    if not image:
        sys.exit("grab-window: the server gave no picture of window %#x" % window)
    picture = image.contents
    if (picture.bits_per_pixel != 32 or picture.byte_order != 0 or
            (picture.red_mask, picture.green_mask, picture.blue_mask) !=
            (0xFF0000, 0xFF00, 0xFF)):
        sys.exit("grab-window: window %#x is not 32-bit BGRX" % window)
    data = ctypes.string_at(picture.data, picture.bytes_per_line * picture.height)
    rows = []
    for row in range(picture.height):
        start = row * picture.bytes_per_line
        line = data[start:start + picture.width * 4]
        rgb = bytearray(picture.width * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = line[2::4], line[1::4], line[0::4]
        rows.append(b"\0" + bytes(rgb))
    xlib.XCloseDisplay(display)
    return picture.width, picture.height, b"".join(rows)


def png(width, height, rows):
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 1)) + chunk(b"IEND", b""))


def main():
    window, path = int(sys.argv[1], 0), sys.argv[2]
    width, height, rows = grab(window)
    with open(path, "wb") as out:
        out.write(png(width, height, rows))
    return 0


if __name__ == "__main__":
    sys.exit(main())
