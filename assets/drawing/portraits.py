"""The card portraits: the masked default face and the three gender busts, 81 by 97 pixels."""

from pixels import Canvas, arc, ellipse, line, path, polygon, rect, rim, shade, write_xpm

WIDTH, HEIGHT = 81, 97
MIDDLE = 40.5

NINJA_PALETTE = {
    "w": "#FFFFFF",
    "k": "#000000",
    "D": "#1E2F73",
    "E": "#131E52",
    "F": "#2C44A0",
    "L": "#5584D4",
    "l": "#3D68B8",
    "M": "#86AAEA",
    "O": "#F5A142",
    "o": "#D27A24",
    "P": "#FFC47E",
}


def scatter(x, y):
    """A fixed pseudo-random value in [0, 1) for a pixel, for irregular dabs such as stubble."""
    h = (x * 73856093) ^ (y * 19349663)
    h = (h ^ (h >> 13)) * 1274126177
    return ((h ^ (h >> 16)) & 0xFFFF) / 65536


def mirrored(pixels):
    return pixels | {(WIDTH - 1 - x, y) for x, y in pixels}


def ninja():
    canvas = Canvas(WIDTH, HEIGHT, "w")
    strip = {(x, y) for x, y in ellipse(MIDDLE, 128, 62, 44) if y <= HEIGHT - 1}
    canvas.shape(strip, "D", "k")
    canvas.paint(shade(strip, 0, -2) - rim(strip), "F")
    canvas.paint(line(0, 96, 80, 96), "D")

    hood = ellipse(MIDDLE, 45, 28, 41.5)
    inner = hood - rim(hood)
    canvas.shape(hood, "D", "k")
    canvas.paint(shade(inner, 3, 2) & inner, "E")
    canvas.paint(ellipse(30, 19, 5, 8) & inner - shade(inner, 3, 2), "F")

    band_top, band_bottom = 37, 58
    band = {(x, y) for x, y in inner if band_top <= y <= band_bottom}
    canvas.paint(band, "L")
    canvas.paint({(x, y) for x, y in band if y >= band_bottom - 2}, "l")
    canvas.paint({(x, y) for x, y in band if y == band_top + 1}, "M")
    canvas.paint(shade(band, 3, 0), "l")
    canvas.paint({(x, y) for x, y in band if y in (band_top, band_bottom)}, "k")

    # Seams of the hood: one down the crown, one to the chin and a curved panel seam each side.
    canvas.paint({(40, y) for y in range(4, band_top)}, "k")
    canvas.paint({(40, y) for y in range(band_bottom, 87)}, "k")
    panels = rim(ellipse(MIDDLE, 45, 15, 41.5))
    canvas.paint({(x, y) for x, y in panels if y < band_top or y > band_bottom}, "k")

    opening = rect(21, 41, 59, 54)
    canvas.shape(opening, "O", "k")
    canvas.paint(rect(22, 42, 58, 43), "o")
    canvas.paint(rect(22, 53, 58, 53), "P")

    brow = polygon([(24, 44), (36.5, 45), (36.5, 47), (24, 45.5)])
    canvas.paint(mirrored(brow), "k")
    eye = ellipse(31, 50.5, 2.4, 2.4)
    canvas.paint(mirrored(eye), "k")
    canvas.paint({(30, 49), (50, 49)}, "w")
    return canvas


def base_palette(ground, skin, skin_shade, outline):
    return {
        "G": ground,
        "k": "#000000",
        "S": skin,
        "s": skin_shade,
        "q": outline,
        "W": "#FFFFFF",
        "m": "#8A1F24",
        "t": "#E86A6A",
        "c": "#F49A9A",
    }


def head_masks(face_rx=20.5, face_ry=24.5, jaw=0.0, cy=42.5):
    head = ellipse(MIDDLE, cy, face_rx, face_ry)
    if jaw:
        head |= polygon([(MIDDLE - face_rx + 1, cy + 2), (MIDDLE + face_rx - 1, cy + 2),
                         (MIDDLE + face_rx - 4 + jaw, cy + 18), (MIDDLE + 9, cy + 24.5),
                         (MIDDLE - 9, cy + 24.5), (MIDDLE - face_rx + 4 - jaw, cy + 18)])
    ears = (ellipse(MIDDLE - face_rx + 0.5, cy + 4, 3.5, 5.5)
            | ellipse(MIDDLE + face_rx - 0.5, cy + 4, 3.5, 5.5))
    return head, ears


def draw_body(canvas, cloth, cloth_shade, cloth_edge, top=76, scoop=None):
    """Shoulders and chest as a wide dome; scoop is a neckline cut out of it."""
    body = {(x, y) for x, y in ellipse(MIDDLE, top + 38, 46, 38) if y < HEIGHT}
    if scoop is not None:
        body -= scoop
    canvas.shape(body, cloth, cloth_edge)
    canvas.paint(shade(body - rim(body), 5, 0) - rim(body), cloth_shade)
    # The picture's lower edge cuts the chest; no outline runs along the cut.
    cut = {(x, y) for x, y in body
           if y == HEIGHT - 1 and (x + 1, y) in body and (x - 1, y) in body}
    canvas.paint(cut, cloth_shade)
    return body


def draw_neck(canvas, top=60, bottom=90, half=8):
    neck = rect(round(MIDDLE - half), top, round(MIDDLE + half) - 1, bottom)
    canvas.shape(neck, "S", "q")
    canvas.paint(rect(round(MIDDLE - half) + 1, top, round(MIDDLE + half) - 2, top + 9), "s")
    return neck


def draw_head(canvas, head, ears):
    canvas.shape(ears, "S", "q")
    canvas.shape(head, "S", "q")
    canvas.paint(shade(head - rim(head), 3, 1) - rim(head), "s")


SMALL_EYE = [
    ".kk.",
    "kWkk",
    "kkkk",
    "kkkk",
    ".kk.",
]

BIG_EYE = [
    ".kkk.",
    "kWWkk",
    "kWkkk",
    "kkkkk",
    "kkkkk",
    ".kkk.",
]


def eyes(canvas, top, spread=9, big=False, lashes=False):
    """Black eyes with a white glint, placed either side of the middle; lashes flick outwards."""
    sprite = BIG_EYE if big else SMALL_EYE
    width = len(sprite[0])
    for cx, side in ((MIDDLE - spread, -1), (MIDDLE + spread, 1)):
        left = round(cx - width / 2)
        canvas.sprite(left, top, sprite)
        if lashes:
            outer = left - 1 if side < 0 else left + width
            canvas.paint({(outer, top + 1), (outer + side, top), (outer, top)}, "k")


def smile(canvas, y, half, depth):
    mouth = {(x, yy) for x, yy in ellipse(MIDDLE, y, half, depth) if yy >= y}
    canvas.shape(mouth, "m", "q")
    inside = mouth - rim(mouth)
    canvas.paint({(x, yy) for x, yy in inside if yy == y + 1}, "W")
    canvas.paint(ellipse(MIDDLE, y + depth - 0.5, half * 0.45, 1.8) & inside, "t")
    canvas.paint({(round(MIDDLE - half) - 1, y - 1), (round(MIDDLE + half), y - 1)}, "q")
    return mouth


def nose(canvas, y):
    canvas.put(41, y - 2, "s")
    canvas.put(41, y - 1, "s")
    canvas.put(39, y, "qqq")


def cheeks(canvas, y, spread=13):
    for cx in (MIDDLE - spread, MIDDLE + spread):
        canvas.sprite(round(cx - 3), y - 1, [".cccc.", "cccccc", ".cccc."])


MALE_PALETTE = base_palette("#CFE3F6", "#F6CBA1", "#DFA877", "#7A4528") | {
    "H": "#2B1F18",
    "h": "#5A4432",
    "K": "#120C08",
    "J": "#304070",
    "j": "#202B52",
    "n": "#121A36",
    "T": "#D3312B",
    "R": "#8E1C18",
    "V": "#C9D4E4",
}


def male():
    canvas = Canvas(WIDTH, HEIGHT, "G")
    draw_neck(canvas)
    draw_body(canvas, "J", "j", "n")
    collar = polygon([(31, 77), (40.5, 89), (37, 96), (25, 81)])
    canvas.shape(mirrored(collar) | polygon([(34, 79), (47, 79), (40.5, 88)]), "W", "V")
    canvas.paint(polygon([(33.5, 76), (47.5, 76), (40.5, 85)]), "S")
    canvas.paint(path([(34, 76), (40, 84)]) | path([(47, 76), (41, 84)]), "q")
    canvas.shape(polygon([(38, 86), (43, 86), (45, 96.5), (36, 96.5)]), "T", "R")
    canvas.shape(rect(37, 83, 43, 87), "T", "R")

    head, ears = head_masks(jaw=1.0)
    draw_head(canvas, head, ears)

    # Short hair parted on the left, the fringe swept to the right.
    cap = {(x, y) for x, y in ellipse(MIDDLE, 41, 22.5, 26) if y < 33}
    fringe = polygon([(19, 34), (22, 24), (34, 20), (52, 21), (61, 28), (61.5, 38),
                      (58, 31), (50, 28.5), (40, 30), (31, 33.5), (24, 38), (22, 46), (19, 46)])
    sideburn = rect(58, 30, 60, 44)
    hair = cap | fringe | sideburn
    canvas.shape(hair, "H", "K")
    canvas.paint(path([(24, 27), (29, 22), (36, 20)]) | path([(40, 23), (48, 22), (55, 25)])
                 | path([(30, 28), (38, 26)]), "h")
    canvas.paint({(29, 18), (30, 17), (31, 17)}, "K")

    for cx in (MIDDLE - 9, MIDDLE + 9):
        canvas.paint(rect(round(cx) - 4, 38, round(cx) + 3, 39), "H")
    eyes(canvas, 43)
    nose(canvas, 53)
    smile(canvas, 57, 7.5, 5.5)
    return canvas


FEMALE_PALETTE = base_palette("#FFF2CE", "#FAD7B8", "#EAB68E", "#8A4A30") | {
    "H": "#9A4E24",
    "h": "#C97440",
    "x": "#6C3417",
    "X": "#3E1C0C",
    "B": "#2FA39A",
    "b": "#1E7C74",
    "N": "#145A54",
    "L": "#E0556A",
    "e": "#5A2A18",
    "Z": "#FFE27A",
}


def female():
    canvas = Canvas(WIDTH, HEIGHT, "G")
    back_hair = ellipse(MIDDLE, 44, 28, 31) | rect(13, 44, 67, 84)
    back_hair |= ellipse(17, 84, 5, 5) | ellipse(64, 84, 5, 5)
    canvas.shape(back_hair, "x", "X")
    draw_neck(canvas, half=7)
    draw_body(canvas, "B", "b", "N", top=78, scoop=ellipse(MIDDLE, 78, 10, 7))

    head, ears = head_masks(face_rx=19.5, face_ry=24)
    draw_head(canvas, head, ears)
    canvas.paint(ellipse(21.5, 55, 1.3, 1.3) | ellipse(59.5, 55, 1.3, 1.3), "Z")

    hair = set()
    for x, y in ellipse(MIDDLE, 41, 24, 27):
        if x <= 22 or x >= 59:
            limit = 68
        else:
            limit = 31 - abs(x + 0.5 - 45) * 0.3 + (4 if x < 30 else 0)
        if y < limit:
            hair.add((x, y))
    hair |= rect(15, 44, 21, 80) | rect(59, 44, 65, 80)
    hair |= ellipse(18, 80, 3.5, 3.5) | ellipse(62, 80, 3.5, 3.5)
    canvas.shape(hair, "H", "X")
    canvas.paint(path([(25, 24), (31, 19), (38, 17)]) | path([(50, 18), (57, 23)])
                 | path([(18, 38), (18, 70)]) | path([(62, 40), (62, 70)]), "h")
    strands = (path([(44, 20), (41, 29)]) | path([(51, 22), (49, 29)]) | path([(33, 24), (31, 31)])
               | path([(20, 50), (20, 76)]) | path([(60, 50), (60, 76)]))
    canvas.paint(strands & (hair - rim(hair)), "x")

    for cx, tilt in ((MIDDLE - 9, 1), (MIDDLE + 9, -1)):
        brow = path([(round(cx - 3), 38 + tilt), (round(cx), 37), (round(cx + 3), 38 - tilt)])
        canvas.paint(brow, "e")
    eyes(canvas, 42, big=True, lashes=True)
    nose(canvas, 53)
    lips = {(x, y) for x, y in ellipse(MIDDLE, 57, 5.5, 3.2) if y >= 57}
    canvas.shape(lips, "L", "m")
    canvas.paint({(34, 56), (47, 56)}, "m")
    cheeks(canvas, 51, spread=12)
    return canvas


OKAMA_PALETTE = base_palette("#FCE0EE", "#F4C7A2", "#DDA57C", "#7A4528") | {
    "H": "#8B3DBE",
    "h": "#BC78E2",
    "x": "#64298A",
    "X": "#381450",
    "U": "#E0308A",
    "u": "#B01C68",
    "N": "#6E0E3E",
    "f": "#FF8CC6",
    "F": "#FFB8DC",
    "P": "#FF4F9A",
    "p": "#B01E62",
    "Y": "#FFD93A",
    "A": "#38B7E8",
    "a": "#1E7FB8",
    "L": "#E4243B",
    "Q": "#A7A2BE",
    "v": "#DCB8A8",
}


def okama():
    canvas = Canvas(WIDTH, HEIGHT, "G")
    draw_neck(canvas, half=8.5)
    draw_body(canvas, "U", "u", "N", top=78, scoop=ellipse(MIDDLE, 78, 12, 9))
    for x in range(31, 51, 3):
        y = 83 + round(3 - ((x + 1 - MIDDLE) / 10) ** 2 * 3)
        canvas.paint(ellipse(x + 1, y + 0.5, 1.3, 1.3), "W")
    boa = set()
    for x in range(WIDTH):
        for y in range(70, HEIGHT):
            d = ((x + 0.5 - MIDDLE) / 47) ** 2 + ((y + 0.5 - 116) / 39) ** 2
            if 0.74 < d < 1.1 and (x < 29 or x > 51):
                boa.add((x, y))
    canvas.paint(boa, "f")
    canvas.paint({(x, y) for x, y in boa if (x * 3 + y * 5) % 7 in (0, 3)}, "F")
    canvas.paint({(x, y) for x, y in boa if (x * 5 + y * 3) % 11 == 0}, "P")

    head, ears = head_masks(face_rx=20.5, face_ry=24, jaw=2.5)
    draw_head(canvas, head, ears)
    # A good-natured five o'clock shadow under the make-up.
    jaw = {(x, y) for x, y in head - rim(head) - ellipse(MIDDLE, 45, 18.5, 11.5) if y > 45}
    canvas.paint(jaw - shade(head - rim(head), 3, 1), "v")
    canvas.paint({(x, y) for x, y in jaw if scatter(x, y) < 0.18}, "Q")

    hair = set()
    for x, y in ellipse(MIDDLE, 32, 27, 24):
        if x <= 22 or x >= 59:
            limit = 50
        else:
            limit = 31 + (3 if x > 42 else 0)
        if y < limit:
            hair.add((x, y))
    for cx, cy in ((16, 42), (14, 34), (65, 42), (67, 34), (18, 50), (63, 50)):
        hair |= ellipse(cx, cy, 4.5, 4.5)
    hair = {(x, y) for x, y in hair if y >= 6}
    canvas.shape(hair, "H", "X")
    canvas.paint(shade(hair - rim(hair), 2, 2) - rim(hair), "x")
    canvas.paint(arc(32, 22, 9, 8, 190, 300) | arc(49, 18, 7, 6, 200, 320)
                 | arc(15, 37, 3, 3, 180, 300) | arc(66, 37, 3, 3, 220, 330)
                 | arc(17, 46, 3, 3, 180, 300) | arc(64, 46, 3, 3, 220, 330), "h")

    flower = set()
    for dx, dy in ((0, -4.5), (4.3, -1.4), (2.6, 3.6), (-2.6, 3.6), (-4.3, -1.4)):
        flower |= ellipse(61 + dx, 16 + dy, 3.8, 3.8)
    canvas.shape(flower, "P", "p")
    veins = path([(61, 12), (61, 14)]) | path([(65, 15), (63, 16)]) | path([(57, 15), (59, 16)])
    canvas.paint(veins, "p")
    canvas.paint(ellipse(61, 16, 2.2, 2.2), "Y")

    for cx in (MIDDLE - 9, MIDDLE + 9):
        lid = ellipse(cx, 43.5, 5, 3.4)
        canvas.paint(lid, "A")
        canvas.paint({(x, y) for x, y in lid if y <= 41}, "a")
    for cx in (MIDDLE - 9, MIDDLE + 9):
        canvas.paint(arc(cx, 38.5, 4.5, 2.5, 190, 350), "X")
    eyes(canvas, 43, big=True, lashes=True)
    nose(canvas, 53)
    upper = polygon([(32.5, 58), (36, 55), (40.5, 56.2), (45, 55), (48.5, 58)])
    lower = {(x, y) for x, y in ellipse(MIDDLE, 57.5, 8, 3.8) if y >= 57}
    canvas.shape(upper | lower, "L", "m")
    canvas.paint(path([(34, 57), (47, 57)]), "m")
    canvas.paint({(43, 59), (44, 59)}, "F")
    cheeks(canvas, 51, spread=13)
    canvas.put(51, 54, "X")
    return canvas


def draw_portraits(folder):
    counts = {}
    for name, draw, palette, description in (
            ("default", ninja, NINJA_PALETTE, "ID card default picture: a masked ninja-like head"),
            ("male", male, MALE_PALETTE, "ID card portrait for a man"),
            ("female", female, FEMALE_PALETTE, "ID card portrait for a woman"),
            ("okama", okama, OKAMA_PALETTE,
             "ID card portrait for an okama, a man in flamboyant style")):
        counts[name] = write_xpm(draw(), palette, f"{folder}/{name}.xpm", f"portrait_{name}",
                                 description)
    return counts
