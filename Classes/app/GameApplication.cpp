#include "GameApplication.h"

#include "AudioManager.h"
#include "DesktopPlatform.h"
#include "GameManager.h"
#include "LevelManager.h"
#include "MainScene.h"
#include "NotificationNames.h"
#include "ServiceManager.h"
#include "StringManager.h"
#include "eng/Engine.h"

namespace {

constexpr float kDesignWidth = 320.0f;
constexpr float kDesignHeight = 480.0f;
// The screens need a layout at least 3:4 high (a tablet's): a frame of a wider shape (a phone
// on its side, a desktop window) shows that much of the design whole, fitted to its height.
constexpr float kMinVisibleHeight = kDesignWidth * 4.0f / 3.0f;

// Resource sets by width in pixels; heights play no part in the choice.
constexpr float kSmallResourceWidth = 320.0f;
constexpr float kMediumResourceWidth = 640.0f;
constexpr float kLargeResourceWidth = 1536.0f;
constexpr const char* kSmallResourceFolder = "res/SD";
constexpr const char* kMediumResourceFolder = "res/HD";
constexpr const char* kLargeResourceFolder = "res/HDR";

constexpr double kFrameInterval = 1.0 / 60.0;

constexpr const char* kOfflineFlag = "--offline";
constexpr const char* kGameNameKey = "gamename";

}  // namespace

GameApplication::~GameApplication() = default;

std::vector<std::pair<std::string, std::string>> GameApplication::extraFlags() const {
    return {{kOfflineFlag, "play signed out: every sign-in to the game services fails"}};
}

void GameApplication::onExtraFlag(const std::string& flag) {
    // The engine may not exist yet while the command line is read; launch applies the choice.
    if (flag == kOfflineFlag) signInDisabled_ = true;
}

eng::SurfaceAttributes GameApplication::surfaceAttributes() {
    eng::SurfaceAttributes attributes;
    attributes.red = attributes.green = attributes.blue = attributes.alpha = 8;
    attributes.depth = 24;
    attributes.stencil = 8;
    return attributes;
}

bool GameApplication::onLaunched() {
    eng::Engine& engine = eng::Engine::get();
    DesktopPlatform::install(engine.platform());
    if (signInDisabled_) engine.services().setSignInDisabled(true);

    // Strings come first: the view's window name is a localised text.
    StringManager::getInstance()->initManager();
    ServiceManager::getInstance()->initManager();
    // The atlas pages decode on worker threads while the GL context is set up, which takes as
    // long; the resolution is chosen again once the surface gives its real size.
    launchFolder_ = chooseResourceFolder(engine.view().getFrameSize().width).folder;
    engine.textures().prefetchPages();
    // The backgrounds too: the first frame's one decodes alongside the pages. Asked again with the
    // managers, for the folder the surface's real size chooses.
    GameManager::getInstance()->initManager();
    initOpenGL();
    initFrameLoop();
    initMultiResolution();
    initManagers();
    initBeginScene();
    return true;
}

void GameApplication::onEnteredBackground() {
    eng::Engine::get().stopAnimation();
    AudioManager::getInstance()->pauseMusic(true);
}

void GameApplication::onWillEnterForeground() {
    eng::Engine::get().startAnimation();
    AudioManager::getInstance()->resumeMusic(true);
}

void GameApplication::onFrameResized() {
    eng::Engine::get().notifications().post(NotificationNames::kFrameResized);
}

GameApplication::ResourceChoice GameApplication::chooseResources(float frameWidth) {
    if (frameWidth > kMediumResourceWidth) {
        return {kLargeResourceFolder, kLargeResourceWidth / kDesignWidth};
    }
    if (frameWidth > kSmallResourceWidth) {
        return {kMediumResourceFolder, kMediumResourceWidth / kDesignWidth};
    }
    return {kSmallResourceFolder, kSmallResourceWidth / kDesignWidth};
}

void GameApplication::initOpenGL() {
    eng::Engine& engine = eng::Engine::get();
    if (engine.hasView()) return;
    engine.createView(StringManager::getInstance()->getString(kGameNameKey), surfaceAttributes());
}

void GameApplication::initFrameLoop() {
    eng::Engine& engine = eng::Engine::get();
    engine.setAnimationInterval(kFrameInterval);
}

void GameApplication::initMultiResolution() {
    eng::Engine& engine = eng::Engine::get();
    eng::View& view = engine.view();
    view.setDesignResolution(kDesignWidth, kDesignHeight);
    view.setMinimumVisibleHeight(kMinVisibleHeight);
    // A surface of another size than asked for chooses another folder: the backgrounds asked for
    // ahead from the first one are not held.
    if (launchFolder_ != chooseResources(view.getFrameSize().width).folder)
        GameManager::getInstance()->forgetBackgrounds();
    view.setContentScaleFactor(chooseResourceFolder(view.getFrameSize().width).contentScale);
    engine.textures().prefetchPages();
}

GameApplication::ResourceChoice GameApplication::chooseResourceFolder(float frameWidth) {
    const ResourceChoice choice = chooseResources(frameWidth);
    // The resource root stays searched behind the folder, for fonts, sounds and string tables.
    eng::Engine::get().files().setSearchPaths({choice.folder});
    return choice;
}

void GameApplication::initManagers() {
    AudioManager::getInstance()->initManager();
    LevelManager::getInstance()->initManager();
    GameManager::getInstance()->initManager();
}

eng::Handle<eng::Scene> GameApplication::createBeginScene() {
    return MainScene::createScene();
}

void GameApplication::initBeginScene() {
    eng::Engine::get().runWithScene(createBeginScene());
}
