"""RGB pictures as the screenshots need them: write 8-bit RGB PNGs, read PNGs
with the reader of the program's own pictures, compare two with a tolerance,
draw their difference."""

import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "platform", "win32"))
import embed_pictures  # noqa: E402


class Picture:
    def __init__(self, width, height, pixels):
        self.width, self.height = width, height
        self.pixels = bytes(pixels)  # RGB, row by row

    def __eq__(self, other):
        return (self.width, self.height, self.pixels) == (other.width, other.height, other.pixels)

    def write(self, path):
        rows = bytearray()
        stride = self.width * 3
        for y in range(self.height):
            rows += b"\x00" + self.pixels[y * stride:(y + 1) * stride]

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n")
            out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0,
                                                 0)))
            out.write(chunk(b"IDAT", zlib.compress(bytes(rows), 9)))
            out.write(chunk(b"IEND", b""))

    @staticmethod
    def read(path):
        with open(path, "rb") as file:
            data = file.read()
        try:
            width, height, argb = embed_pictures.read_png(data)
        except ValueError as error:
            raise ValueError(f"{path}: {error}") from error
        pixels = bytes(channel for pixel in argb for channel in pixel.to_bytes(4, "big")[1:])
        return Picture(width, height, pixels)


def differing_pixels(expected, actual, tolerance):
    """Places (x, y) where a colour channel differs by more than tolerance."""
    if (expected.width, expected.height) != (actual.width, actual.height):
        raise ValueError(f"sizes differ: {expected.width} x {expected.height} expected, "
                         f"{actual.width} x {actual.height} seen")
    places = []
    a, b = expected.pixels, actual.pixels
    for index in range(0, len(a), 3):
        if (abs(a[index] - b[index]) > tolerance or abs(a[index + 1] - b[index + 1]) > tolerance
                or abs(a[index + 2] - b[index + 2]) > tolerance):
            pixel = index // 3
            places.append((pixel % expected.width, pixel // expected.width))
    return places


def difference_picture(actual, places):
    """actual, faded, with the differing places in red."""
    faded = bytearray(255 - (255 - value) // 3 for value in actual.pixels)
    for x, y in places:
        index = (y * actual.width + x) * 3
        faded[index:index + 3] = b"\xff\x00\x00"
    return Picture(actual.width, actual.height, faded)
