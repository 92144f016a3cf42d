// The help for a stuck player, played through the HUD's controls: undo takes the level's drops
// back one by one (snapped or not), and is dimmed when there is none; the hint shows for a moment
// where the first group not yet home belongs.
#include <gtest/gtest.h>

#include <vector>

#include "FlowTestSupport.h"
#include "HudLayer.h"

namespace {

using flow::Game;

struct Lying {
    eng::Vec2 position;
    int slotX, slotY;
    bool moving;
    int z;
    bool operator==(const Lying&) const = default;
};

std::vector<Lying> howTheyLie(const GroundNode& board) {
    std::vector<Lying> out;
    for (const auto& t : board.getMovableTiles())
        out.push_back({t->getPosition(), t->getSlotX(), t->getSlotY(), t->getMoving(), t->getLocalZOrder()});
    return out;
}

void tapUndo(const Game& game) { game.tap(game.centreOf(game.scene().getHudLayer()->getUndoButton())); }
void tapHint(const Game& game) { game.tap(game.centreOf(game.scene().getHudLayer()->getHintButton())); }

TEST(Help, UndoTakesTheDropsBackOneByOneAndIsDimmedWithoutOne) {
    Game game(360, 640);
    game.startLevel(12);
    HudLayer* hud = game.scene().getHudLayer();
    ASSERT_NE(hud, nullptr);
    EXPECT_FALSE(hud->isUndoAvailable()) << "nothing to take back on a fresh board";
    const std::vector<Lying> shuffled = howTheyLie(game.board());
    std::vector<Game::Home> homes = game.homesOf(game.board());
    ASSERT_GE(homes.size(), 2u);

    // A drop that snaps home, then one that lies loose beside nothing.
    ASSERT_TRUE(game.dragHome(homes[0]));
    game.wait(0.4f);
    const std::vector<Lying> afterFirst = howTheyLie(game.board());
    std::optional<eng::Vec2> grab = game.groupGrabPoint(homes[1].tile.get());
    ASSERT_TRUE(grab);
    game.drag(game.toScene(*grab), game.toScene(*grab + eng::Vec2(7, 3)));
    game.wait(0.4f);
    EXPECT_TRUE(hud->isUndoAvailable());
    EXPECT_EQ(game.board().undoableDrops(), 2);

    tapUndo(game);
    EXPECT_EQ(howTheyLie(game.board()), afterFirst) << "the loose drop was not taken back exactly";
    tapUndo(game);
    EXPECT_EQ(howTheyLie(game.board()), shuffled) << "the snapped drop was not taken back exactly";
    EXPECT_FALSE(hud->isUndoAvailable());
    tapUndo(game);  // dimmed: nothing happens
    EXPECT_EQ(howTheyLie(game.board()), shuffled);

    // Played to the end after the undos; the next board starts with no history.
    game.solveBoard();
    ASSERT_TRUE(game.waitFor(NotificationNames::kClearLevelDone, 20.0f));
    EXPECT_FALSE(hud->isUndoAvailable()) << "a cleared level has nothing to take back";
    game.post(NotificationNames::kNextLevel);
    ASSERT_TRUE(game.waitFor(NotificationNames::kNextLevelDone));
    EXPECT_EQ(game.board().undoableDrops(), 0);
    EXPECT_FALSE(game.scene().getHudLayer()->isUndoAvailable());
    game.expectConsistent();
}

TEST(Help, TheHintShowsWhereTheFirstGroupNotHomeBelongsForAMoment) {
    Game game(360, 640);
    game.startLevel(12);
    std::vector<Game::Home> homes = game.homesOf(game.board());
    ASSERT_GE(homes.size(), 2u);
    const int first = homes[0].tile->getGroup();

    tapHint(game);
    EXPECT_EQ(game.board().getHintGroup(), first) << "the first group along the path is the one to show";
    game.wait(0.4f);
    // Its outline stands in the group's home slots.
    int outlined = 0;
    for (const auto& child : game.board().getChildren()) {
        const auto* tile = dynamic_cast<const TileNode*>(child.get());
        if (!tile || tile->getTileType() != TileKinds::TILE_HINT || tile->getGroup() != first) continue;
        EXPECT_EQ(tile->getPosition(), game.board().getGridPos(tile->getSlotX(), tile->getSlotY()));
        ++outlined;
    }
    EXPECT_EQ(outlined, game.board().getGroupCount(first));
    game.wait(2.5f);
    EXPECT_EQ(game.board().getHintGroup(), 0) << "the hint stays only for a moment";

    // Once that group is home, the hint moves on to the next.
    ASSERT_TRUE(game.dragHome(homes[0]));
    game.wait(0.4f);
    ASSERT_TRUE(game.board().isGroupHome(first));
    tapHint(game);
    EXPECT_EQ(game.board().getHintGroup(), homes[1].tile->getGroup());
    game.expectConsistent();
}

}  // namespace
