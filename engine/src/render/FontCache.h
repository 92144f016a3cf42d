// Open TrueType fonts, one per (file, pixel size). Fonts need no GL context, so labels can lay
// out their text in tests without graphics.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace eng {

class FontCache {
public:
    FontCache() = default;
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;
    ~FontCache();

    // The font `name`, found at `fullPath` (empty when the search found nothing), rasterised at
    // `pixelSize`; null when it cannot be opened (logged once per name: "Could not open font %s").
    TTF_Font* get(const std::string& name, const std::string& fullPath, int pixelSize);
    void clear();
    size_t size() const { return fonts_.size(); }

private:
    bool ensureLibrary();
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::set<std::string> reportedPaths_;
    bool libraryStarted_ = false;
};

}  // namespace eng
