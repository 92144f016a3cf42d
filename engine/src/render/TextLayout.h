// Line breaking for labels, apart from any font so that it can be tested with a fake measure.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng::render {

// Width of a piece of text, in the unit of `maxWidth`.
using MeasureText = std::function<float(const std::string&)>;

// Splits `text` into lines: at every '\n', and, when maxWidth > 0, at spaces so that each line
// fits. A word wider than maxWidth is broken between UTF-8 characters (each line keeps at least
// one character). Spaces at a break are dropped.
std::vector<std::string> breakLines(const std::string& text, float maxWidth, const MeasureText& measure);

// Byte length of the UTF-8 character that starts at text[i] (1 for a stray byte).
size_t utf8CharLength(const std::string& text, size_t i);

}  // namespace eng::render
