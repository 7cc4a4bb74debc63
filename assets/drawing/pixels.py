"""Pixel canvas, shape masks and XPM writing for the program's pictures."""

import math

TRANSPARENT = " "


class Canvas:
    """A grid of palette characters; each picture keeps its own small palette."""

    def __init__(self, width, height, ground=TRANSPARENT):
        self.width = width
        self.height = height
        self.rows = [[ground] * width for _ in range(height)]

    def inside(self, x, y):
        return 0 <= x < self.width and 0 <= y < self.height

    def get(self, x, y):
        return self.rows[y][x]

    def paint(self, pixels, ch):
        for x, y in pixels:
            if self.inside(x, y):
                self.rows[y][x] = ch

    def shape(self, mask, fill, edge=None):
        """Fills a mask and, given an edge colour, rims it with a one-pixel line."""
        self.paint(mask, fill)
        if edge is not None:
            self.paint(rim(mask), edge)

    def put(self, x, y, text):
        """Lays a row of characters from (x, y); '.' leaves a pixel as it is."""
        for i, ch in enumerate(text):
            if ch != "." and self.inside(x + i, y):
                self.rows[y][x + i] = ch

    def sprite(self, x, y, lines):
        for j, line in enumerate(lines):
            self.put(x, y + j, line)


def ellipse(cx, cy, rx, ry):
    """Pixels whose centres lie inside the ellipse; coordinates are continuous."""
    pixels = set()
    for y in range(math.floor(cy - ry) - 1, math.ceil(cy + ry) + 1):
        for x in range(math.floor(cx - rx) - 1, math.ceil(cx + rx) + 1):
            dx = (x + 0.5 - cx) / rx
            dy = (y + 0.5 - cy) / ry
            if dx * dx + dy * dy <= 1.0:
                pixels.add((x, y))
    return pixels


def rect(x0, y0, x1, y1):
    """Pixels of the rectangle with both corners included."""
    return {(x, y) for y in range(y0, y1 + 1) for x in range(x0, x1 + 1)}


def polygon(points):
    """Pixels whose centres lie inside the polygon (even-odd rule)."""
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    pixels = set()
    for y in range(math.floor(min(ys)), math.ceil(max(ys)) + 1):
        for x in range(math.floor(min(xs)), math.ceil(max(xs)) + 1):
            px, py = x + 0.5, y + 0.5
            inside = False
            j = len(points) - 1
            for i in range(len(points)):
                xi, yi = points[i]
                xj, yj = points[j]
                if (yi > py) != (yj > py):
                    cross = xi + (py - yi) * (xj - xi) / (yj - yi)
                    if px < cross:
                        inside = not inside
                j = i
            if inside:
                pixels.add((x, y))
    return pixels


def line(x0, y0, x1, y1):
    """Bresenham line between two pixels, both included."""
    pixels = set()
    dx, dy = abs(x1 - x0), -abs(y1 - y0)
    sx = 1 if x0 < x1 else -1
    sy = 1 if y0 < y1 else -1
    err = dx + dy
    while True:
        pixels.add((x0, y0))
        if x0 == x1 and y0 == y1:
            return pixels
        e2 = 2 * err
        if e2 >= dy:
            err += dy
            x0 += sx
        if e2 <= dx:
            err += dx
            y0 += sy


def path(points):
    pixels = set()
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        pixels |= line(x0, y0, x1, y1)
    return pixels


def rim(mask):
    """Pixels of the mask that touch the outside on one of their four sides."""
    return {
        (x, y)
        for x, y in mask
        if (x - 1, y) not in mask
        or (x + 1, y) not in mask
        or (x, y - 1) not in mask
        or (x, y + 1) not in mask
    }


def shade(mask, dx, dy):
    """Pixels of the mask whose neighbour at (dx, dy) lies outside: a shadow band on that side."""
    return {(x, y) for x, y in mask if (x + dx, y + dy) not in mask}


def arc(cx, cy, rx, ry, start, end):
    """The rim of an ellipse between two angles in degrees (0 = right, 90 = down)."""
    outline = rim(ellipse(cx, cy, rx, ry))
    chosen = set()
    for x, y in outline:
        angle = math.degrees(math.atan2((y + 0.5 - cy) / ry, (x + 0.5 - cx) / rx)) % 360
        if start <= end:
            if start <= angle <= end:
                chosen.add((x, y))
        elif angle >= start or angle <= end:
            chosen.add((x, y))
    return chosen


def write_xpm(canvas, palette, path_name, variable, description):
    """Writes the canvas as an XPM with one character a pixel, colours in palette order."""
    used = {ch for row in canvas.rows for ch in row}
    unknown = used - set(palette)
    if unknown:
        raise ValueError(f"{path_name}: no colour for {sorted(unknown)}")
    entries = [(ch, colour) for ch, colour in palette.items() if ch in used]
    lines = ["/* XPM */", f"/* {description} */", f"static const char *const {variable}[] = {{"]
    lines.append(f'"{canvas.width} {canvas.height} {len(entries)} 1",')
    for ch, colour in entries:
        lines.append(f'"{ch} c {colour}",')
    body = [f'"{"".join(row)}"' for row in canvas.rows]
    lines.append(",\n".join(body))
    lines.append("};")
    with open(path_name, "w", encoding="ascii") as out:
        out.write("\n".join(lines) + "\n")
    return len(entries)
