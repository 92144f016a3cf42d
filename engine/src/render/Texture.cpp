// Textures: premultiplied alpha, uploaded once, deleted only by the GL context that made them.
#include "eng/Texture.h"

#include <GLES2/gl2.h>

#include "eng/Engine.h"
#include "eng/Log.h"
#include "render/RenderSystem.h"
#include "render/TextureUpload.h"

namespace eng {

// A texture whose context has gone is not deleted, because the current context may have given the
// same GL name to another texture.
Texture::~Texture() {
    if (isUploaded()) glDeleteTextures(1, &glName_);
}

bool Texture::isUploaded() const {
    if (page_) return page_->isUploaded();
    return glName_ != 0 && render::isCurrentContext(contextGeneration_);
}

// Divides pixels by the texture's own density, or by the view's scale factor when it has none:
// 200x100 pixels at 2 pixels per point give 100x50. A scale that is not positive counts as 1, so
// the division is always defined.
Size Texture::getContentSize() const {
    float scale = pixelsPerPoint_ > 0.0f ? pixelsPerPoint_ : Engine::get().view().getContentScaleFactor();
    if (scale <= 0.0f) scale = 1.0f;
    return {static_cast<float>(pixelWidth_) / scale, static_cast<float>(pixelHeight_) / scale};
}

Handle<Texture> Texture::createFromPixels(const void* rgba, int width, int height, const std::string& path) {
    if (!rgba || width <= 0 || height <= 0) {
        log("Texture::createFromPixels needs pixels and a positive size (got %dx%d)", width, height);
        return nullptr;
    }
    // The surface is tested first because fitsTextureLimit() asks GL for its limit, which needs a
    // context.
    if (!render::hasSurface() || !render::fitsTextureLimit(width, height)) return nullptr;
    Handle<Texture> texture = makeObject<Texture>();
    texture->pixelWidth_ = width;
    texture->pixelHeight_ = height;
    texture->path_ = path;
    texture->glName_ = render::uploadPixels(rgba, width, height, 4);
    // The stamp is what lets isUploaded() turn false once another context is current.
    texture->contextGeneration_ = render::contextGeneration();
    return texture;
}

Handle<Texture> Texture::createRegion(const Handle<Texture>& page, int x, int y, int width, int height) {
    if (!page || width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > page->pixelWidth_ ||
        y + height > page->pixelHeight_) {
        log("Texture::createRegion: the rectangle must lie inside the texture");
        return nullptr;
    }
    Handle<Texture> region = makeObject<Texture>();
    region->pixelWidth_ = width;
    region->pixelHeight_ = height;
    region->pixelsPerPoint_ = page->pixelsPerPoint_;
    // The region makes no GL texture; its handle keeps the page alive, and isUploaded() answers
    // for the page.
    region->page_ = page;
    const float pw = static_cast<float>(page->pixelWidth_), ph = static_cast<float>(page->pixelHeight_);
    // Stored as fractions of the page: 64x32 pixels at (128, 0) on a 512x256 page become (0.25, 0,
    // 0.125, 0.125).
    region->pageRect_ = Rect(static_cast<float>(x) / pw, static_cast<float>(y) / ph,
                             static_cast<float>(width) / pw, static_cast<float>(height) / ph);
    return region;
}

// Regions are refused, as they have no GL texture to write to. The rectangle may touch the edge
// but not cross it: on a width of 512, x 500 takes a width of 12, not 13.
bool Texture::updatePixels(const void* rgba, int x, int y, int width, int height) {
    if (page_ || !isUploaded() || !rgba || width <= 0 || height <= 0 || x < 0 || y < 0 ||
        x + width > pixelWidth_ || y + height > pixelHeight_)
        return false;
    glBindTexture(GL_TEXTURE_2D, glName_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return true;
}

}  // namespace eng
