// The scene controller's answer to a new frame size. The view keeps the screens' layout and fits
// it whole into the new frame, so a running level, an open popup, the level list's scroll and
// the title's animation all carry on untouched; only what fills the whole frame follows it.
#include "MainScene.h"

#include "eng/Engine.h"

void MainScene::onFrameResized(const eng::NoteObject&) {
    if (backGroundLayer) backGroundLayer->fitToFrame(eng::Engine::get().view().getFrameArea());
    dimming.fitToFrame();
}
