"""The night sky: seven full-screen backgrounds, the twinkling star and the title's light ray.

Each background is a mood of the same night: a gradient sky, soft clouds of light, a field of
fixed stars and a thin grain that keeps the dark gradients free of bands. Every random choice
comes from a generator seeded per picture, so the pictures are the same on every build.
"""

import math
import random

import style
from svg import Picture, circle, ellipse, group, mix, path, polygon, rect

SKY_W, SKY_H = 320.0, 480.0


# -- building blocks ----------------------------------------------------------------------------

def sky_gradient(svg, stops):
    svg.add(rect(0, 0, SKY_W, SKY_H, fill=svg.linear_gradient(stops, 0, 0, 0, SKY_H)))


def cloud(svg, cx, cy, rx, ry, colour, opacity, blur, angle=0.0):
    """A soft blob of light: a blurred ellipse."""
    svg.add(ellipse(cx, cy, rx, ry, fill=colour, fill_opacity=opacity,
                    filter=svg.blur(blur, 1.2),
                    transform=f"rotate({angle} {cx} {cy})" if angle else None))


def band(svg, rng, x0, y0, x1, y1, width, colour, opacity, puffs=26):
    """A long soft band across the sky (a milky way or a veil), made of overlapping puffs.

    The puffs share one blur, which is much quicker to render than one blur each.
    """
    angle = math.degrees(math.atan2(y1 - y0, x1 - x0))
    shapes = []
    for i in range(puffs):
        t = (i + rng.random() * 0.6) / puffs
        cx = x0 + (x1 - x0) * t + rng.uniform(-width, width) * 0.25
        cy = y0 + (y1 - y0) * t + rng.uniform(-width, width) * 0.25
        size = width * rng.uniform(0.5, 1.0)
        shapes.append(ellipse(cx, cy, size * 1.6, size * 0.6,
                              fill_opacity=round(opacity * rng.uniform(0.5, 1.0), 3),
                              transform=f"rotate({angle:.2f} {cx:.2f} {cy:.2f})"))
    svg.add(group(shapes, fill=colour, filter=svg.blur(width * 0.35, 0.3)))


def star_field(svg, rng, count, area=(0, 0, SKY_W, SKY_H), tints=("#ffffff", "#dfe7ff", "#fff1d6"),
               bright=12, fade_below=None):
    """Fixed stars: many faint points and a few bright ones with a small halo.

    With `fade_below` (a y in points) stars thin out towards the bottom of the sky.
    """
    x0, y0, w, h = area
    halo = svg.blur(1.1, 1.5)
    dots, glows = [], []
    for i in range(count):
        x, y = x0 + rng.random() * w, y0 + rng.random() * h
        if fade_below is not None and y > fade_below:
            keep = 1.0 - (y - fade_below) / max(1.0, SKY_H - fade_below)
            if rng.random() > keep:
                continue
        tint = rng.choice(tints)
        if i < bright:
            r = rng.uniform(0.75, 1.15)
            glows.append(circle(x, y, r * 2.6, fill=tint, fill_opacity=0.45))
            dots.append(circle(x, y, r, fill=tint))
        else:
            r = rng.uniform(0.22, 0.62)
            dots.append(circle(x, y, r, fill=tint, fill_opacity=round(rng.uniform(0.3, 0.95), 2)))
    svg.add(group(glows, filter=halo))
    svg.add(group(dots))


def grain(svg, seed, amount=0.035):
    svg.add(rect(0, 0, SKY_W, SKY_H, fill=svg.grain(40, 1.3, amount, seed)))


def vignette(svg, strength=0.45):
    """Darkens the corners so the board in the middle stands out."""
    fill = svg.radial_gradient([(0, style.NIGHT_DEEP, 0.0), (0.65, style.NIGHT_DEEP, 0.0),
                                (1, style.NIGHT_DEEP, strength)],
                               SKY_W / 2, SKY_H * 0.48, SKY_H * 0.62,
                               transform=f"translate({SKY_W / 2} {SKY_H * 0.48}) scale(0.82 1) "
                                         f"translate({-SKY_W / 2} {-SKY_H * 0.48})")
    svg.add(rect(0, 0, SKY_W, SKY_H, fill=fill))


def horizon(svg, colour, opacity, height=150):
    fill = svg.linear_gradient([(0, colour, 0.0), (1, colour, opacity)],
                               0, SKY_H - height, 0, SKY_H)
    svg.add(rect(0, SKY_H - height, SKY_W, height, fill=fill))


def hills(svg, rng, base_y, colour, amplitude=14, opacity=1.0):
    """A far, dark line of hills at the foot of the sky."""
    pts = [(0, SKY_H)]
    steps = 9
    for i in range(steps + 1):
        x = SKY_W * i / steps
        pts.append((x, base_y - amplitude * (0.45 + 0.55 * rng.random())))
    pts.append((SKY_W, SKY_H))
    d = f"M{pts[0][0]} {pts[0][1]} L{pts[1][0]} {pts[1][1]} "
    for (xa, ya), (xb, yb) in zip(pts[1:-2], pts[2:-1]):
        d += f"Q{xa + (xb - xa) * 0.5} {ya} {xb} {yb} "
    d += f"L{SKY_W} {SKY_H} Z"
    svg.add(path(d, fill=colour, fill_opacity=opacity))


# -- the seven moods ----------------------------------------------------------------------------

def bg_midnight(svg):
    rng = random.Random(101)
    sky_gradient(svg, [(0, "#050920"), (0.55, "#0e1a48"), (1, "#1c2f6c")])
    cloud(svg, 70, 120, 120, 60, "#3a4fb0", 0.22, 30, -20)
    cloud(svg, 260, 300, 110, 70, "#5b3fa8", 0.18, 34, 25)
    cloud(svg, 160, 470, 220, 70, "#3f74c9", 0.20, 36)
    star_field(svg, rng, 260, fade_below=300)
    hills(svg, rng, 462, "#080c26", 12)
    vignette(svg)
    grain(svg, 11)


def bg_violet_dusk(svg):
    rng = random.Random(202)
    sky_gradient(svg, [(0, "#0a061f"), (0.5, "#241150"), (0.85, "#4e2370"), (1, "#7a3479")])
    cloud(svg, 250, 90, 110, 55, "#6a3bc0", 0.22, 28, 15)
    cloud(svg, 60, 330, 130, 60, "#a04fa8", 0.16, 34, -10)
    horizon(svg, "#ff8fb0", 0.22, 170)
    star_field(svg, rng, 220, fade_below=280, tints=("#ffffff", "#f4dcff", "#ffe9f2"))
    hills(svg, rng, 466, "#12081f", 10)
    vignette(svg, 0.4)
    grain(svg, 22)


def bg_aurora(svg):
    rng = random.Random(303)
    sky_gradient(svg, [(0, "#03101a"), (0.5, "#062634"), (1, "#0b3546")])
    # Curtains of the aurora: tall soft streaks along a gentle curve.
    for i in range(24):
        t = i / 23
        x = -20 + t * 360
        y = 150 + 50 * math.sin(t * 5.2 + 0.6)
        hue = mix("#3cf2a6", "#3fa9ff", t * 0.8)
        cloud(svg, x, y, 10 + rng.uniform(0, 6), 70 + rng.uniform(0, 30), hue,
              0.16 + rng.uniform(0, 0.10), 8, rng.uniform(-12, 12))
    cloud(svg, 170, 170, 200, 45, "#2de0a0", 0.14, 24, 8)
    star_field(svg, rng, 230, fade_below=320, tints=("#ffffff", "#dcfff3", "#e0f0ff"))
    hills(svg, rng, 460, "#02090f", 16)
    vignette(svg, 0.5)
    grain(svg, 33)


def bg_amber_horizon(svg):
    rng = random.Random(404)
    sky_gradient(svg, [(0, "#060a24"), (0.45, "#18204f"), (0.78, "#4b3358"), (1, "#a8604a")])
    cloud(svg, 100, 390, 170, 30, "#ffb36b", 0.22, 18, -4)
    cloud(svg, 250, 420, 150, 24, "#ff8a5c", 0.20, 16, 3)
    cloud(svg, 210, 120, 120, 60, "#3b3f9a", 0.20, 30)
    star_field(svg, rng, 230, fade_below=250, tints=("#ffffff", "#fff0d8", "#ffe4c4"))
    hills(svg, rng, 458, "#150d24", 14)
    vignette(svg, 0.4)
    grain(svg, 44)


def bg_rose_nebula(svg):
    rng = random.Random(505)
    sky_gradient(svg, [(0, "#0c0618"), (0.6, "#240d31"), (1, "#34143f")])
    for cx, cy, rx, ry, colour, opacity, blur_r, angle in (
            (210, 150, 120, 70, "#ff6fb0", 0.20, 30, -25),
            (120, 210, 90, 50, "#b65cff", 0.20, 26, 20),
            (60, 380, 120, 60, "#ff5f9e", 0.12, 34, 10)):
        cloud(svg, cx, cy, rx, ry, colour, opacity, blur_r, angle)
    band(svg, rng, 320, 60, 40, 320, 34, "#ff9fcf", 0.07, 18)
    star_field(svg, rng, 250, fade_below=320, tints=("#ffffff", "#ffe3f3", "#f1e2ff"))
    vignette(svg, 0.5)
    grain(svg, 55)


def bg_moonlight(svg):
    rng = random.Random(606)
    sky_gradient(svg, [(0, "#0a1329"), (0.55, "#192a4c"), (1, "#26395c")])
    # The moon, high on the right, with a wide halo.
    mx, my = 238, 92
    cloud(svg, mx, my, 95, 95, "#9fb8ff", 0.18, 36)
    cloud(svg, mx, my, 38, 38, "#dfe8ff", 0.35, 12)
    # The disc, a soft shade on its far side and two quiet craters, all inside the disc.
    disc = svg.clip_path(circle(mx, my, 17))
    svg.add(group([circle(mx, my, 17, fill="#f3f5ff"),
                   circle(mx + 9, my - 6, 16, fill="#c9d3f4", fill_opacity=0.4,
                          filter=svg.blur(3, 0.5)),
                   circle(mx - 6, my + 5, 3.2, fill="#d8def4", fill_opacity=0.8),
                   circle(mx + 3, my + 9, 2.0, fill="#d8def4", fill_opacity=0.8)],
                  clip_path=disc))
    cloud(svg, 90, 260, 170, 26, "#7a8cc4", 0.14, 16, -6)
    cloud(svg, 220, 330, 160, 22, "#7a8cc4", 0.12, 14, 4)
    star_field(svg, rng, 170, fade_below=300)
    hills(svg, rng, 462, "#0b1325", 14)
    vignette(svg, 0.4)
    grain(svg, 66)


def bg_milky_way(svg):
    rng = random.Random(707)
    sky_gradient(svg, [(0, "#03040e"), (0.5, "#0a0f2e"), (1, "#131944")])
    band(svg, rng, -30, 420, 350, 20, 80, "#8f9cff", 0.06, 36)
    band(svg, rng, -30, 430, 350, 30, 36, "#ffe9d0", 0.05, 30)
    band(svg, rng, -30, 425, 350, 25, 12, "#1b1846", 0.30, 24)
    # The band is thick with faint stars.
    dust = []
    for _ in range(800):
        t = rng.random()
        x = -30 + 380 * t + rng.gauss(0, 30)
        y = 420 - 400 * t + rng.gauss(0, 30)
        dust.append(circle(x, y, rng.uniform(0.18, 0.45), fill="#ffffff",
                           fill_opacity=round(rng.uniform(0.25, 0.8), 2)))
    svg.add(group(dust))
    star_field(svg, rng, 200, bright=16)
    vignette(svg, 0.5)
    grain(svg, 77)


BACKGROUNDS = (bg_midnight, bg_violet_dusk, bg_aurora, bg_amber_horizon, bg_rose_nebula,
               bg_moonlight, bg_milky_way)


# -- the twinkling star and the light ray -------------------------------------------------------

def draw_star(svg):
    """A soft four-pointed twinkle; the game turns and fades it."""
    c = svg.width / 2
    core = svg.radial_gradient([(0, "#ffffff", 1.0), (0.25, "#e8eeff", 0.75),
                                (1, "#9fb4ff", 0.0)], c, c, c * 0.55)
    svg.add(circle(c, c, c * 0.55, fill=core))
    spikes = []
    for angle, length in ((0, 0.98), (90, 0.98)):
        spikes.append(polygon([(c - length * c, c), (c, c - 1.4), (c + length * c, c), (c, c + 1.4)],
                              transform=f"rotate({angle} {c} {c})"))
    ray = svg.radial_gradient([(0, "#ffffff", 1.0), (0.5, "#dfe7ff", 0.55), (1, "#dfe7ff", 0.0)],
                              c, c, c)
    svg.add(group(spikes, fill=ray, filter=svg.blur(0.9, 0.2)))
    svg.add(group(spikes, fill=ray, transform=f"translate({c} {c}) scale(0.55) "
                                              f"translate({-c} {-c})"))
    svg.add(circle(c, c, 2.2, fill="#ffffff"))


def draw_light_ray(svg):
    """A warm ray of light fanning up from a point a quarter above the picture's foot.

    The game pivots it there (anchor 0.5, 0.25) and sways it behind the start tile.
    """
    w, h = svg.width, svg.height
    cx, pivot = w / 2, h * 0.75
    beam = svg.linear_gradient([(0, style.GLOW_WARM, 0.0), (0.55, style.GLOW_WARM, 0.28),
                                (1, style.GLOW_WARM, 0.75)], 0, 0, 0, pivot)
    svg.add(polygon([(cx - 4, pivot), (cx - w * 0.3, h * 0.02), (cx + w * 0.3, h * 0.02),
                     (cx + 4, pivot)], fill=beam, filter=svg.blur(w * 0.06, 0.3)))
    core = svg.linear_gradient([(0, "#ffffff", 0.0), (0.6, "#fff6e0", 0.35), (1, "#ffffff", 0.9)],
                               0, 0, 0, pivot)
    svg.add(polygon([(cx - 1.2, pivot), (cx - w * 0.07, h * 0.06), (cx + w * 0.07, h * 0.06),
                     (cx + 1.2, pivot)], fill=core, filter=svg.blur(w * 0.018, 0.4)))
    flare = svg.radial_gradient([(0, "#ffffff", 0.8), (0.25, style.GLOW_WARM, 0.35),
                                 (1, style.GLOW_WARM, 0.0)], cx, pivot, w * 0.3)
    svg.add(circle(cx, pivot, w * 0.3, fill=flare))


PICTURES = [
    Picture(f"bg_{i + 1}.jpg", SKY_W, SKY_H, draw) for i, draw in enumerate(BACKGROUNDS)
] + [
    Picture("bg_star.png", 48, 48, draw_star),
    Picture("line_glow.png", 112, 336, draw_light_ray),
]
