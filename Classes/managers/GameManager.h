// Pre-loads the background pictures into the texture cache at start-up, so the background layer
// never waits for a file when it cross-fades.
#pragma once

class GameManager {
public:
    static constexpr int kBackgroundCount = 7;

    static GameManager* getInstance();
    // Loads "bg_1.jpg" to "bg_7.jpg", in this order, into the engine's texture cache.
    void initManager();
    // Drops the background pictures of the current search paths from the texture cache, loaded
    // or still asked for ahead.
    void forgetBackgrounds();

private:
    GameManager() = default;
};
