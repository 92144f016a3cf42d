// Engine-internal: an advisory lock on the player's data folder, held for the length of a run.
// Each store keeps its whole file in memory and writes all of it on every change, so two
// instances of the game on one folder would undo each other's progress; the second one to start
// finds the lock taken and plays without saving.
#pragma once

#include <string>

namespace eng {

class DataFolderLock {
public:
    enum class State {
        Held,        // this run owns the folder
        Taken,       // another running instance owns it
        Unavailable, // no lock could be made here (see error())
    };

    // Takes the lock at once, without waiting.
    explicit DataFolderLock(const std::string& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    State state() const { return state_; }
    const std::string& error() const { return error_; }

    // The lock file's name inside the folder.
    static const char* fileName();

private:
    int fd_ = -1;
    State state_ = State::Unavailable;
    std::string error_;
};

}  // namespace eng
