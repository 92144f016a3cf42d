// libpng's read of one open PNG file, shared by the whole decode and the banded upload. Desktop
// only: the web build reads its pictures through its picture library. Engine-internal.
#pragma once

#if !defined(__EMSCRIPTEN__)

#include <png.h>

#include <cstddef>
#include <cstdio>

namespace eng::render {

inline constexpr size_t kPngSignatureBytes = 8;

// Whether the next bytes of `file` are a PNG signature (they are read either way).
bool readPngSignature(std::FILE* file);

// libpng's two read structures, freed together. libpng reports an error by a longjmp to the
// caller's setjmp on png(), and says nothing itself: the caller logs what could not be loaded.
class PngReader {
public:
    PngReader();
    ~PngReader();
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    // False when libpng could not make its structures.
    bool ok() const { return png_ != nullptr && info_ != nullptr; }
    png_structp png() const { return png_; }
    png_infop info() const { return info_; }
    // Reads the header of `file`, whose signature was read already. Call it after the setjmp.
    void readInfo(std::FILE* file);

private:
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

}  // namespace eng::render

#endif
