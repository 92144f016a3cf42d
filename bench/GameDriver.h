// The real game program driven from outside through its automation script (docs/automation.md):
// a fresh player's data folder, the script on standard input, a dump read back to find where to
// put the finger. What a benchmark measures of the process is read through process().
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ChildProgram.h"

namespace bench {

using Json = nlohmann::json;

// The game's two programs in the build folder: the launcher a player starts, and the game itself.
inline const std::string kLauncherProgram = ISOPATH_BUILD_DIR "/isopath";
inline const std::string kGameProgram = ISOPATH_BUILD_DIR "/isopath-game";

class GameDriver {
public:
    // Starts `program` headless at the frame size for a player who has cleared every level
    // before `savedLevel`.
    GameDriver(const std::string& program, int width, int height, int savedLevel = 0,
               const std::vector<std::string>& extraEnvironment = {});
    ~GameDriver();
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;

    ChildProgram& process() { return *process_; }
    bool send(const std::string& line) { return process_->send(line); }
    // The state now; nothing when the game has gone.
    std::optional<Json> dump();
    // Runs `frames` frames and waits until they are done.
    bool runFrames(long frames);

    // The title with its entrance over.
    bool toTitle();
    // From the title to the board of `level` (unlocked by the saved level), its tiles landed.
    bool toBoard(int level);
    // Every group dragged home, then the level-clear popup; false when it did not come.
    bool solveToPopup();

private:
    bool dragHome(int index, double homeX, double homeY);

    std::string dataFolder_;
    std::unique_ptr<ChildProgram> process_;
};

// Every node of a dump's scene tree, depth first, until `visit` returns true; that node.
const Json* findNode(const Json& tree, const std::function<bool(const Json&)>& visit);
struct Point {
    double x = 0, y = 0;
};
Point centre(const Json& node);

}  // namespace bench
