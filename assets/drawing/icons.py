"""The window icons: the two-sided face, the notebook sheet and the standing person."""


from pixels import Canvas, ellipse, polygon, rect, rim, shade, write_xpm

FACE_PALETTE = {
    " ": "None",
    "k": "#000000",
    "Y": "#FFD21F",
    "y": "#E9A80C",
    "h": "#FFF08C",
    "p": "#F03C3C",
    "r": "#E00000",
    "d": "#7A0000",
    "m": "#8A0F14",
    "w": "#FFFFFF",
    "b": "#1E64E6",
    "c": "#8CCBFF",
}


def face_base(size, split):
    """Yellow disc with a black rim, shaded towards the lower right, split by black columns."""
    canvas = Canvas(size, size)
    c = size / 2
    disc = ellipse(c, c, c - 0.05, c - 0.05)
    canvas.paint(disc, "Y")
    canvas.paint(shade(disc, 2 if size > 16 else 1, 2 if size > 16 else 1), "y")
    canvas.paint(rim(disc), "k")
    canvas.paint({(x, y) for x, y in disc if x in split}, "k")
    return canvas, disc


def input_window_32():
    canvas, disc = face_base(32, (15, 16))
    # Calm side: a thin high brow, the closed eye as a bold arch, a cheek spot,
    # and a tear streak that runs from the eye over the rim.
    canvas.paint(ellipse(8.5, 4.5, 3.2, 1.6) - rim(disc), "h")
    canvas.sprite(4, 7, [
        "...kkkk",
        "..k....k",
        ".k......k",
    ])
    canvas.sprite(3, 11, [
        "...kkkkk",
        "..kkkkkkk",
        ".kk.....kk",
        ".k.......k",
    ])
    canvas.sprite(2, 17, [
        ".ppp",
        "ppppp",
        ".ppp",
    ])
    canvas.sprite(9, 14, [
        ".c",
        "cb",
        "cb",
        "cb",
        "cb",
        "cb",
        "cb",
        "cb",
        "cb",
        "cb",
        "cb",
        "cb",
        "cb",
        "cb",
        "cb",
        "cb",
        ".b",
    ])
    # Angry side: a heavy brow slanting down to the middle, a red eye, a shouting mouth
    # with one fang.
    canvas.sprite(18, 6, [
        "......kkk",
        "....kkkkk",
        "..kkkkk",
        "kkkkk",
        "kk",
    ])
    canvas.sprite(18, 11, [
        "........kkk",
        "......kkrrrk",
        "...kkkrrrrrk",
        ".kkrrrkkrrrk",
        ".krrrrkkrrk",
        "..kdrrrrrdk",
        "...kkkkkkk",
    ])
    mouth = polygon([(17, 19.5), (29.5, 18.5), (29, 21), (26.5, 25), (21.5, 27), (17, 27)])
    canvas.shape(mouth, "m", "k")
    canvas.paint({(x, y) for x, y in mouth if y >= 23} - rim(mouth), "d")
    canvas.sprite(19, 20, [
        "ww",
        "ww",
        "w",
    ])
    return canvas


def input_window_16():
    canvas, disc = face_base(16, (7, 8))
    canvas.put(3, 2, "h")
    canvas.sprite(3, 3, [
        ".k",
        "k.k",
    ])
    canvas.sprite(2, 6, [
        ".kk",
        "k..k",
    ])
    canvas.put(2, 9, "pp")
    canvas.sprite(5, 8, ["c", "b", "b", "b", "b", "b", "b", "b"])
    canvas.sprite(9, 3, [
        "..kkk",
        "kkk",
    ])
    canvas.sprite(10, 6, [
        "rrr",
        "rkr",
    ])
    canvas.sprite(9, 10, [
        "kkkkk",
        "wmmmk",
        "kkkk",
    ])
    return canvas


PAPER_PALETTE = {
    " ": "None",
    "k": "#000000",
    "g": "#7F7F7F",
    "s": "#C0C0C0",
    "w": "#FFFFFF",
    "c": "#00C8F0",
    "r": "#F01414",
}


def notebook_sheet(size):
    canvas = Canvas(size, size)
    if size == 32:
        left, top, right, bottom = 4, 1, 27, 30
        holes = range(4, 29, 4)
        hole = ["kk", "kk"]
        hole_x, margin_x = 6, 10
        rules_from = 9
        rules = range(5, 29, 3)
    else:
        left, top, right, bottom = 1, 0, 13, 15
        holes = range(2, 14, 3)
        hole = ["k"]
        hole_x, margin_x = 3, 5
        rules_from = 4
        rules = range(3, 15, 2)
    canvas.paint(rect(left + 1, top + 1, right + 1, bottom), "s")
    sheet = rect(left, top, right, bottom)
    canvas.shape(sheet, "w", "g")
    for y in rules:
        for x in range(rules_from, right):
            if (x + y) % 2 == 0:
                canvas.put(x, y, "c")
    for y in range(top + 1, bottom):
        if y % 2 == 0:
            canvas.put(margin_x, y, "r")
    for y in holes:
        canvas.sprite(hole_x, y, hole)
    return canvas


PERSON_PALETTE = {
    " ": "None",
    "k": "#000000",
}


def person(size):
    canvas = Canvas(size, size)
    if size == 32:
        canvas.paint(ellipse(16, 5, 4.2, 4.2), "k")
        canvas.sprite(7, 10, [
            "...kkkkkkkkkkkk",
            ".kkkkkkkkkkkkkkkk",
            "kkkkkkkkkkkkkkkkkk",
        ])
        for y in range(13, 22):
            canvas.put(7, y, "kkk.kkkkkkkkkk.kkk")
        canvas.put(7, 22, ".k..kkkkkkkkkk..k")
        for y in range(23, 31):
            canvas.put(11, y, "kkkk..kkkk")
        canvas.put(11, 31, "kkkk..kkkk")
    else:
        canvas.sprite(0, 0, [
            "      kkkk",
            "     kkkkkk",
            "     kkkkkk",
            "      kkkk",
            "",
            "    kkkkkkkk",
            "   kkkkkkkkkk",
            "  kkkkkkkkkkkk",
            "  kk.kkkkkk.kk",
            "  kk.kkkkkk.kk",
            "  kk.kkkkkk.kk",
            "  k..kkkkkk..k",
            "     kk..kk",
            "     kk..kk",
            "     kk..kk",
            "     kk..kk",
        ])
    return canvas


def draw_icons(folder):
    counts = {}
    face = "Input window and program icon: a face, calm on the left, angry on the right"
    counts["input-window"] = write_xpm(input_window_32(), FACE_PALETTE,
                                       f"{folder}/input-window.xpm", "input_window", face)
    counts["input-window-16"] = write_xpm(input_window_16(), FACE_PALETTE,
                                          f"{folder}/input-window-16.xpm", "input_window_16",
                                          face + ", 16 px")
    for size in (32, 16):
        counts[f"result-window-{size}"] = write_xpm(
            notebook_sheet(size), PAPER_PALETTE, f"{folder}/result-window-{size}.xpm",
            f"result_window_{size}",
            f"Result window icon: a sheet of lined notebook paper, {size} px")
        counts[f"id-card-{size}"] = write_xpm(
            person(size), PERSON_PALETTE, f"{folder}/id-card-{size}.xpm", f"id_card_{size}",
            f"ID card window icon: the silhouette of a standing person, {size} px")
    return counts
