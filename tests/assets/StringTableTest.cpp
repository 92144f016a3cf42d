// The two string tables parse as property lists and hold every key the game asks for, and the
// two fonts are installed with their licence and can draw every character of the tables.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "AssetTestSupport.h"
#include "eng/Plist.h"

using namespace asset_test;

namespace {

// Reads each locale file as raw text for its DOCTYPE and as a dictionary for its keys and texts.
// The required keys set a minimum for either table, and comparing the two key sets catches an
// extra key that only one of them has. The font tests turn the texts of the same dictionaries into
// code points and ask SDL_ttf for a glyph for each. SDL_ttf is started once for those tests, and
// fonts have to be closed before TTF_Quit() runs.
const std::vector<std::string>& requiredKeys() {
    static const std::vector<std::string> keys = {
        "gamename", "text_option", "text_feedback", "text_reset", "text_help", "text_close",
        "message_reset", "message_reset_done", "message_quit", "message_exit", "message_clear_all",
        "message_clear_prevlevel", "message_save_disk_full", "message_save_read_only",
        "message_save_unreadable", "message_save_failed", "message_share",
        "tutorial_title_1", "tutorial_1", "tutorial_title_2", "tutorial_2", "tutorial_title_3",
        "tutorial_3", "tutorial_title_4", "tutorial_4", "tutorial_title_31", "tutorial_31",
    };
    return keys;
}

// A file that cannot be opened gives an empty string, not an error, so callers check for emptiness
// first.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A table that does not parse is recorded as a failure and comes back empty, so the caller needs
// no null check and the test runs on.
eng::Dictionary table(const std::string& file) {
    std::optional<eng::Dictionary> d = eng::readPlistDictionary(resourcePath("locales/" + file));
    EXPECT_TRUE(d) << file << " does not parse";
    return d.value_or(eng::Dictionary{});
}

bool blank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

class StringTable : public ::testing::TestWithParam<const char*> {};

TEST_P(StringTable, IsAPropertyListWithEveryKey) {
    const std::string text = readFile(resourcePath(std::string("locales/") + GetParam()));
    ASSERT_FALSE(text.empty()) << GetParam() << " is missing";
    EXPECT_NE(std::string::npos, text.find("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\""))
        << GetParam() << " lacks the property-list DOCTYPE";

    eng::Dictionary d = table(GetParam());
    for (const std::string& key : requiredKeys()) {
        auto found = d.find(key);
        // Stops at the first missing key, since end() must not be dereferenced; blank texts are
        // only recorded, so one run reports them all.
        ASSERT_NE(d.end(), found) << GetParam() << " has no key " << key;
        EXPECT_FALSE(blank(found->second)) << GetParam() << ": " << key << " is empty";
    }
    EXPECT_EQ("Isopath", d["gamename"]);
    // The store link is appended directly, so the text must end in a separator.
    const std::string& share = d["message_share"];
    // A blank text above does not end the test, so this guards back(), which is undefined on an
    // empty string.
    ASSERT_FALSE(share.empty());
    EXPECT_EQ(' ', share.back()) << GetParam() << ": message_share must end with a space";
}

// Test names allow no dots, so "en.xml" is cut to "en".
INSTANTIATE_TEST_SUITE_P(Locales, StringTable, ::testing::Values("en.xml", "kr.xml"),
                         [](const auto& test) { return std::string(test.param).substr(0, 2); });

TEST(StringTables, HoldTheSameKeys) {
    eng::Dictionary en = table("en.xml"), kr = table("kr.xml");
    std::set<std::string> enKeys, krKeys;
    for (const auto& [key, value] : en) enKeys.insert(key);
    for (const auto& [key, value] : kr) krKeys.insert(key);
    EXPECT_EQ(enKeys, krKeys);
}

// -- fonts --------------------------------------------------------------------------------------

// The code points of a UTF-8 text (the tables are checked to be valid UTF-8 on the way).
std::vector<uint32_t> codePoints(const std::string& text) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = text[i];
        // The lead byte's high bits give the length; a stray continuation byte matches no pattern
        // and gives 0. The check below also keeps a cut-off sequence from being read past the end.
        int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) {
            ADD_FAILURE() << "invalid UTF-8 in \"" << text << "\"";
            return out;
        }
        // Keeps the lead byte's payload bits, then adds six per following byte. For EA B0 80 the
        // length is 3 and the mask 0x0F: 0xA, then 0x2B0, then 0xAC00.
        uint32_t cp = length == 1 ? c : c & (0xFF >> (length + 1));
        for (int k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(cp);
        i += length;
    }
    return out;
}

class Fonts : public ::testing::Test {
protected:
    static void SetUpTestSuite() { started_ = TTF_Init() == 0; }
    static void TearDownTestSuite() { TTF_Quit(); }
    void SetUp() override { ASSERT_TRUE(started_) << TTF_GetError(); }

    // The caller closes the font. A failure is recorded here but null is still returned, so
    // callers assert before use. The size has no bearing on which glyphs exist.
    static TTF_Font* open(const std::string& file) {
        TTF_Font* font = TTF_OpenFont(resourcePath("fonts/" + file).c_str(), 16);
        EXPECT_TRUE(font) << "res/fonts/" << file << ": " << TTF_GetError();
        return font;
    }
    static bool started_;
};

bool Fonts::started_ = false;

TEST_F(Fonts, MainFontDrawsEveryCharacterOfBothTables) {
    TTF_Font* font = open("GodoM.ttf");
    ASSERT_TRUE(font);
    for (const char* file : {"en.xml", "kr.xml"}) {
        // Missing glyphs are recorded without leaving the test, so all are listed and the font is
        // still closed.
        for (const auto& [key, text] : table(file))
            for (uint32_t cp : codePoints(text))
                EXPECT_TRUE(TTF_GlyphIsProvided32(font, cp))
                    << file << ": " << key << " uses U+" << std::hex << cp << ", which GodoM.ttf lacks";
    }
    TTF_CloseFont(font);
}

TEST_F(Fonts, NumberFontIsRoundedAndHasHangul) {
    TTF_Font* font = open("GodoRound.ttf");
    ASSERT_TRUE(font);
    for (uint32_t cp = '0'; cp <= '9'; ++cp) EXPECT_TRUE(TTF_GlyphIsProvided32(font, cp)) << char(cp);
    EXPECT_TRUE(TTF_GlyphIsProvided32(font, 0xAC00));  // 가
    EXPECT_TRUE(TTF_GlyphIsProvided32(font, 0xD7A3));  // 힣
    TTF_CloseFont(font);
}

TEST_F(Fonts, LicenceLiesBesideTheFonts) {
    const std::string licence = readFile(resourcePath("fonts/LICENSE-fonts-nanum.txt"));
    ASSERT_FALSE(licence.empty());
    EXPECT_NE(std::string::npos, licence.find("Open Font License"));
}

}  // namespace
