"""The shared look: the palette of the night sky, the stones and the seven bridge colours."""

# Night sky, from the deepest blue to the lavender of the lit stones.
NIGHT_DEEP = "#070b1f"
NIGHT = "#111a3d"
NIGHT_LIGHT = "#28346b"
INK = "#0b1030"          # outlines and shadows
MOONLIGHT = "#eef2ff"    # light lines, glyphs, rims
LAVENDER = "#b9c3f0"
GOLD = "#ffd66b"
GLOW_WARM = "#ffe2a8"

# Stone of the points and the pillars (top, left side, right side).
STONE_TOP = "#d4dcf4"
STONE_LEFT = "#8e9acb"
STONE_RIGHT = "#66709f"

# The seven bridge colours. Each also carries its own mark (tiles.py) so that a player who
# cannot tell the colours apart can still tell the groups apart.
BRIDGE_COLOURS = {
    "orange": "#ff8d3a",
    "yellow": "#ffd23c",
    "lightgreen": "#a6e05a",
    "green": "#2fb872",
    "pink": "#ff7fbf",
    "blue": "#4f9dff",
    "red": "#ec4a54",
}
