"""The Win32 backend's pictures as embed_pictures.py reads them: the pixels of
each format the program ships, PNG rows under every filter, and the table the
backend looks them up in.

usage: test_embed_pictures.py SOURCE_DIR"""

import os
import random
import struct
import sys
import tempfile
import unittest
import zlib

SOURCE = sys.argv.pop(1) if len(sys.argv) > 1 else "."
sys.path.insert(0, os.path.join(SOURCE, "platform", "win32"))
sys.path.insert(0, os.path.join(SOURCE, "resources"))
import embed_pictures  # noqa: E402
import image_files  # noqa: E402

OLIVE, NAVY, WHITE = (128, 128, 0), (0, 0, 128), (255, 255, 255)


def argb(colour, alpha=255):
    r, g, b = colour
    return alpha << 24 | r << 16 | g << 8 | b


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def paeth(left, up, corner):
    p = left + up - corner
    pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
    return left if pa <= pb and pa <= pc else up if pb <= pc else corner


def filtered_rgb_png(rows, kinds):
    """An 8-bit RGB PNG whose row y is stored with filter kinds[y]."""
    height, width = len(rows), len(rows[0])
    raw = [bytes(c for pixel in row for c in pixel) for row in rows]
    out, previous = b"", bytes(width * 3)
    for line, kind in zip(raw, kinds):
        stored = bytearray()
        for i, value in enumerate(line):
            left = line[i - 3] if i >= 3 else 0
            up = previous[i]
            corner = previous[i - 3] if i >= 3 else 0
            predictor = [0, left, up, (left + up) // 2, paeth(left, up, corner)][kind]
            stored.append((value - predictor) & 0xFF)
        out += bytes([kind]) + bytes(stored)
        previous = line
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(out)) +
            chunk(b"IEND", b""))


class Formats(unittest.TestCase):
    def test_each_written_format_reads_back_pixel_for_pixel(self):
        palette = [OLIVE, NAVY, WHITE]
        rows = [[0, 1, 2], [2, 1, 0]]  # an odd width: BMP rows are padded
        cases = [
            ("paletted PNG, entry 0 transparent", image_files.png_paletted(palette, rows, 0),
             [[argb(OLIVE, 0), argb(NAVY), argb(WHITE)],
              [argb(WHITE), argb(NAVY), argb(OLIVE, 0)]]),
            ("RGBA PNG", image_files.png_rgba([[(1, 2, 3, 4), (5, 6, 7, 255)]]),
             [[0x04010203, 0xFF050607]]),
            ("4-bit BMP, stored bottom row first", image_files.bmp_4bit(palette, rows),
             [[argb(OLIVE), argb(NAVY), argb(WHITE)], [argb(WHITE), argb(NAVY), argb(OLIVE)]]),
        ]
        for name, data, expected in cases:
            with self.subTest(name):
                reader = embed_pictures.read_png if data[:4] == b"\x89PNG" else \
                    embed_pictures.read_bmp
                width, height, pixels = reader(data)
                self.assertEqual((width, height), (len(expected[0]), len(expected)))
                self.assertEqual(pixels, [p for row in expected for p in row])

    def test_png_rows_under_every_filter(self):
        generator = random.Random(7)
        rows = [[tuple(generator.randrange(256) for _ in range(3)) for _ in range(4)]
                for _ in range(6)]
        width, height, pixels = embed_pictures.read_png(
            filtered_rgb_png(rows, [0, 1, 2, 3, 4, 4]))
        self.assertEqual((width, height), (4, 6))
        self.assertEqual(pixels, [argb(pixel) for row in rows for pixel in row])

    def test_the_glyphs_transparent_corner_is_olive(self):
        with open(os.path.join(SOURCE, "resources", "printer.bmp"), "rb") as f:
            width, height, pixels = embed_pictures.read_bmp(f.read())
        self.assertEqual(pixels[(height - 1) * width], argb(OLIVE))


class Table(unittest.TestCase):
    def test_each_picture_is_listed_by_file_name_with_its_size(self):
        pictures = [os.path.join(SOURCE, "resources", name)
                    for name in ["icon.png", "logo.png", "printer.bmp"]]
        with tempfile.TemporaryDirectory() as folder:
            output = os.path.join(folder, "EmbeddedPictures.cpp")
            embed_pictures.main(output, pictures)
            with open(output) as f:
                text = f.read()
        for index, (name, size) in enumerate([("icon.png", "32, 32"), ("logo.png", "87, 65"),
                                              ("printer.bmp", "32, 16")]):
            self.assertIn('{"%s", %s, kPixels%d}' % (name, size, index), text)
            width, height = map(int, size.split(", "))
            words = text.split("kPixels%d[] = {" % index)[1].split("}")[0].split(",")
            self.assertEqual(len(words), width * height, name)


if __name__ == "__main__":
    unittest.main()
