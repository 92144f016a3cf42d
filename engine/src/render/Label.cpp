// TrueType labels: laid out in points, drawn from one texture rasterised at the frame's pixel
// density so that text stays crisp at every frame size.
#include "eng/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "eng/Engine.h"
#include "eng/Log.h"
#include "render/QuadMath.h"
#include "render/RenderState.h"
#include "render/RenderSystem.h"
#include "render/TextLayout.h"

namespace eng {

namespace {

// The font measures in pixels of its rasterised size, and the division turns them into points: 90
// pixels at a density of 2 are 45 points. Text that cannot be measured counts as zero wide.
float measureWidth(TTF_Font* font, const std::string& text, float pixelsPerPoint) {
    if (text.empty()) return 0.0f;
    int width = 0, height = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &width, &height) != 0) return 0.0f;
    return static_cast<float>(width) / pixelsPerPoint;
}

// The share of the spare room that an alignment puts before the text: none (left, top), half
// (centre) or all of it (right, bottom).
float shareBefore(HAlign h) {
    switch (h) {
        case HAlign::Left: return 0.0f;
        case HAlign::Center: return 0.5f;
        case HAlign::Right: return 1.0f;
    }
    return 0.0f;
}

float shareBefore(VAlign v) {
    switch (v) {
        case VAlign::Top: return 0.0f;
        case VAlign::Center: return 0.5f;
        case VAlign::Bottom: return 1.0f;
    }
    return 0.0f;
}

// With 200 of room and 120 used, the shares 0, 0.5 and 1 give 0, 40 and 80. The result is negative
// when the text is larger than the room, so centred text sticks out equally on both sides.
float alignOffset(float room, float used, float share) { return (room - used) * share; }

// Lays one rendered line's coverage over the block (white glyphs: premultiplied, every channel
// is the coverage).
void blendLine(SDL_Surface* line, int left, int top, std::vector<uint8_t>& block, int blockWidth, int blockHeight) {
    SDL_LockSurface(line);
    const SDL_PixelFormat* format = line->format;
    for (int y = 0; y < line->h; ++y) {
        int by = top + y;
        // Rounded positions or tight line spacing can put part of a line outside the block; those
        // pixels are dropped here and in the column test below.
        if (by < 0 || by >= blockHeight) continue;
        // The pitch counts bytes and may include padding, so the row is found in bytes before it
        // is read as 32-bit pixels.
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(line->pixels) + y * line->pitch);
        for (int x = 0; x < line->w; ++x) {
            int bx = left + x;
            if (bx < 0 || bx >= blockWidth) continue;
            unsigned coverage = (row[x] & format->Amask) >> format->Ashift;
            if (coverage == 0) continue;
            uint8_t* out = &block[(static_cast<size_t>(by) * blockWidth + bx) * 4];
            // New coverage goes over what is already there, which matters where lines overlap: 128
            // over 128 gives 128 + 63 = 191. The sum cannot pass 255, because the old value is
            // scaled by what the new one leaves free.
            unsigned merged = coverage + out[3] * (255 - coverage) / 255;
            out[0] = out[1] = out[2] = out[3] = static_cast<uint8_t>(merged);
        }
    }
    SDL_UnlockSurface(line);
}

}  // namespace

Handle<Label> Label::create(const std::string& text, const std::string& fontPath, float fontSize,
                            const Size& dimensions, HAlign h, VAlign v) {
    Handle<Label> label = createObject<Label>();
    if (!label || !label->initLabel(text, fontPath, fontSize, dimensions, h, v)) return nullptr;
    return label;
}

bool Label::initLabel(const std::string& text, const std::string& fontPath, float fontSize,
                      const Size& dimensions, HAlign h, VAlign v) {
    // Written as a negation so that NaN is refused along with zero and negative sizes.
    if (!(fontSize > 0.0f)) {
        log("Label needs a positive font size (got %g) for \"%s\"", fontSize, text.c_str());
        return false;
    }
    text_ = text;
    fontPath_ = fontPath;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlign_ = h;
    vAlign_ = v;
    setAnchorPoint({0.5f, 0.5f});
    layout();
    return true;
}

void Label::describe(Describer& out) const {
    Node::describe(out);
    out.field("text", text_);
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    layout();
}

void Label::setDimensions(float width, float height) {
    // Zero means that the text decides this side, and negative values are treated the same way.
    dimensions_ = Size(std::max(width, 0.0f), std::max(height, 0.0f));
    layout();
}

// Line breaks and sizes do not depend on alignment, so no new layout is needed. The texture is,
// because the horizontal alignment is drawn into it.
void Label::setAlignment(HAlign h, VAlign v) {
    hAlign_ = h;
    vAlign_ = v;
    markDirty();
}

void Label::setLineSpacing(float spacing) {
    lineSpacing_ = spacing;
    layout();
}

// The glyphs are rasterised white and take this colour on the quad in draw(), so the texture stays
// valid.
void Label::setTextColor(const Color4& c) { textColor_ = c; }

int Label::getLineCount() {
    if (layoutScale_ != pixelsPerPoint()) layout();
    return lineCount_;
}

// Never below 1, so text in a shrunken frame is still rasterised at its full point size.
float Label::pixelsPerPoint() const { return std::max(1.0f, Engine::get().view().getScale()); }

// Breaks the text into lines and measures them at the current density. It has to run again
// whenever the text, dimensions, spacing or density change, since rasterise() and draw() rely on
// the lines, widths and scale stored here.
void Label::layout() {
    markDirty();
    layoutScale_ = pixelsPerPoint();
    // Fonts open at whole pixel sizes: 12.5 points at a density of 1.5 is 18.75 and opens at 19.
    // rasterise() repeats this formula, and the two must agree or the glyphs will not fit the
    // measured widths.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize_ * layoutScale_)));
    std::string fullPath = Engine::get().files().fullPathFor(fontPath_);
    TTF_Font* font = render::state().fonts.get(fontPath_, fullPath, pixelSize);

    if (font) {
        float scale = layoutScale_;
        lines_ = render::breakLines(text_, dimensions_.width,
                                    [font, scale](const std::string& s) { return measureWidth(font, s, scale); });
        lineSkip_ = static_cast<float>(TTF_FontLineSkip(font)) / layoutScale_;
    } else {
        // Without a font nothing can be measured: keep the explicit lines only.
        lines_ = render::breakLines(text_, 0.0f, {});
        lineSkip_ = 0.0f;
    }
    lineWidths_.clear();
    float widest = 0.0f;
    for (const std::string& line : lines_) {
        lineWidths_.push_back(font ? measureWidth(font, line, layoutScale_) : 0.0f);
        widest = std::max(widest, lineWidths_.back());
    }
    lineCount_ = static_cast<int>(lines_.size());
    const float lines = static_cast<float>(lineCount_);
    // There is one gap fewer than there are lines: three lines of 20 with a spacing of 4 make 68.
    // A strongly negative spacing can take this below zero, hence the clamp that follows.
    float height = lineCount_ > 0 && font ? lines * lineSkip_ + (lines - 1.0f) * lineSpacing_ : 0.0f;
    textSize_ = Size(widest, std::max(height, 0.0f));
    // Each side is decided on its own: dimensions of 200 by 0 around text of 150 by 40 give a box
    // of 200 by 40.
    Node::setContentSize(Size(dimensions_.width > 0.0f ? dimensions_.width : textSize_.width,
                              dimensions_.height > 0.0f ? dimensions_.height : textSize_.height));
}

void Label::setSharedText(bool shared) {
    if (shared == sharedText_) return;
    sharedText_ = shared;
    markDirty();
}

// Holds what shapes the pixels of the block. Colour and vertical alignment are left out because
// draw() applies them, so labels that differ only there can share a texture. The text comes last,
// as it may contain newlines itself.
std::string Label::sharedKey() const {
    std::string key = Engine::get().files().fullPathFor(fontPath_);
    for (float value : {fontSize_, layoutScale_, lineSpacing_, dimensions_.width, shareBefore(hAlign_)}) {
        key += '\n';
        key += std::to_string(value);
    }
    return key + '\n' + text_;
}

// The block fits the text, not the content box. It comes back empty when there is no font or
// nothing to show.
std::vector<uint8_t> Label::rasterise(int& width, int& height) {
    std::vector<uint8_t> block;
    const int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize_ * layoutScale_)));
    TTF_Font* font = render::state().fonts.get(fontPath_, Engine::get().files().fullPathFor(fontPath_), pixelSize);
    width = static_cast<int>(std::ceil(textSize_.width * layoutScale_));
    height = static_cast<int>(std::ceil(textSize_.height * layoutScale_));
    if (!font || width <= 0 || height <= 0) return block;

    block.assign(static_cast<size_t>(width) * height * 4, 0);
    const float lineStep = (lineSkip_ + lineSpacing_) * layoutScale_;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].empty()) continue;
        SDL_Surface* line = TTF_RenderUTF8_Blended(font, lines_[i].c_str(), SDL_Color{255, 255, 255, 255});
        if (!line) continue;
        float left = alignOffset(textSize_.width, lineWidths_[i], shareBefore(hAlign_)) * layoutScale_;
        // Rounding each line's own position keeps the error from adding up: a step of 20.4 puts
        // the lines at 0, 20 and 41.
        const float top = static_cast<float>(i) * lineStep;
        blendLine(line, static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)), block, width,
                  height);
        SDL_FreeSurface(line);
    }
    return block;
}

void Label::keepOwnBlock(const std::vector<uint8_t>& block, int width, int height) {
    // One texel more on the right and below, copied from the edge, so that filtering at the
    // block's rim samples what a texture of exactly its size would.
    const int w = width + 1, h = height + 1;
    // The page is reused while it is uploaded and large enough; otherwise a new one replaces it.
    if (!ownPage_ || !ownPage_->isUploaded() || ownPage_->pixelWidth() < w || ownPage_->pixelHeight() < h) {
        // Room to grow, so that a changing text rarely needs a new texture.
        auto roomFor = [](int n) { return (n + 63) / 64 * 64; };
        // Sizes go up to a multiple of 64: a block 91 wide needs 92 with its border and gets 128.
        const std::vector<uint8_t> blank(static_cast<size_t>(roomFor(w)) * roomFor(h) * 4, 0);
        ownPage_ = Texture::createFromPixels(blank.data(), roomFor(w), roomFor(h));
        if (!ownPage_) return;
    }
    std::vector<uint8_t> framed(static_cast<size_t>(w) * h * 4);
    for (int row = 0; row < h; ++row) {
        // For the extra row at the bottom this clamps to the last real row, which is thereby
        // copied twice.
        const int sy = std::min(row, height - 1);
        std::copy_n(&block[static_cast<size_t>(sy) * width * 4], static_cast<size_t>(width) * 4,
                    &framed[static_cast<size_t>(row) * w * 4]);
        std::copy_n(&block[(static_cast<size_t>(sy) * width + width - 1) * 4], 4, &framed[(static_cast<size_t>(row) * w + width) * 4]);
    }
    ownPage_->updatePixels(framed.data(), 0, 0, w, h);
    // The region leaves the border out, so the quad covers just the text.
    texture_ = Texture::createRegion(ownPage_, 0, 0, width, height);
}

void Label::rebuild() {
    texture_.reset();
    // Leaves before dirty_ is cleared, so a later draw tries again once there is a surface.
    if (!render::hasSurface()) return;
    dirty_ = false;
    std::string key;
    if (sharedText_) {
        key = sharedKey();
        texture_ = render::state().textPages.find(key);
        if (texture_) return;
    }
    int width = 0, height = 0;
    const std::vector<uint8_t> block = rasterise(width, height);
    if (block.empty()) return;
    if (sharedText_) texture_ = render::state().textPages.add(key, block, width, height);
    // Reached for a label of its own, and also when the shared pages did not take the block.
    if (!texture_) keepOwnBlock(block, width, height);
}

void Label::draw(RenderQueue& queue, const Affine& world) {
    // Layout comes first because rebuild() draws from its lines and scale, and it marks the label
    // dirty so that the texture follows the new density.
    if (layoutScale_ != pixelsPerPoint()) layout();
    if (dirty_ || (texture_ && !texture_->isUploaded())) rebuild();
    if (!texture_) return;

    // The text block, in points, placed in the content box by the alignment and snapped to whole
    // pixels so the glyphs map one to one onto the frame.
    const Size box = getContentSize();
    const float w = static_cast<float>(texture_->pixelWidth()) / layoutScale_;
    const float h = static_cast<float>(texture_->pixelHeight()) / layoutScale_;
    float x = alignOffset(box.width, textSize_.width, shareBefore(hAlign_));
    // Here y grows upwards, so the offset from the top is taken off the box height: a block of 40
    // centred in a box of 100 starts at 100 - 40 - 30 = 30.
    float y = box.height - h - alignOffset(box.height, textSize_.height, shareBefore(vAlign_));
    // At a density of 2, 10.3 points is 20.6 pixels, which rounds to 21 and gives 10.5 points.
    x = std::round(x * layoutScale_) / layoutScale_;
    y = std::round(y * layoutScale_) / layoutScale_;
    const Rect& uv = texture_->pageRect();
    Quad quad = render::boxQuad(x, y, x + w, y + h, uv.getMinX(), uv.getMinY(), uv.getMaxX(), uv.getMaxY(), textColor_);
    queue.addQuad(render::toScene(quad, world, getColor(), getOpacity()), texture_.get(), getProgramState(),
                  Blend::Premultiplied);
}

}  // namespace eng
