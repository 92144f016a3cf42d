/*
 * Turns connection and score reports into log lines, keeping no state between calls.
 */
#include "PlayListener.h"

#include "eng/Log.h"

void PlayListener::onConnectionStatusChanged(int status) {
    switch (status) {
        case kStatusConnected: eng::log("Connected Game Service!"); break;
        case kStatusDisconnected: eng::log("Disconnected Game Service!"); break;
        case kStatusConnectionError: eng::log("Game Service Connection Error!"); break;
        // Any other status is ignored without a log line.
        default: break;
    }
}

// The three period flags are left unnamed because the line logs only score and leaderboard.
void PlayListener::onScoreSubmitted(const std::string& leaderboard, long score, bool, bool, bool) {
    eng::log("Score(%ld) Submitted to Leaderboard : %s", score, leaderboard.c_str());
}
