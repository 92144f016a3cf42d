#include "render/BandedPngUpload.h"

// The web build's picture library has no libpng of its own to read with: there every picture
// takes the whole decode.
#if defined(__EMSCRIPTEN__)

namespace eng::render {

std::optional<BandedPicture> uploadPngInBands(const std::string&) { return std::nullopt; }

}  // namespace eng::render

#else

#include <GLES2/gl2.h>
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "render/PngReader.h"
#include "render/RenderSystem.h"
#include "render/TextureUpload.h"

namespace eng::render {
namespace {

// Rows decoded before they go to GL: 64 rows of a 2048-texel picture are half a megabyte.
constexpr int kBandRows = 64;

// What the read owns, kept outside the frame that calls setjmp, so a longjmp from libpng leaves
// nothing in an undefined state.
struct PngRead {
    std::FILE* file = nullptr;
    PngReader reader;
    std::vector<uint8_t> band;
    BandedPicture picture;

    ~PngRead() {
        if (file) std::fclose(file);
    }
};

// The layouts whose rows libpng hands over as the whole decode's texels, with no transform.
bool isPlainLayout(png_structp png, png_infop info) {
    const int colorType = png_get_color_type(png, info);
    return png_get_bit_depth(png, info) == 8 && png_get_interlace_type(png, info) == PNG_INTERLACE_NONE &&
           (colorType == PNG_COLOR_TYPE_RGB || colorType == PNG_COLOR_TYPE_RGB_ALPHA) &&
           !png_get_valid(png, info, PNG_INFO_tRNS);
}

enum class Outcome { kUploaded, kNotPlain, kFailed };

// libpng reports errors by longjmp to here; the caller's PngRead frees what was made.
Outcome readBands(PngRead& read) {
    const png_structp png = read.reader.png();
    const png_infop info = read.reader.info();
    if (setjmp(png_jmpbuf(png))) return Outcome::kFailed;
    read.reader.readInfo(read.file);
    if (!isPlainLayout(png, info)) return Outcome::kNotPlain;
    BandedPicture& picture = read.picture;
    picture.width = static_cast<int>(png_get_image_width(png, info));
    picture.height = static_cast<int>(png_get_image_height(png, info));
    picture.channels = png_get_color_type(png, info) == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : 3;
    if (picture.width <= 0 || picture.height <= 0 || !fitsTextureLimit(picture.width, picture.height))
        return Outcome::kFailed;
    const size_t rowBytes = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.channels);
    read.band.resize(rowBytes * kBandRows);
    picture.glName = uploadPixels(nullptr, picture.width, picture.height, picture.channels);
    picture.opaque = true;
    for (int first = 0; first < picture.height; first += kBandRows) {
        const int rows = picture.height - first < kBandRows ? picture.height - first : kBandRows;
        for (int row = 0; row < rows; ++row) {
            uint8_t* pixels = &read.band[static_cast<size_t>(row) * rowBytes];
            png_read_row(png, pixels, nullptr);
            if (picture.channels == 4)
                picture.opaque = premultiplyTexels(pixels, static_cast<size_t>(picture.width)) && picture.opaque;
        }
        uploadRows(picture.glName, first, picture.width, rows, picture.channels, read.band.data());
    }
    return Outcome::kUploaded;
}

}  // namespace

std::optional<BandedPicture> uploadPngInBands(const std::string& path) {
    if (!hasSurface()) return std::nullopt;
    PngRead read;
    read.file = std::fopen(path.c_str(), "rb");
    if (!read.file || !readPngSignature(read.file) || !read.reader.ok()) return std::nullopt;
    const Outcome outcome = readBands(read);
    if (outcome == Outcome::kUploaded) return read.picture;
    // A file that fails part way leaves no half-filled texture behind.
    if (read.picture.glName != 0) {
        const GLuint name = read.picture.glName;
        glDeleteTextures(1, &name);
    }
    return std::nullopt;
}

}  // namespace eng::render

#endif
