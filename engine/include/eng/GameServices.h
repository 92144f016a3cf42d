// Stand-in for a game-services plug-in: sign-in and a leaderboard kept in a local file in the
// player's data folder ("leaderboard.json"). As with a real plug-in, the listener hears the answer
// to a request later, never inside the call: answers are delivered on the main thread at the
// start of a later frame (the engine calls deliverAnswers once a frame).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "eng/FileAccess.h"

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
    // Opens the leaderboard file in `dataFolder`; with ReadOnly, scores are never stored.
    void initialize(const std::string& dataFolder, FileAccess access = FileAccess::ReadWrite);
    void setListener(GameServicesListener* listener) { listener_ = listener; }
    bool isSignedIn() const { return signedIn_; }
    // Starts signing in; the listener hears the outcome. With sign-in disabled it fails (1002).
    void signIn();
    // Stores the score (while signed in) and answers it.
    void submitScore(const std::string& leaderboard, int32_t score);
    // Submits `score` as soon as a sign-in succeeds, when the board holds a lower one.
    void submitScoreOnSignIn(const std::string& leaderboard, int32_t score);
    // Makes every sign-in fail (the --offline flag).
    void setSignInDisabled(bool disabled) { signInDisabled_ = disabled; }
    // Delivers the answers to the requests made before this call; answers to requests made while
    // they are delivered wait for the next call.
    void deliverAnswers();
    // Delivers every answer, also those to requests that answers make (tests).
    void flush();
    // The local leaderboard's best score per board, as stored.
    std::vector<std::pair<std::string, int32_t>> storedScores() const;

private:
    void answerSignIn(bool succeeded);
    bool storeScore(const std::string& leaderboard, int32_t score, bool& improved);

    std::string file_;
    // Why scores are not stored in this run; empty while they are.
    std::string notStoredReason_;
    GameServicesListener* listener_ = nullptr;
    bool signedIn_ = false;
    bool signInDisabled_ = false;
    std::vector<std::function<void()>> answers_;
    std::map<std::string, int32_t> onSignIn_;
};

}  // namespace eng
