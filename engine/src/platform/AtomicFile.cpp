#include "platform/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/FolderLock.h"
#include "platform/Target.h"

namespace eng {

namespace {

// A write's temporary file is "<name>.tmp-" and six characters of mkstemp's choice; older
// builds used "<name>.tmp", which a killed one may have left behind.
constexpr const char* kTemporarySuffix = ".tmp";
constexpr const char* kUniqueTemplate = "-XXXXXX";
constexpr size_t kUniqueLength = 7;
constexpr const char* kAsideSuffix = ".corrupt-";
// Names tried before giving up on keeping a file aside within one second.
constexpr int kAsideAttempts = 1000;
constexpr mode_t kFileMode = 0644;
constexpr mode_t kFolderMode = 0755;

std::string lastError() { return std::strerror(errno); }

FileError lastFileError(const std::string& what) { return {what + ": " + lastError(), errno}; }

std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string fileNameOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A name a writer of `fileName` gives its temporary file.
bool isTemporaryNameOf(const std::string& name, const std::string& fileName) {
    const std::string stem = fileName + kTemporarySuffix;
    if (name == stem) return true;
    return name.size() == stem.size() + kUniqueLength && name.compare(0, stem.size(), stem) == 0 &&
           name[stem.size()] == '-';
}

// A new file of a name no other file has, opened for writing; mkstemp creates it exclusively, so
// nothing already at a name (a link, a folder, a file) is ever opened or followed.
int createTemporaryFile(const std::string& path, std::string& temp) {
    temp = path + kTemporarySuffix + kUniqueTemplate;
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return -1;
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    // mkstemp makes it private to the owner; the file it replaces was readable.
    ::fchmod(fd, kFileMode);
    return fd;
}

bool writeAll(int fd, const std::string& text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

bool readAll(int fd, std::string& text) {
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
}

// A rename or a new name is durable only once its folder is synced.
bool syncFolder(const std::string& folder, std::string& error) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open folder " + folder + ": " + lastError();
        return false;
    }
    bool ok = ::fsync(fd) == 0;
    if (!ok) error = "cannot sync folder " + folder + ": " + lastError();
    ::close(fd);
    return ok;
}

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "it is a folder, not a file";
    return "it is not a regular file";
}

// Writes `text` to a new file at `target`; fails with EEXIST rather than replace one.
bool writeNewFile(const std::string& target, const std::string& text, std::string& error) {
    int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kFileMode);
    if (fd < 0) {
        error = lastError();
        return false;
    }
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    if (!ok) error = lastError();
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = lastError();
    }
    if (!ok) ::unlink(target.c_str());
    return ok;
}

// Puts `path` under the new name `target`: a hard link, or a copy where the file system has none.
// Sets errno to EEXIST when the name is taken.
bool linkOrCopy(const std::string& path, const std::string& target, std::string& error) {
    if (::link(path.c_str(), target.c_str()) == 0) return true;
    int linkErrno = errno;
    if (linkErrno != EPERM && linkErrno != EOPNOTSUPP && linkErrno != EMLINK && linkErrno != ENOSYS) {
        error = std::strerror(linkErrno);
        errno = linkErrno;
        return false;
    }
    std::optional<std::string> text = readWholeFile(path, error);
    if (!text) {
        if (error.empty()) error = "the file is gone";
        errno = ENOENT;
        return false;
    }
    return writeNewFile(target, *text, error);
}

}  // namespace

std::optional<std::string> readWholeFile(const std::string& path, FileError& error) {
    error = {};
    auto fail = [&error](std::string message, int code) {
        error = {std::move(message), code};
        return std::nullopt;
    };
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return std::nullopt;
        return fail(lastError(), errno);
    }
    // Checked before opening: a folder would read as an endless file, a pipe would block.
    if (!S_ISREG(st.st_mode)) return fail(kindOf(st.st_mode), S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        return fail(lastError(), errno);
    }
    std::string text;
    if (::fstat(fd, &st) != 0) {
        error = {lastError(), errno};
    } else if (!S_ISREG(st.st_mode)) {
        error = {kindOf(st.st_mode), EINVAL};
    } else {
        text.reserve(static_cast<size_t>(st.st_size));
        if (!readAll(fd, text)) error = {lastError(), errno};
    }
    ::close(fd);
    if (!error.message.empty()) return std::nullopt;
    return text;
}

std::optional<std::string> readWholeFile(const std::string& path, std::string& error) {
    FileError why;
    std::optional<std::string> text = readWholeFile(path, why);
    error = why.message;
    return text;
}

bool writeFileAtomically(const std::string& path, const std::string& text, FileError& error) {
    std::string temp;
    int fd = createTemporaryFile(path, temp);
    if (fd < 0) {
        error = lastFileError("cannot create a temporary file beside " + path);
        return false;
    }
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    if (!ok) error = lastFileError("cannot write " + temp);
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = lastFileError("cannot write " + temp);
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = lastFileError("cannot rename " + temp);
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // The file is in place even when the folder sync fails; a browser's storage must learn of it.
    target::storedFilesChanged();
    std::string syncError;
    if (syncFolder(folderOf(path), syncError)) return true;
    error = {syncError, errno};
    return false;
}

bool updateFileAtomically(const std::string& path, const MergeWithDisk& merge, FileError& error) {
    FolderLock lock(folderOf(path));
    if (!lock.locked()) {
        error = {lock.error(), EWOULDBLOCK};
        return false;
    }
    std::optional<std::string> onDisk = readWholeFile(path, error);
    if (!onDisk && !error.message.empty()) {
        error.message = "cannot read " + path + " (" + error.message + "), so it is not written over";
        error.unreadable = true;
        return false;
    }
    std::string merged;
    if (!merge(onDisk, merged, error)) return false;
    if (onDisk && *onDisk == merged) return true;
    return writeFileAtomically(path, merged, error);
}

int removeStaleTemporaryFiles(const std::string& path) {
    const std::string folder = folderOf(path);
    const std::string fileName = fileNameOf(path);
    // Every writer holds the lock from creating its temporary file to renaming it, so what is
    // found under the lock belongs to a writer that died.
    FolderLock lock(folder);
    if (!lock.locked()) return 0;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    int removed = 0;
    while (const dirent* item = ::readdir(dir)) {
        const std::string name = item->d_name;
        if (!isTemporaryNameOf(name, fileName)) continue;
        const std::string temp = folder + "/" + name;
        struct stat st;
        // Only a file of ours: a folder or a link under that name is not something we wrote.
        if (::lstat(temp.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::unlink(temp.c_str()) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

std::string keepFileAside(const std::string& path, KeepAside how, std::string& error) {
    std::string base = path + kAsideSuffix + std::to_string(static_cast<long long>(std::time(nullptr)));
    for (int attempt = 0; attempt < kAsideAttempts; ++attempt) {
        std::string target = attempt == 0 ? base : base + "-" + std::to_string(attempt);
        if (!linkOrCopy(path, target, error)) {
            if (errno == EEXIST) continue;
            error = "cannot keep it as " + target + ": " + error;
            return {};
        }
        // The kept name should reach the disk before the original name goes; were the sync to
        // fail, the link is still there, so the move goes on.
        std::string syncError;
        syncFolder(folderOf(path), syncError);
        if (how == KeepAside::Move) ::unlink(path.c_str());
        return target;
    }
    error = "every name for a kept copy is taken";
    return {};
}

bool makeFolders(const std::string& path, std::string& error) {
    if (path.empty()) {
        error = "no folder named";
        return false;
    }
    // Each parent in turn, then the folder itself; a name that exists is checked at the end.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), kFolderMode) != 0 && errno != EEXIST) {
            error = lastError();
            return false;
        }
        if (slash == std::string::npos) break;
    }
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        error = lastError();
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
        error = "not a folder";
        return false;
    }
    return true;
}

}  // namespace eng
