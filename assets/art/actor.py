"""The actor: a small round night sprite with a star on its antenna, in four frames.

Frames of equal width stand side by side: facing down, up, right and left. The game anchors a
frame at its bottom centre on the front corner of a tile's top face, so the sprite's feet stand
one half slot height above the frame's foot, in the middle of the face.
"""

import style
from iso import SLOT_RATIO
from svg import Picture, circle, ellipse, group, mix, path, polygon, star_points

FRAME_W, FRAME_H = 40.0, 48.0
# Where the feet touch the tile: half a slot height (in frame widths) above the frame's foot.
GROUND_Y = FRAME_H - FRAME_W * SLOT_RATIO / 2

BODY = "#f4f2ff"
BODY_SHADE = "#b9b8ea"
OUTLINE = "#1c1f4a"
CHEEK = "#ff9cc2"
SCARF = "#ff6f61"
STAR = style.GOLD

# Each frame: (the face is shown, horizontal turn of the face and antenna from -1 to 1).
FRAMES = (
    ("down", True, 0.28),
    ("up", False, -0.35),
    ("right", False, 0.45),
    ("left", True, -0.55),
)


def scarf(cx, ground, front, turn):
    """A short scarf below the face: knotted in front, its two ends hanging down the back."""
    y = ground - 8.2
    parts = [path(f"M{cx - 10.6} {y - 1.6} Q{cx} {y + 2.6} {cx + 10.6} {y - 1.6} "
                  f"L{cx + 10.2} {y + 1.4} Q{cx} {y + 5.6} {cx - 10.2} {y + 1.4} Z",
                  fill=SCARF, stroke=OUTLINE, stroke_width=1.0, stroke_linejoin="round")]
    if front:
        kx = cx + turn * 5.0 + 3.5
        parts.append(path(f"M{kx - 1.2} {y + 2.4} L{kx + 2.6} {y + 8.2} L{kx + 0.2} {y + 8.6} "
                          f"L{kx - 2.0} {y + 3.0} Z", fill=SCARF, stroke=OUTLINE,
                          stroke_width=0.9, stroke_linejoin="round"))
        parts.append(circle(kx - 0.8, y + 2.4, 1.6, fill=SCARF, stroke=OUTLINE, stroke_width=0.9))
    else:
        kx = cx - turn * 3.0
        for dx, lean in ((-1.4, -1.8), (1.4, 1.6)):
            parts.append(path(f"M{kx + dx - 1.3} {y + 2.6} L{kx + dx + lean - 1.1} {y + 8.8} "
                              f"L{kx + dx + lean + 1.3} {y + 8.8} L{kx + dx + 1.3} {y + 2.6} Z",
                              fill=SCARF, stroke=OUTLINE, stroke_width=0.9,
                              stroke_linejoin="round"))
    return parts


def draw_sprite(svg, x0, face_visible, turn):
    cx = x0 + FRAME_W / 2
    ground = GROUND_Y
    parts = []
    # A soft shadow on the tile.
    parts.append(ellipse(cx, ground, 9.5, 2.8, fill=style.INK, fill_opacity=0.35))
    # Feet, a little apart, turned with the body.
    for side in (-1, 1):
        fx = cx + side * 4.6 + turn * 1.6
        parts.append(ellipse(fx, ground - 1.2, 3.4, 2.3, fill=BODY_SHADE, stroke=OUTLINE,
                             stroke_width=1.1))
    # The antenna bends towards the way the sprite faces; its star glows.
    top = ground - 21.5
    tip = (cx + turn * 6.5, top - 8.5)
    stem = f"M{cx + turn * 1.5} {top + 1.5} Q{cx + turn * 1.0} {top - 5} {tip[0]} {tip[1]}"
    parts.append(path(stem, fill="none", stroke=OUTLINE, stroke_width=2.6,
                      stroke_linecap="round"))
    parts.append(path(stem, fill="none", stroke=BODY_SHADE, stroke_width=1.2,
                      stroke_linecap="round"))
    parts.append(circle(tip[0], tip[1], 5.2, fill=STAR, fill_opacity=0.45,
                        filter=svg.blur(1.6, 0.8)))
    parts.append(polygon(star_points(tip[0], tip[1], 4.4, 1.9, 5), fill=STAR, stroke=OUTLINE,
                         stroke_width=0.9, stroke_linejoin="round"))
    # The body: a soft round bean, lit from the upper left.
    body_fill = svg.radial_gradient([(0, "#ffffff"), (0.55, BODY), (1, BODY_SHADE)],
                                    cx - 4 + turn * 2, ground - 16, 14)
    parts.append(path(f"M{cx - 11} {ground - 9} C{cx - 12} {ground - 19} {cx - 7} {top} {cx} {top} "
                      f"C{cx + 7} {top} {cx + 12} {ground - 19} {cx + 11} {ground - 9} "
                      f"C{cx + 10} {ground - 3.5} {cx + 5} {ground - 2} {cx} {ground - 2} "
                      f"C{cx - 5} {ground - 2} {cx - 10} {ground - 3.5} {cx - 11} {ground - 9} Z",
                      fill=body_fill, stroke=OUTLINE, stroke_width=1.4))
    parts.extend(scarf(cx, ground, face_visible, turn))
    if face_visible:
        fx = cx + turn * 4.2
        eye_y = ground - 14.5
        for side in (-1, 1):
            # The far eye narrows as the head turns.
            squeeze = 1.0 - 0.35 * max(0.0, -side * turn)
            ex = fx + side * 4.0 * (1.0 - 0.25 * abs(turn))
            parts.append(ellipse(ex, eye_y, 1.9 * squeeze, 2.7, fill=OUTLINE))
            parts.append(circle(ex - 0.6 + turn * 0.4, eye_y - 1.0, 0.75, fill="#ffffff"))
            parts.append(ellipse(ex + side * 2.2, eye_y + 3.1, 2.0 * squeeze, 1.2, fill=CHEEK,
                                 fill_opacity=0.75))
        parts.append(path(f"M{fx - 1.6} {eye_y + 2.9} Q{fx} {eye_y + 4.5} {fx + 1.6} "
                          f"{eye_y + 2.9}", fill="none", stroke=OUTLINE, stroke_width=1.0,
                          stroke_linecap="round"))
    svg.add(group(parts))


# The sprite is drawn a little larger than its construction grid, around its feet.
SPRITE_SCALE = 1.15


def draw_actor(svg):
    for i, (_, face_visible, turn) in enumerate(FRAMES):
        with svg.capture() as sprite:
            draw_sprite(svg, i * FRAME_W, face_visible, turn)
        cx = i * FRAME_W + FRAME_W / 2
        svg.add(group(sprite, transform=f"translate({cx} {GROUND_Y}) scale({SPRITE_SCALE}) "
                                        f"translate({-cx} {-GROUND_Y})"))


PICTURES = [Picture("actor_01.png", FRAME_W * len(FRAMES), FRAME_H, draw_actor)]
