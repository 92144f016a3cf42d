// Every text fits the box the game draws it in, in both languages, laid out by the engine's own
// labels with the real fonts: the HUD's tutorial title, the tutorial comment, the message box,
// the options title and the text buttons. Words never have to be split to fit.
#include <gtest/gtest.h>

#include <ostream>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "AssetTestSupport.h"
#include "eng/Engine.h"
#include "eng/Label.h"
#include "eng/Plist.h"

using namespace asset_test;

namespace {

constexpr const char* kMainFont = "res/fonts/GodoM.ttf";

struct Box {
    float width, height, fontSize, lineSpacing;
};

// The boxes, from the screens' layout rules, for a visible area of W x H points.
Box hudTitle(float, float h) { return {0, 0.05f * h, 0.6f * 0.05f * h, 4.5f}; }
Box tutorialComment(float w, float) { return {0.8f * w, 0.2f * w, 0.04f * w, 4.5f}; }
Box messageText(float w, float) {
    const float frameH = 0.5f * w, areaH = 0.65f * frameH;
    return {0.9f * w, areaH, 0.12f * areaH, 9.0f};
}
Box optionsTitle(float w, float) {
    // From the lower edge of the title line (192 x 3 points, drawn 0.6 W wide) to the frame's
    // top, 0.125 of the frame's height above the line's centre.
    const float frameH = 1.1f * w, lineH = 3.0f / 192.0f * 0.6f * w;
    const float bandH = 0.125f * frameH + lineH / 2;
    return {0, bandH, 0.35f * bandH, 9.0f};
}
Box textButton(float w, float) {
    const float frameH = 1.1f * w, buttonH = 0.5f * frameH / 5;
    return {w, buttonH, 0.35f * buttonH, 9.0f};
}

struct Placement {
    const char* where;
    Box (*box)(float, float);
    bool fullWidth;  // the box is as wide as the screen
    std::vector<std::string> keys;
};

const std::vector<Placement>& placements() {
    static const std::vector<Placement> list = {
        {"HUD title", hudTitle, true,
         {"tutorial_title_1", "tutorial_title_2", "tutorial_title_3", "tutorial_title_4", "tutorial_title_31"}},
        {"tutorial comment", tutorialComment, false,
         {"tutorial_1", "tutorial_2", "tutorial_3", "tutorial_4", "tutorial_31"}},
        {"message box", messageText, false,
         {"message_reset", "message_reset_done", "message_quit", "message_exit", "message_clear_all",
          "message_clear_prevlevel", "message_save_disk_full", "message_save_read_only",
          "message_save_unreadable", "message_save_failed"}},
        {"options title", optionsTitle, true, {"text_option"}},
        {"text button", textButton, false, {"text_feedback", "text_reset", "text_help", "text_close"}},
    };
    return list;
}

struct Screen {
    const char* name;
    int frameWidth, frameHeight;  // pixels; the visible area follows from the no-border policy
};
// Test names read as the case, not as its bytes.
void PrintTo(const Screen& c, std::ostream* out) { *out << c.name; }

struct FitCase {
    const char* locale;
    Screen screen;
};
// Test names read as the case, not as its bytes.
void PrintTo(const FitCase& c, std::ostream* out) { *out << c.locale << " at " << c.screen.name; }

class TextFit : public ::testing::TestWithParam<FitCase> {
protected:
    void SetUp() override {
        eng::TestOptions options;
        options.frameWidth = GetParam().screen.frameWidth;
        options.frameHeight = GetParam().screen.frameHeight;
        eng::Engine::createForTests(options);
    }
    void TearDown() override { eng::Engine::destroy(); }
};

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

TEST_P(TextFit, EveryTextFitsItsBox) {
    std::optional<eng::Dictionary> strings =
        eng::readPlistDictionary(resourcePath(std::string("locales/") + GetParam().locale));
    ASSERT_TRUE(strings);
    const eng::Size visible = eng::Engine::get().view().getVisibleSize();

    for (const Placement& place : placements()) {
        Box box = place.box(visible.width, visible.height);
        if (place.fullWidth) box.width = visible.width;
        eng::Handle<eng::Label> probe = eng::Label::create("Ag", kMainFont, box.fontSize);
        ASSERT_TRUE(probe);
        const float lineHeight = probe->getContentSize().height;
        ASSERT_GT(lineHeight, 0) << "GodoM.ttf did not load";

        for (const std::string& key : place.keys) {
            const std::string& text = (*strings)[key];
            SCOPED_TRACE(std::string(GetParam().locale) + " " + key + " in the " + place.where + " (" +
                         std::to_string(box.width) + " x " + std::to_string(box.height) + ", font " +
                         std::to_string(box.fontSize) + "): \"" + text + "\"");
            eng::Handle<eng::Label> label = eng::Label::create(
                text, kMainFont, box.fontSize, eng::Size(box.width, box.height), eng::HAlign::Center,
                eng::VAlign::Center);
            ASSERT_TRUE(label);
            label->setLineSpacing(box.lineSpacing);
            const int lines = label->getLineCount();
            EXPECT_LE(float(lines) * lineHeight + float(lines - 1) * box.lineSpacing, box.height + 0.01f)
                << lines << " lines do not fit";
            // Lines break at spaces only: no word is wider than the box.
            for (const std::string& word : words(text)) {
                eng::Handle<eng::Label> w = eng::Label::create(word, kMainFont, box.fontSize);
                ASSERT_TRUE(w);
                EXPECT_LE(w->getContentSize().width, box.width) << "\"" << word << "\" is split";
            }
        }
    }
}

constexpr Screen kDesign{"Design", 640, 960};      // 320 x 480 points
constexpr Screen kTallPhone{"TallPhone", 720, 1280};  // 270 x 480 points

INSTANTIATE_TEST_SUITE_P(Locales, TextFit,
                         ::testing::Values(FitCase{"en.xml", kDesign}, FitCase{"kr.xml", kDesign},
                                           FitCase{"en.xml", kTallPhone}, FitCase{"kr.xml", kTallPhone}),
                         [](const auto& test) {
                             return std::string(test.param.locale).substr(0, 2) + test.param.screen.name;
                         });

class LevelNumberFit : public ::testing::TestWithParam<Screen> {
protected:
    void SetUp() override {
        eng::TestOptions options;
        options.frameWidth = GetParam().frameWidth;
        options.frameHeight = GetParam().frameHeight;
        eng::Engine::createForTests(options);
    }
    void TearDown() override { eng::Engine::destroy(); }
};

TEST_P(LevelNumberFit, EveryLevelNumberStaysOnOneLineOfItsButton) {
    // A level button is an eighth of the screen wide; its number is 0.55 of that in the rounded
    // font, in a box as wide as its own text and centred on the button. Three digits take about
    // the whole width, so the number must still stay on one line and within a point of the button.
    const float w = eng::Engine::get().view().getVisibleSize().width / 8;
    for (int level = 1; level <= 113; ++level) {
        eng::Handle<eng::Label> label =
            eng::Label::create(std::to_string(level), "res/fonts/GodoRound.ttf", 0.55f * w,
                               eng::Size(0, 0.55f * w), eng::HAlign::Center, eng::VAlign::Center);
        ASSERT_TRUE(label);
        EXPECT_EQ(1, label->getLineCount()) << "level " << level << " wraps on a button " << w << " wide";
        EXPECT_LE(label->getContentSize().width, w + 1.0f) << "level " << level << " overflows its button";
    }
}

// At 720 x 1280 the font's pixel size rounds up (49.5 to 50) and three digits come out exactly
// as wide as the button; 1080 x 1920 shows the same 270-point screen.
INSTANTIATE_TEST_SUITE_P(Screens, LevelNumberFit,
                         ::testing::Values(kDesign, kTallPhone, Screen{"TallPhone1080", 1080, 1920}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
