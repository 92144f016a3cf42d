// The atlas pages of picture folders: for each folder that holds an "atlas.json" (written by the
// asset build), where each of its pictures lies on which page. Engine-internal; the texture cache
// asks it before it decodes a picture on its own.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct AtlasFrame {
    std::string pagePath;        // full path of the page picture
    int pageWidth = 0, pageHeight = 0;
    int x = 0, y = 0, w = 0, h = 0;  // pixels on the page, top-left origin
};

class AtlasIndex {
public:
    static constexpr const char* kFileName = "atlas.json";

    // The frame of the picture `fileName` in the atlas of `folder`, read on first use. A folder
    // without an atlas, or whose atlas cannot be read (logged once), has no frames.
    std::optional<AtlasFrame> find(const std::string& folder, const std::string& fileName);
    // The full paths of the pages of the atlas of `folder`, in page order (none without an atlas).
    std::vector<std::string> pages(const std::string& folder);
    // The clear area the atlas of `folder` keeps for text, if it has one.
    std::optional<AtlasFrame> textArea(const std::string& folder);
    void clear() { folders_.clear(); }

private:
    struct Atlas {
        std::map<std::string, AtlasFrame> frames;
        std::optional<AtlasFrame> text;
        std::vector<std::string> pages;
    };
    const Atlas& atlasOf(const std::string& folder);
    Atlas read(const std::string& folder) const;
    std::map<std::string, Atlas> folders_;
};

}  // namespace eng
