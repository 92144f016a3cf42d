// Drawing a level in its home position into a PNG, with the game's renderer and pictures.
#pragma once

// Writes level `number` into `path`; answers the tool's exit status.
int renderLevel(int number, const char* path);
