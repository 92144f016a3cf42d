// The one controller of the game's screens, the single layer of the only scene the game runs.
//
// It creates, shows, hides and removes every screen in answer to notifications, owns the two
// corner buttons (menu, top right; back, top left) and the dimming overlay, offers every touch to
// exactly one screen by a fixed priority, and answers the back key. Screens never create or
// remove each other: they post, and the controller decides.
//
// A screen sliding out is on its way to removal: it takes no touches, and the back key, the back
// button and the screens' notifications are answered for the screens that stay. A screen that
// stays is never built again by a second request, so a quick second tap or back press cannot send
// it back to the start of its slide. checkConsistency() states what that keeps true.
//
// Which screens there are, where they draw and in which turn they get touches is the table of
// ScreenSlot.cpp; the questions and notices are the rows of MessageFlow; the rules the stage keeps
// are checkStage (StageCheck.h), read from the getters below. All of the controller's own
// definitions are in MainScene.cpp.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "BackGroundLayer.h"
#include "ClearLevelLayer.h"
#include "CornerButtons.h"
#include "DimmingOverlay.h"
#include "GameMenuLayer.h"
#include "HudLayer.h"
#include "IconButtonNode.h"
#include "LevelLayer.h"
#include "MainMenuLayer.h"
#include "MenuButtonNode.h"
#include "MessageBoxLayer.h"
#include "PlayLayer.h"
#include "eng/ColorLayer.h"
#include "eng/Input.h"
#include "eng/Node.h"
#include "eng/Notifications.h"
#include "eng/Scene.h"

struct MessageFlow;

class MainScene : public eng::Node {
public:
    // Values of touchOwner besides the screens' LAYERTYPE values (and 0 for nobody).
    static constexpr int TOUCH_MENU_BUTTON = 1000;
    static constexpr int TOUCH_EXIT_BUTTON = 1001;

    // The game's scene, holding a fresh controller.
    static eng::Handle<eng::Scene> createScene();
    static eng::Handle<MainScene> create();

    ~MainScene() override;
    // Registers every notification the controller answers; onExit removes them all.
    void onEnter() override;
    void onExit() override;
    // The controller has no per-frame work of its own.
    // Builds background, overlay, title and corner buttons, registers touch and key, signs in to
    // the game services and starts the music.
    bool init() override;
    virtual bool onTouchBegan(const eng::Touch& touch);
    virtual void onTouchMoved(const eng::Touch& touch);
    virtual void onTouchEnded(const eng::Touch& touch);
    virtual void onKeyReleased(eng::Key key);

    // ---- set-up ------------------------------------------------------------------------------
    void initialize();
    void initTouchEvent();
    void initKeyboardEvent();

    // ---- screens: creation replaces a screen still in the slot at once ------------------------
    void onCreateBackground();
    void onCreateOverlay();
    void onCreateMainMenuLayer();
    void onCreatePlayLayer();
    void onCreateHudLayer(int level);
    void onCreateLevelLayer();
    void onCreateClearLevelLayer();
    void onCreateGameMenuLayer();
    void onCreateMenuButton();

    // Removal methods, also the handlers of the removal notifications. An empty slot is left alone.
    void onRemoveMainMenuLayer(const eng::NoteObject& object = {});
    void onRemovePlayLayer(const eng::NoteObject& object = {});
    void onRemoveHudLayer(const eng::NoteObject& object = {});
    void onRemoveMessageBoxLayer(const eng::NoteObject& object = {});
    void onRemoveGameMenuLayer(const eng::NoteObject& object = {});
    void onRemoveLevelLayer(const eng::NoteObject& object = {});
    void onRemoveClearLevelLayer(const eng::NoteObject& object = {});

    // ---- corner buttons and overlay ------------------------------------------------------------
    void onShowMenuButton();
    void onHideMenuButton();
    void onShowExitButton();
    // `immediately` places the button above the screen at once instead of moving it there.
    void onHideExitButton(bool immediately);
    void onShowOverlay();
    void onHideOverlay();

    // ---- notification handlers (the object may be empty) ---------------------------------------
    void onShowLevelList(const eng::NoteObject& object = {});
    void onShowMenu(const eng::NoteObject& object = {});
    void onHideMenu(const eng::NoteObject& object = {});
    void onShowTutorial(const eng::NoteObject& object = {});
    void onHideTutorial(const eng::NoteObject& object = {});
    // Integer object: the level. A level may start when it is at most the saved level + 1.
    void onStartGame(const eng::NoteObject& object = {});
    void onClearLevel(const eng::NoteObject& object = {});
    void onClearLevelDone(const eng::NoteObject& object = {});
    void onReadyForRetryLevel(const eng::NoteObject& object = {});
    void onReadyForNextLevel(const eng::NoteObject& object = {});
    void onDoneForNextLevel(const eng::NoteObject& object = {});
    void onExitGame(const eng::NoteObject& object = {});
    // A new frame size: the screens are built again for it once the game is at rest.
    void onFrameResized(const eng::NoteObject& object = {});

    // ---- navigation (also message-box callbacks) -----------------------------------------------
    void onExitToLevelCallback();
    void onExitToMainCallback();
    // Back to the title from anywhere: every game screen leaves.
    void onExitToForceMainCallback();

    // ---- dialogs: one message box at a time; a new one replaces the one up -------------------
    void onShowResetProcessMessage(const eng::NoteObject& object = {});
    void onShowQuitMessage(const eng::NoteObject& object = {});
    void onShowExitMessage(const eng::NoteObject& object = {});
    void onShowAllClearMessage(const eng::NoteObject& object = {});
    void onShowPrevLevelMessage(const eng::NoteObject& object = {});
    // String object: the text, shown as it is.
    void onShowCustomMessage(const eng::NoteObject& object = {});
    void onResetProcessDone(const eng::NoteObject& object = {});
    // Integer object: the settings store's SaveProblem. The player is told once a run, when no
    // other box is up (else as soon as that one has gone).
    void onProgressNotSaved(const eng::NoteObject& object = {});
    // The HUD's undo and hint, for the board.
    void onUndoDrop(const eng::NoteObject& object = {});
    void onShowHint(const eng::NoteObject& object = {});
    void onShowMessageBox();
    // Slides the box out without running either of its callbacks.
    void onCloseMessageBox();
    void onResetProcess();
    void onQuitCallback();

    // ---- consistency ---------------------------------------------------------------------------
    // checkStage of this controller: one line per broken rule; empty when all hold.
    std::vector<std::string> checkConsistency() const;
    // On stage and not sliding out: the screen a request is about.
    static bool isStaying(const LayerBase* layer) { return layer && !layer->isLeaving(); }
    // Title: menu only. Level selection: both. Play: both, but none from a clear until the next
    // board has been revealed. None while the options panel is open; it has its own close button.
    CornerButtons::Wanted wantedCornerButtons() const;
    // Dimmed while a question, the options panel or the level-clear popup stays.
    bool wantsOverlay() const;

    // ---- state, for the dump and tests ------------------------------------------------------------
    int getTouchOwner() const { return touchOwner; }
    eng::ColorLayer* getOverlay() const { return dimming.layer(); }
    MainMenuLayer* getMainMenuLayer() const { return mainMenuLayer.get(); }
    PlayLayer* getPlayLayer() const { return playLayer.get(); }
    HudLayer* getHudLayer() const { return hudLayer.get(); }
    LevelLayer* getLevelLayer() const { return levelLayer.get(); }
    ClearLevelLayer* getClearLevelLayer() const { return clearLevelLayer.get(); }
    MessageBoxLayer* getMessageBoxLayer() const { return messageBoxLayer.get(); }
    GameMenuLayer* getGameMenuLayer() const { return gameMenuLayer.get(); }
    BackGroundLayer* getBackGroundLayer() const { return backGroundLayer.get(); }
    MenuButtonNode* getMenuButton() const { return cornerButtons.menuButton(); }
    IconButtonNode* getExitButton() const { return cornerButtons.backButton(); }
    const CornerButtons& getCornerButtons() const { return cornerButtons; }
    const DimmingOverlay& getDimming() const { return dimming; }
    // The last screen that was replaced while it stayed; empty when none was.
    const std::string& getReplacedStayingScreen() const { return replacedStayingScreen; }

    const char* typeName() const override { return "MainScene"; }
    void describe(eng::Describer& out) const override;

    MainScene() = default;

private:
    // Every slide in and out but the HUD's first entrance and the title at launch.
    static constexpr float kSlideSeconds = 0.3f;

    // Move the corner buttons and the overlay where wanted; one already on its way keeps its move.
    void settleCornerButtons();
    void settleOverlay();
    // Debug builds check the stage at the end of every slide-out.
    void assertConsistent() const;
    void registerNotifications();
    // Anchor (0, 0), the visible size and origin: the frame every screen is created with.
    void fitToVisibleArea(LayerBase* layer) const;
    template <class Layer>
    void removeLayer(eng::Handle<Layer>& slot);
    // Builds the screen of `type` into its slot, at its row's z-order, with the arguments of its
    // set-up after the type. A screen still in the slot goes at once.
    template <class Layer, class... SetUp>
    void createScreen(eng::Handle<Layer>& slot, LayerBase::LAYERTYPE type, SetUp&&... setUp);
    // Selects and takes the touch for a corner button that is on screen under it.
    bool pressCornerButton(eng::Vec2 location);
    // What the back key does for the first screen that stays and has a step back, skipping the
    // popups unless `fromPopups`; false when no screen had one.
    bool stepBack(bool fromPopups);
    void openMessageBox(int boxType, const std::string& text, std::function<void()> button1,
                        std::function<void()> button2);
    // Closes what the flow closes first, then brings up its box: the flow's text, or `text` for a
    // flow without a text key.
    void openMessage(const MessageFlow& flow, const std::string& text = {});
    // The message box, the board, its HUD and its popup slide out.
    void leaveBoard();
    void refreshUndo();
    // Shows the notice of a save problem that waits, unless a message box is still there.
    void tellWaitingSaveProblem();

    int touchOwner = 0;
    eng::Handle<MainMenuLayer> mainMenuLayer;
    eng::Handle<PlayLayer> playLayer;
    eng::Handle<HudLayer> hudLayer;
    eng::Handle<LevelLayer> levelLayer;
    eng::Handle<ClearLevelLayer> clearLevelLayer;
    eng::Handle<MessageBoxLayer> messageBoxLayer;
    eng::Handle<GameMenuLayer> gameMenuLayer;
    eng::Handle<BackGroundLayer> backGroundLayer;
    CornerButtons cornerButtons;
    DimmingOverlay dimming;

    // From a clear until the next board of the visit has been revealed.
    bool awaitingNextBoard = false;
    // The last screen that was replaced while it stayed; empty when none was.
    std::string replacedStayingScreen;
    // The first reason progress could not be saved, waiting for the message box to be free; 0
    // when none waits.
    int waitingSaveProblem = 0;
    bool toldSaveProblem = false;
};
