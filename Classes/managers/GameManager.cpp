#include "GameManager.h"

#include <string>

#include "eng/Engine.h"

GameManager* GameManager::getInstance() {
    static GameManager* instance = new GameManager();
    return instance;
}

void GameManager::initManager() {
    // A missing picture is logged by the cache; start-up goes on without it.
    eng::TextureCache& textures = eng::Engine::get().textures();
    for (int i = 1; i <= kBackgroundCount; ++i) {
        textures.get("bg_" + std::to_string(i) + ".jpg");
    }
}
