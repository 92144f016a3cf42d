#!/usr/bin/env python3
"""Draws frame cost against sprite count, the engine beside the anchor, from a benchmark run.

    plot.py RESULTS.json OUT.svg

RESULTS.json is Google Benchmark's JSON output (isopath_bench --benchmark_out=RESULTS.json); the
BM_SpriteSweep rows give the points. Left: update + submit per frame; right: the whole frame with
the software GPU's work. Sprite counts on a doubling scale.
"""

import json
import math
import sys

PANEL_W, HEIGHT, MARGIN = 300, 280, 52
ENGINE, ANCHOR = "#d2452b", "#2b6cd2"
PANELS = (("update + submit", "cpu_us", "anchor_us"), ("whole frame", "frame_us", "anchor_frame_us"))


def nice_top(value):
    step = 10 ** math.floor(math.log10(value))
    for m in (1, 2, 2.5, 5, 10):
        if m * step >= value:
            return m * step
    return 10 * step


def panel(rows, left, title, engine_key, anchor_key):
    xs = [r["sprites"] for r in rows]
    top = nice_top(max(max(r[engine_key], r[anchor_key]) for r in rows) / 1000.0)
    lo, hi = math.log2(xs[0]), math.log2(xs[-1])

    def px(x):
        return left + MARGIN + (math.log2(x) - lo) / (hi - lo) * (PANEL_W - MARGIN - 16)

    def py(ms):
        return HEIGHT - MARGIN - ms / top * (HEIGHT - MARGIN - 40)

    out = [f'<text x="{left + MARGIN + (PANEL_W - MARGIN) / 2}" y="22" text-anchor="middle" font-weight="bold">'
           f'{title}</text>',
           f'<line x1="{left + MARGIN}" y1="{HEIGHT - MARGIN}" x2="{left + PANEL_W - 16}" y2="{HEIGHT - MARGIN}" stroke="black"/>',
           f'<line x1="{left + MARGIN}" y1="40" x2="{left + MARGIN}" y2="{HEIGHT - MARGIN}" stroke="black"/>',
           f'<text x="{left + MARGIN + (PANEL_W - MARGIN) / 2}" y="{HEIGHT - 18}" text-anchor="middle">sprites</text>',
           f'<text x="{left + 14}" y="{HEIGHT / 2}" transform="rotate(-90 {left + 14} {HEIGHT / 2})" '
           f'text-anchor="middle">ms per frame</text>']
    for x in xs:
        out.append(f'<text x="{px(x):.1f}" y="{HEIGHT - MARGIN + 14}" text-anchor="middle">{x:g}</text>')
    for i in range(5):
        ms = top * i / 4
        out.append(f'<line x1="{left + MARGIN}" y1="{py(ms):.1f}" x2="{left + PANEL_W - 16}" y2="{py(ms):.1f}" stroke="#ddd"/>')
        out.append(f'<text x="{left + MARGIN - 5}" y="{py(ms) + 4:.1f}" text-anchor="end">{ms:g}</text>')
    for key, colour in ((engine_key, ENGINE), (anchor_key, ANCHOR)):
        points = " ".join(f"{px(r['sprites']):.1f},{py(r[key] / 1000.0):.1f}" for r in rows)
        out.append(f'<polyline points="{points}" fill="none" stroke="{colour}" stroke-width="2"/>')
        for r in rows:
            out.append(f'<circle cx="{px(r["sprites"]):.1f}" cy="{py(r[key] / 1000.0):.1f}" r="2.5" fill="{colour}"/>')
    return out


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    with open(sys.argv[1]) as f:
        rows = [b for b in json.load(f)["benchmarks"]
                if b["name"].startswith("BM_SpriteSweep/") and b.get("run_type") != "aggregate"]
    if len(rows) < 2:
        sys.exit("plot.py: too few BM_SpriteSweep rows in " + sys.argv[1])
    rows.sort(key=lambda b: b["sprites"])
    width = PANEL_W * len(PANELS)
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{HEIGHT + 20}" '
           f'font-family="sans-serif" font-size="11">', f'<rect width="{width}" height="{HEIGHT + 20}" fill="white"/>']
    for i, (title, engine_key, anchor_key) in enumerate(PANELS):
        out += panel(rows, i * PANEL_W, title, engine_key, anchor_key)
    legend_y = HEIGHT + 8
    for i, (label, colour) in enumerate((("engine (the game's renderer)", ENGINE), ("anchor (SDL_Renderer)", ANCHOR))):
        x = MARGIN + i * 220
        out.append(f'<line x1="{x}" y1="{legend_y}" x2="{x + 24}" y2="{legend_y}" stroke="{colour}" stroke-width="2"/>')
        out.append(f'<text x="{x + 30}" y="{legend_y + 4}">{label}</text>')
    out.append("</svg>")
    with open(sys.argv[2], "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
