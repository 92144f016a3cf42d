// Which of the build's programs the benchmarks of the whole program run, and the pictures and
// textures they read from the game.
#pragma once

#include <string>
#include <vector>

#include "GameDriver.h"

namespace bench {

struct GameProgram {
    std::string name;  // "launcher" or "game": the counters' prefix
    std::string path;
};

// The launcher a player starts and the game program it starts; the game program alone when the
// build has no launcher.
std::vector<GameProgram> gamePrograms();
// The first program of gamePrograms(): what a player starts.
std::string playerProgram();

// The files of the pictures the dump's sprites draw from: a picture on an atlas page is its
// page's file; each once, in the order first drawn. Nothing is found for a picture that is in no
// folder of the dump's search paths.
std::vector<std::string> pictureFiles(const Json& state);

}  // namespace bench
