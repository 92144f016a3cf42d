// TrueType labels. The text is laid out in points and rasterised at the frame's pixels per point, so
// it stays crisp at every resolution. With dimensions set, the content size is the dimensions and
// the text wraps (at spaces, or between characters where a word is wider than the box) and is
// aligned inside them; without, the content size is the text's own size. A new label is anchored at
// its centre (0.5, 0.5).
#pragma once

#include <string>
#include <vector>

#include "eng/Node.h"
#include "eng/Texture.h"

namespace eng {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

class Label : public Node {
public:
    // `fontPath` is opened through the search paths ("res/fonts/GodoM.ttf"). A missing font is
    // logged and the label draws nothing, but keeps its text and size.
    static Handle<Label> create(const std::string& text, const std::string& fontPath, float fontSize,
                                const Size& dimensions = Size(), HAlign h = HAlign::Left,
                                VAlign v = VAlign::Top);

    const char* typeName() const override { return "Label"; }
    void describe(Describer& out) const override;

    const std::string& getString() const { return text_; }
    void setString(const std::string& text);
    float getFontSize() const { return fontSize_; }
    const Size& getDimensions() const { return dimensions_; }
    void setDimensions(float width, float height);
    void setAlignment(HAlign h, VAlign v);
    HAlign getHAlign() const { return hAlign_; }
    VAlign getVAlign() const { return vAlign_; }
    // Extra space between lines, in points.
    void setLineSpacing(float spacing);
    float getLineSpacing() const { return lineSpacing_; }
    // Colour of the glyphs (multiplied with the node colour and opacity).
    void setTextColor(const Color4& c);
    const Color4& getTextColor() const { return textColor_; }
    // Number of laid-out lines (after wrapping).
    int getLineCount();
    // Keeps the rasterised text on pages shared by every label that asks for it: a text that comes
    // back (a level number scrolling in again) is not rasterised again, and such labels draw from
    // one texture, in one call. For short texts that repeat; off by default.
    void setSharedText(bool shared);
    bool isSharedText() const { return sharedText_; }

    void draw(RenderQueue& queue, const Affine& world) override;

    Label() = default;
    bool initLabel(const std::string& text, const std::string& fontPath, float fontSize,
                   const Size& dimensions, HAlign h, VAlign v);

private:
    void markDirty() { dirty_ = true; }
    void rebuild();
    // The rasterised text block (premultiplied RGBA, rows top to bottom); empty without a font.
    std::vector<uint8_t> rasterise(int& width, int& height);
    std::string sharedKey() const;
    // Puts the block into the label's own texture, reusing it while the block fits (a counting
    // label changes its text every frame).
    void keepOwnBlock(const std::vector<uint8_t>& block, int width, int height);
    // Breaks and measures the text (no GL needed) and sets the content size; rebuild() then draws
    // the glyphs into the texture.
    void layout();
    float pixelsPerPoint() const;
    std::vector<std::string> lines_;
    std::vector<float> lineWidths_;  // points
    float lineSkip_ = 0.0f;          // points
    float layoutScale_ = 0.0f;       // pixels per point the layout was made for
    std::string text_, fontPath_;
    float fontSize_ = 12.0f;
    Size dimensions_;
    HAlign hAlign_ = HAlign::Left;
    VAlign vAlign_ = VAlign::Top;
    float lineSpacing_ = 0.0f;
    Color4 textColor_;
    bool dirty_ = true;
    bool sharedText_ = false;
    int lineCount_ = 0;
    Handle<Texture> texture_;   // the text block: a region of ownPage_ or of a shared page
    Handle<Texture> ownPage_;   // room for the block, kept across text changes
    Size textSize_;
};

}  // namespace eng
