// The shuffle as the board opens: on the shipped levels, how many groups lie over another, and
// that every group lies on the band's line, in its range and on the board.
#include <algorithm>
#include <map>

#include "BoardTestSupport.h"

namespace board_test {
namespace {

// Boxes of pieces in neighbouring slots share a quarter; a group that shares more with another
// hides part of it.
constexpr float kCoveringShare = 0.25f;
constexpr float kRounding = 1e-3f;

bool boxesCover(const TileNode& a, const TileNode& b) {
    const eng::Rect p = a.getBoundingBox(), q = b.getBoundingBox();
    const float across = std::min(p.getMaxX(), q.getMaxX()) - std::max(p.getMinX(), q.getMinX());
    const float up = std::min(p.getMaxY(), q.getMaxY()) - std::max(p.getMinY(), q.getMinY());
    return across > 0 && up > 0 && across * up > (kCoveringShare + kRounding) * p.size.width * p.size.height;
}

struct Opened {
    int groups = 0;     // groups, shuffled or static
    int covering = 0;   // of them, those that cover another group
    int onFixed = 0;    // of them, those that cover a point
};

class BandShuffleTest : public BoardTest {
protected:
    Opened open(int level, unsigned seed) {
        eng::seedRandom(seed);
        makeBoard(level);
        std::map<int, std::vector<const TileNode*>> groups;
        std::vector<const TileNode*> fixed;
        for (const auto& point : board->getPointTiles()) fixed.push_back(point.get());
        for (const auto& tile : board->getMovableTiles()) groups[tile->getGroup()].push_back(tile.get());
        auto meet = [](const std::vector<const TileNode*>& a, const std::vector<const TileNode*>& b) {
            for (const TileNode* p : a)
                for (const TileNode* q : b)
                    if (boxesCover(*p, *q)) return true;
            return false;
        };
        Opened out;
        for (const auto& [group, tiles] : groups) {
            ++out.groups;
            bool covering = false;
            for (const auto& [other, others] : groups) covering = covering || (other != group && meet(tiles, others));
            out.covering += covering;
            out.onFixed += meet(tiles, fixed);
        }
        return out;
    }
};

// Measured when the shuffle learnt to keep groups apart; before, with the same seeds, 38 of the 44
// groups lay over another (every one at level 30, 90 and 105). Groups count whether shuffled or
// static, as the player sees them. Level 105 has more bridge than band: three must overlap.
TEST_F(BandShuffleTest, FewGroupsLieOverAnotherWhenTheBoardOpens) {
    struct Row {
        int level;
        unsigned seed;
        int covering, groups;
    } table[] = {
        {10, 1, 0, 3}, {10, 2, 0, 3}, {30, 1, 0, 3}, {30, 2, 0, 3}, {60, 1, 0, 4},
        {60, 2, 0, 4}, {90, 1, 0, 5}, {90, 2, 0, 5}, {105, 1, 3, 7}, {105, 2, 3, 7},
    };
    int covering = 0, groups = 0;
    for (const Row& row : table) {
        const Opened opened = open(row.level, row.seed);
        EXPECT_EQ(opened.groups, row.groups) << "level " << row.level;
        EXPECT_LE(opened.covering, row.covering) << "level " << row.level << ", seed " << row.seed;
        EXPECT_EQ(opened.onFixed, 0) << "level " << row.level << ", seed " << row.seed << ": a point is covered";
        covering += opened.covering;
        groups += opened.groups;
    }
    EXPECT_LE(2 * covering, groups) << covering << " of " << groups << " groups lie over another";
}

// Every shuffled group of every level, with two seeds: its lowest piece on the band's line at 14H
// from 2W to 8W, and every piece on the board: across it, and its top face below the board's top.
TEST_F(BandShuffleTest, EveryGroupLiesInTheBandAndOnTheBoard) {
    for (int level = 1; level <= LevelManager::getInstance()->getCount(); ++level) {
        for (unsigned seed : {1u, 2u}) {
            SCOPED_TRACE(testing::Message() << "level " << level << ", seed " << seed);
            open(level, seed);
            const eng::Size size = board->getContentSize();
            for (int group = 2; group <= board->getLevelData()->getEndGroup(); ++group) {
                const TileNode* lowest = board->getGroupDefaultTile(group);
                if (!lowest || !lowest->getMoving()) continue;
                EXPECT_NEAR(lowest->getPositionY(), 14 * kH, 1e-3f);
                EXPECT_GE(lowest->getPositionX(), 2 * kW - 1e-3f);
                EXPECT_LE(lowest->getPositionX(), 8 * kW + 1e-3f);
                for (const TileNode* tile : groupTiles(group)) {
                    const eng::Rect box = tile->getBoundingBox();
                    EXPECT_GE(box.getMinX(), -1e-3f) << "tile " << tile->getIndex();
                    EXPECT_LE(box.getMaxX(), size.width + 1e-3f) << "tile " << tile->getIndex();
                    EXPECT_LE(box.getMaxY(), size.height + 1e-3f) << "tile " << tile->getIndex();
                }
            }
        }
    }
}

}  // namespace
}  // namespace board_test
