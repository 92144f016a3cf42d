// The game-services stand-in reading whatever lies in leaderboard.json, through its public
// interface only: it must not crash, and a score it stores must raise only its own board, keep
// every other board it read, and read back the same from a second start.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>

#include "FuzzSupport.h"
#include "eng/GameServices.h"

namespace {

// A board of the fuzzer's own, to which a score is submitted so that the file is written.
constexpr const char* kProbeBoard = "fuzz.probe";
constexpr int32_t kProbeScore = 5;

std::map<std::string, int32_t> boardsOf(const eng::GameServices& services) {
    std::map<std::string, int32_t> boards;
    for (const auto& [name, score] : services.storedScores()) {
        // The file is a JSON object: a name that came twice is read once.
        FUZZ_CHECK(boards.emplace(name, score).second);
    }
    return boards;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    fuzz::Scratch::clear();
    fuzz::Scratch::write("leaderboard.json", data, size);

    eng::GameServices first;
    first.initialize(fuzz::Scratch::folder());
    // A damaged file has been moved aside by now: what is read is what the board starts from.
    const std::map<std::string, int32_t> read = boardsOf(first);
    first.signIn();
    first.flush();
    FUZZ_CHECK(first.isSignedIn());
    first.submitScore(kProbeBoard, kProbeScore);
    first.flush();

    std::map<std::string, int32_t> expected = read;
    auto probe = expected.find(kProbeBoard);
    if (probe == expected.end()) expected[kProbeBoard] = kProbeScore;
    else probe->second = std::max(probe->second, kProbeScore);
    FUZZ_CHECK(boardsOf(first) == expected);

    eng::GameServices second;
    second.initialize(fuzz::Scratch::folder());
    FUZZ_CHECK(boardsOf(second) == expected);
    return 0;
}
