// Engine-internal: an exclusive lock on one of the player's folders, held for the moment of a
// read, merge and write. Any number of instances of the game may share the data folder: each
// save reads what is on disk and writes it back merged under this lock, so no instance's write
// can fall between another's read and write.
#pragma once

#include <string>

namespace eng {

class FolderLock {
public:
    // Waits a short while for another holder to let go. locked() is true once the lock is held,
    // and on a file system that has no locks (the writes there stay crash-safe, only not taken
    // in turn).
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool locked() const { return locked_; }
    // Why the lock could not be taken; empty while it is held.
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    bool locked_ = false;
    std::string error_;
};

}  // namespace eng
