// One of the scene controller's questions and notices: the text, the box, the buttons' callbacks
// and what must be out of the way before it comes up. The rows are in MainScene.cpp.
#pragma once

class MainScene;

struct MessageFlow {
    enum class Closes { Nothing, OptionsPanel, ClearPopup };
    using Callback = void (MainScene::*)();

    // Null: the text comes with the request, shown as it is.
    const char* textKey;
    // A MessageBoxLayer::MESSAGEBOXTYPE.
    int boxType;
    Closes closes;
    Callback confirm;
    // Null: a notice with one button.
    Callback cancel;
};
