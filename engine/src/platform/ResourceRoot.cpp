/*
 * Picks the resource folder by testing the program's own folder and then the two installed layouts
 * for a res directory; the program's folder itself comes from SDL.
 */
#include "platform/ResourceRoot.h"

#include <SDL.h>

#include <filesystem>

namespace eng {

std::string findResourceRoot(const std::string& programFolder) {
    if (programFolder.empty()) return {};
    const std::filesystem::path base(programFolder);
    for (const std::filesystem::path& candidate :
         {base, base / kInstalledResourceFolder, base / kInstalledInBinResourceFolder}) {
        std::error_code ec;
        if (std::filesystem::is_directory(candidate / "res", ec)) {
            return candidate.lexically_normal().generic_string();
        }
    }
    return {};
}

std::string programFolder() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    std::string folder = base;
    SDL_free(base);
    // The size test keeps a program folder of "/" from becoming empty.
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

}  // namespace eng
