#!/usr/bin/env python3
"""Renders the game's pictures from their vector drawings.

    pictures.py list
        prints one line per picture: its file name and the module that draws it
    pictures.py render NAME --out RES [--svg-dir DIR] [--jpeg-tool TOOL] [--rsvg RSVG]
        writes RES/SD/NAME, RES/HD/NAME and RES/HDR/NAME at 1, 2 and 4.8 times the picture's
        size in design points. JPEG pictures are rendered to PNG first and converted by TOOL.

The drawings live in the modules of MODULES, each with a PICTURES list (see svg.Picture).
"""

import argparse
import importlib
import os
import subprocess
import sys
import tempfile

SCALES = (("SD", 1.0), ("HD", 2.0), ("HDR", 4.8))
MODULES = ("sky", "tiles", "board", "title", "actor", "ui", "icons")


def catalogue():
    """Every picture by name, with the name of its module."""
    pictures = {}
    for module_name in MODULES:
        module = importlib.import_module(module_name)
        for picture in module.PICTURES:
            if picture.name in pictures:
                sys.exit(f"pictures.py: {picture.name} is drawn by two modules")
            pictures[picture.name] = (picture, module_name)
    return pictures


def render(picture, out_root, svg_dir, jpeg_tool, rsvg):
    svg_text = picture.svg_text()
    if svg_dir:
        os.makedirs(svg_dir, exist_ok=True)
        stem = os.path.splitext(picture.name)[0]
        with open(os.path.join(svg_dir, stem + ".svg"), "w", encoding="utf-8") as f:
            f.write(svg_text)

    is_jpeg = picture.name.endswith(".jpg")
    if is_jpeg and not jpeg_tool:
        sys.exit(f"pictures.py: {picture.name} needs --jpeg-tool")

    with tempfile.TemporaryDirectory() as tmp:
        svg_path = os.path.join(tmp, "picture.svg")
        with open(svg_path, "w", encoding="utf-8") as f:
            f.write(svg_text)
        jobs = []
        for folder, scale in SCALES:
            width, height = picture.pixel_size(scale)
            png_path = os.path.join(tmp, f"{folder}.png")
            command = [rsvg, "-w", str(width), "-h", str(height), "-o", png_path,
                       svg_path]
            jobs.append((folder, png_path, subprocess.Popen(command)))
        for folder, png_path, process in jobs:
            if process.wait() != 0:
                sys.exit(f"pictures.py: rsvg-convert failed on {picture.name} ({folder})")
            target_dir = os.path.join(out_root, folder)
            os.makedirs(target_dir, exist_ok=True)
            target = os.path.join(target_dir, picture.name)
            partial = target + ".part"
            if is_jpeg:
                result = subprocess.run([jpeg_tool, png_path, partial])
                if result.returncode != 0:
                    sys.exit(f"pictures.py: JPEG conversion failed on {picture.name} ({folder})")
            else:
                os.replace(png_path, partial)
            # Replaced in one step, so a failed run never leaves a truncated picture behind.
            os.replace(partial, target)


def main():
    parser = argparse.ArgumentParser(description="Render the game's pictures.")
    sub = parser.add_subparsers(dest="command", required=True)
    sub.add_parser("list", help="list every picture and its module")
    render_parser = sub.add_parser("render", help="render one picture at the three scales")
    render_parser.add_argument("name")
    render_parser.add_argument("--out", required=True, help="the res/ folder to write into")
    render_parser.add_argument("--svg-dir", help="also keep the SVG source here")
    render_parser.add_argument("--jpeg-tool", help="PNG to JPEG converter (for .jpg pictures)")
    render_parser.add_argument("--rsvg", default="rsvg-convert", help="the rsvg-convert program")
    args = parser.parse_args()

    pictures = catalogue()
    if args.command == "list":
        for name, (_, module_name) in sorted(pictures.items()):
            print(name, module_name)
        return
    if args.name not in pictures:
        sys.exit(f"pictures.py: unknown picture {args.name}")
    render(pictures[args.name][0], args.out, args.svg_dir, args.jpeg_tool, args.rsvg)


if __name__ == "__main__":
    main()
