#pragma once

namespace anchor {

// SDL's video system on the offscreen driver, started unless something else runs it already
// (the game's engine keeps it until SDL shuts down); stopped again by whoever started it.
class OffscreenVideo {
public:
    OffscreenVideo();
    ~OffscreenVideo();
    OffscreenVideo(const OffscreenVideo&) = delete;
    OffscreenVideo& operator=(const OffscreenVideo&) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
    bool startedHere_ = false;
};

}  // namespace anchor
