// The last drawn frame as a PNG file, for tools and automation.
#pragma once

#include <string>

namespace eng {

// Writes the frame drawn last (Engine::drawFrame) to `path`; false, with a log line, when there
// is no frame or the file cannot be written.
bool saveScreenshot(const std::string& path);

}  // namespace eng
