// What the stage wants of the corner buttons and the dimming, and the rules the stage keeps.
#include "MainScene.h"

#include <cassert>

#include "GroundNode.h"
#include "LevelManager.h"
#include "eng/Log.h"

// Derives from the screens on stage what the corner buttons and the dimming should do, and lists
// each rule the stage breaks. A screen counts only while isStaying() holds, so one sliding out no
// longer has a say. The same two wanted-state methods feed checkConsistency(), which changes
// nothing and returns the faults as text, and assertConsistent() turns a non-empty list into a
// stop. The order of tests here matters: the options panel comes first because it overrules the
// screen beneath it, and the level list falls through to both buttons.
CornerButtons::Wanted MainScene::wantedCornerButtons() const {
    if (isStaying(gameMenuLayer.get())) return {false, false};
    if (isStaying(mainMenuLayer.get())) return {true, false};
    if (isStaying(playLayer.get()) && awaitingNextBoard) return {false, false};
    return {true, true};
}

bool MainScene::wantsOverlay() const {
    return isStaying(messageBoxLayer.get()) || isStaying(gameMenuLayer.get()) ||
           isStaying(clearLevelLayer.get());
}

std::vector<std::string> MainScene::checkConsistency() const {
    std::vector<std::string> faults;
    auto fault = [&faults](std::string line) { faults.push_back(std::move(line)); };

    std::string mainScreens;
    int mainCount = 0;
    auto countMain = [&](const LayerBase* layer, const char* name) {
        if (!isStaying(layer)) return;
        // The old count picks the separator, so the first name gets none: title and play staying
        // together give "title, play" and a count of 2.
        mainScreens += (mainCount++ ? ", " : "") + std::string(name);
    };
    countMain(mainMenuLayer.get(), "title");
    countMain(levelLayer.get(), "level selection");
    countMain(playLayer.get(), "play");
    if (mainCount != 1)
        fault(std::to_string(mainCount) + " main screens stay, not one: " +
              (mainCount ? mainScreens : std::string("none")));

    const bool playStays = isStaying(playLayer.get());
    if (isStaying(hudLayer.get()) && !playStays) fault("the HUD stays without a play screen");
    if (isStaying(clearLevelLayer.get())) {
        // A board that is sliding out counts as no board, and the pointer is followed only when
        // playStays has shown it is not null.
        const GroundNode* board = playStays ? playLayer->getGroundNode() : nullptr;
        const int level = clearLevelLayer->getLevel();
        if (!board) fault("the level-clear popup of level " + std::to_string(level) + " stays without a board");
        else if (!board->isClearedLevel()) fault("the level-clear popup stays over a board that is not cleared");
        else if (level != LevelManager::getInstance()->getCurLevel())
            fault("the level-clear popup names level " + std::to_string(level) + ", the board is level " +
                  std::to_string(LevelManager::getInstance()->getCurLevel()));
    }

    cornerButtons.check(wantedCornerButtons(), faults);
    dimming.check(wantsOverlay(), faults);

    // Only read here, so a recorded rebuild is reported again by later checks for as long as the
    // name is kept.
    if (!replacedStayingScreen.empty())
        fault("the " + replacedStayingScreen + " was built again while it stayed: its slide started over");
    return faults;
}

void MainScene::assertConsistent() const {
#ifndef NDEBUG
    const std::vector<std::string> faults = checkConsistency();
    // Every fault is logged before the assert, which would stop the program with only its fixed
    // text.
    for (const std::string& line : faults) eng::log("Inconsistent stage: %s", line.c_str());
    assert(faults.empty() && "the stage broke a rule of checkConsistency(); see the log");
#endif
}
