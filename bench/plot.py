#!/usr/bin/env python3
"""Draws frame cost against sprite count, the engine beside the anchor, from a benchmark run.

    plot.py RESULTS.json OUT.svg

RESULTS.json is Google Benchmark's JSON output (isopath_bench --benchmark_out=RESULTS.json); the
BM_SpriteSweep rows give the points: update + submit per frame (solid) and the whole frame with the
software GPU's work (dashed), for the engine and for the SDL_Renderer anchor.
"""

import json
import sys

WIDTH, HEIGHT, MARGIN = 560, 300, 56
SERIES = (  # (counter, label, colour, dashed)
    ("cpu_us", "engine, update + submit", "#d2452b", False),
    ("anchor_us", "anchor, update + submit", "#2b6cd2", False),
    ("frame_us", "engine, whole frame", "#d2452b", True),
    ("anchor_frame_us", "anchor, whole frame", "#2b6cd2", True),
)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    with open(sys.argv[1]) as f:
        rows = [b for b in json.load(f)["benchmarks"]
                if b["name"].startswith("BM_SpriteSweep/") and b.get("run_type") != "aggregate"]
    if not rows:
        sys.exit("plot.py: no BM_SpriteSweep rows in " + sys.argv[1])
    rows.sort(key=lambda b: b["sprites"])
    xs = [b["sprites"] for b in rows]
    top = max(b[c] for b in rows for c, *_ in SERIES) / 1000.0
    top = max(1.0, float(int(top) + 1))

    def px(x):
        return MARGIN + (x - xs[0]) / (xs[-1] - xs[0]) * (WIDTH - 2 * MARGIN)

    def py(ms):
        return HEIGHT - MARGIN + -ms / top * (HEIGHT - 2 * MARGIN)

    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{HEIGHT}" '
           f'font-family="sans-serif" font-size="11">',
           f'<rect width="{WIDTH}" height="{HEIGHT}" fill="white"/>',
           f'<line x1="{MARGIN}" y1="{HEIGHT - MARGIN}" x2="{WIDTH - MARGIN}" y2="{HEIGHT - MARGIN}" stroke="black"/>',
           f'<line x1="{MARGIN}" y1="{MARGIN}" x2="{MARGIN}" y2="{HEIGHT - MARGIN}" stroke="black"/>',
           f'<text x="{WIDTH / 2}" y="{HEIGHT - 16}" text-anchor="middle">sprites (360x640, software GPU)</text>',
           f'<text x="14" y="{HEIGHT / 2}" transform="rotate(-90 14 {HEIGHT / 2})" text-anchor="middle">'
           f'ms per frame</text>']
    for x in xs:
        out.append(f'<text x="{px(x):.1f}" y="{HEIGHT - MARGIN + 14}" text-anchor="middle">{x}</text>')
    steps = 4
    for i in range(steps + 1):
        ms = top * i / steps
        out.append(f'<text x="{MARGIN - 6}" y="{py(ms) + 4:.1f}" text-anchor="end">{ms:g}</text>')
        out.append(f'<line x1="{MARGIN}" y1="{py(ms):.1f}" x2="{WIDTH - MARGIN}" y2="{py(ms):.1f}" '
                   f'stroke="#ddd"/>')
    for i, (counter, label, colour, dashed) in enumerate(SERIES):
        points = " ".join(f"{px(b['sprites']):.1f},{py(b[counter] / 1000.0):.1f}" for b in rows)
        dash = ' stroke-dasharray="5,3"' if dashed else ""
        out.append(f'<polyline points="{points}" fill="none" stroke="{colour}" stroke-width="2"{dash}/>')
        ly = MARGIN + 14 * i
        out.append(f'<line x1="{MARGIN + 12}" y1="{ly}" x2="{MARGIN + 36}" y2="{ly}" stroke="{colour}" '
                   f'stroke-width="2"{dash}/>')
        out.append(f'<text x="{MARGIN + 42}" y="{ly + 4}">{label}</text>')
    out.append("</svg>")
    with open(sys.argv[2], "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
