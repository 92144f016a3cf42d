// The settings store: typed values under text keys, kept in one file in the player's data folder.
//
// Every read passes a default. Every write is saved at once and crash-safe: a temporary file in
// the same folder is written and synced, renamed over the old file, and the folder is synced.
// A file that cannot be read is moved aside (never overwritten), the move is logged, and the store
// starts from defaults.
#pragma once

#include <map>
#include <string>
#include <variant>

namespace eng {

class Settings {
public:
    using Value = std::variant<bool, int, float, std::string>;

    // Opens the store in `folder` (created when missing); file name "settings.xml".
    bool open(const std::string& folder);
    const std::string& filePath() const { return path_; }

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
    void set(const std::string& key, Value v);
    bool save();
    std::string path_;
    std::map<std::string, Value> values_;
};

}  // namespace eng
