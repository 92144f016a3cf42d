"""The board's tiles and the pillars: bridges, points, hint outline, overlay, bases, placeholder.

A tile picture is one slot wide (W) and two slot heights high (2H): the top face fills the slot's
diamond in the upper H and the two side faces reach one slot height below it. The game anchors
the picture at its top centre and scales it to the tile width.
"""

import style
from iso import SLOT_H, SLOT_RATIO, SLOT_W, Block
from svg import (Picture, circle, group, mix, path, polygon, polyline, rect, shade,
                 star_points)

TILE_PICTURE_H = 2 * SLOT_H


def tile_block():
    return Block(SLOT_W, SLOT_H, SLOT_H)


# -- shared block painting ----------------------------------------------------------------------

def paint_block(svg, block, top, left, right, *, rim_light=0.55, rim_dark=0.45):
    """A solid block: shaded faces, a light rim along the top face's back edges and dark seams.

    The rims give neighbouring tiles of one bridge a visible joint without breaking the slab.
    """
    top_fill = svg.linear_gradient(
        [(0, shade(top, 1.08, 0.85)), (1, shade(top, 0.94))],
        block.T[0], block.T[1], block.F[0], block.F[1])
    left_fill = svg.linear_gradient(
        [(0, left), (1, shade(left, 0.82))], 0, block.F[1], 0, block.Ld[1])
    right_fill = svg.linear_gradient(
        [(0, right), (1, shade(right, 0.80))], 0, block.F[1], 0, block.Rd[1])
    svg.add(polygon(block.left_face, fill=left_fill))
    svg.add(polygon(block.right_face, fill=right_fill))
    svg.add(polygon(block.top_face, fill=top_fill))

    width = block.width / 40.0
    # The front edge between the two sides catches a little light.
    svg.add(polyline([block.F, block.Fd], fill="none", stroke="#ffffff",
                     stroke_opacity=0.22, stroke_width=width))
    # Bevel: light back edges, darker front edges of the top face.
    inner = block.inset_top(0.07)
    svg.add(polyline([inner[0], inner[1], inner[2]], fill="none", stroke="#ffffff",
                     stroke_opacity=rim_light, stroke_width=width * 1.1,
                     stroke_linejoin="round", stroke_linecap="round"))
    svg.add(polyline([block.L, block.F, block.R], fill="none", stroke=shade(top, 0.55),
                     stroke_opacity=rim_dark, stroke_width=width, stroke_linejoin="round"))
    # The lower edges darken into the board below.
    svg.add(polyline([block.Ld, block.Fd, block.Rd], fill="none", stroke=style.INK,
                     stroke_opacity=0.35, stroke_width=width * 1.2, stroke_linejoin="round"))


# -- bridge marks -------------------------------------------------------------------------------
# Each mark is drawn upright around (0, 0) in face space (the face's corners at +-16), then laid
# onto the top face. The shapes differ in outline, not only in colour.

def mark_dot():
    return circle(0, 0, 5.2)


def mark_triangle():
    return polygon([(0, -6.6), (6.2, 4.4), (-6.2, 4.4)], stroke_linejoin="round")


def mark_stripes():
    bars = []
    for offset in (-3.6, 3.6):
        bars.append(rect(-7.5, offset - 1.45, 15, 2.9, 1.2,
                         transform="rotate(-45)"))
    return group(bars)


def mark_plus():
    return path("M-1.7 -6.5 H1.7 V-1.7 H6.5 V1.7 H1.7 V6.5 H-1.7 V1.7 H-6.5 V-1.7 H-1.7 Z")


def mark_heart():
    return path("M0 6.2 C-2.5 4.2 -7 1.3 -7 -2.2 C-7 -4.8 -5 -6.4 -3.2 -6.4 "
                "C-1.6 -6.4 -0.5 -5.4 0 -4.1 C0.5 -5.4 1.6 -6.4 3.2 -6.4 "
                "C5 -6.4 7 -4.8 7 -2.2 C7 1.3 2.5 4.2 0 6.2 Z")


def mark_ring():
    return circle(0, 0, 4.6, fill="none", stroke_width=2.4, stroke="currentColor")


def mark_square():
    return rect(-4.6, -4.6, 9.2, 9.2, 1.0)


BRIDGE_MARKS = {
    "orange": mark_dot,
    "yellow": mark_triangle,
    "lightgreen": mark_stripes,
    "green": mark_plus,
    "pink": mark_heart,
    "blue": mark_ring,
    "red": mark_square,
}


def paint_mark(svg, block, mark, colour):
    """An engraved mark: a dark inlay with a light lip just below it."""
    transform = block.face_transform(block.width / 32.0)
    lip = group([mark()], transform="translate(0 1.1)", fill="#ffffff", stroke="#ffffff",
                color="#ffffff", fill_opacity=0.45, stroke_opacity=0.45)
    inlay = group([mark()], fill=shade(colour, 0.58, 1.1), color=shade(colour, 0.58, 1.1),
                  stroke=shade(colour, 0.58, 1.1), stroke_width=0, fill_opacity=0.9)
    svg.add(group([lip, inlay], transform=transform))


def draw_bridge(colour_name):
    colour = style.BRIDGE_COLOURS[colour_name]

    def draw(svg):
        block = tile_block()
        paint_block(svg, block, colour, shade(colour, 0.80, 1.05), shade(colour, 0.62, 1.1))
        paint_mark(svg, block, BRIDGE_MARKS[colour_name], colour)
    return draw


# -- points -------------------------------------------------------------------------------------

def paint_glowing(svg, block, element, colour, glow=1.4):
    """A symbol that glows on a stone face: a soft halo under a crisp shape."""
    transform = block.face_transform(block.width / 32.0)
    halo = group([element], fill=colour, stroke=colour, color=colour, opacity=0.85,
                 filter=svg.blur(glow, 0.8))
    crisp = group([element], fill=mix(colour, "#ffffff", 0.35), stroke=mix(colour, "#ffffff", 0.35),
                  color=mix(colour, "#ffffff", 0.35))
    svg.add(group([halo, crisp], transform=transform))


def draw_point(tint, symbol, symbol_colour, amount=0.42):
    """A stone pad of the path, tinted by `amount` towards `tint`, with a glowing symbol."""
    def draw(svg):
        block = tile_block()
        top = mix(style.STONE_TOP, tint, amount)
        paint_block(svg, block, top, mix(style.STONE_LEFT, tint, amount * 0.85),
                    mix(style.STONE_RIGHT, tint, amount * 0.75), rim_light=0.7)
        # A carved socket that holds the symbol.
        socket = block.inset_top(0.22)
        svg.add(polygon(socket, fill=shade(top, 0.78), fill_opacity=0.55))
        svg.add(polyline([socket[3], socket[0], socket[1]], fill="none",
                         stroke=shade(top, 0.55), stroke_opacity=0.5,
                         stroke_width=block.width / 40.0))
        paint_glowing(svg, block, symbol(), symbol_colour)
    return draw


def symbol_begin():
    # A ring around a dot: the pad the path starts from.
    return group([circle(0, 0, 6.4, fill="none", stroke_width=2.2),
                  circle(0, 0, 2.3, stroke="none")])


def symbol_end():
    return polygon(star_points(0, 0, 7.6, 3.3, 5), stroke="none", stroke_linejoin="round")


def symbol_check():
    # A hollow diamond with a dot: a waypoint the path must pass.
    return group([polygon([(0, -6.8), (6.8, 0), (0, 6.8), (-6.8, 0)], fill="none",
                          stroke_width=2.0, stroke_linejoin="round"),
                  circle(0, 0, 1.9, stroke="none")])


# -- hint outline and overlay -------------------------------------------------------------------

def draw_hint(svg):
    """The white outline of a piece's home slot (drawn at opacity 150 by the game)."""
    block = tile_block()
    svg.add(polygon(block.left_face, fill="#ffffff", fill_opacity=0.16))
    svg.add(polygon(block.right_face, fill="#ffffff", fill_opacity=0.09))
    svg.add(polygon(block.top_face, fill="#ffffff", fill_opacity=0.30))
    width = block.width / 26.0
    inset = width / 2
    outline = Block(block.width - 2 * inset, block.top - inset * 2 * SLOT_RATIO, block.depth,
                    inset, inset * SLOT_RATIO)
    svg.add(polygon(outline.silhouette, fill="none", stroke="#ffffff", stroke_width=width,
                    stroke_linejoin="round"))
    svg.add(polyline([outline.L, outline.F, outline.R], fill="none", stroke="#ffffff",
                     stroke_width=width * 0.8, stroke_linejoin="round"))
    svg.add(polyline([outline.F, outline.Fd], fill="none", stroke="#ffffff",
                     stroke_width=width * 0.8, stroke_dasharray="1.6 1.4"))


def draw_overlay(svg):
    """A light sheen over a bridge piece: gloss on the back of the top face, a bright rim."""
    block = tile_block()
    sheen = svg.linear_gradient([(0, "#ffffff", 0.42), (0.55, "#ffffff", 0.10),
                                 (1, "#ffffff", 0.0)],
                                block.T[0], block.T[1], block.F[0], block.F[1])
    svg.add(polygon(block.top_face, fill=sheen))
    inner = block.inset_top(0.16)
    svg.add(polyline([inner[0], inner[1], inner[2]], fill="none", stroke="#ffffff",
                     stroke_opacity=0.5, stroke_width=block.width / 48.0,
                     stroke_linecap="round", stroke_linejoin="round"))
    side_sheen = svg.linear_gradient([(0, "#ffffff", 0.16), (1, "#ffffff", 0.0)],
                                     0, block.F[1], 0, block.Ld[1])
    svg.add(polygon(block.left_face, fill=side_sheen))
    # A small glint on the back corner.
    gx, gy = block.T[0], block.T[1] + block.top * 0.22
    svg.add(path(f"M{gx - 3.2} {gy} Q{gx} {gy - 0.9} {gx + 3.2} {gy} Q{gx} {gy + 0.9} "
                 f"{gx - 3.2} {gy} Z", fill="#ffffff", fill_opacity=0.55))


# -- pillars ------------------------------------------------------------------------------------

def paint_pillar(svg, width, height, top_colour, left_colour, right_colour):
    """A tall stone block with a tile-like top that fades out towards its foot."""
    top = width * SLOT_RATIO
    block = Block(width, top, height - top)
    fade = svg.linear_gradient([(0, "#ffffff", 1.0), (0.45, "#ffffff", 0.85),
                                (1, "#ffffff", 0.0)], 0, top, 0, height)
    with svg.capture() as body:
        paint_block(svg, block, top_colour, left_colour, right_colour, rim_light=0.7)
        # A carved groove around the shaft, just below the cap, gives the pillar a capital.
        depth = top * 0.95
        groove = [(x, y + depth) for x, y in (block.L, block.F, block.R)]
        svg.add(polyline(groove, fill="none", stroke=style.INK, stroke_opacity=0.32,
                         stroke_width=width / 28.0))
        svg.add(polyline([(x, y + width / 28.0) for x, y in groove], fill="none",
                         stroke="#ffffff", stroke_opacity=0.18, stroke_width=width / 40.0))
    svg.add(group(body, mask=svg.mask(rect(0, 0, width, height, fill=fade))))
    return block


def draw_level_base(svg):
    block = paint_pillar(svg, 40, 80, style.STONE_TOP, style.STONE_LEFT, style.STONE_RIGHT)
    socket = block.inset_top(0.3)
    svg.add(polygon(socket, fill=shade(style.STONE_TOP, 0.86), fill_opacity=0.6))
    svg.add(polyline([socket[3], socket[0], socket[1]], fill="none",
                     stroke=shade(style.STONE_TOP, 0.6), stroke_opacity=0.5, stroke_width=0.8))


def draw_main_base(svg):
    paint_pillar(svg, 32, 160, style.STONE_TOP, style.STONE_LEFT, style.STONE_RIGHT)


# -- the placeholder after the last level -------------------------------------------------------

def draw_continue(svg):
    """A signpost that says more levels are coming, without words: a board with '+ ...'.

    The game hangs it from its top-right corner below the last level's place on the staircase,
    so the board sits at the top and its post fades out below like the pillars do.
    """
    w, h = svg.width, svg.height
    board_w, board_h = w * 0.86, h * 0.46
    bx, by = w - board_w - 2.5, 3.0
    post_x = bx + board_w * 0.5
    post_fade = svg.linear_gradient([(0, style.STONE_LEFT), (0.5, style.STONE_LEFT, 0.7),
                                     (1, style.STONE_LEFT, 0.0)], 0, by + board_h, 0, h)
    svg.add(rect(post_x - 3, by + board_h - 2, 6, h - board_h - by, 1.5, fill=post_fade))
    shade_fade = svg.linear_gradient([(0, style.STONE_RIGHT), (1, style.STONE_RIGHT, 0.0)],
                                     0, by + board_h, 0, h)
    svg.add(rect(post_x + 0.5, by + board_h - 2, 2.5, h - board_h - by, 1.2, fill=shade_fade))
    # The board, tilted a little, with a soft warm glow behind it.
    cy = by + board_h / 2
    sign = [rect(bx, by, board_w, board_h, 7, fill=style.GOLD, fill_opacity=0.4,
                 filter=svg.blur(2.4, 0.3))]
    body = svg.linear_gradient([(0, style.NIGHT_LIGHT), (1, style.NIGHT)], 0, by, 0, by + board_h)
    sign.append(rect(bx, by, board_w, board_h, 7, fill=body, stroke=style.GOLD, stroke_width=2.0))
    sign.append(rect(bx + 3.2, by + 3.2, board_w - 6.4, board_h - 6.4, 4.5, fill="none",
                     stroke=style.GOLD, stroke_opacity=0.35, stroke_width=0.8))
    # "+" then three dots: something more is on its way.
    px = bx + board_w * 0.2
    arm = board_h * 0.2
    sign.append(path(f"M{px - arm} {cy} H{px + arm} M{px} {cy - arm} V{cy + arm}",
                     stroke=style.GLOW_WARM, stroke_width=3.0, stroke_linecap="round"))
    for i in range(3):
        sign.append(circle(bx + board_w * (0.47 + 0.16 * i), cy, 2.6, fill=style.GLOW_WARM))
    svg.add(group(sign, transform=f"rotate(-4 {bx + board_w / 2} {cy})"))
    # Two sparkles around the board.
    for sx, sy, r in ((bx + 2, by + board_h + 5, 3.0), (bx + board_w - 1, by + 1.5, 2.4)):
        svg.add(polygon(star_points(sx, sy, r, r * 0.28, 4), fill=style.GLOW_WARM,
                        fill_opacity=0.9))


PICTURES = [
    Picture(f"tile_bridge_{name}.png", SLOT_W, TILE_PICTURE_H, draw_bridge(name))
    for name in style.BRIDGE_COLOURS
] + [
    Picture("tile_point_begin.png", SLOT_W, TILE_PICTURE_H,
            draw_point("#7ff5e0", symbol_begin, "#4ff0d5")),
    Picture("tile_point_end.png", SLOT_W, TILE_PICTURE_H,
            draw_point("#ffb347", symbol_end, "#ffc83a", 0.5)),
    Picture("tile_point_check.png", SLOT_W, TILE_PICTURE_H,
            draw_point("#e3a6ff", symbol_check, "#d27bff")),
    Picture("tile_bridge_white.png", SLOT_W, TILE_PICTURE_H, draw_hint),
    Picture("tile_bridge_overlay.png", SLOT_W, TILE_PICTURE_H, draw_overlay),
    Picture("tile_level_base.png", 40, 80, draw_level_base),
    Picture("tile_main_base.png", 32, 160, draw_main_base),
    Picture("title_continue.png", 84, 70, draw_continue),
]
