#!/usr/bin/env python3
"""Draws the game's window icon, a sword over a blue shield, and writes it as an icon file
with two 16-colour pictures, 32 x 32 and 16 x 16: python3 tools/icon/make_icon.py OUT.ico

With --png SIZE OUT.png it writes the same picture as a PNG for the desktop's icon theme:
drawn at SIZE up to 32 pixels, and above that the 16-, 24- or 32-pixel drawing scaled by the
largest whole factor that divides SIZE, pixel for pixel, so that the pixel art stays crisp."""
import struct
import sys
import zlib

# The sixteen colours of the classic 16-colour palette, in its order.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
    (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
    (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, NAVY, GREY, SILVER, BLUE, YELLOW, OLIVE, WHITE, CYAN = 0, 4, 8, 7, 12, 11, 3, 15, 14
CLEAR = None


def draw(size):
    """The picture as rows of palette indexes (None is transparent), top row first."""
    s = size / 32.0
    rows = [[CLEAR] * size for _ in range(size)]

    def inside_shield(x, y):
        # A heater shield: straight top, sides curving to a point at the bottom.
        if y < 3 * s or y > 29 * s:
            return False
        half = 12 * s if y < 16 * s else 12 * s * max(0.0, (29 * s - y) / (13 * s)) ** 0.7
        return abs(x - 15.5 * s) <= half

    for y in range(size):
        for x in range(size):
            cx, cy = x + 0.5, y + 0.5
            if inside_shield(cx, cy):
                edge = not (inside_shield(cx - 1.2, cy) and inside_shield(cx + 1.2, cy)
                            and inside_shield(cx, cy - 1.2) and inside_shield(cx, cy + 1.2))
                lit = cx + cy < 18 * s
                rows[y][x] = NAVY if edge else (BLUE if lit else NAVY if cx + cy > 34 * s else BLUE)
    # The sword, point up, across the shield.
    for y in range(size):
        for x in range(size):
            cx, cy = (x + 0.5) / s, (y + 0.5) / s
            if 1 <= cy <= 22 and abs(cx - 16) <= 1.6:
                rows[y][x] = WHITE if cx < 16 else SILVER
                if abs(cx - 16) > 1.1:
                    rows[y][x] = GREY
            if 22 < cy <= 24.5 and abs(cx - 16) <= 7:
                rows[y][x] = YELLOW if cy < 23.5 else OLIVE
            if 24.5 < cy <= 29 and abs(cx - 16) <= 1.2:
                rows[y][x] = OLIVE
            if 29 < cy <= 31 and abs(cx - 16) <= 2:
                rows[y][x] = YELLOW
    return rows


def bitmap(size):
    rows = draw(size)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    palette = b''.join(struct.pack('BBBB', b, g, r, 0) for r, g, b in PALETTE)
    xor, mask = b'', b''
    for row in reversed(rows):  # bottom row first
        pixels = [0 if p is None else p for p in row]
        xor += bytes((pixels[i] << 4) | pixels[i + 1] for i in range(0, size, 2)).ljust((size // 2 + 3) // 4 * 4, b'\0')
        bits = 0
        for i, p in enumerate(row):
            if p is None:
                bits |= 1 << (size - 1 - i)
        mask += bits.to_bytes(size // 8, 'big').ljust((size // 8 + 3) // 4 * 4, b'\0')
    return header + palette + xor + mask


def png(size):
    """The picture at size pixels as a PNG file's bytes: 8-bit RGBA, clear pixels transparent."""
    drawn = next(d for d in (32, 24, 16) if size % d == 0) if size > 32 else size
    factor = size // drawn
    rows = draw(drawn)
    raw = b''
    for row in rows:
        line = b''.join(b'\0\0\0\0' if p is None else bytes(PALETTE[p]) + b'\xff' for p in row)
        line = b''.join(line[i:i + 4] * factor for i in range(0, len(line), 4))
        raw += (b'\0' + line) * factor

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))

    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def main():
    if sys.argv[1] == '--png':
        with open(sys.argv[3], 'wb') as f:
            f.write(png(int(sys.argv[2])))
        return
    images = [bitmap(32), bitmap(16)]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip((32, 16), images):
        out += struct.pack('<BBBBHHII', size, size, 16, 0, 1, 4, len(data), offset)
        offset += len(data)
    out += b''.join(images)
    with open(sys.argv[1], 'wb') as f:
        f.write(out)


if __name__ == '__main__':
    main()
