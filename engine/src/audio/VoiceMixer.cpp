/*
 * Sums the playing sounds into one 16-bit output, in blocks of up to kBlockFrames. Each block runs
 * the voices through mixVoice, which pulls frames from a voice's buffer or source, moves its gain
 * step by step and adds the result to a shared float sum. Stop and pause merely set flags; the
 * fade they cause takes place in later mixes. What finished voices leave behind, their ids and
 * sounds, collects in lists that the owner empties with takeEnded and takeReleased.
 */
#include "audio/VoiceMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

namespace {

constexpr float kMinSample = -32768.0f;
constexpr float kMaxSample = 32767.0f;
// A voice of (nearly) no volume still ramps, so that its stop and pause finish.
constexpr float kMinRampVolume = 1.0f / 1024;

}  // namespace

void VoiceMixer::addBuffered(int id, std::shared_ptr<const Samples> samples, bool loop, float volume) {
    Voice voice{id, std::move(samples), 0, nullptr, loop, volume, 0.0f, 0.0f};
    add(std::move(voice));
}

void VoiceMixer::addStreamed(int id, std::unique_ptr<FrameSource> source, bool loop, float volume) {
    Voice voice{id, nullptr, 0, std::move(source), loop, volume, 0.0f, 0.0f};
    add(std::move(voice));
}

void VoiceMixer::add(Voice voice) {
    // The gain covers the full volume in kRampFrames frames: volume 0.5 gives 0.5 / 128 per frame.
    // The lower bound keeps the step above zero, as mixVoice divides by it.
    voice.step = std::max(voice.volume, kMinRampVolume) / kRampFrames;
    voices_.push_back(std::move(voice));
    // Room for every voice to end or be let go of, so the mix never allocates.
    ended_.reserve(voices_.size());
    released_.sources.reserve(voices_.size());
    released_.samples.reserve(voices_.size());
}

VoiceMixer::Voice* VoiceMixer::find(int id) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
    // A voice that is fading out counts as gone, so it can no longer be paused or resumed.
    return it != voices_.end() && !it->stopping ? &*it : nullptr;
}

bool VoiceMixer::has(int id) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [id](const Voice& v) { return v.id == id && !v.stopping; });
}

bool VoiceMixer::stop(int id) {
    Voice* voice = find(id);
    if (!voice) return false;
    voice->stopping = true;
    return true;
}

bool VoiceMixer::pause(int id) {
    Voice* voice = find(id);
    if (!voice) return false;
    voice->paused = true;
    return true;
}

bool VoiceMixer::resume(int id) {
    Voice* voice = find(id);
    if (!voice) return false;
    voice->paused = false;
    return true;
}

void VoiceMixer::mix(int16_t* out, int frames) {
    while (frames > 0) {
        const int block = std::min(frames, kBlockFrames);
        mixBlock(out, block);
        out += block * kMixChannels;
        frames -= block;
    }
}

void VoiceMixer::mixBlock(int16_t* out, int frames) {
    std::fill_n(sum_.begin(), frames * kMixChannels, 0.0f);
    // Voices that go on are moved down over finished ones, so the list keeps its order and no
    // second one is needed.
    auto keep = voices_.begin();
    for (auto it = voices_.begin(); it != voices_.end(); ++it) {
        if (!mixVoice(*it, frames)) {
            release(*it);
            continue;
        }
        if (keep != it) *keep = std::move(*it);
        ++keep;
    }
    voices_.erase(keep, voices_.end());
    for (int i = 0; i < frames * kMixChannels; ++i) {
        // Clamped before the conversion, since loud voices together leave the 16-bit range: 30000
        // + 10000 becomes 32767, not a wrapped negative value.
        out[i] = static_cast<int16_t>(std::lrint(std::clamp(sum_[i], kMinSample, kMaxSample)));
    }
}

bool VoiceMixer::mixVoice(Voice& voice, int frames) {
    const float target = voice.target();
    if (voice.gain == 0.0f && target == 0.0f) return !voice.stopping;  // paused and silent
    // A fade to silence reads only the frames it sounds in, so a pause resumes where it faded.
    if (target == 0.0f) {
        // Halfway through a 128-frame ramp gain / step is 64, so 64 frames are pulled even when
        // the block asks for 512.
        frames = std::min(frames, static_cast<int>(std::ceil(voice.gain / voice.step)));
    }
    const int got = pull(voice, frames_.data(), frames);
    for (int f = 0; f < got; ++f) {
        // min and max land the gain exactly on the target, which the comparisons with 0.0f in this
        // method rely on.
        if (voice.gain < target) voice.gain = std::min(target, voice.gain + voice.step);
        else if (voice.gain > target) voice.gain = std::max(target, voice.gain - voice.step);
        for (int c = 0; c < kMixChannels; ++c) {
            sum_[f * kMixChannels + c] += frames_[f * kMixChannels + c] * voice.gain;
        }
    }
    // For a fade to silence, frames is the shortened count by now, so a pause does not look like
    // the end of the sound.
    if (got < frames) {
        // The end of the voice's sound: reported unless it was stopped meanwhile.
        if (!voice.stopping) ended_.push_back(voice.id);
        return false;
    }
    if (voice.stopping && voice.gain == 0.0f) return false;
    return true;
}

int VoiceMixer::pull(Voice& voice, int16_t* out, int frames) {
    int got = readOnce(voice, out, frames);
    while (got < frames && voice.loop) {
        // A source that cannot rewind leaves the count short, which ends the voice as if it did
        // not loop.
        if (!rewind(voice)) break;
        const int more = readOnce(voice, out + got * kMixChannels, frames - got);
        if (more == 0) {
            // A loop with nothing in it plays on in silence.
            std::fill_n(out + got * kMixChannels, (frames - got) * kMixChannels, int16_t{0});
            return frames;
        }
        got += more;
    }
    return got;
}

int VoiceMixer::readOnce(Voice& voice, int16_t* out, int frames) {
    if (voice.source) return voice.source->read(out, frames);
    const size_t total = voice.samples->size() / kMixChannels;
    // position and total count frames, not samples, hence the factor kMixChannels in the copy. At
    // the buffer's end n is 0.
    const int n = static_cast<int>(std::min<size_t>(frames, total - voice.position));
    std::memcpy(out, voice.samples->data() + voice.position * kMixChannels,
                sizeof(int16_t) * n * kMixChannels);
    voice.position += n;
    return n;
}

bool VoiceMixer::rewind(Voice& voice) {
    if (voice.source) return voice.source->rewind();
    voice.position = 0;
    return true;
}

void VoiceMixer::release(Voice& voice) {
    // With the pointers moved out, erasing the voice frees neither source nor buffer during the
    // mix.
    if (voice.source) released_.sources.push_back(std::move(voice.source));
    if (voice.samples) released_.samples.push_back(std::move(voice.samples));
}

std::vector<int> VoiceMixer::takeEnded() {
    std::vector<int> out(ended_.begin(), ended_.end());
    ended_.clear();  // keeps its room
    return out;
}

VoiceMixer::Released VoiceMixer::takeReleased() {
    Released out;
    std::move(released_.sources.begin(), released_.sources.end(), std::back_inserter(out.sources));
    std::move(released_.samples.begin(), released_.samples.end(), std::back_inserter(out.samples));
    released_.sources.clear();  // each keeps its room
    released_.samples.clear();
    return out;
}

// Unlike the mix, this lets go of sources and buffers on the spot, and ids not yet fetched with
// takeEnded are lost.
void VoiceMixer::clear() {
    voices_.clear();
    ended_.clear();
    released_.sources.clear();
    released_.samples.clear();
}

}  // namespace eng
