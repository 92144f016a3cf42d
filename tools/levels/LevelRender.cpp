#include "LevelRender.h"

#include <cstdio>

int renderLevel(int number, const char* path) {
    std::fprintf(stderr, "isopath-levels: render is not available in this build (level %d, %s)\n", number, path);
    return 1;
}
