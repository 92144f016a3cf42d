/*
 * Answers where a folder's pictures lie on its atlas pages, from a cache filled by parsing the
 * folder's file on the first question. The lookups share one cached entry per folder, and clear()
 * makes the next lookup read the file again. Reading is all or nothing: pages are gathered first,
 * then the rectangles are checked against them, and a single bad entry leaves the folder with an
 * empty atlas.
 */
#include "render/AtlasIndex.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "eng/Log.h"

namespace eng {

namespace {

// A missing field and one that is not an integer (12.0 counts as a float) both become -1. The
// callers' range checks refuse that value, so they need no separate test for presence.
int intField(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_number_integer() ? it->get<int>() : -1;
}

}  // namespace

const AtlasIndex::Atlas& AtlasIndex::atlasOf(const std::string& folder) {
    auto known = folders_.find(folder);
    // An empty atlas is stored too, so a folder without a usable file is not read again at each
    // lookup. Map entries stay in place when others are added, so the returned reference holds
    // until clear().
    if (known == folders_.end()) known = folders_.emplace(folder, read(folder)).first;
    return known->second;
}

std::optional<AtlasFrame> AtlasIndex::find(const std::string& folder, const std::string& fileName) {
    const Atlas& atlas = atlasOf(folder);
    auto frame = atlas.frames.find(fileName);
    if (frame == atlas.frames.end()) return std::nullopt;
    return frame->second;
}

std::vector<std::string> AtlasIndex::pages(const std::string& folder) { return atlasOf(folder).pages; }

std::optional<AtlasFrame> AtlasIndex::textArea(const std::string& folder) { return atlasOf(folder).text; }

AtlasIndex::Atlas AtlasIndex::read(const std::string& folder) const {
    Atlas atlas;
    std::map<std::string, AtlasFrame>& frames = atlas.frames;
    const std::filesystem::path path = std::filesystem::path(folder) / kFileName;
    std::error_code error;
    // The overload with an error code does not throw; a path that cannot be checked counts as a
    // folder without an atlas, and nothing is logged.
    if (!std::filesystem::exists(path, error)) return atlas;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, malformed text gives a discarded value, which is tested below.
    const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    const auto bad = [&](const std::string& why) {
        log("Could not read atlas %s: %s; its pictures load one by one", path.string().c_str(), why.c_str());
        // Returns a fresh atlas, so frames already gathered are dropped.
        return Atlas{};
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
    // A rectangle of a page; empty (with `why` set) when it names no page or does not lie on it.
    std::string why;
    auto rectangle = [&](const std::string& name, const nlohmann::json& entry) -> std::optional<AtlasFrame> {
        if (!entry.is_object()) {
            why = "the frame of " + name + " is not an object";
            return std::nullopt;
        }
        const int page = intField(entry, "page");
        AtlasFrame frame;
        frame.x = intField(entry, "x");
        frame.y = intField(entry, "y");
        frame.w = intField(entry, "w");
        frame.h = intField(entry, "h");
        // Must come before the page is used as an index into sheets.
        if (page < 0 || page >= static_cast<int>(sheets.size())) {
            why = "the frame of " + name + " names no page";
            return std::nullopt;
        }
        const Page& sheet = sheets[static_cast<size_t>(page)];
        // A rectangle may touch the edge: on a page 1024 wide, x 1000 with w 24 passes and w 25 is
        // refused.
        if (frame.x < 0 || frame.y < 0 || frame.w <= 0 || frame.h <= 0 || frame.x + frame.w > sheet.width ||
            frame.y + frame.h > sheet.height) {
            why = "the frame of " + name + " does not lie on its page";
            return std::nullopt;
        }
        frame.pagePath = sheet.path;
        frame.pageWidth = sheet.width;
        frame.pageHeight = sheet.height;
        return frame;
    };
    for (const auto& [name, entry] : entries->items()) {
        std::optional<AtlasFrame> frame = rectangle(name, entry);
        if (!frame) return bad(why);
        frames.emplace(name, *frame);
    }
    // The text area may be absent, but a bad one rejects the whole atlas.
    if (auto area = doc.find("text"); area != doc.end()) {
        atlas.text = rectangle("the text area", *area);
        if (!atlas.text) return bad(why);
    }
    for (const Page& sheet : sheets) atlas.pages.push_back(sheet.path);
    return atlas;
}

}  // namespace eng
