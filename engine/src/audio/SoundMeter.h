// Engine-internal: the lengths of sound files, for the silent backend, without playing them.
// One implementation per build target: SoundMeterDesktop.cpp (our decoder), SoundMeterWeb.cpp
// (SDL_mixer, which the web build plays with).
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace eng {

class SoundMeter {
public:
    SoundMeter();
    ~SoundMeter();
    SoundMeter(const SoundMeter&) = delete;
    SoundMeter& operator=(const SoundMeter&) = delete;

    // The file's length in seconds; nullopt, with a log line, when it cannot be decoded.
    std::optional<double> measure(const std::string& fullPath);
    // Lets go of whatever measuring needed; the next measure takes it up again.
    void close();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace eng
