#!/usr/bin/env python3
"""Writes the web build's page beside the game's code and data: the page and its script, the
manifest, the icons (rendered from web/icon.svg) and the service worker, whose build id is a hash
of everything it serves, so every change of the game gives the browser a new worker. Then writes a
brotli and a gzip copy beside every file the page serves, for servers that send them as they are."""
import argparse
import gzip
import hashlib
import json
import shutil
import subprocess
import sys
from pathlib import Path

PAGE_FILES = ["index.html", "manifest.webmanifest"]
ICON_SIZES = [192, 512]
# Loaded by every page; a page loads one picture folder of the three.
SHELL_FILES = ["./", "index.html", "page.js", "manifest.webmanifest", "icon-192.png", "icon-512.png",
               "isopath.js", "isopath.wasm", "isopath-common.js", "isopath-common.data"]
PICTURE_FOLDERS = ["SD", "HD", "HDR"]
PICTURE_FILES = [f"isopath-{folder}.{kind}" for folder in PICTURE_FOLDERS for kind in ("js", "data")]
# Fetched by the page after the first frame.
LATER_FILES = [f"isopath-{part}-later.{kind}" for part in ["common"] + PICTURE_FOLDERS for kind in ("js", "data")]
# What the service worker keeps for offline play.
CACHED_FILES = SHELL_FILES + PICTURE_FILES + LATER_FILES


def build_id(out: Path) -> str:
    digest = hashlib.sha256()
    served = [f for f in CACHED_FILES if f != "./"]
    for name in served:
        digest.update(name.encode())
        digest.update((out / name).read_bytes())
    return digest.hexdigest()[:16]


def compress(path: Path, brotli: str) -> None:
    data = path.read_bytes()
    # mtime 0: the same file gives the same copy, build after build.
    Path(f"{path}.gz").write_bytes(gzip.compress(data, compresslevel=9, mtime=0))
    subprocess.run([brotli, "--quality=11", "--force", f"--output={path}.br", str(path)], check=True)


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--web-dir", type=Path, required=True, help="the page's sources (web/)")
    parser.add_argument("--out", type=Path, required=True, help="the web build folder")
    parser.add_argument("--rsvg", required=True, help="rsvg-convert")
    parser.add_argument("--brotli", required=True, help="the brotli command")
    parser.add_argument("--later-files", default="", help="files the later packages bring, from the resource root, comma-separated")
    parser.add_argument("--later-pictures", default="", help="pictures each folder's later package brings, comma-separated")
    args = parser.parse_args()

    for name in PAGE_FILES:
        shutil.copyfile(args.web_dir / name, args.out / name)
    later = {"files": [f for f in args.later_files.split(",") if f],
             "pictures": [f for f in args.later_pictures.split(",") if f]}
    page = (args.web_dir / "page.js").read_text().replace("@LATER@", json.dumps(later))
    (args.out / "page.js").write_text(page)
    for size in ICON_SIZES:
        subprocess.run([args.rsvg, "-w", str(size), "-h", str(size), "-o",
                        str(args.out / f"icon-{size}.png"), str(args.web_dir / "icon.svg")], check=True)
    missing = [f for f in CACHED_FILES[1:] if not (args.out / f).exists()]
    if missing:
        print(f"make_page: missing in {args.out}: {', '.join(missing)}", file=sys.stderr)
        return 1
    worker = (args.web_dir / "sw.js").read_text()
    worker = worker.replace("@BUILD@", build_id(args.out)).replace("@FILES@", json.dumps(CACHED_FILES))
    (args.out / "sw.js").write_text(worker)
    for name in [f for f in CACHED_FILES if f != "./"] + ["sw.js"]:
        compress(args.out / name, args.brotli)
    return 0


if __name__ == "__main__":
    sys.exit(main())
