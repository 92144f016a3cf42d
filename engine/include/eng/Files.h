// File search paths. Names are looked up in the search paths in order; the resource root (the
// folder that holds res/) is always searched last, so "bg_1.jpg" is found in the chosen
// resolution folder and "res/fonts/GodoM.ttf" from the root.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace eng {

class Files {
public:
    // Whether a folder holds a name without a file of its own (a picture on one of its atlas
    // pages); asked only for names no file answers.
    using Listing = std::function<bool(const std::string& folder, const std::string& name)>;

    void setResourceRoot(const std::string& root);
    const std::string& resourceRoot() const { return root_; }
    // Replaces the search paths (relative to the root, or absolute); the root stays behind them.
    void setSearchPaths(const std::vector<std::string>& paths);
    // The search paths as used, the root last.
    std::vector<std::string> searchPaths() const;

    // The picture folder a host brought (relative to the root, or absolute), made for `density`
    // pixels per point: a search path naming a folder that is not there is served by it.
    void setHostPictureFolder(const std::string& folder, float density);
    // The pixels per point of the host's pictures when `fullPath` is one of them, else 0 (the
    // pictures are those of the game's own choice).
    float hostPictureDensity(const std::string& fullPath) const;

    void setListing(Listing listing) { listing_ = std::move(listing); }

    // Files a host brings after the game has started (relative to the root, or absolute): they
    // are found before they are there, so the game may name them at once.
    void setLaterFiles(const std::vector<std::string>& paths);
    // True while the file at `fullPath` is one of those and has not come yet.
    bool isComing(const std::string& fullPath) const;

    // Full path of the first match (a file, a name its folder lists or a file still to come),
    // or an empty string.
    std::string fullPathFor(const std::string& name) const;
    bool exists(const std::string& name) const { return !fullPathFor(name).empty(); }
    std::optional<std::string> readText(const std::string& name) const;

private:
    std::string resolve(const std::string& path) const;
    std::string root_;
    std::vector<std::string> paths_;
    Listing listing_;
    std::set<std::string> later_;
    std::string hostPictures_;
    float hostDensity_ = 0.0f;
};

}  // namespace eng
