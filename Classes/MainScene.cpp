/*
 * Controls which screens exist, how they slide in and out and which of them gets a touch. Each
 * screen sits in a handle slot, and the code decides what to do next by looking at which slots are
 * filled, not by a separate state value. Requests come in as named notifications, observed between
 * onEnter and onExit; a screen that slides out keeps its slot until its REMOVE_ note arrives or a
 * new one replaces it. A touch gets its owner when it begins and keeps it until it ends. A new
 * frame size is noted at once but laid out later, from update, when a single screen is at rest.
 */
#include "MainScene.h"

#include "AudioManager.h"
#include "LevelManager.h"
#include "ServiceManager.h"
#include "StringManager.h"
#include "eng/Actions.h"
#include "eng/Engine.h"
#include "eng/Log.h"

namespace {

// Screens' drawing order; equal values keep the order in which they were added.
constexpr int kScreenZOrder = 0;
// The corner buttons lie below the overlay and are dimmed with the screens, while the
// cleared-level popup and the dialogs lie above it. These values govern drawing; who gets a touch
// is decided by the order of the tests in onTouchBegan.
constexpr int kCornerButtonZOrder = 5;
constexpr int kOverlayZOrder = 10;
constexpr int kClearLevelZOrder = 20;
constexpr int kPopupZOrder = 40;

constexpr eng::Color4 kOverlayColor{50, 50, 50, 255};
// Out of 255, so the dimmed overlay covers about 59 percent.
constexpr uint8_t kOverlayDimmed = 150;
constexpr float kOverlayFadeSeconds = 0.3f;

// Corner buttons, in parts of the visible height.
constexpr float kCornerSideOfHeight = 0.07f;
constexpr float kMenuButtonOfSide = 0.95f;
constexpr float kCornerInset = 0.8f;
// A hidden corner button waits above the screen, where no touch reaches it.
constexpr float kCornerHiddenLift = 0.5f;
constexpr float kCornerMoveSeconds = 0.3f;
constexpr float kCornerEaseRate = 3.0f;

constexpr float kSlideSeconds = 0.3f;
// A window being dragged resizes the frame many times; the screens are built again once it rests.
constexpr float kResizeRestSeconds = 0.25f;
// The HUD's first entrance on a visit is slower than the other slides.
constexpr float kHudFirstSlideSeconds = 1.0f;

eng::Engine& engine() { return eng::Engine::get(); }

}  // namespace

// ================================================================================================
// Creation and life cycle
// ================================================================================================

eng::Handle<eng::Scene> MainScene::createScene() {
    eng::Handle<eng::Scene> scene = eng::Scene::create();
    eng::Handle<MainScene> controller = MainScene::create();
    // The caller gets a scene even when the controller fails; it is then empty.
    if (!controller) {
        eng::log("Could not create the scene controller");
        return scene;
    }
    scene->addChild(controller);
    return scene;
}

eng::Handle<MainScene> MainScene::create() { return eng::createObject<MainScene>(); }

// The listeners and observers capture a bare this, so they must be gone before the object is. The
// input listeners, added in init, are removed just here, not in onExit.
MainScene::~MainScene() {
    engine().notifications().removeAllObservers(this);
    engine().input().removeListeners(this);
}

bool MainScene::init() {
    if (!eng::Node::init()) return false;
    // The first screens are built before input is connected, so a touch or key handler finds the
    // slots already set up.
    initialize();
    initTouchEvent();
    initKeyboardEvent();
    ServiceManager::getInstance()->connectGame();
    AudioManager::getInstance()->playMusic();
    scheduleUpdate();
    return true;
}

void MainScene::onEnter() {
    eng::Node::onEnter();
    // Registered on entering and not in init, so that a scene which leaves and comes back observes
    // its notes again; onExit drops them.
    registerNotifications();
}

void MainScene::onExit() {
    engine().notifications().removeAllObservers(this);
    eng::Node::onExit();
}

// The only per-frame work: a layout that waits for a new frame size.
void MainScene::update(float dt) {
    if (!layoutPending) return;
    secondsSinceResize += dt;
    // The time counts from the latest resize, since onFrameResized sets it back to zero. If the
    // screens are not at rest by then, the layout stays pending and is tried again on later
    // frames.
    if (secondsSinceResize >= kResizeRestSeconds && isAtRest()) layOutAgain();
}

void MainScene::initialize() {
    // The background goes first: it shares its drawing order with the screens, so adding it after
    // them would draw it over them.
    onCreateBackground();
    onCreateOverlay();
    onCreateMainMenuLayer();
    if (mainMenuLayer) mainMenuLayer->showLayerFromLeft(0.0f);
    onCreateMenuButton();
}

void MainScene::initTouchEvent() {
    eng::TouchListener listener;
    listener.began = [this](const eng::Touch& t) { return onTouchBegan(t); };
    listener.moved = [this](const eng::Touch& t) { onTouchMoved(t); };
    listener.ended = [this](const eng::Touch& t) { onTouchEnded(t); };
    engine().input().addTouchListener(this, std::move(listener));
}

void MainScene::initKeyboardEvent() {
    eng::KeyListener listener;
    listener.released = [this](eng::Key key) { onKeyReleased(key); };
    engine().input().addKeyListener(this, std::move(listener));
}

void MainScene::registerNotifications() {
    using Handler = void (MainScene::*)(const eng::NoteObject&);
    // One row ties a note's name to its handler. The handlers share a signature, and those that
    // need no payload ignore the object, so a new note needs just a new row.
    struct Entry { const char* name; Handler handler; };
    static constexpr Entry kEntries[] = {
        {"REMOVE_MAINMENU", &MainScene::onRemoveMainMenuLayer},
        {"REMOVE_PLAY", &MainScene::onRemovePlayLayer},
        {"REMOVE_HUD", &MainScene::onRemoveHudLayer},
        {"REMOVE_MESSAGEBOX", &MainScene::onRemoveMessageBoxLayer},
        {"REMOVE_GAMEMENU", &MainScene::onRemoveGameMenuLayer},
        {"REMOVE_LEVEL", &MainScene::onRemoveLevelLayer},
        {"REMOVE_CLEARLEVEL", &MainScene::onRemoveClearLevelLayer},
        {"SHOW_LEVELLIST", &MainScene::onShowLevelList},
        {"SHOW_MENU", &MainScene::onShowMenu},
        {"HIDE_MENU", &MainScene::onHideMenu},
        {"SHOW_RESETCONFIRM", &MainScene::onShowResetProcessMessage},
        {"RESET_PROCESS_DONE", &MainScene::onResetProcessDone},
        {"SHOW_TUTORIAL", &MainScene::onShowTutorial},
        {"HIDE_TUTORIAL", &MainScene::onHideTutorial},
        {"START_GAME", &MainScene::onStartGame},
        {"CLEAR_LEVEL", &MainScene::onClearLevel},
        {"CLEAR_LEVEL_DONE", &MainScene::onClearLevelDone},
        {"RETRY_LEVEL", &MainScene::onReadyForRetryLevel},
        {"NEXT_LEVEL", &MainScene::onReadyForNextLevel},
        {"NEXT_LEVEL_DONE", &MainScene::onDoneForNextLevel},
        {"EXIT_GAME", &MainScene::onExitGame},
        {"SHOW_EXITCONFIRM", &MainScene::onShowExitMessage},
        {"SHOW_ALLCLEARMESSAGE", &MainScene::onShowAllClearMessage},
        {"SHOW_PREVLEVELMESSAGE", &MainScene::onShowPrevLevelMessage},
        {"SHOW_CUSTOMMESSAGE", &MainScene::onShowCustomMessage},
        {"FRAME_RESIZED", &MainScene::onFrameResized},
    };
    eng::Notifications& notes = engine().notifications();
    // Clears earlier registrations first, so that a second call does not make a handler run twice
    // for one note.
    notes.removeAllObservers(this);
    for (const Entry& entry : kEntries) {
        Handler handler = entry.handler;
        notes.addObserver(this, entry.name,
                          [this, handler](const eng::NoteObject& object) { (this->*handler)(object); });
    }
}

// ================================================================================================
// Screens
// ================================================================================================

void MainScene::fitToVisibleArea(LayerBase* layer) const {
    eng::View& view = engine().view();
    // With the anchor at the lower left corner, the visible origin can be used directly as the
    // position. The onCreate methods call this before onInitialize, so size and position are in
    // place when a screen sets itself up.
    layer->setAnchorPoint({0.0f, 0.0f});
    layer->setContentSize(view.getVisibleSize());
    layer->setPosition(view.getVisibleOrigin());
}

template <class Layer>
void MainScene::removeLayer(eng::Handle<Layer>& slot) {
    if (!slot) return;
    // Whoever is on the stack inside the screen holds its own reference; ours can go now.
    eng::Handle<Layer> leaving = std::move(slot);
    // The slot is empty before the node leaves its parent, so code set off by the removal already
    // sees the screen as gone, and a second removal returns at the top.
    slot.reset();
    leaving->removeFromParent(true);
}

void MainScene::onCreateBackground() {
    // Replaces the slot without detaching an earlier background; a caller that builds it again
    // must take the old node out first, as layOutAgain does. The same holds for the overlay and
    // the corner buttons.
    backGroundLayer = BackGroundLayer::create();
    if (!backGroundLayer) return;
    fitToVisibleArea(backGroundLayer.get());
    backGroundLayer->onInitialize(LayerBase::LAYER_BACKGROUND);
    addChild(backGroundLayer, kScreenZOrder);
}

void MainScene::onCreateOverlay() {
    eng::View& view = engine().view();
    overlay = eng::ColorLayer::create(kOverlayColor);
    if (!overlay) return;
    overlay->setAnchorPoint({0.0f, 0.0f});
    overlay->setContentSize(view.getVisibleSize());
    overlay->setPosition(view.getVisibleOrigin());
    // Starts fully transparent; onShowOverlay fades it in from there.
    overlay->setOpacity(0);
    addChild(overlay, kOverlayZOrder);
}

void MainScene::onCreateMainMenuLayer() {
    // Emptying the slot first means at most one title screen is held, even if the old one is still
    // sliding out. The other screens with a REMOVE_ note are created in the same way. A failed
    // create leaves the slot null, which is why callers test it before they slide the screen in.
    onRemoveMainMenuLayer();
    mainMenuLayer = MainMenuLayer::create();
    if (!mainMenuLayer) return;
    fitToVisibleArea(mainMenuLayer.get());
    mainMenuLayer->onInitialize(LayerBase::LAYER_MAINMENU);
    addChild(mainMenuLayer, kScreenZOrder);
}

void MainScene::onCreatePlayLayer() {
    onRemovePlayLayer();
    playLayer = PlayLayer::create();
    if (!playLayer) return;
    fitToVisibleArea(playLayer.get());
    playLayer->onInitialize(LayerBase::LAYER_PLAY);
    addChild(playLayer, kScreenZOrder);
}

void MainScene::onCreateHudLayer(int level) {
    onRemoveHudLayer();
    hudLayer = HudLayer::create();
    if (!hudLayer) return;
    fitToVisibleArea(hudLayer.get());
    hudLayer->onInitialize(LayerBase::LAYER_HUD, level);
    addChild(hudLayer, kScreenZOrder);
}

void MainScene::onCreateLevelLayer() {
    onRemoveLevelLayer();
    levelLayer = LevelLayer::create();
    if (!levelLayer) return;
    fitToVisibleArea(levelLayer.get());
    levelLayer->onInitialize(LayerBase::LAYER_LEVEL);
    addChild(levelLayer, kScreenZOrder);
}

void MainScene::onCreateClearLevelLayer() {
    onRemoveClearLevelLayer();
    clearLevelLayer = ClearLevelLayer::create();
    if (!clearLevelLayer) return;
    fitToVisibleArea(clearLevelLayer.get());
    clearLevelLayer->onInitialize(LayerBase::LAYER_CLEARLEVEL);
    addChild(clearLevelLayer, kClearLevelZOrder);
}

void MainScene::onCreateGameMenuLayer() {
    onRemoveGameMenuLayer();
    gameMenuLayer = GameMenuLayer::create();
    if (!gameMenuLayer) return;
    fitToVisibleArea(gameMenuLayer.get());
    gameMenuLayer->onInitialize(LayerBase::LAYER_GAMEMENU, true);
    addChild(gameMenuLayer, kPopupZOrder);
}

void MainScene::onCreateMenuButton() {
    eng::View& view = engine().view();
    eng::Vec2 origin = view.getVisibleOrigin();
    eng::Size size = view.getVisibleSize();
    float side = kCornerSideOfHeight * size.height;
    // The buttons are placed by their centres. With a visible height of 1000 from origin 0, side
    // is 70 and the centre lies at 1000 - 56 = 944.
    float y = origin.y + size.height - kCornerInset * side;

    menuButton = MenuButtonNode::create();
    if (menuButton) {
        menuButton->setAnchorPoint({0.5f, 0.5f});
        menuButton->setContentSize(eng::Size(kMenuButtonOfSide * side, kMenuButtonOfSide * side));
        menuButton->setPosition(origin.x + size.width - kCornerInset * side, y);
        menuButton->initialize();
        addChild(menuButton, kCornerButtonZOrder);
    }

    exitButton = IconButtonNode::create();
    if (exitButton) {
        exitButton->setAnchorPoint({0.5f, 0.5f});
        exitButton->setContentSize(eng::Size(side, side));
        exitButton->setPosition(origin.x + kCornerInset * side, y);
        exitButton->initialize(IconButtonNode::ICON_LEVEL_PREV, true);
        addChild(exitButton, kCornerButtonZOrder);
        // The exit button starts hidden because the title screen has nowhere to go back to;
        // screens that need it call onShowExitButton.
        onHideExitButton(true);
    }
}

// The removals below answer the REMOVE_ notes and are also called directly, without an object, by
// the onCreate methods. On an empty slot they do nothing.
void MainScene::onRemoveMainMenuLayer(const eng::NoteObject&) { removeLayer(mainMenuLayer); }
void MainScene::onRemovePlayLayer(const eng::NoteObject&) { removeLayer(playLayer); }
void MainScene::onRemoveHudLayer(const eng::NoteObject&) { removeLayer(hudLayer); }
void MainScene::onRemoveMessageBoxLayer(const eng::NoteObject&) { removeLayer(messageBoxLayer); }
void MainScene::onRemoveGameMenuLayer(const eng::NoteObject&) { removeLayer(gameMenuLayer); }
void MainScene::onRemoveLevelLayer(const eng::NoteObject&) { removeLayer(levelLayer); }
void MainScene::onRemoveClearLevelLayer(const eng::NoteObject&) { removeLayer(clearLevelLayer); }

// ================================================================================================
// Corner buttons and overlay
// ================================================================================================

void MainScene::moveCornerButton(eng::Node* button, float y, bool easeOutCurve) {
    // A move still running is stopped first; otherwise a show and a hide in quick succession would
    // both drive the position. The button leaves from wherever it is, and its x stays the same.
    button->stopAllActions();
    auto move = eng::MoveTo::create(kCornerMoveSeconds, {button->getPositionX(), y});
    if (easeOutCurve) button->runAction(eng::easeOut(move, kCornerEaseRate));
    else button->runAction(eng::easeIn(move, kCornerEaseRate));
}

namespace {

float shownCornerY(const eng::Node* button) {
    eng::View& view = engine().view();
    return view.getVisibleOrigin().y + view.getVisibleSize().height -
           kCornerInset * button->getContentSize().height;
}

float hiddenCornerY(const eng::Node* button) {
    // A button 70 high in a visible height of 1000 from origin 0 gets its centre at 1035, so its
    // lower edge lies exactly on the top edge of the screen.
    eng::View& view = engine().view();
    return view.getVisibleOrigin().y + view.getVisibleSize().height +
           kCornerHiddenLift * button->getContentSize().height;
}

}  // namespace

void MainScene::onShowMenuButton() {
    if (menuButton) moveCornerButton(menuButton.get(), shownCornerY(menuButton.get()), true);
}

void MainScene::onHideMenuButton() {
    if (menuButton) moveCornerButton(menuButton.get(), hiddenCornerY(menuButton.get()), false);
}

void MainScene::onShowExitButton() {
    if (exitButton) moveCornerButton(exitButton.get(), shownCornerY(exitButton.get()), true);
}

void MainScene::onHideExitButton(bool immediately) {
    if (!exitButton) return;
    if (immediately) {
        // A move still running would pull the button away from the position set next.
        exitButton->stopAllActions();
        exitButton->setPositionY(hiddenCornerY(exitButton.get()));
        return;
    }
    // Leaves with the ease-out curve, unlike the menu button.
    moveCornerButton(exitButton.get(), hiddenCornerY(exitButton.get()), true);
}

void MainScene::onShowOverlay() {
    if (!overlay) return;
    // Stopping the earlier fade lets the latest request win; the new fade starts from the opacity
    // reached so far. onHideOverlay works the same way.
    overlay->stopAllActions();
    overlay->runAction(eng::FadeTo::create(kOverlayFadeSeconds, kOverlayDimmed));
}

void MainScene::onHideOverlay() {
    if (!overlay) return;
    overlay->stopAllActions();
    overlay->runAction(eng::FadeTo::create(kOverlayFadeSeconds, 0));
}

// ================================================================================================
// Touches and the back key
// ================================================================================================

bool MainScene::onTouchBegan(const eng::Touch& touch) {
    // The candidates are asked from the front to the back, and the first to accept becomes
    // touchOwner, which routes the later moves and the end of this touch.
    if (messageBoxLayer) {
        if (messageBoxLayer->onTouchBegin(touch)) {
            touchOwner = LayerBase::LAYER_MESSAGEBOX;
            return true;
        }
        // A box on display that did not take the touch still blocks it, so nothing behind a dialog
        // reacts. When getDisplay is false the touch goes on to the candidates below. The menu
        // popup follows the same rule.
        if (messageBoxLayer->getDisplay()) return false;
    }
    if (gameMenuLayer) {
        if (gameMenuLayer->onTouchBegin(touch)) {
            touchOwner = LayerBase::LAYER_GAMEMENU;
            return true;
        }
        if (gameMenuLayer->getDisplay()) return false;
    }
    if (hudLayer && hudLayer->onTouchBegin(touch)) {
        touchOwner = LayerBase::LAYER_HUD;
        return true;
    }
    if (clearLevelLayer && clearLevelLayer->onTouchBegin(touch)) {
        touchOwner = LayerBase::LAYER_CLEARLEVEL;
        return true;
    }
    eng::Vec2 location = touch.getLocation();
    // Pressing just marks the button; its action waits for onTouchEnded, which checks the position
    // again.
    if (menuButton && menuButton->getBoundingBox().containsPoint(location)) {
        touchOwner = TOUCH_MENU_BUTTON;
        menuButton->select();
        return true;
    }
    if (exitButton && exitButton->getBoundingBox().containsPoint(location)) {
        touchOwner = TOUCH_EXIT_BUTTON;
        exitButton->select();
        return true;
    }
    // A level selection on its way out has already started a level; a second quick tap on it
    // would rebuild the play layer that is sliding in.
    if (levelLayer && !levelLayer->isLeaving() && levelLayer->onTouchBegin(touch)) {
        touchOwner = LayerBase::LAYER_LEVEL;
        return true;
    }
    if (playLayer && playLayer->onTouchBegin(touch)) {
        touchOwner = LayerBase::LAYER_PLAY;
        return true;
    }
    if (mainMenuLayer && mainMenuLayer->onTouchBegin(touch)) {
        touchOwner = LayerBase::LAYER_MAINMENU;
        return true;
    }
    // Accepted without an owner: touchOwner keeps its resting value of 0, and the end of the touch
    // falls through to the default case.
    return true;
}

void MainScene::onTouchMoved(const eng::Touch& touch) {
    // Just the play layer and the level selection follow moves. The slot is tested again because
    // the screen may have been removed since the touch began.
    if (touchOwner == LayerBase::LAYER_PLAY && playLayer) playLayer->onTouchMove(touch);
    else if (touchOwner == LayerBase::LAYER_LEVEL && levelLayer) levelLayer->onTouchMove(touch);
}

void MainScene::onTouchEnded(const eng::Touch& touch) {
    // Both buttons are released whoever owns the touch, so a pressed look cannot outlast it, even
    // when the finger has slid off.
    if (menuButton) menuButton->unselect();
    if (exitButton) exitButton->unselect();

    eng::Vec2 location = touch.getLocation();
    int owner = touchOwner;
    // Each screen is held for the call: its handlers may take it out of its slot.
    switch (owner) {
        case LayerBase::LAYER_MESSAGEBOX:
            if (eng::Handle<MessageBoxLayer> box = messageBoxLayer) box->onTouchEnd(touch);
            break;
        case LayerBase::LAYER_GAMEMENU:
            if (eng::Handle<GameMenuLayer> menu = gameMenuLayer) menu->onTouchEnd(touch);
            break;
        case LayerBase::LAYER_MAINMENU:
            if (eng::Handle<MainMenuLayer> title = mainMenuLayer) title->onTouchEnd(touch);
            break;
        case LayerBase::LAYER_PLAY:
            if (eng::Handle<PlayLayer> play = playLayer) play->onTouchEnd(touch);
            break;
        case LayerBase::LAYER_HUD:
            if (eng::Handle<HudLayer> hud = hudLayer) hud->onTouchEnd(touch);
            break;
        case LayerBase::LAYER_LEVEL:
            if (eng::Handle<LevelLayer> level = levelLayer) level->onTouchEnd(touch);
            break;
        case LayerBase::LAYER_CLEARLEVEL:
            if (eng::Handle<ClearLevelLayer> popup = clearLevelLayer) popup->onTouchEnd(touch);
            break;
        case TOUCH_MENU_BUTTON:
            // The touch must end on the button it began on; sliding off before letting go cancels
            // the action.
            if (menuButton && menuButton->getBoundingBox().containsPoint(location)) onShowMenu();
            break;
        case TOUCH_EXIT_BUTTON:
            if (exitButton && exitButton->getBoundingBox().containsPoint(location)) onExitGame();
            break;
        default:
            break;
    }
    // Cleared after the handlers have run; until then isAtRest answers false and no new layout can
    // start.
    touchOwner = 0;
}

void MainScene::onKeyReleased(eng::Key key) {
    if (key != eng::Key::Back) return;
    // Steps back by one stage, with the frontmost screen tested first: a dialog closes, the menu
    // hides, a cleared level leads to the level list, the list to the title, and a level in play
    // asks first. The list is tested before the play layer because both slots are filled while one
    // slides in and the other out.
    if (messageBoxLayer) onCloseMessageBox();
    else if (gameMenuLayer) onHideMenu();
    else if (clearLevelLayer) onExitToLevelCallback();
    else if (levelLayer) onExitToMainCallback();
    else if (playLayer) onShowExitMessage();
    else onShowQuitMessage();
}

// ================================================================================================
// Play flow
// ================================================================================================

void MainScene::onShowLevelList(const eng::NoteObject&) {
    // The title slides up as the list comes from below. Its slot stays filled until the
    // REMOVE_MAINMENU note, so for a while both screens exist.
    if (mainMenuLayer) mainMenuLayer->hideLayerToUp(kSlideSeconds);
    onCreateLevelLayer();
    if (levelLayer) levelLayer->showLayerFromDown(kSlideSeconds);
    onShowExitButton();
}

void MainScene::onShowMenu(const eng::NoteObject&) {
    onCreateGameMenuLayer();
    if (gameMenuLayer) gameMenuLayer->showLayerFromUp(kSlideSeconds);
    onShowOverlay();
    onHideMenuButton();
    onHideExitButton(false);
}

void MainScene::onHideMenu(const eng::NoteObject&) {
    // Also called by the navigation methods when no menu is open; it then just lifts the overlay
    // and brings back the corner buttons.
    if (gameMenuLayer) gameMenuLayer->hideLayerToUp(kSlideSeconds);
    onHideOverlay();
    onShowMenuButton();
    // The exit button stays away while a title screen exists. Callers that head for the title must
    // therefore create it before they call this, or the button would slide in.
    if (!mainMenuLayer) onShowExitButton();
}

void MainScene::onShowTutorial(const eng::NoteObject& object) {
    // std::get throws when the object holds another type, so the payload's type is checked first.
    // The handlers below that read a payload do the same.
    if (eng::hasInt(object) && hudLayer) hudLayer->showTutorial(std::get<int>(object));
}

void MainScene::onHideTutorial(const eng::NoteObject&) {
    if (hudLayer) hudLayer->hideTutorial();
}

void MainScene::onStartGame(const eng::NoteObject& object) {
    if (!eng::hasInt(object)) return;
    int level = std::get<int>(object);
    LevelManager* levels = LevelManager::getInstance();
    // Allows one level beyond the saved progress: with level 4 saved, 5 starts and 6 is refused
    // with a message.
    if (levels->getSavedLevel() + 1 < level) {
        eng::log("Prev level is not yet complete.");
        onShowPrevLevelMessage();
        return;
    }
    // Set before the play layer is created, because onCreatePlayLayer is given no level number.
    // The HUD is not built here; it comes with the NEXT_LEVEL_DONE note.
    levels->setCurLevel(level);
    onHideOverlay();
    if (levelLayer) levelLayer->hideLayerToUp(kSlideSeconds);
    onCreatePlayLayer();
    if (playLayer) playLayer->showLayerFromDown(kSlideSeconds);
}

void MainScene::onClearLevel(const eng::NoteObject& object) {
    if (!eng::hasInt(object)) return;
    int level = std::get<int>(object);
    // The progress is stored as soon as the level is cleared, before the popup that
    // CLEAR_LEVEL_DONE brings. Leaving from that popup therefore does not lose it.
    LevelManager::getInstance()->setSavedLevel(level);
    if (hudLayer) hudLayer->clearLevel(level);
    if (playLayer) playLayer->doneForTutorial();
    // The corner buttons stay away until onDoneForNextLevel, or one of the ways out of the level,
    // brings them back.
    onHideMenuButton();
    onHideExitButton(false);
}

void MainScene::onClearLevelDone(const eng::NoteObject& object) {
    // The number itself is not used further; a note without one is ignored.
    if (!eng::hasInt(object)) return;
    onCreateClearLevelLayer();
    if (clearLevelLayer) clearLevelLayer->showLayerFromDown(kSlideSeconds);
    onShowOverlay();
}

void MainScene::onReadyForRetryLevel(const eng::NoteObject&) {
    if (clearLevelLayer) clearLevelLayer->hideLayerToUp(kSlideSeconds);
    onHideOverlay();
    // The same call that moves on to the next level. The current level number was left unchanged,
    // and that is what makes this a retry.
    if (playLayer) playLayer->nextLevel();
}

void MainScene::onReadyForNextLevel(const eng::NoteObject&) {
    LevelManager* levels = LevelManager::getInstance();
    int next = levels->getCurLevel() + 1;
    // Levels count from 1, so the number equal to the count is still valid: with 113 levels, going
    // on from 113 gives 114 and ends here. onShowAllClearMessage then slides the popup away
    // itself.
    if (next > levels->getCount()) {
        eng::log("all level cleared!!");
        onShowAllClearMessage();
        return;
    }
    if (clearLevelLayer) clearLevelLayer->hideLayerToUp(kSlideSeconds);
    onHideOverlay();
    // The number must change before nextLevel is called, which receives no level of its own.
    levels->setCurLevel(next);
    if (playLayer) playLayer->nextLevel();
    if (backGroundLayer) backGroundLayer->updateBackground();
}

void MainScene::onDoneForNextLevel(const eng::NoteObject&) {
    int level = LevelManager::getInstance()->getCurLevel();
    // A HUD still there from the previous level just gets the new number. On the first level of a
    // visit there is none, so it is built and slides in slowly.
    if (hudLayer) {
        hudLayer->updateLevel(level);
    } else {
        onCreateHudLayer(level);
        if (hudLayer) hudLayer->showLayerFromUp(kHudFirstSlideSeconds);
    }
    if (playLayer) playLayer->readyForTutorial(level);
    onShowMenuButton();
    onShowExitButton();
}

void MainScene::onExitGame(const eng::NoteObject&) {
    // With the cleared-level popup up there is nothing to lose, so the exit goes straight to the
    // level list. Otherwise the list leads to the title, and a level in play asks for confirmation
    // first.
    if (!clearLevelLayer) {
        if (levelLayer) {
            onExitToMainCallback();
            return;
        }
        if (playLayer) {
            onShowExitMessage();
            return;
        }
    }
    onExitToLevelCallback();
}

// ================================================================================================
// Navigation
// ================================================================================================

void MainScene::onExitToLevelCallback() {
    // Reached from dialog buttons as well as directly, so it closes the box itself; without a box
    // that just fades the overlay out.
    onCloseMessageBox();
    if (playLayer) playLayer->hideLayerToDown(kSlideSeconds);
    if (hudLayer) hudLayer->hideLayerToUp(kSlideSeconds);
    if (clearLevelLayer) clearLevelLayer->hideLayerToDown(kSlideSeconds);
    // Comes after the old screens have begun to leave. Their slots may still be filled at this
    // point, since sliding out does not empty them.
    onCreateLevelLayer();
    if (levelLayer) levelLayer->showLayerFromUp(kSlideSeconds);
    onShowMenuButton();
    onShowExitButton();
    onHideMenu();
}

void MainScene::onExitToMainCallback() {
    if (levelLayer) levelLayer->hideLayerToDown(kSlideSeconds);
    onCreateMainMenuLayer();
    if (mainMenuLayer) mainMenuLayer->showLayerFromUp(kSlideSeconds);
    onHideExitButton(false);
    // Must follow onCreateMainMenuLayer: onHideMenu looks at the title's slot to decide whether
    // the exit button comes back.
    onHideMenu();
}

void MainScene::onExitToForceMainCallback() {
    onCloseMessageBox();
    // Sends away whichever screens exist, so it works from any stage. onResetProcessDone uses it,
    // because a reset makes the level in play and the list out of date.
    if (playLayer) playLayer->hideLayerToDown(kSlideSeconds);
    if (hudLayer) hudLayer->hideLayerToUp(kSlideSeconds);
    if (clearLevelLayer) clearLevelLayer->hideLayerToDown(kSlideSeconds);
    if (levelLayer) levelLayer->hideLayerToDown(kSlideSeconds);
    onCreateMainMenuLayer();
    if (mainMenuLayer) mainMenuLayer->showLayerFromUp(kSlideSeconds);
    onShowMenuButton();
    onHideExitButton(false);
    onHideMenu();
}

// ================================================================================================
// Dialogs
// ================================================================================================

void MainScene::openMessageBox(int boxType, const std::string& text, std::function<void()> button1,
                               std::function<void()> button2) {
    // The new box replaces the one up; the old one's removal notice never comes.
    onRemoveMessageBoxLayer();
    // If this fails the slot is empty and nothing is shown; the callbacks are dropped and the
    // overlay is left as it was.
    messageBoxLayer = MessageBoxLayer::create();
    if (!messageBoxLayer) return;
    fitToVisibleArea(messageBoxLayer.get());
    messageBoxLayer->onInitialize(LayerBase::LAYER_MESSAGEBOX, boxType, text, std::move(button1),
                                  std::move(button2));
    addChild(messageBoxLayer, kPopupZOrder);
    // Shown after it has been added, together with the overlay. The buttons' callbacks have to
    // close the box, either directly or through a navigation method that does so.
    onShowMessageBox();
}

void MainScene::onShowResetProcessMessage(const eng::NoteObject&) {
    // Must come before the box opens: onHideMenu fades the overlay out and opening the box fades
    // it in again. The other way round, the dialog would stand on an undimmed screen.
    // onShowExitMessage keeps the same order.
    onHideMenu();
    openMessageBox(MessageBoxLayer::MSGBOX_CONFIRM_CANCEL,
                   StringManager::getInstance()->getString("message_reset"),
                   [this] { onResetProcess(); }, [this] { onCloseMessageBox(); });
}

void MainScene::onShowQuitMessage(const eng::NoteObject&) {
    openMessageBox(MessageBoxLayer::MSGBOX_CONFIRM_CANCEL,
                   StringManager::getInstance()->getString("message_quit"),
                   [this] { onQuitCallback(); }, [this] { onCloseMessageBox(); });
}

void MainScene::onShowExitMessage(const eng::NoteObject&) {
    onHideMenu();
    openMessageBox(MessageBoxLayer::MSGBOX_CONFIRM_CANCEL,
                   StringManager::getInstance()->getString("message_exit"),
                   [this] { onExitToLevelCallback(); }, [this] { onCloseMessageBox(); });
}

void MainScene::onShowAllClearMessage(const eng::NoteObject&) {
    // The popup leaves downwards to make room for the message. The single button then leads back
    // to the level list.
    if (clearLevelLayer) clearLevelLayer->hideLayerToDown(kSlideSeconds);
    openMessageBox(MessageBoxLayer::MSGBOX_CONFIRM,
                   StringManager::getInstance()->getString("message_clear_all"),
                   [this] { onExitToLevelCallback(); }, nullptr);
}

void MainScene::onShowPrevLevelMessage(const eng::NoteObject&) {
    openMessageBox(MessageBoxLayer::MSGBOX_CONFIRM,
                   StringManager::getInstance()->getString("message_clear_prevlevel"),
                   [this] { onCloseMessageBox(); }, nullptr);
}

void MainScene::onShowCustomMessage(const eng::NoteObject& object) {
    // Text from a note is shown as it comes, without a lookup in StringManager; a note that holds
    // no string is ignored.
    if (!eng::hasString(object)) return;
    openMessageBox(MessageBoxLayer::MSGBOX_CONFIRM, std::get<std::string>(object),
                   [this] { onCloseMessageBox(); }, nullptr);
}

void MainScene::onResetProcessDone(const eng::NoteObject&) {
    // Goes first because it closes the message box in the slot. Called after the message was
    // opened, it would send away the new box instead of the old one.
    onExitToForceMainCallback();
    onShowCustomMessage(StringManager::getInstance()->getString("message_reset_done"));
}

void MainScene::onShowMessageBox() {
    if (messageBoxLayer) messageBoxLayer->showLayerFromUp(kSlideSeconds);
    onShowOverlay();
}

void MainScene::onCloseMessageBox() {
    // Starts the slide but leaves the slot filled, so isAtRest stays false until the box has
    // really been removed.
    if (messageBoxLayer) messageBoxLayer->hideLayerToUp(kSlideSeconds);
    onHideOverlay();
}

// The confirmation box stays up here; the RESET_PROCESS_DONE note closes it on the way to the
// title.
void MainScene::onResetProcess() { LevelManager::getInstance()->resetProcess(); }

void MainScene::onQuitCallback() {
    onCloseMessageBox();
    engine().platform().endRun();
}

// ================================================================================================
// A new frame size
// ================================================================================================

// Until then the view keeps the old layout fitted into the new frame, so a board in play keeps
// every tile where the player left it.
void MainScene::onFrameResized(const eng::NoteObject&) {
    layoutPending = true;
    secondsSinceResize = 0.0f;
}

bool MainScene::isAtRest() const {
    // A level in play, a popup or a dialog holds the new layout back, since layOutAgain rebuilds
    // neither these nor their state.
    if (playLayer || hudLayer || clearLevelLayer || messageBoxLayer || gameMenuLayer) return false;
    // Exactly one of the title and the level list must exist. Both are there during a slide from
    // one to the other, and with neither there would be nothing to rebuild.
    if (bool(mainMenuLayer) == bool(levelLayer)) return false;
    const LayerBase* screen = mainMenuLayer ? static_cast<const LayerBase*>(mainMenuLayer.get())
                                            : static_cast<const LayerBase*>(levelLayer.get());
    return screen->getDisplay() && !screen->isLeaving() && touchOwner == 0;
}

void MainScene::layOutAgain() {
    layoutPending = false;
    // Comes before the rebuilding, because the onCreate methods take their sizes and positions
    // from the view.
    engine().view().adoptFrameLayout();
    // Remembered now because removeLayer empties the slot that tells which screen was up.
    const bool onLevelList = bool(levelLayer);
    for (eng::Node* node : {static_cast<eng::Node*>(backGroundLayer.get()), static_cast<eng::Node*>(overlay.get()),
                            static_cast<eng::Node*>(menuButton.get()), static_cast<eng::Node*>(exitButton.get())}) {
        // Detached by hand because the onCreate methods below put new nodes into these slots
        // without removing the old ones.
        if (node) node->removeFromParent(true);
    }
    // The screens go as well and are added again after the background; a screen kept in place
    // would end up drawn beneath the new one.
    removeLayer(mainMenuLayer);
    removeLayer(levelLayer);
    onCreateBackground();
    onCreateOverlay();
    if (onLevelList) {
        onCreateLevelLayer();
        // A slide time of zero puts the screen in place at once, so a resize does not replay its
        // entrance.
        if (levelLayer) levelLayer->showLayerFromDown(0.0f);
    } else {
        onCreateMainMenuLayer();
        if (mainMenuLayer) mainMenuLayer->showLayerFromLeft(0.0f);
    }
    onCreateMenuButton();
    // The new exit button was created hidden, so on the level list it has to be brought in again.
    if (onLevelList) onShowExitButton();
}

void MainScene::describe(eng::Describer& out) const {
    eng::Node::describe(out);
    // Adds the current touch's owner to the node's own description; 0 stands for no owner.
    out.field("touchOwner", touchOwner);
}
