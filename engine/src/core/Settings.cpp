// The settings store. The file is small and written whole on every change, through the data
// folder's one crash-safe writer.

#include "eng/Settings.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <pugixml.hpp>
#include <sstream>

#include "eng/Log.h"
#include "platform/AtomicFile.h"

namespace eng {
namespace {

constexpr const char* kFileName = "settings.xml";
constexpr const char* kRootName = "settings";
constexpr const char* kEntryName = "entry";
// Keeps a string value made only of spaces.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;

// ---- value text ----------------------------------------------------------------------------

const char* typeName(const Settings::Value& v) {
    switch (v.index()) {
        case 0: return "bool";
        case 1: return "int";
        case 2: return "float";
        default: return "string";
    }
}

std::string valueText(const Settings::Value& v) {
    if (auto b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    if (auto i = std::get_if<int>(&v)) return std::to_string(*i);
    if (auto f = std::get_if<float>(&v)) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(*f));  // round-trips a float
        return buf;
    }
    return std::get<std::string>(v);
}

std::optional<int> parseInt(const std::string& text) {
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<int>(v);
}

std::optional<float> parseFloat(const std::string& text) {
    char* end = nullptr;
    float v = std::strtof(text.c_str(), &end);
    if (text.empty() || *end != '\0') return std::nullopt;
    return v;
}

std::optional<bool> parseBool(const std::string& text) {
    if (text == "true") return true;
    if (text == "false") return false;
    return std::nullopt;
}

std::optional<Settings::Value> parseValue(const std::string& type, const std::string& text) {
    if (type == "bool") {
        if (auto b = parseBool(text)) return Settings::Value(*b);
    } else if (type == "int") {
        if (auto i = parseInt(text)) return Settings::Value(*i);
    } else if (type == "float") {
        if (auto f = parseFloat(text)) return Settings::Value(*f);
    } else if (type == "string") {
        return Settings::Value(text);
    }
    return std::nullopt;
}

// ---- reading a value as another type -------------------------------------------------------
// A value written by hand often comes as text ("12"), and a level as a float (12.0): those are
// read when they convert without loss. 12.5, "twelve" or a flag read as a number are not.

std::optional<int> asInt(const Settings::Value& v) {
    if (auto i = std::get_if<int>(&v)) return *i;
    if (auto f = std::get_if<float>(&v)) {
        double d = *f;
        if (std::isfinite(d) && d == std::trunc(d) && d >= INT32_MIN && d <= INT32_MAX) {
            return static_cast<int>(d);
        }
    }
    if (auto s = std::get_if<std::string>(&v)) return parseInt(*s);
    return std::nullopt;
}

std::optional<bool> asBool(const Settings::Value& v) {
    if (auto b = std::get_if<bool>(&v)) return *b;
    if (auto s = std::get_if<std::string>(&v)) return parseBool(*s);
    return std::nullopt;
}

std::optional<float> asFloat(const Settings::Value& v) {
    if (auto f = std::get_if<float>(&v)) return *f;
    if (auto s = std::get_if<std::string>(&v)) return parseFloat(*s);
    return std::nullopt;
}

// ---- entries -------------------------------------------------------------------------------

struct Entries {
    std::map<std::string, Settings::Value> values;
    std::string badKeys;  // quoted, comma-separated
};

void readEntry(const pugi::xml_node& entry, Entries& into) {
    std::string key = entry.attribute("key").value();
    std::optional<Settings::Value> v = parseValue(entry.attribute("type").value(), entry.child_value());
    if (key.empty() || !v) {
        into.badKeys += (into.badKeys.empty() ? "\"" : ", \"") + key + "\"";
        return;
    }
    into.values[key] = *v;
}

Entries readEntries(const pugi::xml_node& root) {
    Entries entries;
    for (pugi::xml_node e = root.child(kEntryName); e; e = e.next_sibling(kEntryName)) readEntry(e, entries);
    return entries;
}

// The entries of a damaged file that still parse on their own, each a whole element from its
// start tag to its end tag. Values hold no '<' (it is written escaped), so the first end tag
// after a start tag closes that entry; an entry cut off before its end tag is left out.
Entries salvageEntries(const std::string& text) {
    static const std::string kStart = std::string("<") + kEntryName;
    static const std::string kEnd = std::string("</") + kEntryName + ">";
    Entries entries;
    size_t at = text.find(kStart);
    while (at != std::string::npos) {
        size_t end = text.find(kEnd, at);
        if (end == std::string::npos) break;
        size_t next = text.find(kStart, at + 1);
        if (next != std::string::npos && next < end) {
            at = next;
            continue;
        }
        end += kEnd.size();
        pugi::xml_document piece;
        if (piece.load_buffer(text.data() + at, end - at, kParseOptions)) {
            pugi::xml_node entry = piece.child(kEntryName);
            if (entry && !entry.next_sibling()) readEntry(entry, entries);
        }
        at = text.find(kStart, end);
    }
    return entries;
}

std::string keyList(const std::map<std::string, Settings::Value>& values) {
    std::string list;
    for (const auto& [key, value] : values) list += (list.empty() ? "\"" : ", \"") + key + "\"";
    return list;
}

}  // namespace

// ---- opening -------------------------------------------------------------------------------

bool Settings::open(const std::string& folder, FileAccess access) {
    values_.clear();
    oddKeys_.clear();
    path_.clear();
    saving_ = false;
    copyKept_ = false;
    std::string error;
    if (folder.empty()) {
        log("Settings: no folder given; settings are kept for this run only");
        return false;
    }
    if (access == FileAccess::ReadWrite && !makeFolders(folder, error)) {
        log("Settings folder %s could not be created (%s); settings are kept for this run only",
            folder.c_str(), error.c_str());
        return false;
    }
    path_ = folder.back() == '/' ? folder + kFileName : folder + "/" + kFileName;
    saving_ = access == FileAccess::ReadWrite;
    if (saving_ && removeStaleTemporaryFile(path_)) {
        log("Settings: removed the temporary file of a write to %s that was cut short", path_.c_str());
    }

    std::optional<std::string> text = readWholeFile(path_, error);
    if (!text && !error.empty()) {
        // Not a damaged file: moving it aside or saving over it could lose the player's data.
        log("Settings file %s could not be opened (%s); it is left as it is and settings are not "
            "saved in this run", path_.c_str(), error.c_str());
        saving_ = false;
    } else if (text) {
        load(*text, access);
    }
    return saving_;
}

void Settings::load(const std::string& text, FileAccess access) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size(), kParseOptions);
    pugi::xml_node root = doc.child(kRootName);
    if (!parsed || !root) {
        recoverDamagedFile(text, !parsed ? parsed.description() : "no settings element", access);
        return;
    }
    Entries entries = readEntries(root);
    values_ = std::move(entries.values);
    if (!entries.badKeys.empty()) reportBadEntries(entries.badKeys, access);
}

void Settings::reportBadEntries(const std::string& badKeys, FileAccess access) {
    if (access == FileAccess::ReadOnly) {
        log("Settings file %s has entries that could not be read (%s)", path_.c_str(), badKeys.c_str());
        return;
    }
    // The next save would drop the unreadable entries, so the file is kept as it was.
    std::string kept, error;
    if (keepCopy(kept, error)) {
        log("Settings file %s has entries that could not be read (%s); a copy is kept at %s",
            path_.c_str(), badKeys.c_str(), kept.c_str());
        return;
    }
    log("Settings file %s has entries that could not be read (%s) and could not be copied (%s); "
        "settings are not saved in this run", path_.c_str(), badKeys.c_str(), error.c_str());
    saving_ = false;  // nothing is saved over a file we could not keep
}

void Settings::recoverDamagedFile(const std::string& text, const std::string& reason, FileAccess access) {
    Entries recovered = salvageEntries(text);
    values_ = std::move(recovered.values);
    const std::string keys = keyList(values_);
    if (access == FileAccess::ReadOnly) {
        log("Settings file %s could not be read (%s); %zu entries recovered (%s), the file is left "
            "as it is", path_.c_str(), reason.c_str(), values_.size(), keys.c_str());
        return;
    }
    std::string error;
    std::string moved = keepFileAside(path_, KeepAside::Move, error);
    if (moved.empty()) {
        log("Settings file %s could not be read (%s) nor moved aside (%s); settings are kept for "
            "this run only", path_.c_str(), reason.c_str(), error.c_str());
        saving_ = false;
        return;
    }
    copyKept_ = true;
    if (values_.empty()) {
        log("Settings file %s could not be read (%s); moved to %s, starting from defaults", path_.c_str(),
            reason.c_str(), moved.c_str());
        return;
    }
    log("Settings file %s could not be read (%s); moved to %s, %zu entries recovered from it (%s)",
        path_.c_str(), reason.c_str(), moved.c_str(), values_.size(), keys.c_str());
    // Saved at once: the recovered entries would otherwise live only in the moved-aside copy.
    save();
}

bool Settings::keepCopy(std::string& kept, std::string& error) {
    kept = keepFileAside(path_, KeepAside::Copy, error);
    if (kept.empty()) return false;
    copyKept_ = true;
    return true;
}

// ---- reading -------------------------------------------------------------------------------

void Settings::reportOddValue(const std::string& key, const Value& value, const char* wanted) const {
    if (!oddKeys_.insert(key).second) return;
    log("Settings: \"%s\" holds the %s \"%s\", which does not read as %s; the default is used",
        key.c_str(), typeName(value), valueText(value).c_str(), wanted);
}

bool Settings::getBool(const std::string& key, bool def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto v = asBool(it->second)) return *v;
    reportOddValue(key, it->second, "a bool");
    return def;
}

int Settings::getInt(const std::string& key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto v = asInt(it->second)) return *v;
    reportOddValue(key, it->second, "an int");
    return def;
}

float Settings::getFloat(const std::string& key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto v = asFloat(it->second)) return *v;
    reportOddValue(key, it->second, "a float");
    return def;
}

std::string Settings::getString(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto v = std::get_if<std::string>(&it->second)) return *v;
    reportOddValue(key, it->second, "a string");
    return def;
}

// ---- writing -------------------------------------------------------------------------------

void Settings::setBool(const std::string& key, bool v) { set(key, Value(v)); }
void Settings::setInt(const std::string& key, int v) { set(key, Value(v)); }
void Settings::setFloat(const std::string& key, float v) { set(key, Value(v)); }
void Settings::setString(const std::string& key, const std::string& v) { set(key, Value(v)); }

void Settings::set(const std::string& key, Value v) {
    if (key.empty()) {
        log("Settings: a value was set without a key; ignored");
        return;
    }
    auto it = values_.find(key);
    if (it != values_.end() && it->second == v) return;
    if (saving_ && !copyKept_ && oddKeys_.count(key) != 0) {
        // The value the game could not read is about to go; the file that holds it stays.
        std::string kept, error;
        if (keepCopy(kept, error)) {
            log("Settings file %s: a copy is kept at %s before \"%s\" is overwritten", path_.c_str(),
                kept.c_str(), key.c_str());
        } else {
            log("Settings file %s could not be copied (%s) before \"%s\" is overwritten; settings are "
                "not saved in this run", path_.c_str(), error.c_str(), key.c_str());
            saving_ = false;
        }
    }
    values_[key] = std::move(v);
    if (saving_) save();
}

bool Settings::save() {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child(kRootName);
    for (const auto& [key, value] : values_) {
        pugi::xml_node entry = root.append_child(kEntryName);
        entry.append_attribute("key").set_value(key.c_str());
        entry.append_attribute("type").set_value(typeName(value));
        entry.append_child(pugi::node_pcdata).set_value(valueText(value).c_str());
    }
    std::ostringstream out;
    doc.save(out, "  ");
    std::string error;
    if (!writeFileAtomically(path_, out.str(), error)) {
        log("Settings file %s could not be saved (%s)", path_.c_str(), error.c_str());
        return false;
    }
    return true;
}

}  // namespace eng
