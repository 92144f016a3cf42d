// Weak stand-ins for the audio and game-services functions that the core calls, so the engine
// library links while those parts are still being written. The real definitions replace them;
// this file goes away once they are in.

#include <new>

#include "eng/Audio.h"
#include "eng/GameServices.h"

#define ISOPATH_WEAK __attribute__((weak))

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
