#include "render/DecodedPicture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "eng/Engine.h"
#include "eng/Files.h"
#include "render/BandedPngUpload.h"
#include "render/RenderState.h"
#include "render/RenderSystem.h"
#include "render/TextureUpload.h"

namespace eng {
namespace {

// The row alignment GL is told, so rows are read with the picture's own pitch (no repacking);
// 0 when no alignment GL knows gives that pitch.
int unpackAlignment(int rowBytes, int pitch) {
    for (int alignment : {8, 4, 2, 1}) {
        if ((rowBytes + alignment - 1) / alignment * alignment == pitch) return alignment;
    }
    return 0;
}

unsigned uploadDecoded(const DecodedPicture& picture) {
    SDL_Surface* surface = picture.surface.get();
    const int rowBytes = picture.width * picture.channels;
    SDL_LockSurface(surface);
    unsigned name = 0;
    const int alignment = unpackAlignment(rowBytes, surface->pitch);
    if (alignment != 0) {
        name =
            render::uploadPixels(surface->pixels, picture.width, picture.height, picture.channels, alignment);
    } else {
        // A pitch GL cannot be told about: the rows are packed first.
        std::vector<uint8_t> packed(static_cast<size_t>(rowBytes) * static_cast<size_t>(picture.height));
        for (int row = 0; row < picture.height; ++row) {
            std::memcpy(
                &packed[static_cast<size_t>(row) * rowBytes],
                static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(row) * surface->pitch,
                static_cast<size_t>(rowBytes));
        }
        name = render::uploadPixels(packed.data(), picture.width, picture.height, picture.channels);
    }
    SDL_UnlockSurface(surface);
    return name;
}

}  // namespace

void DecodedPicture::SurfaceFree::operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }

DecodedPicture DecodedPicture::decode(const std::string& fullPath) {
    DecodedPicture out;
    std::unique_ptr<SDL_Surface, SurfaceFree> loaded(IMG_Load(fullPath.c_str()));
    if (!loaded) return out;
    const bool hasAlpha = loaded->format->Amask != 0 || loaded->format->palette != nullptr ||
                          SDL_HasColorKey(loaded.get()) == SDL_TRUE;
    out.channels = hasAlpha ? 4 : 3;
    const Uint32 wanted = hasAlpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24;
    if (loaded->format->format != wanted) loaded.reset(SDL_ConvertSurfaceFormat(loaded.get(), wanted, 0));
    if (!loaded) return out;
    out.width = loaded->w;
    out.height = loaded->h;
    out.opaque = true;
    if (hasAlpha) {
        SDL_LockSurface(loaded.get());
        for (int row = 0; row < out.height; ++row) {
            uint8_t* pixels =
                static_cast<uint8_t*>(loaded->pixels) + static_cast<size_t>(row) * loaded->pitch;
            out.opaque = render::premultiplyTexels(pixels, static_cast<size_t>(out.width)) && out.opaque;
        }
        SDL_UnlockSurface(loaded.get());
    }
    out.surface = std::move(loaded);
    out.ok = out.width > 0 && out.height > 0;
    return out;
}

Handle<Texture> DecodedPicture::load(const std::string& fullPath) {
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
