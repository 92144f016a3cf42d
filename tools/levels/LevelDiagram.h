// A level as text: its slots row by row, top row first, odd rows shifted half a slot right.
#pragma once

#include <string>

class LevelData;

// Each slot shows the tile's kind, its group and its floor ("J2.", "b3+2"), or a dot when empty.
std::string drawLevel(const LevelData& data);
