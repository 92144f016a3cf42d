// Pictures that the asset build packed onto atlas pages: where a picture lies, its page decoded
// ahead or loaded when first needed, and the picture as a texture drawn from its page.
// Engine-internal; the texture cache keeps the page textures with its other files.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "eng/Object.h"
#include "eng/Texture.h"
#include "render/AtlasIndex.h"
#include "render/PageDecodes.h"

namespace eng {

class AtlasPages {
public:
    // The frame of the picture at `fullPath`, when the atlas of its folder holds it.
    std::optional<AtlasFrame> find(const std::string& fullPath);
    // True when the atlas of `folder` holds the picture `name` (a bare file name).
    bool holds(const std::string& folder, const std::string& name);
    // The clear area for text that the atlas of the picture's folder keeps, if it has one.
    std::optional<AtlasFrame> textArea(const std::string& fullPath);
    // Starts decoding the pages of the atlas found first in the search paths, except those
    // `isLoaded` says are, and drops decodes started for another folder. Does nothing without
    // worker threads.
    void decodeAhead(const std::function<bool(const std::string& pagePath)>& isLoaded);
    // The page, decoded ahead or loaded now, uploaded; null when it cannot be loaded.
    Handle<Texture> loadPage(const std::string& pagePath);
    // True when `page` is the page the frame was cut for.
    static bool fits(const Texture& page, const AtlasFrame& frame);
    // The picture of `frame` drawn from `page`. Without graphics the page is null and the frame
    // alone gives the picture its size.
    static Handle<Texture> picture(const Handle<Texture>& page, const AtlasFrame& frame,
                                   const std::string& fullPath);
    // Forgets the atlases read and drops the decodes (waiting for those that run).
    void clear();

private:
    AtlasIndex index_;
    PageDecodes decodes_;
};

}  // namespace eng
