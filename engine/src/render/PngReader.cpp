/*
 * Checks a PNG's signature, owns libpng's read structures and reads the header that follows the
 * signature.
 */
#include "render/PngReader.h"

#if !defined(__EMSCRIPTEN__)

namespace eng::render {
namespace {

[[noreturn]] void quietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void quietWarning(png_structp, png_const_charp) {}

}  // namespace

bool readPngSignature(std::FILE* file) {
    png_byte signature[kPngSignatureBytes];
    return std::fread(signature, 1, kPngSignatureBytes, file) == kPngSignatureBytes &&
           png_sig_cmp(signature, 0, kPngSignatureBytes) == 0;
}

PngReader::PngReader() {
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
    if (png_) info_ = png_create_info_struct(png_);
}

PngReader::~PngReader() {
    if (png_) png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr);
}

void PngReader::readInfo(std::FILE* file) {
    png_init_io(png_, file);
    // readPngSignature() has consumed these eight bytes; without this call libpng would look for
    // the signature in the bytes after them and report an error.
    png_set_sig_bytes(png_, static_cast<int>(kPngSignatureBytes));
    png_read_info(png_, info_);
}

}  // namespace eng::render

#endif
