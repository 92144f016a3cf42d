"""Frames, buttons, divider lines and the menu button's two rings.

frame_popup.png is drawn as a nine-slice picture whose middle fifth (0.4 to 0.6 of each side)
stretches: its rounded corners and rim stay inside the outer 40 % and the middle is flat, so the
frame stretches to any popup size without seams.
"""

import math

import style
from svg import Picture, arc_path, circle, group, path, rect

FRAME_SIZE = 100.0
FRAME_MARGIN = 4.0       # room for the soft outer glow
FRAME_RADIUS = 14.0
PANEL = "#131a44"


def draw_frame(svg):
    s, m, r = FRAME_SIZE, FRAME_MARGIN, FRAME_RADIUS
    inner = s - 2 * m
    svg.add(rect(m - 0.5, m - 0.5, inner + 1, inner + 1, r + 0.5, fill="#8fa2ff",
                 fill_opacity=0.35, filter=svg.blur(1.6, 0.1)))
    svg.add(rect(m, m, inner, inner, r, fill=PANEL, fill_opacity=0.98))
    # A faint light falls on the top border only (it lies wholly outside the stretched middle).
    top_light = svg.linear_gradient([(0, "#ffffff", 0.12), (1, "#ffffff", 0.0)], 0, m, 0, m + 26)
    svg.add(rect(m, m, inner, 30, r, fill=top_light))
    svg.add(rect(m + 0.8, m + 0.8, inner - 1.6, inner - 1.6, r - 0.8, fill="none",
                 stroke=style.LAVENDER, stroke_opacity=0.85, stroke_width=1.6))
    svg.add(rect(m + 4.2, m + 4.2, inner - 8.4, inner - 8.4, r - 4, fill="none",
                 stroke="#ffffff", stroke_opacity=0.12, stroke_width=0.8))


def draw_circle_base(svg):
    c = svg.width / 2
    r = c - 3.0
    svg.add(circle(c, c, r + 0.6, fill="#8fa2ff", fill_opacity=0.45, filter=svg.blur(1.4, 0.2)))
    body = svg.radial_gradient([(0, "#2a3680", 0.92), (1, "#111843", 0.92)], c, c * 0.7, r * 1.3)
    svg.add(circle(c, c, r, fill=body))
    svg.add(circle(c, c, r - 0.9, fill="none", stroke=style.MOONLIGHT, stroke_opacity=0.9,
                   stroke_width=1.8))
    svg.add(path(arc_path(c, c, r - 4.0, 200, 340), fill="none", stroke="#ffffff",
                 stroke_opacity=0.18, stroke_width=1.4, stroke_linecap="round"))


def draw_message_button(highlight):
    def draw(svg):
        s = svg.width
        r = s * 0.22
        glow = "#ffffff" if highlight else "#c7d0ff"
        svg.add(rect(2, 2.6, s - 4, s - 4, r, fill=style.INK, fill_opacity=0.3,
                     filter=svg.blur(1.2, 0.2)))
        top, bottom = ("#ffffff", "#e9edff") if highlight else ("#f7f8ff", "#d9def4")
        svg.add(rect(2.5, 2.5, s - 5, s - 5, r, fill=svg.linear_gradient(
            [(0, top), (1, bottom)], 0, 2.5, 0, s - 2.5)))
        svg.add(rect(3.3, 3.3, s - 6.6, s - 6.6, r - 0.8, fill="none", stroke=glow,
                     stroke_width=1.6 if highlight else 1.0, stroke_opacity=0.9))
        if highlight:
            svg.add(rect(2.5, 2.5, s - 5, s - 5, r, fill="none", stroke="#9fb4ff",
                         stroke_width=2.2, stroke_opacity=0.8, filter=svg.blur(1.0, 0.2)))
    return draw


def draw_line(colour, core_opacity):
    """A thin divider that fades out at both ends."""
    def draw(svg):
        w, h = svg.width, svg.height
        fill = svg.linear_gradient([(0, colour, 0.0), (0.2, colour, core_opacity * 0.8),
                                    (0.5, colour, core_opacity), (0.8, colour, core_opacity * 0.8),
                                    (1, colour, 0.0)], 0, 0, w, 0)
        svg.add(rect(0, h * 0.3, w, h * 0.4, h * 0.2, fill=fill))
        glow = svg.linear_gradient([(0, colour, 0.0), (0.5, colour, core_opacity * 0.3),
                                    (1, colour, 0.0)], 0, 0, w, 0)
        svg.add(rect(0, 0, w, h, h / 2, fill=glow))
    return draw


def draw_menu_back(svg):
    """The outer ring: twelve ticks around a thin circle, like a dial."""
    c = svg.width / 2
    svg.add(circle(c, c, c - 6.0, fill="none", stroke="#ffffff", stroke_opacity=0.55,
                   stroke_width=1.0))
    ticks = []
    for i in range(12):
        a = math.radians(i * 30)
        r0, r1 = c - 1.6, c - 4.2
        width = 2.2 if i % 3 == 0 else 1.3
        ticks.append(path(f"M{c + r0 * math.cos(a)} {c + r0 * math.sin(a)} "
                          f"L{c + r1 * math.cos(a)} {c + r1 * math.sin(a)}",
                          stroke_width=width))
    svg.add(group(ticks, stroke="#ffffff", stroke_linecap="round", fill="none"))


def draw_menu_front(svg):
    """The inner ring: three arcs around a dot, turning against the dial."""
    c = svg.width / 2
    arcs = [path(arc_path(c, c, c * 0.47, start, start + 88), stroke_width=2.6)
            for start in (-60, 60, 180)]
    svg.add(group(arcs, fill="none", stroke="#ffffff", stroke_linecap="round"))
    svg.add(circle(c, c, 2.6, fill="#ffffff"))
    svg.add(circle(c, c, 5.0, fill="#ffffff", fill_opacity=0.25, filter=svg.blur(1.2, 0.6)))


PICTURES = [
    Picture("frame_popup.png", FRAME_SIZE, FRAME_SIZE, draw_frame),
    Picture("button_circle_base.png", 48, 48, draw_circle_base),
    Picture("button_01_n.png", 48, 48, draw_message_button(False)),
    Picture("button_01_h.png", 48, 48, draw_message_button(True)),
    Picture("line_m.png", 192, 3, draw_line(style.GLOW_WARM, 0.8)),
    Picture("line_l.png", 192, 3, draw_line(style.LAVENDER, 0.75)),
    Picture("icon_menu_back.png", 32, 32, draw_menu_back),
    Picture("icon_menu_front.png", 32, 32, draw_menu_front),
]
