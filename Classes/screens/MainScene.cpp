/*
 * Runs the whole game as one stage: a background, a dimming and two corner buttons that are built
 * once, and screens that are created when needed, slide in, slide out and are then dropped.
 * Control arrives by notices, touches and the back key, and the handlers turn it into changes of
 * the screen slots. A slot stays filled while its screen slides out, so most handlers ask
 * isStaying() rather than whether the slot is empty. After a change of what stays, the dimming and
 * corner buttons are settled anew from the slots. The screen table decides who is asked first for
 * touches and back steps, and questions to the player are described by MessageFlow rows that
 * openMessage() carries out.
 */
#include "MainScene.h"

#include <cassert>

#include "AudioManager.h"
#include "GroundNode.h"
#include "LevelManager.h"
#include "MessageFlow.h"
#include "NotificationNames.h"
#include "ScreenSlot.h"
#include "StageCheck.h"
#include "ServiceManager.h"
#include "StringManager.h"
#include "eng/Engine.h"
#include "eng/Log.h"
#include "eng/Settings.h"

namespace {

// Drawing order of what is not a screen of the screen table (which holds the screens' own).
constexpr int kBackgroundZOrder = 0;
constexpr int kCornerButtonZOrder = 5;
// Higher than the corner buttons, so that the dimming lies over them as well as over the
// background; the screens' own orders in the table must be chosen with these values in mind.
constexpr int kOverlayZOrder = 10;

// The HUD's first entrance on a visit is slower than the other slides.
constexpr float kHudFirstSlideSeconds = 1.0f;

eng::Engine& engine() { return eng::Engine::get(); }

}  // namespace

// ================================================================================================
// Creation and life cycle
// ================================================================================================

eng::Handle<eng::Scene> MainScene::createScene() {
    // When the controller cannot be made, the caller still gets the scene, only with nothing in
    // it.
    eng::Handle<eng::Scene> scene = eng::Scene::create();
    eng::Handle<MainScene> controller = MainScene::create();
    if (!controller) {
        eng::log("Could not create the scene controller");
        return scene;
    }
    scene->addChild(controller);
    return scene;
}

eng::Handle<MainScene> MainScene::create() { return eng::createObject<MainScene>(); }

// The callbacks registered with the engine hold a bare `this`, so both kinds must be gone before
// the object is. Touch and key listeners are removed only here, since init() adds them once.
MainScene::~MainScene() {
    engine().notifications().removeAllObservers(this);
    engine().input().removeListeners(this);
}

// The stage is built before the listeners are added, so no touch or key can meet a half-built one.
// Notices are not taken up here but in onEnter().
bool MainScene::init() {
    if (!eng::Node::init()) return false;
    initialize();
    initTouchEvent();
    initKeyboardEvent();
    ServiceManager::getInstance()->connectGame();
    AudioManager::getInstance()->playMusic();
    return true;
}

void MainScene::onEnter() {
    eng::Node::onEnter();
    registerNotifications();
}

// Notices stop while the scene is off stage; the touch and key listeners stay registered. The next
// onEnter() registers the notices afresh.
void MainScene::onExit() {
    engine().notifications().removeAllObservers(this);
    eng::Node::onExit();
}

// The title is shown with a slide of zero seconds, as there is no earlier screen for it to follow.
// The later arrivals of the title, from onExitToMainCallback(), take kSlideSeconds.
void MainScene::initialize() {
    onCreateBackground();
    onCreateOverlay();
    onCreateMainMenuLayer();
    if (mainMenuLayer) mainMenuLayer->showLayerFromLeft(0.0f);
    onCreateMenuButton();
}

// The listener is registered under `this`, the key by which the destructor's removeListeners()
// finds it again; the same holds for the key listener.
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
    // Pairs a notice with the method that answers it. All handlers share one signature, so a
    // single lambda can serve the whole table, and a new notice needs only a new row.
    struct Entry { const char* name; Handler handler; };
    static constexpr Entry kEntries[] = {
        {NotificationNames::kShowLevellist, &MainScene::onShowLevelList},
        {NotificationNames::kShowMenu, &MainScene::onShowMenu},
        {NotificationNames::kHideMenu, &MainScene::onHideMenu},
        {NotificationNames::kShowResetconfirm, &MainScene::onShowResetProcessMessage},
        {NotificationNames::kResetProcessDone, &MainScene::onResetProcessDone},
        {NotificationNames::kShowTutorial, &MainScene::onShowTutorial},
        {NotificationNames::kHideTutorial, &MainScene::onHideTutorial},
        {NotificationNames::kStartGame, &MainScene::onStartGame},
        {NotificationNames::kClearLevel, &MainScene::onClearLevel},
        {NotificationNames::kClearLevelDone, &MainScene::onClearLevelDone},
        {NotificationNames::kRetryLevel, &MainScene::onReadyForRetryLevel},
        {NotificationNames::kNextLevel, &MainScene::onReadyForNextLevel},
        {NotificationNames::kNextLevelDone, &MainScene::onDoneForNextLevel},
        {NotificationNames::kExitGame, &MainScene::onExitGame},
        {NotificationNames::kShowExitconfirm, &MainScene::onShowExitMessage},
        {NotificationNames::kShowAllclearmessage, &MainScene::onShowAllClearMessage},
        {NotificationNames::kShowPrevlevelmessage, &MainScene::onShowPrevLevelMessage},
        {NotificationNames::kShowCustommessage, &MainScene::onShowCustomMessage},
        {NotificationNames::kProgressNotSaved, &MainScene::onProgressNotSaved},
        {NotificationNames::kUndoDrop, &MainScene::onUndoDrop},
        {NotificationNames::kShowHint, &MainScene::onShowHint},
        {NotificationNames::kFrameResized, &MainScene::onFrameResized},
    };
    eng::Notifications& notes = engine().notifications();
    // Starting from nothing keeps one observer per notice however often the scene is entered;
    // otherwise a handler could run twice for one notice.
    notes.removeAllObservers(this);
    // A removal notice ends a slide-out, a moment at which the stage must be consistent.
    for (const ScreenSlot& slot : screenSlots()) {
        // Copied out of the row so that the lambda owns its value. Inside it the order matters:
        // the slot is emptied first, then the rules are checked on the settled stage, and last a
        // save problem that waited for a message box to go gets its turn.
        auto remove = slot.remove;
        notes.addObserver(this, LayerBase::removalNotificationFor(slot.type), [this, remove](const eng::NoteObject&) {
            remove(*this);
            assertConsistent();
            tellWaitingSaveProblem();
        });
    }
    for (const Entry& entry : kEntries) {
        Handler handler = entry.handler;
        notes.addObserver(this, entry.name, [this, handler](const eng::NoteObject& object) { (this->*handler)(object); });
    }
}

// ================================================================================================
// Screens
// ================================================================================================

void MainScene::fitToVisibleArea(LayerBase* layer) const {
    // With the anchor at the lower-left corner, the position is simply the origin of the visible
    // area. The clip set here applies to every screen made by createScreen(); one that needs
    // another must set its own afterwards, as onCreateLevelLayer() does.
    eng::View& view = engine().view();
    layer->setAnchorPoint({0.0f, 0.0f});
    layer->setContentSize(view.getVisibleSize());
    layer->setPosition(view.getVisibleOrigin());
    layer->setClipArea(LayerBase::visibleRows());
}

template <class Layer>
void MainScene::removeLayer(eng::Handle<Layer>& slot) {
    // An empty slot is fine, so callers need not test first.
    if (!slot) return;
    // Whoever is on the stack inside the screen holds its own reference; ours can go now.
    eng::Handle<Layer> leaving = std::move(slot);
    // The slot is empty before the screen leaves its parent, so code that runs during the removal
    // finds no screen there instead of one half gone.
    slot.reset();
    leaving->removeFromParent(true);
}

template <class Layer, class... SetUp>
void MainScene::createScreen(eng::Handle<Layer>& slot, LayerBase::LAYERTYPE type, SetUp&&... setUp) {
    // `type` must have a row in the screen table, as the row is used for the drawing order without
    // a test for null.
    const ScreenSlot* row = findScreenSlot(type);
    // One that stays there should never be replaced (its slide would start again); the check
    // reports it.
    if (isStaying(slot.get())) replacedStayingScreen = row->name;
    // Whatever is left in the slot goes at once, even in the middle of its slide, so a slot never
    // has two screens on the stage. If create() then fails, the slot stays empty, which is why
    // callers test it before they show the screen.
    removeLayer(slot);
    slot = Layer::create();
    if (!slot) return;
    // Size and position are set before onInitialize(), so the screen can lay out its contents by
    // them. The extra arguments differ by screen: the level for the HUD, the box type, text and
    // two callbacks for the message box.
    fitToVisibleArea(slot.get());
    slot->onInitialize(type, std::forward<SetUp>(setUp)...);
    addChild(slot, row->zOrder);
}

// Does not go through createScreen(), because the background has no slide and is fitted to the
// frame rather than to the visible area.
void MainScene::onCreateBackground() {
    backGroundLayer = BackGroundLayer::create();
    if (!backGroundLayer) return;
    // The background fills the whole frame, the bands beside the layout too.
    backGroundLayer->fitToFrame(engine().view().getFrameArea());
    backGroundLayer->onInitialize(LayerBase::LAYER_BACKGROUND);
    addChild(backGroundLayer, kBackgroundZOrder);
}

void MainScene::onCreateOverlay() { dimming.create(*this, kOverlayZOrder); }

void MainScene::onCreateMainMenuLayer() { createScreen(mainMenuLayer, LayerBase::LAYER_MAINMENU); }
void MainScene::onCreatePlayLayer() { createScreen(playLayer, LayerBase::LAYER_PLAY); }
void MainScene::onCreateHudLayer(int level) { createScreen(hudLayer, LayerBase::LAYER_HUD, level); }
void MainScene::onCreateLevelLayer() {
    createScreen(levelLayer, LayerBase::LAYER_LEVEL);
    // Buttons wait just beyond the list's sides, and come and go there as it scrolls.
    if (levelLayer) levelLayer->setClipArea(engine().view().getVisibleArea());
}
void MainScene::onCreateClearLevelLayer() { createScreen(clearLevelLayer, LayerBase::LAYER_CLEARLEVEL); }
void MainScene::onCreateGameMenuLayer() { createScreen(gameMenuLayer, LayerBase::LAYER_GAMEMENU, true); }

// Emptying the slot here, ahead of createScreen(), also means that a box replaced on purpose is
// not recorded in replacedStayingScreen. `button2` is empty for notices that have only a confirm
// button.
void MainScene::openMessageBox(int boxType, const std::string& text, std::function<void()> button1,
                               std::function<void()> button2) {
    // The new box replaces the one up; the old one's removal notice never comes.
    onRemoveMessageBoxLayer();
    createScreen(messageBoxLayer, LayerBase::LAYER_MESSAGEBOX, boxType, text, std::move(button1), std::move(button2));
    onShowMessageBox();
}

void MainScene::onCreateMenuButton() { cornerButtons.create(*this, kCornerButtonZOrder); }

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

void MainScene::onShowMenuButton() { cornerButtons.showMenuButton(); }
void MainScene::onHideMenuButton() { cornerButtons.hideMenuButton(); }
void MainScene::onShowExitButton() { cornerButtons.showBackButton(); }
void MainScene::onHideExitButton(bool immediately) { cornerButtons.hideBackButton(immediately); }
void MainScene::onShowOverlay() { dimming.dim(); }
void MainScene::onHideOverlay() { dimming.clear(); }

// To be called after the slots or awaitingNextBoard have changed, not before: the wanted state is
// worked out from them at that moment, so a handler need not know what was showing earlier.
void MainScene::settleCornerButtons() { cornerButtons.settle(wantedCornerButtons()); }
void MainScene::settleOverlay() { dimming.settle(wantsOverlay()); }

// ================================================================================================
// Play flow
// ================================================================================================

void MainScene::onShowLevelList(const eng::NoteObject&) {
    // A second request during the title's slide-out is dropped here, because the title no longer
    // stays.
    if (!isStaying(mainMenuLayer.get())) return;
    mainMenuLayer->hideLayerToUp(kSlideSeconds);
    if (!isStaying(levelLayer.get())) {
        onCreateLevelLayer();
        if (levelLayer) levelLayer->showLayerFromDown(kSlideSeconds);
    }
    settleCornerButtons();
}

void MainScene::onShowMenu(const eng::NoteObject&) {
    // A panel that is sliding out does not count as staying, so asking for the menu again at that
    // moment replaces it with a new one.
    if (isStaying(gameMenuLayer.get())) return;
    onCreateGameMenuLayer();
    if (gameMenuLayer) gameMenuLayer->showLayerFromUp(kSlideSeconds);
    settleOverlay();
    settleCornerButtons();
}

// The corner buttons come back as the screen that stays wants them, and the dimming stays while a
// question or the level-clear popup is still up.
void MainScene::onHideMenu(const eng::NoteObject&) {
    // The panel may be absent: the exit callbacks and openMessage() also end up here, and for them
    // the two settling calls are what matters.
    if (gameMenuLayer) gameMenuLayer->hideLayerToUp(kSlideSeconds);
    settleOverlay();
    settleCornerButtons();
}

void MainScene::onShowTutorial(const eng::NoteObject& object) {
    // The payload's type is tested before std::get, which throws when the object holds something
    // else. The other handlers with a payload do the same.
    if (eng::hasInt(object) && hudLayer) hudLayer->showTutorial(std::get<int>(object));
}

void MainScene::onHideTutorial(const eng::NoteObject&) {
    if (hudLayer) hudLayer->hideTutorial();
}

void MainScene::onStartGame(const eng::NoteObject& object) {
    if (!eng::hasInt(object)) return;
    // Only a level selection that stays starts levels; one sliding out has already started one.
    if (!isStaying(levelLayer.get())) return;
    int level = std::get<int>(object);
    LevelManager* levels = LevelManager::getInstance();
    // The level after the last saved one is the highest that may start. With level 3 saved, 4
    // passes since 3 + 1 < 4 is false, while 5 brings up the notice and the selection stays.
    if (levels->getSavedLevel() + 1 < level) {
        eng::log("Prev level is not yet complete.");
        onShowPrevLevelMessage();
        return;
    }
    levels->setCurLevel(level);
    // May still be set from a board that was cleared and then left. Carried over, it would make
    // wantedCornerButtons() hide both buttons on the new board.
    awaitingNextBoard = false;
    settleOverlay();
    levelLayer->hideLayerToUp(kSlideSeconds);
    // Only the board is created here. The HUD follows in onDoneForNextLevel(), once the board's
    // notice arrives.
    onCreatePlayLayer();
    if (playLayer) playLayer->showLayerFromDown(kSlideSeconds);
}

// The board's notices are answered only while its play layer stays: a board sliding out keeps
// revealing and walking until it is removed, and what it asks for would outlive it.
void MainScene::onClearLevel(const eng::NoteObject& object) {
    if (!eng::hasInt(object)) return;
    int level = std::get<int>(object);
    // Saved before the test for a staying board, so a level cleared while its board is already
    // sliding out still counts for the player.
    LevelManager::getInstance()->setSavedLevel(level);
    if (!isStaying(playLayer.get())) return;
    if (hudLayer) hudLayer->clearLevel(level);
    playLayer->doneForTutorial();
    // From here until onDoneForNextLevel() both corner buttons are away. The flag must be set
    // before settleCornerButtons(), which reads it.
    awaitingNextBoard = true;
    settleCornerButtons();
    refreshUndo();
}

void MainScene::onClearLevelDone(const eng::NoteObject& object) {
    if (!eng::hasInt(object)) return;
    // A repeated notice while the popup stays is ignored, so its slide does not start again. The
    // level in the payload is required but not used.
    if (!isStaying(playLayer.get()) || isStaying(clearLevelLayer.get())) return;
    onCreateClearLevelLayer();
    if (clearLevelLayer) clearLevelLayer->showLayerFromDown(kSlideSeconds);
    settleOverlay();
}

void MainScene::onReadyForRetryLevel(const eng::NoteObject&) {
    // The current level is left as it is, so the call to nextLevel() below is for the same level
    // again; that is the one difference from moving on to the next.
    if (!isStaying(playLayer.get())) return;
    if (clearLevelLayer) clearLevelLayer->hideLayerToUp(kSlideSeconds);
    settleOverlay();
    playLayer->nextLevel();
}

void MainScene::onReadyForNextLevel(const eng::NoteObject&) {
    if (!isStaying(playLayer.get())) return;
    LevelManager* levels = LevelManager::getInstance();
    int next = levels->getCurLevel() + 1;
    // Levels count from 1 to getCount(). With 40 levels, clearing 39 gives 40 and play goes on;
    // clearing 40 gives 41, and the all-clear notice appears instead. The popup is not hidden in
    // that case, as openMessage() sends it off downwards.
    if (next > levels->getCount()) {
        eng::log("all level cleared!!");
        onShowAllClearMessage();
        return;
    }
    if (clearLevelLayer) clearLevelLayer->hideLayerToUp(kSlideSeconds);
    settleOverlay();
    // Neither nextLevel() nor updateBackground() is told the level, so the current level has to be
    // set before both.
    levels->setCurLevel(next);
    playLayer->nextLevel();
    if (backGroundLayer) backGroundLayer->updateBackground();
}

void MainScene::onDoneForNextLevel(const eng::NoteObject&) {
    if (!isStaying(playLayer.get())) return;
    int level = LevelManager::getInstance()->getCurLevel();
    // The first board of a visit finds no staying HUD and creates one with the slower entrance;
    // later boards only change the level it shows. A HUD still sliding out from an earlier visit
    // is replaced.
    if (isStaying(hudLayer.get())) {
        hudLayer->updateLevel(level);
    } else {
        onCreateHudLayer(level);
        if (hudLayer) hudLayer->showLayerFromUp(kHudFirstSlideSeconds);
    }
    playLayer->readyForTutorial(level);
    // Cleared before the buttons are settled, so that they come back with the new board.
    awaitingNextBoard = false;
    settleCornerButtons();
    refreshUndo();
}

// On the title there is nothing to step back to; the back button is away there.
void MainScene::onExitGame(const eng::NoteObject&) { stepBack(false); }

// ================================================================================================
// Navigation
// ================================================================================================

void MainScene::leaveBoard() {
    // Sends off what belongs to a board; the slots empty later, on the removal notices. Closing
    // the box settles the dimming while a level-clear popup may still stay, so a caller has to
    // settle it once more at its end, which both do through onHideMenu().
    onCloseMessageBox();
    if (playLayer) playLayer->hideLayerToDown(kSlideSeconds);
    if (hudLayer) hudLayer->hideLayerToUp(kSlideSeconds);
    if (clearLevelLayer) clearLevelLayer->hideLayerToDown(kSlideSeconds);
}

void MainScene::onExitToLevelCallback() {
    leaveBoard();
    // A selection that already stays is kept; creating it again would restart its slide and be
    // recorded as a replaced screen.
    if (!isStaying(levelLayer.get())) {
        onCreateLevelLayer();
        if (levelLayer) levelLayer->showLayerFromUp(kSlideSeconds);
    }
    // Comes last so that the dimming and the buttons are settled for the new arrangement of
    // screens, with the options panel leaving too if it was up.
    onHideMenu();
}

void MainScene::onExitToMainCallback() {
    if (levelLayer) levelLayer->hideLayerToDown(kSlideSeconds);
    if (!isStaying(mainMenuLayer.get())) {
        onCreateMainMenuLayer();
        if (mainMenuLayer) mainMenuLayer->showLayerFromUp(kSlideSeconds);
    }
    onHideMenu();
}

void MainScene::onExitToForceMainCallback() {
    // The board has to go first: onExitToMainCallback() handles only the level selection and the
    // title, and its final settling must already see the board leaving.
    leaveBoard();
    onExitToMainCallback();
}

void MainScene::describe(eng::Describer& out) const {
    eng::Node::describe(out);
    // Holds the type of the screen that claimed the touch, or TOUCH_MENU_BUTTON or
    // TOUCH_EXIT_BUTTON, and goes back to 0 when the touch ends.
    out.field("touchOwner", touchOwner);
}

// ================================================================================================
// Help for a stuck player: the HUD asks, the board answers
// ================================================================================================

void MainScene::onUndoDrop(const eng::NoteObject&) {
    if (isStaying(playLayer.get())) playLayer->undoLastDrop();
    refreshUndo();
}

// After every touch and every change of board: the HUD's undo is lit while a drop can be taken back.
void MainScene::refreshUndo() {
    if (!hudLayer) return;
    // No play layer, or one without a ground node, counts as nothing to undo, so the HUD's button
    // goes dark rather than keeping its last state.
    const GroundNode* board = playLayer ? playLayer->getGroundNode() : nullptr;
    hudLayer->setUndoAvailable(board && board->undoableDrops() > 0);
}

void MainScene::onShowHint(const eng::NoteObject&) {
    if (isStaying(playLayer.get())) playLayer->showHint();
}

// ================================================================================================
// Touches and the back key, by the screen table
// ================================================================================================

bool MainScene::onTouchBegan(const eng::Touch& touch) {
    // Offers the touch down the table until someone claims it. The corner buttons have no row;
    // they are asked once, just before the first row whose priority number exceeds theirs. If
    // theirs were 3 and the rows had 1, 2, 4 and 5, their turn would come between 2 and 4. This
    // relies on the table being sorted by rising touchPriority.
    bool cornersAsked = false;
    for (const ScreenSlot& slot : screenSlots()) {
        if (!cornersAsked && slot.touchPriority > kCornerButtonsTouchPriority) {
            cornersAsked = true;
            if (pressCornerButton(touch.getLocation())) return true;
        }
        // The handle keeps the screen alive during the call, even if its handler empties the slot.
        eng::Handle<LayerBase> screen(slot.screenOf(*this));
        if (!screen) continue;
        // While a popup slides out its buttons no longer answer, so a quick second tap repeats
        // nothing.
        const bool offered = slot.touches == ScreenSlot::Touches::Always || !screen->isLeaving();
        if (offered && slot.touchBegin(*screen, touch)) {
            touchOwner = slot.type;
            return true;
        }
        // A modal screen on display ends the search, so nothing beneath it can be pressed. This
        // also holds while it slides out: it is then not offered the touch itself, but still
        // shields what lies below.
        if (slot.touches == ScreenSlot::Touches::Modal && screen->getDisplay()) return false;
    }
    return true;
}

// The press only marks the button and records the owner; the action waits for the release in
// onTouchEnded().
bool MainScene::pressCornerButton(eng::Vec2 location) {
    if (cornerButtons.menuButtonHit(location)) {
        touchOwner = TOUCH_MENU_BUTTON;
        cornerButtons.menuButton()->select();
        return true;
    }
    if (cornerButtons.backButtonHit(location)) {
        touchOwner = TOUCH_EXIT_BUTTON;
        cornerButtons.backButton()->select();
        return true;
    }
    return false;
}

void MainScene::onTouchMoved(const eng::Touch& touch) {
    const ScreenSlot* slot = findScreenSlot(touchOwner);
    // The corner buttons have no row and end here. touchMove may be left out of a row, but
    // touchBegin and touchEnd are called without a test, so a row needs both.
    if (!slot || !slot->touchMove) return;
    if (eng::Handle<LayerBase> screen{slot->screenOf(*this)}) slot->touchMove(*screen, touch);
}

void MainScene::onTouchEnded(const eng::Touch& touch) {
    // Done whoever owns the touch, so a corner button does not keep its pressed look after the
    // finger has slid away.
    cornerButtons.unselect();

    eng::Vec2 location = touch.getLocation();
    const int owner = touchOwner;
    if (const ScreenSlot* slot = findScreenSlot(owner)) {
        // The screen is held for the call: its handlers may take it out of its slot.
        if (eng::Handle<LayerBase> screen{slot->screenOf(*this)}) slot->touchEnd(*screen, touch);
    } else if (owner == TOUCH_MENU_BUTTON) {
        // The button acts only if the finger is lifted over it; sliding off before letting go
        // cancels the press.
        if (cornerButtons.menuButtonUnder(location)) onShowMenu();
    } else if (owner == TOUCH_EXIT_BUTTON) {
        if (cornerButtons.backButtonUnder(location)) onExitGame();
    }
    // Released after the handlers have run. The undo state is refreshed last, because the touch
    // may just have caused a drop.
    touchOwner = 0;
    refreshUndo();
}

// The back key answers for the screens that stay: a second quick press while one screen slides
// out and the next slides in steps back from the incoming one.
void MainScene::onKeyReleased(eng::Key key) {
    if (key != eng::Key::Back) return;
    // The quit question appears only when no staying screen offers a step back.
    if (!stepBack(true)) onShowQuitMessage();
}

// Takes the first row in table order that has a back action and whose screen stays, and reports
// whether there was one. The back key passes true and may close popups; the corner button passes
// false, which skips modal rows, so it steps back from the screen beneath.
bool MainScene::stepBack(bool fromPopups) {
    for (const ScreenSlot& slot : screenSlots()) {
        if (!slot.back || !isStaying(slot.screenOf(*this))) continue;
        if (slot.touches == ScreenSlot::Touches::Modal && !fromPopups) continue;
        slot.back(*this);
        return true;
    }
    return false;
}

// ================================================================================================
// Questions and notices: one message box at a time, a new one replacing the one up
// ================================================================================================

namespace {

using Closes = MessageFlow::Closes;

// Confirming does not close this box: onResetProcess() only starts the reset, and the box goes
// when onResetProcessDone() runs. Cancelling closes it, but the options panel, sent off when the
// question opened, does not return.
constexpr MessageFlow kResetQuestion{"message_reset", MessageBoxLayer::MSGBOX_CONFIRM_CANCEL,
                                     Closes::OptionsPanel, &MainScene::onResetProcess,
                                     &MainScene::onCloseMessageBox};
constexpr MessageFlow kQuitQuestion{"message_quit", MessageBoxLayer::MSGBOX_CONFIRM_CANCEL, Closes::Nothing,
                                    &MainScene::onQuitCallback, &MainScene::onCloseMessageBox};
constexpr MessageFlow kLeaveLevelQuestion{"message_exit", MessageBoxLayer::MSGBOX_CONFIRM_CANCEL,
                                          Closes::OptionsPanel, &MainScene::onExitToLevelCallback,
                                          &MainScene::onCloseMessageBox};
// Over the level-clear popup of the last level, which leaves downwards.
constexpr MessageFlow kAllClearNotice{"message_clear_all", MessageBoxLayer::MSGBOX_CONFIRM,
                                      Closes::ClearPopup, &MainScene::onExitToLevelCallback, nullptr};
constexpr MessageFlow kPrevLevelNotice{"message_clear_prevlevel", MessageBoxLayer::MSGBOX_CONFIRM,
                                       Closes::Nothing, &MainScene::onCloseMessageBox, nullptr};
// A null text key means that the text is handed to openMessage() by the caller.
constexpr MessageFlow kTextNotice{nullptr, MessageBoxLayer::MSGBOX_CONFIRM, Closes::Nothing,
                                  &MainScene::onCloseMessageBox, nullptr};

// What the player is told when progress cannot be saved, by the store's reason.
struct SaveProblemText {
    eng::Settings::SaveProblem problem;
    const char* textKey;
};
constexpr SaveProblemText kSaveProblemTexts[] = {
    {eng::Settings::SaveProblem::DiskFull, "message_save_disk_full"},
    {eng::Settings::SaveProblem::FolderReadOnly, "message_save_read_only"},
    {eng::Settings::SaveProblem::FileUnreadable, "message_save_unreadable"},
};
constexpr const char* kSaveProblemOtherText = "message_save_failed";

// Takes an int because the notice carries the reason as one. A reason without a row in the table
// gets the general text, so a new one works before it has words of its own.
const char* saveProblemTextKey(int problem) {
    for (const SaveProblemText& row : kSaveProblemTexts) {
        if (static_cast<int>(row.problem) == problem) return row.textKey;
    }
    return kSaveProblemOtherText;
}

}  // namespace

void MainScene::onShowResetProcessMessage(const eng::NoteObject&) { openMessage(kResetQuestion); }
void MainScene::onShowQuitMessage(const eng::NoteObject&) { openMessage(kQuitQuestion); }
void MainScene::onShowExitMessage(const eng::NoteObject&) { openMessage(kLeaveLevelQuestion); }
void MainScene::onShowAllClearMessage(const eng::NoteObject&) { openMessage(kAllClearNotice); }
void MainScene::onShowPrevLevelMessage(const eng::NoteObject&) { openMessage(kPrevLevelNotice); }

void MainScene::onShowCustomMessage(const eng::NoteObject& object) {
    // An object that holds no string opens nothing.
    if (eng::hasString(object)) openMessage(kTextNotice, std::get<std::string>(object));
}

// What the flow closes leaves before the box opens. Hiding the options panel may clear the dimming
// for a moment, but openMessageBox() settles it again within the same call, now with the box
// staying.
void MainScene::openMessage(const MessageFlow& flow, const std::string& text) {
    if (flow.closes == Closes::OptionsPanel) onHideMenu();
    if (flow.closes == Closes::ClearPopup && clearLevelLayer) clearLevelLayer->hideLayerToDown(kSlideSeconds);
    // Binds a method of the scene to a button. A null method gives an empty function instead of a
    // lambda that would call through a null pointer.
    auto call = [this](MessageFlow::Callback callback) -> std::function<void()> {
        if (!callback) return nullptr;
        return [this, callback] { (this->*callback)(); };
    };
    openMessageBox(flow.boxType, flow.textKey ? StringManager::getInstance()->getString(flow.textKey) : text,
                   call(flow.confirm), call(flow.cancel));
}

void MainScene::onResetProcessDone(const eng::NoteObject&) {
    // The order matters: leaving the board closes any message box, so a notice opened first would
    // be sent straight off again.
    onExitToForceMainCallback();
    onShowCustomMessage(StringManager::getInstance()->getString("message_reset_done"));
}

void MainScene::onShowMessageBox() {
    if (messageBoxLayer) messageBoxLayer->showLayerFromUp(kSlideSeconds);
    // Settled after the box has been shown, because wantsOverlay() counts it only when it stays.
    settleOverlay();
}

// The dimming stays while the options panel or the level-clear popup is still up under the box.
void MainScene::onCloseMessageBox() {
    if (messageBoxLayer) messageBoxLayer->hideLayerToUp(kSlideSeconds);
    settleOverlay();
}

void MainScene::onResetProcess() { LevelManager::getInstance()->resetProcess(); }

void MainScene::onQuitCallback() {
    onCloseMessageBox();
    eng::Engine::get().platform().endRun();
}

void MainScene::onProgressNotSaved(const eng::NoteObject& object) {
    // One problem is told per scene, and the first reason wins: later notices are dropped while
    // one waits and after one has been told. Zero stands for nothing waiting.
    if (!eng::hasInt(object) || toldSaveProblem || waitingSaveProblem != 0) return;
    waitingSaveProblem = std::get<int>(object);
    tellWaitingSaveProblem();
}

// A question or notice up is never replaced by this one: the player would lose its answer.
void MainScene::tellWaitingSaveProblem() {
    // Tests the slot and not isStaying(), so even a box sliding out is left to finish. The reason
    // is kept meanwhile, and the observer of the box's removal notice calls this again once the
    // slot is empty.
    if (waitingSaveProblem == 0 || messageBoxLayer) return;
    const char* key = saveProblemTextKey(waitingSaveProblem);
    waitingSaveProblem = 0;
    toldSaveProblem = true;
    openMessage(kTextNotice, StringManager::getInstance()->getString(key));
}

// ================================================================================================
// A new frame size: the view keeps the layout fitted whole, so every screen carries on;
// only what fills the whole frame follows it
// ================================================================================================

void MainScene::onFrameResized(const eng::NoteObject&) {
    if (backGroundLayer) backGroundLayer->fitToFrame(engine().view().getFrameArea());
    dimming.fitToFrame();
}

// ================================================================================================
// What the stage wants of the corner buttons and the dimming, and the rules it keeps (StageCheck)
// ================================================================================================

CornerButtons::Wanted MainScene::wantedCornerButtons() const {
    // The pair is the menu button, then the back button. The order of the tests decides: the
    // options panel hides both even over the title, the title alone keeps only the menu button,
    // and a cleared board hides both until the next is ready. The level selection and a board in
    // play fall through to both.
    if (isStaying(gameMenuLayer.get())) return {false, false};
    if (isStaying(mainMenuLayer.get())) return {true, false};
    if (isStaying(playLayer.get()) && awaitingNextBoard) return {false, false};
    return {true, true};
}

bool MainScene::wantsOverlay() const {
    // Popups on their way out do not count, so the dimming starts to clear along with their slide
    // and not after it.
    return isStaying(messageBoxLayer.get()) || isStaying(gameMenuLayer.get()) ||
           isStaying(clearLevelLayer.get());
}

std::vector<std::string> MainScene::checkConsistency() const { return checkStage(*this); }

void MainScene::assertConsistent() const {
#ifndef NDEBUG
    // Each broken rule is logged before the assert stops the run, so the log shows them all and
    // not just the first. With NDEBUG defined the method does nothing, not even the check.
    const std::vector<std::string> faults = checkConsistency();
    for (const std::string& line : faults) eng::log("Inconsistent stage: %s", line.c_str());
    assert(faults.empty() && "the stage broke a rule of checkConsistency(); see the log");
#endif
}
