/*
 * Checks the table of levels and the player's progress through it. Tile codes are decoded into
 * separate fields, which the tests read back through LevelData, for the built-in levels as well as
 * for levels appended after them. Progress is a single number in the engine's settings: it only
 * rises, each rise goes to the leaderboard through the service manager, and a reset sets it to
 * zero and posts a notification. Service requests are answered when the tests flush them, so a
 * flush comes before any check of the scores.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>

#include "AppFrameSupport.h"
#include "GameConstants.h"
#include "LevelManager.h"
#include "ServiceManager.h"
#include "NotificationNames.h"

namespace {

using appframe::countLog;
using appframe::postedCount;
using appframe::startEngine;

// Starts each test with an initialised level table and no current level. Tests that append expect
// their level to get number 114, so the table must hold just its 113 levels by then.
class LevelManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = &startEngine("empty");
        levels = LevelManager::getInstance();
        levels->initManager();
        levels->setCurLevel(0);
    }
    // A level appended after the table, holding just the given codes.
    LevelData* appendLevel(int kind, const std::vector<int>& codes) {
        // Level numbers start at 1, so the count after adding is also the number of the new level.
        levels->addLevel(kind, codes);
        return levels->getData(levels->getCount());
    }
    eng::Engine* engine = nullptr;
    LevelManager* levels = nullptr;
};

// The fields expected from one eight-digit code: one digit each for type, colour, floor and group,
// then two each for the slot's x and y. So 82020515 is type 8, colour 2, floor 0, group 2, slot
// (5, 15).
struct DecodedTile {
    int code;
    int tileType, colorType, tileFloor, tileGroup, slotX, slotY;
    bool groupRoot;
};

// Uses EXPECT throughout, so one wrong field doesn't hide the others, and the trace names the tile
// and its code in each failure.
void expectTile(LevelData* data, int index, const DecodedTile& t) {
    SCOPED_TRACE(testing::Message() << "tile " << index << " code " << t.code);
    EXPECT_EQ(data->getTileType(index), t.tileType);
    EXPECT_EQ(data->getColorType(index), t.colorType);
    EXPECT_EQ(data->getTileFloor(index), t.tileFloor);
    EXPECT_EQ(data->getTileGroup(index), t.tileGroup);
    EXPECT_EQ(data->getSlotX(index), t.slotX);
    EXPECT_EQ(data->getSlotY(index), t.slotY);
    EXPECT_EQ(data->isGroupRoot(index), t.groupRoot);
}

TEST_F(LevelManagerTest, TableHoldsEveryLevelAtItsNumber) {
    EXPECT_EQ(levels->getCount(), 113);
    for (int level = 1; level <= 113; ++level) {
        LevelData* data = levels->getData(level);
        ASSERT_NE(data, nullptr) << level;
        EXPECT_EQ(data->getLevel(), level);
        EXPECT_GT(data->getCount(), 0) << level;
    }
    // Asks for the numbers on either side of the table, and a negative one; each must give null
    // rather than a neighbouring level.
    for (int outside : {0, 114, -1}) EXPECT_EQ(levels->getData(outside), nullptr) << outside;
}

TEST_F(LevelManagerTest, LevelOneDecodesInFull) {
    LevelData* data = levels->getData(1);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getCount(), 6);
    EXPECT_EQ(data->getLevelType(), LevelData::LEVEL_NORMAL);
    // The end group is the highest group number among the tiles, not the group of the last tile,
    // which is 1 here.
    EXPECT_EQ(data->getEndGroup(), 2);
    const DecodedTile tiles[] = {
        {20010614, 2, 0, 0, 1, 6, 14, true},
        {82020515, 8, 2, 0, 2, 5, 15, true},
        {12020516, 1, 2, 0, 2, 5, 16, false},
        {12020417, 1, 2, 0, 2, 4, 17, false},
        {82020418, 8, 2, 0, 2, 4, 18, true},
        {30010319, 3, 0, 0, 1, 3, 19, true},
    };
    for (int i = 0; i < 6; ++i) expectTile(data, i, tiles[i]);
    // Past the last tile the record is as new.
    EXPECT_EQ(data->getTileGroup(6), 0);
    // An unused record has slot -1, which can't be mistaken for a decoded slot, since two digits
    // give 0 to 99.
    EXPECT_EQ(data->getSlotX(6), -1);
    EXPECT_EQ(data->getSlotY(6), -1);
}

TEST_F(LevelManagerTest, GivenLevelsKeepTheirKindsAndSizes) {
    struct Case { int level; LevelData::LEVELTYPE kind; int count; };
    const Case cases[] = {
        {1, LevelData::LEVEL_NORMAL, 6},      {2, LevelData::LEVEL_LOOP, 16},
        {3, LevelData::LEVEL_MULTIBEGIN, 14}, {6, LevelData::LEVEL_MULTIBEGIN, 19},
        {31, LevelData::LEVEL_NORMAL, 21},    {100, LevelData::LEVEL_NORMAL, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        LevelData* data = levels->getData(c.level);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->getLevelType(), c.kind);
        EXPECT_EQ(data->getCount(), c.count);
    }
}

TEST_F(LevelManagerTest, CodesDecodeDigitByDigit) {
    // The last column follows from the type digit alone: types 2 to 6 and 8 are group roots in
    // these cases, while 1, 7 and 9 are not.
    const DecodedTile tiles[] = {
        {82020515, 8, 2, 0, 2, 5, 15, true},    // a yellow joint
        {30010319, 3, 0, 0, 1, 3, 19, true},    // the end point
        {82000311, 8, 2, 0, 10, 3, 11, true},   // group digit 0 is group 10
        {85130512, 8, 5, 1, 3, 5, 12, true},    // a raised joint
        {95130513, 9, 5, 1, 3, 5, 13, false},   // a hidden support
        {40010512, 4, 0, 0, 1, 5, 12, true},    // a check point
        {50010417, 5, 0, 0, 1, 4, 17, true},    // a loop point
        {60010417, 6, 0, 0, 1, 4, 17, true},    // a jump piece
        {71020304, 7, 1, 0, 2, 3, 4, false},
        {13240714, 1, 3, 2, 4, 7, 14, false},
    };
    // The level is built from the same table it is checked against, so a case added there is
    // tested without further changes.
    std::vector<int> codes;
    for (const auto& t : tiles) codes.push_back(t.code);
    LevelData* data = appendLevel(LevelData::LEVEL_NORMAL, codes);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getLevel(), 114);
    EXPECT_EQ(data->getCount(), static_cast<int>(codes.size()));
    // Group digit 0 counts as 10 here as well, so it beats the 4 of the last tile.
    EXPECT_EQ(data->getEndGroup(), 10);
    for (size_t i = 0; i < codes.size(); ++i) expectTile(data, static_cast<int>(i), tiles[i]);
}

TEST_F(LevelManagerTest, AddDataReadsCodesUpToTheEndingZero) {
    // The first zero ends the list. The code after it must not be read, so the count is 3 and not
    // 4.
    levels->addData(LevelData::LEVEL_LOOP, 50010417, 82020416, 12020315, 0, 12020314);
    LevelData* data = levels->getData(114);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getLevelType(), LevelData::LEVEL_LOOP);
    EXPECT_EQ(data->getCount(), 3);
    EXPECT_EQ(data->getEndGroup(), 2);
}

TEST_F(LevelManagerTest, CodesBeyondTheCapacityAreRefusedWithALogLine) {
    // With room for 210 tiles, 215 codes leave 5 over. The first 210 are kept, and the refusal is
    // logged in one line instead of one for each code.
    LevelData* data = appendLevel(LevelData::LEVEL_NORMAL, std::vector<int>(215, 12020516));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getCount(), 210);
    EXPECT_EQ(countLog("Level 114 holds at most 210 tiles: 5 tile codes refused"), 1);
}

TEST_F(LevelManagerTest, NeedReverseMarksTheLastTileOfEachRun) {
    LevelData* data = levels->getData(1);
    struct Case { int index; bool reverse; };
    // The groups in level one are 1, 2, 2, 2, 2, 1. A run ends where the next tile has another
    // group or there is no next tile, which gives tiles 0, 4 and 5.
    const Case cases[] = {{0, true}, {1, false}, {2, false}, {3, false}, {4, true}, {5, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(levels->needReverse(data, c.index), c.reverse) << "tile " << c.index;
    }
    // Calls outside the record are refused.
    eng::clearLog();
    // A refused call answers true and logs a line. kCapacity is the first index outside the
    // record, so this also tests the exact limit.
    EXPECT_TRUE(levels->needReverse(nullptr, 0));
    EXPECT_TRUE(levels->needReverse(data, LevelData::kCapacity));
    EXPECT_EQ(eng::logHistory().size(), 2u);
}

TEST_F(LevelManagerTest, FreshInstallationHasNoProgressAndWritesNothing) {
    EXPECT_EQ(levels->getSavedLevel(), 0);
    EXPECT_EQ(levels->getCurLevel(), 0);
    // Neither the set-up nor the two reads may store a default, so the settings stay empty until
    // there is real progress.
    EXPECT_TRUE(engine->settings().all().empty());
}

TEST_F(LevelManagerTest, SavedLevelOnlyRisesAndEachRiseIsSubmittedOnce) {
    ServiceManager::getInstance()->initManager();
    // Signing in is a request, and the flush delivers its answer. Without it the scores below
    // would be sent while signed out.
    engine->services().signIn();
    engine->services().flush();
    ASSERT_TRUE(engine->services().isSignedIn());
    // Put straight into the store, so that level 7 counts as saved without having been submitted.
    engine->settings().setInt(GameConstants::kKeySavedLevel, 7);
    eng::clearLog();

    // A lower level and an equal one: neither is a rise, so nothing is stored or sent.
    levels->setSavedLevel(5);
    levels->setSavedLevel(7);
    engine->services().flush();
    EXPECT_EQ(levels->getSavedLevel(), 7);
    EXPECT_TRUE(engine->services().storedScores().empty());

    levels->setSavedLevel(8);
    engine->services().flush();
    EXPECT_EQ(levels->getSavedLevel(), 8);
    // The key is spelled out on purpose: changing the constant's text would lose the progress of
    // existing settings files, and this line would then fail.
    EXPECT_EQ(engine->settings().getInt("VOLUME_MUSIC", 0), 8);
    using Scores = std::vector<std::pair<std::string, int32_t>>;
    EXPECT_EQ(engine->services().storedScores(), (Scores{{"leaderboard.basic", 8}}));
    EXPECT_EQ(countLog("Score(8) Submitted to Leaderboard : leaderboard.basic"), 1);

    // Saving 8 again must not log a second submission, so the count stays at 1.
    levels->setSavedLevel(8);
    engine->services().flush();
    EXPECT_EQ(countLog("Score(8) Submitted to Leaderboard : leaderboard.basic"), 1);
    // The saved level and the music switch are different keys.
    EXPECT_TRUE(engine->settings().getBool(GameConstants::kKeyEnableBgm, true));
}

TEST_F(LevelManagerTest, ResetWipesProgressAndAnnouncesItOnce) {
    engine->settings().setInt(GameConstants::kKeySavedLevel, 42);
    levels->setCurLevel(43);
    // Empties the list of posted notifications, so that the check below sees only what the reset
    // posts.
    engine->notifications().takePosted();
    int heard = 0;
    int observer = 0;
    // The address of the local integer serves only as the observer's identity, and the same
    // address removes it at the end.
    engine->notifications().addObserver(&observer, NotificationNames::kResetProcessDone,
                                        [&](const eng::NoteObject& o) {
                                            ++heard;
                                            EXPECT_TRUE(std::holds_alternative<std::monostate>(o));
                                        });
    levels->resetProcess();
    EXPECT_EQ(heard, 1);
    auto posted = engine->notifications().takePosted();
    EXPECT_EQ(postedCount(posted, NotificationNames::kResetProcessDone), 1);
    EXPECT_EQ(posted.size(), 1u);
    EXPECT_EQ(levels->getSavedLevel(), 0);
    EXPECT_EQ(levels->getCurLevel(), 0);
    // The key stays in the store with the value 0 instead of being erased.
    EXPECT_TRUE(engine->settings().has(GameConstants::kKeySavedLevel));
    // The callback refers to local variables, so it must be gone before the test returns.
    engine->notifications().removeAllObservers(&observer);
}

// A hand-edited or damaged settings file may hold any integer under the saved level.
TEST_F(LevelManagerTest, ASavedLevelOutsideTheTableIsReadAsTheNearestAndLoggedOnce) {
    struct Case {
        int stored, read;
    };
    // Values below 0 read as 0 and values above 113 as 113; those in between, both ends included,
    // are returned unchanged.
    const Case cases[] = {{-5, 0}, {INT_MIN, 0}, {INT_MAX, 113}, {114, 113}, {0, 0}, {57, 57}, {113, 113}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        engine->settings().setInt(GameConstants::kKeySavedLevel, c.stored);
        eng::clearLog();
        EXPECT_EQ(levels->getSavedLevel(), c.read);
        // The second read gives the same answer but must not add another line to the log.
        EXPECT_EQ(levels->getSavedLevel(), c.read);
        EXPECT_EQ(eng::logHistory().size(), c.stored == c.read ? 0u : 1u);
        EXPECT_EQ(engine->settings().getInt(GameConstants::kKeySavedLevel, 0), c.stored) << "left stored";
    }
    // The stored -5 reads as 0, so clearing level 1 counts as a rise and overwrites the damaged
    // value.
    engine->settings().setInt(GameConstants::kKeySavedLevel, -5);
    levels->setSavedLevel(1);
    EXPECT_EQ(levels->getSavedLevel(), 1) << "a clear repairs it";
}

// A run killed between storing a clear and submitting it leaves the leaderboard behind; the
// next start submits the saved level once signed in, and only when the board holds less.
TEST(LevelManagerStart, TheSavedLevelIsSubmittedAtStartWhenTheLeaderboardHoldsLess) {
    // The board before the start, the saved level, the score expected on the board afterwards, and
    // how many submissions should be logged. Equal scores give 0 submissions, and a higher score
    // on the board is kept.
    struct Case {
        const char* board;  // leaderboard.json, or null for none
        int saved;
        int stored;  // afterwards; 0 for none
        int answers;
    };
    const Case cases[] = {
        {R"({"scores": {"leaderboard.basic": 5}})", 7, 7, 1},
        {nullptr, 7, 7, 1},
        {R"({"scores": {"leaderboard.basic": 7}})", 7, 7, 0},
        {R"({"scores": {"leaderboard.basic": 9}})", 7, 9, 0},
        {nullptr, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.board ? c.board : "no board") << ", saved " << c.saved);
        eng::Engine& engine = appframe::startEngine("empty");
        // The leaderboard file lies beside the settings file and has to be written before the
        // services are set up and connected.
        const std::string folder = std::filesystem::path(engine.settings().filePath()).parent_path().string();
        if (c.board) std::ofstream(folder + "/leaderboard.json") << c.board;
        // A saved level of 0 is left out of the store altogether, as on a fresh installation.
        if (c.saved) engine.settings().setInt(GameConstants::kKeySavedLevel, c.saved);
        ServiceManager::getInstance()->initManager();
        LevelManager::getInstance()->initManager();
        // Both managers are initialised before connecting, because the saved level is submitted
        // once the sign-in succeeds. The flush then lets the outstanding requests finish.
        ServiceManager::getInstance()->connectGame();
        engine.services().flush();

        using Scores = std::vector<std::pair<std::string, int32_t>>;
        const Scores expected = c.stored ? Scores{{"leaderboard.basic", c.stored}} : Scores{};
        EXPECT_EQ(engine.services().storedScores(), expected);
        // The log is checked besides the score, since a needless submission of 7 to a board that
        // already holds 7 would leave the same score behind.
        EXPECT_EQ(countLog("Score(" + std::to_string(c.saved) + ") Submitted to Leaderboard : leaderboard.basic"),
                  c.answers);
    }
}

}  // namespace
