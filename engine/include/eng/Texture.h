// Textures and the texture cache. A texture's size in points is its size in pixels divided by
// the content scale factor, so code that scales a picture to a width in points gets the same
// result at every resolution.
#pragma once

#include <map>
#include <string>

#include "eng/Object.h"
#include "eng/Types.h"

namespace eng {

class Texture : public Object {
public:
    ~Texture() override;
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    // Size in points.
    Size getContentSize() const;
    // The full path the texture was loaded from (empty for generated textures).
    const std::string& getPath() const { return path_; }
    unsigned glName() const { return glName_; }
    // True when every texel is fully opaque (pictures loaded by the cache are checked).
    bool isOpaque() const { return opaque_; }

    // Uploads RGBA8 pixels (rows top to bottom, alpha premultiplied as in every texture); returns
    // null without a GL context.
    static Handle<Texture> createFromPixels(const void* rgba, int width, int height,
                                            const std::string& path = "");

    // True when glName() names a texture of the current GL context (false without one).
    bool isUploaded() const;

private:
    friend class TextureCache;
    int pixelWidth_ = 0, pixelHeight_ = 0;
    unsigned glName_ = 0;
    // The GL context that owns glName_; a texture that outlives its context never touches it.
    unsigned contextGeneration_ = 0;
    std::string path_;
    bool opaque_ = false;
};

class TextureCache {
public:
    // The texture of a picture found through the search paths, loaded on first use. A missing or
    // unreadable picture is logged ("Could not load picture : %s") and yields null.
    Handle<Texture> get(const std::string& name);
    // Drops the cached texture loaded from `fullPath` (objects still using it keep it alive).
    void remove(const std::string& fullPath);
    bool contains(const std::string& fullPath) const { return cache_.count(fullPath) != 0; }
    size_t size() const { return cache_.size(); }
    void clear() { cache_.clear(); }

private:
    std::map<std::string, Handle<Texture>> cache_;
};

}  // namespace eng
