/*
 * Turns a recorded frame's JSON into runs of vertices and indices and replays them with
 * SDL_RenderGeometry. read needs no renderer: it validates the text and fills the texture specs,
 * the runs and the covered flag. makeTextures then makes one texture for each spec, in the same
 * order, and draw finds a run's texture by that index, so makeTextures must have succeeded before
 * draw is called. draw changes nothing in the frame, so it can be repeated for as many frames as
 * wanted.
 */
#include "RecordedFrame.h"

#include <SDL_image.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>

namespace anchor {

namespace {

using Json = nlohmann::json;

constexpr int kCorners = 4;
// Corners arrive as tl, bl, tr, br: two triangles sharing the bl-tr diagonal, as the game draws them.
constexpr int kCornerOrder[] = {0, 1, 2, 2, 1, 3};

// Checked before a list is indexed or converted, because get<float>() throws on an item that is
// not a number.
bool isNumberList(const Json& value, size_t size) {
    if (!value.is_array() || value.size() != size) return false;
    for (const Json& item : value)
        if (!item.is_number()) return false;
    return true;
}

// Whether the corners `xy` take in the whole frame (the game then skips the clear, as this does).
bool covers(const Json& xy, float width, float height) {
    // Grows a box around the four corners; x values sit at even places, y values at odd ones. A
    // frame size of 0, which read uses for a missing size, gives false, so the frame is cleared.
    float left = xy[0].get<float>(), right = left, top = xy[1].get<float>(), bottom = top;
    for (size_t c = 1; c < kCorners; ++c) {
        left = std::min(left, xy[c * 2].get<float>());
        right = std::max(right, xy[c * 2].get<float>());
        top = std::min(top, xy[c * 2 + 1].get<float>());
        bottom = std::max(bottom, xy[c * 2 + 1].get<float>());
    }
    return width > 0 && height > 0 && left <= 0 && top <= 0 && right >= width && bottom >= height;
}

// Clamped before the cast, which would otherwise wrap: 300 becomes 255, not 44.
uint8_t channel(const Json& value) { return static_cast<uint8_t>(std::clamp(value.get<int>(), 0, 255)); }

// Texels of their own (a gradient, so no two rows are alike), of the channels of the game's.
SDL_Texture* makeGenericTexture(SDL_Renderer* renderer, int width, int height, bool rgb) {
    // SDL's RGB888 still takes four bytes a texel, one of them unused, so the buffer size and the
    // pitch of width * 4 fit both formats.
    const Uint32 format = rgb ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_RGBA32;
    SDL_Texture* texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) return nullptr;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i / 4 % 251 + i % 4);
    if (SDL_UpdateTexture(texture, nullptr, pixels.data(), width * 4) != 0) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    return texture;
}

SDL_Texture* loadPicture(SDL_Renderer* renderer, const std::string& file) {
    // A relative name is looked up from the working directory of the process, not from where the
    // recording lies.
    SDL_Surface* picture = IMG_Load(file.c_str());
    if (!picture) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, picture);
    SDL_FreeSurface(picture);
    return texture;
}

}  // namespace

std::optional<RecordedFrame> RecordedFrame::read(const std::string& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that did not open has its fail bit set without the end-of-file bit.
    if (!in && !in.eof()) {
        error = "cannot read " + file;
        return std::nullopt;
    }
    // Without exceptions, bad or empty text parses to a discarded value, which is no object and so
    // fails the next check.
    const Json frame = Json::parse(text, nullptr, false);
    if (!frame.is_object() || !frame.contains("textures") || !frame["textures"].is_array() ||
        !frame.contains("quads") || !frame["quads"].is_array()) {
        error = file + " holds no frame's quads (a line of the game's 'quads' command)";
        return std::nullopt;
    }
    RecordedFrame out;
    const Json& size = frame.value("frameSize", Json());
    const float frameWidth = isNumberList(size, 2) ? size[0].get<float>() : 0.0f;
    const float frameHeight = isNumberList(size, 2) ? size[1].get<float>() : 0.0f;
    // Textures come before quads, since each quad's texture index is checked against the specs
    // collected here.
    for (const Json& texture : frame["textures"]) {
        if (!texture.is_object() || !isNumberList(texture.value("size", Json()), 2)) {
            error = file + ": a texture without a size";
            return std::nullopt;
        }
        const int width = texture["size"][0].get<int>(), height = texture["size"][1].get<int>();
        if (width < 1 || height < 1) {
            error = file + ": a texture of no texels";
            return std::nullopt;
        }
        out.specs_.push_back({width, height, texture.value("rgb", false), texture.value("file", "")});
    }
    for (const Json& quad : frame["quads"]) {
        // Something that is no object, or has no texture, gets -1. The range test comes first in
        // the condition below, so value() is not called on a non-object, where it would throw.
        const int texture = quad.is_object() ? quad.value("texture", -1) : -1;
        if (texture < 0 || texture >= static_cast<int>(out.specs_.size()) || !isNumberList(quad.value("xy", Json()), 8) ||
            !isNumberList(quad.value("uv", Json()), 8) || !isNumberList(quad.value("rgba", Json()), 16)) {
            error = file + ": a quad without its texture, corners, texture coordinates or colours";
            return std::nullopt;
        }
        const std::string blendName = quad.value("blend", "");
        const Blend blend = blendName == "premultiplied" ? Blend::Premultiplied
                            : blendName == "alpha"       ? Blend::Alpha
                                                         : Blend::None;
        // A missing blend reads as an empty name and also lands on None, so the name itself must
        // be compared to tell it from a real "none".
        if (blend == Blend::None && blendName != "none") {
            error = file + ": unknown blend '" + blendName + "'";
            return std::nullopt;
        }
        std::optional<SDL_Rect> clip;
        if (quad.contains("clip")) {
            if (!isNumberList(quad["clip"], 4)) {
                error = file + ": a clip that is not [x, y, w, h]";
                return std::nullopt;
            }
            clip = SDL_Rect{quad["clip"][0].get<int>(), quad["clip"][1].get<int>(), quad["clip"][2].get<int>(),
                            quad["clip"][3].get<int>()};
        }
        // Only the last run is compared, which keeps the drawing order: quads with textures A, B,
        // A make three runs, as joining the two A quads would change what lies over B. The
        // rectangles are compared only when both clips exist.
        const bool sameRun = !out.runs_.empty() && out.runs_.back().texture == texture &&
                             out.runs_.back().blend == blend && out.runs_.back().clip.has_value() == clip.has_value() &&
                             (!clip || SDL_RectEquals(&*out.runs_.back().clip, &*clip));
        if (!sameRun) out.runs_.push_back({texture, blend, clip, {}, {}});
        Run& run = out.runs_.back();
        // Indices count from the start of the run's own vertices. The third quad of a run has
        // first = 8 and adds 8, 9, 10, 10, 9, 11.
        const int first = static_cast<int>(run.vertices.size());
        const Json &xy = quad["xy"], &uv = quad["uv"], &rgba = quad["rgba"];
        for (size_t c = 0; c < kCorners; ++c) {
            run.vertices.push_back({{xy[c * 2].get<float>(), xy[c * 2 + 1].get<float>()},
                                    {channel(rgba[c * 4]), channel(rgba[c * 4 + 1]), channel(rgba[c * 4 + 2]),
                                     channel(rgba[c * 4 + 3])},
                                    {uv[c * 2].get<float>(), uv[c * 2 + 1].get<float>()}});
        }
        for (int corner : kCornerOrder) run.indices.push_back(first + corner);
        // Must run before the count goes up, as only the first quad decides. A blended or clipped
        // one could let the previous frame show through, so it does not count as covering. With no
        // quads the flag stays false and draw just clears.
        if (out.quadCount_ == 0) out.covered_ = blend == Blend::None && !clip && covers(xy, frameWidth, frameHeight);
        ++out.quadCount_;
    }
    return out;
}

bool RecordedFrame::makeTextures(SDL_Renderer* renderer) {
    // Starting from empty keeps texture and spec indices equal when this is called again. After a
    // failure the list is shorter than the specs, so the frame must not be drawn.
    textures_.clear();
    for (const TextureSpec& spec : specs_) {
        // The background is the game's own picture; the rest need only its size and channels.
        SDL_Texture* texture = spec.rgb && !spec.file.empty() ? loadPicture(renderer, spec.file)
                                                              : makeGenericTexture(renderer, spec.width, spec.height, spec.rgb);
        if (!texture) return false;
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        textures_.emplace_back(texture);
    }
    return true;
}

SDL_BlendMode RecordedFrame::blendMode(Blend blend) {
    switch (blend) {
    case Blend::Premultiplied:
        // Premultiplied colours already contain their alpha, so the source factor is one.
        // Half-transparent white, stored as 128 in all four channels, gives 128 over black;
        // SDL_BLENDMODE_BLEND would multiply by alpha again and give about 64.
        return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                          SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    case Blend::Alpha: return SDL_BLENDMODE_BLEND;
    case Blend::None: break;
    }
    return SDL_BLENDMODE_NONE;
}

void RecordedFrame::draw(SDL_Renderer* renderer) const {
    if (!covered_) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    for (const Run& run : runs_) {
        SDL_Texture* texture = textures_[static_cast<size_t>(run.texture)].get();
        // Set for each run, because the blend mode belongs to the texture and two runs may use one
        // texture with different blends.
        SDL_SetTextureBlendMode(texture, blendMode(run.blend));
        // A run without a clip passes null, which switches off the clip of the run before.
        SDL_RenderSetClipRect(renderer, run.clip ? &*run.clip : nullptr);
        SDL_RenderGeometry(renderer, texture, run.vertices.data(), static_cast<int>(run.vertices.size()),
                           run.indices.data(), static_cast<int>(run.indices.size()));
    }
    // The clip is renderer state, so it is lifted here lest the last run's clip outlive the frame.
    SDL_RenderSetClipRect(renderer, nullptr);
}

}  // namespace anchor
