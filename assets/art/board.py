"""The board's grid guide: the diamond lattice of all 399 slots, shown while a group is dragged.

The picture is as wide as the board (10 slots) and 21.5 slot heights high; the game anchors it
at its lower-left corner. Slot (x, y) is centred at (W x + W/2, (y + 1) H/2) from that corner in
even rows and half a slot further right in odd rows.
"""

from iso import SLOT_H, SLOT_W
from svg import PathBuilder, Picture, path, rect

COLUMNS_EVEN, COLUMNS_ODD, ROWS = 10, 9, 42
GUIDE_W = COLUMNS_EVEN * SLOT_W
GUIDE_H = 21.5 * SLOT_H


def slot_centre(sx, sy):
    """A slot's centre in picture space (y down from the picture's top edge)."""
    x = SLOT_W * sx + SLOT_W / 2 + (SLOT_W / 2 if sy % 2 else 0.0)
    return x, GUIDE_H - (sy + 1) * SLOT_H / 2


def lattice_path():
    """Every slot's diamond in one path, so shared edges are stroked once."""
    builder = PathBuilder()
    for sy in range(ROWS):
        for sx in range(COLUMNS_ODD if sy % 2 else COLUMNS_EVEN):
            cx, cy = slot_centre(sx, sy)
            builder.M(cx - SLOT_W / 2, cy).L(cx, cy - SLOT_H / 2).L(cx + SLOT_W / 2, cy)
            builder.L(cx, cy + SLOT_H / 2).Z()
    return builder.text()


def draw_guide(svg):
    # Thin light lines, a little stronger in the middle of the board and softer at its ends.
    fade = svg.linear_gradient([(0, "#ffffff", 0.45), (0.2, "#ffffff", 1.0),
                                (0.8, "#ffffff", 1.0), (1, "#ffffff", 0.45)],
                               0, 0, 0, GUIDE_H)
    lattice = lattice_path()
    glow = path(lattice, fill="none", stroke="#9fb4ff", stroke_opacity=0.10, stroke_width=1.6,
                stroke_linejoin="round")
    lines = path(lattice, fill="none", stroke="#e8eeff", stroke_opacity=0.30, stroke_width=0.5,
                 stroke_linejoin="round")
    svg.add(f'<g mask="{svg.mask(rect(0, 0, GUIDE_W, GUIDE_H, fill=fade))}">{glow}{lines}</g>')


PICTURES = [Picture("grid_guide.png", GUIDE_W, GUIDE_H, draw_guide)]
