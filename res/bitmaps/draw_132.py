#!/usr/bin/env python3
"""Draws bitmap 132, the tip window's light bulb, as 18 x 27 pixel art on magenta.

Magenta (255, 0, 255) is the colour key: the tip window leaves those pixels out of its shape,
so no other pixel may have exactly that colour.

    python3 draw_132.py [out.png]      (default: 132.png beside this script)

Writes a 24-bit RGB PNG with the standard library only.
"""
import os
import struct
import sys
import zlib

MAGENTA = (255, 0, 255)

PALETTE = {
    ".": MAGENTA,
    "K": (176, 122, 8),     # glass outline
    "W": (255, 255, 238),   # shine
    "L": (255, 244, 160),   # light glass
    "Y": (255, 218, 48),    # glass
    "G": (196, 218, 52),    # yellow-green shade
    "E": (92, 58, 14),      # eyes and smile
    "O": (255, 158, 74),    # cheeks
    "l": (214, 214, 210),   # base, light thread
    "g": (156, 156, 152),   # base, dark thread
    "d": (84, 84, 84),      # base outline and contact
}

PICTURE = [
    "......KKKKKK......",
    "....KKLLLYYYKK....",
    "...KLWWLYYYYYYK...",
    "..KLWWLYYYYYYYYK..",
    ".KLWLYYYYYYYYYYYK.",
    "KLLLYYYYYYYYYYYYYK",
    "KLYYYYYYYYYYYYYYGK",
    "KLYYYEYYYYYYEYYYGK",
    "KYYYYEYYYYYYEYYYGK",
    "KYYOYYYYYYYYYYOYGK",
    "KYYYYEYYYYYYEYYGGK",
    "KYYYYYEEEEEEYYYGGK",
    "KYYYYYYYYYYYYYGGGK",
    ".KYYYYYYYYYYYYGGK.",
    "..KYYYYYYYYYYGGK..",
    "...KYYYYYYYYGGK...",
    "....KKYYYYYGKK....",
    ".....KKYYYGKK.....",
    "....dlllllllgd....",
    "....dgggggggdd....",
    "....dlllllllgd....",
    "....dgggggggdd....",
    "....dlllllllgd....",
    ".....dgggggdd.....",
    "......dllgdd......",
    ".......dddd.......",
    "........dd........",
]

WIDTH, HEIGHT = 18, 27
OPAQUE_PIXELS = 332  # the tip window's shape holds exactly these


def check():
    assert len(PICTURE) == HEIGHT, "27 rows"
    for y, row in enumerate(PICTURE):
        assert len(row) == WIDTH, f"row {y} is not 18 pixels wide"
        assert all(c in PALETTE for c in row), f"row {y} has an unknown colour"
    for c, rgb in PALETTE.items():
        assert c == "." or rgb != MAGENTA, f"{c} is the colour key"
    opaque = sum(c != "." for row in PICTURE for c in row)
    assert opaque == OPAQUE_PIXELS, f"{opaque} opaque pixels, expected {OPAQUE_PIXELS}"


def png(rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    raw = b"".join(b"\0" + bytes(v for c in row for v in PALETTE[c]) for row in rows)
    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)  # 8 bits, RGB
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    check()
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "132.png")
    with open(out, "wb") as f:
        f.write(png(PICTURE))
    return 0


if __name__ == "__main__":
    sys.exit(main())
