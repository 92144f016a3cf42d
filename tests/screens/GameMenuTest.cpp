// The options popup: its panel geometry, the two switches, the four links, reset and close, and
// the touch rule of its entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AudioManager.h"
#include "GameConstants.h"
#include "GameMenuLayer.h"
#include "MainScene.h"
#include "MenuTestSupport.h"
#include "ServiceManager.h"
#include "NotificationNames.h"

namespace {

// The size is set before onInitialize, because the panel, lines and buttons are all placed from
// it. Stored settings have to be written earlier too, since the switches read them while being
// built.
eng::Handle<GameMenuLayer> makeMenu() {
    eng::Handle<GameMenuLayer> menu = GameMenuLayer::create();
    menutest::fitToVisibleArea(*menu);
    menu->onInitialize(LayerBase::LAYER_GAMEMENU, true);
    return menu;
}

// The box is in the space of the button's parent, the popup, which is what press expects. Points
// for the engine's input need the world box instead.
eng::Vec2 centreOf(const eng::Node* button) { return button->getBoundingBox().center(); }

// A press and release at points of the popup's own space; false when the press was not taken.
bool press(GameMenuLayer& menu, eng::Vec2 down, eng::Vec2 up) {
    if (!menu.onTouchBegin(menutest::touchIn(menu, down))) return false;
    menu.onTouchEnd(menutest::touchIn(menu, up));
    return true;
}
// Press and release fall on the same point, so the entry pressed is also the one released. The
// result only says that the press was taken, not what it did.
bool tap(GameMenuLayer& menu, const eng::Node* button) { return press(menu, centreOf(button), centreOf(button)); }

// This is a running total since the engine started, so tests compare it with the clicks expected
// so far and not with those of one tap.
int clicks() { return flowtest::soundsStarted(AudioManager::pathForSound(AudioManager::SOUND_BUTTON)); }

// The edges come out of several float products, so each is compared with a small tolerance instead
// of exactly.
void expectBox(const eng::Rect& got, const eng::Rect& want) {
    EXPECT_NEAR(got.origin.x, want.origin.x, 1e-3f);
    EXPECT_NEAR(got.origin.y, want.origin.y, 1e-3f);
    EXPECT_NEAR(got.size.width, want.size.width, 1e-3f);
    EXPECT_NEAR(got.size.height, want.size.height, 1e-3f);
}

TEST(GameMenu, PanelAndRowsFollowTheScreenWidth) {
    menutest::startEngine();
    eng::Handle<GameMenuLayer> menu = makeMenu();
    // W = 320: the panel is 320 x 352, centred on the 480 high screen.
    ASSERT_TRUE(menu->getFrameSprite());
    // The height is 1.1 x 320 = 352, which leaves (480 - 352) / 2 = 64 below the panel and puts
    // its top at 416.
    expectBox(menu->getFrameRect(), {0, 64, 320, 352});
    EXPECT_EQ(menu->getFrameSprite()->getCenterRectNormalized(), eng::Rect(0.4f, 0.4f, 0.2f, 0.2f));

    // Lines 0.6 of the panel wide (line_m 200 x 10, line_l 240 x 6, both scaled by 0.96), at 87.5 %,
    // 70 % and 20 % of the panel's height; the title line is never shown.
    const float scale = 0.6f * 320 / 200;
    struct Line { int which; float y, height; bool visible; };
    // The heights are measured from the panel's bottom: 64 + 0.875 x 352 = 372, 64 + 0.7 x 352 =
    // 310.4 and 64 + 0.2 x 352 = 134.4. The title line is placed although it stays hidden, because
    // the title and the switch row are measured from it.
    const Line lines[] = {{GameMenuLayer::LINE_TITLE, 372, 10 * scale, false},
                          {GameMenuLayer::LINE_UPPER, 310.4f, 6 * scale, true},
                          {GameMenuLayer::LINE_LOWER, 134.4f, 6 * scale, true}};
    for (const Line& l : lines) {
        SCOPED_TRACE(l.which);
        eng::Sprite* line = menu->getLine(l.which);
        ASSERT_TRUE(line);
        EXPECT_FLOAT_EQ(line->getScale(), scale);
        EXPECT_NEAR(line->getPositionY(), l.y, 1e-3f);
        EXPECT_FLOAT_EQ(line->getPositionX(), 160);
        EXPECT_EQ(line->isVisible(), l.visible);
    }
    // Lines are placed by their centres, so half their scaled height comes off: 372 - 4.8 = 367.2,
    // 310.4 - 2.88 = 307.52 and 134.4 - 2.88 = 131.52. The rows below start from these edges.
    const float titleBottom = 372 - 5 * scale, upperBottom = 310.4f - 3 * scale, lowerBottom = 134.4f - 3 * scale;

    // The title fills the band from the title line to the panel's top.
    eng::Label* title = menu->getTitleLabel();
    ASSERT_TRUE(title);
    EXPECT_EQ(title->getString(), "text_option");
    EXPECT_EQ(title->getAnchorPoint(), eng::Vec2(0, 0));
    EXPECT_NEAR(title->getPositionY(), titleBottom, 1e-3f);
    // The band is 416 - 367.2 = 48.8 high, and the font is 0.35 of that, about 17.1.
    EXPECT_NEAR(title->getDimensions().height, 416 - titleBottom, 1e-3f);
    EXPECT_NEAR(title->getFontSize(), 0.35f * (416 - titleBottom), 1e-3f);

    // Icon buttons: three quarters of the switch row; links centred in the band below the lower line.
    const float s = 0.75f * (titleBottom - upperBottom);
    const float switchY = upperBottom + (titleBottom - upperBottom) / 2;
    const float linkY = 64 + (lowerBottom - 64) / 2;
    struct Icon { const char* name; IconButtonNode* button; eng::Vec2 at; IconButtonNode::BUTTONTYPE type; bool frame; };
    // Both rows keep 1.5 s between centres, which leaves half a button free between neighbours.
    // The two switches lie 0.75 s either side of the middle, while the three links have one in the
    // middle. Close sits half a side in from the panel's right and top edges, so it fills the
    // corner exactly, and it alone has no frame.
    const Icon icons[] = {
        {"music", menu->getMusicButton(), {160 - 0.75f * s, switchY}, IconButtonNode::ICON_BGM_ON, true},
        {"sound", menu->getSoundButton(), {160 + 0.75f * s, switchY}, IconButtonNode::ICON_SFX_ON, true},
        {"share", menu->getShareButton(), {160 - 1.5f * s, linkY}, IconButtonNode::ICON_SHARE, true},
        {"rate", menu->getRateButton(), {160, linkY}, IconButtonNode::ICON_RATE, true},
        {"more", menu->getMoreButton(), {160 + 1.5f * s, linkY}, IconButtonNode::ICON_MORE, true},
        {"close", menu->getCloseButton(), {320 - 0.5f * s, 416 - 0.5f * s}, IconButtonNode::ICON_CANCEL, false},
    };
    for (const Icon& icon : icons) {
        SCOPED_TRACE(icon.name);
        ASSERT_TRUE(icon.button);
        expectBox(icon.button->getBoundingBox(), {icon.at.x - s / 2, icon.at.y - s / 2, s, s});
        EXPECT_EQ(icon.button->getButtonType(), icon.type);
        EXPECT_EQ(icon.button->getFrameSprite() != nullptr, icon.frame);
    }

    // Text entries: a fifth of their band high, feedback below reset.
    const float row = (upperBottom - lowerBottom) / 5;
    ASSERT_TRUE(menu->getFeedbackButton() && menu->getResetButton());
    expectBox(menu->getFeedbackButton()->getBoundingBox(), {0, lowerBottom + 1.5f * row, 320, row});
    expectBox(menu->getResetButton()->getBoundingBox(), {0, lowerBottom + 2.5f * row, 320, row});
    EXPECT_EQ(menu->getResetButton()->getLabel()->getString(), "text_reset");
    EXPECT_EQ(menu->getFeedbackButton()->getLabel()->getString(), "text_feedback");
}

TEST(GameMenu, MusicSwitchStopsAndRestartsTheTrackAtOnce) {
    menutest::startEngine();
    AudioManager* audio = AudioManager::getInstance();
    audio->playMusic();
    // The number is kept because a restart gives the track a new one, which is how the second half
    // tells a new voice from the old.
    const int firstTrack = audio->getMusicId();
    ASSERT_NE(firstTrack, eng::Audio::kInvalidId) << "the fixture has a track";
    eng::Handle<GameMenuLayer> menu = makeMenu();

    ASSERT_TRUE(tap(*menu, menu->getMusicButton()));
    // No frame runs between the tap and this check, so the track has to stop within the tap
    // itself.
    EXPECT_EQ(eng::Engine::get().audio().voice(firstTrack)->state, eng::Audio::Voice::State::Stopped);
    // The default passed is the opposite of the expected value, so a setting that was never
    // written fails the check instead of passing by chance.
    EXPECT_FALSE(eng::Engine::get().settings().getBool(GameConstants::kKeyEnableBgm, true));
    EXPECT_EQ(menu->getMusicButton()->getButtonType(), IconButtonNode::ICON_BGM_OFF);
    // The button's type changes at once, but its picture is exchanged with a short animation, so
    // the file name is read only after a wait.
    flowtest::run(0.4f);
    ASSERT_TRUE(menu->getMusicButton()->getIconSprite());
    EXPECT_EQ(menu->getMusicButton()->getIconSprite()->getFileName(), "icon_bgm_off.png");

    ASSERT_TRUE(tap(*menu, menu->getMusicButton()));
    EXPECT_TRUE(eng::Engine::get().settings().getBool(GameConstants::kKeyEnableBgm, false));
    // The voice is looked up again by the current number, because the first one belongs to the
    // stopped track.
    const eng::Audio::Voice* track = eng::Engine::get().audio().voice(audio->getMusicId());
    ASSERT_TRUE(track);
    EXPECT_NE(audio->getMusicId(), firstTrack);
    EXPECT_EQ(track->state, eng::Audio::Voice::State::Playing);
    EXPECT_EQ(menu->getMusicButton()->getButtonType(), IconButtonNode::ICON_BGM_ON);
    flowtest::run(0.4f);
    EXPECT_EQ(menu->getMusicButton()->getIconSprite()->getFileName(), "icon_bgm_on.png");
}

TEST(GameMenu, SoundSwitchKeepsTheClickOfItsOwnTap) {
    menutest::startEngine();
    eng::Handle<GameMenuLayer> menu = makeMenu();
    struct Step { const char* name; bool onSoundButton; int clicksAfter; bool enabledAfter; };
    // Whether a tap clicks is decided by the setting as it stood before that tap. Switching off
    // therefore still counts one click, and switching on adds none. The steps build on each other:
    // the counts are totals and the switch keeps its state from row to row.
    const Step steps[] = {
        {"switching off still clicks", true, 1, false},
        {"later taps are silent", false, 1, false},
        {"switching on is silent", true, 1, true},
        {"later taps click again", false, 2, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // The rate link stands in for any other entry.
        ASSERT_TRUE(tap(*menu, step.onSoundButton ? static_cast<eng::Node*>(menu->getSoundButton())
                                                  : menu->getRateButton()));
        EXPECT_EQ(clicks(), step.clicksAfter);
        // The default is again the opposite of what is expected, so only a stored value can pass.
        EXPECT_EQ(eng::Engine::get().settings().getBool(GameConstants::kKeyEnableSfx, !step.enabledAfter),
                  step.enabledAfter);
        EXPECT_EQ(menu->getSoundButton()->getButtonType(),
                  step.enabledAfter ? IconButtonNode::ICON_SFX_ON : IconButtonNode::ICON_SFX_OFF);
        flowtest::run(0.4f);
    }
}

TEST(GameMenu, ReopenedItShowsTheStoredSwitches) {
    menutest::startEngine();
    // Both settings are written before the menu is built, so the buttons must start in the off
    // state without a tap.
    eng::Engine::get().settings().setBool(GameConstants::kKeyEnableBgm, false);
    eng::Engine::get().settings().setBool(GameConstants::kKeyEnableSfx, false);
    eng::Handle<GameMenuLayer> menu = makeMenu();
    EXPECT_EQ(menu->getMusicButton()->getButtonType(), IconButtonNode::ICON_BGM_OFF);
    EXPECT_EQ(menu->getSoundButton()->getButtonType(), IconButtonNode::ICON_SFX_OFF);
    ASSERT_TRUE(menu->getMusicButton()->getIconSprite());
    // No time has passed since the menu was built, so the right picture must be there from the
    // start and not arrive through an exchange.
    EXPECT_EQ(menu->getMusicButton()->getIconSprite()->getFileName(), "icon_bgm_off.png");
}

TEST(GameMenu, LinksReachThePlatformSide) {
    menutest::startEngine();
    std::vector<std::string> shared;
    // This stands in for the platform's share method and collects each text. It has to be
    // registered before the share button is tapped.
    eng::Engine::get().platform().registerStaticMethod(
        GameConstants::kMainActivityClass, GameConstants::kShareMethodName, GameConstants::kShareMethodSignature,
        [&shared](const std::string& text) { shared.push_back(text); });
    eng::Handle<GameMenuLayer> menu = makeMenu();

    struct Link { const char* name; eng::Node* button; const char* opened; };
    const Link links[] = {
        {"rate", menu->getRateButton(), GameConstants::kStoreUrl},
        {"more", menu->getMoreButton(), GameConstants::kDeveloperPageUrl},
        {"feedback", menu->getFeedbackButton(), GameConstants::kHomepageUrl},
    };
    for (const Link& link : links) {
        SCOPED_TRACE(link.name);
        ASSERT_TRUE(tap(*menu, link.button));
        // Exactly one entry is expected, so a link that opens its page twice fails as well.
        EXPECT_EQ(flowtest::countLog(std::string("Open URL : ") + link.opened), 1);
    }
    ASSERT_TRUE(tap(*menu, menu->getShareButton()));
    // The size is asserted first, because reading shared[0] from an empty vector would be
    // undefined.
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0], ServiceManager::shareText());
    // One look at the end covers all four links, since nothing has emptied the list of names in
    // between.
    EXPECT_TRUE(flowtest::takePostedNames().empty()) << "the links keep the panel open";
}

TEST(GameMenu, ResetAndCloseAskTheSceneController) {
    menutest::startEngine();
    // A level other than 0 is stored, so that a reset carried out too early would show.
    LevelManager::getInstance()->setSavedLevel(9);
    eng::Handle<GameMenuLayer> menu = makeMenu();
    ASSERT_TRUE(tap(*menu, menu->getResetButton()));
    EXPECT_EQ(flowtest::takePostedNames(), std::vector<std::string>{NotificationNames::kShowResetconfirm});
    EXPECT_EQ(LevelManager::getInstance()->getSavedLevel(), 9) << "nothing is reset before the question";
    // Taking the names above emptied the list, so only the close button's name can be found here.
    // The menu still accepts a tap after reset has posted, unlike the level-clear popup.
    ASSERT_TRUE(tap(*menu, menu->getCloseButton()));
    EXPECT_EQ(flowtest::takePostedNames(), std::vector<std::string>{NotificationNames::kHideMenu});
}

TEST(GameMenu, APressThatEndsElsewhereRunsNothingAndUndimsEveryButton) {
    menutest::startEngine();
    eng::Handle<GameMenuLayer> menu = makeMenu();
    flowtest::run(0.3f);  // icons faded in
    ASSERT_TRUE(menu->onTouchBegin(menutest::touchIn(*menu, centreOf(menu->getMusicButton()))));
    // The press dims the icon gradually, so the value of 150 is read only after the animation had
    // time to finish.
    flowtest::run(0.2f);
    EXPECT_EQ(menu->getMusicButton()->getIconSprite()->getOpacity(), 150) << "pressed";
    // The release falls on the sound button, which was not pressed. Neither switch may change, and
    // the dimmed one must return to full opacity.
    menu->onTouchEnd(menutest::touchIn(*menu, centreOf(menu->getSoundButton())));
    flowtest::run(0.2f);
    EXPECT_EQ(menu->getMusicButton()->getButtonType(), IconButtonNode::ICON_BGM_ON);
    EXPECT_EQ(menu->getSoundButton()->getButtonType(), IconButtonNode::ICON_SFX_ON);
    for (IconButtonNode* button : {menu->getMusicButton(), menu->getSoundButton(), menu->getShareButton()}) {
        EXPECT_EQ(button->getIconSprite()->getOpacity(), 255);
        EXPECT_EQ(button->getFrameSprite()->getOpacity(), 255);
    }
    // The remembered entry must be cleared even when nothing ran, or a later release could still
    // refer to it.
    EXPECT_EQ(menu->getPressedEntry(), GameMenuLayer::PRESSED_NONE);

    // The first point lies above the panel's top at 416. The second lies between the switches,
    // whose inner edges are at about 148.8 and 171.2, and below the hidden title line.
    EXPECT_FALSE(menu->onTouchBegin(menutest::touchIn(*menu, {5, 470}))) << "outside every entry";
    EXPECT_FALSE(menu->onTouchBegin(menutest::touchIn(*menu, {160, 360}))) << "on the panel, between entries";
}

TEST(GameMenu, ResetAsksFirstThenResets) {
    menutest::startEngine();
    LevelManager::getInstance()->setSavedLevel(12);
    eng::Handle<eng::Scene> scene = MainScene::createScene();
    eng::Engine::get().runWithScene(scene);
    // The controller is the scene's first child, and the cast yields null if something else is
    // there.
    auto* controller = dynamic_cast<MainScene*>(scene->getChildren().front().get());
    ASSERT_TRUE(controller);
    eng::Input& input = eng::Engine::get().input();
    // A frame follows the press and the release, so that each is handled before the next step.
    // These taps pass through the engine's input instead of calling the popup directly.
    auto tapAt = [&input](eng::Vec2 p) {
        input.touchDown(p);
        flowtest::frames(1);
        input.touchUp(p);
        flowtest::frames(1);
    };

    controller->onShowMenu();
    // The popup needs time to arrive, because the button's world box is read next and would be
    // somewhere else during the slide.
    flowtest::run(0.5f);
    GameMenuLayer* menu = controller->getGameMenuLayer();
    ASSERT_TRUE(menu);
    tapAt(menu->getResetButton()->getWorldBoundingBox().center());
    flowtest::run(0.5f);
    MessageBoxLayer* box = controller->getMessageBoxLayer();
    ASSERT_TRUE(box) << "a question comes first";
    // The question is open, yet the progress is still whole; only its first button may clear it.
    EXPECT_EQ(LevelManager::getInstance()->getSavedLevel(), 12);
    ASSERT_TRUE(box->getButton1());
    tapAt(box->getButton1()->getWorldBoundingBox().center());
    EXPECT_EQ(LevelManager::getInstance()->getSavedLevel(), 0) << "confirmed, the progress is gone";
}

}  // namespace
