// Search paths: the chosen resolution folder first, the resource root always last.

#include "eng/Files.h"

#include <filesystem>

#include "eng/Log.h"
#include "platform/AtomicFile.h"

namespace eng {
namespace {

// An empty folder gives the name back unchanged, so with no root set a relative path stays
// relative. A trailing slash is not doubled: "a/" and "b" give "a/b".
std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

bool isAbsolute(const std::string& path) {
    return !path.empty() && path.front() == '/';
}

// The error_code overload reports a failed check as false instead of throwing.
bool pathExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

}  // namespace

void Files::setResourceRoot(const std::string& root) {
    root_ = root;
}

void Files::setSearchPaths(const std::vector<std::string>& paths) {
    paths_ = paths;
}

std::string Files::resolve(const std::string& path) const {
    return isAbsolute(path) ? path : joinPath(root_, path);
}

std::vector<std::string> Files::searchPaths() const {
    std::vector<std::string> result;
    result.reserve(paths_.size() + 1);
    for (const std::string& p : paths_) {
        std::string folder = resolve(p);
        // A missing folder is replaced in its own place, so the host folder takes over its rank in
        // the search.
        if (!hostPictures_.empty() && !pathExists(folder)) folder = resolve(hostPictures_);
        result.push_back(folder);
    }
    result.push_back(root_);
    return result;
}

void Files::setLaterFiles(const std::vector<std::string>& paths) {
    later_.clear();
    // Paths are resolved against the root in force now; a root set afterwards does not move them.
    // With root "/res", "a.png" is kept as "/res/a.png".
    for (const std::string& path : paths) later_.insert(resolve(path));
}

bool Files::isComing(const std::string& fullPath) const {
    return later_.count(fullPath) && !pathExists(fullPath);
}

void Files::setHostPictureFolder(const std::string& folder, float density) {
    hostPictures_ = folder;
    hostDensity_ = density;
}

float Files::hostPictureDensity(const std::string& fullPath) const {
    if (hostPictures_.empty()) return 0.0f;
    // Only the direct parent folder counts, so a picture in a subfolder of the host folder gets 0.
    const std::filesystem::path folder = std::filesystem::path(fullPath).parent_path();
    return folder == std::filesystem::path(resolve(hostPictures_)) ? hostDensity_ : 0.0f;
}

std::string Files::fullPathFor(const std::string& name) const {
    if (name.empty()) return {};
    if (isAbsolute(name)) return pathExists(name) || later_.count(name) ? name : std::string();
    for (const std::string& folder : searchPaths()) {
        std::string candidate = joinPath(folder, name);
        // The first folder that matches wins, even if the file is only listed or expected there
        // and a later folder has it on disk. Callers may therefore get a path that cannot be
        // opened yet.
        if (pathExists(candidate) || (listing_ && listing_(folder, name)) || later_.count(candidate))
            return candidate;
    }
    return {};
}

std::optional<std::string> Files::readText(const std::string& name) const {
    std::string path = fullPathFor(name);
    if (path.empty()) return std::nullopt;
    std::string error;
    std::optional<std::string> text = readWholeFile(path, error);
    if (!text) log("Could not read file %s (%s)", path.c_str(), error.empty() ? "it is gone" : error.c_str());
    return text;
}

}  // namespace eng
