// The board in the real game under careless touches: a group dragged off the window, and the back
// key pressed while a group is lifted.
#include "FlowTestSupport.h"
#include "NotificationNames.h"

namespace {

using flow::Game;

std::vector<TileNode*> groupTiles(const Game& game, int group) {
    std::vector<TileNode*> tiles;
    for (const auto& tile : game.board().getMovableTiles()) {
        if (tile->getGroup() == group) tiles.push_back(tile.get());
    }
    return tiles;
}

bool isInside(const eng::Rect& outer, const eng::Rect& inner) {
    constexpr float kSlack = 1e-3f;
    return inner.getMinX() >= outer.getMinX() - kSlack && inner.getMaxX() <= outer.getMaxX() + kSlack &&
           inner.getMinY() >= outer.getMinY() - kSlack && inner.getMaxY() <= outer.getMaxY() + kSlack;
}

TEST(BoardTouch, AGroupDraggedOffTheWindowStaysWhereATouchCanLiftItAgain) {
    Game game;
    game.startLevel(5);
    const eng::View& view = game.engine().view();
    const eng::Rect visible(view.getVisibleOrigin().x, view.getVisibleOrigin().y, view.getVisibleSize().width,
                            view.getVisibleSize().height);
    TileNode* piece = game.board().getMovableTiles().front().get();
    const int group = piece->getGroup();
    // As the mouse reports them while its button is held outside the window.
    for (const eng::Vec2 away : {eng::Vec2(-100, -100), eng::Vec2(400, 600), eng::Vec2(160, -30)}) {
        SCOPED_TRACE(testing::Message() << "released at (" << away.x << ", " << away.y << ")");
        const std::optional<eng::Vec2> grab = game.groupGrabPoint(piece);
        ASSERT_TRUE(grab) << "the group can no longer be touched";
        game.drag(game.toScene(*grab), away);
        game.wait(0.4f);
        for (const TileNode* tile : groupTiles(game, group)) {
            EXPECT_TRUE(isInside(visible, tile->getWorldBoundingBox())) << "tile " << tile->getIndex() << " left the screen";
        }
    }
    const std::optional<eng::Vec2> grab = game.groupGrabPoint(piece);
    ASSERT_TRUE(grab);
    game.down(game.toScene(*grab));
    EXPECT_EQ(game.board().getPickedGroup(), group);
    game.up(game.toScene(*grab));
}

TEST(BoardTouch, BackKeyDuringADragDropsTheGroupWhereTheFingerIsBeforeAsking) {
    Game game;
    game.startLevel(1);
    GroundNode& board = game.board();
    TileNode* joint = board.getAllTiles()[1].get();
    const eng::Vec2 home = board.getGridPos(joint->getSlotX(), joint->getSlotY());
    const eng::Vec2 grab = *game.groupGrabPoint(joint);
    const eng::Vec2 lifted = joint->getPosition();
    // Halfway home, then the back key; the finger stays on the glass and moves on home.
    const eng::Vec2 halfway = grab + (home - lifted) * 0.5f;
    game.down(game.toScene(grab));
    game.move(game.toScene(halfway));
    game.posted();
    game.back();
    EXPECT_EQ(board.getPickedGroup(), 0) << "the drag goes on under the question";
    EXPECT_EQ(game.scene().getPlayLayer()->getTouchState(), 0);
    EXPECT_EQ(game.boxText(), Game::text("message_exit"));
    game.wait(0.3f);  // a drop that snapped has slid into its slots
    const eng::Vec2 dropped = joint->getPosition();
    game.move(game.toScene(grab + (home - lifted)));
    game.up(game.toScene(grab + (home - lifted)));
    game.wait(0.5f);
    EXPECT_EQ(joint->getPosition(), dropped) << "the group moved after the back key";
    const std::vector<std::string> notes = game.posted();
    EXPECT_EQ(std::count(notes.begin(), notes.end(), NotificationNames::kClearLevel), 0) << "the level was cleared under the question";
    EXPECT_FALSE(board.isClearedLevel());
}

}  // namespace
