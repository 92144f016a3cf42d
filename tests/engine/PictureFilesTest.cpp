// The engine's own PNG and JPEG reading gives, for every layout a picture file may have, the
// texels and channel count the image library gave (which the game drew with before); a file it
// cannot read leaves the picture untouched.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <vector>

#include "TempFolder.h"
#include "render/DecodedPicture.h"
#include "render/PictureFiles.h"

using eng::DecodedPicture;

namespace {

// Compares the engine's picture decoder with a reference decode made through SDL_image. Each case
// writes a small picture with libpng or SDL into a temporary folder, reads the same file both ways
// and compares size, channel count and every byte. The reference is the other decoder and not the
// values written, because JPEG does not keep them exactly. A second test feeds in missing, foreign
// and cut files and expects the output picture to stay empty.
constexpr int kWidth = 37, kHeight = 23;  // rows of no even byte count

// Neighbouring texels, rows and channels get different values, so a shifted row or swapped
// channels show up. Sums wrap at 256: x 36, y 22, channel 2 gives 252 + 286 + 122 = 660, stored as
// 148.
uint8_t channelValue(int x, int y, int c) { return static_cast<uint8_t>(x * 7 + y * 13 + c * 61); }

// Writes a picture of `channels` 8-bit or 16-bit channels with libpng's simple writer.
bool writePng(const std::string& path, png_uint_32 format, int channels, bool sixteenBit = false) {
    std::vector<uint16_t> wide(static_cast<size_t>(kWidth * kHeight * channels));
    std::vector<uint8_t> narrow(wide.size());
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            for (int c = 0; c < channels; ++c) {
                const size_t at = static_cast<size_t>((y * kWidth + x) * channels + c);
                narrow[at] = channelValue(x, y, c);
                // Multiplying by 257 repeats the byte in both halves, so 255 becomes 65535. Adding
                // x then makes the halves differ, since with equal halves every way of going down
                // to 8 bits would agree. Near the top the sum wraps round, which does no harm
                // because both decoders read the same file.
                wide[at] = static_cast<uint16_t>(narrow[at] * 257 + x);
            }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kWidth;
    image.height = kHeight;
    // The linear flag tells libpng that the components are 16 bits wide, so it has to go together
    // with the wide buffer chosen below.
    image.format = format | (sixteenBit ? PNG_FORMAT_FLAG_LINEAR : 0);
    const void* pixels = sixteenBit ? static_cast<const void*>(wide.data()) : narrow.data();
    // The first 0 keeps 16-bit data from being reduced to 8 bits on writing; the second says that
    // rows follow each other without padding.
    return png_image_write_to_file(&image, path.c_str(), 0, pixels, 0, nullptr) != 0;
}

enum class SdlWritten { kJpeg, kPalette, kKeyedPalette };

// A JPEG, or a palette picture with or without a colour key, through SDL's own writers.
bool writeWithSdl(const std::string& path, SdlWritten kind) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 24, SDL_PIXELFORMAT_RGB24);
    for (int y = 0; y < kHeight; ++y) {
        // SDL may pad rows: 37 RGB texels take 111 bytes and the pitch is rounded up, so rows are
        // found through the pitch and not the width.
        auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
        // Here x counts bytes, not texels: byte 5 is channel 2 of texel 1.
        for (int x = 0; x < kWidth * 3; ++x) row[x] = channelValue(x / 3, y, x % 3);
    }
    int result = -1;
    if (kind == SdlWritten::kJpeg) result = IMG_SaveJPG(surface, path.c_str(), 90);
    else {
        SDL_Surface* indexed = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 8, SDL_PIXELFORMAT_INDEX8);
        SDL_Color colours[4] = {{200, 10, 10, 255}, {10, 200, 10, 255}, {10, 10, 200, 255}, {90, 90, 90, 255}};
        SDL_SetPaletteColors(indexed->format->palette, colours, 0, 4);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) static_cast<uint8_t*>(indexed->pixels)[y * indexed->pitch + x] = static_cast<uint8_t>((x + y) % 4);
        // Index 1, the green entry, becomes the transparent one; the plain palette case differs
        // only in this.
        if (kind == SdlWritten::kKeyedPalette) SDL_SetColorKey(indexed, SDL_TRUE, 1);
        result = IMG_SavePNG(indexed, path.c_str());
        SDL_FreeSurface(indexed);
    }
    SDL_FreeSurface(surface);
    return result == 0;
}

// What the image library made of the file, in the layout the engine keeps.
DecodedPicture libraryDecode(const std::string& path) {
    DecodedPicture out;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return out;
    // A palette counts as alpha even when all its entries are opaque. That is why the plain
    // palette case expects 4 channels, and grey too, since SDL_image loads 8-bit grey as a palette
    // surface.
    const bool hasAlpha = loaded->format->Amask != 0 || loaded->format->palette != nullptr ||
                          SDL_HasColorKey(loaded) == SDL_TRUE;
    SDL_Surface* converted =
        SDL_ConvertSurfaceFormat(loaded, hasAlpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    out.width = converted->w;
    out.height = converted->h;
    out.channels = hasAlpha ? 4 : 3;
    const size_t rowBytes = static_cast<size_t>(out.width * out.channels);
    out.pixels = std::make_unique<uint8_t[]>(rowBytes * static_cast<size_t>(out.height));
    // The surface's rows may be padded while the engine's layout is packed, so one copy of the
    // whole block would slide each row sideways.
    for (int y = 0; y < out.height; ++y)
        std::memcpy(&out.pixels[y * rowBytes], static_cast<uint8_t*>(converted->pixels) + y * converted->pitch, rowBytes);
    SDL_FreeSurface(converted);
    // Set last, so a file that did not load goes back with ok still false.
    out.ok = true;
    return out;
}

}  // namespace

TEST(PictureFiles, EveryLayoutReadsAsTheImageLibraryReadIt) {
    test_support::TempFolder folder("picture-files");
    ASSERT_NE(IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG), 0);
    struct Case {
        const char* what;
        std::function<bool(const std::string&)> write;
        int channels;
    };
    const Case cases[] = {
        {"rgb", [](const std::string& p) { return writePng(p, PNG_FORMAT_RGB, 3); }, 3},
        {"rgba", [](const std::string& p) { return writePng(p, PNG_FORMAT_RGBA, 4); }, 4},
        {"grey", [](const std::string& p) { return writePng(p, PNG_FORMAT_GRAY, 1); }, 4},
        {"grey and alpha", [](const std::string& p) { return writePng(p, PNG_FORMAT_GA, 2); }, 4},
        {"16-bit rgba", [](const std::string& p) { return writePng(p, PNG_FORMAT_RGBA, 4, true); }, 4},
        {"16-bit rgb", [](const std::string& p) { return writePng(p, PNG_FORMAT_RGB, 3, true); }, 3},
        {"palette", [](const std::string& p) { return writeWithSdl(p, SdlWritten::kPalette); }, 4},
        {"palette with a colour key", [](const std::string& p) { return writeWithSdl(p, SdlWritten::kKeyedPalette); }, 4},
        {"jpeg", [](const std::string& p) { return writeWithSdl(p, SdlWritten::kJpeg); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without an extension the decoder has to tell PNG from JPEG by the content. Each case
        // overwrites the same file.
        const std::string path = folder / "picture";
        ASSERT_TRUE(c.write(path));
        const DecodedPicture want = libraryDecode(path);
        ASSERT_TRUE(want.ok);
        DecodedPicture got;
        ASSERT_TRUE(eng::render::decodePictureFile(path, got));
        ASSERT_EQ(got.width, want.width);
        ASSERT_EQ(got.height, want.height);
        EXPECT_EQ(got.channels, c.channels);
        // Has to stop the test on a mismatch: the byte count below comes from one picture and is
        // used to read both buffers.
        ASSERT_EQ(got.channels, want.channels);
        const size_t bytes = static_cast<size_t>(got.width * got.height * got.channels);
        EXPECT_EQ(std::vector<uint8_t>(got.pixels.get(), got.pixels.get() + bytes),
                  std::vector<uint8_t>(want.pixels.get(), want.pixels.get() + bytes));
    }
}

TEST(PictureFiles, FileItCannotReadLeavesThePictureUntouched) {
    test_support::TempFolder folder("picture-files");
    ASSERT_TRUE(writePng(folder / "whole.png", PNG_FORMAT_RGBA, 4));
    ASSERT_TRUE(writeWithSdl(folder / "whole.jpg", SdlWritten::kJpeg));
    // Half of the PNG still has a whole header, so the decoder fails only after it knows the size.
    // libjpeg by itself fills up a cut file and merely warns, so refusing cut.jpg takes more than
    // passing on its hard errors.
    auto cutInHalf = [&](const std::string& from, const std::string& to) {
        std::ifstream in(folder / from, std::ios::binary);
        // The extra parentheses keep this from being parsed as a function declaration.
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(folder / to, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size() / 2));
    };
    cutInHalf("whole.png", "cut.png");
    cutInHalf("whole.jpg", "cut.jpg");
    std::ofstream(folder / "words.png") << "not a picture at all";
    for (const char* name : {"missing.png", "words.png", "cut.png", "cut.jpg"}) {
        SCOPED_TRACE(name);
        DecodedPicture picture;
        EXPECT_FALSE(eng::render::decodePictureFile(folder / name, picture));
        // A null buffer and zero width show that nothing from a partial decode, not even the size
        // read from the header, reached the caller.
        EXPECT_EQ(picture.pixels, nullptr);
        EXPECT_EQ(picture.width, 0);
    }
}
