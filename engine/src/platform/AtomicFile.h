// Engine-internal: the one way the player's data files are read and written. A write leaves
// either the old or the new content whenever the process dies; a file that cannot be read is
// never overwritten, and a damaged one is kept aside under a name no other file has. Every
// failure comes back as a message, never as an exception.
#pragma once

#include <optional>
#include <string>

namespace eng {

// The whole of the regular file at `path`. Nothing with `error` empty when nothing is there;
// nothing with `error` saying why when something is there that cannot be read (no permission,
// an I/O error, a folder, a loop of links).
std::optional<std::string> readWholeFile(const std::string& path, std::string& error);

// Writes `text` to a temporary file beside `path`, syncs it, renames it over `path` and syncs the
// folder. On failure `error` says why, and `path` holds the old content unless only the final
// folder sync failed.
bool writeFileAtomically(const std::string& path, const std::string& text, std::string& error);

// Removes the temporary file that a writer of `path` killed mid-write left behind. Only the
// writer's own temporary name is touched. True when there was one to remove.
bool removeStaleTemporaryFile(const std::string& path);

enum class KeepAside { Move, Copy };

// Keeps the file at `path` under "<path>.corrupt-<unix time>" (with a counter when that name is
// taken), moved or copied. An existing file is never replaced. Returns the new name, or an empty
// string with `error` saying why.
std::string keepFileAside(const std::string& path, KeepAside how, std::string& error);

// Creates the folder and its missing parents; true when it is a folder afterwards.
bool makeFolders(const std::string& path, std::string& error);

}  // namespace eng
