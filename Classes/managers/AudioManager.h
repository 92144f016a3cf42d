// Sound effects and the music track. Both switches are read from the settings store before every
// play, so the options menu only has to write them.
#pragma once

#include <string>

class AudioManager {
public:
    enum AUDIOTYPE {
        SOUND_MUTED = 0,
        SOUND_BUTTON = 1,
        SOUND_POPUP = 2,
        SOUND_PICKUP = 3,
        SOUND_DROP = 4,
        SOUND_PATHSUCCESS = 5,
        SOUND_CLEARED = 6,
        SOUND_JUMP1 = 7,
        SOUND_JUMP2 = 8,
        SOUND_JUMP3 = 9,
        SOUND_ARRIVED = 10,
        // A drop that cannot snap.
        SOUND_NOSNAP = 11,
    };
    enum MUSICTYPE { MUSIC_NONE = 0, MUSIC_TRACK = 1 };

    static AudioManager* getInstance();
    // Plays the start-up "muted" effect (subject to the effects switch).
    void initManager();

    void enableAudio(bool on);
    bool isEnableAudio() const;
    void enableMusic(bool on);
    bool isEnableMusic() const;

    // One effect, fire and forget. Kinds outside 1 to 10 play "muted".
    void playAudio(int kind);
    // The track of the current music type.
    void playMusic();
    void playMusic(int type);
    // The finish call-back of the track: starts it again from the beginning.
    void nextMusic(int id, const std::string& path);
    // Stops the track and drops it from the audio cache.
    void stopMusic();
    // `bySystem` is true for the pause of the app going to the background.
    void pauseMusic(bool bySystem);
    // A resume by the system does nothing after a pause by the player or with the music off.
    void resumeMusic(bool bySystem);
    void unCacheMusic();

    // Full path of an effect kind's file ("res/sounds/button.mp3").
    static std::string pathForSound(int kind);
    // Full path of a music type's file ("res/sounds/music_track.mp3").
    static std::string pathForMusic(int type);

    int getMusicId() const { return musicId; }
    bool isPausedByUser() const { return pausedByUser; }

private:
    AudioManager() = default;

    bool pausedByUser = false;
    int musicType = MUSIC_TRACK;
    int musicId = -1;
};
