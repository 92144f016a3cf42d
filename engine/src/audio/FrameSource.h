// Engine-internal: where the mixer pulls the frames of a streamed voice from.
#pragma once

#include <cstdint>

namespace eng {

// The one format the mixer plays and every source yields: interleaved stereo, signed 16 bits.
constexpr int kMixRate = 44100;
constexpr int kMixChannels = 2;

class FrameSource {
public:
    virtual ~FrameSource() = default;
    // Writes up to `frames` frames to `out`; fewer only when the source has reached its end.
    virtual int read(int16_t* out, int frames) = 0;
    // Back to the first frame; false when the source cannot go back.
    virtual bool rewind() = 0;
};

}  // namespace eng
