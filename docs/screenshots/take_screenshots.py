#!/usr/bin/env python3
"""Takes the README's screenshots by playing the real game headless, as a player would.

    take_screenshots.py ISOPATH [--out DIR]

ISOPATH is the built game (build/release-tests/isopath). For each language (Korean, English) and each
frame size (320x480, 640x1136), and in English on two tall phones (412x915 at 20:9, 360x800) and two wide frames (852x393, a phone on
its side, and a 1280x720 window), it starts a fresh player, waits for the title, taps the start tile,
taps level 1, drags a group half-way (the board mid-play with the HUD), drags every group home
(the level-clear popup), goes on to level 2, opens the options popup, closes it and taps the back
button (the question before leaving a level). Every tap and drag goes through the automation
script (docs/automation.md); the driver only reads the dumps to find where to put the finger.
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile

LANGUAGES = ("ko", "en")
FRAMES = ((320, 480), (640, 1136))
# Taller than 16:9: the layouts that stretch furthest.
TALL_FRAMES = ((412, 915), (360, 800))
# Wider than a tablet: a phone on its side and a desktop window show the layout whole.
WIDE_FRAMES = ((852, 393), (1280, 720))
SEED = 7


class Game:
    def __init__(self, exe, width, height, lang, data_dir):
        self.proc = subprocess.Popen(
            [exe, "--headless", "--window", f"{width}x{height}", "--lang", lang, "--seed", str(SEED),
             "--data-dir", data_dir, "--script", "-"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)

    def send(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def dump(self):
        self.send("dump")
        line = self.proc.stdout.readline()
        if not line:
            sys.exit("take_screenshots.py: the game ended unexpectedly")
        return json.loads(line)

    def quit(self):
        self.send("quit")
        self.proc.stdin.close()
        self.proc.wait(timeout=60)


def nodes(tree):
    yield tree
    for child in tree.get("children", []):
        yield from nodes(child)


def centre(node):
    x, y, w, h = node["box"]
    return x + w / 2, y + h / 2


def find(state, predicate):
    return next((n for n in nodes(state.get("scene", state)) if predicate(n)), None)


def tap(game, point):
    game.send(f"tap {point[0]:.2f} {point[1]:.2f}")


def group_homes(state):
    """One movable tile per group, with the world centre of its home slot."""
    grids = {(n["slotX"], n["slotY"]): centre(n) for n in nodes(state["scene"]) if n["type"] == "GridNode"}
    homes, seen = [], set()
    for tile in nodes(state["scene"]):
        if tile["type"] != "TileNode" or tile["index"] < 0 or tile["group"] <= 1 or tile["group"] in seen:
            continue
        seen.add(tile["group"])
        homes.append((tile["index"], grids[(tile["slotX"], tile["slotY"])]))
    return homes


def tile_by_index(state, index):
    return find(state, lambda n: n["type"] == "TileNode" and n["index"] == index)


def at_home(state, index, home):
    x, y = centre(tile_by_index(state, index))
    return abs(x - home[0]) < 0.5 and abs(y - home[1]) < 0.5


# Points on a tile's top face to grab it by, in slot sizes from its centre; the first one that
# moves the group wins (another group's tile may lie over the centre).
GRAB_OFFSETS = ((0, 0.25), (-0.2, 0.1), (0.2, 0.1), (0, 0.4), (-0.1, 0.3), (0.1, 0.3))


def drag_home(game, index, home, stop_half_way=None):
    for dx, dy in GRAB_OFFSETS:
        state = game.dump()
        tile = tile_by_index(state, index)
        tx, ty = centre(tile)
        w, h = tile["box"][2], tile["box"][3]
        grab = (tx + dx * w, ty + dy * h)
        # A little above the slot's centre, off the seam between two slots.
        target = (grab[0] + home[0] - tx, grab[1] + home[1] - ty + h / 8)
        game.send(f"down {grab[0]:.2f} {grab[1]:.2f}")
        steps = 10
        for i in range(1, steps + 1):
            p = (grab[0] + (target[0] - grab[0]) * i / steps, grab[1] + (target[1] - grab[1]) * i / steps)
            game.send(f"move {p[0]:.2f} {p[1]:.2f}")
            if stop_half_way and i == steps // 2:
                stop_half_way()
        game.send(f"up {target[0]:.2f} {target[1]:.2f}")
        game.send("wait 0.4")
        if at_home(game.dump(), index, home):
            return True
    return False


def take(exe, out, lang, width, height):
    name = lambda what: os.path.join(out, f"{lang}-{width}x{height}-{what}.png")
    with tempfile.TemporaryDirectory() as data:
        game = Game(exe, width, height, lang, data)
        game.send("wait 4.5")
        game.send(f"screenshot {name('title')}")

        start = find(game.dump(), lambda n: n.get("texture") == "tile_bridge_orange.png")
        tap(game, centre(start))
        game.send("wait 2.5")
        game.send(f"screenshot {name('levels')}")

        level_one = find(game.dump(), lambda n: n["type"] == "LevelNode" and n["level"] == 1)
        tap(game, centre(level_one["children"][0]))
        game.send("wait 5")

        homes = group_homes(game.dump())
        first = True
        for index, home in homes:
            shot = (lambda: game.send(f"screenshot {name('board')}")) if first else None
            if not drag_home(game, index, home, shot):
                sys.exit(f"take_screenshots.py: could not bring tile {index} home")
            first = False
        game.send("wait 5")
        game.send(f"screenshot {name('cleared')}")

        popup = find(game.dump(), lambda n: n["type"] == "ClearLevelLayer")
        next_button = find(popup, lambda n: n["type"] == "IconButtonNode" and n["buttonType"] == 5)
        tap(game, centre(next_button))
        game.send("wait 6")
        menu = find(game.dump(), lambda n: n["type"] == "MenuButtonNode")
        tap(game, centre(menu))
        game.send("wait 1")
        game.send(f"screenshot {name('options')}")

        options = find(game.dump(), lambda n: n["type"] == "GameMenuLayer")
        close = find(options, lambda n: n["type"] == "IconButtonNode" and n["buttonType"] == 10)
        tap(game, centre(close))
        game.send("wait 1")
        back = find(game.dump(), lambda n: n["type"] == "IconButtonNode" and n["buttonType"] == 6)
        tap(game, centre(back))
        game.send("wait 1")
        game.send(f"screenshot {name('message')}")
        game.quit()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("isopath")
    parser.add_argument("--out", default=os.path.dirname(os.path.abspath(__file__)))
    args = parser.parse_args()
    for lang in LANGUAGES:
        for width, height in FRAMES:
            take(args.isopath, args.out, lang, width, height)
            print(f"{lang} {width}x{height}: done")
    for width, height in TALL_FRAMES + WIDE_FRAMES:
        take(args.isopath, args.out, "en", width, height)
        print(f"en {width}x{height}: done")


if __name__ == "__main__":
    main()
