// The screens' common base: the eight slides, the display flag, the end hooks and the removal
// notification of each screen type.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "LayerBase.h"
#include "LayerTestSupport.h"
#include "NotificationNames.h"

namespace {

using flowtest::run;

// Counts the end hooks of the slides. Each override calls the base version first, so the base's
// own work at the end of a slide stays part of what is tested, and the counters show how often
// each hook ran.
class ProbeLayer : public LayerBase {
public:
    void onShowDone() override {
        LayerBase::onShowDone();
        ++showsDone;
        // Kept so that a test can tell whether the layer had already reached its target when the
        // hook ran, not merely some time later.
        positionAtShowDone = getPosition();
    }
    void onHideDone() override {
        LayerBase::onHideDone();
        ++hidesDone;
    }
    int showsDone = 0;
    int hidesDone = 0;
    eng::Vec2 positionAtShowDone;
};

// A running scene with one probe layer in it. The handles are created before the constructor's
// body puts the scene on the engine, so startEngine has to come before a Stage is declared.
struct Stage {
    eng::Handle<eng::Scene> scene = eng::Scene::create();
    eng::Handle<ProbeLayer> layer = eng::createObject<ProbeLayer>();
    Stage() {
        eng::Engine::get().runWithScene(scene);
        scene->addChild(layer);
    }
};

struct SlideCase {
    const char* name;
    // The eight slides share one signature, so a single test body can call each through this
    // pointer to member.
    void (LayerBase::*slide)(float);
    bool show;
    // Expected start and end for a visible area of origin (25, 0) and size 270 x 480.
    eng::Vec2 from, to;
};

// Sideways positions off the screen are plus or minus the visible width, without the origin:
// showLayerFromLeft starts at -270, not at 25 - 270 = -245. Vertical slides keep x at the origin's
// 25 and move by the full height of 480.
const SlideCase kSlides[] = {
    {"showLayerFromLeft", &LayerBase::showLayerFromLeft, true, {-270, 0}, {25, 0}},
    {"showLayerFromRight", &LayerBase::showLayerFromRight, true, {270, 0}, {25, 0}},
    {"showLayerFromUp", &LayerBase::showLayerFromUp, true, {25, 480}, {25, 0}},
    {"showLayerFromDown", &LayerBase::showLayerFromDown, true, {25, -480}, {25, 0}},
    {"hideLayerToLeft", &LayerBase::hideLayerToLeft, false, {25, 0}, {-270, 0}},
    {"hideLayerToRight", &LayerBase::hideLayerToRight, false, {25, 0}, {270, 0}},
    {"hideLayerToUp", &LayerBase::hideLayerToUp, false, {25, 0}, {25, 480}},
    {"hideLayerToDown", &LayerBase::hideLayerToDown, false, {25, 0}, {25, -480}},
};

// The tolerance absorbs the rounding of positions that are computed frame by frame.
void expectAt(const eng::Node& node, eng::Vec2 p) {
    EXPECT_NEAR(node.getPositionX(), p.x, 1e-3f);
    EXPECT_NEAR(node.getPositionY(), p.y, 1e-3f);
}

TEST(LayerBase, SetUpTakesTheVisibleArea) {
    flowtest::startEngine(360, 640);
    eng::Handle<ProbeLayer> layer = eng::createObject<ProbeLayer>();
    ASSERT_TRUE(layer);
    // 640 points of height scale to 480 by 0.75, so the width of 360 becomes 270; the 50 points
    // left of a width of 320 are split into 25 on each side, which gives the origin.
    EXPECT_EQ(layer->getVisibleRect(), eng::Rect(25, 0, 270, 480));
    EXPECT_EQ(layer->getLayerType(), LayerBase::LAYER_NONE);
    EXPECT_FALSE(layer->getDisplay());
}

TEST(LayerBase, EverySlideJumpsToItsStartAndEndsAtItsTarget) {
    for (const SlideCase& c : kSlides) {
        SCOPED_TRACE(c.name);
        flowtest::startEngine(360, 640);
        Stage stage;
        stage.layer->setPosition(100, 100);  // a slide never starts from where the layer was

        (stage.layer.get()->*c.slide)(0.3f);
        // No frame has run since the call, so the jump to the start must happen inside the slide
        // method itself.
        expectAt(*stage.layer, c.from);
        EXPECT_EQ(stage.layer->getDisplay(), c.show) << "shown at once; a hide changes nothing yet";

        // 0.25 s is just short of the 0.3 s slide and the next 0.1 s takes it to 0.35 s, so the
        // two checks enclose the end without depending on the exact frame.
        run(0.25f);
        EXPECT_EQ(stage.layer->showsDone + stage.layer->hidesDone, 0);
        run(0.1f);
        expectAt(*stage.layer, c.to);
        EXPECT_EQ(stage.layer->showsDone, c.show ? 1 : 0);
        EXPECT_EQ(stage.layer->hidesDone, c.show ? 0 : 1);
        // For a show the left operand is false and this holds trivially; for a hide it demands
        // that the display flag has been cleared.
        EXPECT_FALSE(!c.show && stage.layer->getDisplay());
    }
}

TEST(LayerBase, DisplayedFromTheStartOfAShowUntilTheEndOfAHide) {
    flowtest::startEngine();
    Stage stage;
    stage.layer->showLayerFromUp(0.3f);
    // Lets the 0.3 s show finish, so that the hide below starts from a layer at rest.
    run(0.4f);
    stage.layer->hideLayerToDown(0.3f);
    run(0.25f);
    EXPECT_TRUE(stage.layer->getDisplay()) << "still sliding out";
    run(0.1f);
    EXPECT_FALSE(stage.layer->getDisplay());
}

TEST(LayerBase, ShowOfZeroLengthLandsOnTheNextFrame) {
    flowtest::startEngine();
    Stage stage;
    // Even a zero duration goes through a frame: a caller can finish its own set-up after the call
    // before onShowDone runs.
    stage.layer->showLayerFromLeft(0.0f);
    EXPECT_EQ(stage.layer->showsDone, 0) << "not within the call";
    flowtest::frames(1);
    EXPECT_EQ(stage.layer->showsDone, 1);
    expectAt(*stage.layer, {0, 0});
    // The hook must run after the final position is set, so the place recorded in it equals the
    // place where the layer rests.
    expectAt(*stage.layer, stage.layer->positionAtShowDone);
}

TEST(LayerBase, SlidesSwingPastTheirTargetAndBack) {
    flowtest::startEngine();
    Stage stage;
    stage.layer->showLayerFromDown(0.3f);
    // Lower than the start at -480, so the first frame already replaces it.
    float highest = -1000.0f;
    // 18 frames of 1/60 s are the 0.3 s of the slide; the loop ends early once the show is
    // reported done.
    for (int i = 0; i < 18 && stage.layer->showsDone == 0; ++i) {
        flowtest::frames(1);
        highest = std::max(highest, stage.layer->getPositionY());
    }
    EXPECT_GT(highest, 0.0f) << "the elastic curve overshoots the visible origin";
    // The overshoot has to stay under 4.8 points, one hundredth of the height.
    EXPECT_LT(highest, 0.01f * 480) << "one soft swing, not the rapid wobble of a short period";
    expectAt(*stage.layer, {0, 0});
}

TEST(LayerBase, ShowsArriveEarlyAndHidesLeaveLate) {
    flowtest::startEngine();
    Stage stage;
    stage.layer->showLayerFromDown(0.3f);
    // Nine frames are 0.15 s, half the slide. The layer must have covered more than 432 of its 480
    // points by then, whereas the hide below may have covered fewer than 48 in the same time. The
    // two directions therefore need different easing.
    flowtest::frames(9);
    EXPECT_GT(stage.layer->getPositionY(), -0.1f * 480) << "half-way, a show has nearly arrived";
    run(0.2f);
    stage.layer->hideLayerToDown(0.3f);
    flowtest::frames(9);
    EXPECT_GT(stage.layer->getPositionY(), -0.1f * 480) << "half-way, a hide has barely left";
    run(0.2f);
    expectAt(*stage.layer, {0, -480});
}

TEST(LayerBase, ASecondHideDuringTheSlideKeepsTheFirst) {
    flowtest::startEngine();
    Stage stage;
    stage.layer->setLayerType(LayerBase::LAYER_GAMEMENU);
    stage.layer->hideLayerToUp(0.3f);
    run(0.2f);
    const float reached = stage.layer->getPositionY();
    // Without real progress the next check would prove little, since a slide restarted from y = 0
    // would look the same as one that went on.
    ASSERT_GT(reached, 10.0f);
    stage.layer->hideLayerToUp(0.3f);  // a second back press while it slides out
    // An exact comparison is possible because no frame runs between the two readings.
    EXPECT_EQ(stage.layer->getPositionY(), reached) << "the screen jumped back on screen";
    run(0.35f);
    EXPECT_EQ(stage.layer->hidesDone, 1);
    // The whole list is compared, so a second removal for the same screen would fail here as well.
    EXPECT_EQ(flowtest::takePostedNames(), std::vector<std::string>{NotificationNames::kRemoveGamemenu});
    expectAt(*stage.layer, {0, 480});
}

TEST(LayerBase, ASecondShowDuringTheSlideKeepsTheFirst) {
    flowtest::startEngine();
    Stage stage;
    stage.layer->showLayerFromUp(0.3f);
    run(0.1f);
    const float reached = stage.layer->getPositionY();
    // The slide started at 480, so a value below 400 shows that it has moved clearly before the
    // second request.
    ASSERT_LT(reached, 400.0f);
    stage.layer->showLayerFromUp(0.3f);  // a second quick request for the same screen
    EXPECT_EQ(stage.layer->getPositionY(), reached) << "the screen went back to its start";
    // The total is now 0.35 s. The first slide ends at 0.3 s, but one restarted at 0.1 s would
    // need until 0.4 s, so the finished show below proves that the first kept its timing.
    run(0.25f);
    EXPECT_EQ(stage.layer->showsDone, 1);
    expectAt(*stage.layer, {0, 0});
}

// A slide-out that starts while the slide-in still runs replaces it; a show on a screen that
// slides out turns it back, and it is never reported removed.
TEST(LayerBase, ANewSlideReplacesTheOneUnderWay) {
    flowtest::startEngine();
    Stage stage;
    stage.layer->setLayerType(LayerBase::LAYER_LEVEL);
    stage.layer->showLayerFromUp(0.3f);
    run(0.1f);
    stage.layer->hideLayerToDown(0.3f);
    // The show was stopped, not left running beside the hide; two slides at once would both set
    // the position, and onShowDone would still fire.
    EXPECT_EQ(stage.layer->getNumberOfRunningActions(), 1);
    run(0.35f);
    EXPECT_EQ(stage.layer->showsDone, 0) << "a screen that left never finished coming in";
    EXPECT_EQ(stage.layer->hidesDone, 1);
    expectAt(*stage.layer, {0, -480});
    // Drops the removal posted by the first hide, so that the empty list checked at the end speaks
    // of the second half alone.
    flowtest::takePostedNames();

    stage.layer->showLayerFromUp(0.3f);
    run(0.1f);
    stage.layer->hideLayerToUp(0.3f);
    run(0.1f);
    // The hide is 0.1 s into its 0.3 s here. The show must cancel it together with its end hook,
    // or a screen that is coming back would be reported as removed.
    stage.layer->showLayerFromDown(0.3f);
    EXPECT_TRUE(stage.layer->getDisplay());
    EXPECT_FALSE(stage.layer->isLeaving());
    run(0.35f);
    EXPECT_EQ(stage.layer->showsDone, 1);
    // The count of 1 comes from the first half of the test.
    EXPECT_EQ(stage.layer->hidesDone, 1) << "no second removal";
    EXPECT_TRUE(flowtest::takePostedNames().empty());
    expectAt(*stage.layer, {0, 0});
}

TEST(LayerBase, HideEndPostsTheRemovalOfItsType) {
    struct RemovalCase { LayerBase::LAYERTYPE type; const char* notification; };
    // A null name stands for a type whose hide must end without a notification; these are the
    // types with no removal of their own.
    const RemovalCase cases[] = {
        {LayerBase::LAYER_NONE, nullptr},
        {LayerBase::LAYER_MESSAGEBOX, NotificationNames::kRemoveMessagebox},
        {LayerBase::LAYER_GAMEMENU, NotificationNames::kRemoveGamemenu},
        {LayerBase::LAYER_MAINMENU, NotificationNames::kRemoveMainmenu},
        {LayerBase::LAYER_PLAY, NotificationNames::kRemovePlay},
        {LayerBase::LAYER_HUD, NotificationNames::kRemoveHud},
        {LayerBase::LAYER_LEVEL, NotificationNames::kRemoveLevel},
        {LayerBase::LAYER_CLEARLEVEL, NotificationNames::kRemoveClearlevel},
        {LayerBase::LAYER_BACKGROUND, nullptr},
    };
    for (const RemovalCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        flowtest::startEngine();
        Stage stage;
        stage.layer->setLayerType(c.type);
        stage.layer->hideLayerToUp(0.3f);
        run(0.25f);
        // An owner acting on a removal posted this early would take the screen away while it is
        // still visibly sliding.
        EXPECT_TRUE(flowtest::takePostedNames().empty()) << "nothing before the slide has ended";
        run(0.1f);
        std::vector<std::string> posted = flowtest::takePostedNames();
        if (c.notification) {
            EXPECT_EQ(posted, std::vector<std::string>{c.notification});
        } else {
            EXPECT_TRUE(posted.empty());
        }
    }
}

TEST(LayerBase, RemovalHandlerMayDropTheLastReferenceToTheScreen) {
    flowtest::startEngine();
    eng::Handle<eng::Scene> scene = eng::Scene::create();
    eng::Engine::get().runWithScene(scene);
    eng::Handle<ProbeLayer> layer = eng::createObject<ProbeLayer>();
    scene->addChild(layer);
    layer->setLayerType(LayerBase::LAYER_PLAY);
    int removals = 0;
    // The address of the counter serves as the observer's identity, and the same address
    // unregisters it below. The handler empties the scene while the notification is still being
    // delivered, so the layer loses its last counted owner during the end of its own slide.
    eng::Engine::get().notifications().addObserver(&removals, NotificationNames::kRemovePlay, [&](const eng::NoteObject&) {
        ++removals;
        scene->removeAllChildren(true);
    });
    layer->hideLayerToDown(0.3f);
    // A plain pointer adds no reference. It is read once while the scene still holds the layer and
    // must not be used after the slide has ended.
    ProbeLayer* raw = layer.get();
    layer.reset();  // only the scene holds it now
    // The count of 1 is the scene's; the slide under way adds none.
    EXPECT_EQ(raw->useCount(), 1);
    run(0.4f);
    EXPECT_EQ(removals, 1);
    EXPECT_TRUE(scene->getChildren().empty());
    // The handler captures locals by reference, so it has to be gone before the test returns.
    eng::Engine::get().notifications().removeAllObservers(&removals);
}

TEST(LayerBase, DescribeAddsTypeAndDisplayFlag) {
    // Keeps the int and bool fields by name; the other overloads are empty because nothing here
    // reads those types. A name that was never described reads as 0 or false through operator[],
    // so both checks below would fail on a missing field.
    struct Fields : eng::Describer {
        std::map<std::string, int> ints;
        std::map<std::string, bool> bools;
        void field(const char* n, int v) override { ints[n] = v; }
        void field(const char* n, bool v) override { bools[n] = v; }
        void field(const char*, double) override {}
        void field(const char*, const std::string&) override {}
        void field(const char*, const std::vector<int>&) override {}
        void field(const char*, const std::vector<double>&) override {}
    };
    flowtest::startEngine();
    Stage stage;
    stage.layer->setLayerType(LayerBase::LAYER_HUD);
    stage.layer->showLayerFromUp(0.3f);
    Fields fields;
    stage.layer->describe(fields);
    // LAYER_HUD is described by its number, so reordering the enum changes this value.
    EXPECT_EQ(fields.ints["layerType"], 5);
    EXPECT_TRUE(fields.bools["displayed"]);
}

}  // namespace
