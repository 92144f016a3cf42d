// The level tool's reader of level files (JSON), and the checker on every level it accepts.
#include <string>

#include "FuzzSupport.h"
#include "LevelChecker.h"
#include "LevelFormats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    std::string error;
    const auto levels = parseLevelList(std::string(reinterpret_cast<const char*>(data), size), error);
    FUZZ_CHECK(levels.has_value() == error.empty());
    if (!levels) return 0;
    for (const auto& [number, entry] : *levels) {
        FUZZ_CHECK(LevelChecker::isLevelKind(entry.kind));
        for (const int code : entry.codes) FUZZ_CHECK(LevelChecker::isTileCode(code));
        LevelChecker::checkLevel(number, entry);
    }
    return 0;
}
