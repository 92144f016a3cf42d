#!/usr/bin/env python3
"""Screenshots of every screen, and a pixel comparison of two sets of them.

    screens.py take ISOPATH OUT       every screen in both languages at four frame sizes
    screens.py compare REF NEW [--tolerance N]

`take` plays the game headless exactly as docs/screenshots/take_screenshots.py does (title, level
selection, a board mid-play, the level-clear popup, the options popup, the message box), at
320x480, 360x640, 640x1136 and 1536x2048, so the SD, HD and HDR pictures are all seen.

`compare` matches the files of the two folders by name and prints, for each, the largest
difference of one colour channel and how many pixels differ by more than the tolerance (default 2
of 255: atlas pages filter the same texels, but a sprite's texture coordinates now come from a
page instead of its own picture, so a few edge texels can round differently). It exits with 1
when a picture is missing, has another size, or has a pixel beyond the tolerance.
"""

import argparse
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
FRAMES = ((320, 480), (360, 640), (393, 852), (412, 915), (640, 1136), (768, 1024), (1536, 2048))


def take(exe, out):
    sys.path.insert(0, os.path.join(HERE, "..", "docs", "screenshots"))
    import take_screenshots

    os.makedirs(out, exist_ok=True)
    for lang in take_screenshots.LANGUAGES:
        for width, height in FRAMES:
            take_screenshots.take(exe, out, lang, width, height)
            print(f"{lang} {width}x{height}: done")


def read_png(path):
    """RGBA8 or RGB8, non-interlaced (what the game's screenshots are): (width, height, rows)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, width = 8, [], 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError(f"{path}: only 8-bit RGB or RGBA without interlace")
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat.append(body)
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            upper_left = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - upper_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - upper_left)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else upper_left)) & 255
        rows.append(line if channels == 4 else bytearray(b for x in range(width) for b in (*line[3 * x:3 * x + 3], 255)))
        previous = line
    return width, height, rows


def compare(ref, new, tolerance):
    failed = False
    names = sorted(n for n in os.listdir(ref) if n.endswith(".png"))
    for name in names:
        other = os.path.join(new, name)
        if not os.path.exists(other):
            print(f"{name}: missing")
            failed = True
            continue
        w1, h1, a = read_png(os.path.join(ref, name))
        w2, h2, b = read_png(other)
        if (w1, h1) != (w2, h2):
            print(f"{name}: {w1}x{h1} against {w2}x{h2}")
            failed = True
            continue
        largest, beyond = 0, 0
        for row_a, row_b in zip(a, b):
            if row_a == row_b:
                continue
            for x in range(w1):
                d = max(abs(row_a[4 * x + c] - row_b[4 * x + c]) for c in range(4))
                largest = max(largest, d)
                beyond += d > tolerance
        print(f"{name}: largest difference {largest}, {beyond} pixels beyond {tolerance}")
        failed = failed or beyond > 0
    print(f"{len(names)} pictures compared")
    return 1 if failed else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    sub = parser.add_subparsers(dest="command", required=True)
    t = sub.add_parser("take")
    t.add_argument("isopath")
    t.add_argument("out")
    c = sub.add_parser("compare")
    c.add_argument("ref")
    c.add_argument("new")
    c.add_argument("--tolerance", type=int, default=2)
    args = parser.parse_args()
    if args.command == "take":
        take(os.path.abspath(args.isopath), args.out)
        return 0
    return compare(args.ref, args.new, args.tolerance)


if __name__ == "__main__":
    sys.exit(main())
