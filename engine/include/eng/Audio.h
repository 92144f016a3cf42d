// The audio engine: each start of a file is a voice with an id. Effects and music alike are
// voices; the finish call-back of a voice is delivered on the main thread, during a frame.
// Headless runs use a silent backend that keeps the same records and lets voices end after the
// file's real duration in game time.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Audio {
public:
    static constexpr int kInvalidId = -1;
    using FinishCallback = std::function<void(int id, const std::string& path)>;

    struct Voice {
        int id;
        std::string path;
        bool loop;
        float volume;
        enum class State { Playing, Paused, Stopped, Finished } state;
    };

    Audio();
    ~Audio();
    // Opens the output; `silent` selects the headless backend.
    bool open(bool silent);
    void close();

    // `path` is opened through the search paths ("res/sounds/button.mp3"). Returns the voice id,
    // or kInvalidId when the file cannot be played (logged). A file the host brings later
    // (Files::setLaterFiles) is a voice at once that starts sounding when the file comes.
    int play(const std::string& path, bool loop, float volume);
    void setFinishCallback(int id, FinishCallback cb);
    void stop(int id);
    void pause(int id);
    void resume(int id);
    // Drops the decoded file from the cache; voices playing it are stopped.
    void uncache(const std::string& path);

    // Every voice started, oldest first (for tests and the dump).
    const std::vector<Voice>& voices() const { return voices_; }
    const Voice* voice(int id) const;
    // Paths started since the last call (the dump's "sounds").
    std::vector<std::string> takeStarted();
    void clearRecords();

    // Called once a frame on the main thread: advances the silent backend by dt and delivers
    // finish call-backs.
    void tick(float dt);

    struct Backend;

private:
    // A voice whose file has not come yet.
    struct Waiting {
        std::string fullPath;
        bool loop;
        float volume;
        bool paused;
    };
    void finished(int id);
    void startArrived();
    std::unique_ptr<Backend> backend_;
    std::map<int, Waiting> waiting_;
    std::vector<Voice> voices_;
    std::map<int, FinishCallback> callbacks_;
    std::vector<std::string> started_;
    int nextId_ = 1;
};

}  // namespace eng
