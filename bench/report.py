#!/usr/bin/env python3
"""Prints every figure of a benchmark run beside its anchor and its target, and writes them into
the docs.

    report.py RESULTS.json [--web WEB.json] [--write]

RESULTS.json is Google Benchmark's JSON output (isopath_bench --benchmark_out=RESULTS.json);
WEB.json what `node bench/web_frame_cost.mjs --json WEB.json` wrote. With --write the blocks
between `<!-- bench:NAME -->` and `<!-- /bench -->` in docs/performance.md and README.md are
replaced by the figures of this run; a block whose benchmarks are not in the run (a filtered
run) is left as it was, and the report says so. Nothing in the docs between those markers is
written by hand.
"""

import argparse
import json
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DOCS = [os.path.join(ROOT, "docs", "performance.md"), os.path.join(ROOT, "README.md")]
SCREENS = (("title", "title"), ("board105", "board 105"))
THREADS = (("1thread", "one rasteriser thread"), ("threads", "default threads"))
SIZES = (("360/640", "360x640"), ("1536/2048", "1536x2048"))


def rows(results, prefix):
    return [b for b in results["benchmarks"] if b["name"].startswith(prefix) and "error_occurred" not in b]


def one(results, prefix):
    found = rows(results, prefix)
    return found[0] if found else None


def met(value, target, lower_is_better=True):
    return "met" if (value <= target if lower_is_better else value >= target) else "not met"


def context_line(results):
    c = results.get("context", {})
    load = c.get("load_avg") or []
    loads = ", ".join(f"{x:.1f}" for x in load[:3])
    return (f"From the run of {c.get('date', '?')} on {c.get('num_cpus', '?')} cores"
            + (f" (load average {loads} at its start)" if loads else "") + ".")


def screen_cpu(results):
    lines = ["| screen | threads | game, CPU per frame | anchor: the same frame (SDL_Renderer) | ratio (rounds) | target | "
             "| reference: tile-sized sprites | ratio (rounds) |",
             "|---|---|---|---|---|---|---|---|---|"]
    found = False
    for key, screen in SCREENS:
        for tkey, threads in THREADS:
            b = one(results, f"BM_ScreenCpu/{key}/{tkey}")
            if not b:
                continue
            found = True
            sprites = (f"{b['sprite_anchor_ms']:.2f} ms | {b['sprite_ratio']:.2f}x "
                       f"({b['sprite_ratio_min']:.2f} to {b['sprite_ratio_max']:.2f})"
                       if "sprite_anchor_ms" in b else "- | -")
            lines.append(f"| {screen} ({int(b['quads'])} quads, {int(b['drawCalls'])} calls) | {threads} | "
                         f"{b['game_ms']:.2f} ms | {b['anchor_ms']:.2f} ms | {b['ratio']:.2f}x "
                         f"({b['ratio_min']:.2f} to {b['ratio_max']:.2f}) | <= {b['target_ratio']:.1f}x | "
                         f"{met(b['ratio'], b['target_ratio'])} | {sprites} |")
    return lines if found else None


def programs(b, suffix):
    return [name for name in ("launcher", "game") if f"{name}_{suffix}" in b]


def startup(results):
    lines = ["| frame | program | exec to first frame | anchor (bare SDL) | ratio | target | |",
             "|---|---|---|---|---|---|---|"]
    found = False
    for key, size in SIZES:
        b = one(results, f"BM_StartUp/{key}")
        if not b:
            continue
        found = True
        for name in programs(b, "ms"):
            program = "`isopath` (launcher)" if name == "launcher" else "`isopath-game`"
            lines.append(f"| {size} | {program} | {b[name + '_ms']:.0f} ms | {b['anchor_ms']:.0f} ms | "
                         f"{b[name + '_ratio']:.2f}x | <= {b['target_ratio']:.1f}x | "
                         f"{met(b[name + '_ratio'], b['target_ratio'])} |")
    if not found:
        return None
    b = one(results, "BM_StartUp/360/640") or one(results, "BM_StartUp/1536/2048")
    lines += ["", f"The first frame's pictures (the anchor decodes and draws the same files): {b.get('label', '')}."]
    return lines


def memory(results):
    lines = ["| frame | program | peak at board 113's popup | anchor holding the same textures | ratio | targets | |",
             "|---|---|---|---|---|---|---|"]
    labels = []
    for key, size in SIZES:
        b = one(results, f"BM_PeakMemory/{key}")
        if not b:
            continue
        for name in programs(b, "peak_mb"):
            program = "`isopath` (launcher)" if name == "launcher" else "`isopath-game`"
            peak, ratio = b[name + "_peak_mb"], b[name + "_ratio"]
            targets = [f"<= {b['target_ratio']:.1f}x"]
            verdict = [met(ratio, b["target_ratio"])]
            if "target_mb" in b:
                targets.append(f"<= {b['target_mb']:.0f} MB")
                verdict.append(met(peak, b["target_mb"]))
            lines.append(f"| {size} | {program} | {peak:.1f} MB | {b['anchor_peak_mb']:.1f} MB | {ratio:.2f}x | "
                         f"{', '.join(targets)} | {', '.join(verdict)} |")
        labels.append(f"{size}: {int(b['textures'])} textures, {b['texture_mb']:.1f} MB of texels "
                      f"({b.get('label', '').removeprefix('textures ')})")
    if not labels:
        return None
    return lines + ["", "The textures the game holds then, from its own GL calls (`bench/texture_log`): "
                    + "; ".join(labels) + "."]


def long_run(results):
    b = one(results, "BM_LongRunPeakMemory")
    if not b:
        return None
    return [f"Board 113 at 360x640 for {int(b['frames']):,} frames: peak {b['ref_600_frames_MB']:.1f} MB after the "
            f"first 600, {b['peak_MB']:.1f} MB at the end, growth {b['growth_MB']:.1f} MB (budget "
            f"{b['budget_MB']:.0f} MB: {met(b['growth_MB'], b['budget_MB'])})."]


def soak(results):
    b = one(results, "BM_Soak")
    if not b:
        return None
    return [f"Five minutes of game time at 360x640 ({int(b['frames']):,} frames, {int(b['levels'])} levels, music off "
            f"and on after each): worst frame {b['worst_ms']:.1f} ms, 99.9th percentile {b['p999_ms']:.1f} ms, "
            f"{int(b['over_25ms'])} frames over 25 ms (target: none, {met(b['over_25ms'], 0)}); the launch's first "
            f"frame, apart, {b['first_ms']:.1f} ms."]


def sprite_sweep(results):
    found = sorted(rows(results, "BM_SpriteSweep/"), key=lambda b: b["sprites"])
    if not found:
        return None
    head = "| sprites | " + " | ".join(str(int(b["sprites"])) for b in found) + " |"
    lines = [head, "|---" * (len(found) + 1) + "|"]
    for title, key in (("engine, update + submit (ms)", "cpu_us"), ("anchor (ms)", "anchor_us"),
                       ("engine, whole frame (ms)", "frame_us"), ("anchor, whole frame (ms)", "anchor_frame_us")):
        lines.append(f"| {title} | " + " | ".join(f"{b[key] / 1000:.3f}" for b in found) + " |")
    return lines


def per_touch(results):
    lines = ["| what | time |", "|---|---|"]
    found = False
    for prefix, what in (("BM_PathCheckLargestLevel", "path check, level 105"),
                         ("BM_SnapTestLargestGroup", "snap test, largest group"),
                         ("BM_TouchBeginHitScan", "touch-begin hit scan"),
                         ("BM_MusicStart", "starting the music track on the main thread")):
        b = one(results, prefix)
        if b:
            found = True
            lines.append(f"| {what} | {b['real_time']:.2f} {b['time_unit']} |")
    return lines if found else None


def web(web_results):
    if not web_results:
        return None
    w = web_results
    return [f"Level {w['level']} at {w['frame']}, {len(w['rounds'])} interleaved rounds of {w['frames']} frames: "
            f"web {w['web_ms']:.1f} ms a frame against the native build's {w['native_ms']:.1f} ms (reference): "
            f"web/native {w['ratio']:.2f} (rounds {w['ratio_min']:.2f} to {w['ratio_max']:.2f})."]


def readme(results):
    parts = []
    b = one(results, "BM_ScreenCpu/board105/1thread")
    if b:
        sprites = (f" ({b['sprite_ratio']:.2f}x one drawing as many tile-sized sprites)"
                   if "sprite_ratio" in b else "")
        parts.append(f"a frame of board 105 at 360x640 costs the machine {b['game_ms']:.2f} ms of CPU, "
                     f"{b['ratio']:.2f}x a plain SDL_Renderer program drawing the same frame{sprites}")
    b = one(results, "BM_StartUp/360/640")
    if b:
        name = programs(b, "ms")[0]
        parts.append(f"the launch to the first frame takes {b[name + '_ms']:.0f} ms, "
                     f"{b[name + '_ratio']:.2f}x a bare SDL program showing the same pictures")
    b = one(results, "BM_PeakMemory/1536/2048")
    if b:
        name = programs(b, "peak_mb")[0]
        parts.append(f"at 1536x2048 the game peaks at {b[name + '_peak_mb']:.0f} MB on its biggest board, "
                     f"{b[name + '_ratio']:.2f}x an SDL program holding the same textures")
    # The line sums up three benchmarks: a run that measured only some of them leaves it as it was
    # rather than drop the others' figures.
    if len(parts) < 3:
        return None
    return ["Measured by `./dev bench` (figures and what they measure: `docs/performance.md`): " + "; ".join(parts) + "."]


def replace_blocks(text, blocks, skipped):
    def swap(match):
        name = match.group(1)
        lines = blocks.get(name)
        if lines is None:
            skipped.add(name)
            return match.group(0)
        return f"<!-- bench:{name} -->\n" + "\n".join(lines) + "\n<!-- /bench -->"
    return re.sub(r"<!-- bench:([\w-]+) -->\n.*?<!-- /bench -->", swap, text, flags=re.S)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("results")
    parser.add_argument("--web")
    parser.add_argument("--write", action="store_true")
    args = parser.parse_args()
    with open(args.results) as f:
        results = json.load(f)
    web_results = None
    if args.web and os.path.exists(args.web):
        with open(args.web) as f:
            web_results = json.load(f)
    sections = {"screen-cpu": screen_cpu(results), "startup": startup(results), "memory": memory(results),
                "long-run": long_run(results), "soak": soak(results), "sprite-sweep": sprite_sweep(results),
                "per-touch": per_touch(results), "web-frame": web(web_results), "readme": readme(results)}
    context = context_line(results)
    blocks = {name: lines + ["", context] if name != "web-frame" else lines
              for name, lines in sections.items() if lines is not None}
    for name, lines in sections.items():
        print(f"== {name}")
        print("\n".join(lines) if lines else "   (not in this run)")
        print()
    if args.write:
        skipped = set()
        for path in DOCS:
            with open(path) as f:
                old = f.read()
            new = replace_blocks(old, blocks, skipped)
            if new != old:
                with open(path, "w") as f:
                    f.write(new)
                print(f"report.py: {os.path.relpath(path, ROOT)} updated")
        if skipped:
            print("report.py: left as they were (not in this run): " + ", ".join(sorted(skipped)))


if __name__ == "__main__":
    sys.exit(main())
