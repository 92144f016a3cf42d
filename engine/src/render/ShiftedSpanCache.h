// Pictures of colour-shifted quads that stay the same from frame to frame (the steady board's
// darkened static tiles). A software rasteriser runs the shift program's arithmetic for every
// pixel of every frame, while a plain copy of a picture takes its fast path. So the span of a run
// from its first shifted quad to its last, drawn alike in two frames running, is drawn once more
// before the frame, quad by quad, each alone on a cleared box of the frame itself; each box is
// kept side by side in one picture, and from then on the span is one copy from that picture in
// its place.
//
// The copy gives the same pixels: each quad was drawn by the same program at the same frame
// pixels (any other place would interpolate its texture coordinates with other roundings) over
// nothing, so its box holds exactly the colour that the blend adds; and premultiplied blends of
// those colours, in the same order, give what the blends of the quads gave. Only premultiplied
// runs are cached for that reason, and only in a frame with an alpha channel to keep the coverage
// in. Plain quads in the span are pictured too, so that the span is one draw call, not one per
// stretch.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "eng/Object.h"
#include "eng/Texture.h"

namespace eng {

class ShiftedSpanCache {
public:
    // A rectangle of frame pixels, GL's origin (bottom-left).
    struct Box {
        int x = 0, y = 0, width = 0, height = 0;
    };
    // What decides a quad's pixels: its four vertices as sent to GL.
    static constexpr size_t kVertexBytes = 4 * 36;
    using QuadKey = std::array<unsigned char, kVertexBytes>;
    // What decides a span's pixels: its quads, their texture, the frame's projection and viewport.
    struct Key {
        std::vector<QuadKey> quads;
        unsigned texture = 0;
        std::array<float, 16> projection{};
        std::array<int, 4> viewport{};
        bool operator==(const Key& other) const;
    };

    ShiftedSpanCache() = default;
    ShiftedSpanCache(const ShiftedSpanCache&) = delete;
    ShiftedSpanCache& operator=(const ShiftedSpanCache&) = delete;
    ~ShiftedSpanCache();

    // What to do with a span met in frame `frame`.
    enum class Use {
        Unknown,  // a span not met in the frame before: draw it as it is, and remember() it
        Draw,     // draw it as it is: it changed, or it cannot be cached
        Picture,  // make its picture (beginPicture, keepQuad for each quad), then copy it
        Copy,     // copy its picture
    };
    // Looks the span up and marks it as met in `frame`.
    Use use(const Key& key, int frame);
    // Remembers a span met in `frame` for the next frame; `boxes` are its quads' boxes of the
    // frame. A span too large for a picture is not remembered. `texture` is held while the
    // entry lives, so its GL name is not reused meanwhile.
    void remember(Key key, const Handle<Texture>& texture, const std::vector<Box>& boxes, int frame);
    // For a span answered Picture: makes its picture. False when it could not.
    bool beginPicture(const Key& key);
    // Once quad `index` of the span is drawn alone on its cleared box of the frame: keeps the box.
    bool keepQuad(const Key& key, size_t index);
    // A span's picture: its quads' boxes of the frame, kept side by side.
    struct Picture {
        unsigned texture = 0;
        std::vector<Box> boxes;
        std::vector<int> offsets;  // where each box begins in the picture
        int width = 0, height = 0;
    };
    // The picture of a span answered Copy or pictured; null when it has none.
    const Picture* pictureOf(const Key& key) const;
    // Drops the pictures of spans not met in `frame`.
    void dropUnused(int frame);
    // Drops every picture (with the context or without it, when it is gone).
    void clear(bool contextLive);

    // The largest share of the frame that one span's picture may cover: a larger span is drawn
    // as it is, so the pictures never cost the memory of a second frame.
    static constexpr int kMaxFramePart = 4;
    // At most this many spans pictured at once.
    static constexpr size_t kMaxSpans = 32;

private:
    struct Entry {
        Key key;
        Handle<Texture> texture;
        Picture picture;
        int lastFrame = 0;
    };
    Entry* find(const Key& key);
    const Entry* find(const Key& key) const;
    static void release(Entry& entry, bool contextLive);

    std::vector<Entry> entries_;
    std::vector<unsigned char> readBack_;
    int maxTextureSize_ = 0;
};

}  // namespace eng
