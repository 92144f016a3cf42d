#include "GameManager.h"

#include <string>

#include "eng/Engine.h"

GameManager* GameManager::getInstance() {
    static GameManager* instance = new GameManager();
    return instance;
}

void GameManager::initManager() {
    // Decoded on worker threads, so start-up does not wait for seven full-screen pictures; the
    // background layer's first get() waits for its own one only. A missing picture is logged by
    // the cache; start-up goes on without it.
    eng::TextureCache& textures = eng::Engine::get().textures();
    for (int i = 1; i <= kBackgroundCount; ++i) {
        textures.prefetch("bg_" + std::to_string(i) + ".jpg");
    }
}
