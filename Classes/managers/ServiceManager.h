// The game's one door to the outside: game-services sign-in and leaderboard, the share call of
// the platform side and the three outside links.
#pragma once

#include <memory>
#include <string>

class PlayListener;

class ServiceManager {
public:
    static ServiceManager* getInstance();
    // Initialises the game services and attaches the listener, which lives for the whole run.
    void initManager();

    // Starts signing in, or only logs when already signed in.
    void connectGame();
    // Submits `score` to the named leaderboard while signed in; does nothing when signed out.
    void submitScore(const std::string& name, int score);
    // Submits `score` as soon as the player is signed in, when the leaderboard holds less.
    void submitScoreOnSignIn(const std::string& name, int score);
    void openContact();
    void openStore();
    void moreApps();
    // Hands the share text to the platform side's "shareString" method, when it has one.
    void shareApp();

    // The localised "message_share" text followed directly by the store link.
    static std::string shareText();

private:
    ServiceManager();
    ~ServiceManager();

    std::unique_ptr<PlayListener> listener_;
};
