#!/usr/bin/python3
"""Draws the program icon and synthesises the confirmation chime.

Usage: gen_assets.py OUTDIR  -> OUTDIR/clock.ico, OUTDIR/chime.wav
Standard library only, so the build needs nothing beyond Python.
"""
import math
import struct
import sys
import os

SIZE = 32
SUPERSAMPLE = 4

SILVER_LIGHT = (226, 228, 232)
SILVER_DARK = (120, 124, 132)
DIAL = (16, 32, 96)
WHITE = (255, 255, 255)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def on_hand(dx, dy, angle, length, width, tail):
    """Whether (dx, dy) from the centre lies on a hand pointing at angle
    (clockwise from 12), length long, width wide either side, reaching tail
    back past the centre."""
    ux, uy = math.sin(angle), -math.cos(angle)
    along = dx * ux + dy * uy
    across = abs(dx * uy - dy * ux)
    return -tail <= along <= length and across <= width


def clock_sample(x, y):
    """Colour of the face at point (x, y), pixel units, centre (16, 16); None is outside."""
    cx = cy = SIZE / 2.0
    dx, dy = x - cx, y - cy
    r = math.hypot(dx, dy)
    if r > 15.5:
        return None
    if r > 12.5:
        # Silver rim, lit from the top left.
        shade = 0.5 + 0.5 * (-(dx + dy) / (r * math.sqrt(2)) if r else 0)
        return mix(SILVER_DARK, SILVER_LIGHT, shade)
    # Hour dots.
    for hour in range(12):
        angle = hour * math.pi / 6
        hx, hy = cx + 10.2 * math.sin(angle), cy - 10.2 * math.cos(angle)
        if math.hypot(x - hx, y - hy) < (1.2 if hour % 3 == 0 else 0.8):
            return WHITE

    # Ten past ten, the watchmaker's pose.
    if on_hand(dx, dy, math.radians(305), 6.5, 0.9, 1.0) or on_hand(dx, dy, math.radians(60), 9.5, 0.6, 1.0) \
            or r < 1.4:
        return WHITE
    return DIAL


FACE_LIGHT = (248, 248, 242)


def small_sample(x, y):
    """The 16 x 16 face, a design of its own: at that size the dark dial of the
    large face swallows its hands. A light face, a dark rim, four dark hour
    marks and bold dark hands read as a clock in the tray."""
    c = 8.0
    dx, dy = x - c, y - c
    r = math.hypot(dx, dy)
    if r > 7.7:
        return None
    if r > 6.3:
        return DIAL

    # Marks at 12, 3, 6 and 9, just inside the rim.
    for quarter in range(4):
        if on_hand(dx, dy, quarter * math.pi / 2, 6.3, 0.55, 0.6) and r > 4.6:
            return DIAL
    # Ten past ten, as on the large face.
    if on_hand(dx, dy, math.radians(305), 3.6, 0.75, 0.6) or on_hand(dx, dy, math.radians(60), 5.2, 0.6, 0.6) \
            or r < 1.0:
        return DIAL
    return FACE_LIGHT


def build_palette():
    """256 colours: ramps between the few colours the face uses."""
    colours = [(0, 0, 0)]
    ramps = [(DIAL, WHITE, 64), (SILVER_DARK, SILVER_LIGHT, 64), (DIAL, SILVER_DARK, 63), (DIAL, FACE_LIGHT, 64)]
    for a, b, n in ramps:
        for i in range(n):
            colours.append(tuple(int(round(c)) for c in mix(a, b, i / (n - 1))))
    return colours[:256]


def nearest(palette, colour):
    best, best_d = 1, None
    for i in range(1, len(palette)):
        p = palette[i]
        d = sum((p[k] - colour[k]) ** 2 for k in range(3))
        if best_d is None or d < best_d:
            best, best_d = i, d
    return best


def make_image(size, sample, palette):
    """One 8-bit image of the icon: its BITMAPINFOHEADER, palette, pixels and mask."""
    pixels = []  # top row first: (index, opaque)
    n = SUPERSAMPLE
    for py in range(size):
        row = []
        for px in range(size):
            acc, count = [0.0, 0.0, 0.0], 0
            for sy in range(n):
                for sx in range(n):
                    c = sample(px + (sx + 0.5) / n, py + (sy + 0.5) / n)
                    if c is not None:
                        count += 1
                        for k in range(3):
                            acc[k] += c[k]
            if count * 2 < n * n:
                row.append((0, False))
            else:
                row.append((nearest(palette, tuple(a / count for a in acc)), True))
        pixels.append(row)

    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 8, 0, 0, 0, 0, 256, 0)
    pal = b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in palette)
    xor = b''.join(bytes(index for index, _ in row) for row in reversed(pixels))
    mask = b''
    stride = (size + 31) // 32 * 4  # mask rows are padded to 32 bits
    for row in reversed(pixels):
        bits = 0
        for i, (_, opaque) in enumerate(row):
            if not opaque:
                bits |= 1 << (stride * 8 - 1 - i)
        mask += bits.to_bytes(stride, 'big')
    return header + pal + xor + mask


def make_icon():
    """The 32 x 32 clock face, and the tray's face at 16 x 16 and at the
    small-icon sizes of 125 % and 150 % scaling (20 and 24), so that the tray
    never shows the 16 x 16 one stretched."""
    palette = build_palette()
    images = [(SIZE, make_image(SIZE, clock_sample, palette))]
    for size in (16, 20, 24):
        images.append((size, make_image(size, lambda x, y, s=size: small_sample(x * 16 / s, y * 16 / s), palette)))
    directory = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in images:
        directory += struct.pack('<BBBBHHII', size, size, 0, 0, 1, 8, len(image), offset)
        offset += len(image)
    return directory + b''.join(image for _, image in images)


def make_chime():
    rate, count = 11025, 5480
    notes = [(0, 1046.5), (0.16, 1568.0)]  # C6 then G6, a rising fifth
    data = bytearray()
    for i in range(count):
        t = i / rate
        value = 0.0
        for start, freq in notes:
            if t >= start:
                u = t - start
                attack = min(1.0, u / 0.004)
                value += 0.45 * attack * math.exp(-u * 9.0) * (
                    math.sin(2 * math.pi * freq * u) + 0.25 * math.sin(4 * math.pi * freq * u))
        fade = min(1.0, (count - 1 - i) / 300.0)
        data.append(max(0, min(255, int(round(128 + 127 * value * fade)))))
    fmt = struct.pack('<HHIIHH', 1, 1, rate, rate, 1, 8)
    body = b'WAVE' + b'fmt ' + struct.pack('<I', len(fmt)) + fmt + b'data' + struct.pack('<I', len(data)) + bytes(data)
    return b'RIFF' + struct.pack('<I', len(body)) + body


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, 'clock.ico'), 'wb') as f:
        f.write(make_icon())
    with open(os.path.join(out, 'chime.wav'), 'wb') as f:
        f.write(make_chime())


if __name__ == '__main__':
    main()
