// The settings store. The file is small and written whole on every change, through a temporary
// file that is synced and renamed over the old one, so a crash leaves the old or the new file.

#include "eng/Settings.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <pugixml.hpp>
#include <sstream>
#include <unistd.h>

#include "eng/Log.h"
#include "platform/Target.h"

namespace eng {
namespace {

// Together with the folder passed to open, this name gives the one path that is read, replaced on
// save and kept aside when damaged.
constexpr const char* kFileName = "settings.xml";
constexpr const char* kTempSuffix = ".tmp";
constexpr const char* kCorruptSuffix = ".corrupt-";

// ---- value text ----------------------------------------------------------------------------

const char* typeName(const Settings::Value& v) {
    // The cases follow the order of the alternatives in Value, and parseValue must accept the same
    // four words; reordering the variant without changing this switch would store values under the
    // wrong type.
    switch (v.index()) {
        case 0: return "bool";
        case 1: return "int";
        case 2: return "float";
        default: return "string";
    }
}

// Produces the text that parseValue turns back into the same value, so a change of format here
// needs the matching change there. The final std::get relies on the three other alternatives
// having been ruled out.
std::string valueText(const Settings::Value& v) {
    if (auto b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    if (auto i = std::get_if<int>(&v)) return std::to_string(*i);
    if (auto f = std::get_if<float>(&v)) {
        char buf[32];
        // Nine significant digits are enough for a 32-bit float: 0.1f is written as 0.100000001
        // and reads back as the same bits.
        std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(*f));  // round-trips a float
        return buf;
    }
    return std::get<std::string>(v);
}

// Nothing comes back for an unknown type or for text that is not wholly a value of its type; open
// then lists the entry as unreadable instead of guessing a default.
std::optional<Settings::Value> parseValue(const std::string& type, const std::string& text) {
    if (type == "bool") {
        if (text == "true") return Settings::Value(true);
        if (text == "false") return Settings::Value(false);
        return std::nullopt;
    }
    if (type == "int") {
        // strtol sets errno only on failure, so an old ERANGE would otherwise refuse a good
        // number.
        errno = 0;
        char* end = nullptr;
        long v = std::strtol(text.c_str(), &end, 10);
        // Empty text needs its own test, because strtol then stops at the terminator as if all had
        // been read. "12px" stops at 'p' and is refused; 2147483648 is refused by the INT32_MAX
        // test where long has 64 bits and by ERANGE where it has 32.
        if (text.empty() || *end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) {
            return std::nullopt;
        }
        return Settings::Value(static_cast<int>(v));
    }
    if (type == "float") {
        char* end = nullptr;
        float v = std::strtof(text.c_str(), &end);
        if (text.empty() || *end != '\0') return std::nullopt;
        return Settings::Value(v);
    }
    if (type == "string") return Settings::Value(text);
    return std::nullopt;
}

// ---- files ---------------------------------------------------------------------------------

bool writeAll(int fd, const std::string& data) {
    // write may accept fewer bytes than asked, so the loop continues from the count already
    // written; a call interrupted by a signal is repeated. Empty data succeeds without a write.
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Writes `data` to `path` so that a crash at any moment leaves either the old or the new file.
bool replaceFileDurably(const std::string& path, const std::string& data, std::string& error) {
    // The temporary file lies in the same folder, hence on the same file system, which rename
    // needs to swap the names in one step.
    std::string temp = path + kTempSuffix;
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::string("cannot create ") + temp + ": " + std::strerror(errno);
        return false;
    }
    // The content must be on disk before the rename; otherwise a crash could leave the final name
    // pointing at a file whose data never arrived.
    bool written = writeAll(fd, data) && ::fsync(fd) == 0;
    // close may overwrite errno, and the message below needs the value from the failed write or
    // sync.
    int savedErrno = errno;
    ::close(fd);
    if (!written) {
        error = std::string("cannot write ") + temp + ": " + std::strerror(savedErrno);
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = std::string("cannot rename ") + temp + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    // The rename is an entry in the folder, so it lasts through a power cut only after the folder
    // itself is synced. A path without a folder part means the current folder.
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (!syncFolder(folder.empty() ? "." : folder)) {
        error = std::string("cannot sync folder ") + folder + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// Keeps an unreadable file under a new name that no earlier file has; never overwrites.
// Returns the new name, or an empty string when the file could not be kept.
std::string keepAside(const std::string& path, bool move) {
    std::string base = path + kCorruptSuffix + std::to_string(static_cast<long long>(std::time(nullptr)));
    for (int attempt = 0; attempt < 1000; ++attempt) {
        // With a clock value of 1000 the names tried are settings.xml.corrupt-1000, then
        // settings.xml.corrupt-1000-1, and so on up to -999.
        std::string target = attempt == 0 ? base : base + "-" + std::to_string(attempt);
        // link() fails rather than replace an existing name.
        if (::link(path.c_str(), target.c_str()) == 0) {
            // The link gives the same file a second name, so dropping the first completes a move.
            // Without the move both names share one content; the kept one stays intact because
            // saving renames a new file over the path and does not write into the old one.
            if (move) ::unlink(path.c_str());
            return target;
        }
        if (errno == EEXIST) continue;
        // File systems without hard links: check, then copy or rename.
        std::error_code ec;
        if (std::filesystem::exists(target, ec)) continue;
        if (move) {
            if (::rename(path.c_str(), target.c_str()) == 0) return target;
        } else if (std::filesystem::copy_file(path, target, ec)) {
            return target;
        }
        return {};
    }
    return {};
}

}  // namespace

// ---- the store -----------------------------------------------------------------------------

bool Settings::open(const std::string& folder) {
    // Starts from nothing, so a second open does not mix two stores. path_ stays empty until the
    // file may be overwritten, and set saves only when it is filled; each return of false
    // therefore leaves a store that works in memory for this run.
    values_.clear();
    path_.clear();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder, ec)) {
        log("Settings folder %s could not be created (%s); settings are kept for this run only",
            folder.c_str(), ec ? ec.message().c_str() : "not a folder");
        return false;
    }
    std::string path = (std::filesystem::path(folder) / kFileName).string();
    // No file yet is a normal first run: nothing is written here, and the first changed value
    // creates it.
    if (!std::filesystem::exists(path, ec)) {
        path_ = path;
        return true;
    }

    pugi::xml_document doc;
    // Keeps a string value made only of spaces.
    pugi::xml_parse_result parsed =
        doc.load_file(path.c_str(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    pugi::xml_node root = doc.child("settings");
    // Well-formed XML with another root element counts as damaged too, since a later save would
    // replace its content.
    if (!parsed || !root) {
        std::string reason = !parsed ? parsed.description() : "no settings element";
        std::string moved = keepAside(path, true);
        if (moved.empty()) {
            log("Settings file %s could not be read (%s) nor moved aside; settings are kept for "
                "this run only", path.c_str(), reason.c_str());
            return false;
        }
        log("Settings file %s could not be read (%s); moved to %s, starting from defaults",
            path.c_str(), reason.c_str(), moved.c_str());
        path_ = path;
        return true;
    }

    std::string badKeys;
    // One bad entry does not cost the others: it is noted by key and skipped. When a key occurs
    // twice, the later readable entry wins.
    for (pugi::xml_node entry = root.child("entry"); entry; entry = entry.next_sibling("entry")) {
        std::string key = entry.attribute("key").value();
        std::optional<Value> v = parseValue(entry.attribute("type").value(), entry.child_value());
        if (key.empty() || !v) {
            badKeys += (badKeys.empty() ? "\"" : ", \"") + key + "\"";
            continue;
        }
        values_[key] = *v;
    }
    if (!badKeys.empty()) {
        // The next save would drop the unreadable entries, so the file is kept as it was.
        std::string copy = keepAside(path, false);
        log("Settings file %s has entries that could not be read (%s); a copy is kept at %s",
            path.c_str(), badKeys.c_str(), copy.empty() ? "(copy failed)" : copy.c_str());
        // The entries read so far stay available to the getters.
        if (copy.empty()) return false;  // nothing is saved over a file we could not keep
    }
    path_ = path;
    return true;
}

// The four getters share one rule: a missing key or a value stored under another type gives def,
// with no conversion. An int 1 read through getFloat returns def, so a key must be read with the
// type it was set with.
bool Settings::getBool(const std::string& key, bool def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    auto v = std::get_if<bool>(&it->second);
    return v ? *v : def;
}

int Settings::getInt(const std::string& key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    auto v = std::get_if<int>(&it->second);
    return v ? *v : def;
}

float Settings::getFloat(const std::string& key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    auto v = std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::string Settings::getString(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    auto v = std::get_if<std::string>(&it->second);
    return v ? *v : def;
}

void Settings::setBool(const std::string& key, bool v) { set(key, Value(v)); }
void Settings::setInt(const std::string& key, int v) { set(key, Value(v)); }
void Settings::setFloat(const std::string& key, float v) { set(key, Value(v)); }
void Settings::setString(const std::string& key, const std::string& v) { set(key, Value(v)); }

// The single way in for the four setters: it refuses an empty key, which open would reject on the
// next run, and writes the file only for a real change.
void Settings::set(const std::string& key, Value v) {
    if (key.empty()) {
        log("Settings: a value was set without a key; ignored");
        return;
    }
    auto it = values_.find(key);
    // Variants are equal only when type and value both match, so replacing int 1 with float 1 is
    // still a change and is saved.
    if (it != values_.end() && it->second == v) return;
    values_[key] = std::move(v);
    // A failed save is logged there and the new value stays in memory; the next change writes the
    // whole map again and so includes it.
    if (!path_.empty()) save();
}

// Builds the whole document from values_ each time, so whatever open did not load is gone from the
// new file. It needs a non-empty path_, which set checks before the call.
bool Settings::save() {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("settings");
    for (const auto& [key, value] : values_) {
        pugi::xml_node entry = root.append_child("entry");
        entry.append_attribute("key").set_value(key.c_str());
        entry.append_attribute("type").set_value(typeName(value));
        entry.append_child(pugi::node_pcdata).set_value(valueText(value).c_str());
    }
    std::ostringstream out;
    doc.save(out, "  ");
    std::string error;
    if (!replaceFileDurably(path_, out.str(), error)) {
        log("Settings file %s could not be saved (%s)", path_.c_str(), error.c_str());
        return false;
    }
    target::storedFilesChanged();
    return true;
}

}  // namespace eng
