"""RGB pictures as the screenshots need them: read and write 8-bit RGB PNGs
(the kind this module writes), compare two with a tolerance, draw their
difference."""

import struct
import zlib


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
        if data[:8] != b"\x89PNG\r\n\x1a\n":
            raise ValueError(f"{path}: not a PNG")
        position, compressed, header = 8, b"", None
        while position < len(data):
            (length,) = struct.unpack(">I", data[position:position + 4])
            kind = data[position + 4:position + 8]
            body = data[position + 8:position + 8 + length]
            position += 12 + length
            if kind == b"IHDR":
                header = struct.unpack(">IIBBBBB", body)
            elif kind == b"IDAT":
                compressed += body
        width, height, depth, colour, _, _, interlace = header
        if (depth, colour, interlace) != (8, 2, 0):
            raise ValueError(f"{path}: only 8-bit RGB without interlace is read")
        raw = zlib.decompress(compressed)
        stride = width * 3
        pixels = bytearray()
        previous = bytearray(stride)
        for y in range(height):
            kind = raw[y * (stride + 1)]
            row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
            for x in range(stride):
                left = row[x - 3] if x >= 3 else 0
                up = previous[x]
                corner = previous[x - 3] if x >= 3 else 0
                if kind == 1:
                    row[x] = (row[x] + left) & 0xFF
                elif kind == 2:
                    row[x] = (row[x] + up) & 0xFF
                elif kind == 3:
                    row[x] = (row[x] + (left + up) // 2) & 0xFF
                elif kind == 4:
                    guess = left + up - corner
                    nearest = min((abs(guess - left), 0, left), (abs(guess - up), 1, up),
                                  (abs(guess - corner), 2, corner))[2]
                    row[x] = (row[x] + nearest) & 0xFF
            pixels += row
            previous = row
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
