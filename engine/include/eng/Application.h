// The application object and the run of the program.
//
// The game derives from Application and passes it to runApplication, which reads the command
// line (frame size, headless, script, frames, language, data folder, seed), sets up the engine,
// calls the hooks and runs the frame loop until the run ends.
#pragma once

#include <string>
#include <vector>

namespace eng {

struct SurfaceAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

class Application {
public:
    virtual ~Application() = default;
    // Run once, before the first frame; returning false ends the run.
    virtual bool onLaunched() = 0;
    virtual void onEnteredBackground() {}
    virtual void onWillEnterForeground() {}
    // The frame changed size (a window resized or made full screen, a phone turned). The view
    // keeps the screens' layout area, fitted whole into the new frame; what fills the whole frame
    // (View::getFrameArea) is the game's to follow.
    virtual void onFrameResized() {}
    // Asked before the view is created.
    virtual SurfaceAttributes surfaceAttributes() { return {}; }
    // Extra command-line flags of the game, shown in --help: pairs of flag and description.
    virtual std::vector<std::pair<std::string, std::string>> extraFlags() const { return {}; }
    // Called for an extra flag found on the command line.
    virtual void onExtraFlag(const std::string& flag) { (void)flag; }
};

// Parses the command line and runs the application. Returns the process exit status: 0 after a
// normal end, 2 for a bad flag, an unreadable script or an unknown script command.
int runApplication(Application& app, int argc, char** argv, const std::string& version);

}  // namespace eng
