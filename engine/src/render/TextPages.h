// Shared pages for the rasterised text of labels that ask for it (short texts that come back,
// such as the level numbers): each text block is rasterised once and kept on a page, so a label
// scrolling back in finds its text ready, and labels of one page draw in one call. The clear area
// that the picture atlas keeps for text is filled first, so that text and pictures draw in the
// same call; the blocks there stay for the rest of the run. Engine-internal.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "eng/Texture.h"

namespace eng::render {

class TextPages {
public:
    // Blocks wider or taller than this (in pixels) keep a texture of their own.
    static constexpr int kPageSize = 512;

    // The block kept under `key`, or null.
    Handle<Texture> find(const std::string& key) const;
    // Keeps the block (RGBA, premultiplied, rows top to bottom) on a page; null when it is too
    // large or there is no GL context. When the pages are full they are started afresh (labels
    // keep drawing from the blocks they hold).
    Handle<Texture> add(const std::string& key, const std::vector<uint8_t>& rgba, int width, int height);
    // Forgets the pages of its own (labels keep the blocks they hold); the text area's blocks stay.
    void clear();
    // Forgets everything, the text area too (a GL context ends).
    void reset();
    size_t pageCount() const { return pages_.size(); }

private:
    struct Page {
        Handle<Texture> texture;
        int shelfX = 0, shelfY = 0, shelfHeight = 0;
        int left = 0, top = 0, width = kPageSize, height = kPageSize;  // the part to fill
    };
    // Finds room on the page's shelves; x, y in the page's pixels.
    static bool place(Page& page, int width, int height, int& x, int& y);
    // The atlas's text area as a page, when one is loaded.
    Page* textArea();
    Handle<Texture> keep(Page& page, int x, int y, const std::vector<uint8_t>& rgba, int width, int height);
    std::vector<Page> pages_;
    std::map<std::string, Handle<Texture>> blocks_;
    Page area_;
    std::map<std::string, Handle<Texture>> areaBlocks_;
};

}  // namespace eng::render
