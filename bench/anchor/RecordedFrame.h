// A frame the game drew, as its `quads` script command wrote it (docs/automation.md), drawn again
// by a plain SDL_Renderer program: every quad with SDL_RenderGeometry, on textures of the same
// sizes, with the same texture coordinates, vertex colours, blend and clip. A texture with a
// picture file of 3-byte texels (a background) is that picture; every other one is made of
// generic texels of the same size and channels. Quads the game draws with a colour-shift program
// are drawn plain: a plain program has no such program.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace anchor {

class RecordedFrame {
public:
    // The frame in `file`; nothing, with `error` saying why, when it cannot be read or is malformed.
    static std::optional<RecordedFrame> read(const std::string& file, std::string& error);

    // Makes the textures on `renderer`; false (SDL_GetError says why) when one cannot be made.
    bool makeTextures(SDL_Renderer* renderer);
    // Submits the frame, with a clear first unless its first quad covers it opaquely: one SDL_RenderGeometry call for each run of quads that share texture,
    // blend and clip, as a plain program batches its sprites.
    void draw(SDL_Renderer* renderer) const;
    size_t quads() const { return quadCount_; }

    struct TextureDestroyer {
        void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
    };

private:
    struct TextureSpec {
        int width = 0, height = 0;
        bool rgb = false;
        std::string file;
    };
    enum class Blend { Premultiplied, Alpha, None };
    struct Run {
        int texture = 0;
        Blend blend = Blend::Premultiplied;
        std::optional<SDL_Rect> clip;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };

    static SDL_BlendMode blendMode(Blend blend);

    std::vector<TextureSpec> specs_;
    std::vector<std::unique_ptr<SDL_Texture, TextureDestroyer>> textures_;
    std::vector<Run> runs_;
    size_t quadCount_ = 0;
    bool covered_ = false;  // the first quad is opaque over the whole frame
};

}  // namespace anchor
