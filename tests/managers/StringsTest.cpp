/*
 * Checks how StringManager picks a table by language and what a lookup returns with a table,
 * without one and for a key it lacks. Most tests go through one helper that starts the engine on a
 * named fixture, loads the strings and empties the log, so that what they read afterwards comes
 * from lookups alone. The last test does the loading itself because the line written during the
 * load is what it checks.
 */
#include <gtest/gtest.h>

#include "AppFrameSupport.h"
#include "StringManager.h"

namespace {

using appframe::countLog;
using appframe::startEngine;

StringManager* loadStrings(const std::string& fixture, const std::string& language) {
    eng::Engine& engine = startEngine(fixture);
    // Must come before initManager(), as the table is chosen while loading.
    engine.platform().setLanguageOverride(language);
    StringManager* strings = StringManager::getInstance();
    strings->initManager();
    eng::clearLog();
    return strings;
}

struct LanguageCase {
    const char* language;
    const char* gameName;
};

TEST(Strings, DeviceLanguageChoosesTheTable) {
    // Only Korean has its own name here; Japanese and Chinese fall back to the same text as
    // English.
    const LanguageCase cases[] = {
        {"ko", "아이소패스"},
        {"en", "Isopath"},
        {"ja", "Isopath"},
        {"zh", "Isopath"},
        {"", "Isopath"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        StringManager* strings = loadStrings("full", c.language);
        EXPECT_EQ(strings->getString("gamename"), c.gameName);
    }
}

TEST(Strings, WithoutATableTheKeyComesBackSilently) {
    // A missing table and a malformed one behave alike: the key itself is returned. With a table
    // loaded, an unknown key gives empty text and a log line instead.
    for (const char* fixture : {"empty", "broken"}) {
        SCOPED_TRACE(fixture);
        StringManager* strings = loadStrings(fixture, "en");
        EXPECT_FALSE(strings->hasTable());
        EXPECT_EQ(strings->getString("message_quit"), "message_quit");
        EXPECT_EQ(strings->getString("gamename"), "gamename");
        EXPECT_TRUE(eng::logHistory().empty());
    }
}

TEST(Strings, AbsentOrEmptyKeyIsLoggedAndYieldsEmptyText) {
    StringManager* strings = loadStrings("full", "en");
    EXPECT_EQ(strings->getString(""), "");
    EXPECT_EQ(strings->getString("no_such_key"), "");
    // The count of 1 relies on countLog() matching whole lines: as a prefix, this text would also
    // match the line for no_such_key and give 2.
    EXPECT_EQ(countLog("Could not found string data : "), 1);
    EXPECT_EQ(countLog("Could not found string data : no_such_key"), 1);
}

TEST(Strings, PresentKeysReturnTheirText) {
    StringManager* strings = loadStrings("full", "en");
    EXPECT_EQ(strings->getString("message_quit"), "Quit the game?");
    EXPECT_EQ(strings->getString("tutorial_title_" + std::to_string(12)), "Twelve");
    EXPECT_TRUE(eng::logHistory().empty());
}

TEST(Strings, ReloadingDropsTheOldTable) {
    loadStrings("full", "en");
    StringManager* strings = loadStrings("empty", "en");
    // An entry left over from the first load would give "Quit the game?" here instead of the key.
    EXPECT_EQ(strings->getString("message_quit"), "message_quit");
}

}  // namespace

namespace {

TEST(Strings, MalformedTableIsLoggedAtLoad) {
    eng::Engine& engine = appframe::startEngine("broken");
    engine.platform().setLanguageOverride("en");
    StringManager::getInstance()->initManager();
    EXPECT_TRUE(appframe::logMentions("en.xml"));
}

}  // namespace
