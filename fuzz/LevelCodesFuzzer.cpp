// The level-code decoder and the rules built on it: the checker, the decoding into a record and
// the home walk, on any kind and any codes. Input: whitespace-separated decimal numbers, the level
// number, its kind, then its codes (the committed seeds are levels of the table).
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "LevelChecker.h"
#include "LevelData.h"

namespace {

// Numbers beyond an int stand at its ends, so that they still reach the range checks.
std::vector<int> numbersIn(const std::string& text) {
    std::vector<int> numbers;
    const char* at = text.c_str();
    while (*at) {
        char* end = nullptr;
        errno = 0;
        const long long value = std::strtoll(at, &end, 10);
        if (end == at) {
            ++at;
            continue;
        }
        numbers.push_back(value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value));
        at = end;
    }
    return numbers;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    const std::vector<int> numbers = numbersIn(std::string(reinterpret_cast<const char*>(data), size));
    if (numbers.size() < 2) return 0;
    // Any level number: the rules depend on it (kinds, first occurrences, hops).
    const int number = 1 + static_cast<int>(static_cast<unsigned>(numbers[0]) % LevelChecker::kLevelCount);
    const LevelEntry entry{numbers[1], std::vector<int>(numbers.begin() + 2, numbers.end())};

    LevelChecker::checkLevel(number, entry);
    const auto record = LevelChecker::decode(number, entry);
    FUZZ_CHECK(record->getCount() <= LevelData::kCapacity);
    FUZZ_CHECK(static_cast<size_t>(record->getCount()) <= LevelChecker::readCodeCount(entry));
    for (const int choice : {0, 1, -1}) {
        const HomeWalk walk = LevelChecker::walkHome(*record, choice);
        for (const int index : walk.order) FUZZ_CHECK(index >= 0 && index < record->getCount());
    }
    return 0;
}
