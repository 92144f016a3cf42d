#!/usr/bin/env python3
"""Fails the build when a source reaches another folder by a relative path.

    check_includes.py ROOT

Each library sees only its own headers and those of the libraries it links (the include folders
of the build), so an include against the house plan's arrows does not compile. A quoted include
that climbs out of its folder ("../board/GroundNode.h") would get around that, because the
compiler looks next to the including file first; this check refuses every such include, and one
by an absolute path, in the code of the game, the engine, the tests, the tools, the benchmarks
and the fuzz targets.
"""

import os
import re
import sys

FOLDERS = ("Classes", "engine", "tests", "tools", "bench", "fuzz")
SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c", ".mm")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')


def escapes(path):
    return path.startswith("/") or ".." in path.replace("\\", "/").split("/")


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: check_includes.py ROOT")
    root = sys.argv[1]
    faults = []
    for folder in FOLDERS:
        for base, dirs, files in os.walk(os.path.join(root, folder)):
            dirs[:] = [d for d in dirs if d not in ("node_modules", "build")]
            for name in files:
                if not name.endswith(SUFFIXES):
                    continue
                path = os.path.join(base, name)
                with open(path, encoding="utf-8", errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        match = INCLUDE.match(line)
                        if match and escapes(match.group(1)):
                            faults.append(f"{os.path.relpath(path, root)}:{number}: includes "
                                          f"\"{match.group(1)}\" by a path out of its folder; include "
                                          "it by name through the library that exports it")
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
