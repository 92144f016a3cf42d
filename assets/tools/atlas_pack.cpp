// Build-time helper: packs the pictures of one resolution folder into atlas pages.
//   atlas_pack --out DIR --max-size N [--text-area W H] PICTURE... [+ PICTURE...]...
// writes DIR/atlas_0.png, DIR/atlas_1.png, ... and DIR/atlas.json, which names each page and, for
// every picture by its file name, the page and the rectangle (pixels, top-left origin) it lies in.
// --text-area keeps a clear rectangle of W x H pixels among the first group's pictures ("text" in
// atlas.json), where the engine puts the text of labels, so they draw in the same call.
//
// A "+" starts a new group: the groups are packed in order, each as far as it fits on the page
// being filled, so pictures drawn together (the board's) can be kept on the first page. Each
// picture is surrounded by a copy of its own edge texels (extrusion), so a sprite filtered at its
// rim samples what it would sample from the picture on its own, and scaled sprites show no seams.
// Pages are at most N pixels square and no taller than their content.
#include <SDL.h>
#include <SDL_image.h>
#include <stb_rect_pack.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kExtrude = 2;  // edge copies around each picture, on each side

struct Picture {
    std::string path, name;
    int group = 0;
    SDL_Surface* pixels = nullptr;
    int page = -1, x = 0, y = 0;  // the picture's own top-left corner on its page
    int width() const { return pixels ? pixels->w : reservedWidth; }
    int height() const { return pixels ? pixels->h : reservedHeight; }
    int reservedWidth = 0, reservedHeight = 0;  // the text area: room without a picture
};

std::string baseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int fail(const std::string& what) {
    std::fprintf(stderr, "atlas_pack: %s\n", what.c_str());
    return 1;
}

// Copies the picture and its extruded rim onto the page (both RGBA32).
void blit(const Picture& p, SDL_Surface* page) {
    const int w = p.pixels->w, h = p.pixels->h;
    auto* out = static_cast<uint8_t*>(page->pixels);
    const auto* in = static_cast<const uint8_t*>(p.pixels->pixels);
    for (int y = -kExtrude; y < h + kExtrude; ++y) {
        const int sy = std::clamp(y, 0, h - 1);
        for (int x = -kExtrude; x < w + kExtrude; ++x) {
            const int sx = std::clamp(x, 0, w - 1);
            std::memcpy(out + (p.y + y) * page->pitch + (p.x + x) * 4, in + sy * p.pixels->pitch + sx * 4, 4);
        }
    }
}

// Packs the unplaced pictures onto page `page` (groups in order); returns how many were placed.
int packPage(std::vector<Picture>& pictures, int page, int maxSize, int& usedHeight) {
    std::vector<stbrp_node> nodes(static_cast<size_t>(maxSize));
    stbrp_context context;
    stbrp_init_target(&context, maxSize, maxSize, nodes.data(), static_cast<int>(nodes.size()));
    int placed = 0;
    usedHeight = 0;
    const int groups = pictures.empty() ? 0 : pictures.back().group + 1;
    for (int g = 0; g < groups; ++g) {
        std::vector<stbrp_rect> rects;
        for (size_t i = 0; i < pictures.size(); ++i) {
            const Picture& p = pictures[i];
            if (p.group != g || p.page >= 0) continue;
            rects.push_back({static_cast<int>(i), p.width() + 2 * kExtrude, p.height() + 2 * kExtrude, 0, 0, 0});
        }
        if (rects.empty()) continue;
        stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size()));
        for (const stbrp_rect& r : rects) {
            if (!r.was_packed) continue;
            Picture& p = pictures[static_cast<size_t>(r.id)];
            p.page = page;
            p.x = r.x + kExtrude;
            p.y = r.y + kExtrude;
            usedHeight = std::max(usedHeight, r.y + r.h);
            ++placed;
        }
    }
    return placed;
}

std::string jsonString(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir;
    int maxSize = 2048;
    std::vector<Picture> pictures;
    int group = 0;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) outDir = argv[++i];
        else if (arg == "--max-size" && i + 1 < argc) maxSize = std::atoi(argv[++i]);
        else if (arg == "--text-area" && i + 2 < argc) {
            Picture area;
            area.reservedWidth = std::atoi(argv[++i]);
            area.reservedHeight = std::atoi(argv[++i]);
            pictures.insert(pictures.begin(), area);
        } else if (arg == "+") ++group;
        else pictures.push_back({arg, baseName(arg), group});
    }
    if (outDir.empty() || maxSize < 64 || pictures.empty()) {
        std::fprintf(stderr, "usage: atlas_pack --out DIR [--max-size N] PICTURE... [+ PICTURE...]...\n");
        return 2;
    }
    if (IMG_Init(IMG_INIT_PNG) == 0) return fail(std::string("cannot start SDL_image: ") + IMG_GetError());
    for (Picture& p : pictures) {
        if (p.path.empty()) continue;  // the text area
        SDL_Surface* loaded = IMG_Load(p.path.c_str());
        if (!loaded) return fail("cannot read " + p.path + ": " + IMG_GetError());
        p.pixels = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        if (!p.pixels) return fail("cannot convert " + p.path);
        if (p.pixels->w + 2 * kExtrude > maxSize || p.pixels->h + 2 * kExtrude > maxSize)
            return fail(p.path + " does not fit on a page of " + std::to_string(maxSize) + " pixels");
    }

    std::string json = "{\n  \"pages\": [";
    int remaining = static_cast<int>(pictures.size());
    for (int page = 0; remaining > 0; ++page) {
        int height = 0;
        const int placed = packPage(pictures, page, maxSize, height);
        if (placed == 0) return fail("packing made no progress");
        remaining -= placed;
        int width = 0;
        for (const Picture& p : pictures)
            if (p.page == page) width = std::max(width, p.x + p.width() + kExtrude);
        SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        if (!sheet) return fail("cannot make a page");
        SDL_FillRect(sheet, nullptr, 0);
        for (const Picture& p : pictures)
            if (p.page == page && p.pixels) blit(p, sheet);
        const std::string file = "atlas_" + std::to_string(page) + ".png";
        if (IMG_SavePNG(sheet, (outDir + "/" + file).c_str()) != 0)
            return fail("cannot write " + outDir + "/" + file + ": " + IMG_GetError());
        SDL_FreeSurface(sheet);
        json += std::string(page ? ",\n" : "\n") + "    {\"file\": " + jsonString(file) + ", \"width\": " +
                std::to_string(width) + ", \"height\": " + std::to_string(height) + "}";
    }
    json += "\n  ],";
    auto rectangle = [](const Picture& p) {
        return "{\"page\": " + std::to_string(p.page) + ", \"x\": " + std::to_string(p.x) + ", \"y\": " +
               std::to_string(p.y) + ", \"w\": " + std::to_string(p.width()) + ", \"h\": " + std::to_string(p.height()) + "}";
    };
    if (!pictures.empty() && !pictures.front().pixels) {
        json += "\n  \"text\": " + rectangle(pictures.front()) + ",";
        pictures.erase(pictures.begin());
    }
    json += "\n  \"frames\": {";
    std::sort(pictures.begin(), pictures.end(), [](const Picture& a, const Picture& b) { return a.name < b.name; });
    for (size_t i = 0; i < pictures.size(); ++i) {
        const Picture& p = pictures[i];
        json += std::string(i ? ",\n" : "\n") + "    " + jsonString(p.name) + ": {\"page\": " + std::to_string(p.page) +
                ", \"x\": " + std::to_string(p.x) + ", \"y\": " + std::to_string(p.y) + ", \"w\": " +
                std::to_string(p.pixels->w) + ", \"h\": " + std::to_string(p.pixels->h) + "}";
        SDL_FreeSurface(p.pixels);
    }
    json += "\n  }\n}\n";
    const std::string jsonPath = outDir + "/atlas.json";
    FILE* f = std::fopen(jsonPath.c_str(), "w");
    if (!f || std::fputs(json.c_str(), f) < 0 || std::fclose(f) != 0) return fail("cannot write " + jsonPath);
    IMG_Quit();
    return 0;
}
