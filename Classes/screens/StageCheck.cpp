/*
 * Compares what the scene controller shows with the rules of the stage and collects one line of
 * text per broken rule. The main screens are counted first, then the HUD and the level-clear popup
 * are held against the play screen; the corner buttons and the dimming get the same list for their
 * own findings. A broken rule does not end the run, so one call can report several.
 */
#include "StageCheck.h"

#include "GroundNode.h"
#include "LevelManager.h"
#include "MainScene.h"

std::vector<std::string> checkStage(const MainScene& scene) {
    std::vector<std::string> faults;
    auto fault = [&faults](std::string line) { faults.push_back(std::move(line)); };

    std::string mainScreens;
    int mainCount = 0;
    auto countMain = [&](const LayerBase* layer, const char* name) {
        if (!MainScene::isStaying(layer)) return;
        // The counter doubles as the separator test: it is zero for the first name, so two staying
        // screens read "title, play".
        mainScreens += (mainCount++ ? ", " : "") + std::string(name);
    };
    countMain(scene.getMainMenuLayer(), "title");
    countMain(scene.getLevelLayer(), "level selection");
    countMain(scene.getPlayLayer(), "play");
    if (mainCount != 1)
        fault(std::to_string(mainCount) + " main screens stay, not one: " +
              (mainCount ? mainScreens : std::string("none")));

    const bool playStays = MainScene::isStaying(scene.getPlayLayer());
    if (MainScene::isStaying(scene.getHudLayer()) && !playStays) fault("the HUD stays without a play screen");
    if (MainScene::isStaying(scene.getClearLevelLayer())) {
        // The board counts only through a play screen that stays; one sliding out is treated as
        // having none.
        const GroundNode* board = playStays ? scene.getPlayLayer()->getGroundNode() : nullptr;
        const int level = scene.getClearLevelLayer()->getLevel();
        // The order matters: a null board is caught before it is asked anything, and the levels
        // are compared only over a cleared board. The popup therefore adds at most one line.
        if (!board) fault("the level-clear popup of level " + std::to_string(level) + " stays without a board");
        else if (!board->isClearedLevel()) fault("the level-clear popup stays over a board that is not cleared");
        else if (level != LevelManager::getInstance()->getCurLevel())
            fault("the level-clear popup names level " + std::to_string(level) + ", the board is level " +
                  std::to_string(LevelManager::getInstance()->getCurLevel()));
    }

    scene.getCornerButtons().check(scene.wantedCornerButtons(), faults);
    scene.getDimming().check(scene.wantsOverlay(), faults);

    if (!scene.getReplacedStayingScreen().empty())
        fault("the " + scene.getReplacedStayingScreen() + " was built again while it stayed: its slide started over");
    return faults;
}
