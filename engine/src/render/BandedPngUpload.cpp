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

#include "render/RenderSystem.h"
#include "render/TextureUpload.h"

namespace eng::render {
namespace {

// Rows decoded before they go to GL: 64 rows of a 2048-texel picture are half a megabyte.
constexpr int kBandRows = 64;
constexpr size_t kSignatureBytes = 8;

// What the read owns, kept outside the frame that calls setjmp, so a longjmp from libpng leaves
// nothing in an undefined state.
struct PngRead {
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<uint8_t> band;
    BandedPicture picture;

    ~PngRead() {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        if (file) std::fclose(file);
    }
};

// The whole decode that follows a failed read says what was wrong with the file.
[[noreturn]] void quietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void quietWarning(png_structp, png_const_charp) {}

bool isPng(std::FILE* file) {
    png_byte signature[kSignatureBytes];
    return std::fread(signature, 1, kSignatureBytes, file) == kSignatureBytes &&
           png_sig_cmp(signature, 0, kSignatureBytes) == 0;
}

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
    if (setjmp(png_jmpbuf(read.png))) return Outcome::kFailed;
    png_init_io(read.png, read.file);
    png_set_sig_bytes(read.png, static_cast<int>(kSignatureBytes));
    png_read_info(read.png, read.info);
    if (!isPlainLayout(read.png, read.info)) return Outcome::kNotPlain;
    BandedPicture& picture = read.picture;
    picture.width = static_cast<int>(png_get_image_width(read.png, read.info));
    picture.height = static_cast<int>(png_get_image_height(read.png, read.info));
    picture.channels = png_get_color_type(read.png, read.info) == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : 3;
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
            png_read_row(read.png, pixels, nullptr);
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
    if (!read.file || !isPng(read.file)) return std::nullopt;
    read.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
    if (!read.png) return std::nullopt;
    read.info = png_create_info_struct(read.png);
    if (!read.info) return std::nullopt;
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
