#!/usr/bin/python3
"""Draws the program's pictures and writes them as the files the build embeds:
icon.ico and icon.png (application icon), icon-128.png (the same, large, for
desktop menus), logo.png (the publisher's logo) and
printer.bmp (the print button's glyph, normal and disabled side by side).

Run it after changing a picture and commit its output; the resource test
draws them again and compares byte for byte.

    draw_pictures.py [OUTPUT_DIR]     (default: the folder of this script)
"""

import math
import os
import sys

import image_files

SUBSAMPLES = 4  # per axis: 16 samples per pixel smooth the edges


# --- Shapes: a bounding box and a test whether a point lies inside ----------


class Shape:
    def __init__(self, box, contains):
        self.box = box  # (left, top, right, bottom)
        self.contains = contains

    def __sub__(self, other):
        return Shape(self.box, lambda x, y: self.contains(x, y) and not other.contains(x, y))

    def __and__(self, other):
        left, top, right, bottom = self.box
        o_left, o_top, o_right, o_bottom = other.box
        box = (max(left, o_left), max(top, o_top), min(right, o_right), min(bottom, o_bottom))
        return Shape(box, lambda x, y: self.contains(x, y) and other.contains(x, y))


def rectangle(left, top, right, bottom):
    return Shape((left, top, right, bottom), lambda x, y: left <= x < right and top <= y < bottom)


def rounded_rectangle(left, top, right, bottom, radius):
    def contains(x, y):
        if not (left <= x < right and top <= y < bottom):
            return False
        dx = max(left + radius - x, 0, x - (right - radius))
        dy = max(top + radius - y, 0, y - (bottom - radius))
        return dx * dx + dy * dy <= radius * radius

    return Shape((left, top, right, bottom), contains)


def circle(cx, cy, radius):
    return Shape(
        (cx - radius, cy - radius, cx + radius, cy + radius),
        lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius,
    )


def polygon(points):
    xs, ys = [p[0] for p in points], [p[1] for p in points]

    def contains(x, y):
        inside = False
        for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
            if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                inside = not inside
        return inside

    return Shape((min(xs), min(ys), max(xs), max(ys)), contains)


def stroke(points, width):
    """A polyline of the given width with round joints and ends."""
    half = width / 2

    def near_segment(x, y, x0, y0, x1, y1):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        return (x - x0 - t * dx) ** 2 + (y - y0 - t * dy) ** 2 <= half * half

    xs, ys = [p[0] for p in points], [p[1] for p in points]
    box = (min(xs) - half, min(ys) - half, max(xs) + half, max(ys) + half)
    return Shape(
        box,
        lambda x, y: any(near_segment(x, y, *a, *b) for a, b in zip(points, points[1:])),
    )


def spokes(cx, cy, count, share):
    """`count` evenly spaced wedges around (cx, cy), each `share` of its pitch."""
    pitch = 2 * math.pi / count

    def contains(x, y):
        return math.atan2(y - cy, x - cx) % pitch < pitch * share

    return Shape((-math.inf, -math.inf, math.inf, math.inf), contains)


# --- Canvas: anti-aliased painting in straight (not premultiplied) RGBA -------


class Canvas:
    """Shapes are given in design units; `scale` pixels make one unit."""

    def __init__(self, width, height, background=None, scale=1):
        self.width, self.height, self.scale = width, height, scale
        fill = (*background, 1.0) if background else (0.0, 0.0, 0.0, 0.0)
        self.pixels = [[fill] * width for _ in range(height)]

    def fill(self, shape, colour):
        """Paints `shape` in `colour`, an (r, g, b) or a function of (x, y)."""
        paint = colour if callable(colour) else (lambda x, y: colour)
        scale = self.scale
        left, top, right, bottom = (edge * scale for edge in shape.box)
        step = 1 / SUBSAMPLES
        offsets = [(i + 0.5) * step for i in range(SUBSAMPLES)]
        for py in range(max(0, math.floor(top)), min(self.height, math.ceil(bottom))):
            for px in range(max(0, math.floor(left)), min(self.width, math.ceil(right))):
                hits = sum(
                    shape.contains((px + ox) / scale, (py + oy) / scale)
                    for oy in offsets
                    for ox in offsets
                )
                if hits:
                    colour = paint((px + 0.5) / scale, (py + 0.5) / scale)
                    self._blend(px, py, colour, hits / SUBSAMPLES**2)

    def _blend(self, px, py, colour, coverage):
        r, g, b, alpha = self.pixels[py][px]
        out_alpha = coverage + alpha * (1 - coverage)
        under = alpha * (1 - coverage)
        mixed = tuple(
            (src * coverage + dst * under) / out_alpha for src, dst in zip(colour, (r, g, b))
        )
        self.pixels[py][px] = (*mixed, out_alpha)


def vertical_gradient(top_y, top_colour, bottom_y, bottom_colour):
    def colour(_x, y):
        t = max(0.0, min(1.0, (y - top_y) / (bottom_y - top_y)))
        return tuple(a + (b - a) * t for a, b in zip(top_colour, bottom_colour))

    return colour


# --- Palettes ----------------------------------------------------------------

TRANSPARENT_ENTRY = (0, 0, 0)  # what a transparent pixel's palette entry holds


def indexed(colour_rows, size):
    """Palette and index rows for rows of (r, g, b), or None for transparent.

    Transparent pixels get entry 0, which is then kept for them alone. The
    pictures are drawn with few enough colours to need no reduction.
    """
    transparent = any(colour is None for row in colour_rows for colour in row)
    colours = sorted({colour for row in colour_rows for colour in row if colour is not None})
    palette = [TRANSPARENT_ENTRY] * transparent + colours
    if len(palette) > size:
        raise ValueError(f"{len(palette)} colours do not fit a palette of {size}")
    index_of = {colour: index for index, colour in enumerate(colours, start=int(transparent))}
    index_of[None] = 0
    return palette, [[index_of[colour] for colour in row] for row in colour_rows]


def opaque_rows(canvas):
    """(r, g, b) rows; pixels less than half covered become None."""
    return [
        [
            tuple(round(channel) for channel in pixel[:3]) if pixel[3] >= 0.5 else None
            for pixel in row
        ]
        for row in canvas.pixels
    ]


def rgba_rows(canvas):
    """(r, g, b, a) rows of bytes; fully transparent pixels are (0, 0, 0, 0)."""
    return [
        [
            tuple(round(channel) for channel in pixel[:3]) + (alpha,) if alpha else (0, 0, 0, 0)
            for pixel in row
            for alpha in [round(pixel[3] * 255)]
        ]
        for row in canvas.pixels
    ]


# --- Application icon: an encoder's code disc with a signature check mark ----

ICON_SIZE = 32  # the design's units: the window's and the program file's icon
LARGE_ICON_SIZE = 128  # for menus and docks that show it large


def draw_icon(size=ICON_SIZE):
    canvas = Canvas(size, size, scale=size / ICON_SIZE)
    canvas.fill(rounded_rectangle(1, 1, 31, 31, 6), (12, 34, 84))
    canvas.fill(
        rounded_rectangle(2, 2, 30, 30, 5),
        vertical_gradient(2, (58, 120, 206), 30, (20, 56, 128)),
    )
    cx, cy = 14.5, 14.5
    white, slot = (246, 248, 252), (24, 62, 136)
    canvas.fill(circle(cx, cy, 11), white)
    canvas.fill((circle(cx, cy, 9.5) - circle(cx, cy, 6.5)) & spokes(cx, cy, 10, 0.45), slot)
    canvas.fill(circle(cx, cy, 4.5) - circle(cx, cy, 2), slot)
    badge = (23, 23)
    canvas.fill(circle(*badge, 7.5), white)
    canvas.fill(circle(*badge, 6.2), vertical_gradient(17, (74, 186, 74), 29, (30, 128, 40)))
    canvas.fill(stroke([(19.6, 23.2), (22.2, 25.8), (26.6, 20.4)], 2.2), white)
    return canvas


# --- Logo of the publisher, Zelk: a rounded mark with a Z over the name ------

LOGO_WIDTH, LOGO_HEIGHT = 87, 65
ZELK_ORANGE, ZELK_INK = (238, 128, 24), (28, 40, 64)


# Each letter is a list of shapes filling the box (left, top, width, height).


def letter_z(left, top, width, height, thickness):
    diagonal = polygon(
        [
            (left, top),
            (left + width, top),
            (left + width, top + thickness),
            (left + thickness * 1.3, top + height - thickness),
            (left + width, top + height - thickness),
            (left + width, top + height),
            (left, top + height),
            (left, top + height - thickness),
            (left + width - thickness * 1.3, top + thickness),
            (left, top + thickness),
        ]
    )
    return [diagonal]


def letter_e(left, top, width, height, thickness):
    middle = top + (height - thickness) / 2
    return [
        rectangle(left, top, left + thickness, top + height),
        rectangle(left, top, left + width, top + thickness),
        rectangle(left, middle, left + width - 1, middle + thickness),
        rectangle(left, top + height - thickness, left + width, top + height),
    ]


def letter_l(left, top, width, height, thickness):
    return [
        rectangle(left, top, left + thickness, top + height),
        rectangle(left, top + height - thickness, left + width, top + height),
    ]


def letter_k(left, top, width, height, thickness):
    joint = top + height / 2
    return [
        rectangle(left, top, left + thickness, top + height),
        polygon(
            [
                (left + thickness, joint - thickness * 0.6),
                (left + width - thickness * 1.2, top),
                (left + width, top),
                (left + thickness * 1.9, joint),
                (left + width, top + height),
                (left + width - thickness * 1.2, top + height),
                (left + thickness, joint + thickness * 0.6),
            ]
        ),
    ]


def draw_logo():
    canvas = Canvas(LOGO_WIDTH, LOGO_HEIGHT, background=(255, 255, 255))
    left, top, size = 27, 3, 32
    mark = rounded_rectangle(left, top, left + size, top + size, 8)
    canvas.fill(mark, vertical_gradient(top, (0, 142, 150), top + size, (0, 98, 108)))
    for shape in letter_z(left + 8, top + 7, 16, 18, 4):
        canvas.fill(shape, (255, 255, 255))
    corner = polygon([(left + 20, top + size), (left + size, top + 20), (left + size, top + size)])
    canvas.fill(corner & mark, ZELK_ORANGE)

    widths, height, thickness, gap = [11, 10, 10, 11], 14, 3, 4
    word_left = (LOGO_WIDTH - sum(widths) - gap * (len(widths) - 1)) / 2
    left = word_left
    for letter, width in zip([letter_z, letter_e, letter_l, letter_k], widths):
        for shape in letter(left, 41, width, height, thickness):
            canvas.fill(shape, ZELK_INK)
        left += width + gap
    canvas.fill(rectangle(word_left, 59, LOGO_WIDTH - word_left, 61), ZELK_ORANGE)
    return indexed(opaque_rows(canvas), 256)


# --- Printer glyph: 16 colours, normal and disabled image side by side -------

# The 16 colours of the classic Windows palette; olive is the glyph's
# transparent colour, taken from its bottom-left pixel.
GLYPH_PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (128, 128, 128),
    (192, 192, 192), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, OLIVE, GREY, SILVER, LIME, WHITE = 0, 3, 7, 8, 10, 15
GLYPH_KEY = {".": OLIVE, "k": BLACK, "g": GREY, "s": SILVER, "w": WHITE, "l": LIME}
PRINTER = [
    "................",
    "....kkkkkkkk....",
    "....kwwwwwwk....",
    "....kwggggwk....",
    "....kwwwwwwk....",
    "....kwggggwk....",
    "..kkkkkkkkkkkk..",
    ".kwwwwwwwwwwwwk.",
    ".kwssssssssssgk.",
    ".kwsssssssslsgk.",
    ".kwssssssssssgk.",
    ".kggggggggggggk.",
    ".kkkkkkkkkkkkkk.",
    "...kwwwwwwwwk...",
    "...kwggggggwk...",
    "...kkkkkkkkkk...",
]


def disabled(image):
    """The usual greyed look: dark pixels in grey over a white copy shifted
    one pixel down and right; light pixels vanish into the background."""
    dark = {BLACK, GREY, LIME}
    size = len(image)
    out = [[OLIVE] * size for _ in range(size)]
    for y in range(size):
        for x in range(size):
            if image[y][x] in dark and x + 1 < size and y + 1 < size:
                out[y + 1][x + 1] = WHITE
    for y in range(size):
        for x in range(size):
            if image[y][x] in dark:
                out[y][x] = GREY
    return out


def draw_printer_glyph():
    normal = [[GLYPH_KEY[c] for c in row] for row in PRINTER]
    return GLYPH_PALETTE, [a + b for a, b in zip(normal, disabled(normal))]


def main(argv):
    out_dir = argv[1] if len(argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    icon_palette, icon_rows = indexed(opaque_rows(draw_icon()), 256)
    logo_palette, logo_rows = draw_logo()
    glyph_palette, glyph_rows = draw_printer_glyph()
    files = {
        "icon.ico": image_files.ico_8bit(icon_palette, icon_rows, transparent_index=0),
        "icon.png": image_files.png_paletted(icon_palette, icon_rows, transparent_index=0),
        "icon-128.png": image_files.png_rgba(rgba_rows(draw_icon(LARGE_ICON_SIZE))),
        "logo.png": image_files.png_paletted(logo_palette, logo_rows),
        "printer.bmp": image_files.bmp_4bit(glyph_palette, glyph_rows),
    }
    for name, data in files.items():
        with open(os.path.join(out_dir, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main(sys.argv)
