/*
 * Decodes picture files to tightly packed pixels and makes textures of them. The load path first
 * tries the banded PNG upload and falls back to decode followed by toTexture. Workers run just
 * decode, which makes no GL calls; toTexture does the upload and belongs on the thread that has
 * the GL context.
 */
#include "render/DecodedPicture.h"

#include <SDL.h>

#include <cstdint>
#include <optional>

#include "eng/Engine.h"
#include "eng/Files.h"
#include "render/BandedPngUpload.h"
#include "render/PictureFiles.h"
#include "render/RenderState.h"
#include "render/RenderSystem.h"
#include "render/TextureUpload.h"

namespace eng {
namespace {

// The widest row alignment GL may be told of rows without padding (it reads faster in wide steps).
int unpackAlignment(int rowBytes) {
    // Tried widest first: 100 RGB texels are 300 bytes, which 8 does not divide but 4 does. Five
    // RGB texels are 15 bytes and need 1, because with 4 GL would expect each row to start 16
    // bytes after the last.
    for (int alignment : {8, 4, 2}) {
        if (rowBytes % alignment == 0) return alignment;
    }
    return 1;
}

unsigned uploadDecoded(const DecodedPicture& picture) {
    const int rowBytes = picture.width * picture.channels;
    return render::uploadPixels(picture.pixels.get(), picture.width, picture.height, picture.channels,
                                unpackAlignment(rowBytes));
}

}  // namespace

DecodedPicture DecodedPicture::decode(const std::string& fullPath) {
    DecodedPicture out;
    if (!render::decodePictureFile(fullPath, out)) return out;
    out.opaque = true;
    if (out.channels == 4) {
        const size_t rowBytes = static_cast<size_t>(out.width) * 4;
        for (int row = 0; row < out.height; ++row) {
            uint8_t* texels = &out.pixels[static_cast<size_t>(row) * rowBytes];
            // The call stands left of && so that it runs for each row; the other way round, the
            // first row with transparency would leave all later rows without premultiplied colour.
            out.opaque = render::premultiplyTexels(texels, static_cast<size_t>(out.width)) && out.opaque;
        }
    }
    out.ok = true;
    return out;
}

Handle<Texture> DecodedPicture::load(const std::string& fullPath) {
    // An empty result covers other layouts, failed reads and a missing GL context alike, so each
    // of these goes on to the whole decode below.
    if (std::optional<render::BandedPicture> banded = render::uploadPngInBands(fullPath)) {
        Handle<Texture> texture = makeObject<Texture>();
        texture->glName_ = banded->glName;
        texture->contextGeneration_ = render::contextGeneration();
        texture->pixelWidth_ = banded->width;
        texture->pixelHeight_ = banded->height;
        texture->pixelsPerPoint_ = Engine::get().files().hostPictureDensity(fullPath);
        texture->path_ = fullPath;
        texture->opaque_ = banded->opaque;
        texture->bytesPerTexel_ = banded->channels;
        return texture;
    }
    render::ensureImageLibrary();
    DecodedPicture picture = decode(fullPath);
    return picture.ok ? picture.toTexture(fullPath) : nullptr;
}

Handle<Texture> DecodedPicture::toTexture(const std::string& fullPath) const {
    Handle<Texture> texture;
    if (render::hasSurface()) {
        // Checked before the upload, so a picture that is too large leaves no GL name behind.
        if (!render::fitsTextureLimit(width, height)) return nullptr;
        texture = makeObject<Texture>();
        texture->glName_ = uploadDecoded(*this);
        texture->contextGeneration_ = render::contextGeneration();
    } else {
        texture = makeObject<Texture>();
    }
    texture->pixelWidth_ = width;
    texture->pixelHeight_ = height;
    texture->pixelsPerPoint_ = Engine::get().files().hostPictureDensity(fullPath);
    texture->path_ = fullPath;
    texture->opaque_ = opaque;
    texture->bytesPerTexel_ = channels;
    return texture;
}

std::thread startDecoderThread(std::function<void()> work) {
    return std::thread([work = std::move(work)] {
        work();
        SDL_TLSCleanup();
    });
}

}  // namespace eng
