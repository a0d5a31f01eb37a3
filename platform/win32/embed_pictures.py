#!/usr/bin/python3
"""Writes the program's pictures into a C++ source as 32-bit pixels, so that the
Win32 backend needs no image decoder at run time.

    embed_pictures.py OUTPUT.cpp PICTURE...

Reads paletted, grey, RGB and RGBA PNG (8 bits or fewer per sample, not interlaced)
and uncompressed BMP of 4, 8, 24 or 32 bits. Each picture is found by its file name.
"""

import os
import struct
import sys
import zlib


def _unfilter(raw, width, height, pixel_bytes, row_bytes):
    rows, previous, at = [], bytearray(row_bytes), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1 : at + 1 + row_bytes])
        at += 1 + row_bytes
        for i in range(row_bytes):
            left = line[i - pixel_bytes] if i >= pixel_bytes else 0
            up = previous[i]
            corner = previous[i - pixel_bytes] if i >= pixel_bytes else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                nearest = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + nearest) & 0xFF
            elif kind != 0:
                raise ValueError("unknown PNG filter %d" % kind)
        rows.append(line)
        previous = line
    return rows


def _samples(line, bits, count):
    if bits == 8:
        return list(line[:count])
    per_byte = 8 // bits
    mask = (1 << bits) - 1
    return [(line[i // per_byte] >> (8 - bits * (i % per_byte + 1))) & mask for i in range(count)]


def read_png(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    at, idat, palette, alpha = 8, b"", [], b""
    while at < len(data):
        (length,) = struct.unpack_from(">I", data, at)
        kind, body = data[at + 4 : at + 8], data[at + 8 : at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            width, height, bits, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [tuple(body[i : i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"tRNS":
            alpha = body
        elif kind == b"IDAT":
            idat += body
    if interlace or bits > 8:
        raise ValueError("interlaced or 16-bit PNG")
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    pixel_bytes = max(1, channels * bits // 8)
    row_bytes = (width * channels * bits + 7) // 8
    rows = _unfilter(zlib.decompress(idat), width, height, pixel_bytes, row_bytes)
    pixels = []
    for line in rows:
        values = _samples(line, bits, width * channels)
        for x in range(width):
            v = values[x * channels : (x + 1) * channels]
            if colour == 3:
                r, g, b = palette[v[0]]
                a = alpha[v[0]] if v[0] < len(alpha) else 255
            elif colour in (0, 4):
                grey = v[0] * 255 // ((1 << bits) - 1)
                r = g = b = grey
                a = v[1] if colour == 4 else 255
            else:
                r, g, b = v[:3]
                a = v[3] if colour == 6 else 255
            pixels.append((a << 24) | (r << 16) | (g << 8) | b)
    return width, height, pixels


def read_bmp(data):
    if data[:2] != b"BM":
        raise ValueError("not a BMP")
    (offset,) = struct.unpack_from("<I", data, 10)
    header_size, width, height, _, bits, compression = struct.unpack_from("<IiiHHI", data, 14)
    if compression not in (0, 3) or bits not in (4, 8, 24, 32):
        raise ValueError("compressed BMP or unusual depth")
    (colours,) = struct.unpack_from("<I", data, 46)
    palette_at = 14 + header_size
    count = colours or (1 << bits if bits <= 8 else 0)
    palette = [tuple(data[palette_at + 4 * i : palette_at + 4 * i + 3]) for i in range(count)]
    bottom_up = height > 0
    height = abs(height)
    stride = (width * bits + 31) // 32 * 4
    pixels = [0] * (width * height)
    for row in range(height):
        line = data[offset + row * stride : offset + (row + 1) * stride]
        y = height - 1 - row if bottom_up else row
        for x in range(width):
            if bits <= 8:
                b, g, r = palette[_samples(line, bits, width)[x]]
            else:
                step = bits // 8
                b, g, r = line[x * step : x * step + 3]
            pixels[y * width + x] = 0xFF000000 | (r << 16) | (g << 8) | b
    return width, height, pixels


def main(output, pictures):
    arrays, entries = [], []
    for index, path in enumerate(pictures):
        with open(path, "rb") as f:
            data = f.read()
        width, height, pixels = read_png(data) if data[:4] == b"\x89PNG" else read_bmp(data)
        words = ",".join("0x%08X" % p for p in pixels)
        arrays.append("const std::uint32_t kPixels%d[] = {%s};\n" % (index, words))
        name = os.path.basename(path)
        entries.append('    {"%s", %d, %d, kPixels%d},\n' % (name, width, height, index))
    with open(output, "w") as f:
        f.write("// Made by embed_pictures.py from the program's pictures.\n")
        f.write('#include "platform/win32/EmbeddedPictures.h"\n\nnamespace {\n')
        f.write("".join(arrays))
        f.write("const EmbeddedPicture kList[] = {\n" + "".join(entries) + "};\n")
        f.write("} // namespace\n\n")
        f.write("const std::span<const EmbeddedPicture> kEmbeddedPictures(kList);\n")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2:])
