// The settings store: typed values under text keys, kept in one file in the player's data folder.
//
// Every read passes a default. A value stored as text, or an integral float read as an int, is
// converted when it converts cleanly ("12" and 12.0 read as the integer 12); any other value of
// another type reads as the default, and the key is logged once.
// Every write is saved at once and crash-safe: a temporary file in the same folder is written and
// synced, renamed over the old file, and the folder is synced.
//
// Nothing that was read is lost. A file that cannot be parsed is moved aside (never overwritten),
// the entries that still parse on their own are recovered, and both are logged. A file that
// exists but cannot be opened (no permission, an I/O error, a folder) is left where it is and not
// saved over in that run. Before a value that did not read as its type is overwritten, a copy
// of the file is kept.
#pragma once

#include <map>
#include <set>
#include <string>
#include <variant>

#include "eng/FileAccess.h"

namespace eng {

class Settings {
public:
    using Value = std::variant<bool, int, float, std::string>;

    // Opens the store in `folder`, file name "settings.xml". With ReadWrite the folder is created
    // when missing and a temporary file that a killed write left behind is removed. True when
    // changes will be saved; false when they are kept for this run only (the log says why).
    bool open(const std::string& folder, FileAccess access = FileAccess::ReadWrite);
    // The file's path once opened (also when it is not saved), else empty.
    const std::string& filePath() const { return path_; }
    bool isSaving() const { return saving_; }

    bool getBool(const std::string& key, bool def) const;
    int getInt(const std::string& key, int def) const;
    float getFloat(const std::string& key, float def) const;
    std::string getString(const std::string& key, const std::string& def) const;
    void setBool(const std::string& key, bool v);
    void setInt(const std::string& key, int v);
    void setFloat(const std::string& key, float v);
    void setString(const std::string& key, const std::string& v);
    bool has(const std::string& key) const { return values_.count(key) != 0; }

    const std::map<std::string, Value>& all() const { return values_; }

private:
    void load(const std::string& text, FileAccess access);
    void reportBadEntries(const std::string& badKeys, FileAccess access);
    void recoverDamagedFile(const std::string& text, const std::string& reason, FileAccess access);
    bool keepCopy(std::string& kept, std::string& error);
    void reportOddValue(const std::string& key, const Value& value, const char* wanted) const;
    void set(const std::string& key, Value v);
    bool save();

    std::string path_;
    std::map<std::string, Value> values_;
    bool saving_ = false;
    // The file as it was read is kept somewhere (moved aside or copied), so it may be rewritten.
    bool copyKept_ = false;
    // Keys whose value did not read as the type asked for: logged once, and a copy of the file is
    // kept before they are overwritten.
    mutable std::set<std::string> oddKeys_;
};

}  // namespace eng
