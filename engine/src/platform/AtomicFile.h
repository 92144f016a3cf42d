// Engine-internal: files written so that a crash at any moment leaves either the old or the new
// content, and unreadable files kept aside instead of overwritten.
#pragma once

#include <optional>
#include <string>

namespace eng {

// Writes `text` to a temporary file beside `path`, syncs it, renames it over `path` and syncs the
// folder. On failure `path` is untouched and `error` says why.
bool writeFileAtomically(const std::string& path, const std::string& text, std::string& error);

// The whole file, or nothing when it does not exist or cannot be read (`error` says which:
// empty when the file is simply missing).
std::optional<std::string> readWholeFile(const std::string& path, std::string& error);

// Renames `path` to "<path>.corrupt-<unix time>" (with a counter when that name is taken) and
// returns the new name, or an empty string when the rename failed.
std::string moveFileAside(const std::string& path);

// Creates the folder and its missing parents; true when it exists afterwards.
bool makeFolders(const std::string& path, std::string& error);

}  // namespace eng
