#!/usr/bin/env python3
"""Makes a page's icon from a game's picture: scale_icon.py PICTURE.png SIZE ICON.png

Reads a PNG file (any colour type, 8 or 16 bits a channel, not interlaced) and writes it as a
SIZE x SIZE RGBA PNG file: scaled to fit, centred, transparent around a picture that is not
square. Each pixel of the icon is the average of the picture's pixels under it, weighted by
their cover and their opacity, so a large picture shrinks smoothly and a small one grows in
sharp squares. Python's own library only, so that building a page needs nothing more."""
import struct
import sys
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}  # by colour type: grey, RGB, indexed, grey+alpha, RGBA


def fail(message):
    sys.exit(f"scale_icon.py: {message}")


def chunks(data):
    at = len(SIGNATURE)
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        yield kind, data[at + 8:at + 8 + length]
        at += 12 + length


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def unfilter(raw, height, stride, step):
    """The scanlines' bytes with each row's filter undone."""
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, row = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = row[i - step] if i >= step else 0
            up, corner = previous[i], previous[i - step] if i >= step else 0
            row[i] = (row[i] + (0, left, up, (left + up) // 2, paeth(left, up, corner))[kind]) & 255
        rows.append(row)
        previous = row
    return rows


def read_png(path):
    """(width, height, pixels): pixels a list of rows of (r, g, b, a) tuples."""
    try:
        data = open(path, "rb").read()
    except OSError as error:
        fail(f"cannot read {path}: {error.strerror}")
    if not data.startswith(SIGNATURE):
        fail(f"{path} is not a PNG file")
    header, palette, alpha, compressed = None, [], b"", b""
    for kind, body in chunks(data):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"tRNS":
            alpha = body
        elif kind == b"IDAT":
            compressed += body
    width, height, depth, colour, _, _, interlace = header
    if colour not in CHANNELS or depth not in (8, 16) or interlace:
        fail(f"{path}: save it with 8 or 16 bits a channel and without interlacing")
    size = depth // 8
    step = CHANNELS[colour] * size
    rows = unfilter(zlib.decompress(compressed), height, width * step, step)

    def pixel(row, x):
        values = [row[x * step + i * size] for i in range(CHANNELS[colour])]  # the high bytes
        if colour == 3:
            index = values[0]
            return palette[index] + (alpha[index] if index < len(alpha) else 255,)
        if colour in (0, 4):
            values = [values[0]] * 3 + values[1:]
        return tuple(values) + ((255,) if len(values) == 3 else ())

    return width, height, [[pixel(row, x) for x in range(width)] for row in rows]


def scaled(width, height, pixels, size):
    """The picture fitted into size x size, centred, as rows of RGBA bytes."""
    scale = size / max(width, height)
    left, top = (size - width * scale) / 2, (size - height * scale) / 2
    out = []
    for y in range(size):
        row = bytearray()
        y0, y1 = max(0.0, (y - top) / scale), min(float(height), (y + 1 - top) / scale)
        for x in range(size):
            x0, x1 = max(0.0, (x - left) / scale), min(float(width), (x + 1 - left) / scale)
            total = [0.0, 0.0, 0.0, 0.0]
            area = 0.0
            for sy in range(int(y0), min(height, int(y1) + 1)):
                cover_y = min(y1, sy + 1) - max(y0, sy)
                for sx in range(int(x0), min(width, int(x1) + 1)):
                    cover = cover_y * (min(x1, sx + 1) - max(x0, sx))
                    if cover <= 0:
                        continue
                    r, g, b, a = pixels[sy][sx]
                    weight = cover * a
                    total[0] += r * weight
                    total[1] += g * weight
                    total[2] += b * weight
                    total[3] += weight
                    area += cover
            opaque = total[3]
            colour = [round(c / opaque) for c in total[:3]] if opaque else [0, 0, 0]
            # The part of the pixel outside the picture is transparent.
            row += bytes(colour + [min(255, round(opaque * scale * scale)) if area else 0])
        out.append(row)
    return out


def write_png(path, size, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    raw = b"".join(b"\0" + bytes(row) for row in rows)
    with open(path, "wb") as f:
        f.write(SIGNATURE + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
                + chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 4 or not sys.argv[2].isdigit() or int(sys.argv[2]) < 1:
        sys.exit("usage: scale_icon.py PICTURE.png SIZE ICON.png")
    width, height, pixels = read_png(sys.argv[1])
    size = int(sys.argv[2])
    write_png(sys.argv[3], size, scaled(width, height, pixels, size))


main()
