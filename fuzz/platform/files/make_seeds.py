#!/usr/bin/env python3
"""Writes the PNG reader's seeds into corpus/: small pictures of each colour type, bit depth and
interlacing the reader takes, and damaged ones (cut short, a bad checksum, broken deflate data, a
header that declares far more rows than the data holds, chunks missing or out of order). Run it
from this folder; the files it writes are committed, so that the seeds do not change by chance."""
import os
import struct
import zlib


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def ihdr(width, height, depth, colour, interlace=0):
    return chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, interlace))


SIGNATURE = b"\x89PNG\r\n\x1a\n"
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}
ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2),
         (0, 1, 1, 2)]


def row_bytes(width, depth, colour):
    return (width * depth * CHANNELS[colour] + 7) // 8


def raw_rows(width, height, depth, colour, interlace, filters=(0, 1, 2, 3, 4), mask=0xFF):
    """Filter-tagged scanlines of a repeating pattern (each byte masked), pass by pass when
    interlaced."""
    out = bytearray()
    passes = ADAM7 if interlace else [(0, 0, 1, 1)]
    n = 0
    for x0, y0, dx, dy in passes:
        columns = (width - x0 + dx - 1) // dx if width > x0 else 0
        rows = (height - y0 + dy - 1) // dy if height > y0 else 0
        if columns == 0:
            continue
        for _ in range(rows):
            out.append(filters[n % len(filters)])
            out += bytes((n * 7 + i * 13) & mask for i in range(row_bytes(columns, depth, colour)))
            n += 1
    return bytes(out)


def palette(count):
    return chunk(b"PLTE", bytes((i * 37 + c * 91) & 0xFF for i in range(count) for c in range(3)))


def picture(width, height, depth, colour, interlace=0, extra=b"", entries=16):
    if colour == 3:
        # Unfiltered, with each 8-bit index kept inside the palette (entries is a power of 2).
        mask = entries - 1 if depth == 8 else 0xFF
        data = raw_rows(width, height, depth, colour, interlace, filters=(0,), mask=mask)
    else:
        data = raw_rows(width, height, depth, colour, interlace)
    head = ihdr(width, height, depth, colour, interlace)
    middle = (palette(entries) if colour == 3 else b"") + extra
    return SIGNATURE + head + middle + chunk(b"IDAT", zlib.compress(data, 9)) + chunk(b"IEND", b"")


SEEDS = {
    "indexed_8": picture(9, 5, 8, 3),
    "indexed_8_trns": picture(7, 6, 8, 3, extra=chunk(b"tRNS", bytes([0, 128, 255, 7]))),
    "indexed_4_interlaced": picture(11, 9, 4, 3, interlace=1),
    "indexed_1": picture(17, 3, 1, 3, entries=2),
    "indexed_2": picture(5, 5, 2, 3, entries=4),
    "grey_1": picture(13, 4, 1, 0),
    "grey_8_trns": picture(6, 6, 8, 0, extra=chunk(b"tRNS", b"\x00\x10")),
    "grey_16": picture(3, 7, 16, 0),
    "grey_alpha_8": picture(8, 3, 8, 4),
    "grey_alpha_16_interlaced": picture(9, 9, 16, 4, interlace=1),
    "rgb_8": picture(6, 4, 8, 2),
    "rgb_8_trns": picture(4, 4, 8, 2, extra=chunk(b"tRNS", b"\x00\x01\x00\x02\x00\x03")),
    "rgb_16": picture(3, 3, 16, 2),
    "rgb_8_interlaced": picture(10, 10, 8, 2, interlace=1),
    "rgba_8": picture(5, 6, 8, 6),
    "rgba_16": picture(2, 5, 16, 6),
    "one_pixel": picture(1, 1, 8, 6),
    "with_text_and_gamma": picture(4, 2, 8, 2, extra=chunk(b"gAMA", struct.pack(">I", 45455)) +
                                   chunk(b"tEXt", b"Comment\x00seed")),
}

whole = SEEDS["rgb_8"]
SEEDS["cut_in_idat"] = whole[:len(whole) - 20]
SEEDS["cut_in_header"] = whole[:20]
SEEDS["bad_crc"] = whole[:29] + bytes([whole[29] ^ 0xFF]) + whole[30:]
SEEDS["bad_signature"] = b"\x89PNG\r\n\x1a\x0a"[:7] + b"\x00" + whole[8:]
SEEDS["broken_deflate"] = (SIGNATURE + ihdr(6, 4, 8, 2) +
                           chunk(b"IDAT", b"\x78\x9c\xff\xff\xff\x00\x01\x02") + chunk(b"IEND", b""))
SEEDS["more_rows_declared"] = (SIGNATURE + ihdr(4, 100000, 8, 0) +
                               chunk(b"IDAT", zlib.compress(raw_rows(4, 3, 8, 0, 0))) +
                               chunk(b"IEND", b""))
SEEDS["wide_declared"] = (SIGNATURE + ihdr(1000000, 1, 8, 6) +
                          chunk(b"IDAT", zlib.compress(b"\x00" * 64)) + chunk(b"IEND", b""))
SEEDS["no_palette"] = (SIGNATURE + ihdr(4, 4, 8, 3) +
                       chunk(b"IDAT", zlib.compress(raw_rows(4, 4, 8, 3, 0, (0,)))) +
                       chunk(b"IEND", b""))
SEEDS["zero_width"] = SIGNATURE + ihdr(0, 4, 8, 0) + chunk(b"IEND", b"")
SEEDS["bad_depth"] = SIGNATURE + ihdr(4, 4, 3, 2) + chunk(b"IEND", b"")
SEEDS["idat_split"] = (lambda d: SIGNATURE + ihdr(6, 5, 8, 2) + chunk(b"IDAT", d[:9]) +
                       chunk(b"IDAT", d[9:]) + chunk(b"IEND", b""))(
                           zlib.compress(raw_rows(6, 5, 8, 2, 0)))
SEEDS["palette_after_idat"] = (SIGNATURE + ihdr(3, 3, 8, 3) +
                               chunk(b"IDAT", zlib.compress(raw_rows(3, 3, 8, 3, 0, (0,)))) +
                               palette(4) + chunk(b"IEND", b""))
SEEDS["no_iend"] = whole[:len(whole) - 12]
# Ancillary chunks that declare far more than the file holds: libpng would take a block of the
# declared length for these before reading a byte of them.
for kind in (b"tEXt", b"zTXt", b"iTXt", b"iCCP", b"sPLT", b"pCAL", b"sCAL", b"eXIf", b"prVt"):
    SEEDS["huge_" + kind.decode()] = (whole[:33] + struct.pack(">I", 0x7FFFFFFF) + kind +
                                      b"name\x00" + whole[33:])

os.makedirs("corpus", exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join("corpus", name + ".png"), "wb") as f:
        f.write(data)
