// The atlas pages the asset build packs: every picture is on a page with its own texels and an
// extruded rim, no two overlap, and a board's pictures share one page.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "render/AtlasIndex.h"
#include "AssetTestSupport.h"

using namespace asset_test;

namespace {

// Texels of repeated edge on each side of a picture.
constexpr int kRim = 2;

bool onAtlas(const std::string& name) {
    // The length test keeps size() - 4 from wrapping round on a short name. The JPEG backgrounds
    // fail the suffix test and are expected on no page.
    return name.size() > 4 && name.substr(name.size() - 4) == ".png" && name != "grid_guide.png";
}

}  // namespace

TEST(AtlasPagesTest, EveryPictureLiesOnAPageWithItsTexelsAndAnExtrudedRim) {
    for (const Resolution& resolution : kResolutions) {
        SCOPED_TRACE(resolution.folder);
        eng::AtlasIndex index;
        const std::string folder = resourcePath(resolution.folder);
        // Keyed by path, so that a page shared by many pictures is decoded once for each
        // resolution.
        std::map<std::string, Pixels> pages;
        std::vector<std::pair<std::string, eng::AtlasFrame>> placed;
        for (const std::string& name : pictureNames()) {
            auto frame = index.find(folder, name);
            if (!onAtlas(name)) {
                EXPECT_FALSE(frame) << name << " is drawn on its own";
                continue;
            }
            // A failed assertion leaves the whole test, remaining resolutions included, before the
            // empty frame is dereferenced.
            ASSERT_TRUE(frame) << name << " is on no page";
            if (!pages.count(frame->pagePath)) pages[frame->pagePath] = loadPixels(frame->pagePath);
            const Pixels& page = pages[frame->pagePath];
            const Pixels own = loadPicture(resolution.folder, name);
            ASSERT_FALSE(page.empty() || own.empty()) << name;
            ASSERT_EQ(own.width, frame->w) << name;
            ASSERT_EQ(own.height, frame->h) << name;
            // The comparison starts kRim texels left of and above the frame, so a smaller x or y
            // would read outside the page.
            ASSERT_GE(frame->x, kRim);
            ASSERT_GE(frame->y, kRim);
            int wrong = 0;
            for (int y = -kRim; y < own.height + kRim; ++y) {
                for (int x = -kRim; x < own.width + kRim; ++x) {
                    // Clamping turns a rim position into the nearest edge texel: x = -2 compares
                    // with column 0, and x = width + 1 with column width - 1.
                    const uint8_t* want = own.at(std::clamp(x, 0, own.width - 1), std::clamp(y, 0, own.height - 1));
                    // Mismatches are counted, so a bad picture gives one message instead of one
                    // for each texel.
                    wrong += !std::equal(want, want + 4, page.at(frame->x + x, frame->y + y));
                }
            }
            EXPECT_EQ(0, wrong) << name << ": texels differ from the picture's own";
            placed.push_back({name, *frame});
        }
        // The first page keeps a clear area for text, apart from every picture.
        auto text = index.textArea(folder);
        ASSERT_TRUE(text);
        // The page must already be loaded, since pages[] below would otherwise insert an empty
        // picture and at() would read past its end.
        ASSERT_TRUE(pages.count(text->pagePath));
        // The front entry is the first name in the list that belongs on an atlas, bg_star.png, so
        // its page stands for the first page.
        EXPECT_EQ(placed.front().second.pagePath, text->pagePath);
        int lit = 0;
        for (int y = 0; y < text->h; ++y)
            for (int x = 0; x < text->w; ++x) lit += pages[text->pagePath].alpha(text->x + x, text->y + y) != 0;
        EXPECT_EQ(0, lit) << "the text area is clear";
        // Joining the list puts the text area through the same spacing check as the pictures.
        placed.push_back({"the text area", *text});
        for (size_t i = 0; i < placed.size(); ++i) {
            for (size_t j = i + 1; j < placed.size(); ++j) {
                const eng::AtlasFrame &a = placed[i].second, &b = placed[j].second;
                // Each side keeps its own rim, so neighbours need four texels between them: a
                // picture at x = 2 and 32 wide ends at 34, and the next may start at 38. Being
                // apart along one axis is enough.
                const bool apart = a.pagePath != b.pagePath || a.x + a.w + kRim <= b.x - kRim ||
                                   b.x + b.w + kRim <= a.x - kRim || a.y + a.h + kRim <= b.y - kRim ||
                                   b.y + b.h + kRim <= a.y - kRim;
                EXPECT_TRUE(apart) << placed[i].first << " overlaps " << placed[j].first;
            }
        }
    }
}

TEST(AtlasPagesTest, ABoardsPicturesShareOnePage) {
    const std::vector<std::string> board = {
        "tile_bridge_orange.png", "tile_bridge_red.png", "tile_bridge_overlay.png", "tile_point_begin.png",
        "tile_point_end.png", "actor_01.png", "bg_star.png", "button_circle_base.png", "icon_exit.png",
        "icon_menu_front.png", "icon_menu_back.png", "frame_popup.png", "icon_level_next.png"};
    for (const Resolution& resolution : kResolutions) {
        eng::AtlasIndex index;
        std::string first;
        for (const std::string& name : board) {
            auto frame = index.find(resourcePath(resolution.folder), name);
            ASSERT_TRUE(frame) << resolution.folder << " " << name;
            // The first picture found sets the page that the others must match. Each resolution
            // starts afresh, as its pages are its own.
            if (first.empty()) first = frame->pagePath;
            EXPECT_EQ(first, frame->pagePath) << resolution.folder << " " << name;
        }
    }
}
