// Shared helpers of the platform tests: temporary folders, sound files written on the fly, and
// running the program's command line in-process.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "eng/Application.h"

namespace platform_test {

using test_support::TempFolder;

inline void writeText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A mono 16-bit PCM WAV of `seconds` of a quiet square wave.
inline void writeWav(const std::string& path, double seconds, int rate = 8000) {
    auto samples = static_cast<uint32_t>(seconds * rate + 0.5);
    uint32_t dataBytes = samples * 2;
    std::string out;
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xff); };
    auto u16 = [&](uint16_t v) { out += char(v & 0xff); out += char(v >> 8); };
    out += "RIFF";
    u32(36 + dataBytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1);         // PCM
    u16(1);         // mono
    u32(rate);
    u32(rate * 2);  // bytes per second
    u16(2);         // block align
    u16(16);        // bits per sample
    out += "data";
    u32(dataBytes);
    for (uint32_t i = 0; i < samples; ++i) u16((i / 20) % 2 ? 0x0400 : 0xfc00);
    writeText(path, out);
}

// Width and height from a PNG's header; false when the file is no PNG.
inline bool pngSize(const std::string& path, int& width, int& height) {
    std::string data = readText(path);
    if (data.size() < 24 || data.compare(1, 3, "PNG") != 0 || data.compare(12, 4, "IHDR") != 0) return false;
    auto be32 = [&](size_t at) {
        return int((uint8_t(data[at]) << 24) | (uint8_t(data[at + 1]) << 16) | (uint8_t(data[at + 2]) << 8) |
                   uint8_t(data[at + 3]));
    };
    width = be32(16);
    height = be32(20);
    return true;
}

// Runs the program's command line ("isopath" first) in this process. The test program is no
// build folder itself, so the build's res/ comes first; a --res-root in `args` overrides it.
inline int runWithArgs(eng::Application& app, std::vector<std::string> args,
                       const std::string& version = "9.8.7") {
    args.insert(args.begin(), {"isopath", "--res-root", ISOPATH_BUILD_DIR});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return eng::runApplication(app, static_cast<int>(args.size()), argv.data(), version);
}

// Sets an environment variable for the life of the object, then puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        if (value) setenv(name, value, 1); else unsetenv(name);
    }
    ~ScopedEnv() {
        if (had_) setenv(name_.c_str(), old_.c_str(), 1); else unsetenv(name_.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_, old_;
    bool had_ = false;
};

}  // namespace platform_test
