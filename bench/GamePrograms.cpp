/*
 * Finds which built programs to run, and turns the visible sprites of a dump into the list of
 * picture files behind them, looking through the search paths in order.
 */
#include "GamePrograms.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

namespace bench {

namespace {

// A folder's atlas index: picture name to page file; empty when the folder has none.
std::map<std::string, std::string> atlasPages(const std::string& folder) {
    std::map<std::string, std::string> pages;
    std::ifstream in(folder + "/atlas.json");
    // A missing or broken index parses to a discarded value, which leaves the map empty.
    const Json index = Json::parse(in, nullptr, false);
    if (index.is_discarded() || !index.contains("pages") || !index.contains("frames")) return pages;
    for (const auto& [name, frame] : index["frames"].items()) {
        const size_t page = frame.value("page", 0u);
        // A frame whose page number is past the list of pages is left out.
        if (page < index["pages"].size()) pages[name] = folder + "/" + index["pages"][page].value("file", "");
    }
    return pages;
}

}  // namespace

std::vector<GameProgram> gamePrograms() {
    // Without a separate game program, the one at the launcher's path is the game and takes its
    // name.
    if (!std::filesystem::exists(kGameProgram)) return {{"game", kLauncherProgram}};
    return {{"launcher", kLauncherProgram}, {"game", kGameProgram}};
}

std::string playerProgram() { return gamePrograms().front().path; }

std::vector<std::string> pictureFiles(const Json& state) {
    std::vector<std::pair<std::string, std::map<std::string, std::string>>> folders;
    for (const Json& folder : state["view"]["searchPaths"]) {
        const std::string path = folder.get<std::string>();
        folders.emplace_back(path, atlasPages(path));
    }
    std::vector<std::string> files;
    findNode(state["scene"], [&](const Json& node) {
        const std::string name = node.value("texture", "");
        // Returning false only passes over this node; its children are still visited.
        if (name.empty() || !node.value("visible", false)) return false;
        for (const auto& [folder, pages] : folders) {
            const auto onPage = pages.find(name);
            const std::string file = onPage != pages.end() ? onPage->second : folder + "/" + name;
            // A loose picture must exist in this folder, or the next one is tried; an atlas entry
            // is taken without that check.
            if (onPage == pages.end() && !std::filesystem::exists(file)) continue;
            if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
            break;
        }
        return false;
    });
    return files;
}

}  // namespace bench
