"""Writers for the picture formats the program ships: paletted and RGBA PNG,
4-bit BMP and an ICO holding one 8-bit image.

The paletted writers take a palette (a list of (r, g, b) tuples) and rows of
palette indexes, top row first; each writer returns the file's bytes.
"""

import struct
import zlib

_PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
_STORED_BLOCK_LIMIT = 0xFFFF


def _png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def _zlib_stored(data):
    """A zlib stream of stored deflate blocks.

    Stored blocks make the bytes depend on the picture alone, not on the zlib
    build, so the committed files can be checked by drawing them again.
    """
    out = bytearray(b"\x78\x01")
    offsets = range(0, max(len(data), 1), _STORED_BLOCK_LIMIT)
    for offset in offsets:
        block = data[offset : offset + _STORED_BLOCK_LIMIT]
        final = 1 if offset + _STORED_BLOCK_LIMIT >= len(data) else 0
        out += struct.pack("<BHH", final, len(block), len(block) ^ 0xFFFF) + block
    out += struct.pack(">I", zlib.adler32(data))
    return bytes(out)


def png_paletted(palette, rows, transparent_index=None):
    """8-bit paletted PNG (colour type 3); one palette entry may be transparent."""
    height, width = len(rows), len(rows[0])
    header = struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0)
    scanlines = b"".join(b"\x00" + bytes(row) for row in rows)
    chunks = [
        _png_chunk(b"IHDR", header),
        _png_chunk(b"PLTE", b"".join(bytes(colour) for colour in palette)),
    ]
    if transparent_index is not None:
        # Entries past the end of tRNS are opaque.
        alpha = bytes(255 if i != transparent_index else 0 for i in range(transparent_index + 1))
        chunks.append(_png_chunk(b"tRNS", alpha))
    chunks.append(_png_chunk(b"IDAT", _zlib_stored(scanlines)))
    chunks.append(_png_chunk(b"IEND", b""))
    return _PNG_SIGNATURE + b"".join(chunks)


def png_rgba(rows):
    """8-bit RGBA PNG (colour type 6) from rows of (r, g, b, a)."""
    height, width = len(rows), len(rows[0])
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    scanlines = b"".join(b"\x00" + bytes(channel for pixel in row for channel in pixel) for row in rows)
    chunks = [
        _png_chunk(b"IHDR", header),
        _png_chunk(b"IDAT", _zlib_stored(scanlines)),
        _png_chunk(b"IEND", b""),
    ]
    return _PNG_SIGNATURE + b"".join(chunks)


def _dib_palette(palette, size):
    padded = list(palette) + [(0, 0, 0)] * (size - len(palette))
    return b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in padded)


def _dib_header(width, height, bits, image_size, colours):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, image_size, 0, 0, colours, 0)


def _padded(row_bytes):
    return row_bytes + b"\x00" * (-len(row_bytes) % 4)


def _pack_4bit(row):
    row = list(row) + [0] * (len(row) % 2)
    return bytes(row[i] << 4 | row[i + 1] for i in range(0, len(row), 2))


def bmp_4bit(palette, rows):
    """Uncompressed 16-colour BMP, stored bottom row first as BMP requires."""
    assert len(palette) <= 16
    height, width = len(rows), len(rows[0])
    pixels = b"".join(_padded(_pack_4bit(row)) for row in reversed(rows))
    info = _dib_header(width, height, 4, len(pixels), 16) + _dib_palette(palette, 16)
    offset = 14 + len(info)
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return file_header + info + pixels


def ico_8bit(palette, rows, transparent_index):
    """ICO with one 256-colour image; its AND mask hides the transparent entry."""
    assert len(palette) <= 256
    height, width = len(rows), len(rows[0])
    colour_rows = b"".join(_padded(bytes(row)) for row in reversed(rows))
    mask_rows = bytearray()
    for row in reversed(rows):
        bits = 0
        for index in row:
            bits = bits << 1 | (index == transparent_index)
        bits <<= -width % 8
        mask_rows += _padded(bits.to_bytes((width + 7) // 8, "big"))
    # An icon's DIB counts the colour image and the mask in its height.
    image = (
        _dib_header(width, height * 2, 8, len(colour_rows) + len(mask_rows), 256)
        + _dib_palette(palette, 256)
        + colour_rows
        + bytes(mask_rows)
    )
    directory = struct.pack("<HHH", 0, 1, 1)
    # Width, height and colour count are stored as one byte each; 0 means 256.
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 8, len(image), 6 + 16)
    return directory + entry + image
