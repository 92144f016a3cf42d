// Engine-internal: the desktop output's mixer, apart from any device so tests can run it.
//
// Voices are decoded sample buffers (shared with the cache) or sources pulled as they play (the
// music). Each has its volume; a start, stop, pause and resume ramp the gain over a few
// milliseconds so that no voice begins or breaks off with a click. The sum is clamped to 16 bits.
//
// Not thread-safe: the owner holds one lock around every call, the audio thread's mix included.
// The mix never frees memory: voices it drops wait in a list for the owner's thread.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/FrameSource.h"

namespace eng {

class VoiceMixer {
public:
    // Interleaved stereo frames at the mix rate.
    using Samples = std::vector<int16_t>;

    // Frames over which a voice's gain moves between silence and its volume (about 3 ms).
    static constexpr int kRampFrames = 128;

    void addBuffered(int id, std::shared_ptr<const Samples> samples, bool loop, float volume);
    void addStreamed(int id, std::unique_ptr<FrameSource> source, bool loop, float volume);
    // Each answers false when `id` is not a voice of the mixer (or is already stopping).
    // A stopped voice fades out and is never reported as ended.
    bool stop(int id);
    bool pause(int id);
    bool resume(int id);
    bool has(int id) const;

    // Fills `out` with `frames` mixed frames; voices that reach their end are noted as ended.
    void mix(int16_t* out, int frames);

    // Voices that ended by themselves since the last call, in the order they ended.
    std::vector<int> takeEnded();
    // What the mix has let go of (sources, sample buffers), to be freed by the caller.
    struct Released {
        std::vector<std::unique_ptr<FrameSource>> sources;
        std::vector<std::shared_ptr<const Samples>> samples;
    };
    Released takeReleased();
    // Drops every voice at once, without fading or reporting (the device is closed first).
    void clear();

private:
    struct Voice {
        int id;
        std::shared_ptr<const Samples> samples;  // a buffered voice's frames
        size_t position = 0;                     // next frame of `samples`
        std::unique_ptr<FrameSource> source;     // a streamed voice's frames
        bool loop;
        float volume;
        float gain = 0.0f;  // ramps towards target()
        float step;         // gain change per frame
        bool paused = false;
        bool stopping = false;

        float target() const { return paused || stopping ? 0.0f : volume; }
    };

    static constexpr int kBlockFrames = 512;

    void add(Voice voice);
    Voice* find(int id);
    // Mixes up to `frames` of `voice` into the block; false once the voice is done with.
    bool mixVoice(Voice& voice, int frames);
    // Reads `frames` of `voice` to `out`, wrapping a loop; fewer at the end of a voice that does
    // not loop (or of a loop with nothing in it).
    int pull(Voice& voice, int16_t* out, int frames);
    int readOnce(Voice& voice, int16_t* out, int frames);
    bool rewind(Voice& voice);
    void release(Voice& voice);
    void mixBlock(int16_t* out, int frames);

    std::vector<Voice> voices_;
    std::vector<int> ended_;
    Released released_;
    std::array<float, kBlockFrames * kMixChannels> sum_{};
    std::array<int16_t, kBlockFrames * kMixChannels> frames_{};
};

}  // namespace eng
