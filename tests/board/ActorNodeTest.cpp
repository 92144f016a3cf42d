// The actor: its picture, the frame shown for each direction, the landing squash and the fade.
#include "ActorNode.h"

#include <limits>

#include "BoardTestSupport.h"

namespace board_test {
namespace {

// Drives single actors through set-up, turning, bouncing and fading, and reads the results from
// the sprite inside the actor. makeActor gives the node its size and place before initialize picks
// the picture, then adds it to the scene, and run() moves time on so that the actions progress.
// The later tests take pictures away and use the engine log to check which fallback was taken.
class ActorNodeTest : public BoardTest {
protected:
    // An actor one slot of a 720 board wide, with the stand-in picture: four frames of 100 x 120.
    eng::Handle<ActorNode> makeActor(int type = ActorNode::ACTOR_DEFAULT, DIRTYPE dir = DIR_DOWN) {
        eng::Handle<ActorNode> actor = ActorNode::create();
        actor->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        actor->setContentSize(eng::Size(kW, kH));
        actor->setPosition(100.0f, 100.0f);
        // The cast lets a test pass numbers that are no named actor type, as a settings file
        // could.
        actor->initialize(static_cast<ActorNode::ACTORTYPE>(type), dir);
        scene->addChild(actor);
        return actor;
    }
};

TEST_F(ActorNodeTest, PictureNameCarriesTheType) {
    EXPECT_EQ(ActorNode::getFrameName(ActorNode::ACTOR_DEFAULT, DIR_LEFT), "actor_01.png");
    // The type follows a fixed "actor_0" without padding, so 12 gives "actor_012.png".
    EXPECT_EQ(ActorNode::getFrameName(static_cast<ActorNode::ACTORTYPE>(12), DIR_DOWN), "actor_012.png");
}

TEST_F(ActorNodeTest, ShowsFrameZeroStandingOnTheBottomCentre) {
    eng::Handle<ActorNode> actor = makeActor();
    const eng::Sprite* sprite = actor->getBaseSprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTextureRect(), eng::Rect(0, 0, 100, 120));
    EXPECT_EQ(sprite->getAnchorPoint(), eng::Vec2(0.5f, 0.0f));
    // The 100-wide frame is drawn 72 wide, and x = 36 is the middle of that width.
    EXPECT_FLOAT_EQ(sprite->getScale(), 0.72f);
    EXPECT_EQ(sprite->getPosition(), eng::Vec2(36.0f, 0.0f));
    EXPECT_EQ(actor->getActorType(), ActorNode::ACTOR_DEFAULT);
    EXPECT_EQ(actor->getDirType(), DIR_DOWN);
}

TEST_F(ActorNodeTest, EachDirectionShowsItsFrameAndNoneKeepsTheLast) {
    eng::Handle<ActorNode> actor = makeActor();
    struct Case { DIRTYPE dir; float frameX; };
    // DIR_NONE comes after left and after right, so keeping the last frame cannot be mistaken for
    // falling back to frame 0. The frames lie side by side, 100 apart: down, up, right, left.
    const Case cases[] = {
        {DIR_LEFT, 300.0f}, {DIR_NONE, 300.0f}, {DIR_UP, 100.0f}, {DIR_RIGHT, 200.0f},
        {DIR_NONE, 200.0f}, {DIR_DOWN, 0.0f},
    };
    for (const Case& c : cases) {
        actor->updateDir(c.dir);
        EXPECT_EQ(actor->getBaseSprite()->getTextureRect(), eng::Rect(c.frameX, 0, 100, 120)) << "direction " << c.dir;
    }
    // Turning does not change the direction kept from set-up.
    EXPECT_EQ(actor->getDirType(), DIR_DOWN);
}

TEST_F(ActorNodeTest, BounceSquashesAndRecovers) {
    eng::Handle<ActorNode> actor = makeActor();
    eng::Sprite* sprite = actor->getBaseSprite();
    actor->bounce();
    run(0.05f);
    // At the deepest point the width is 1.1 times and the height 0.75 times the resting scale:
    // 0.72 x 1.1 = 0.792 and 0.72 x 0.75 = 0.54.
    EXPECT_NEAR(sprite->getScaleX(), 0.792f, 1e-4f);
    EXPECT_NEAR(sprite->getScaleY(), 0.54f, 1e-4f);
    run(0.2f);
    EXPECT_NEAR(sprite->getScaleX(), 0.72f, 1e-4f);
    EXPECT_NEAR(sprite->getScaleY(), 0.72f, 1e-4f);
}

TEST_F(ActorNodeTest, ClearEventFadesThePicture) {
    eng::Handle<ActorNode> actor = makeActor();
    actor->clearEvent(0.5f);
    run(0.25f);
    // A linear fade would be near 127 at half time, so a value above 200 proves the easing.
    EXPECT_GT(actor->getBaseSprite()->getOpacity(), 200);  // ease-in: slow at first
    // 0.25 + 0.3 = 0.55 s, just past the 0.5 s fade.
    run(0.3f);
    EXPECT_EQ(actor->getBaseSprite()->getOpacity(), 0);
}

// The type is read from the settings file, which may hold any number.
TEST_F(ActorNodeTest, ATypeWithoutAPictureShowsTheDefaultActorAndIsLogged) {
    for (const int type : {12, 0, -3, std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(type);
        // The log is emptied on every pass so that the counts of exactly one belong to this type
        // alone.
        eng::clearLog();
        eng::Handle<ActorNode> actor = makeActor(type);
        const eng::Sprite* sprite = actor->getBaseSprite();
        ASSERT_NE(sprite, nullptr) << "an unknown type must not leave the actor invisible";
        EXPECT_EQ(sprite->getFileName(), "actor_01.png");
        EXPECT_EQ(sprite->getTextureRect(), eng::Rect(0, 0, 100, 120));
        // The requested type is kept even though the default picture stands in for it.
        EXPECT_EQ(actor->getActorType(), type);
        const std::string missing = "actor_0" + std::to_string(type) + ".png";
        EXPECT_EQ(logLinesEqualTo("could not found frame file : " + missing), 1);
        EXPECT_EQ(logLinesEqualTo("Actor type " + std::to_string(type) + " has no picture: showing the default actor"), 1);
    }
}

TEST_F(ActorNodeTest, WithoutTheDefaultPictureTheActorStillWorksInvisibly) {
    // Pointing the search path at another folder makes the default picture fail to load as well,
    // so there is nothing left to fall back on.
    eng::Engine::get().files().setSearchPaths({ISOPATH_TEST_FIXTURES "/game/empty"});
    for (const int type : {static_cast<int>(ActorNode::ACTOR_DEFAULT), 12}) {
        SCOPED_TRACE(type);
        eng::clearLog();
        eng::Handle<ActorNode> actor = makeActor(type);
        EXPECT_EQ(actor->getBaseSprite(), nullptr);
        // One line for both types: when the default itself was asked for, its failure must not be
        // logged a second time by the fallback.
        EXPECT_EQ(logLinesEqualTo("could not found frame file : actor_01.png"), 1);
        // With no sprite these calls must do nothing, and must leave neither an action nor a child
        // behind.
        actor->updateDir(DIR_LEFT);
        actor->bounce();
        actor->clearEvent(1.0f);
        EXPECT_EQ(actor->getNumberOfRunningActions(), 0);
        EXPECT_TRUE(actor->getChildren().empty());
    }
}

TEST_F(ActorNodeTest, DumpCarriesSlotAndDirection) {
    eng::Handle<ActorNode> actor = makeActor(1, DIR_LEFT);
    actor->setSlotX(3);
    actor->setSlotY(19);
    FieldRecorder fields;
    actor->describe(fields);
    EXPECT_STREQ(actor->typeName(), "ActorNode");
    EXPECT_EQ(fields.ints["slotX"], 3);
    EXPECT_EQ(fields.ints["slotY"], 19);
    EXPECT_EQ(fields.ints["dirType"], DIR_LEFT);
}

}  // namespace
}  // namespace board_test
