// Weak stand-ins for renderer, audio and game-services functions that the core calls, so the
// engine library links while those parts are still being written. The real definitions replace
// them; each group goes away once its part is in.

#include <new>

#include "eng/Audio.h"
#include "eng/GameServices.h"
#include "eng/Log.h"
#include "render/RenderSystem.h"

#define ISOPATH_WEAK __attribute__((weak))

namespace eng::render {

ISOPATH_WEAK bool openSurface(const SurfaceConfig& config) {
    log("No renderer in this build; the surface \"%s\" was not opened", config.title.c_str());
    return false;
}
ISOPATH_WEAK void closeSurface() {}
ISOPATH_WEAK bool hasSurface() { return false; }
ISOPATH_WEAK SDL_Window* window() { return nullptr; }
ISOPATH_WEAK int drawScene(Node*, const View&) { return 0; }
ISOPATH_WEAK void present() {}
ISOPATH_WEAK bool readPixels(std::vector<uint8_t>&, int& width, int& height) {
    width = height = 0;
    return false;
}
ISOPATH_WEAK bool savePng(const std::string&) { return false; }
ISOPATH_WEAK unsigned contextGeneration() { return 0; }
ISOPATH_WEAK bool isCurrentContext(unsigned) { return false; }

}  // namespace eng::render

namespace eng {

ISOPATH_WEAK bool Audio::open(bool) { return true; }
ISOPATH_WEAK void Audio::close() {}
ISOPATH_WEAK void Audio::tick(float) {}

ISOPATH_WEAK GameServices::~GameServices() {}
ISOPATH_WEAK void GameServices::initialize(const std::string& dataFolder) {
    file_ = dataFolder + "/leaderboard.json";
}

}  // namespace eng

// The audio constructor and destructor need the backend's full type, which only the audio part
// has. These stand-ins build and free the same members through a struct of the same layout; the
// backend pointer stays null.
namespace {
struct AudioMembers {
    void* backend = nullptr;
    std::vector<eng::Audio::Voice> voices;
    std::map<int, eng::Audio::FinishCallback> callbacks;
    std::vector<std::string> started;
    int nextId = 1;
};
static_assert(sizeof(AudioMembers) == sizeof(eng::Audio), "Audio's members changed; update this");
}  // namespace

extern "C" ISOPATH_WEAK void isopathAudioConstructorStandIn(void*) __asm__("_ZN3eng5AudioC1Ev");
extern "C" void isopathAudioConstructorStandIn(void* self) { new (self) AudioMembers(); }
extern "C" ISOPATH_WEAK void isopathAudioBaseConstructorStandIn(void*) __asm__("_ZN3eng5AudioC2Ev");
extern "C" void isopathAudioBaseConstructorStandIn(void* self) { new (self) AudioMembers(); }
extern "C" ISOPATH_WEAK void isopathAudioDestructorStandIn(void*) __asm__("_ZN3eng5AudioD1Ev");
extern "C" void isopathAudioDestructorStandIn(void* self) { static_cast<AudioMembers*>(self)->~AudioMembers(); }
extern "C" ISOPATH_WEAK void isopathAudioBaseDestructorStandIn(void*) __asm__("_ZN3eng5AudioD2Ev");
extern "C" void isopathAudioBaseDestructorStandIn(void* self) { static_cast<AudioMembers*>(self)->~AudioMembers(); }
