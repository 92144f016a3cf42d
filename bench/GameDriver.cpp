/*
 * Plays the game over a pair of pipes: script lines go in, and a dump comes back as one line of
 * JSON that shows where to put the finger next and whether the last step worked. The game answers
 * a dump after the lines sent before it, so reading one also waits for those lines. toBoard goes
 * through toTitle itself; solveToPopup needs the board that toBoard leaves and moves one tile of
 * each group with dragHome.
 */
#include "GameDriver.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

namespace bench {

namespace {

constexpr const char* kSavedLevelKey = "VOLUME_MUSIC";
constexpr double kDumpSeconds = 300;
// Points on a tile's top face to grab it by, in tile sizes from its centre; the first that moves
// the group wins (another group's tile may lie over the centre).
constexpr double kGrabOffsets[][2] = {{0, 0.25}, {-0.2, 0.1}, {0.2, 0.1}, {0, 0.4}, {-0.1, 0.3}, {0.1, 0.3}};
constexpr int kDragSteps = 10;
constexpr int kPopupSeconds = 60;

// Two numbers as tap and drag take them: 180 and 241.5 give "180.00 241.50".
std::string point(double x, double y) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f", x, y);
    return text;
}

const Json* tileByIndex(const Json& state, int index) {
    return findNode(state["scene"], [index](const Json& n) { return n.value("type", "") == "TileNode" && n.value("index", -1) == index; });
}

}  // namespace

// Tests a node before its children. The result points into `tree`, so the dump must outlive it. A
// visitor that always returns false turns the search into a walk over the whole tree.
const Json* findNode(const Json& tree, const std::function<bool(const Json&)>& visit) {
    if (!tree.is_object()) return nullptr;
    if (visit(tree)) return &tree;
    if (tree.contains("children"))
        for (const Json& child : tree["children"])
            if (const Json* found = findNode(child, visit)) return found;
    return nullptr;
}

// The box holds x, y, width and height: [10, 20, 40, 60] has its centre at (30, 50).
Point centre(const Json& node) {
    const Json& box = node["box"];
    return {box[0].get<double>() + box[2].get<double>() / 2, box[1].get<double>() + box[3].get<double>() / 2};
}

GameDriver::GameDriver(const std::string& program, int width, int height, int savedLevel,
                       const std::vector<std::string>& extraEnvironment) {
    char pattern[] = "/tmp/isopath-bench-XXXXXX";
    if (::mkdtemp(pattern)) dataFolder_ = pattern;
    // With 0 no settings file is written. The temporary stream closes at the end of this
    // statement, so the file is complete before the game starts.
    if (savedLevel > 0)
        std::ofstream(dataFolder_ + "/settings.xml")
            << "<?xml version=\"1.0\"?>\n<settings>\n  <entry key=\"" << kSavedLevelKey << "\" type=\"int\">"
            << savedLevel << "</entry>\n</settings>\n";
    process_ = std::make_unique<ChildProgram>(
        std::vector<std::string>{program, "--headless", "--window", std::to_string(width) + "x" + std::to_string(height),
                                 "--lang", "en", "--seed", "7", "--data-dir", dataFolder_, "--script", "-"},
        extraEnvironment);
}

GameDriver::~GameDriver() {
    // The game has to end before its data folder is deleted below.
    if (process_->started()) {
        process_->send("quit");
        process_->finish();
    }
    // With an error code a failed removal does not throw out of the destructor.
    std::error_code ignored;
    if (!dataFolder_.empty()) std::filesystem::remove_all(dataFolder_, ignored);
}

std::optional<Json> GameDriver::dump() {
    if (!send("dump")) return std::nullopt;
    const std::optional<std::string> line = process_->readLine(kDumpSeconds);
    if (!line) return std::nullopt;
    // Parsing without exceptions: a line that is not JSON becomes a discarded value, reported like
    // a game that has gone.
    Json state = Json::parse(*line, nullptr, false);
    if (state.is_discarded()) return std::nullopt;
    return state;
}

bool GameDriver::runFrames(long frames) { return send("frames " + std::to_string(frames)) && dump().has_value(); }

bool GameDriver::toTitle() { return send("wait 4.5") && dump().has_value(); }

bool GameDriver::toBoard(int level) {
    if (!toTitle()) return false;
    std::optional<Json> title = dump();
    // The start tile is known by its texture alone.
    const Json* start = title ? findNode((*title)["scene"], [](const Json& n) { return n.value("texture", "") == "tile_bridge_orange.png"; }) : nullptr;
    if (!start) return false;
    const Point tile = centre(*start);
    send("tap " + point(tile.x, tile.y));
    send("wait 2.5");
    std::optional<Json> list = dump();
    const Json* button = list ? findNode((*list)["scene"], [level](const Json& n) {
        return n.value("type", "") == "LevelNode" && n.value("level", 0) == level;
    }) : nullptr;
    // The tap goes to the button's first child, so a button without children counts as not found.
    if (!button || !button->contains("children") || (*button)["children"].empty()) return false;
    const Point at = centre((*button)["children"][0]);
    send("tap " + point(at.x, at.y));
    send("wait 6");
    std::optional<Json> board = dump();
    return board && findNode((*board)["scene"], [](const Json& n) { return n.value("type", "") == "TileNode"; });
}

bool GameDriver::dragHome(int index, double homeX, double homeY) {
    for (const auto& offset : kGrabOffsets) {
        // A fresh dump for each try, since the drag before may have shifted tiles.
        std::optional<Json> state = dump();
        const Json* tile = state ? tileByIndex(*state, index) : nullptr;
        if (!tile) return false;
        const Point at = centre(*tile);
        const double w = (*tile)["box"][2].get<double>(), h = (*tile)["box"][3].get<double>();
        const double grabX = at.x + offset[0] * w, grabY = at.y + offset[1] * h;
        // A little above the slot's centre, off the seam between two slots.
        const double toX = grabX + homeX - at.x, toY = grabY + homeY - at.y + h / 8;
        // A 40 by 40 tile at (100, 100) with its home at (200, 150) is first grabbed at (100, 110)
        // and dropped at (200, 165): the way home plus 5 upwards.
        send("drag " + point(grabX, grabY) + " " + point(toX, toY) + " " + std::to_string(kDragSteps));
        send("wait 0.4");
        std::optional<Json> after = dump();
        const Json* moved = after ? tileByIndex(*after, index) : nullptr;
        if (!moved) return false;
        const Point now = centre(*moved);
        // The finger aims h / 8 off the centre, so for a tile of usual size this holds only once
        // the game has settled it on its slot.
        if (std::abs(now.x - homeX) < 0.5 && std::abs(now.y - homeY) < 0.5) return true;
    }
    return false;
}

bool GameDriver::solveToPopup() {
    std::optional<Json> state = dump();
    if (!state) return false;
    // One movable tile a group, with the centre of its home slot.
    std::vector<std::tuple<int, double, double>> homes;
    std::set<int> groups;
    findNode((*state)["scene"], [&](const Json& n) {
        // The insert stands last so that only a tile passing the other tests claims its group;
        // later tiles of that group then fail here.
        if (n.value("type", "") != "TileNode" || n.value("index", -1) < 0 || n.value("group", 0) <= 1 ||
            !groups.insert(n.value("group", 0)).second)
            return false;
        const int slotX = n.value("slotX", -1), slotY = n.value("slotY", -1);
        // The defaults differ, -1 for the tile and -2 for the slot, so nodes lacking coordinates
        // never match each other.
        const Json* slot = findNode((*state)["scene"], [slotX, slotY](const Json& g) {
            return g.value("type", "") == "GridNode" && g.value("slotX", -2) == slotX && g.value("slotY", -2) == slotY;
        });
        if (slot) homes.emplace_back(n.value("index", -1), centre(*slot).x, centre(*slot).y);
        return false;
    });
    if (homes.empty()) return false;
    for (const auto& [index, x, y] : homes)
        if (!dragHome(index, x, y)) return false;
    // The clear sequence walks the whole path first: the longer the path, the later the popup.
    for (int second = 0; second < kPopupSeconds; ++second) {
        // One wait and one dump a round, so the popup is noticed soon after it opens and a game
        // that has gone ends the loop at once.
        send("wait 1");
        std::optional<Json> cleared = dump();
        if (!cleared) return false;
        if (findNode((*cleared)["scene"], [](const Json& n) { return n.value("type", "") == "ClearLevelLayer"; })) return true;
    }
    return false;
}

}  // namespace bench
