#!/usr/bin/env python3
"""Stages one resource folder of the native build for the web, in two parts: what the game needs
for its first frame, and the files named with --later, which the page fetches after it. In a
picture folder the loose copies of the pictures on its atlas pages are left out (the engine finds
them on the pages), and the opaque backgrounds (the JPEG pictures) are encoded again at a quality
a phone's screen shows alike, at a third of their size. Both parts are written afresh, so a file
the native build dropped does not linger."""
import argparse
import json
import shutil
import subprocess
import sys
from pathlib import Path

# JPEG quality of the backgrounds: beside the native build's 90, side by side at full size, the
# gradients and stars look the same; only the faint grain of the sky is smoother.
BACKGROUND_QUALITY = 75


def atlas_pictures(folder: Path) -> set:
    index = folder / "atlas.json"
    if not index.is_file():
        return set()
    try:
        return set(json.loads(index.read_text())["frames"])
    except (OSError, ValueError, KeyError) as error:
        sys.exit(f"stage: cannot read {index}: {error}")


def fresh(folder: Path) -> Path:
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    return folder


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("source", type=Path, help="a resource folder of the native build (res/HD)")
    parser.add_argument("out", type=Path, help="the folder of the first part")
    parser.add_argument("out_later", type=Path, help="the folder of the later part")
    parser.add_argument("--later", nargs="*", default=[], help="file names of the later part")
    parser.add_argument("--jpeg-tool", help="the asset build's JPEG converter (for JPEG pictures)")
    args = parser.parse_args()
    if not args.source.is_dir():
        sys.exit(f"stage: no folder {args.source}")
    missing = [name for name in args.later if not (args.source / name).is_file()]
    if missing:
        sys.exit(f"stage: {args.source} has no {', '.join(missing)}")
    on_pages = atlas_pictures(args.source)
    first, later = fresh(args.out), fresh(args.out_later)
    for file in sorted(args.source.iterdir()):
        if file.name in on_pages:
            continue
        target = (later if file.name in args.later else first) / file.name
        if file.suffix == ".jpg":
            if not args.jpeg_tool:
                sys.exit(f"stage: {file} needs --jpeg-tool")
            if subprocess.run([args.jpeg_tool, str(file), str(target), str(BACKGROUND_QUALITY)]).returncode != 0:
                sys.exit(f"stage: could not encode {file}")
        else:
            shutil.copyfile(file, target)
    return 0


if __name__ == "__main__":
    sys.exit(main())
