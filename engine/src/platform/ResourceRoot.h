// Engine-internal: where a run finds res/ when no --res-root is given.
#pragma once

#include <string>

namespace eng {

// The folder below which an installed game keeps its resources, relative to the program's folder:
// the game installed as libexec/isopath/isopath-game (started by the bin/isopath launcher), or a
// game program in bin/ itself, find share/isopath/res.
constexpr const char* kInstalledResourceFolder = "../../share/isopath";
constexpr const char* kInstalledInBinResourceFolder = "../share/isopath";

// The first folder that holds res/: the program's own folder (a build folder), then the installed
// layouts beside it. Empty when none does.
std::string findResourceRoot(const std::string& programFolder);

// The folder of the running program, without a trailing '/'; empty when it cannot be found.
std::string programFolder();

}  // namespace eng
