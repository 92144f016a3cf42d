// Labels: line breaking (with a fake measure), layout with a real font, and drawn alignment.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>

#include "render/TextLayout.h"
#include "RenderTestSupport.h"
#include "eng/Label.h"

using namespace eng;
using namespace render_test;

namespace {

// Every UTF-8 character is one unit wide.
float countCharacters(const std::string& text) {
    float n = 0;
    // Steps by whole characters, so "가나", six bytes, counts as 2. The loop ends only because the
    // length is at least 1 even for a broken byte.
    for (size_t i = 0; i < text.size(); i += render::utf8CharLength(text, i)) ++n;
    return n;
}

// One text with the lines it must split into. The width is in characters, the unit of
// countCharacters, and 0 turns wrapping off while explicit line breaks still count.
struct BreakCase {
    const char* name;
    const char* text;
    float width;
    std::vector<std::string> lines;
};
// Test names read as the case, not as its bytes.
void PrintTo(const BreakCase& c, std::ostream* out) { *out << c.name; }

class BreakLinesTest : public ::testing::TestWithParam<BreakCase> {};

TEST_P(BreakLinesTest, SplitsAsExpected) {
    const BreakCase& c = GetParam();
    // The measure is passed in as a function, so the breaking rules are tested without a font and
    // the widths are exact.
    EXPECT_EQ(c.lines, render::breakLines(c.text, c.width, countCharacters));
}

// With width 4, "a bcdef g" goes as follows: "a bcdef" would be 7 wide, so "a" stands alone;
// "bcdef" is 5 wide and is cut after "bcde"; the left-over "f" then takes " g" and makes 3, which
// fits. In the Korean case "모든 레벨을" is exactly 6 and fits, while the next word has 7 characters
// and leaves one for a third line. At width 0.5 a line still takes one character, otherwise
// breaking would never advance.
INSTANTIATE_TEST_SUITE_P(
    Cases, BreakLinesTest,
    ::testing::Values(
        BreakCase{"Empty", "", 10, {}},
        BreakCase{"Fits", "ab cd", 5, {"ab cd"}},
        BreakCase{"BreaksAtSpaces", "ab cd ef", 5, {"ab cd", "ef"}},
        BreakCase{"NoWidthNoWrap", "ab cd ef", 0, {"ab cd ef"}},
        BreakCase{"ExplicitBreaks", "ab\n\ncd", 0, {"ab", "", "cd"}},
        BreakCase{"ExplicitBreaksWhileWrapping", "ab cd\nef", 2, {"ab", "cd", "ef"}},
        BreakCase{"WindowsLineEnds", "ab\r\ncd", 0, {"ab", "cd"}},
        BreakCase{"LongWordBreaksBetweenCharacters", "abcdefgh", 3, {"abc", "def", "gh"}},
        BreakCase{"RestOfALongWordJoinsTheNext", "a bcdef g", 4, {"a", "bcde", "f g"}},
        // Hangul is three bytes a character: a break must never fall inside one.
        BreakCase{"KoreanRun", "가나다라마", 2, {"가나", "다라", "마"}},
        BreakCase{"KoreanWords", "모든 레벨을 클리어했습니다", 6, {"모든 레벨을", "클리어했습니", "다"}},
        BreakCase{"NarrowerThanACharacter", "abc", 0.5f, {"a", "b", "c"}},
        BreakCase{"RepeatedSpacesCollapseAtBreaks", "ab   cd", 3, {"ab", "cd"}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Utf8Test, CharacterLengths) {
    EXPECT_EQ(1u, render::utf8CharLength("a", 0));
    EXPECT_EQ(2u, render::utf8CharLength("é", 0));
    EXPECT_EQ(3u, render::utf8CharLength("가", 0));
    EXPECT_EQ(4u, render::utf8CharLength("😀", 0));
    // A cut-off or broken sequence counts byte by byte instead of running past the end.
    EXPECT_EQ(1u, render::utf8CharLength(std::string("\xEA\xB0"), 0));
    // The literal is in two pieces because a hex escape takes every hex digit after it, and "a"
    // and "b" are hex digits too.
    EXPECT_EQ(1u, render::utf8CharLength(std::string("\xEA" "ab"), 0));
}

// Adds a font to the drawing fixture. When no suitable font is installed the skip in SetUp keeps
// the test body from running, so tests may use font_ without checking it.
class LabelTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        font_ = testFontPath();
        if (font_.empty()) GTEST_SKIP() << "no TrueType font with Hangul installed (fonts-nanum)";
    }

    // Puts a label's lower left corner at (60, 100), the corner that the alignment checks take for
    // granted. A failed creation is recorded and gives null, so callers assert on the result
    // before using it.
    Handle<Label> addLabel(const std::string& text, const Size& dimensions, HAlign h, VAlign v) {
        Handle<Label> label = Label::create(text, font_, 24, dimensions, h, v);
        EXPECT_TRUE(label);
        if (!label) return nullptr;
        label->setAnchorPoint({0, 0});
        label->setPosition(60, 100);
        scene().addChild(label);
        return label;
    }

    std::string font_;
};

}  // namespace

TEST_F(LabelTest, WrapsInsideItsWidthAndGrowsByALinePerLine) {
    Handle<Label> oneLine = Label::create("Level", font_, 20);
    Handle<Label> wrapped = Label::create("Every level is cleared, well done", font_, 20, Size(90, 0));
    ASSERT_TRUE(oneLine && wrapped);
    EXPECT_EQ(1, oneLine->getLineCount());
    int lines = wrapped->getLineCount();
    // The exact number of lines depends on the installed font, so only a lower bound is fixed and
    // the heights below are worked out from the count found.
    EXPECT_GE(lines, 3);
    EXPECT_FLOAT_EQ(90, wrapped->getContentSize().width);
    EXPECT_NEAR(float(lines) * oneLine->getContentSize().height, wrapped->getContentSize().height, 0.01);

    wrapped->setLineSpacing(4.5f);
    // Spacing goes between lines, not after the last one: three lines gain 2 * 4.5 = 9.
    EXPECT_NEAR(float(lines) * oneLine->getContentSize().height + float(lines - 1) * 4.5f, wrapped->getContentSize().height, 0.01);

    // Zero dimensions lift the wrapping limit, so the same text becomes one line wider than the
    // old 90.
    wrapped->setDimensions(0, 0);
    EXPECT_EQ(1, wrapped->getLineCount());
    EXPECT_GT(wrapped->getContentSize().width, 90);
}

TEST_F(LabelTest, KoreanRunWiderThanTheBoxBreaksBetweenCharacters) {
    // Without a space in the text, only breaks between characters can make it fit. The content
    // size stays the box that was asked for, whatever the lines take up.
    Handle<Label> label = Label::create("레벨을모두클리어했습니다축하합니다", font_, 20, Size(80, 200));
    ASSERT_TRUE(label);
    EXPECT_GE(label->getLineCount(), 3);
    EXPECT_EQ(Size(80, 200), label->getContentSize());
}

TEST_F(LabelTest, SizeFollowsTheTextOnSidesWithoutDimension) {
    Handle<Label> label = Label::create("Options", font_, 20, Size(0, 50));
    ASSERT_TRUE(label);
    EXPECT_FLOAT_EQ(50, label->getContentSize().height);
    float width = label->getContentSize().width;
    EXPECT_GT(width, 20);
    // The free side must be measured again when the text changes, not just at creation.
    label->setString("Options and more");
    EXPECT_GT(label->getContentSize().width, width);
    EXPECT_EQ("Options and more", label->getString());
}

struct AlignCase {
    const char* name;
    HAlign h;
    VAlign v;
};
// Test names read as the case, not as its bytes.
void PrintTo(const AlignCase& c, std::ostream* out) { *out << c.name; }

// LabelTest is already a gtest fixture, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class LabelAlignTest : public LabelTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(LabelAlignTest, TextSitsWhereTheAlignmentPutsIt) {
    const AlignCase& c = GetParam();
    // Must agree with the position set in addLabel. The box spans x 60 to 260 and y 100 to 220,
    // with y growing upwards, so the top edge is getMaxY.
    const Rect box(60, 100, 200, 120);
    ASSERT_TRUE(addLabel("HH", box.size, c.h, c.v));
    draw();
    Rect lit = litArea();
    ASSERT_GT(lit.size.width, 10) << "nothing drawn";
    // Text much narrower than the 200 wide box is what makes the check mean something: a lit area
    // that nearly filled it would pass as left, centred and right at once.
    ASSERT_LT(lit.size.width, 80);
    // Glyphs sit inside their line box, so allow the side bearing and the space above capitals.
    const float side = 6, above = 12, below = 10;
    switch (c.h) {
        case HAlign::Left: EXPECT_NEAR(box.getMinX(), lit.getMinX(), side); break;
        case HAlign::Center: EXPECT_NEAR(box.getMidX(), lit.getMidX(), 2); break;
        case HAlign::Right: EXPECT_NEAR(box.getMaxX(), lit.getMaxX(), side); break;
    }
    switch (c.v) {
        case VAlign::Top: EXPECT_NEAR(box.getMaxY(), lit.getMaxY(), above); break;
        case VAlign::Center: EXPECT_NEAR(box.getMidY(), lit.getMidY(), 4); break;
        case VAlign::Bottom: EXPECT_NEAR(box.getMinY(), lit.getMinY(), below); break;
    }
    // The tolerances above would let text stick out of the box by a few points; these four checks
    // do not.
    EXPECT_GE(lit.getMinX(), box.getMinX());
    EXPECT_LE(lit.getMaxX(), box.getMaxX());
    EXPECT_GE(lit.getMinY(), box.getMinY());
    EXPECT_LE(lit.getMaxY(), box.getMaxY());
}

// Five of the nine combinations are enough to use every horizontal and every vertical value at
// least once.
INSTANTIATE_TEST_SUITE_P(Cases, LabelAlignTest,
                         ::testing::Values(AlignCase{"TopLeft", HAlign::Left, VAlign::Top},
                                           AlignCase{"Centre", HAlign::Center, VAlign::Center},
                                           AlignCase{"BottomRight", HAlign::Right, VAlign::Bottom},
                                           AlignCase{"TopRight", HAlign::Right, VAlign::Top},
                                           AlignCase{"BottomLeft", HAlign::Left, VAlign::Bottom}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(LabelTest, EachLineIsAlignedOnItsOwn) {
    Handle<Label> label = addLabel("HHHHHH\nH", Size(200, 120), HAlign::Center, VAlign::Center);
    ASSERT_TRUE(label);
    EXPECT_EQ(2, label->getLineCount());
    draw();
    // Across the lower, shorter line: its lit stretch is centred in the box as well.
    Rect all = litArea();
    // Since y grows upwards, the lowest lit row belongs to the second line; three points above it
    // the scan is inside that line's single H.
    float rowY = all.getMinY() + 3;
    float left = 1e9f, right = -1e9f;
    for (float x = all.getMinX(); x < all.getMaxX(); x += 1) {
        // Dim pixels at the smoothed edges of a glyph are left out, so they do not widen the
        // stretch.
        if (pixelAt(x, rowY).r <= 64) continue;
        left = std::min(left, x);
        right = std::max(right, x + 1);
    }
    ASSERT_LT(left, right) << "lower line not found";
    // One H against six is about a sixth of the full width, so staying under a third shows that
    // the scan did not hit the upper line.
    EXPECT_LT(right - left, all.size.width / 3);
    // The box starts at 60 and is 200 wide, so its middle is 60 + 100 = 160.
    EXPECT_NEAR(160, (left + right) / 2, 2);
}

TEST_F(LabelTest, TextColourOpacityAndNodeColourMultiply) {
    Handle<Label> label = addLabel("HHHH", Size(200, 120), HAlign::Center, VAlign::Center);
    ASSERT_TRUE(label);
    label->setTextColor({255, 0, 0, 255});
    draw();
    Rect lit = litArea();
    ASSERT_GT(lit.size.width, 0);
    // The row crosses gaps and soft edges as well as strokes, so the brightest value of each
    // channel is compared, not single pixels.
    int maxRed = 0, maxGreen = 0;
    for (float x = lit.getMinX(); x < lit.getMaxX(); x += 1) {
        Color4 c = pixelAt(x, lit.getMidY());
        maxRed = std::max(maxRed, int(c.r));
        maxGreen = std::max(maxGreen, int(c.g));
    }
    EXPECT_GT(maxRed, 200);
    EXPECT_EQ(0, maxGreen);

    label->setOpacity(0);
    draw();
    // An empty rectangle is what litArea gives when no pixel is lit.
    EXPECT_EQ(Rect(), litArea());
}

TEST_F(LabelTest, SameSizeInPointsAtEveryFrameDensity) {
    Handle<Label> small = Label::create("Continue the game", font_, 20);
    ASSERT_TRUE(small);
    // Taken by value before the engine starts again below, so it stays the size measured at one
    // pixel per point.
    Size atOne = small->getContentSize();

    startEngine(640, 960);  // two pixels per point
    ASSERT_FLOAT_EQ(2.0f, view().getScale());
    Handle<Label> large = Label::create("Continue the game", font_, 20);
    ASSERT_TRUE(large);
    // Sizes are in points, so twice the pixels must not double them. Glyph measures at the two
    // pixel sizes need not scale exactly, hence the small tolerance.
    EXPECT_NEAR(atOne.width, large->getContentSize().width, 2.0);
    EXPECT_NEAR(atOne.height, large->getContentSize().height, 1.0);
    large->setAnchorPoint({0, 0});
    large->setPosition(20, 20);
    scene().addChild(large);
    draw();
    Rect lit = litArea();
    // The tolerance is wider here because the lit area leaves out the empty space at both ends of
    // the text.
    EXPECT_NEAR(atOne.width, lit.size.width, 6.0);
}

TEST_F(LabelTest, MissingFontIsLoggedOnceAndTheLabelKeepsTextAndSize) {
    // One label has fixed dimensions and one has none. Both name the same missing font, so a
    // second log line would show that the failure was not remembered.
    Handle<Label> first = Label::create("one", "res/fonts/NoSuchFont.ttf", 20, Size(100, 40));
    Handle<Label> second = Label::create("two\nlines", "res/fonts/NoSuchFont.ttf", 20);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(1, logLinesContaining("Could not open font res/fonts/NoSuchFont.ttf"));
    EXPECT_EQ("one", first->getString());
    EXPECT_EQ(Size(100, 40), first->getContentSize());
    // The explicit line break is counted even though there is no font to measure with.
    EXPECT_EQ(2, second->getLineCount());
    scene().addChild(first);
    scene().addChild(second);
    // draw returns the number of draw calls: labels without a font must add none.
    EXPECT_EQ(0, draw());
}

TEST_F(LabelTest, NonPositiveFontSizeIsRefused) {
    // Unlike a missing font, which still gives a usable label, a size of zero or less gives a null
    // handle.
    EXPECT_FALSE(Label::create("x", font_, 0));
    EXPECT_FALSE(Label::create("x", font_, -3));
}

// Layout needs no GL: game tests without graphics still get line counts and sizes.
TEST(LabelWithoutGraphicsTest, LaysOutWithoutASurface) {
    std::string font = testFontPath();
    if (font.empty()) GTEST_SKIP() << "no TrueType font with Hangul installed (fonts-nanum)";
    Engine::createForTests();
    // If a surface were left over from somewhere else, the checks below would prove nothing about
    // layout without one.
    ASSERT_FALSE(render::hasSurface());
    Handle<Label> label = Label::create("Every level is cleared, well done", font, 20, Size(90, 0));
    ASSERT_TRUE(label);
    EXPECT_GE(label->getLineCount(), 3);
    EXPECT_FLOAT_EQ(90, label->getContentSize().width);
    EXPECT_GT(label->getContentSize().height, 40);
    // No fixture cleans up here, so the test ends the engine that it created.
    Engine::destroy();
}

// Labels with shared text draw from one page in one call and rasterise a text only once; a label
// of its own keeps its texture while its changing text still fits.
TEST_F(LabelTest, SharedTextDrawsInOneCallAndLooksAsATextureOfItsOwn) {
    std::vector<Handle<Label>> labels;
    for (const char* text : {"12", "113", "12"}) {
        Handle<Label> label = Label::create(text, testFontPath(), 20);
        ASSERT_TRUE(label);
        label->setSharedText(true);
        // The list's size before the push gives the slot, so the labels stand at x 60, 140 and 220
        // without overlapping.
        label->setPosition(60.0f + 80.0f * static_cast<float>(labels.size()), 240);
        scene().addChild(label);
        labels.push_back(label);
    }
    // Three labels in one call: they must share a texture, since a change of texture between them
    // would split the batch.
    EXPECT_EQ(1, draw());
    const Rect first = litArea();
    EXPECT_GT(first.size.width, 0.0f);
    // The two "12"s share one block.
    EXPECT_EQ(labels[0]->getContentSize(), labels[2]->getContentSize());

    // Drawn alone, a shared label looks as one of its own does.
    scene().removeAllChildren();
    Handle<Label> shared = Label::create("113", testFontPath(), 20);
    Handle<Label> own = Label::create("113", testFontPath(), 20);
    ASSERT_TRUE(shared && own);
    shared->setSharedText(true);
    shared->setPosition(100, 240);
    scene().addChild(shared);
    draw();
    // Whole frames are compared, so both labels use the same position and each is alone in the
    // scene when drawn.
    const std::vector<uint8_t> sharedPixels = framePixels();
    scene().removeAllChildren();
    own->setPosition(100, 240);
    scene().addChild(own);
    draw();
    EXPECT_EQ(sharedPixels, framePixels());
}

// A label whose text changes reuses its texture: what it shows is always the new text alone, with
// nothing left over from a longer one.
TEST_F(LabelTest, AChangingTextShowsOnlyTheNewText) {
    Handle<Label> counting = Label::create("88888", testFontPath(), 20);
    ASSERT_TRUE(counting);
    counting->setPosition(100, 240);
    scene().addChild(counting);
    draw();
    // The text shrinks from five digits to one and then grows to three. Drawing at each step makes
    // every text really reach the texture, so remains of "88888" or "20" would be visible at the
    // end.
    for (const char* text : {"1", "20", "113"}) {
        counting->setString(text);
        draw();
    }
    const std::vector<uint8_t> changed = framePixels();
    scene().removeAllChildren();
    // This label never held another text, so its frame is the reference for a clean "113".
    Handle<Label> fresh = Label::create("113", testFontPath(), 20);
    ASSERT_TRUE(fresh);
    fresh->setPosition(100, 240);
    scene().addChild(fresh);
    draw();
    EXPECT_EQ(changed, framePixels());
}
