// The scene controller's own set-up: its children, the corner buttons and the overlay, screen
// creation, its registrations and its consistency check. On a 360 x 640 frame the visible area
// starts at x = 25.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "LayerTestSupport.h"
#include "LevelManager.h"
#include "MainScene.h"
#include "NotificationNames.h"

namespace {

using flowtest::run;

// Brings up a running scene on a 360 x 640 frame. Levels are loaded and level 0 is chosen before
// the scene is created, and the scene is run before a test touches it. The scene handle owns the
// controller; the raw pointer is only valid while something still holds it.
struct SceneStage {
    eng::Handle<eng::Scene> scene;
    MainScene* controller = nullptr;

    SceneStage() {
        flowtest::startEngine(360, 640);
        LevelManager::getInstance()->initManager();
        LevelManager::getInstance()->setCurLevel(0);
        scene = MainScene::createScene();
        eng::Engine::get().runWithScene(scene);
        // The controller is expected to be the scene's first child. If that child had another type
        // the cast would give null, which the first test asserts against.
        controller = dynamic_cast<MainScene*>(scene->getChildren().front().get());
    }
};

// 270 is 360 * 480 / 640, the part of the 480-high view that fits the frame's shape. The ASSERT
// leaves only this helper, so a calling test goes on after a null layer has been reported.
void expectFillsTheVisibleArea(const eng::Node* layer) {
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getAnchorPoint(), eng::Vec2(0, 0));
    EXPECT_EQ(layer->getContentSize(), eng::Size(270, 480));
}

TEST(MainScene, StartsWithBackgroundOverlayTitleAndMenuButton) {
    SceneStage stage;
    MainScene* scene = stage.controller;
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getChildren().front(), scene->getBackGroundLayer()) << "added first";
    EXPECT_EQ(scene->getBackGroundLayer()->getLayerType(), LayerBase::LAYER_BACKGROUND);
    expectFillsTheVisibleArea(scene->getBackGroundLayer());
    EXPECT_EQ(scene->getBackGroundLayer()->getPosition(), eng::Vec2(25, 0));

    eng::ColorLayer* overlay = scene->getOverlay();
    expectFillsTheVisibleArea(overlay);
    EXPECT_EQ(overlay->getPosition(), eng::Vec2(25, 0));
    EXPECT_EQ(overlay->getColor(), (eng::Color3{50, 50, 50}));
    EXPECT_EQ(overlay->getOpacity(), 0);
    // Order 10 lies over the corner buttons at 5 and under the level-clear popup at 20 and the
    // options and message box at 40, so dimming covers the screens but not what pops up over them.
    EXPECT_EQ(overlay->getLocalZOrder(), 10);

    MainMenuLayer* title = scene->getMainMenuLayer();
    expectFillsTheVisibleArea(title);
    EXPECT_EQ(title->getLayerType(), LayerBase::LAYER_MAINMENU);
    EXPECT_TRUE(title->getDisplay());
    // After a single frame the title already has its final position. A slide-in would still be on
    // its way here.
    flowtest::frames(1);
    EXPECT_EQ(title->getPosition(), eng::Vec2(25, 0)) << "placed at once at launch";

    // These screens are built on demand, so their slots must be null until the matching create
    // call.
    for (LayerBase* absent : std::initializer_list<LayerBase*>{
             scene->getPlayLayer(), scene->getHudLayer(), scene->getLevelLayer(),
             scene->getClearLevelLayer(), scene->getMessageBoxLayer(), scene->getGameMenuLayer()})
        EXPECT_EQ(absent, nullptr);
}

TEST(MainScene, CornerButtonsSitInTheTopCorners) {
    SceneStage stage;
    MenuButtonNode* menu = stage.controller->getMenuButton();
    IconButtonNode* back = stage.controller->getExitButton();
    ASSERT_TRUE(menu && back);
    // s = 0.07 of the visible height.
    const float s = 0.07f * 480;
    // s is 33.6, so the menu button is 31.92 wide and the back button, at the full s, slightly
    // larger. Both centres are inset by 0.8 s = 26.88 from the side and the top, not by a share of
    // their own size.
    EXPECT_EQ(menu->getContentSize(), eng::Size(0.95f * s, 0.95f * s));
    EXPECT_FLOAT_EQ(menu->getPositionX(), 25 + 270 - 0.8f * s);
    EXPECT_FLOAT_EQ(menu->getPositionY(), 480 - 0.8f * s);
    EXPECT_EQ(menu->getLocalZOrder(), 5);
    EXPECT_NE(menu->getFrontSprite(), nullptr) << "turning from the start";

    EXPECT_EQ(back->getContentSize(), eng::Size(s, s));
    EXPECT_FLOAT_EQ(back->getPositionX(), 25 + 0.8f * s);
    // Half its own height above the top edge at 480, which gives 496.8, so its lower edge just
    // touches the edge and nothing shows.
    EXPECT_FLOAT_EQ(back->getPositionY(), 480 + 0.5f * s) << "hidden above the screen at once";
    EXPECT_EQ(back->getButtonType(), IconButtonNode::ICON_LEVEL_PREV);
    EXPECT_NE(back->getFrameSprite(), nullptr);
    EXPECT_EQ(back->getLocalZOrder(), 5);

    stage.controller->onShowExitButton();
    stage.controller->onHideMenuButton();
    run(0.3f);
    EXPECT_FLOAT_EQ(back->getPositionY(), 480 - 0.8f * s);
    // The hidden height uses the menu button's own size: 480 + 0.5 * 31.92 = 495.96.
    EXPECT_FLOAT_EQ(menu->getPositionY(), 480 + 0.5f * 0.95f * s);
    EXPECT_FLOAT_EQ(back->getPositionX(), 25 + 0.8f * s) << "x never changes";

    stage.controller->onShowMenuButton();
    run(0.1f);
    // The show move is a third of the way through. If the hide were added beside it, two actions
    // would pull the button in opposite directions.
    stage.controller->onHideMenuButton();  // a new move replaces the running one
    EXPECT_EQ(menu->getNumberOfRunningActions(), 1);
    // With true the button jumps to its hidden place in the same call, leaving no action behind;
    // with false it slides, as the curve test below uses it.
    stage.controller->onHideExitButton(true);
    EXPECT_FLOAT_EQ(back->getPositionY(), 480 + 0.5f * s);
    EXPECT_EQ(back->getNumberOfRunningActions(), 0);
}

TEST(MainScene, CornerButtonsMoveOnTheirOwnCurves) {
    // Half-way through the 0.3 s move an ease-out has covered most of its way, an ease-in little
    // of it. Only the menu button leaves on an ease-in; the back button leaves as it comes.
    struct MoveCase {
        const char* name;
        // Brings the button to the end of the path from which the tested move starts. The menu
        // button begins on screen and the back button hidden, so only "menu button in" and "back
        // button out" need a move first.
        void (*prepare)(MainScene&);
        void (*move)(MainScene&);
        // Reads the button from the scene that each case builds anew. Lambdas without captures
        // convert to these plain function pointers.
        eng::Node* (*button)(const MainScene&);
        bool easesOut;
    };
    auto menuOf = [](const MainScene& s) -> eng::Node* { return s.getMenuButton(); };
    auto backOf = [](const MainScene& s) -> eng::Node* { return s.getExitButton(); };
    const MoveCase cases[] = {
        {"menu button in", [](MainScene& s) { s.onHideMenuButton(); run(0.3f); },
         [](MainScene& s) { s.onShowMenuButton(); }, menuOf, true},
        {"menu button out", [](MainScene&) {}, [](MainScene& s) { s.onHideMenuButton(); }, menuOf, false},
        {"back button in", [](MainScene&) {}, [](MainScene& s) { s.onShowExitButton(); }, backOf, true},
        {"back button out", [](MainScene& s) { s.onShowExitButton(); run(0.3f); },
         [](MainScene& s) { s.onHideExitButton(false); }, backOf, true},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        SceneStage stage;
        MainScene& scene = *stage.controller;
        c.prepare(scene);
        const float from = c.button(scene)->getPositionY();
        c.move(scene);
        // Nine frames at 60 a second are 0.15 s, exactly half of the 0.3 s move.
        flowtest::frames(9);
        const float midway = c.button(scene)->getPositionY();
        // Longer than the 0.15 s still to go, so the button is at rest when its end position is
        // read.
        run(0.3f);
        const float to = c.button(scene)->getPositionY();
        // Makes sure that there was a real move before dividing by its length. The full travel is
        // about 43: 0.8 s + 0.475 s = 42.84 for the menu button and 1.3 s = 43.68 for the back
        // button.
        ASSERT_GT(std::abs(to - from), 10.0f);
        // Both differences carry the same sign, so the share comes out positive for moves up and
        // down alike. A linear move would give 0.5 and fail either limit.
        const float progress = (midway - from) / (to - from);
        if (c.easesOut) {
            EXPECT_GT(progress, 0.6f);
        } else {
            EXPECT_LT(progress, 0.4f);
        }
    }
}

TEST(MainScene, OverlayDimsAndClears) {
    SceneStage stage;
    stage.controller->onShowOverlay();
    run(0.3f);
    EXPECT_EQ(stage.controller->getOverlay()->getOpacity(), 150);
    stage.controller->onHideOverlay();
    // Stops half-way through the clearing fade, so the next show call meets a running action and
    // has to replace it. Two fades left together would both set the opacity.
    run(0.15f);
    stage.controller->onShowOverlay();
    EXPECT_EQ(stage.controller->getOverlay()->getNumberOfRunningActions(), 1);
    stage.controller->onHideOverlay();
    run(0.3f);
    EXPECT_EQ(stage.controller->getOverlay()->getOpacity(), 0);
}

TEST(MainScene, CreationReplacesAScreenStillInItsSlot) {
    SceneStage stage;
    LevelManager::getInstance()->setCurLevel(5);
    stage.controller->onCreatePlayLayer();
    // The extra handle keeps the first layer alive after the controller drops it, so that its
    // parent and actions can still be inspected.
    eng::Handle<PlayLayer> first(stage.controller->getPlayLayer());
    // Starts a slide whose end would normally ask for the layer's removal. The new layer must not
    // be lost to that late request, since both use the same slot.
    first->hideLayerToDown(0.3f);
    stage.controller->onCreatePlayLayer();
    EXPECT_EQ(first->getParent(), nullptr) << "removed at once";
    EXPECT_EQ(first->getNumberOfRunningActions(), 0) << "its slide was stopped";
    PlayLayer* second = stage.controller->getPlayLayer();
    ASSERT_NE(second, nullptr);
    expectFillsTheVisibleArea(second);
    EXPECT_EQ(second->getPosition(), eng::Vec2(25, 0));
    // Runs past the 0.3 s the first layer's slide would have taken, so a removal notice left over
    // from it would have cleared the slot by now.
    run(0.4f);
    EXPECT_EQ(stage.controller->getPlayLayer(), second) << "no removal notice came from the first";

    stage.controller->onRemovePlayLayer();
    stage.controller->onRemovePlayLayer();  // an empty slot is left alone
    EXPECT_EQ(stage.controller->getPlayLayer(), nullptr);
}

TEST(MainScene, ScreensGetTheirTypesAndDrawingOrder) {
    SceneStage stage;
    MainScene* scene = stage.controller;
    scene->onCreateHudLayer(7);
    scene->onCreateClearLevelLayer();
    scene->onCreateGameMenuLayer();
    scene->onShowQuitMessage();
    EXPECT_EQ(scene->getHudLayer()->getLayerType(), LayerBase::LAYER_HUD);
    EXPECT_EQ(scene->getHudLayer()->getLevelLabel()->getString(), "7");
    EXPECT_EQ(scene->getClearLevelLayer()->getLocalZOrder(), 20);
    EXPECT_EQ(scene->getGameMenuLayer()->getLocalZOrder(), 40);
    EXPECT_EQ(scene->getMessageBoxLayer()->getLocalZOrder(), 40);
    // The options and the message box share order 40. Between equals the one added later is drawn
    // later, so the message box is on top because it was created last.
    EXPECT_EQ(scene->getChildrenInDrawOrder().back(), scene->getMessageBoxLayer()) << "over the options";
}

// The check names every rule that a controller driven by hand breaks; the game itself never should.
TEST(MainScene, ConsistencyCheckNamesEachBrokenRule) {
    // One way to break the rules and the text the check must report for it. A null fault stands
    // for the healthy case, where the whole list has to be empty.
    struct RuleCase {
        const char* name;
        std::function<void(MainScene&)> breakIt;
        const char* fault;  // part of the line expected; null: no line at all
    };
    const RuleCase cases[] = {
        {"the title at launch", [](MainScene&) {}, nullptr},
        {"a second main screen", [](MainScene& s) { s.onCreateLevelLayer(); }, "2 main screens stay"},
        {"no main screen", [](MainScene& s) { s.getMainMenuLayer()->hideLayerToUp(0.3f); }, "0 main screens stay"},
        {"a HUD without a board", [](MainScene& s) { s.onCreateHudLayer(3); }, "the HUD stays without"},
        {"a popup without a board", [](MainScene& s) { s.onCreateClearLevelLayer(); },
         "the level-clear popup of level"},
        {"the back button on the title", [](MainScene& s) { s.onShowExitButton(); },
         "the back button is going on screen, the screen wants it away"},
        {"the menu button moved by hand", [](MainScene& s) { s.getMenuButton()->setPositionY(600); },
         "the menu button rests at y"},
        {"dimming with nothing up", [](MainScene& s) { s.onShowOverlay(); }, "the overlay is dimming"},
        {"dimming set by hand", [](MainScene& s) { s.getOverlay()->setOpacity(80); },
         "the overlay rests at opacity 80"},
        {"the title built again", [](MainScene& s) { s.onCreateMainMenuLayer(); },
         "the title was built again"},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        SceneStage stage;
        // Lets the launch settle for one frame, so that a reported fault comes from breakIt and
        // not from a screen still being placed.
        flowtest::frames(1);
        c.breakIt(*stage.controller);
        // Asked before another frame runs, so the check has to judge by where things are heading:
        // a title just told to slide up no longer counts as staying, and a button starting its
        // move is already "going on screen".
        const std::vector<std::string> faults = stage.controller->checkConsistency();
        // Breaking one rule may break others too, so the expected text only has to appear
        // somewhere among the faults.
        if (c.fault) EXPECT_THAT(faults, testing::Contains(testing::HasSubstr(c.fault)));
        else EXPECT_THAT(faults, testing::IsEmpty());
    }
}

TEST(MainScene, ListensOnlyWhileOnStage) {
    SceneStage stage;
    eng::Notifications& notes = eng::Engine::get().notifications();
    for (const char* name : {NotificationNames::kRemovePlay, NotificationNames::kStartGame, NotificationNames::kNextLevelDone, NotificationNames::kShowCustommessage,
                             NotificationNames::kResetProcessDone, NotificationNames::kShowMenu})
        EXPECT_EQ(notes.observerCount(name), 1) << name;
    // The controller is still held when the last count is read, so a count of 0 shows that it
    // unregistered on leaving the stage and not merely on being destroyed.
    eng::Handle<MainScene> keep(stage.controller);
    eng::Engine::get().runWithScene(eng::Scene::create());
    EXPECT_EQ(notes.observerCount(NotificationNames::kStartGame), 0);
}

TEST(MainScene, DescribeAddsTheTouchOwner) {
    // Records just the one field of interest. Starting at -1 lets a missing touchOwner show up as
    // a mismatch, while the empty overloads swallow fields of other types.
    struct Fields : eng::Describer {
        int touchOwner = -1;
        void field(const char* n, int v) override { if (std::string(n) == "touchOwner") touchOwner = v; }
        void field(const char*, bool) override {}
        void field(const char*, double) override {}
        void field(const char*, const std::string&) override {}
        void field(const char*, const std::vector<int>&) override {}
        void field(const char*, const std::vector<double>&) override {}
    };
    SceneStage stage;
    // The touch goes through the engine's input and is not released, so the menu button still owns
    // it when describe is called.
    eng::Engine::get().input().touchDown(stage.controller->getMenuButton()->getPosition());
    Fields fields;
    stage.controller->describe(fields);
    EXPECT_EQ(fields.touchOwner, MainScene::TOUCH_MENU_BUTTON);
}

}  // namespace
