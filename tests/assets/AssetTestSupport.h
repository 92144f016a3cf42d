// Shared helpers of the asset tests: where the generated resources are, the names the game opens,
// and pictures read back as RGBA pixels.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace asset_test {

// The build directory is a string literal defined by the build, so "HD/title.png" becomes
// res/HD/title.png below it.
inline std::string resourcePath(const std::string& relative) {
    return std::string(ISOPATH_BUILD_DIR) + "/res/" + relative;
}

struct Resolution {
    const char* folder;
    // Pixels per design point: a tile 32 points wide is 64 pixels wide in HD and about 154 in HDR.
    double scale;
};
// The order matters to callers that index it: element 1 is taken as HD.
inline constexpr std::array<Resolution, 3> kResolutions{{{"SD", 1.0}, {"HD", 2.0}, {"HDR", 4.8}}};

// Every picture that the game opens by name.
inline const std::vector<std::string>& pictureNames() {
    static const std::vector<std::string> names = {
        "bg_1.jpg", "bg_2.jpg", "bg_3.jpg", "bg_4.jpg", "bg_5.jpg", "bg_6.jpg", "bg_7.jpg",
        "bg_star.png", "line_glow.png", "line_m.png", "line_l.png", "grid_guide.png",
        "tile_point_begin.png", "tile_point_end.png", "tile_point_check.png",
        "tile_bridge_orange.png", "tile_bridge_yellow.png", "tile_bridge_lightgreen.png",
        "tile_bridge_green.png", "tile_bridge_pink.png", "tile_bridge_blue.png",
        "tile_bridge_red.png", "tile_bridge_white.png", "tile_bridge_overlay.png",
        "tile_level_base.png", "tile_main_base.png", "title_continue.png", "title.png",
        "actor_01.png", "frame_popup.png", "button_circle_base.png", "button_01_n.png",
        "button_01_h.png", "icon_sfx_on.png", "icon_sfx_off.png", "icon_bgm_on.png",
        "icon_bgm_off.png", "icon_level_next.png", "icon_level_prev.png", "icon_page_next.png",
        "icon_page_prev.png", "icon_confirm.png", "icon_cancel.png", "icon_refresh.png",
        "icon_feedback.png", "icon_share.png", "icon_rate.png", "icon_more.png",
        "icon_exit.png", "icon_menu_front.png", "icon_menu_back.png", "icon_ok.png",
        "icon_close.png", "icon_lock.png", "icon_undo.png", "icon_hint.png",
    };
    return names;
}

// The icons drawn over the circular button frame (and the message button's two).
inline const std::vector<std::string>& framedIconNames() {
    // Each name also stands in pictureNames(). The icon test cuts five characters off the front
    // and four off the end to name its cases, so "icon_ok.png" becomes "ok"; keep that form and
    // keep the results distinct.
    static const std::vector<std::string> names = {
        "icon_sfx_on.png", "icon_sfx_off.png", "icon_bgm_on.png", "icon_bgm_off.png",
        "icon_level_next.png", "icon_level_prev.png", "icon_page_next.png",
        "icon_page_prev.png", "icon_confirm.png", "icon_cancel.png", "icon_refresh.png",
        "icon_feedback.png", "icon_share.png", "icon_rate.png", "icon_more.png",
        "icon_exit.png", "icon_ok.png", "icon_close.png", "icon_undo.png", "icon_hint.png",
    };
    return names;
}

// A picture read back as 8-bit RGBA, rows top to bottom. Empty when it cannot be read.
struct Pixels {
    int width = 0, height = 0;
    // Four bytes a pixel with no padding between rows, so its size is width * height * 4.
    std::vector<uint8_t> rgba;

    bool empty() const { return rgba.empty(); }
    // With a width of 10, the point (3, 2) starts at byte (2 * 10 + 3) * 4 = 92. Nothing is
    // checked here: x and y must lie inside the picture.
    const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    uint8_t alpha(int x, int y) const { return at(x, y)[3]; }
    // The alpha at a point given as fractions of the picture's size.
    uint8_t alphaAt(double fx, double fy) const {
        int x = static_cast<int>(fx * width), y = static_cast<int>(fy * height);
        // A fraction of 1.0 lands on width or height, one past the end, and is pulled back to the
        // last pixel. Negative fractions are not caught.
        return alpha(x < width ? x : width - 1, y < height ? y : height - 1);
    }
    // A single pixel of alpha 1 is enough to fail. A picture with no rows counts as clear, so test
    // empty() first.
    bool columnIsClear(int x) const {
        for (int y = 0; y < height; ++y)
            if (alpha(x, y) != 0) return false;
        return true;
    }
};

inline Pixels loadPixels(const std::string& path) {
    // Being static, the decoders are started once for the whole run, and a failed start makes
    // every later load return an empty picture.
    static const bool started = IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) != 0;
    Pixels out;
    if (!started) return out;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return out;
    // RGBA32 means the byte order R, G, B, A on any processor, which is what lets alpha() read
    // byte 3.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // The conversion made its own surface, so the loaded one is released before the null check and
    // does not leak when the conversion fails.
    SDL_FreeSurface(loaded);
    if (!rgba) return out;
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < out.height; ++y) {
        // A surface row may be padded, so pitch can exceed width * 4. Copying row by row drops
        // that padding.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        std::copy(row, row + out.width * 4, out.rgba.begin() + static_cast<size_t>(y) * out.width * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

inline Pixels loadPicture(const std::string& folder, const std::string& name) {
    return loadPixels(resourcePath(folder + "/" + name));
}

}  // namespace asset_test
