#include "audio/SoundDecoder.h"
#include "audio/SoundMeter.h"

namespace eng {

// Our decoder needs no device: nothing to keep between measures.
struct SoundMeter::State {};

SoundMeter::SoundMeter() = default;
SoundMeter::~SoundMeter() = default;

std::optional<double> SoundMeter::measure(const std::string& fullPath) {
    // From the frames' headers: 80 s of MP3 in a millisecond, without decoding it.
    std::unique_ptr<SoundDecoder> decoder = SoundDecoder::open(fullPath);
    if (!decoder) return std::nullopt;
    return decoder->length();
}

void SoundMeter::close() {}

}  // namespace eng
