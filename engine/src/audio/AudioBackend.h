// Engine-internal: the two backends behind eng::Audio. The output backend plays: on the desktop
// our own mixer on an SDL audio device (DeviceBackend.cpp), on the web SDL_mixer
// (MixerBackend.cpp). The silent backend (headless runs and tests) plays nothing but lets each
// voice last as long as its file does, in game time. Both keep the live voices; Audio keeps the
// records and the finish call-backs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "eng/Audio.h"

namespace eng {

// A voice that ended by itself (not stopped).
struct EndedVoice {
    int id;
    std::string path;
};

struct Audio::Backend {
    virtual ~Backend() = default;
    // False, with a log line saying why, when the output cannot be opened.
    virtual bool open() = 0;
    virtual void close() = 0;

    // Starts `fullPath` as voice `id`; false (logged) when the file cannot be decoded.
    virtual bool start(int id, const std::string& fullPath, bool loop, float volume) = 0;
    // Each answers false when `id` is not a live voice (never started, ended or stopped).
    virtual bool stop(int id) = 0;
    virtual bool pause(int id) = 0;
    virtual bool resume(int id) = 0;
    // Stops the voices playing `fullPath`, frees its decoded data and returns their ids.
    virtual std::vector<int> uncache(const std::string& fullPath) = 0;
    // Voices that ended by themselves since the last call, in the order they ended. Called on the
    // main thread once a frame; the silent backend first advances its voices by `dt` seconds.
    virtual std::vector<EndedVoice> collectEnded(float dt) = 0;
};

std::unique_ptr<Audio::Backend> makeOutputBackend();
std::unique_ptr<Audio::Backend> makeSilentBackend();

}  // namespace eng
