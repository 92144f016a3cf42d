#include "render/AtlasIndex.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "eng/Log.h"

namespace eng {

namespace {

int intField(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_number_integer() ? it->get<int>() : -1;
}

}  // namespace

std::optional<AtlasFrame> AtlasIndex::find(const std::string& folder, const std::string& fileName) {
    auto known = folders_.find(folder);
    if (known == folders_.end()) known = folders_.emplace(folder, read(folder)).first;
    auto frame = known->second.find(fileName);
    if (frame == known->second.end()) return std::nullopt;
    return frame->second;
}

std::map<std::string, AtlasFrame> AtlasIndex::read(const std::string& folder) const {
    std::map<std::string, AtlasFrame> frames;
    const std::filesystem::path path = std::filesystem::path(folder) / kFileName;
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return frames;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    const auto bad = [&](const std::string& why) {
        log("Could not read atlas %s: %s; its pictures load one by one", path.string().c_str(), why.c_str());
        return std::map<std::string, AtlasFrame>{};
    };
    if (!in || doc.is_discarded() || !doc.is_object()) return bad("not a JSON object");
    const auto pages = doc.find("pages");
    const auto entries = doc.find("frames");
    if (pages == doc.end() || !pages->is_array() || entries == doc.end() || !entries->is_object())
        return bad("it needs \"pages\" and \"frames\"");

    struct Page {
        std::string path;
        int width, height;
    };
    std::vector<Page> sheets;
    for (const nlohmann::json& page : *pages) {
        if (!page.is_object() || !page.contains("file") || !page["file"].is_string()) return bad("a page has no file");
        const int width = intField(page, "width"), height = intField(page, "height");
        if (width <= 0 || height <= 0) return bad("a page has no size");
        sheets.push_back({(std::filesystem::path(folder) / page["file"].get<std::string>()).string(), width, height});
    }
    for (const auto& [name, entry] : entries->items()) {
        if (!entry.is_object()) return bad("the frame of " + name + " is not an object");
        const int page = intField(entry, "page");
        AtlasFrame frame;
        frame.x = intField(entry, "x");
        frame.y = intField(entry, "y");
        frame.w = intField(entry, "w");
        frame.h = intField(entry, "h");
        if (page < 0 || page >= static_cast<int>(sheets.size())) return bad("the frame of " + name + " names no page");
        const Page& sheet = sheets[static_cast<size_t>(page)];
        if (frame.x < 0 || frame.y < 0 || frame.w <= 0 || frame.h <= 0 || frame.x + frame.w > sheet.width ||
            frame.y + frame.h > sheet.height)
            return bad("the frame of " + name + " does not lie on its page");
        frame.pagePath = sheet.path;
        frame.pageWidth = sheet.width;
        frame.pageHeight = sheet.height;
        frames.emplace(name, frame);
    }
    return frames;
}

}  // namespace eng
