// Stand-in for a game-services plug-in: sign-in and a leaderboard kept in a local file in the
// player's data folder ("leaderboard.json"). Its listener is called from a worker thread, as a
// real plug-in would do.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace eng {

class GameServicesListener {
public:
    virtual ~GameServicesListener() = default;
    // 1000 connected, 1001 disconnected, 1002 connection error.
    virtual void onConnectionStatusChanged(int status) = 0;
    virtual void onScoreSubmitted(const std::string& leaderboard, long score, bool weekly,
                                  bool daily, bool allTime) = 0;
};

class GameServices {
public:
    ~GameServices();
    void initialize(const std::string& dataFolder);
    void setListener(GameServicesListener* listener);
    bool isSignedIn() const { return signedIn_; }
    // Starts signing in; the listener hears the outcome. With sign-in disabled it fails (1002).
    void signIn();
    void submitScore(const std::string& leaderboard, int32_t score);
    // Makes every sign-in fail (the --offline flag).
    void setSignInDisabled(bool disabled) { signInDisabled_ = disabled; }
    // Waits until the worker has delivered everything (tests).
    void flush();
    // The local leaderboard's best score per board, as stored.
    std::vector<std::pair<std::string, int32_t>> storedScores() const;

private:
    void runOnWorker(std::function<void()> job);
    std::string file_;
    GameServicesListener* listener_ = nullptr;
    std::atomic<bool> signedIn_{false};
    bool signInDisabled_ = false;
    mutable std::mutex mutex_;
    std::vector<std::thread> workers_;
};

}  // namespace eng
