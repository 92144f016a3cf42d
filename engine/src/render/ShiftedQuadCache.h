// Pictures of colour-shifted quads that stay the same from frame to frame (the steady board's
// darkened static tiles). A software rasteriser runs the shift program's arithmetic for every
// pixel of every frame, while a plain copy of a picture takes its fast path: so a quad drawn alike
// in two frames running is drawn once more, alone, before the frame, onto a cleared box of the
// frame itself, and that box is kept as its picture and copied in its place from then on.
//
// The copy gives the same pixels: the quad was drawn by the same program at the same frame pixels
// (any other place would interpolate its texture coordinates with other roundings) over nothing,
// so the picture holds exactly the colour that the blend adds; and a premultiplied blend of that
// colour gives what the blend of the shifted colour gave. Only premultiplied runs are cached, and
// only in a frame with an alpha channel to keep the coverage in.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "eng/Object.h"
#include "eng/Texture.h"

namespace eng {

class ShiftedQuadCache {
public:
    // A rectangle of frame pixels, GL's origin (bottom-left).
    struct Box {
        int x = 0, y = 0, width = 0, height = 0;
    };
    // What decides a quad's pixels: its four vertices as sent to GL, its texture, the frame's
    // projection and viewport.
    struct Key {
        static constexpr size_t kVertexBytes = 4 * 36;
        std::array<unsigned char, kVertexBytes> vertices{};
        unsigned texture = 0;
        std::array<float, 16> projection{};
        std::array<int, 4> viewport{};
        bool operator==(const Key& other) const;
    };

    ShiftedQuadCache() = default;
    ShiftedQuadCache(const ShiftedQuadCache&) = delete;
    ShiftedQuadCache& operator=(const ShiftedQuadCache&) = delete;
    ~ShiftedQuadCache();

    // What to do with a quad met in frame `frame`.
    enum class Use {
        Draw,     // draw it as it is: it is new or changed, or it cannot be cached
        Picture,  // draw it once into its picture (pictureFor), then copy the picture
        Copy,     // copy its picture
    };
    // Looks the quad up and marks it as met in `frame`; `texture` is held while its picture is.
    Use use(const Key& key, const Handle<Texture>& texture, const Box& box, int frame);
    // For a quad answered Picture, once it is drawn alone onto its cleared box of the frame:
    // keeps the box as its picture. False when the picture could not be made.
    bool keepPicture(const Key& key);
    // The picture of a quad answered Copy or drawn into, and the box it covers; 0 when none.
    unsigned pictureOf(const Key& key, Box& box) const;
    // Drops the pictures of quads not met in `frame`.
    void dropUnused(int frame);
    // Drops every picture (with the context or without it, when it is gone).
    void clear(bool contextLive);

    // The largest share of the frame that one picture may cover: a larger quad is drawn as it
    // is, so the pictures never cost the memory of a second frame.
    static constexpr int kMaxFramePart = 8;
    // At most this many pictures at once.
    static constexpr size_t kMaxPictures = 64;

private:
    struct Entry {
        Key key;
        Handle<Texture> texture;  // keeps the GL name from being reused while the entry lives
        Box box;
        int lastFrame = 0;
        unsigned picture = 0;
    };
    Entry* find(const Key& key);
    const Entry* find(const Key& key) const;
    static void release(Entry& entry, bool contextLive);

    std::vector<Entry> entries_;
};

}  // namespace eng
