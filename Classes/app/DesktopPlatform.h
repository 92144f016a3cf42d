// The app's platform side on the desktop: what a phone's activity offers the game, built from
// what a desktop has. Sharing a text puts it on the clipboard.
#pragma once

namespace eng {
class Platform;
}

class DesktopPlatform {
public:
    // Registers the activity's static methods with the engine's platform registry.
    static void install(eng::Platform& platform);
};
