// Every level's board as the player first sees it and once solved: the shuffle keeps each group
// on the screen, and a touch on any piece's visible top face lifts that piece's own group.
#include <algorithm>
#include <cmath>

#include "BoardTestSupport.h"
#include "LevelTable.h"

namespace board_test {
namespace {

class BoardEveryLevelTest : public BoardTest {
protected:
    bool isStatic(const TileNode* tile) const {
        const int endGroup = board->getLevelData()->getEndGroup();
        return endGroup >= 6 && tile->getGroup() == endGroup;
    }

    bool isMovable(const TileNode* tile) const {
        const auto& movable = board->getMovableTiles();
        return std::any_of(movable.begin(), movable.end(), [&](const auto& m) { return m.get() == tile; });
    }

    // Tiles that show a picture, in drawing order (hint outlines are not pieces).
    std::vector<TileNode*> drawnPieces() const {
        std::vector<TileNode*> pieces;
        for (eng::Node* node : board->getChildrenInDrawOrder()) {
            auto* tile = dynamic_cast<TileNode*>(node);
            if (tile && tile->getTileType() != TileKinds::TILE_HINT && tile->hasPicture()) pieces.push_back(tile);
        }
        return pieces;
    }

    // Whether a piece's block holds the point; pieces far from it are passed over quickly.
    static bool covers(const TileNode* piece, eng::Vec2 point) {
        const eng::Vec2 away = point - piece->getPosition();
        if (std::abs(away.x) > kW || std::abs(away.y) > 2 * kH) return false;
        return piece->isCollide(point);
    }

    // Touches a grid of points on the top face of every drawn movable piece, where no piece drawn
    // after it covers the face; counts the touches that would lift another group than the one
    // seen there.
    int countWrongLifts(int& touches) const {
        const std::vector<TileNode*> pieces = drawnPieces();
        int wrong = 0;
        for (size_t i = 0; i < pieces.size(); ++i) {
            const TileNode* seen = pieces[i];
            if (!isMovable(seen) || isStatic(seen)) continue;
            for (int a = -2; a <= 1; ++a) {
                for (int b = -2; b <= 1; ++b) {
                    // Along the diamond's edges, off its seams.
                    const float along = (static_cast<float>(a) + 0.5f) / 4.5f;
                    const float across = (static_cast<float>(b) + 0.37f) / 4.5f;
                    const eng::Vec2 point =
                        seen->getPosition() + eng::Vec2((along - across) * kW / 2, (along + across) * kH / 2);
                    if (!seen->isCollide(point)) continue;
                    const bool hiddenByFront = std::any_of(pieces.begin() + static_cast<long>(i) + 1, pieces.end(),
                                                           [&](const TileNode* front) { return covers(front, point); });
                    if (hiddenByFront) continue;
                    ++touches;
                    const TileNode* lifted = board->getTouchedTile(point);
                    if (!lifted || lifted->getGroup() != seen->getGroup()) ++wrong;
                }
            }
        }
        return wrong;
    }

    // Groups of which some piece lies beyond the board's left or right edge.
    std::vector<int> groupsOffTheWidth() const {
        std::vector<int> groups;
        for (const auto& tile : board->getMovableTiles()) {
            const eng::Rect box = tile->getBoundingBox();
            const bool outside = box.getMinX() < -1e-3f || box.getMaxX() > kBoardWidth + 1e-3f;
            if (outside && std::find(groups.begin(), groups.end(), tile->getGroup()) == groups.end()) {
                groups.push_back(tile->getGroup());
            }
        }
        return groups;
    }
};

TEST_F(BoardEveryLevelTest, ShuffledGroupsStayOnScreenAndTouchesLiftTheGroupSeen) {
    const int levels = static_cast<int>(levelTable().size());
    int shuffledTouches = 0, shuffledWrong = 0, homeTouches = 0, homeWrong = 0;
    for (int level = 1; level <= levels; ++level) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        eng::seedRandom(static_cast<unsigned>(level));
        makeBoard(level);
        EXPECT_TRUE(groupsOffTheWidth().empty()) << "a shuffled group reaches past the screen's side";
        shuffledWrong += countWrongLifts(shuffledTouches);
        putHome();
        homeWrong += countWrongLifts(homeTouches);
    }
    EXPECT_EQ(shuffledWrong, 0) << "of " << shuffledTouches << " touches just after the shuffle";
    EXPECT_EQ(homeWrong, 0) << "of " << homeTouches << " touches with every piece home";
}

}  // namespace
}  // namespace board_test
