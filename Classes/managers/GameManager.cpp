#include "GameManager.h"

#include <string>

#include "eng/Engine.h"

GameManager* GameManager::getInstance() {
    static GameManager* instance = new GameManager();
    return instance;
}

namespace {

std::string backgroundName(int number) { return "bg_" + std::to_string(number) + ".jpg"; }

}  // namespace

void GameManager::initManager() {
    // Decoded on worker threads, so start-up does not wait for seven full-screen pictures; the
    // background layer's first get() waits for its own one only. The later ones are decoded when
    // the layer asks for them at a level step, so a board holds only the picture it shows. A
    // missing picture is logged by the cache; start-up goes on without it.
    eng::TextureCache& textures = eng::Engine::get().textures();
    textures.prefetch(backgroundName(1));
    for (int i = 2; i <= kBackgroundCount; ++i) textures.expect(backgroundName(i));
}

void GameManager::forgetBackgrounds() {
    eng::Engine& engine = eng::Engine::get();
    for (int i = 1; i <= kBackgroundCount; ++i) {
        const std::string fullPath = engine.files().fullPathFor(backgroundName(i));
        if (!fullPath.empty()) engine.textures().remove(fullPath);
    }
}
