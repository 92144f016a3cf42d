// The play layer: the board and tutorial it builds, the reveal after its slide, touch forwarding
// and the tutorial notifications.
#include <gtest/gtest.h>

#include <optional>

#include "GroundNode.h"
#include "LayerTestSupport.h"
#include "LevelManager.h"
#include "CornerButtons.h"
#include "PlayLayer.h"
#include "TileNode.h"
#include "TutorialNode.h"
#include "eng/Random.h"
#include "NotificationNames.h"

namespace {

using flowtest::run;
using flowtest::touchAt;

// Each test builds a PlayStage for one level, which sets the level in LevelManager before the
// layer is initialized, and then drives the layer through slides, touches and tutorial calls.
// Results are read from the board and tutorial nodes, from the posted notifications and from the
// log. Notifications and log lines pile up until they are taken or cleared, so tests that compare
// them exactly drop the earlier ones first. Animations move only while run() passes frames, and a
// test that drags tiles calls reveal() beforehand.
struct PlayStage {
    eng::Handle<eng::Scene> scene = eng::Scene::create();
    eng::Handle<PlayLayer> play;

    explicit PlayStage(int level) {
        // A fixed seed makes whatever the set-up draws at random the same in each run.
        eng::seedRandom(3);
        LevelManager::getInstance()->initManager();
        // onInitialize is given no level number, so the current level must be set before the layer
        // builds its board.
        LevelManager::getInstance()->setCurLevel(level);
        eng::Engine::get().runWithScene(scene);
        play = PlayLayer::create();
        play->setAnchorPoint({0, 0});
        play->setContentSize({320, 480});
        play->onInitialize(LayerBase::LAYER_PLAY);
        scene->addChild(play);
    }
    // Slides in and waits for the tiles to land.
    void reveal() {
        play->showLayerFromDown(0.3f);
        // The slide takes 0.3 s, which leaves 1.7 s for the tiles to land.
        run(2.0f);
        // What the slide and the reveal posted and logged is dropped, so later checks see only
        // what the test itself causes.
        flowtest::takePostedNames();
        eng::clearLog();
    }
    // A point, in the layer's space, that lifts a movable group.
    std::optional<eng::Vec2> grabPoint() const {
        GroundNode* board = play->getGroundNode();
        // Tile positions are in the board's space; adding the lower left corner of the board's box
        // turns them into the layer's space, which onTouchBegin expects.
        eng::Vec2 origin = board->getBoundingBox().origin;
        eng::Size slot = board->getTileSize();
        for (const auto& tile : board->getMovableTiles()) {
            // Tries three heights above the tile's centre, as parts of a slot's height. The
            // collision test uses board space, so the origin is added only to the point returned.
            for (float up : {0.25f, 0.1f, 0.4f}) {
                eng::Vec2 p = tile->getPosition() + eng::Vec2(0, up * slot.height);
                if (tile->isCollide(p)) return origin + p;
            }
        }
        return std::nullopt;
    }
};

// The board stands between the corner buttons' band at the top and the help controls' band at
// the bottom: centred and as wide as the screen where it has the room (a tall phone), narrower
// where the screen is short (the design's own 2:3).
TEST(PlayLayer, BoardKeepsBetweenTheBandsAndTheTutorialCoversIt) {
    flowtest::startEngine();
    PlayStage stage(1);
    GroundNode* board = stage.play->getGroundNode();
    TutorialNode* tutorial = stage.play->getTutorialNode();
    ASSERT_TRUE(board && tutorial);
    EXPECT_EQ(stage.play->getLayerType(), LayerBase::LAYER_PLAY);
    const eng::Size screen = stage.play->getContentSize();
    const float band = CornerButtons::bandHeight(screen.height);
    EXPECT_EQ(board->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    EXPECT_EQ(board->getPositionX(), screen.width * 0.5f);
    EXPECT_LE(board->getBoundingBox().getMaxY(), screen.height - band + 1e-3f);
    EXPECT_GE(board->getBoundingBox().getMinY(), band - 1e-3f);
    EXPECT_LT(board->getContentSize().width, screen.width) << "a 2:3 screen is too short for a board as wide";
    // With equal boxes, a position in the board's space marks the same spot in the tutorial's.
    EXPECT_EQ(tutorial->getBoundingBox(), board->getBoundingBox());
    EXPECT_EQ(tutorial->getLocalZOrder(), 10);
    EXPECT_EQ(tutorial->getCommentNumber(), 1);
    EXPECT_EQ(tutorial->getPlayLayer(), stage.play.get());
    // The layer hands on the board's own tutorial points; once the board is removed they become
    // zero vectors, as a later test checks.
    EXPECT_EQ(stage.play->getTutBeginPos(), board->getTutBeginPos());
    EXPECT_EQ(stage.play->getTutEndPos(), board->getTutEndPos());
}

TEST(PlayLayer, OnlyTheTeachingLevelsGetATutorial) {
    flowtest::startEngine();
    // The list takes both sides of each limit: 4 and 5, then 30, 31 and 32, with 113 as a level
    // far beyond them.
    for (int level : {1, 2, 3, 4, 5, 30, 31, 32, 113}) {
        SCOPED_TRACE(level);
        PlayStage stage(level);
        bool teaches = level <= 4 || level == 31;
        EXPECT_EQ(stage.play->getTutorialNode() != nullptr, teaches);
        EXPECT_EQ(PlayLayer::isTutorialLevel(level), teaches);

        // Clears what building the stage posted, so the exact comparison below covers
        // readyForTutorial alone.
        flowtest::takePostedNames();
        stage.play->readyForTutorial(level);
        std::vector<std::string> shown = flowtest::takePostedNames();
        EXPECT_EQ(shown, teaches ? std::vector<std::string>{NotificationNames::kShowTutorial} : std::vector<std::string>{});

        stage.play->doneForTutorial();
        EXPECT_EQ(flowtest::takePostedNames(), std::vector<std::string>{NotificationNames::kHideTutorial}) << "on every level";
    }
}

TEST(PlayLayer, ShowTutorialCarriesTheLevelAndShowsTheComment) {
    flowtest::startEngine();
    PlayStage stage(31);
    eng::Engine::get().notifications().takePosted();
    stage.play->readyForTutorial(31);
    // Takes the whole records rather than just the names, because the level travels in the object.
    auto posted = eng::Engine::get().notifications().takePosted();
    ASSERT_EQ(posted.size(), 1u);
    // Must hold before the next line, as std::get throws when the variant holds another type.
    ASSERT_TRUE(eng::hasInt(posted[0].object));
    EXPECT_EQ(std::get<int>(posted[0].object), 31);
    // Time for the comment to fade in; the 0.2 s run further down does the same for fading out.
    run(0.5f);
    EXPECT_EQ(stage.play->getTutorialNode()->getCommentLabel()->getOpacity(), 255);
    EXPECT_EQ(stage.play->getTutorialNode()->getCommentLabel()->getString(), "tutorial_31");

    stage.play->doneForTutorial();
    run(0.2f);
    EXPECT_EQ(stage.play->getTutorialNode()->getCommentLabel()->getOpacity(), 0);
}

TEST(PlayLayer, TilesFlyInOnlyAfterTheSlideIn) {
    flowtest::startEngine();
    PlayStage stage(5);
    GroundNode* board = stage.play->getGroundNode();
    stage.play->showLayerFromDown(0.3f);
    // 0.25 s is still inside the 0.3 s slide, and the next 0.1 s passes its end. An action running
    // on the first tile is the sign that the reveal has begun.
    run(0.25f);
    EXPECT_EQ(board->getAllTiles().front()->getNumberOfRunningActions(), 0) << "still sliding";
    run(0.1f);
    EXPECT_GT(board->getAllTiles().front()->getNumberOfRunningActions(), 0) << "the reveal started";
    run(1.6f);
    std::vector<std::string> posted = flowtest::takePostedNames();
    // Nothing was taken earlier in this test, so the count covers it from the set-up on: one post
    // in all, and none before the tiles have landed.
    EXPECT_EQ(std::count(posted.begin(), posted.end(), NotificationNames::kNextLevelDone), 1);
}

TEST(PlayLayer, TouchReachesTheBoardOnlyWhenItLiftsAGroup) {
    flowtest::startEngine();
    PlayStage stage(5);
    stage.reveal();

    // Far below the board: refused, and neither move nor end is passed on.
    EXPECT_FALSE(stage.play->onTouchBegin(touchAt({160, 5})));
    EXPECT_EQ(stage.play->getTouchState(), 0);
    // The layer itself still gets the move and the end after refusing the begin. It has to swallow
    // them, which the picked group of 0 and the empty log confirm.
    stage.play->onTouchMove(touchAt({170, 5}));
    stage.play->onTouchEnd(touchAt({170, 5}));
    EXPECT_EQ(stage.play->getGroundNode()->getPickedGroup(), 0);
    EXPECT_TRUE(eng::logHistory().empty()) << "the board saw no stray end";

    std::optional<eng::Vec2> grab = stage.grabPoint();
    ASSERT_TRUE(grab);
    ASSERT_TRUE(stage.play->onTouchBegin(touchAt(*grab)));
    EXPECT_EQ(stage.play->getTouchState(), PlayLayer::kTouchDragging);
    // Which group is lifted depends on the first tile that offers a point, so the test asks only
    // for a group other than 0.
    int group = stage.play->getGroundNode()->getPickedGroup();
    EXPECT_NE(group, 0);
    stage.play->onTouchMove(touchAt(*grab + eng::Vec2(0, 20)));
    stage.play->onTouchEnd(touchAt(*grab + eng::Vec2(0, 20)));
    EXPECT_EQ(stage.play->getTouchState(), 0);
}

TEST(PlayLayer, TouchEndWithoutBoardStillResetsTheState) {
    flowtest::startEngine();
    PlayStage stage(5);
    stage.reveal();
    std::optional<eng::Vec2> grab = stage.grabPoint();
    ASSERT_TRUE(grab);
    ASSERT_TRUE(stage.play->onTouchBegin(touchAt(*grab)));
    // Takes the board away in the middle of a drag. The end then has no board to go to, but the
    // state must still return to 0, or the layer would stay in its dragging state.
    stage.play->removeGroundNode();
    stage.play->onTouchEnd(touchAt(*grab));
    EXPECT_EQ(stage.play->getTouchState(), 0);
    EXPECT_EQ(stage.play->getTutBeginPos(), eng::Vec2());
    EXPECT_EQ(stage.play->getTutEndPos(), eng::Vec2());
    EXPECT_FALSE(stage.play->onTouchBegin(touchAt(*grab)));
}

TEST(PlayLayer, NextLevelRebuildsBoardAndTutorialAndRevealsAtOnce) {
    flowtest::startEngine();
    PlayStage stage(1);
    stage.reveal();
    // Makes the old comment visible first, so that an opacity of 0 after nextLevel can only come
    // from a new tutorial node.
    stage.play->readyForTutorial(1);
    run(0.5f);
    // Held, so the new ones cannot take their addresses.
    eng::Handle<GroundNode> oldBoard(stage.play->getGroundNode());
    eng::Handle<TutorialNode> oldTutorial(stage.play->getTutorialNode());

    stage.play->nextLevel();  // a retry: the current level is unchanged
    GroundNode* board = stage.play->getGroundNode();
    TutorialNode* tutorial = stage.play->getTutorialNode();
    ASSERT_TRUE(board && tutorial);
    EXPECT_NE(board, oldBoard.get());
    EXPECT_NE(tutorial, oldTutorial.get());
    EXPECT_EQ(oldBoard->getParent(), nullptr);
    // Exactly the new board and the new tutorial: the old pair has left the layer, although the
    // handles above keep both alive.
    EXPECT_EQ(stage.play->getChildren().size(), 2u);
    EXPECT_EQ(tutorial->getCommentLabel()->getOpacity(), 0) << "fresh and invisible";
    EXPECT_GT(board->getAllTiles().front()->getNumberOfRunningActions(), 0) << "no slide precedes it";

    // Level 5 has no tutorial, so the rebuild must drop the old one without a replacement and
    // leave the board as the only child.
    LevelManager::getInstance()->setCurLevel(5);
    stage.play->nextLevel();
    EXPECT_EQ(stage.play->getTutorialNode(), nullptr);
    EXPECT_EQ(stage.play->getChildren().size(), 1u);
}

}  // namespace
