#!/usr/bin/env python3
"""Proposes levels anew with the level tool and writes them into the table.

    regenerate_table.py TOOL TABLE [--seed S] [--tries T] [--jobs J] [LEVEL ...]

TOOL is the built isopath-levels, TABLE Classes/rules/LevelTable.cpp. Each level named (default:
every level but the six given in full) is proposed by `TOOL generate N S` for the seeds S to
S + T - 1; generate aims at the level's place on the table's ramp with few accepted placements,
and of its proposals the one within the placements aimed at whose D lies nearest the goal
replaces the level's entry in TABLE. A level the tool finds no candidate for keeps its entry.
Run `TOOL check` and `TOOL difficulty --all` afterwards.
"""

import argparse
import concurrent.futures
import re
import subprocess
import sys

GIVEN = {1, 2, 3, 6, 31, 100}
LEVEL_COUNT = 113


FIGURES = re.compile(r"D ([0-9.]+) \(goal ([0-9.]+)\), ([0-9]+) accepted placements \(goal at most ([0-9]+)\)")


def propose(tool, number, seed):
    run = subprocess.run([tool, "generate", str(number), str(seed)], capture_output=True, text=True)
    figures = run.stderr.splitlines()[0] if run.stderr else ""
    return (run.stdout if run.returncode == 0 else None), figures


def best_of(tool, number, seeds):
    """The proposal with few enough placements whose D is nearest the goal, and its figures."""
    best, best_key = (None, ""), None
    for seed in seeds:
        entry, figures = propose(tool, number, seed)
        found = FIGURES.match(figures)
        if entry is None or not found:
            continue
        d, goal, solutions, most = float(found[1]), float(found[2]), int(found[3]), int(found[4])
        key = (solutions > most, abs(d - goal))
        if best_key is None or key < best_key:
            best, best_key = (entry, "%s (seed %d)" % (figures, seed)), key
    return (number,) + best


def replace_entry(table, number, entry):
    # An entry runs from its number's comment to the line that closes it.
    pattern = re.compile(r"^        // %d\n.*?\}\},\n" % number, re.S | re.M)
    replaced, count = pattern.subn(lambda _: entry, table, count=1)
    if count != 1:
        raise SystemExit("regenerate_table.py: no entry for level %d in the table" % number)
    return replaced


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tool")
    parser.add_argument("table")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--tries", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("levels", type=int, nargs="*")
    args = parser.parse_intermixed_args()
    levels = args.levels or [n for n in range(1, LEVEL_COUNT + 1) if n not in GIVEN]
    if any(n in GIVEN or not 1 <= n <= LEVEL_COUNT for n in levels):
        raise SystemExit("regenerate_table.py: levels 1 to %d only, and not %s" % (LEVEL_COUNT, sorted(GIVEN)))

    with open(args.table, encoding="utf-8") as f:
        table = f.read()
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        seeds = range(args.seed, args.seed + args.tries)
        results = list(pool.map(lambda n: best_of(args.tool, n, seeds), levels))
    for number, entry, figures in sorted(results):
        if entry is None:
            print("level %3d: no candidate, kept" % number, file=sys.stderr)
            continue
        table = replace_entry(table, number, entry)
        print("level %3d: %s" % (number, figures))
    with open(args.table, "w", encoding="utf-8") as f:
        f.write(table)


if __name__ == "__main__":
    main()
