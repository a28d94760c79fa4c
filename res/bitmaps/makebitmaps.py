#!/usr/bin/env python3
"""Draws the question balloon's image strips and writes them as PNG files.

  129.png  67 x 66, 16 colours, 3 images of 67 x 22: push button normal, hover or focus, pressed
  130.png  12 x 48, 24 bits, 4 images of 12 x 12: check box normal, hover, pressed, checked
  131.png  12 x 48, 24 bits, 4 images of 12 x 12: radio choice normal, hover, pressed, checked

Every picture stands on the balloon's pale yellow, so the strips blend with the button
background. Only the standard library is used; run it from anywhere:

  python3 res/bitmaps/makebitmaps.py
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

BACKGROUND = (255, 255, 225)   # the balloon's info background
FRAME_GREY = (191, 191, 191)   # the normal button's thin frame
WHITE = (255, 255, 255)
EDGE_GREY = (128, 135, 128)    # the raised or sunken button's dark edge
PALE_GREEN = (224, 231, 208)   # outline of the raised and sunken button
HOVER_FACE = (238, 250, 214)   # a soft mint, so a child sees where the pointer is
PRESSED_FACE = (226, 242, 196)

SAMPLES = 4  # supersampling per axis


# --- PNG writing ------------------------------------------------------------------------------

def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png_rgb(path, width, height, pixels):
    rows = b"".join(b"\x00" + bytes(c for px in pixels[y * width:(y + 1) * width] for c in px)
                    for y in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header)
                + _chunk(b"IDAT", zlib.compress(rows, 9)) + _chunk(b"IEND", b""))


def write_png_16(path, width, height, indices, palette):
    """A 4-bit indexed PNG: 16 colours at most."""
    assert len(palette) <= 16
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        line = indices[y * width:(y + 1) * width]
        for x in range(0, width, 2):
            hi = line[x]
            lo = line[x + 1] if x + 1 < width else 0
            rows.append((hi << 4) | lo)
    header = struct.pack(">IIBBBBB", width, height, 4, 3, 0, 0, 0)
    plte = bytes(c for colour in palette for c in colour)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) + _chunk(b"PLTE", plte)
                + _chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + _chunk(b"IEND", b""))


# --- drawing helpers --------------------------------------------------------------------------

def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def rounded_rect_distance(x, y, left, top, right, bottom, radius):
    """Signed distance to a rounded rectangle's edge: negative inside."""
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    dx, dy = x - cx, y - cy
    inside_core = left + radius <= x <= right - radius or top + radius <= y <= bottom - radius
    if inside_core and left <= x <= right and top <= y <= bottom:
        return -min(x - left, right - x, y - top, bottom - y)
    return math.hypot(dx, dy) - radius


def supersample(width, height, shade):
    pixels = []
    for py in range(height):
        for px in range(width):
            acc = [0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = shade(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)
                    for i in range(3):
                        acc[i] += c[i]
            n = SAMPLES * SAMPLES
            pixels.append(tuple(acc[i] / n for i in range(3)))
    return pixels


# --- push buttons (129) -----------------------------------------------------------------------

BUTTON_W, BUTTON_H = 67, 22
RADIUS = 6.0


def button_shade(state):
    left, top, right, bottom = 0.0, 0.0, float(BUTTON_W), float(BUTTON_H)

    def shade(x, y):
        d = rounded_rect_distance(x, y, left, top, right, bottom, RADIUS)
        if d > 0:
            return BACKGROUND
        if state == 0:
            return FRAME_GREY if d > -1 else BACKGROUND
        if d > -1:
            return PALE_GREEN
        if d > -2:
            # Which edge: the light falls from the top left.
            toward_top_left = (x - BUTTON_W / 2) / BUTTON_W + (y - BUTTON_H / 2) / BUTTON_H < 0
            light, dark = (WHITE, EDGE_GREY) if state == 1 else (EDGE_GREY, WHITE)
            return light if toward_top_left else dark
        return HOVER_FACE if state == 1 else PRESSED_FACE

    return shade


def nearest(colour, palette):
    return min(range(len(palette)),
               key=lambda i: sum((colour[k] - palette[i][k]) ** 2 for k in range(3)))


def build_palette(pixels, fixed, size=16, rounds=12):
    """The fixed colours stay exact; the rest of the palette is found by k-means."""
    free = [p for p in pixels if min(sum((p[k] - f[k]) ** 2 for k in range(3)) for f in fixed) > 1.0]
    count = size - len(fixed)
    if not free or count <= 0:
        return list(fixed)
    step = max(1, len(free) // count)
    centres = [free[i * step % len(free)] for i in range(count)]
    for _ in range(rounds):
        groups = [[] for _ in centres]
        for p in free:
            groups[nearest(p, centres)].append(p)
        centres = [tuple(sum(p[k] for p in g) / len(g) for k in range(3)) if g else centres[i]
                   for i, g in enumerate(groups)]
    palette = list(fixed) + [tuple(int(round(c)) for c in centre) for centre in centres]
    unique = []
    for colour in palette:
        if colour not in unique:
            unique.append(colour)
    return unique[:size]


def make_push_strip(path):
    pixels = []
    for state in range(3):
        pixels += supersample(BUTTON_W, BUTTON_H, button_shade(state))
    fixed = [BACKGROUND, FRAME_GREY, WHITE, EDGE_GREY, PALE_GREEN, HOVER_FACE, PRESSED_FACE]
    palette = build_palette(pixels, fixed)
    indices = [nearest(p, palette) for p in pixels]
    write_png_16(path, BUTTON_W, BUTTON_H * 3, indices, palette)


# --- balls (130, 131) -------------------------------------------------------------------------

BALL = 12


def ball_shade(base, mark=None):
    cx, cy, radius = 6.0, 6.0, 5.2

    def shade(x, y):
        r = math.hypot(x - cx, y - cy)
        if r > radius:
            return BACKGROUND
        # Round body: darker toward the lower right rim, a soft white spot at the upper left.
        rim = (r / radius) ** 3
        body = tuple(c * (1.0 - 0.35 * rim) for c in base)
        lower_right = max(0.0, ((x - cx) + (y - cy)) / (2 * radius))
        body = tuple(c * (1.0 - 0.25 * lower_right) for c in body)
        spot = math.exp(-((x - 4.3) ** 2 + (y - 4.0) ** 2) / (2 * 1.25 ** 2))
        colour = mix(body, WHITE, 0.75 * spot)
        if mark and mark(x, y):
            colour = (22, 52, 120)
        return colour

    return shade


def tick(x, y):
    """A small check mark across the ball."""
    def near_segment(ax, ay, bx, by, width):
        vx, vy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
        return math.hypot(x - (ax + t * vx), y - (ay + t * vy)) <= width
    return near_segment(3.3, 6.2, 5.3, 8.3, 0.8) or near_segment(5.3, 8.3, 8.9, 3.9, 0.8)


def make_ball_strip(path, checked_base, checked_mark):
    bases = [(40, 78, 168), (70, 145, 250), (150, 150, 156), checked_base]
    pixels = []
    for i, base in enumerate(bases):
        image = supersample(BALL, BALL, ball_shade(base, checked_mark if i == 3 else None))
        pixels += [tuple(int(round(c)) for c in p) for p in image]
    write_png_rgb(path, BALL, BALL * 4, pixels)


def main():
    make_push_strip(os.path.join(HERE, "129.png"))
    make_ball_strip(os.path.join(HERE, "130.png"), (140, 205, 255), tick)   # light blue, ticked
    make_ball_strip(os.path.join(HERE, "131.png"), (232, 44, 44), None)     # red
    print("wrote 129.png, 130.png, 131.png in", HERE)


if __name__ == "__main__":
    main()
