// The anchor as a program of its own, which the benchmarks run beside the game: opens the
// offscreen surface, draws one frame of N sprites and exits; with PEAKFILE it writes its peak
// resident set (kilobytes) there. With --textures it also creates a texture of each size, holds
// them all and draws each once, so its peak counts what holding a game's large pictures costs.
// With --background every frame starts with that picture over the whole frame. With --frame
// every frame is instead the game's frame recorded in FILE by its `quads` script command
// (RecordedFrame.h), and SPRITES does not count. With --serve it
// then says "ready" on standard output and draws frames when told, one command a line:
// "frames N" draws N frames, each finished, and answers "done"; "quit" or the end of the input
// ends it.
//   isopath_anchor [WIDTHxHEIGHT] [SPRITES] [PEAKFILE] [--textures WxH[,WxH...]] [--background FILE]
//                  [--frame FILE] [--serve]
// A malformed size or count, an unknown option or command, too many arguments: a message and
// status 2.
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <SDL.h>

#include "AnchorRenderer.h"
#include "PeakMemory.h"

namespace {

constexpr const char* kUsage =
    "usage: isopath_anchor [WIDTHxHEIGHT] [SPRITES] [PEAKFILE] [--textures WxH[,WxH...]] [--background FILE] "
    "[--frame FILE] [--serve]\n";
constexpr std::string_view kTexturesOption = "--textures";
constexpr std::string_view kBackgroundOption = "--background";
constexpr std::string_view kFrameOption = "--frame";
constexpr std::string_view kServeOption = "--serve";
constexpr std::string_view kFramesCommand = "frames ";
// Larger than any GL ES 2 texture this machine's drivers offer; a larger figure is a typing slip.
constexpr int kLargestSide = 16384;

struct Options {
    int width = 360, height = 640, sprites = 80;
    std::string peakFile;
    std::vector<anchor::PictureSize> textures;
    std::string background;
    std::string frame;
    bool serve = false;
};

// A whole number from 1 to `largest`, all of `text`.
std::optional<int> parseCount(std::string_view text, int largest) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > largest) return std::nullopt;
    return value;
}

// "WIDTHxHEIGHT", each side from 1 to kLargestSide.
std::optional<anchor::PictureSize> parseSize(std::string_view text) {
    const size_t cross = text.find('x');
    if (cross == std::string_view::npos) return std::nullopt;
    const auto width = parseCount(text.substr(0, cross), kLargestSide);
    const auto height = parseCount(text.substr(cross + 1), kLargestSide);
    if (!width || !height) return std::nullopt;
    return anchor::PictureSize{*width, *height};
}

std::optional<std::vector<anchor::PictureSize>> parseSizeList(std::string_view text) {
    std::vector<anchor::PictureSize> sizes;
    while (true) {
        const size_t comma = text.find(',');
        const auto size = parseSize(text.substr(0, comma));
        if (!size) return std::nullopt;
        sizes.push_back(*size);
        if (comma == std::string_view::npos) return sizes;
        text.remove_prefix(comma + 1);
    }
}

// The options, or a message on stderr and nothing.
std::optional<Options> parseOptions(int argc, char** argv) {
    Options options;
    std::vector<std::string_view> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == kTexturesOption) {
            const auto sizes = i + 1 < argc ? parseSizeList(argv[i + 1]) : std::nullopt;
            if (!sizes) {
                std::fprintf(stderr, "isopath_anchor: --textures needs sizes such as 2046x1980,1536x2304, not '%s'\n",
                             i + 1 < argc ? argv[i + 1] : "");
                return std::nullopt;
            }
            options.textures = *sizes;
            ++i;
        } else if (arg == kBackgroundOption) {
            if (i + 1 >= argc || !*argv[i + 1]) {
                std::fprintf(stderr, "isopath_anchor: --background needs a picture file\n");
                return std::nullopt;
            }
            options.background = argv[++i];
        } else if (arg == kFrameOption) {
            if (i + 1 >= argc || !*argv[i + 1]) {
                std::fprintf(stderr, "isopath_anchor: --frame needs a file of the game's 'quads' command\n");
                return std::nullopt;
            }
            options.frame = argv[++i];
        } else if (arg == kServeOption) {
            options.serve = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            std::fprintf(stderr, "isopath_anchor: unknown option '%s'\n", argv[i]);
            return std::nullopt;
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() > 3) {
        std::fprintf(stderr, "isopath_anchor: too many arguments\n");
        return std::nullopt;
    }
    if (!positional.empty()) {
        const auto frame = parseSize(positional[0]);
        if (!frame) {
            std::fprintf(stderr, "isopath_anchor: the frame size must be WIDTHxHEIGHT, not '%s'\n",
                         std::string(positional[0]).c_str());
            return std::nullopt;
        }
        options.width = frame->width;
        options.height = frame->height;
    }
    if (positional.size() > 1) {
        const auto sprites = parseCount(positional[1], std::numeric_limits<int>::max());
        if (!sprites) {
            std::fprintf(stderr, "isopath_anchor: SPRITES must be a whole number of at least 1, not '%s'\n",
                         std::string(positional[1]).c_str());
            return std::nullopt;
        }
        options.sprites = *sprites;
    }
    if (positional.size() > 2) options.peakFile = positional[2];
    return options;
}

// Draws frames as told on standard input until "quit" or its end; 2 for a command it does not know.
int serve(anchor::AnchorRenderer& renderer, int sprites) {
    std::puts("ready");
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line) && line != "quit") {
        const std::optional<int> frames = line.rfind(kFramesCommand, 0) == 0
                                              ? parseCount(std::string_view(line).substr(kFramesCommand.size()),
                                                           std::numeric_limits<int>::max())
                                              : std::nullopt;
        if (!frames) {
            std::fprintf(stderr, "isopath_anchor: unknown command '%s' (expected 'frames N' or 'quit')\n", line.c_str());
            return 2;
        }
        renderer.run(sprites, *frames);
        std::puts("done");
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = parseOptions(argc, argv);
    if (!options) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    int status = 0;
    {
        anchor::AnchorRenderer renderer(options->width, options->height);
        if (!renderer.ok()) {
            std::fprintf(stderr, "isopath_anchor: no SDL_Renderer: %s\n", SDL_GetError());
            status = 1;
        } else {
            if (!options->background.empty() && !renderer.setBackground(options->background)) {
                std::fprintf(stderr, "isopath_anchor: could not load the background %s: %s\n",
                             options->background.c_str(), SDL_GetError());
                status = 1;
            } else if (std::string error; !options->frame.empty() && !renderer.setRecordedFrame(options->frame, error)) {
                std::fprintf(stderr, "isopath_anchor: %s\n", error.c_str());
                status = 1;
            } else {
                renderer.drawOne(options->sprites);
                if (!renderer.drawPictures(options->textures)) {
                    std::fprintf(stderr, "isopath_anchor: could not make the textures: %s\n", SDL_GetError());
                    status = 1;
                } else if (options->serve) {
                    status = serve(renderer, options->sprites);
                }
            }
        }
    }
    if (!options->peakFile.empty()) std::ofstream(options->peakFile) << anchor::ownPeakKilobytes();
    return status;
}
