// Textures. A texture's size in points is its size in pixels divided by the content scale factor,
// so code that scales a picture to a width in points gets the same result at every resolution; a
// picture of a folder the host brought in place of the game's choice is divided by the pixels per
// point that folder was made for.
//
// A picture that the asset build packed onto an atlas page is a texture of its own all the same:
// its size is the picture's, and it draws from its rectangle of the page (pageRect), so that every
// picture of one page can be drawn in one call. Code that opens pictures by name never sees the
// difference.
#pragma once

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
    // The GL texture drawn from: the page's for a picture on an atlas page.
    unsigned glName() const { return page_ ? page_->glName_ : glName_; }
    // True when every texel is fully opaque (pictures loaded by the cache are checked).
    bool isOpaque() const { return opaque_; }
    // Bytes of a texel as GL holds it: 3 for a picture without alpha, else 4.
    int bytesPerTexel() const { return bytesPerTexel_; }
    // The atlas page this picture lies on, or null.
    Texture* page() const { return page_.get(); }
    // The picture's rectangle in the coordinates of the GL texture it draws from (v = 0 at the
    // top); (0, 0, 1, 1) for a texture of its own.
    const Rect& pageRect() const { return pageRect_; }
    // A texture coordinate of the picture (0 to 1 over the picture) on the GL texture.
    Vec2 toPage(const Vec2& uv) const {
        return {pageRect_.origin.x + uv.x * pageRect_.size.width, pageRect_.origin.y + uv.y * pageRect_.size.height};
    }

    // Uploads RGBA8 pixels (rows top to bottom, alpha premultiplied as in every texture); returns
    // null without a GL context.
    static Handle<Texture> createFromPixels(const void* rgba, int width, int height,
                                            const std::string& path = "");

    // A rectangle (pixels, top-left origin) of another texture as a texture of its own, drawn
    // from that texture like a picture on an atlas page.
    static Handle<Texture> createRegion(const Handle<Texture>& page, int x, int y, int width, int height);
    // Replaces a rectangle of the texture's pixels (RGBA8, premultiplied, rows top to bottom);
    // false when it does not lie inside or the texture is not uploaded.
    bool updatePixels(const void* rgba, int x, int y, int width, int height);

    // True when glName() names a texture of the current GL context (false without one).
    bool isUploaded() const;

private:
    // The two that make textures from decoded files and from atlas frames.
    friend struct DecodedPicture;
    friend class AtlasPages;
    int pixelWidth_ = 0, pixelHeight_ = 0;
    // 0: the content scale factor's.
    float pixelsPerPoint_ = 0.0f;
    unsigned glName_ = 0;
    // The GL context that owns glName_; a texture that outlives its context never touches it.
    unsigned contextGeneration_ = 0;
    std::string path_;
    bool opaque_ = false;
    int bytesPerTexel_ = 4;
    Handle<Texture> page_;
    Rect pageRect_{0, 0, 1, 1};
};

}  // namespace eng
