/*
 * Reads picture files into 8-bit RGB or RGBA rows without padding, and writes RGBA pixels as PNG.
 * The web build goes through SDL_image surfaces; other builds call libpng and libjpeg directly and
 * choose between them by the file's first bytes, not its extension. Both builds fill the same
 * fields of DecodedPicture and leave its ok and opaque flags to the caller. In the direct readers,
 * library errors arrive by longjmp, so whatever needs freeing lives in a struct owned by the
 * calling function.
 */
#include "render/PictureFiles.h"

#include <cstdint>
#include <cstring>
#include <memory>

#include "eng/Log.h"
#include "render/DecodedPicture.h"
#include "render/PngReader.h"

#if defined(__EMSCRIPTEN__)

#include <SDL.h>
#include <SDL_image.h>

namespace eng::render {
namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

}  // namespace

bool decodePictureFile(const std::string& path, DecodedPicture& out) {
    std::unique_ptr<SDL_Surface, SurfaceFree> loaded(IMG_Load(path.c_str()));
    if (!loaded) return false;
    // A palette or a colour key can carry transparency without an alpha mask, so either one also
    // asks for four channels.
    const bool hasAlpha = loaded->format->Amask != 0 || loaded->format->palette != nullptr ||
                          SDL_HasColorKey(loaded.get()) == SDL_TRUE;
    const Uint32 wanted = hasAlpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24;
    // The conversion reads the old surface before reset frees it. A failed conversion leaves null,
    // which the next check catches.
    if (loaded->format->format != wanted) loaded.reset(SDL_ConvertSurfaceFormat(loaded.get(), wanted, 0));
    if (!loaded || loaded->w <= 0 || loaded->h <= 0) return false;
    const int channels = hasAlpha ? 4 : 3;
    const size_t rowBytes = static_cast<size_t>(loaded->w) * static_cast<size_t>(channels);
    out.pixels = std::make_unique<uint8_t[]>(rowBytes * static_cast<size_t>(loaded->h));
    SDL_LockSurface(loaded.get());
    // Copied row by row because a surface may pad its rows: five RGB texels take 15 bytes, but the
    // pitch may be 16.
    for (int row = 0; row < loaded->h; ++row)
        std::memcpy(&out.pixels[row * rowBytes],
                    static_cast<const uint8_t*>(loaded->pixels) + static_cast<size_t>(row) * loaded->pitch, rowBytes);
    SDL_UnlockSurface(loaded.get());
    out.width = loaded->w;
    out.height = loaded->h;
    out.channels = channels;
    return true;
}


bool ensureImageLibrary() {
    // The static runs the start-up once, even when threads arrive together, and later calls get
    // the first answer. One missing loader is logged but still counts as started; the result is
    // false when neither is there.
    static const bool started = [] {
        const int wanted = IMG_INIT_PNG | IMG_INIT_JPG;
        const int got = IMG_Init(wanted);
        if ((got & wanted) != wanted) log("Picture loaders missing: %s", IMG_GetError());
        return got != 0;
    }();
    return started;
}

bool writePngFile(const std::string& path, const uint8_t* rgba, int width, int height, std::string& problem) {
    ensureImageLibrary();
    // The surface borrows the caller's pixels, so they must outlive it, and freeing it does not
    // free them. Rows must be packed at width * 4 bytes.
    std::unique_ptr<SDL_Surface, SurfaceFree> surface(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(rgba), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32));
    if (surface && IMG_SavePNG(surface.get(), path.c_str()) == 0) return true;
    problem = SDL_GetError();
    return false;
}

}  // namespace eng::render

#else

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace eng::render {
namespace {

constexpr unsigned char kJpegFirstByte = 0xFF, kJpegSecondByte = 0xD8;

struct FileClose {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileClose>;

// A failed read leaves `out` untouched: the pixels go there only once the whole file was read.
struct Pixels {
    std::unique_ptr<uint8_t[]> data;
    int width = 0, height = 0, channels = 0;

    size_t rowBytes() const { return static_cast<size_t>(width) * static_cast<size_t>(channels); }
    bool allocate() {
        if (width <= 0 || height <= 0) return false;
        // The bytes start uninitialised, which saves clearing memory that the decoder then
        // overwrites; they must not be used unless the read succeeds.
        data = std::make_unique_for_overwrite<uint8_t[]>(rowBytes() * static_cast<size_t>(height));
        return true;
    }
    uint8_t* row(int index) { return &data[static_cast<size_t>(index) * rowBytes()]; }
    void moveTo(DecodedPicture& out) {
        out.pixels = std::move(data);
        out.width = width;
        out.height = height;
        out.channels = channels;
    }
};

// ---- PNG ----------------------------------------------------------------------------------------

// What the read owns, outside the frame that calls setjmp, so a longjmp leaves nothing undefined.
struct PngRead {
    // Borrowed: decodePictureFile opens and closes it.
    std::FILE* file = nullptr;
    PngReader reader;
    std::vector<png_bytep> rows;
    Pixels pixels;
};

// Every layout becomes 8-bit RGB (colour without any transparency) or RGBA, without gamma
// correction: the texels the picture's own bytes give.
void setPngTransforms(png_structp png, png_infop info) {
    // This is the colour type stored in the file. The transforms requested below do not change it
    // until png_read_update_info runs.
    const int colorType = png_get_color_type(png, info);
    png_set_strip_16(png);
    // Gives each 1, 2 or 4 bit sample a byte of its own, without scaling its value.
    png_set_packing(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    // Scales small grey samples to the full range, so a 1-bit white becomes 255 and not 1.
    if (colorType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // Only plain RGB stays three channels: grey and palette pictures go to GL as RGBA.
    const bool plainRgb = colorType == PNG_COLOR_TYPE_RGB && !png_get_valid(png, info, PNG_INFO_tRNS);
    // Adds an opaque alpha byte where the pixels have none, such as a palette without
    // transparency; pixels that already have alpha keep it.
    if (!plainRgb) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Must follow all the requests above: from here on, the channel count and row size that libpng
    // reports are those of the transformed rows.
    png_read_update_info(png, info);
}

bool readPng(PngRead& read) {
    const png_structp png = read.reader.png();
    const png_infop info = read.reader.info();
    // Set before the first read, since any libpng error from here on jumps back to this line.
    // Objects with destructors stay in the caller's PngRead, because a jump would skip the
    // clean-up of locals here.
    if (setjmp(png_jmpbuf(png))) return false;
    read.reader.readInfo(read.file);
    setPngTransforms(png, info);
    Pixels& pixels = read.pixels;
    pixels.width = static_cast<int>(png_get_image_width(png, info));
    pixels.height = static_cast<int>(png_get_image_height(png, info));
    pixels.channels = png_get_channels(png, info);
    // libpng writes its own row size through each row pointer, so that size must equal the one the
    // buffer is laid out for: 300 RGBA texels must be 1200 bytes.
    if ((pixels.channels != 3 && pixels.channels != 4) || png_get_rowbytes(png, info) != pixels.rowBytes() ||
        !pixels.allocate())
        return false;
    read.rows.resize(static_cast<size_t>(pixels.height));
    for (int row = 0; row < pixels.height; ++row) read.rows[static_cast<size_t>(row)] = pixels.row(row);
    // Takes the pointers to all rows at once because an interlaced picture visits the rows in
    // several passes.
    png_read_image(png, read.rows.data());
    return true;
}

bool decodePng(std::FILE* file, DecodedPicture& out) {
    PngRead read;
    read.file = file;
    if (!read.reader.ok() || !readPng(read)) return false;
    read.pixels.moveTo(out);
    return true;
}

// ---- JPEG ---------------------------------------------------------------------------------------

struct JpegError {
    // Must stay the first member: leaveJpegRead gets a pointer to this manager and casts it back
    // to the whole JpegError.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg requires that an error exit does not return, and its default one ends the process; this
// one jumps back into readJpeg instead.
[[noreturn]] void leaveJpegRead(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }
void quietJpegMessage(j_common_ptr) {}

struct JpegRead {
    jpeg_decompress_struct info{};
    JpegError error{};
    // Set once the decompressor exists, so the destructor does not destroy one that was never
    // created.
    bool created = false;
    Pixels pixels;

    ~JpegRead() {
        if (created) jpeg_destroy_decompress(&info);
    }
};

bool readJpeg(JpegRead& read, std::FILE* file) {
    // The error manager and its handlers are in place before the decompressor is created, since
    // creating it can already report an error.
    read.info.err = jpeg_std_error(&read.error.manager);
    read.error.manager.error_exit = leaveJpegRead;
    read.error.manager.output_message = quietJpegMessage;
    if (setjmp(read.error.jump)) return false;
    jpeg_create_decompress(&read.info);
    read.created = true;
    jpeg_stdio_src(&read.info, file);
    jpeg_read_header(&read.info, TRUE);
    // CMYK has no conversion to RGB in the library.
    if (read.info.num_components == 4) return false;
    // Output settings go between the header, which fills in defaults, and the start of
    // decompression, which fixes them. Grey pictures also come out as three channels this way.
    read.info.out_color_space = JCS_RGB;
    read.info.quantize_colors = FALSE;
    jpeg_start_decompress(&read.info);
    Pixels& pixels = read.pixels;
    pixels.width = static_cast<int>(read.info.output_width);
    pixels.height = static_cast<int>(read.info.output_height);
    pixels.channels = 3;
    if (read.info.output_components != 3 || !pixels.allocate()) return false;
    // Each read advances output_scanline, which both ends the loop and picks the next row to fill.
    while (read.info.output_scanline < read.info.output_height) {
        JSAMPROW row = pixels.row(static_cast<int>(read.info.output_scanline));
        jpeg_read_scanlines(&read.info, &row, 1);
    }
    jpeg_finish_decompress(&read.info);
    // The library fills a file cut short with grey and only warns: such a picture is refused.
    return read.error.manager.num_warnings == 0;
}

bool decodeJpeg(std::FILE* file, DecodedPicture& out) {
    JpegRead read;
    if (!readJpeg(read, file)) return false;
    read.pixels.moveTo(out);
    return true;
}

}  // namespace

// Tells the format from the file's first bytes and returns false for anything that is neither PNG
// nor JPEG, or that fails to decode.
bool decodePictureFile(const std::string& path, DecodedPicture& out) {
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) return false;
    unsigned char signature[kPngSignatureBytes] = {};
    const size_t got = std::fread(signature, 1, kPngSignatureBytes, file.get());
    // The PNG reader continues behind the signature, so the file is not rewound here; libjpeg
    // needs its two marker bytes again, so that branch rewinds.
    if (got == kPngSignatureBytes && png_sig_cmp(signature, 0, kPngSignatureBytes) == 0)
        return decodePng(file.get(), out);
    if (got >= 2 && signature[0] == kJpegFirstByte && signature[1] == kJpegSecondByte) {
        std::rewind(file.get());
        return decodeJpeg(file.get(), out);
    }
    return false;
}

// Nothing to start in this build: libpng and libjpeg keep their state in the structures of each
// read.
bool ensureImageLibrary() { return true; }

bool writePngFile(const std::string& path, const uint8_t* rgba, int width, int height, std::string& problem) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // The first 0 writes the samples as they are, and the second, a row stride of 0, means rows
    // packed without padding.
    if (png_image_write_to_file(&image, path.c_str(), 0, rgba, 0, nullptr) != 0) return true;
    // Copied out before the image is freed, as the message is stored inside it.
    problem = image.message;
    png_image_free(&image);
    return false;
}

}  // namespace eng::render

#endif
