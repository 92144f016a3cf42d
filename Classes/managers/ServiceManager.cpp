/*
 * Passes the game's requests for sign-in, scores, links and sharing on to the engine's services
 * and platform objects. The only state held here is the listener, which initManager has to attach
 * before the services' answers can reach the log.
 */
#include "ServiceManager.h"

#include "GameConstants.h"
#include "PlayListener.h"
#include "StringManager.h"
#include "eng/Engine.h"
#include "eng/Log.h"

// Created with the manager, so initManager has a live object to hand over as a raw pointer;
// ownership stays here.
ServiceManager::ServiceManager() : listener_(std::make_unique<PlayListener>()) {}

// Defined here because unique_ptr needs the complete PlayListener type to delete it, and the
// header only declares it.
ServiceManager::~ServiceManager() = default;

ServiceManager* ServiceManager::getInstance() {
    // Never destroyed: the services may answer through the listener until the process ends.
    static ServiceManager* instance = new ServiceManager();
    return instance;
}

void ServiceManager::initManager() {
    // The engine opened the services' store in the player's data folder before launch; here the
    // game attaches its listener.
    eng::Engine::get().services().setListener(listener_.get());
}

void ServiceManager::connectGame() {
    eng::GameServices& services = eng::Engine::get().services();
    if (services.isSignedIn()) {
        eng::log("Already signed game service.");
        return;
    }
    services.signIn();
}

void ServiceManager::submitScore(const std::string& name, int score) {
    eng::GameServices& services = eng::Engine::get().services();
    // A score given while signed out is dropped, not queued; submitScoreOnSignIn is the call that
    // makes no such check.
    if (!services.isSignedIn()) return;
    services.submitScore(name, score);
}

void ServiceManager::submitScoreOnSignIn(const std::string& name, int score) {
    eng::Engine::get().services().submitScoreOnSignIn(name, score);
}

void ServiceManager::openContact() {
    eng::Engine::get().platform().openURL(GameConstants::kHomepageUrl);
}

void ServiceManager::openStore() {
    eng::Engine::get().platform().openURL(GameConstants::kStoreUrl);
}

void ServiceManager::moreApps() {
    eng::Engine::get().platform().openURL(GameConstants::kDeveloperPageUrl);
}

std::string ServiceManager::shareText() {
    return StringManager::getInstance()->getString("message_share") + GameConstants::kStoreUrl;
}

void ServiceManager::shareApp() {
    auto share = eng::Engine::get().platform().findStaticMethod(
        GameConstants::kMainActivityClass, GameConstants::kShareMethodName,
        GameConstants::kShareMethodSignature);
    // A platform side without the method makes sharing a silent no-op.
    if (!share) return;
    share(shareText());
}
