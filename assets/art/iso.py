"""Isometric block geometry shared by the tiles, pillars and level bases.

A block's top face is a diamond `width` wide and `top` high whose corners touch the edges of its
box; its two side faces hang `depth` below the top face's left, front and right corners. All
coordinates are in picture space (y grows downwards).
"""

from svg import fmt

# The board slot in design points: 32 wide (one tenth of the 320-point screen), 0.578 as high.
SLOT_W = 32.0
SLOT_RATIO = 0.578
SLOT_H = SLOT_W * SLOT_RATIO


class Block:
    def __init__(self, width, top, depth, x=0.0, y=0.0):
        self.width, self.top, self.depth = width, top, depth
        self.x, self.y = x, y
        self.L = (x, y + top / 2)
        self.T = (x + width / 2, y)
        self.R = (x + width, y + top / 2)
        self.F = (x + width / 2, y + top)
        self.Ld = (x, y + top / 2 + depth)
        self.Fd = (x + width / 2, y + top + depth)
        self.Rd = (x + width, y + top / 2 + depth)

    @property
    def top_face(self):
        return [self.L, self.T, self.R, self.F]

    @property
    def left_face(self):
        return [self.L, self.F, self.Fd, self.Ld]

    @property
    def right_face(self):
        return [self.F, self.R, self.Rd, self.Fd]

    @property
    def silhouette(self):
        return [self.L, self.T, self.R, self.Rd, self.Fd, self.Ld]

    @property
    def centre(self):
        """Centre of the top face."""
        return (self.x + self.width / 2, self.y + self.top / 2)

    def inset_top(self, fraction):
        """The top face shrunk towards its centre by `fraction` (0 = unchanged)."""
        cx, cy = self.centre
        k = 1.0 - fraction
        return [(cx + (px - cx) * k, cy + (py - cy) * k) for px, py in self.top_face]

    def face_transform(self, scale=1.0):
        """An SVG transform that lays an upright drawing onto the top face.

        Draw around (0, 0) in a space where the face is a square turned by 45 degrees with its
        corners at (+-w/2, 0) and (0, +-w/2); the transform squashes it onto the diamond, so a
        circle becomes an ellipse painted on the face.
        """
        cx, cy = self.centre
        squash = self.top / self.width
        return f"translate({fmt(cx)} {fmt(cy)}) scale({fmt(scale)} {fmt(scale * squash)})"
