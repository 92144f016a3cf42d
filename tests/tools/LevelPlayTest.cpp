// Every level of the table played as a player would: each movable group is dragged from where
// the shuffle left it into its home slots through the board's touch calls, until the board
// posts NotificationNames::kClearLevel.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "LevelTable.h"
#include "BoardTestSupport.h"
#include "NotificationNames.h"

namespace {

using board_test::BoardTest;

constexpr int kStaticEndGroup = 6;
constexpr float kSnapTime = 0.5f;  // longer than the slide of the largest group

class LevelPlay : public BoardTest, public ::testing::WithParamInterface<int> {
protected:
    // Drags one group home by the first of its tiles that can be grabbed; false when none can.
    bool dragGroupHome(int group) {
        for (TileNode* tile : groupTiles(group)) {
            if (!grabPoint(tile)) continue;
            if (!dragTileToSlot(tile, tile->getSlotX(), tile->getSlotY())) continue;
            run(kSnapTime);
            return true;
        }
        return false;
    }

    bool isSettled(int group) const {
        const std::vector<TileNode*> tiles = groupTiles(group);
        return std::none_of(tiles.begin(), tiles.end(), [](const TileNode* t) { return t->getMoving(); });
    }
};

TEST_P(LevelPlay, DraggingEveryGroupHomeClearsTheLevel) {
    const int level = GetParam();
    GroundNode& ground = playableBoard(level);
    const int endGroup = ground.getLevelData()->getEndGroup();

    std::vector<int> pending;
    for (int g = 2; g <= endGroup; ++g)
        if (!(endGroup >= kStaticEndGroup && g == endGroup)) pending.push_back(g);
    for (int g : pending) EXPECT_FALSE(isSettled(g)) << "group " << g << " was not shuffled";

    // Groups may lie over each other in the band; take whichever can be grabbed first.
    while (!pending.empty()) {
        const auto next = std::find_if(pending.begin(), pending.end(), [&](int g) { return dragGroupHome(g); });
        ASSERT_NE(next, pending.end()) << "no group left that can be picked up";
        EXPECT_TRUE(isSettled(*next)) << "group " << *next << " did not snap into its home slots";
        pending.erase(next);
        if (!pending.empty()) {
            EXPECT_TRUE(posted().empty()) << "cleared before every group was home";
        }
    }

    const auto notes = posted();
    EXPECT_NE(std::find(notes.begin(), notes.end(), std::make_pair(std::string(NotificationNames::kClearLevel), level)), notes.end())
        << "the last drop did not clear the level";
    EXPECT_TRUE(ground.isClearedLevel());
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelPlay, ::testing::Range(1, static_cast<int>(levelTable().size()) + 1));

}  // namespace
