"""The game's name, ISOPATH, as one picture that the title screen cuts into seven pieces.

The pieces are cut at fixed fractions of the picture's width, so every letter is drawn inside
its own area and clipped a little inside it: the pixel columns at the cuts stay transparent and
each piece holds one whole letter. The letters are chunky rounded strokes with an isometric
extrusion, like blocks seen from the board's angle.
"""

import math

import style
from svg import PathBuilder, Picture, group, path, rect

TITLE_W, TITLE_H = 240.0, 48.0

# (left edge, width) of the seven pieces as fractions of the picture width, as the title screen
# cuts them.
PIECES = ((0.0, 0.142), (0.142, 0.179), (0.32, 0.158), (0.476, 0.11), (0.59, 0.15),
          (0.74, 0.152), (0.89, 0.11))

# Clear space kept between a letter and the cuts around it, in points.
CUT_CLEARANCE = 2.2
STROKE = 6.2
CAP_TOP, CAP_BOTTOM = 7.5, 37.5
EXTRUDE = (2.0, 2.4)   # the block's depth towards the lower right

# Each letter's face spans (left, right) in points. The word is spaced as evenly as the pieces
# allow; the wide first piece gets a serifed I.
LETTER_SPANS = {
    "I": (13.6, 29.2),
    "S": (41.8, 69.4),
    "O": (79.6, 107.2),
    "P": (117.2, 135.6),
    "A": (145.6, 172.6),
    "T": (182.6, 206.6),
    "H": (216.8, 235.0),
}


def centreline_box(letter):
    """The box of the stroke centrelines: the face span shrunk by half a stroke."""
    left, right = LETTER_SPANS[letter]
    s = STROKE / 2
    return left + s, right - s, CAP_TOP + s, CAP_BOTTOM - s


def letter_i():
    a, b, c, d = centreline_box("I")
    xm = (a + b) / 2
    return f"M{xm} {c} V{d} M{a} {c} H{b} M{a} {d} H{b}"


def letter_s():
    a, b, c, d = centreline_box("S")
    xm, m = (a + b) / 2, (c + d) / 2
    rx, ry = (b - a) / 2, (m - c) / 2
    # Two round bowls meeting in the middle: over the top from the upper right, around the left,
    # through the middle, around the right and out at the lower left.
    top_cy, bottom_cy = c + ry, m + ry
    start = (xm + rx * math.cos(math.radians(-32)), top_cy + ry * math.sin(math.radians(-32)))
    end = (xm + rx * math.cos(math.radians(148)), bottom_cy + ry * math.sin(math.radians(148)))
    return (PathBuilder().M(*start).A(rx, ry, 0, 1, 0, xm, m)
            .A(rx, ry, 0, 1, 1, *end).text())


def letter_o():
    a, b, c, d = centreline_box("O")
    xm, m = (a + b) / 2, (c + d) / 2
    rx, ry = (b - a) / 2, (d - c) / 2
    return (PathBuilder().M(xm - rx, m).A(rx, ry, 0, 1, 1, xm + rx, m)
            .A(rx, ry, 0, 1, 1, xm - rx, m).Z().text())


def letter_p():
    a, b, c, d = centreline_box("P")
    bowl = c + (d - c) * 0.56
    r = (bowl - c) / 2
    return (PathBuilder().M(a, d).L(a, c).L(b - r, c).A(r, r, 0, 0, 1, b - r, bowl)
            .L(a, bowl).text())


def letter_a():
    a, b, c, d = centreline_box("A")
    xm = (a + b) / 2
    bar = c + (d - c) * 0.66
    t = (bar - c) / (d - c)
    return (f"M{a} {d} L{xm} {c} L{b} {d} "
            f"M{xm + (a - xm) * t} {bar} H{xm + (b - xm) * t}")


def letter_t():
    a, b, c, d = centreline_box("T")
    xm = (a + b) / 2
    return f"M{a} {c} H{b} M{xm} {c} V{d}"


def letter_h():
    a, b, c, d = centreline_box("H")
    m = (c + d) / 2
    return f"M{a} {c} V{d} M{b} {c} V{d} M{a} {m} H{b}"


LETTERS = (("I", letter_i), ("S", letter_s), ("O", letter_o), ("P", letter_p),
           ("A", letter_a), ("T", letter_t), ("H", letter_h))


def stroke(d, colour, width=STROKE, **attrs):
    return path(d, fill="none", stroke=colour, stroke_width=width, stroke_linecap="round",
                stroke_linejoin="round", **attrs)


def draw_title(svg):
    face = svg.linear_gradient([(0, "#ffffff"), (0.55, "#fff4dc"), (1, "#ffd98a")],
                               0, CAP_TOP, 0, CAP_BOTTOM)
    side = svg.linear_gradient([(0, "#6b5fd8"), (1, "#2e2578")], 0, CAP_TOP, 0, CAP_BOTTOM + 3)
    shadow = svg.blur(1.3, 0.3)
    for (piece_left, piece_width), (letter, shape) in zip(PIECES, LETTERS):
        d = shape()
        left = piece_left * TITLE_W + CUT_CLEARANCE
        right = (piece_left + piece_width) * TITLE_W - CUT_CLEARANCE
        layers = [stroke(d, style.INK, STROKE + 1.2, stroke_opacity=0.55, filter=shadow,
                         transform=f"translate({EXTRUDE[0] + 0.4} {EXTRUDE[1] + 1.2})")]
        # The extrusion: the stroke repeated towards the lower right, darkest at the back.
        steps = 6
        for i in range(steps, 0, -1):
            k = i / steps
            layers.append(stroke(d, side, transform=f"translate({EXTRUDE[0] * k} "
                                                    f"{EXTRUDE[1] * k})"))
        layers.append(stroke(d, face))
        # A thin light line along the upper part of each stroke catches the light.
        layers.append(stroke(d, "#ffffff", STROKE * 0.28, stroke_opacity=0.55,
                             transform="translate(-0.5 -1.2)"))
        clip = svg.clip_path(rect(left, 0, right - left, TITLE_H))
        svg.add(group(layers, clip_path=clip))


PICTURES = [Picture("title.png", TITLE_W, TITLE_H, draw_title)]
