// The scene controller's questions and notices: one message box at a time, a new one replacing
// the one up.
#include "MainScene.h"

#include "LevelManager.h"
#include "StringManager.h"
#include "eng/Engine.h"

void MainScene::onShowResetProcessMessage(const eng::NoteObject&) {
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
    if (!eng::hasString(object)) return;
    openMessageBox(MessageBoxLayer::MSGBOX_CONFIRM, std::get<std::string>(object),
                   [this] { onCloseMessageBox(); }, nullptr);
}

void MainScene::onResetProcessDone(const eng::NoteObject&) {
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
    settleOverlay();
}

void MainScene::onResetProcess() { LevelManager::getInstance()->resetProcess(); }

void MainScene::onQuitCallback() {
    onCloseMessageBox();
    eng::Engine::get().platform().endRun();
}
