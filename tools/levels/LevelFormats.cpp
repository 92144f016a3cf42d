/*
 * Reads levels from JSON text and, separately, prints one level as source text for a table.
 * Reading is all or nothing: each list item passes through readEntry, which checks its shape, then
 * its number, kind and codes as 64-bit values before narrowing them to int. The first failure
 * fills the error text and discards the levels already read. Printing does no checking of its own.
 */
#include "LevelFormats.h"

#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "LevelChecker.h"
#include "LevelData.h"

namespace {

using nlohmann::json;

constexpr int kCodesPerLine = 8;
constexpr const char* kEntryIndent = "        ";
constexpr const char* kCodesIndent = "         {";
constexpr const char* kMoreCodesIndent = "          ";

const char* kindEnumerator(int kind) {
    switch (kind) {
        case LevelData::LEVEL_NORMAL: return "LevelData::LEVEL_NORMAL";
        case LevelData::LEVEL_MULTIBEGIN: return "LevelData::LEVEL_MULTIBEGIN";
        case LevelData::LEVEL_LOOP: return "LevelData::LEVEL_LOOP";
        default: return "LevelData::LEVEL_NONE";
    }
}

// A JSON integer read without narrowing: nothing for a value that is no integer or needs more
// than 63 bits (out of every range here anyway).
std::optional<int64_t> wideInteger(const json& value) {
    // The library also reports unsigned values as integers, so this test must come first;
    // otherwise 9223372036854775808 would be converted straight to a signed type it does not fit.
    if (value.is_number_unsigned()) {
        const auto wide = value.get<uint64_t>();
        if (wide > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
        return static_cast<int64_t>(wide);
    }
    if (value.is_number_integer()) return value.get<int64_t>();
    return std::nullopt;
}

// dump() quotes the value as JSON, so it works for a wrong type too. The key must exist, because a
// const lookup does not add it.
std::string levelName(const json& item) { return "level " + item["level"].dump(); }

// Fills `level` only on success and `error` only on failure.
bool readEntry(const json& item, NumberedLevel& level, std::string& error) {
    // The order matters: && stops before "codes" is looked up in an item that lacks it.
    const bool shaped = item.is_object() && item.contains("level") && item.contains("kind") &&
                        item.contains("codes") && item["codes"].is_array();
    if (!shaped) {
        error = "every entry needs \"level\", \"kind\" and \"codes\"";
        return false;
    }
    const std::optional<int64_t> number = wideInteger(item["level"]);
    if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max()) {
        error = levelName(item) + " is no level number";
        return false;
    }
    const std::optional<int64_t> kind = wideInteger(item["kind"]);
    if (!kind || !LevelChecker::isLevelKind(*kind)) {
        error = levelName(item) + ": kind " + item["kind"].dump() + " is no level kind (0 to " +
                std::to_string(LevelChecker::kMaxLevelKind) + ")";
        return false;
    }
    LevelEntry entry{static_cast<int>(*kind), {}};
    const json& codes = item["codes"];
    for (size_t i = 0; i < codes.size(); ++i) {
        const std::optional<int64_t> code = wideInteger(codes[i]);
        if (!code || !LevelChecker::isTileCode(*code)) {
            // The position counts from zero, so a bad third code is reported as code 2.
            error = levelName(item) + ": code " + std::to_string(i) + ", " + codes[i].dump() +
                    ", is no tile code (0 to " + std::to_string(LevelChecker::kMaxTileCode) + ")";
            return false;
        }
        entry.codes.push_back(static_cast<int>(*code));
    }
    level = {static_cast<int>(*number), std::move(entry)};
    return true;
}

}  // namespace

std::optional<std::vector<NumberedLevel>> parseLevelList(const std::string& text, std::string& error) {
    // The false turns exceptions off; broken syntax comes back as a discarded value instead.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_array()) {
        error = "the file is not a JSON list of levels";
        return std::nullopt;
    }
    std::vector<NumberedLevel> levels;
    for (const json& item : doc) {
        NumberedLevel level;
        if (!readEntry(item, level, error)) return std::nullopt;
        // File order is kept and repeated level numbers stay separate; an empty list gives an
        // empty vector, not a failure.
        levels.push_back(std::move(level));
    }
    return levels;
}

std::string formatTableEntry(int number, const LevelEntry& entry) {
    std::string text = std::string(kEntryIndent) + "// " + std::to_string(number) + "\n";
    text += std::string(kEntryIndent) + "{" + kindEnumerator(entry.kind) + ",\n" + kCodesIndent;
    for (size_t i = 0; i < entry.codes.size(); ++i) {
        // The separator goes before each code but the first, so none trails. With ten codes, i = 8
        // starts the second line, which holds two.
        if (i > 0) text += i % kCodesPerLine == 0 ? std::string(",\n") + kMoreCodesIndent : ", ";
        text += std::to_string(entry.codes[i]);
    }
    return text + "}},\n";
}
