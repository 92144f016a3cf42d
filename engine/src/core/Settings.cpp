// The settings store. The file is small and written whole on every change, merged with what is
// on disk, through the data folder's one crash-safe writer.

#include "eng/Settings.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <pugixml.hpp>
#include <sstream>
#include <vector>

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

// A number or a flag written by hand often comes with spaces or a line end around it.
std::string withoutSurroundingBlanks(const std::string& text) {
    static constexpr const char* kBlanks = " \t\n\r";
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::optional<int> parseInt(const std::string& written) {
    const std::string text = withoutSurroundingBlanks(written);
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<int>(v);
}

std::optional<float> parseFloat(const std::string& written) {
    const std::string text = withoutSurroundingBlanks(written);
    char* end = nullptr;
    float v = std::strtof(text.c_str(), &end);
    if (text.empty() || *end != '\0') return std::nullopt;
    return v;
}

std::optional<bool> parseBool(const std::string& written) {
    const std::string text = withoutSurroundingBlanks(written);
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

// ---- reading a file ------------------------------------------------------------------------

// What a settings file holds, and what of it the store would not write back as it was.
struct FileContent {
    std::map<std::string, Settings::Value> values;
    std::string badKeys;            // entries that did not read: quoted, comma-separated
    std::vector<std::string> odd;   // parts that stand where nothing is read back from
    std::string damage;             // why the text is no settings file at all; empty when it is
    size_t unnamedOdd = 0;          // odd parts beyond those named

    void noteOdd(std::string what) {
        // A file of a million odd parts needs only a few of them named.
        constexpr size_t kNamedParts = 5;
        if (odd.size() < kNamedParts) odd.push_back(std::move(what));
        else ++unnamedOdd;
    }
    // What would be lost if the file were written over, for the log; empty when nothing.
    std::string loss() const {
        std::string text;
        if (!badKeys.empty()) text = "entries that could not be read (" + badKeys + ")";
        for (const std::string& part : odd) text += (text.empty() ? "" : "; ") + part;
        if (unnamedOdd > 0) text += "; " + std::to_string(unnamedOdd) + " more such parts";
        return text;
    }
};

void readEntry(const pugi::xml_node& entry, FileContent& into) {
    std::string key = entry.attribute("key").value();
    std::optional<Settings::Value> v = parseValue(entry.attribute("type").value(), entry.child_value());
    if (key.empty() || !v) {
        into.badKeys += (into.badKeys.empty() ? "\"" : ", \"") + key + "\"";
        return;
    }
    auto [at, added] = into.values.emplace(key, *v);
    if (!added && at->second != *v) {
        into.noteOdd("the key \"" + key + "\" a second time");
        at->second = *v;  // the later one, as a reader from the top would end with
    }
}

bool isBlank(const char* text) { return withoutSurroundingBlanks(text).empty(); }

// Reads every entry of the document, wherever it stands, and notes each part that a file written
// by the store would not have: a second settings element, an element inside an entry or other
// than an entry, text between entries. The walk is pugixml's own, without recursion, so a deep
// document cannot exhaust the stack.
class EntryWalker : public pugi::xml_tree_walker {
public:
    explicit EntryWalker(FileContent& into) : into_(into) {}

    bool for_each(pugi::xml_node& node) override {
        const pugi::xml_node parent = node.parent();
        const bool inEntry = std::strcmp(parent.name(), kEntryName) == 0;
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            if (!inEntry && !isBlank(node.value())) into_.noteOdd("text outside the entries");
            return true;
        }
        if (node.type() != pugi::node_element) return true;
        const std::string name = node.name();
        if (depth() == 0) {
            if (name == kRootName && ++roots_ == 2) into_.noteOdd("a second settings element");
            if (name != kRootName) into_.noteOdd("a <" + name + "> element beside the settings");
            return true;
        }
        if (name != kEntryName) {
            into_.noteOdd("a <" + name + "> element among the entries");
            return true;
        }
        if (depth() != 1 || std::strcmp(parent.name(), kRootName) != 0) {
            into_.noteOdd(inEntry ? "an entry inside the entry \"" + std::string(parent.attribute("key").value()) + "\""
                                  : "an entry inside a <" + std::string(parent.name()) + "> element");
        }
        readEntry(node, into_);
        return true;
    }

private:
    FileContent& into_;
    int roots_ = 0;
};

// The entries of a damaged file that still parse on their own, each a whole element from its
// start tag to its end tag. Values hold no '<' (it is written escaped), so the first end tag
// after a start tag closes that entry; an entry cut off before its end tag is left out.
void salvageEntries(const std::string& text, FileContent& into) {
    static const std::string kStart = std::string("<") + kEntryName;
    static const std::string kEnd = std::string("</") + kEntryName + ">";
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
            if (entry && !entry.next_sibling()) readEntry(entry, into);
        }
        at = text.find(kStart, end);
    }
}

FileContent readFileContent(const std::string& text) {
    FileContent content;
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size(), kParseOptions);
    if (!parsed || !doc.child(kRootName)) {
        content.damage = !parsed ? parsed.description() : "no settings element";
        salvageEntries(text, content);
        return content;
    }
    EntryWalker walker(content);
    doc.traverse(walker);
    return content;
}

std::string formatFile(const std::map<std::string, Settings::Value>& values) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child(kRootName);
    for (const auto& [key, value] : values) {
        pugi::xml_node entry = root.append_child(kEntryName);
        entry.append_attribute("key").set_value(key.c_str());
        entry.append_attribute("type").set_value(typeName(value));
        entry.append_child(pugi::node_pcdata).set_value(valueText(value).c_str());
    }
    std::ostringstream out;
    doc.save(out, "  ");
    return out.str();
}

std::string keyList(const std::map<std::string, Settings::Value>& values) {
    std::string list;
    for (const auto& [key, value] : values) list += (list.empty() ? "\"" : ", \"") + key + "\"";
    return list;
}

Settings::SaveProblem problemOf(const FileError& error) {
    if (error.unreadable) return Settings::SaveProblem::FileUnreadable;
    switch (error.code) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return Settings::SaveProblem::DiskFull;
        case EROFS:
        case EACCES:
        case EPERM: return Settings::SaveProblem::FolderReadOnly;
        default: return Settings::SaveProblem::Other;
    }
}

std::string folderOf(const std::string& path) { return path.substr(0, path.find_last_of('/')); }

}  // namespace

// ---- opening -------------------------------------------------------------------------------

bool Settings::open(const std::string& folder, FileAccess access) {
    values_.clear();
    pending_.clear();
    oddKeys_.clear();
    path_.clear();
    knownText_.clear();
    knownFile_ = false;
    saving_ = false;
    copyKept_ = false;
    copyNeeded_ = false;
    lastSaveProblem_ = SaveProblem::None;
    std::string error;
    if (folder.empty()) {
        log("Settings: no folder given; settings are kept for this run only");
        return false;
    }
    path_ = folder.back() == '/' ? folder + kFileName : folder + "/" + kFileName;
    saving_ = access == FileAccess::ReadWrite;
    if (saving_ && !makeFolders(folder, error)) {
        log("Settings folder %s could not be created (%s); each change tries again", folder.c_str(),
            error.c_str());
        return false;
    }
    if (saving_) {
        if (int removed = removeStaleTemporaryFiles(path_)) {
            log("Settings: removed %d temporary file%s of writes to %s that were cut short", removed,
                removed == 1 ? "" : "s", path_.c_str());
        }
    }

    std::optional<std::string> text = readWholeFile(path_, error);
    if (!text && !error.empty()) {
        // Not a damaged file: moving it aside or saving over it could lose the player's data.
        log("Settings file %s could not be opened (%s); it is left as it is and nothing is saved "
            "over it while it cannot be read", path_.c_str(), error.c_str());
        return false;
    }
    if (text) load(*text, access);
    return saving_ && !copyNeeded_;
}

void Settings::load(const std::string& text, FileAccess access) {
    FileContent content = readFileContent(text);
    values_ = std::move(content.values);
    knownText_ = text;
    knownFile_ = true;
    if (!content.damage.empty()) {
        recoverDamagedFile(content.damage, access);
        return;
    }
    const std::string loss = content.loss();
    if (!loss.empty()) reportLoss(loss, access);
}

void Settings::reportLoss(const std::string& what, FileAccess access) {
    if (access == FileAccess::ReadOnly) {
        log("Settings file %s has %s", path_.c_str(), what.c_str());
        return;
    }
    // The next save would drop what was not read, so the file is kept as it was.
    std::string kept, error;
    if (keepCopy(kept, error)) {
        log("Settings file %s has %s; a copy is kept at %s", path_.c_str(), what.c_str(), kept.c_str());
        return;
    }
    log("Settings file %s has %s and could not be copied (%s); nothing is saved over it until a copy "
        "can be kept", path_.c_str(), what.c_str(), error.c_str());
    copyNeeded_ = true;
}

void Settings::recoverDamagedFile(const std::string& reason, FileAccess access) {
    const std::string keys = keyList(values_);
    if (access == FileAccess::ReadOnly) {
        log("Settings file %s could not be read (%s); %zu entries recovered (%s), the file is left "
            "as it is", path_.c_str(), reason.c_str(), values_.size(), keys.c_str());
        return;
    }
    std::string error;
    std::string moved = keepFileAside(path_, KeepAside::Move, error);
    if (moved.empty()) {
        log("Settings file %s could not be read (%s) nor moved aside (%s); nothing is saved over it "
            "until a copy can be kept", path_.c_str(), reason.c_str(), error.c_str());
        copyNeeded_ = true;
        return;
    }
    knownFile_ = false;
    knownText_.clear();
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

void Settings::setBool(const std::string& key, bool v) { change(key, {Value(v)}); }
void Settings::setInt(const std::string& key, int v) { change(key, {Value(v)}); }
void Settings::raiseInt(const std::string& key, int v) { change(key, {Value(v), true}); }
void Settings::setFloat(const std::string& key, float v) { change(key, {Value(v)}); }
void Settings::setString(const std::string& key, const std::string& v) { change(key, {Value(v)}); }

namespace {

// `raised` put over `current`: the higher of the two, or `raised` over anything not a number.
Settings::Value raisedOver(const std::optional<Settings::Value>& current, const Settings::Value& raised) {
    if (!current) return raised;
    std::optional<int> now = asInt(*current);
    if (now && *now > std::get<int>(raised)) return *now;
    return raised;
}

}  // namespace

void Settings::keepCopyBeforeOverwriting(const std::string& key) {
    // The value the game could not read is about to go; the file that holds it stays.
    if (saving_ && !copyKept_ && oddKeys_.count(key) != 0) copyNeeded_ = true;
}

void Settings::change(const std::string& key, Change c) {
    if (key.empty()) {
        log("Settings: a value was set without a key; ignored");
        return;
    }
    auto it = values_.find(key);
    std::optional<Value> current;
    if (it != values_.end()) current = it->second;
    const Value wanted = c.raise ? raisedOver(current, c.value) : c.value;
    if (current == wanted && pending_.count(key) == 0) return;
    keepCopyBeforeOverwriting(key);
    values_[key] = wanted;
    // A raise after a plain write not yet saved stays a plain write: a reset, then a clear before
    // either reached the disk, is a reset to the level cleared.
    auto waiting = pending_.find(key);
    const bool raise = c.raise && (waiting == pending_.end() || waiting->second.raise);
    pending_[key] = {wanted, raise};
    if (saving_) save();
}

bool Settings::mergeWithDisk(const std::string* onDisk, std::string& merged, Values& result, FileError& error) {
    result = values_;
    // A file that is gone holds nothing that this write could lose.
    if (!onDisk) copyNeeded_ = false;
    if (onDisk && !(knownFile_ && *onDisk == knownText_)) {
        // Another instance, or a hand, put this file here since it was last read: what it holds
        // is taken in, and a copy is kept when anything of it would not be written back.
        copyKept_ = false;
        copyNeeded_ = false;
        FileContent content = readFileContent(*onDisk);
        const std::string loss = content.damage.empty() ? content.loss() : "damage (" + content.damage + ")";
        if (!loss.empty()) {
            log("Settings file %s, changed since it was read, has %s", path_.c_str(), loss.c_str());
            copyNeeded_ = true;
        }
        for (auto& [key, value] : content.values) result[key] = std::move(value);
    }
    if (copyNeeded_ && !copyKept_) {
        std::string kept, why;
        if (!keepCopy(kept, why)) {
            error = {"no copy of it could be kept (" + why + ")", 0};
            return false;
        }
        copyNeeded_ = false;
        log("Settings file %s: a copy is kept at %s before it is saved over", path_.c_str(), kept.c_str());
    }
    for (const auto& [key, c] : pending_) {
        auto there = result.find(key);
        std::optional<Value> current;
        if (there != result.end()) current = there->second;
        result[key] = c.raise ? raisedOver(current, c.value) : c.value;
    }
    merged = formatFile(result);
    return true;
}

bool Settings::save() {
    if (!saving_) return false;
    Values result;
    std::string written;
    FileError error;
    std::string folderError;
    bool ok = makeFolders(folderOf(path_), folderError);
    if (!ok) error = {folderError, errno};
    ok = ok && updateFileAtomically(
                   path_,
                   [&](const std::optional<std::string>& onDisk, std::string& merged, FileError& why) {
                       if (!mergeWithDisk(onDisk ? &*onDisk : nullptr, merged, result, why)) return false;
                       written = merged;
                       return true;
                   },
                   error);
    if (!ok) {
        lastSaveProblem_ = problemOf(error);
        log("Settings file %s could not be saved (%s); the next change tries again", path_.c_str(),
            error.message.c_str());
        return false;
    }
    values_ = std::move(result);
    pending_.clear();
    knownText_ = std::move(written);
    knownFile_ = true;
    lastSaveProblem_ = SaveProblem::None;
    return true;
}

}  // namespace eng
