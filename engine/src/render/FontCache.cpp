#include "render/FontCache.h"

#include <SDL_ttf.h>

#include "eng/Log.h"

namespace eng {

FontCache::~FontCache() {
    clear();
    if (libraryStarted_) TTF_Quit();
}

void FontCache::clear() {
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    fonts_.clear();
}

bool FontCache::ensureLibrary() {
    if (libraryStarted_) return true;
    if (TTF_Init() != 0) {
        log("Could not start the font library: %s", TTF_GetError());
        return false;
    }
    libraryStarted_ = true;
    return true;
}

TTF_Font* FontCache::get(const std::string& name, const std::string& fullPath, int pixelSize) {
    auto key = std::make_pair(fullPath, pixelSize);
    auto found = fonts_.find(key);
    if (found != fonts_.end()) return found->second;

    TTF_Font* font = nullptr;
    if (!fullPath.empty() && ensureLibrary()) font = TTF_OpenFont(fullPath.c_str(), pixelSize);
    if (!font) {
        if (reportedPaths_.insert(name).second) log("Could not open font %s", name.c_str());
        return nullptr;
    }
    // Light hinting keeps glyph advances close to the outline's, so a text measures the same in
    // points at every pixel density and layouts do not shift between screens.
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT_SUBPIXEL);
    fonts_.emplace(std::move(key), font);
    return font;
}

}  // namespace eng
