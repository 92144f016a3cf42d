#!/usr/bin/env python3
"""Contact sheet and board preview of the game's generated pictures.

    contact_sheet.py sheet --res BUILD/res --out sheet.png
        every picture of res/HD at its HD size (backgrounds at half size), each with its name,
        on a dark checkerboard that shows transparency
    contact_sheet.py board --res BUILD/res --out board.png
        a mock-up of a board at 320 x 480 points rendered at HD: background, grid guide, tiles of
        every colour, point and floor, and the actor on the end point, placed the way the game
        places them (slot centres, top-centre anchors, drawing order by row)

Both build an SVG that embeds the pictures and render it with rsvg-convert.
"""

import argparse
import base64
import os
import struct
import subprocess
import sys
import tempfile

HD_SCALE = 2.0
LABEL_H = 28
GAP = 24
SHEET_WIDTH = 2400


def picture_size(path):
    """Pixel size of a PNG or baseline/progressive JPEG, read from its header."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] == b"\x89PNG\r\n\x1a\n":
        return struct.unpack(">II", data[16:24])
    if data[:2] == b"\xff\xd8":
        i = 2
        while i < len(data):
            marker, length = data[i + 1], struct.unpack(">H", data[i + 2:i + 4])[0]
            if marker in (0xC0, 0xC1, 0xC2):
                height, width = struct.unpack(">HH", data[i + 5:i + 9])
                return width, height
            i += 2 + length
    sys.exit(f"contact_sheet.py: cannot read the size of {path}")


def data_uri(path):
    kind = "image/jpeg" if path.endswith(".jpg") else "image/png"
    with open(path, "rb") as f:
        return f"data:{kind};base64," + base64.b64encode(f.read()).decode("ascii")


def image(path, x, y, w, h, extra=""):
    return (f'<image x="{x:.2f}" y="{y:.2f}" width="{w:.2f}" height="{h:.2f}" '
            f'preserveAspectRatio="none" href="{data_uri(path)}" {extra}/>')


def render(svg_text, out, width, height):
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False, encoding="utf-8") as f:
        f.write(svg_text)
        svg_path = f.name
    try:
        subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height), "-o", out,
                        svg_path], check=True)
    finally:
        os.unlink(svg_path)


# -- the sheet ----------------------------------------------------------------------------------

def sheet(res, out, zoom=1.0, only=""):
    folder = os.path.join(res, "HD")
    names = sorted(n for n in os.listdir(folder)
                   if n.endswith((".png", ".jpg")) and n.startswith(only))
    if not names:
        sys.exit(f"contact_sheet.py: no pictures in {folder}")
    # Backgrounds first, then everything else by name.
    names.sort(key=lambda n: (not n.startswith("bg_") or n == "bg_star.png", n))
    cells = []
    for name in names:
        w, h = picture_size(os.path.join(folder, name))
        shown = 0.5 if name.endswith(".jpg") else 1.0
        cells.append((name, w * shown * zoom, h * shown * zoom, shown))

    parts, x, y, row_h = [], GAP, GAP, 0
    for name, w, h, shown in cells:
        label = name if shown == 1.0 else f"{name} (half size)"
        cell_w = max(w, 9 * len(label))
        if x + cell_w + GAP > SHEET_WIDTH:
            x, y, row_h = GAP, y + row_h + LABEL_H + GAP, 0
        parts.append(f'<rect x="{x}" y="{y}" width="{w:.2f}" height="{h:.2f}" '
                     f'fill="url(#checker)"/>')
        parts.append(image(os.path.join(folder, name), x, y, w, h))
        parts.append(f'<text x="{x}" y="{y + h + 19:.2f}" font-family="DejaVu Sans, sans-serif" '
                     f'font-size="15" fill="#d8def8">{label}</text>')
        x += cell_w + GAP
        row_h = max(row_h, h)
    height = int(y + row_h + LABEL_H + GAP)
    svg_text = (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{SHEET_WIDTH}" height="{height}">'
        '<defs><pattern id="checker" width="16" height="16" patternUnits="userSpaceOnUse">'
        '<rect width="16" height="16" fill="#1b2142"/><rect width="8" height="8" fill="#262d55"/>'
        '<rect x="8" y="8" width="8" height="8" fill="#262d55"/></pattern></defs>'
        f'<rect width="{SHEET_WIDTH}" height="{height}" fill="#10142c"/>'
        + "".join(parts) + "</svg>")
    render(svg_text, out, SHEET_WIDTH, height)


# -- the board preview --------------------------------------------------------------------------

SCREEN_W, SCREEN_H = 320.0, 480.0
SLOT_W = SCREEN_W / 10.0
SLOT_H = SLOT_W * 0.578
BOARD_H = 21.5 * SLOT_H
BOARD_BOTTOM = SCREEN_H / 2 + BOARD_H / 2   # in SVG space (y down)

# A small level: (kind, colour, floor, slot x, slot y). Kinds: b begin, e end, c check, p piece.
PREVIEW_TILES = [
    ("b", None, 0, 6, 8),
    ("p", "orange", 0, 5, 9), ("p", "orange", 0, 5, 10), ("p", "orange", 0, 4, 11),
    ("c", None, 0, 4, 12),
    ("p", "yellow", 0, 4, 13), ("p", "yellow", 0, 3, 14),
    ("p", "lightgreen", 0, 3, 15), ("p", "lightgreen", 1, 3, 16),
    ("p", "lightgreen", 2, 3, 18), ("p", "lightgreen", 2, 2, 19),
    ("p", "green", 0, 2, 20), ("p", "green", 0, 1, 21),
    ("p", "pink", 0, 1, 22), ("p", "pink", 0, 1, 23),
    ("p", "blue", 0, 1, 24), ("p", "blue", 0, 2, 25),
    ("p", "red", 0, 2, 26), ("p", "red", 0, 3, 27),
    ("e", None, 0, 3, 28),
]
HINT_SLOTS = [(6, 10), (6, 11)]


def slot_centre(sx, sy):
    x = SLOT_W * sx + SLOT_W / 2 + (SLOT_W / 2 if sy % 2 else 0)
    y = (sy + 1) * SLOT_H / 2
    return x, BOARD_BOTTOM - y


def tile_picture(kind, colour):
    return {"b": "tile_point_begin.png", "e": "tile_point_end.png",
            "c": "tile_point_check.png"}.get(kind, f"tile_bridge_{colour}.png")


def board(res, out):
    folder = os.path.join(res, "HD")
    parts = [image(os.path.join(folder, "bg_1.jpg"), 0, 0, SCREEN_W, SCREEN_H)]
    parts.append(image(os.path.join(folder, "grid_guide.png"), 0, BOARD_BOTTOM - BOARD_H,
                       SCREEN_W, BOARD_H))
    drawn = []
    for kind, colour, floor, sx, sy in PREVIEW_TILES:
        z = 42 - (sy - 2 if floor == 2 else sy)
        drawn.append((z, tile_picture(kind, colour), kind != "b" and kind != "e" and kind != "c",
                      sx, sy, 1.0))
    for sx, sy in HINT_SLOTS:
        drawn.append((42 - sy, "tile_bridge_white.png", True, sx, sy, 150 / 255))
    drawn.sort(key=lambda d: d[0])
    for _, name, overlay, sx, sy, opacity in drawn:
        cx, cy = slot_centre(sx, sy)
        left, top = cx - SLOT_W / 2, cy - SLOT_H / 2
        parts.append(image(os.path.join(folder, name), left, top, SLOT_W, 2 * SLOT_H,
                           f'opacity="{opacity:.3f}"'))
        if overlay:
            parts.append(image(os.path.join(folder, "tile_bridge_overlay.png"), left, top,
                               SLOT_W, 2 * SLOT_H))
    # The actor stands on the end point, facing down (frame 0), feet at the slot's front corner.
    end = next(t for t in PREVIEW_TILES if t[0] == "e")
    cx, cy = slot_centre(end[3], end[4])
    actor_path = os.path.join(folder, "actor_01.png")
    aw, ah = picture_size(actor_path)
    frame_w, frame_h = SLOT_W, SLOT_W * ah / (aw / 4)
    bottom = cy + SLOT_H / 2
    parts.append(f'<svg x="{cx - frame_w / 2:.2f}" y="{bottom - frame_h:.2f}" '
                 f'width="{frame_w:.2f}" height="{frame_h:.2f}" '
                 f'viewBox="0 0 {aw / 4} {ah}">'
                 + image(actor_path, 0, 0, aw, ah) + "</svg>")
    svg_text = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{SCREEN_W}" height="{SCREEN_H}" '
                f'viewBox="0 0 {SCREEN_W} {SCREEN_H}">' + "".join(parts) + "</svg>")
    render(svg_text, out, int(SCREEN_W * HD_SCALE), int(SCREEN_H * HD_SCALE))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("what", choices=("sheet", "board"))
    parser.add_argument("--res", required=True, help="the build folder's res/")
    parser.add_argument("--out", required=True)
    parser.add_argument("--zoom", type=float, default=1.0,
                        help="sheet: enlarge every picture (for close inspection)")
    parser.add_argument("--only", default="", help="sheet: only pictures whose name starts so")
    args = parser.parse_args()
    if args.what == "sheet":
        sheet(args.res, args.out, args.zoom, args.only)
    else:
        board(args.res, args.out)


if __name__ == "__main__":
    main()
