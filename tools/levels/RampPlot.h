// The table's ramp as a picture: D with its spread and the accepted placements of every level
// against its number, as an SVG document.
#pragma once

#include <string>
#include <vector>

#include "TableRamp.h"

std::string drawRamp(const std::vector<LevelRamp>& levels);
