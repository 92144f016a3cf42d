/*
 * Packs rasterised text blocks onto shared textures and hands out regions of them. add() tries the
 * atlas's text area first, then the newest page of its own, then a fresh page; place() reserves
 * room on a shelf and keep() copies the pixels there. Room is not given back block by block: the
 * own pages go all together in clear().
 */
#include "render/TextPages.h"

#include <algorithm>

#include "eng/Engine.h"

namespace eng::render {

namespace {

// Copies of the edge texels around each block, so that a scaled label samples what it would from
// a texture of its own (clamped at its edges).
constexpr int kRim = 1;
constexpr size_t kMaxPages = 4;

}  // namespace

Handle<Texture> TextPages::find(const std::string& key) const {
    for (const auto* blocks : {&areaBlocks_, &blocks_}) {
        auto found = blocks->find(key);
        // A block whose GL context is gone counts as missing, so add() can replace it under the
        // same key.
        if (found != blocks->end() && found->second->isUploaded()) return found->second;
    }
    return nullptr;
}

bool TextPages::place(Page& page, int width, int height, int& x, int& y) {
    // A full shelf is closed and the next one starts below its tallest block: at shelfX 450 on a
    // page 512 wide, a block 100 wide moves down.
    if (page.shelfX + width > page.width) {
        page.shelfY += page.shelfHeight;
        page.shelfX = 0;
        page.shelfHeight = 0;
    }
    if (page.shelfY + height > page.height || width > page.width) return false;
    x = page.left + page.shelfX;
    y = page.top + page.shelfY;
    page.shelfX += width;
    page.shelfHeight = std::max(page.shelfHeight, height);
    return true;
}

TextPages::Page* TextPages::textArea() {
    Rect rect;
    Handle<Texture> page = Engine::get().textures().textArea(rect);
    if (!page) return nullptr;
    if (page != area_.texture) {
        // Another atlas page (a new context, another folder): its area is clear.
        area_ = Page{page, 0, 0, 0, static_cast<int>(rect.origin.x), static_cast<int>(rect.origin.y),
                     static_cast<int>(rect.size.width), static_cast<int>(rect.size.height)};
        areaBlocks_.clear();
    }
    return &area_;
}

Handle<Texture> TextPages::keep(Page& page, int x, int y, const std::vector<uint8_t>& rgba, int width, int height) {
    const int w = width + 2 * kRim, h = height + 2 * kRim;
    std::vector<uint8_t> framed(static_cast<size_t>(w) * h * 4);
    for (int row = 0; row < h; ++row) {
        // Clamping repeats the edge rows: for a block 3 high, framed rows 0 to 4 read source rows
        // 0, 0, 1, 2, 2.
        const int sy = std::clamp(row - kRim, 0, height - 1);
        for (int col = 0; col < w; ++col) {
            const int sx = std::clamp(col - kRim, 0, width - 1);
            std::copy_n(&rgba[(static_cast<size_t>(sy) * width + sx) * 4], 4, &framed[(static_cast<size_t>(row) * w + col) * 4]);
        }
    }
    page.texture->updatePixels(framed.data(), x, y, w, h);
    // The region leaves out the rim and holds the page's handle, so a block keeps its page alive
    // after clear().
    return Texture::createRegion(page.texture, x + kRim, y + kRim, width, height);
}

Handle<Texture> TextPages::add(const std::string& key, const std::vector<uint8_t>& rgba, int width, int height) {
    const int w = width + 2 * kRim, h = height + 2 * kRim;
    int x = 0, y = 0;
    if (Page* area = textArea(); area && place(*area, w, h, x, y)) {
        Handle<Texture> block = keep(*area, x, y, rgba, width, height);
        if (block) areaBlocks_[key] = block;
        return block;
    }
    // The rim counts, so 510 is the longest side that fits: 510 + 2 = 512.
    if (w > kPageSize || h > kPageSize) return nullptr;
    if (!pages_.empty() && !pages_.front().texture->isUploaded()) clear();  // from a context that is gone
    Page* page = pages_.empty() ? nullptr : &pages_.back();
    if (!page || !place(*page, w, h, x, y)) {
        // This leaves `page` dangling; it is set again after the push, which may also move the
        // pages.
        if (pages_.size() >= kMaxPages) clear();
        const std::vector<uint8_t> blank(static_cast<size_t>(kPageSize) * kPageSize * 4, 0);
        Handle<Texture> texture = Texture::createFromPixels(blank.data(), kPageSize, kPageSize);
        if (!texture) return nullptr;
        pages_.push_back({texture});
        page = &pages_.back();
        // Cannot fail: the page is empty and the size was checked above.
        place(*page, w, h, x, y);
    }
    Handle<Texture> block = keep(*page, x, y, rgba, width, height);
    if (block) blocks_[key] = block;
    return block;
}

void TextPages::clear() {
    pages_.clear();
    blocks_.clear();
}

// clear() spares the text area, so it is dropped here; the next textArea() call starts its shelves
// from the top.
void TextPages::reset() {
    clear();
    area_ = Page{};
    areaBlocks_.clear();
}

}  // namespace eng::render
