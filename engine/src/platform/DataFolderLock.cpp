#include "platform/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {

namespace {

constexpr const char* kLockFileName = "instance.lock";
constexpr mode_t kLockFileMode = 0644;

}  // namespace

const char* DataFolderLock::fileName() { return kLockFileName; }

DataFolderLock::DataFolderLock(const std::string& folder) {
    // The file stays after the run: removing it could let a third instance lock a new file
    // while the second still holds the old one.
    std::string path = folder + "/" + kLockFileName;
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, kLockFileMode);
    if (fd_ < 0) {
        error_ = path + ": " + std::strerror(errno);
        return;
    }
    int result;
    do result = ::flock(fd_, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result == 0) {
        state_ = State::Held;
        return;
    }
    state_ = errno == EWOULDBLOCK ? State::Taken : State::Unavailable;
    error_ = path + ": " + std::strerror(errno);
    ::close(fd_);
    fd_ = -1;
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace eng
