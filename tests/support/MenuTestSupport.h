// Helpers of the title, level selection, options, background and effect tests: the screen-test
// engine over the small picture sets (the menu pictures first, then the board's actor, then the
// flow set's buttons, icons and sounds), the level table, and a screen sized like the scene
// controller sizes it.
#pragma once

#include <string>

#include "LayerBase.h"
#include "LayerTestSupport.h"
#include "LevelManager.h"
#include "eng/Engine.h"

namespace menutest {

inline const std::string kMenuPictures = std::string(ISOPATH_TEST_FIXTURES) + "/menus";
inline const std::string kBoardPictures = std::string(ISOPATH_TEST_FIXTURES) + "/board";

inline eng::Engine& startEngine(int frameWidth = 320, int frameHeight = 480) {
    eng::Engine& engine = flowtest::startEngine(frameWidth, frameHeight);
    engine.files().setSearchPaths({kMenuPictures, kBoardPictures, "res/SD"});
    LevelManager* levels = LevelManager::getInstance();
    levels->initManager();
    levels->setCurLevel(0);
    return engine;
}

// Anchor (0, 0), the visible size and origin, as the scene controller gives every screen.
inline void fitToVisibleArea(LayerBase& layer) {
    eng::View& view = eng::Engine::get().view();
    layer.setAnchorPoint({0.0f, 0.0f});
    layer.setContentSize(view.getVisibleSize());
    layer.setPosition(view.getVisibleOrigin());
}

// A touch at a point of the layer's own space.
inline eng::Touch touchIn(const LayerBase& layer, eng::Vec2 local) {
    return flowtest::touchAt(local + layer.getPosition());
}

}  // namespace menutest
