// Levels drawn in their home position by the game's own board, renderer and pictures, offscreen.
#pragma once

// Level `number` alone into the PNG `path`; answers the tool's exit status.
int renderLevel(int number, const char* path);
// Levels `first` to `last` side by side, each with its number, into the PNG `path`.
int renderSheet(int first, int last, const char* path);
