// The localised texts: one string table chosen by the device language, loaded once at start-up.
#pragma once

#include <optional>
#include <string>

#include "eng/Plist.h"

class StringManager {
public:
    static StringManager* getInstance();
    // Loads "kr.xml" when the device language is Korean, else "en.xml", from the locale folder.
    // A missing file leaves no table (nothing logged).
    void initManager();

    // The text under `key`. Without a table the key itself comes back; with a table an empty or
    // unknown key is logged and yields an empty text.
    std::string getString(const std::string& key) const;

    bool hasTable() const { return stringTable.has_value(); }

private:
    StringManager() = default;

    std::optional<eng::Dictionary> stringTable;
};
