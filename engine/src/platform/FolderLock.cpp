#include "platform/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace eng {

namespace {

// A save takes milliseconds; a holder that keeps the lock longer is stuck, and the save is
// tried again at the next change rather than freezing the game.
constexpr auto kPatience = std::chrono::seconds(2);
constexpr auto kPollInterval = std::chrono::milliseconds(5);

}  // namespace

FolderLock::FolderLock(const std::string& folder) {
    // The folder itself carries the lock: no lock file to create, leave behind or be blocked by.
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        error_ = "cannot open folder " + folder + ": " + std::strerror(errno);
        return;
    }
    const auto giveUp = std::chrono::steady_clock::now() + kPatience;
    for (;;) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            locked_ = true;
            return;
        }
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) {
            if (errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS) locked_ = true;
            else error_ = "cannot lock folder " + folder + ": " + std::strerror(errno);
            return;
        }
        if (std::chrono::steady_clock::now() >= giveUp) {
            error_ = "another instance of the game kept the folder " + folder + " locked";
            return;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace eng
