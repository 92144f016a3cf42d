// Engine-internal: the one way the player's data files are read and written. A write leaves
// either the old or the new content whenever the process dies; a file that cannot be read is
// never overwritten, and a damaged one is kept aside under a name no other file has. Every
// failure comes back as a message, never as an exception.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace eng {

// Why a file could not be read or written: a message for the log, and the system's error number
// behind it (0 when the system reported none).
struct FileError {
    std::string message;
    int code = 0;
    // The file that was to be updated is there but could not be read.
    bool unreadable = false;
};

// The whole of the regular file at `path`. Nothing with `error` empty when nothing is there;
// nothing with `error` saying why when something is there that cannot be read (no permission,
// an I/O error, a folder, a loop of links).
std::optional<std::string> readWholeFile(const std::string& path, std::string& error);
std::optional<std::string> readWholeFile(const std::string& path, FileError& error);

// Writes `text` to a temporary file of a unique name beside `path`, syncs it, renames it over
// `path` and syncs the folder. The temporary file is always new, so a link or a folder that
// someone put anywhere near can neither redirect nor block the write. On failure `error` says
// why, and `path` holds the old content unless only the final folder sync failed.
bool writeFileAtomically(const std::string& path, const std::string& text, FileError& error);

// What is on disk at `path` (nothing when there is no file) becomes the text to write, or false
// with `error` set to leave the file as it is.
using MergeWithDisk =
    std::function<bool(const std::optional<std::string>& onDisk, std::string& merged, FileError& error)>;

// Reads `path`, lets `merge` make the new text from it and writes that atomically, all under
// the folder's lock, so that instances sharing the folder take turns and none undoes another.
// A file that is there but cannot be read is never written over.
bool updateFileAtomically(const std::string& path, const MergeWithDisk& merge, FileError& error);

// Removes the temporary files that writers of `path` killed mid-write left behind, taking the
// folder's lock so that a write in progress keeps its own. Only regular files under the
// writers' temporary names are touched. The number removed.
int removeStaleTemporaryFiles(const std::string& path);

enum class KeepAside { Move, Copy };

// Keeps the file at `path` under "<path>.corrupt-<unix time>" (with a counter when that name is
// taken), moved or copied. An existing file is never replaced. Returns the new name, or an empty
// string with `error` saying why.
std::string keepFileAside(const std::string& path, KeepAside how, std::string& error);

// Creates the folder and its missing parents; true when it is a folder afterwards.
bool makeFolders(const std::string& path, std::string& error);

}  // namespace eng
