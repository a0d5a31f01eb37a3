"""Checks the committed pictures against the forms the window and the program
file need, and that the drawing script still produces them byte for byte.

    test_pictures.py RESOURCES_DIR
"""

import os
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

RESOURCES_DIR = sys.argv.pop(1) if len(sys.argv) > 1 else None
PICTURES = ["icon.ico", "icon.png", "icon-128.png", "logo.png", "printer.bmp"]
OLIVE = (128, 128, 0)


def read(name):
    with open(os.path.join(RESOURCES_DIR, name), "rb") as picture:
        return picture.read()


# --- Readers written from the formats, independently of the drawing script ---


def read_png(data):
    """Header fields, palette, alpha per entry and rows: of palette indexes, or
    of (r, g, b, a) for an RGBA picture."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "no PNG signature"
    chunks, offset = {}, 8
    while offset < len(data):
        (length,) = struct.unpack(">I", data[offset : offset + 4])
        kind, body = data[offset + 4 : offset + 8], data[offset + 8 : offset + 8 + length]
        (crc,) = struct.unpack(">I", data[offset + 8 + length : offset + 12 + length])
        assert crc == zlib.crc32(kind + body), f"bad CRC in {kind}"
        chunks[kind] = chunks.get(kind, b"") + body
        offset += 12 + length
    width, height, depth, colour_type, _, _, interlace = struct.unpack(">IIBBBBB", chunks[b"IHDR"])
    plte = chunks.get(b"PLTE", b"")
    palette = [tuple(plte[i : i + 3]) for i in range(0, len(plte), 3)]
    alpha = list(chunks.get(b"tRNS", b"")) + [255] * (len(palette) - len(chunks.get(b"tRNS", b"")))
    raw = zlib.decompress(chunks[b"IDAT"])
    channels = 4 if colour_type == 6 else 1
    stride = width * channels + 1  # 8 bits per channel, one filter byte per row
    assert len(raw) == stride * height, "pixel data has the wrong size"
    assert all(raw[y * stride] == 0 for y in range(height)), "only unfiltered rows are read here"
    rows = [list(raw[y * stride + 1 : (y + 1) * stride]) for y in range(height)]
    if channels == 4:
        rows = [[tuple(row[x : x + 4]) for x in range(0, len(row), 4)] for row in rows]
    header = {"width": width, "height": height, "depth": depth, "colour_type": colour_type,
              "interlace": interlace, "chunks": set(chunks)}
    return header, palette, alpha, rows


def read_dib(data, offset):
    fields = struct.unpack("<IiiHHIIiiII", data[offset : offset + 40])
    names = ["size", "width", "height", "planes", "bits", "compression", "image_size",
             "x_ppm", "y_ppm", "colours_used", "colours_important"]
    return dict(zip(names, fields))


def read_palette(data, offset, count):
    return [tuple(data[offset + 4 * i : offset + 4 * i + 3][::-1]) for i in range(count)]


def rgba(palette, rows, alpha=None):
    return [[(*palette[i], 255 if alpha is None else alpha[i]) for i in row] for row in rows]


class IconTest(unittest.TestCase):
    def read_ico(self):
        data = read("icon.ico")
        reserved, kind, count = struct.unpack("<HHH", data[:6])
        self.assertEqual((reserved, kind, count), (0, 1, 1), "one icon image")
        width, height, colours, _, planes, bits, size, offset = struct.unpack(
            "<BBBBHHII", data[6:22]
        )
        self.assertEqual((width, height, colours, planes, bits), (32, 32, 0, 1, 8))
        self.assertEqual(offset + size, len(data))
        dib = read_dib(data, offset)
        self.assertEqual(
            (dib["size"], dib["width"], dib["height"], dib["planes"], dib["bits"]),
            (40, 32, 64, 1, 8),
            "an 8-bit image whose height counts the colour image and the mask",
        )
        self.assertEqual(dib["compression"], 0)
        palette = read_palette(data, offset + 40, 256)
        pixels = offset + 40 + 256 * 4
        colour_rows = [list(data[pixels + 32 * y : pixels + 32 * (y + 1)]) for y in range(32)]
        mask = pixels + 32 * 32
        mask_rows = [
            [data[mask + 4 * y + x // 8] >> (7 - x % 8) & 1 for x in range(32)] for y in range(32)
        ]
        self.assertEqual(mask + 32 * 4, len(data), "mask rows are padded to four bytes")
        # Rows are stored bottom first.
        picture = rgba(palette, colour_rows[::-1])
        for y, mask_row in enumerate(mask_rows[::-1]):
            for x, hidden in enumerate(mask_row):
                if hidden:
                    self.assertEqual(picture[y][x][:3], (0, 0, 0), "masked pixels must be black")
                    picture[y][x] = (0, 0, 0, 0)
        return picture

    def test_ico_holds_one_32x32_256_colour_image_with_a_mask(self):
        picture = self.read_ico()
        self.assertEqual(picture[0][0][3], 0, "the corners are transparent")
        self.assertEqual(picture[16][16][3], 255, "the middle is opaque")

    def test_png_is_the_same_picture_as_the_ico(self):
        header, palette, alpha, rows = read_png(read("icon.png"))
        self.assertEqual((header["width"], header["height"]), (32, 32))
        self.assertEqual((header["depth"], header["colour_type"]), (8, 3))
        picture = rgba(palette, rows, alpha)
        transparent = [[(0, 0, 0, 0) if p[3] == 0 else p for p in row] for row in picture]
        self.assertEqual(transparent, self.read_ico())


class LargeIconTest(unittest.TestCase):
    def test_large_icon_is_a_128x128_rgba_png_of_the_same_shape(self):
        header, _, _, rows = read_png(read("icon-128.png"))
        self.assertEqual((header["width"], header["height"]), (128, 128))
        self.assertEqual((header["depth"], header["colour_type"], header["interlace"]), (8, 6, 0))
        self.assertEqual(rows[0][0][3], 0, "the corners are transparent")
        _, small_palette, _, small_rows = read_png(read("icon.png"))
        # Pixel by pixel the small icon's colours, four pixels on for each of its own.
        for y, x in ((16, 16), (23, 23), (8, 14)):
            with self.subTest(x=x, y=y):
                large = rows[4 * y + 2][4 * x + 2]
                self.assertEqual(large[3], 255)
                small = small_palette[small_rows[y][x]]
                self.assertLessEqual(max(abs(a - b) for a, b in zip(large[:3], small)), 48)


class LogoTest(unittest.TestCase):
    def test_logo_is_an_87x65_png_with_an_8_bit_palette(self):
        header, palette, alpha, rows = read_png(read("logo.png"))
        self.assertEqual((header["width"], header["height"]), (87, 65))
        self.assertEqual((header["depth"], header["colour_type"], header["interlace"]), (8, 3, 0))
        self.assertLessEqual(len(palette), 256)
        self.assertTrue(all(index < len(palette) for row in rows for index in row))
        # The picture box shows it without transparency.
        self.assertNotIn(b"tRNS", header["chunks"])


class PrinterGlyphTest(unittest.TestCase):
    def setUp(self):
        data = read("printer.bmp")
        magic, size, _, _, offset = struct.unpack("<2sIHHI", data[:14])
        self.assertEqual((magic, size), (b"BM", len(data)))
        self.dib = read_dib(data, 14)
        self.palette = read_palette(data, 14 + self.dib["size"], 16)
        # 32 pixels of 4 bits: 16 bytes per row, already a multiple of four.
        rows = [data[offset + 16 * y : offset + 16 * (y + 1)] for y in range(16)]
        self.rows = [[b >> shift & 15 for b in row for shift in (4, 0)] for row in rows[::-1]]

    def test_glyph_is_a_32x16_bitmap_of_16_colours_stored_bottom_up(self):
        d = self.dib
        self.assertEqual((d["width"], d["height"], d["planes"], d["bits"]), (32, 16, 1, 4))
        self.assertEqual(d["compression"], 0)
        self.assertIn(d["colours_used"], (0, 16))

    def test_bottom_left_pixel_is_olive(self):
        self.assertEqual(self.palette[self.rows[15][0]], OLIVE)

    def test_two_images_normal_then_greyed(self):
        normal = [row[:16] for row in self.rows]
        greyed = [row[16:] for row in self.rows]
        for image in (normal, greyed):
            self.assertTrue(any(self.palette[i] != OLIVE for row in image for i in row))
        self.assertEqual(self.palette[greyed[15][0]], OLIVE)
        greys = {(128, 128, 128), (255, 255, 255), OLIVE}
        self.assertLessEqual({self.palette[i] for row in greyed for i in row}, greys)
        self.assertNotEqual(normal, greyed)


class DrawingScriptTest(unittest.TestCase):
    def test_script_reproduces_the_committed_files(self):
        with tempfile.TemporaryDirectory() as out_dir:
            subprocess.run(
                [sys.executable, "-B", os.path.join(RESOURCES_DIR, "draw_pictures.py"), out_dir],
                check=True,
            )
            for name in PICTURES:
                with self.subTest(name):
                    with open(os.path.join(out_dir, name), "rb") as drawn:
                        self.assertTrue(
                            drawn.read() == read(name),
                            f"{name} differs from what draw_pictures.py draws: run it and commit",
                        )


if __name__ == "__main__":
    unittest.main()
