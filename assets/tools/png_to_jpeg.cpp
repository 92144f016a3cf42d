// Build-time helper: converts a rendered PNG into a JPEG (the backgrounds ship as JPEG).
//   png_to_jpeg IN.png OUT.jpg [QUALITY]
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kDefaultQuality = 90;

// Returns the exit status for main() to pass on: 1 for a failed conversion, while wrong arguments
// give 2.
int fail(const char* what, const char* path) {
    std::fprintf(stderr, "png_to_jpeg: %s %s: %s\n", what, path, IMG_GetError());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: png_to_jpeg IN.png OUT.jpg [QUALITY]\n");
        return 2;
    }
    // atoi() yields 0 for text that is not a number, so "high" fails the range check below. The
    // default of 90 passes it, so argv[3] exists whenever that message prints.
    const int quality = argc == 4 ? std::atoi(argv[3]) : kDefaultQuality;
    if (quality < 1 || quality > 100) {
        std::fprintf(stderr, "png_to_jpeg: quality must be 1 to 100, not %s\n", argv[3]);
        return 2;
    }
    if (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) == 0) return fail("cannot start SDL_image for", argv[1]);
    SDL_Surface* picture = IMG_Load(argv[1]);
    if (!picture) return fail("cannot read", argv[1]);
    // The result is kept so that the picture is freed whether or not saving worked.
    const int saved = IMG_SaveJPG(picture, argv[2], quality);
    SDL_FreeSurface(picture);
    IMG_Quit();
    if (saved != 0) return fail("cannot write", argv[2]);
    return 0;
}
