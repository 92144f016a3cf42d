// Shared by the fuzz targets: a scratch folder for the readers that take a file, and a quiet log.
#pragma once

#include <sanitizer/common_interface_defs.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "eng/Log.h"

namespace fuzz {

// A folder of this process's own, made on first use and removed at exit, also when a finding
// ends the run; in memory where the system has such a folder, since the targets write a file for
// every input.
class Scratch {
public:
    static const std::string& folder() { return instance().path_; }

    static void remove() {
        std::error_code ignored;
        std::filesystem::remove_all(instance().path_, ignored);
    }

    // Empties the folder (a reader may have left copies of the file beside it).
    static void clear() {
        std::error_code ignored;
        for (const auto& item : std::filesystem::directory_iterator(folder(), ignored)) {
            std::filesystem::remove_all(item.path(), ignored);
        }
    }

    static std::string write(const std::string& name, const uint8_t* data, size_t size) {
        const std::string path = folder() + "/" + name;
        std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                       static_cast<std::streamsize>(size));
        return path;
    }

private:
    static Scratch& instance() {
        static Scratch scratch;
        return scratch;
    }

    Scratch() {
        std::error_code ec;
        std::filesystem::path base = "/dev/shm";
        if (!std::filesystem::is_directory(base, ec)) base = std::filesystem::temp_directory_path();
        std::string pattern = (base / "isopath-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("isopath fuzz: no scratch folder");
            std::abort();
        }
        path_ = pattern;
        __sanitizer_set_death_callback([] { remove(); });
    }
    ~Scratch() { remove(); }
    std::string path_;
};

// Messages about bad input are what the readers are for; millions of them would only slow the run.
inline void quietLog() {
    static const bool silenced = (eng::setLogToStderr(false), true);
    (void)silenced;
    eng::clearLog();
}

// A broken promise of the code under test: libFuzzer keeps the input that led here.
#define FUZZ_CHECK(condition)                                                              \
    do {                                                                                   \
        if (!(condition)) {                                                                \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            fuzz::Scratch::remove();                                                       \
            std::abort();                                                                  \
        }                                                                                  \
    } while (0)

}  // namespace fuzz
