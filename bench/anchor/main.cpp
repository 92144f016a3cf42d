// The anchor on its own, for start-up and memory figures: opens the offscreen surface, draws one
// frame of N sprites and exits; with PEAKFILE it writes its peak resident set (kilobytes) there.
//   isopath_anchor [WIDTHxHEIGHT] [SPRITES] [PEAKFILE]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <SDL.h>

#include "AnchorRenderer.h"

int main(int argc, char** argv) {
    int width = 360, height = 640, sprites = 80;
    if (argc > 1 && std::sscanf(argv[1], "%dx%d", &width, &height) != 2) {
        std::fprintf(stderr, "usage: isopath_anchor [WIDTHxHEIGHT] [SPRITES] [PEAKFILE]\n");
        return 2;
    }
    if (argc > 2) sprites = std::atoi(argv[2]);
    int status = 0;
    {
        anchor::AnchorRenderer renderer(width, height);
        if (!renderer.ok()) {
            std::fprintf(stderr, "isopath_anchor: no SDL_Renderer: %s\n", SDL_GetError());
            status = 1;
        } else {
            renderer.drawOne(sprites);
        }
    }
    if (argc > 3) {
        std::ifstream self("/proc/self/status");
        std::string line;
        while (std::getline(self, line))
            if (line.rfind("VmHWM:", 0) == 0) std::ofstream(argv[3]) << std::atol(line.c_str() + 6);
    }
    SDL_Quit();
    return status;
}
