#!/usr/bin/env python3
"""Synthesises the game's sounds and encodes them as MP3.

    sounds.py list
        prints the name of every sound
    sounds.py render NAME --out FILE.mp3 [--lame LAME] [--sox SOX] [--wav FILE.wav]
        renders one sound (effects.py or music.py) to 44.1 kHz WAV and encodes it with lame
        at 128 kbit/s: mono for the effects, joint stereo for the music
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

import effects
import music
from synth import write_wav

MUSIC = "music_track"


def names():
    return sorted(effects.EFFECTS) + [MUSIC]


def encode(lame, wav, out, stereo):
    partial = out + ".part"
    command = [lame, "--quiet", "--noreplaygain", "-b", "128", "-m", "j" if stereo else "m",
               wav, partial]
    if subprocess.run(command).returncode != 0:
        sys.exit(f"sounds.py: lame failed on {out}")
    # Replaced in one step, so a failed run never leaves a truncated file behind.
    os.replace(partial, out)


def main():
    parser = argparse.ArgumentParser(description="Synthesise and encode the game's sounds.")
    sub = parser.add_subparsers(dest="command", required=True)
    sub.add_parser("list", help="list every sound")
    render = sub.add_parser("render", help="render and encode one sound")
    render.add_argument("name")
    render.add_argument("--out", required=True, help="the MP3 file to write")
    render.add_argument("--lame", default="lame")
    render.add_argument("--sox", default="sox")
    render.add_argument("--wav", help="also keep the rendered WAV here")
    args = parser.parse_args()

    if args.command == "list":
        print("\n".join(names()))
        return
    if args.name not in names():
        sys.exit(f"sounds.py: unknown sound {args.name}")
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        if args.name == MUSIC:
            wav = music.render(args.sox, tmp)
        else:
            wav = os.path.join(tmp, "sound.wav")
            write_wav(wav, [effects.render(args.name)])
        if args.wav:
            shutil.copyfile(wav, args.wav)
        encode(args.lame, wav, args.out, args.name == MUSIC)


if __name__ == "__main__":
    main()
