// The scene controller's questions and notices: one message box at a time, a new one replacing
// the one up.
#include "MainScene.h"

#include "LevelManager.h"
#include "MessageFlow.h"
#include "StringManager.h"
#include "eng/Engine.h"
#include "eng/Settings.h"

namespace {

using Closes = MessageFlow::Closes;

// Confirming leaves the box where it is: onResetProcess only starts the reset, and
// onResetProcessDone goes back to the title and brings up the closing notice in its place.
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
// The null text key makes openMessage show the text handed to it. Custom messages and the
// save-problem notice share this row.
constexpr MessageFlow kTextNotice{nullptr, MessageBoxLayer::MSGBOX_CONFIRM, Closes::Nothing,
                                  &MainScene::onCloseMessageBox, nullptr};

// What the player is told when progress cannot be saved, by the store's reason.
struct SaveProblemText {
    eng::Settings::SaveProblem problem;
    const char* textKey;
};
// Searched from the top by saveProblemTextKey; a problem without a row here gets
// kSaveProblemOtherText.
constexpr SaveProblemText kSaveProblemTexts[] = {
    {eng::Settings::SaveProblem::DiskFull, "message_save_disk_full"},
    {eng::Settings::SaveProblem::FolderReadOnly, "message_save_read_only"},
    {eng::Settings::SaveProblem::FileUnreadable, "message_save_unreadable"},
};
constexpr const char* kSaveProblemOtherText = "message_save_failed";

// The problem arrives as the plain integer of a notification, so the rows are cast to int for the
// comparison. The result is never null, even for a number no row knows.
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
    // An object without a string opens nothing; std::get would throw on it.
    if (eng::hasString(object)) openMessage(kTextNotice, std::get<std::string>(object));
}

// What the flow closes is told to leave first, then the box is built. For kLeaveLevelQuestion that
// means onHideMenu, the string of "message_exit", and two callbacks; `text` is ignored because the
// flow has a key.
void MainScene::openMessage(const MessageFlow& flow, const std::string& text) {
    if (flow.closes == Closes::OptionsPanel) onHideMenu();
    if (flow.closes == Closes::ClearPopup && clearLevelLayer) clearLevelLayer->hideLayerToDown(kSlideSeconds);
    // Binds a member function to this controller, which must therefore outlive the callback. A
    // null member pointer becomes an empty function, which the box skips when its button is
    // released.
    auto call = [this](MessageFlow::Callback callback) -> std::function<void()> {
        if (!callback) return nullptr;
        return [this, callback] { (this->*callback)(); };
    };
    openMessageBox(flow.boxType, flow.textKey ? StringManager::getInstance()->getString(flow.textKey) : text,
                   call(flow.confirm), call(flow.cancel));
}

void MainScene::onResetProcessDone(const eng::NoteObject&) {
    // Leaving comes first, so the notice opened next is not among the screens sent away.
    onExitToForceMainCallback();
    onShowCustomMessage(StringManager::getInstance()->getString("message_reset_done"));
}

void MainScene::onShowMessageBox() {
    if (messageBoxLayer) messageBoxLayer->showLayerFromUp(kSlideSeconds);
    settleOverlay();
}

// The dimming stays while the options panel or the level-clear popup is still up under the box.
void MainScene::onCloseMessageBox() {
    if (messageBoxLayer) messageBoxLayer->hideLayerToUp(kSlideSeconds);
    // Settled after the slide-out has begun, because the overlay is wanted only for screens that
    // stay.
    settleOverlay();
}

void MainScene::onResetProcess() { LevelManager::getInstance()->resetProcess(); }

void MainScene::onQuitCallback() {
    // The box is sent away before the platform is asked to end the run.
    onCloseMessageBox();
    eng::Engine::get().platform().endRun();
}

void MainScene::onProgressNotSaved(const eng::NoteObject& object) {
    // The first reason wins: if DiskFull waits behind an open question and FolderReadOnly follows,
    // the second is dropped. Once the player has been told, later reports are ignored too.
    if (!eng::hasInt(object) || toldSaveProblem || waitingSaveProblem != 0) return;
    waitingSaveProblem = std::get<int>(object);
    tellWaitingSaveProblem();
}

// A question or notice up is never replaced by this one: the player would lose its answer.
void MainScene::tellWaitingSaveProblem() {
    // A box that is still sliding out also fills the slot, so the problem keeps waiting and this
    // must be called again once the slot is empty.
    if (waitingSaveProblem == 0 || messageBoxLayer) return;
    const char* key = saveProblemTextKey(waitingSaveProblem);
    // Both fields are set before the box opens, so a call made again during the opening finds
    // nothing left to tell. The key has to be read before the reason is cleared.
    waitingSaveProblem = 0;
    toldSaveProblem = true;
    openMessage(kTextNotice, StringManager::getInstance()->getString(key));
}
