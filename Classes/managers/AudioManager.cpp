/*
 * Plays effects and a music track that restarts itself, both through the engine's audio. A play
 * call checks the stored switch, builds the path, skips a file that does not exist and hands the
 * rest to the engine. The music methods share musicId: playMusic() stores it, and stop, pause and
 * resume act on it. When the track finishes, nextMusic() calls playMusic() again, so each pass
 * checks the switch anew.
 */
#include "AudioManager.h"

#include <array>

#include "GameConstants.h"
#include "SaveReport.h"
#include "eng/Engine.h"

namespace {

constexpr const char* kSoundFolder = "res/sounds/";
constexpr const char* kSoundExtension = ".mp3";
constexpr float kFullVolume = 1.0f;

// File names by AUDIOTYPE value.
constexpr std::array<const char*, 12> kSoundFiles = {
    "muted", "button", "popup", "pickup", "drop", "pathsuccess",
    "cleared", "jump1", "jump2", "jump3", "arrived", "nosnap",
};

constexpr const char* kMusicTrackFile = "music_track";

// A paused track counts as sounding, since it could be resumed beside a new one. An id without a
// voice does not.
bool isTrackStillSounding(int id) {
    const eng::Audio::Voice* voice = eng::Engine::get().audio().voice(id);
    return voice && (voice->state == eng::Audio::Voice::State::Playing ||
                     voice->state == eng::Audio::Voice::State::Paused);
}

}  // namespace

AudioManager* AudioManager::getInstance() {
    // Created on the first call and never deleted, so the pointer captured by the finish call-back
    // stays valid.
    static AudioManager* instance = new AudioManager();
    return instance;
}

void AudioManager::initManager() {
    pausedByUser = false;
    musicType = MUSIC_TRACK;
    // Forgets the id without stopping a voice, so this belongs before the first playMusic().
    musicId = eng::Audio::kInvalidId;
    playAudio(SOUND_MUTED);
}

void AudioManager::enableAudio(bool on) {
    eng::Engine::get().settings().setBool(GameConstants::kKeyEnableSfx, on);
    reportFailedSave();
}

bool AudioManager::isEnableAudio() const {
    return eng::Engine::get().settings().getBool(GameConstants::kKeyEnableSfx,
                                                 GameConstants::kDefaultEnableSfx);
}

// Stores the switch only; starting or stopping the track is left to the caller.
void AudioManager::enableMusic(bool on) {
    eng::Engine::get().settings().setBool(GameConstants::kKeyEnableBgm, on);
    reportFailedSave();
}

bool AudioManager::isEnableMusic() const {
    return eng::Engine::get().settings().getBool(GameConstants::kKeyEnableBgm,
                                                 GameConstants::kDefaultEnableBgm);
}

std::string AudioManager::pathForSound(int kind) {
    // Keeps the table index in range: 11 gives "nosnap", while 12 or -1 falls back to "muted". The
    // table must stay in the order of AUDIOTYPE.
    const bool known = kind >= SOUND_BUTTON && kind <= SOUND_NOSNAP;
    return std::string(kSoundFolder) + kSoundFiles[known ? kind : SOUND_MUTED] + kSoundExtension;
}

std::string AudioManager::pathForMusic(int type) {
    return std::string(kSoundFolder) + (type == MUSIC_TRACK ? kMusicTrackFile : "") +
           kSoundExtension;
}

void AudioManager::playAudio(int kind) {
    if (!isEnableAudio()) return;
    eng::Engine& engine = eng::Engine::get();
    const std::string path = pathForSound(kind);
    // A missing effect is skipped quietly; the game plays on without it.
    if (!engine.files().exists(path)) return;
    engine.audio().play(path, false, kFullVolume);
}

void AudioManager::playMusic() {
    playMusic(musicType);
}

// The type picks the file for this start only; musicType is unchanged and decides what nextMusic()
// plays.
void AudioManager::playMusic(int type) {
    if (!isEnableMusic()) return;
    eng::Engine& engine = eng::Engine::get();
    const std::string path = pathForMusic(type);
    if (!engine.files().exists(path)) return;
    // Two starts without a stop between them would leave two copies of the track running, each
    // restarting itself; the newer one replaces the older.
    if (isTrackStillSounding(musicId)) engine.audio().stop(musicId);
    // The track restarts through its finish call-back, never through the engine's looping.
    musicId = engine.audio().play(path, false, kFullVolume);
    if (musicId == eng::Audio::kInvalidId) return;
    engine.audio().setFinishCallback(
        musicId, [this](int id, const std::string& finished) { nextMusic(id, finished); });
}

void AudioManager::nextMusic(int, const std::string&) {
    // With one track, 1 becomes 2, which is past MUSIC_TRACK, so it goes back to 1 and the cached
    // file is dropped before the restart.
    ++musicType;
    if (musicType > MUSIC_TRACK) {
        musicType = MUSIC_TRACK;
        unCacheMusic();
    }
    playMusic();
}

void AudioManager::stopMusic() {
    eng::Engine::get().audio().stop(musicId);
    unCacheMusic();
}

void AudioManager::pauseMusic(bool bySystem) {
    // A system pause leaves the flag as it was, so a player's pause survives a trip to the
    // background: resumeMusic(true) then returns early and the track stays paused.
    if (!bySystem) pausedByUser = true;
    eng::Engine::get().audio().pause(musicId);
}

void AudioManager::resumeMusic(bool bySystem) {
    if (!bySystem) {
        pausedByUser = false;
    } else if (pausedByUser) {
        return;
    }
    // Applies to the player's resume too; by then the pause flag is already cleared.
    if (!isEnableMusic()) return;
    eng::Engine::get().audio().resume(musicId);
}

void AudioManager::unCacheMusic() {
    eng::Engine& engine = eng::Engine::get();
    const std::string path = pathForMusic(MUSIC_TRACK);
    if (!engine.files().exists(path)) return;
    engine.audio().uncache(path);
}
