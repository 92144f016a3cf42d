// Hears the game services' answers and writes them to the engine log. It may be called on the
// plug-in's worker thread, so it touches no game state.
#pragma once

#include <string>

#include "eng/GameServices.h"

class PlayListener : public eng::GameServicesListener {
public:
    static constexpr int kStatusConnected = 1000;
    static constexpr int kStatusDisconnected = 1001;
    static constexpr int kStatusConnectionError = 1002;

    void onConnectionStatusChanged(int status) override;
    void onScoreSubmitted(const std::string& leaderboard, long score, bool weekly, bool daily,
                          bool allTime) override;
};
