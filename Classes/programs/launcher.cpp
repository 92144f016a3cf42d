// The `isopath` program: it starts the game (isopath-game) with malloc asking for 2 MB pages.
//
// The launch faults in tens of MB at once (the software GPU's set-up, picture decodes and
// uploads) on several threads contending for the page tables; glibc.malloc.hugetlb=1 makes it
// about a third faster at large sizes. glibc reads its tunables only as a process starts, so they
// are set here, in a program that loads nothing but the C library, instead of the game starting
// itself a second time after loading all of its libraries. A user's own GLIBC_TUNABLES is kept.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kTunablesVariable = "GLIBC_TUNABLES";
constexpr const char* kHugePageMalloc = "glibc.malloc.hugetlb=1";
constexpr const char* kGameName = "isopath-game";
constexpr int kExitCannotStart = 127;  // what a shell answers for a program it cannot run

using Path = char[PATH_MAX + 64];

// The folder of this program with its trailing '/', written to `folder`; false when unknown.
bool readOwnFolder(Path& folder) {
    const ssize_t length = readlink("/proc/self/exe", folder, PATH_MAX);
    if (length <= 0) return false;
    folder[length] = '\0';
    char* slash = std::strrchr(folder, '/');
    if (slash == nullptr) return false;
    slash[1] = '\0';
    return true;
}

// Replaces this process with the game at `folder` + `relative` (written to `path`); returns the
// error when it cannot.
int startGame(const Path& folder, const char* relative, char** argv, Path& path) {
    const int length = std::snprintf(path, sizeof path, "%s%s", folder, relative);
    if (length < 0 || static_cast<size_t>(length) >= sizeof path) return ENAMETOOLONG;
    execv(path, argv);
    return errno;
}

// `tried` names the other place looked at, if any.
int cannotStart(const char* path, int error, const char* tried = nullptr) {
    std::fprintf(stderr, "isopath: cannot start the game %s%s%s%s: %s\n", path, tried ? " (nor " : "",
                 tried ? tried : "", tried ? ")" : "", std::strerror(error));
    return kExitCannotStart;
}

}  // namespace

int main(int, char** argv) {
    setenv(kTunablesVariable, kHugePageMalloc, /*overwrite=*/0);
    Path folder;
    if (!readOwnFolder(folder)) return cannotStart("(its folder: /proc/self/exe)", errno);
    // Beside the launcher in a build folder, else in the installed layout (bin/ -> libexec/isopath/).
    Path beside;
    Path installed;
    const int error = startGame(folder, kGameName, argv, beside);
    if (error != ENOENT) return cannotStart(beside, error);
    const int installedError = startGame(folder, ISOPATH_INSTALLED_GAME, argv, installed);
    return cannotStart(installed, installedError, installedError == ENOENT ? beside : nullptr);
}
