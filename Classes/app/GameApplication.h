// The game's application object: the engine calls it when launching has finished and when the
// app goes to the background or comes back. Launch sets up the view, the frame rate, the design
// resolution and the resource folder for the screen width, starts the managers in their fixed
// order and runs the game's one scene.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "eng/Application.h"
#include "eng/Object.h"
#include "eng/Scene.h"

class GameApplication : public eng::Application {
public:
    // The picture folder and content scale factor chosen for a frame width in pixels.
    struct ResourceChoice {
        const char* folder;
        float contentScale;
    };

    ~GameApplication() override;

    bool onLaunched() override;
    void onEnteredBackground() override;
    void onWillEnterForeground() override;
    // Tells the scene controller, which lays the screens out again when it can.
    void onFrameResized() override;
    eng::SurfaceAttributes surfaceAttributes() override;

    // "--offline": every sign-in to the game services fails, so the signed-out path can be played.
    std::vector<std::pair<std::string, std::string>> extraFlags() const override;
    void onExtraFlag(const std::string& flag) override;

    // The resource set for a frame width alone (heights play no part).
    static ResourceChoice chooseResources(float frameWidth);

private:
    void initOpenGL();
    void initFrameLoop();
    void initMultiResolution();
    // Searches the resource set for the frame width first; its choice.
    static ResourceChoice chooseResourceFolder(float frameWidth);
    void initManagers();
    void initBeginScene();
    // The scene the game runs from launch to the end of the process.
    static eng::Handle<eng::Scene> createBeginScene();

    bool signInDisabled_ = false;
    // The folder chosen before the surface existed, for the pictures asked for ahead of it.
    std::string launchFolder_;
};
