"""Small helpers to write SVG documents and colours from Python.

Every picture of the game is a function that draws into an `Svg` in design points; the driver
(pictures.py) renders it at the three resource scales with rsvg-convert.
"""

import colorsys
import contextlib
import math


def fmt(value):
    """A number as short SVG text (three decimals, no trailing zeros)."""
    text = f"{value:.3f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def points_attr(points):
    return " ".join(f"{fmt(x)},{fmt(y)}" for x, y in points)


def _attrs(attrs):
    parts = []
    for key, value in attrs.items():
        if value is None:
            continue
        name = key.rstrip("_").replace("_", "-")
        if isinstance(value, float):
            value = fmt(value)
        parts.append(f'{name}="{value}"')
    return " ".join(parts)


class Svg:
    """An SVG document of `width` x `height` design points."""

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self._defs = []
        self._body = []
        self._next_id = 0

    # -- identifiers and definitions ------------------------------------------------------------

    def _uid(self, prefix):
        self._next_id += 1
        return f"{prefix}{self._next_id}"

    def linear_gradient(self, stops, x1, y1, x2, y2):
        """A gradient in user space from (x1, y1) to (x2, y2); stops are (offset, colour[, alpha])."""
        gid = self._uid("lg")
        self._defs.append(
            f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" '
            f'x1="{fmt(x1)}" y1="{fmt(y1)}" x2="{fmt(x2)}" y2="{fmt(y2)}">'
            + _stops(stops) + "</linearGradient>")
        return f"url(#{gid})"

    def radial_gradient(self, stops, cx, cy, r, fx=None, fy=None, transform=None):
        gid = self._uid("rg")
        focus = ""
        if fx is not None:
            focus = f' fx="{fmt(fx)}" fy="{fmt(fy)}"'
        tf = f' gradientTransform="{transform}"' if transform else ""
        self._defs.append(
            f'<radialGradient id="{gid}" gradientUnits="userSpaceOnUse" '
            f'cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}"{focus}{tf}>'
            + _stops(stops) + "</radialGradient>")
        return f"url(#{gid})"

    def blur(self, deviation, margin=0.5):
        """A Gaussian blur filter; `margin` widens the filter region (fraction of the shape)."""
        fid = self._uid("bl")
        m = fmt(margin)
        self._defs.append(
            f'<filter id="{fid}" x="-{m}" y="-{m}" width="{fmt(1 + 2 * margin)}" '
            f'height="{fmt(1 + 2 * margin)}" color-interpolation-filters="sRGB">'
            f'<feGaussianBlur stdDeviation="{fmt(deviation)}"/></filter>')
        return f"url(#{fid})"

    def shadow(self, deviation, colour, opacity, margin=0.5):
        """A filter that turns a shape into a soft shadow of one colour."""
        fid = self._uid("sh")
        r, g, b = rgb(colour)
        m = fmt(margin)
        self._defs.append(
            f'<filter id="{fid}" x="-{m}" y="-{m}" width="{fmt(1 + 2 * margin)}" '
            f'height="{fmt(1 + 2 * margin)}" color-interpolation-filters="sRGB">'
            f'<feColorMatrix type="matrix" values="0 0 0 0 {fmt(r)}  0 0 0 0 {fmt(g)}  '
            f'0 0 0 0 {fmt(b)}  0 0 0 {fmt(opacity)} 0"/>'
            f'<feGaussianBlur stdDeviation="{fmt(deviation)}"/></filter>')
        return f"url(#{fid})"

    def grain(self, tile, frequency, amount, seed):
        """A pattern of fine grey noise at opacity `amount`, repeated every `tile` points.

        Laid thinly over smooth skies it dithers the banding of 8-bit gradients. The noise is
        computed once for a small tile that stitches seamlessly, which keeps large pictures fast.
        """
        fid = self._uid("gr")
        pid = self._uid("gp")
        t = fmt(tile)
        self._defs.append(
            f'<filter id="{fid}" x="0" y="0" width="1" height="1" filterUnits="objectBoundingBox" '
            f'color-interpolation-filters="sRGB">'
            f'<feTurbulence type="fractalNoise" baseFrequency="{fmt(frequency)}" numOctaves="2" '
            f'seed="{seed}" stitchTiles="stitch"/>'
            f'<feColorMatrix type="matrix" values="1 0 0 0 0  1 0 0 0 0  1 0 0 0 0  '
            f'0 0 0 0 {fmt(amount)}"/>'
            f'</filter>'
            f'<pattern id="{pid}" patternUnits="userSpaceOnUse" width="{t}" height="{t}">'
            f'<rect width="{t}" height="{t}" fill="#808080" filter="url(#{fid})"/></pattern>')
        return f"url(#{pid})"

    def clip_path(self, inner_svg):
        cid = self._uid("cp")
        self._defs.append(f'<clipPath id="{cid}">{inner_svg}</clipPath>')
        return f"url(#{cid})"

    def mask(self, inner_svg):
        mid = self._uid("mk")
        self._defs.append(
            f'<mask id="{mid}" maskUnits="userSpaceOnUse" x="0" y="0" '
            f'width="{fmt(self.width)}" height="{fmt(self.height)}">{inner_svg}</mask>')
        return f"url(#{mid})"

    # -- content --------------------------------------------------------------------------------

    def add(self, element):
        self._body.append(element)

    @contextlib.contextmanager
    def capture(self):
        """Collects what is added inside the block into a list instead of the document.

        Used to wrap several painted shapes in one group (for a mask or a transform).
        """
        saved, self._body = self._body, []
        try:
            yield self._body
        finally:
            self._body = saved

    def group(self, elements, **attrs):
        self._body.append(f"<g {_attrs(attrs)}>" + "".join(elements) + "</g>")

    def text(self):
        head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{fmt(self.width)}" '
                f'height="{fmt(self.height)}" viewBox="0 0 {fmt(self.width)} {fmt(self.height)}">')
        defs = "<defs>" + "".join(self._defs) + "</defs>" if self._defs else ""
        return head + defs + "".join(self._body) + "</svg>\n"


def _stops(stops):
    out = []
    for stop in stops:
        offset, colour = stop[0], stop[1]
        alpha = stop[2] if len(stop) > 2 else 1.0
        out.append(f'<stop offset="{fmt(offset)}" stop-color="{colour}" '
                   f'stop-opacity="{fmt(alpha)}"/>')
    return "".join(out)


# -- element builders (return SVG text) ---------------------------------------------------------

def polygon(points, **attrs):
    return f'<polygon points="{points_attr(points)}" {_attrs(attrs)}/>'


def polyline(points, **attrs):
    return f'<polyline points="{points_attr(points)}" {_attrs(attrs)}/>'


def path(d, **attrs):
    return f'<path d="{d}" {_attrs(attrs)}/>'


def circle(cx, cy, r, **attrs):
    return f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" {_attrs(attrs)}/>'


def ellipse(cx, cy, rx, ry, **attrs):
    return (f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="{fmt(rx)}" ry="{fmt(ry)}" '
            f'{_attrs(attrs)}/>')


def rect(x, y, w, h, rx=0.0, **attrs):
    return (f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}" '
            f'rx="{fmt(rx)}" {_attrs(attrs)}/>')


def line(x1, y1, x2, y2, **attrs):
    return (f'<line x1="{fmt(x1)}" y1="{fmt(y1)}" x2="{fmt(x2)}" y2="{fmt(y2)}" '
            f'{_attrs(attrs)}/>')


def group(elements, **attrs):
    return f"<g {_attrs(attrs)}>" + "".join(elements) + "</g>"


class PathBuilder:
    """Builds path data with short method names: M, L, Q, C, A, Z."""

    def __init__(self):
        self._parts = []

    def M(self, x, y):
        self._parts.append(f"M{fmt(x)} {fmt(y)}")
        return self

    def L(self, x, y):
        self._parts.append(f"L{fmt(x)} {fmt(y)}")
        return self

    def Q(self, cx, cy, x, y):
        self._parts.append(f"Q{fmt(cx)} {fmt(cy)} {fmt(x)} {fmt(y)}")
        return self

    def C(self, c1x, c1y, c2x, c2y, x, y):
        self._parts.append(f"C{fmt(c1x)} {fmt(c1y)} {fmt(c2x)} {fmt(c2y)} {fmt(x)} {fmt(y)}")
        return self

    def A(self, rx, ry, rotation, large, sweep, x, y):
        self._parts.append(f"A{fmt(rx)} {fmt(ry)} {fmt(rotation)} {int(large)} {int(sweep)} "
                           f"{fmt(x)} {fmt(y)}")
        return self

    def Z(self):
        self._parts.append("Z")
        return self

    def text(self):
        return " ".join(self._parts)


def arc_path(cx, cy, r, start_deg, end_deg):
    """An open circular arc, angles in degrees clockwise from 3 o'clock (SVG's y points down)."""
    a0, a1 = math.radians(start_deg), math.radians(end_deg)
    x0, y0 = cx + r * math.cos(a0), cy + r * math.sin(a0)
    x1, y1 = cx + r * math.cos(a1), cy + r * math.sin(a1)
    large = 1 if (end_deg - start_deg) % 360 > 180 else 0
    return PathBuilder().M(x0, y0).A(r, r, 0, large, 1, x1, y1).text()


def star_points(cx, cy, outer, inner, count, rotation_deg=-90.0):
    pts = []
    for i in range(count * 2):
        radius = outer if i % 2 == 0 else inner
        angle = math.radians(rotation_deg + i * 180.0 / count)
        pts.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return pts


# -- colours ------------------------------------------------------------------------------------

def rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def hex_colour(r, g, b):
    def channel(v):
        return max(0, min(255, round(v * 255)))
    return f"#{channel(r):02x}{channel(g):02x}{channel(b):02x}"


def mix(a, b, t):
    """Blend two colours, t = 0 gives a, t = 1 gives b."""
    ra, rb = rgb(a), rgb(b)
    return hex_colour(*(x + (y - x) * t for x, y in zip(ra, rb)))


def shade(colour, value=1.0, saturation=1.0, hue_shift=0.0):
    """Scale a colour's value and saturation (HSV) and turn its hue by `hue_shift` (0..1)."""
    h, s, v = colorsys.rgb_to_hsv(*rgb(colour))
    return hex_colour(*colorsys.hsv_to_rgb((h + hue_shift) % 1.0, min(1.0, s * saturation),
                                           min(1.0, v * value)))


# -- pictures -----------------------------------------------------------------------------------

class Picture:
    """One picture of the game: its file name, its size in design points and its drawing.

    `draw(svg)` draws into an Svg of that size. The driver renders it at 1, 2 and 4.8 times the
    size into res/SD, res/HD and res/HDR.
    """

    def __init__(self, name, width, height, draw):
        self.name = name
        self.width = width
        self.height = height
        self.draw = draw

    def pixel_size(self, scale):
        return max(1, round(self.width * scale)), max(1, round(self.height * scale))

    def svg_text(self):
        svg = Svg(self.width, self.height)
        self.draw(svg)
        return svg.text()
