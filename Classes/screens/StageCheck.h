// The rules the stage keeps after any sequence of taps, drags, back keys and trips to the
// background, read from what the scene controller shows: one main screen (title, level selection
// or play) stays; the HUD and the level-clear popup stay only with the board they belong to; the
// corner buttons and the dimming go where the screens that stay want them, and rest there once
// their moves end; no screen that stayed was built again.
#pragma once

#include <string>
#include <vector>

class MainScene;

// One line per broken rule; empty when all hold.
std::vector<std::string> checkStage(const MainScene& scene);
