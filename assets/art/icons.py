"""The icons of the circular buttons and of the message button.

An icon is a light glyph centred on transparency, drawn at the size of the button frame over it:
the glyph keeps to about the middle 55 % (a 26-point box of the 48-point picture), so it sits
inside the ring at every size the buttons are drawn (34 to 54 points). Glyphs are bold rounded
strokes with a faint shadow so they stay clear at the smallest size.

icon_exit.png is the home glyph upside down: the level-clear popup shows it turned by 180
degrees, which sets the house upright.
"""

import math

import style
from svg import PathBuilder, Picture, arc_path, circle, group, path, polygon, star_points

SIZE = 48.0
C = SIZE / 2
GLYPH = "#f4f6ff"
LINE = 3.4   # stroke width of the glyphs


def stroked(d, width=LINE, **attrs):
    return path(d, fill="none", stroke=GLYPH, stroke_width=width, stroke_linecap="round",
                stroke_linejoin="round", **attrs)


def icon(*elements, transform=None):
    """Wraps a glyph's shapes with the shared shadow."""
    def draw(svg):
        body = "".join(elements)
        shadow = group([body], transform=transform, filter=svg.shadow(1.0, style.INK, 0.6))
        svg.add(group([shadow], transform="translate(0 1.2)"))
        svg.add(group([body], transform=transform))
    return draw


# -- glyphs -------------------------------------------------------------------------------------

def speaker():
    return path(f"M{C - 11} {C - 4.5} H{C - 6.5} L{C - 0.5} {C - 10} V{C + 10} "
                f"L{C - 6.5} {C + 4.5} H{C - 11} Z", fill=GLYPH, stroke=GLYPH, stroke_width=1.6,
                stroke_linejoin="round")


def sound_waves():
    return (stroked(arc_path(C - 1.5, C, 6.5, -45, 45), 2.8)
            + stroked(arc_path(C - 1.5, C, 11.5, -48, 48), 2.8))


def cross(cx, cy, r, width=LINE):
    return stroked(f"M{cx - r} {cy - r} L{cx + r} {cy + r} M{cx + r} {cy - r} L{cx - r} {cy + r}",
                   width)


def notes():
    # Two beamed eighth notes.
    heads = [f'<ellipse cx="{C - 6.5}" cy="{C + 7}" rx="4.3" ry="3.3" '
             f'transform="rotate(-22 {C - 6.5} {C + 7})" fill="{GLYPH}"/>',
             f'<ellipse cx="{C + 7}" cy="{C + 4.5}" rx="4.3" ry="3.3" '
             f'transform="rotate(-22 {C + 7} {C + 4.5})" fill="{GLYPH}"/>']
    stems = stroked(f"M{C - 2.6} {C + 6} V{C - 9} M{C + 10.9} {C + 3.5} V{C - 11.5}", 2.6)
    beam = polygon([(C - 3.9, C - 8), (C + 12.2, C - 10.5), (C + 12.2, C - 14.5),
                    (C - 3.9, C - 12)], fill=GLYPH, stroke=GLYPH, stroke_width=1.2,
                   stroke_linejoin="round")
    # Pulled in a little: the beam's corner would otherwise touch the ring.
    return group(["".join(heads), stems, beam],
                 transform=f"translate({C - 0.4} {C + 0.6}) scale(0.86) translate({-C} {-C})")


def slash():
    return stroked(f"M{C - 10.5} {C + 10.5} L{C + 10.5} {C - 10.5}", LINE + 0.4)


def arrow(direction):
    """A bold arrow: a shaft and a head, pointing left (-1) or right (+1)."""
    d = direction
    return stroked(f"M{C - 10 * d} {C} H{C + 10 * d} M{C + 2 * d} {C - 8} L{C + 10.5 * d} {C} "
                   f"L{C + 2 * d} {C + 8}", LINE + 0.4)


def next_level():
    # A play triangle against a bar: go on to the next level.
    tri = polygon([(C - 8, C - 9.5), (C + 5, C), (C - 8, C + 9.5)], fill=GLYPH, stroke=GLYPH,
                  stroke_width=2.4, stroke_linejoin="round")
    return tri + stroked(f"M{C + 10} {C - 9.5} V{C + 9.5}", LINE + 0.2)


def chevron(direction):
    d = direction
    return stroked(f"M{C - 4 * d} {C - 10} L{C + 6 * d} {C} L{C - 4 * d} {C + 10}", LINE + 0.8)


def check():
    return stroked(f"M{C - 10.5} {C + 0.5} L{C - 3.5} {C + 7.5} L{C + 11} {C - 8}", LINE + 0.8)


def refresh():
    # Most of a circle with an arrow head at its end: play again.
    r = 9.5
    end = math.radians(-60)
    ex, ey = C + r * math.cos(end), C + r * math.sin(end)
    head = polygon([(ex + 5.6, ey - 1.8), (ex - 2.8, ey - 5.2), (ex + 0.2, ey + 3.6)],
                   fill=GLYPH, stroke=GLYPH, stroke_width=1.6, stroke_linejoin="round")
    return stroked(arc_path(C, C, r, -30, 270), LINE) + head


def feedback():
    # A speech bubble with three dots.
    bubble = (PathBuilder().M(C - 8, C - 10).L(C + 8, C - 10).Q(C + 12, C - 10, C + 12, C - 6)
              .L(C + 12, C + 2).Q(C + 12, C + 6, C + 8, C + 6).L(C - 1, C + 6)
              .L(C - 7, C + 11).L(C - 6, C + 6).L(C - 8, C + 6).Q(C - 12, C + 6, C - 12, C + 2)
              .L(C - 12, C - 6).Q(C - 12, C - 10, C - 8, C - 10).Z().text())
    dots = "".join(circle(C + dx, C - 2, 1.9, fill=GLYPH) for dx in (-5.5, 0, 5.5))
    return stroked(bubble, 2.8) + dots


def share():
    nodes = ((C + 8, C - 8.5), (C - 8, C), (C + 8, C + 8.5))
    links = stroked(f"M{nodes[0][0]} {nodes[0][1]} L{nodes[1][0]} {nodes[1][1]} "
                    f"L{nodes[2][0]} {nodes[2][1]}", 2.6)
    return links + "".join(circle(x, y, 4.4, fill=GLYPH) for x, y in nodes)


def star():
    return polygon(star_points(C, C + 0.8, 12.5, 5.4, 5), fill=GLYPH, stroke=GLYPH,
                   stroke_width=2.0, stroke_linejoin="round")


def more():
    # Four rounded squares: more games.
    squares = []
    for dx in (-6, 6):
        for dy in (-6, 6):
            squares.append(f'<rect x="{C + dx - 4.4}" y="{C + dy - 4.4}" width="8.8" '
                           f'height="8.8" rx="2.2" fill="{GLYPH}"/>')
    return "".join(squares)


def house():
    roof = stroked(f"M{C - 12} {C - 1} L{C} {C - 11.5} L{C + 12} {C - 1}", LINE + 0.2)
    body = stroked(f"M{C - 8} {C - 3.5} V{C + 10} H{C + 8} V{C - 3.5}", LINE)
    door = f'<rect x="{C - 2.6}" y="{C + 3}" width="5.2" height="7.5" rx="1" fill="{GLYPH}"/>'
    return roof + body + door


def lock():
    # A padlock: the level selection marks the levels not open yet with it.
    shackle = stroked(f"M{C - 6} {C - 1} V{C - 5.5} A6 6 0 0 1 {C + 6} {C - 5.5} V{C - 1}", LINE)
    body = f'<rect x="{C - 9.5}" y="{C - 1.5}" width="19" height="14" rx="3" fill="{GLYPH}"/>'
    keyhole = circle(C, C + 4.5, 2.2, fill=style.INK) + f'<rect x="{C - 0.9}" y="{C + 4.5}" width="1.8" height="4.5" fill="{style.INK}"/>'
    return shackle + body + keyhole


def undo():
    # An arrow that bends back to the left: take the last move back.
    bend = stroked(f"M{C - 7} {C - 4} H{C + 3} A7 7 0 0 1 {C + 3} {C + 10} H{C - 4}", LINE)
    head = polygon([(C - 12.5, C - 4), (C - 5.5, C - 10), (C - 5.5, C + 2)], fill=GLYPH, stroke=GLYPH,
                   stroke_width=1.6, stroke_linejoin="round")
    return bend + head


def bulb():
    # A light bulb: a hint.
    glass = circle(C, C - 3.5, 7.5, fill=GLYPH)
    neck = f'<rect x="{C - 4.2}" y="{C + 2}" width="8.4" height="5" fill="{GLYPH}"/>'
    base = stroked(f"M{C - 3.6} {C + 9.5} H{C + 3.6} M{C - 2.4} {C + 12} H{C + 2.4}", 2.2)
    return glass + neck + base


UPSIDE_DOWN = f"rotate(180 {C} {C})"

PICTURES = [
    Picture("icon_sfx_on.png", SIZE, SIZE, icon(speaker(), sound_waves())),
    Picture("icon_sfx_off.png", SIZE, SIZE, icon(speaker(), cross(C + 7.5, C, 4.6, 3.0))),
    Picture("icon_bgm_on.png", SIZE, SIZE, icon(notes())),
    Picture("icon_bgm_off.png", SIZE, SIZE, icon(notes(), slash())),
    Picture("icon_level_next.png", SIZE, SIZE, icon(next_level())),
    Picture("icon_level_prev.png", SIZE, SIZE, icon(arrow(-1))),
    Picture("icon_page_next.png", SIZE, SIZE, icon(chevron(1))),
    Picture("icon_page_prev.png", SIZE, SIZE, icon(chevron(-1))),
    Picture("icon_confirm.png", SIZE, SIZE, icon(check())),
    Picture("icon_cancel.png", SIZE, SIZE, icon(cross(C, C, 8.5, LINE + 0.8))),
    Picture("icon_refresh.png", SIZE, SIZE, icon(refresh())),
    Picture("icon_feedback.png", SIZE, SIZE, icon(feedback())),
    Picture("icon_share.png", SIZE, SIZE, icon(share())),
    Picture("icon_rate.png", SIZE, SIZE, icon(star())),
    Picture("icon_more.png", SIZE, SIZE, icon(more())),
    Picture("icon_exit.png", SIZE, SIZE, icon(house(), transform=UPSIDE_DOWN)),
    Picture("icon_lock.png", SIZE, SIZE, icon(lock())),
    Picture("icon_undo.png", SIZE, SIZE, icon(undo())),
    Picture("icon_hint.png", SIZE, SIZE, icon(bulb())),
    # The message button's icons are tinted black by the game, so they are plain white glyphs.
    Picture("icon_ok.png", SIZE, SIZE, lambda svg: svg.add(check())),
    Picture("icon_close.png", SIZE, SIZE, lambda svg: svg.add(cross(C, C, 8.5, LINE + 0.8))),
]
