// Engine-internal: the program's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace eng {

struct RunOptions {
    static constexpr int kDefaultFrameWidth = 360;
    static constexpr int kDefaultFrameHeight = 640;

    int frameWidth = kDefaultFrameWidth;
    int frameHeight = kDefaultFrameHeight;
    bool headless = false;
    std::optional<std::string> script;  // "-" reads standard input
    std::optional<long> frames;
    std::string language;
    std::string dataFolder;
    std::string resourceRoot;
    std::optional<uint64_t> seed;
    std::optional<int> firstFrameFd;  // told once the first frame is shown
    std::vector<std::string> extraFlags;  // the app's own flags, in the order given
    bool help = false;
    bool version = false;
};

using FlagList = std::vector<std::pair<std::string, std::string>>;

struct ParsedCommandLine {
    RunOptions options;
    std::string error;  // empty when the command line was understood
};

// `args` without the program name. Flags take their value as the next argument or after '='
// ("--frames 10", "--frames=10"). `extraFlags` are the app's switches: flag and description.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args, const FlagList& extraFlags);

std::string usageText(const FlagList& extraFlags);

}  // namespace eng
