// The shapes that the game's placement and cutting rules rely on: the tile block, the title's
// seven letter pieces, the nine-slice frame, the actor's frames and the icons inside the ring.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "AssetTestSupport.h"

using namespace asset_test;

namespace {

constexpr uint8_t kOpaque = 200;

// -- tiles --------------------------------------------------------------------------------------

struct Probe {
    const char* where;
    double fx, fy;    // fractions of the picture (y down)
    bool solid;       // true: part of the block; false: outside it
};

// The block of every bridge and point picture: top face filling the slot's diamond in the upper
// half, side faces one slot height below it. The hit test assumes exactly this shape.
constexpr Probe kBlockProbes[] = {
    {"top face", 0.50, 0.25, true},
    {"left face", 0.25, 0.62, true},
    {"right face", 0.75, 0.62, true},
    {"front edge", 0.50, 0.85, true},
    {"above the left corner", 0.05, 0.05, false},
    {"above the right corner", 0.95, 0.05, false},
    {"below the left side", 0.05, 0.97, false},
    {"below the right side", 0.95, 0.97, false},
};

class TileBlock : public ::testing::TestWithParam<std::string> {};

TEST_P(TileBlock, FillsTheSlotDiamondAndHangsOneSlotBelow) {
    for (const Resolution& r : kResolutions) {
        Pixels p = loadPicture(r.folder, GetParam());
        ASSERT_FALSE(p.empty()) << GetParam();
        for (const Probe& probe : kBlockProbes) {
            uint8_t a = p.alphaAt(probe.fx, probe.fy);
            if (probe.solid)
                EXPECT_GE(a, kOpaque) << GetParam() << " in " << r.folder << ": " << probe.where;
            else
                EXPECT_EQ(0, a) << GetParam() << " in " << r.folder << ": " << probe.where;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Tiles, TileBlock,
                         ::testing::Values("tile_point_begin.png", "tile_point_end.png",
                                           "tile_point_check.png", "tile_bridge_orange.png",
                                           "tile_bridge_yellow.png", "tile_bridge_lightgreen.png",
                                           "tile_bridge_green.png", "tile_bridge_pink.png",
                                           "tile_bridge_blue.png", "tile_bridge_red.png"),
                         [](const auto& test) {
                             std::string id = test.param;
                             return id.substr(5, id.size() - 9);
                         });

TEST(TileOverlay, OnlyLightensAndLeavesTheCornersClear) {
    // Drawn at full opacity over every colour: translucent white, nothing outside the block.
    for (const Resolution& r : kResolutions) {
        Pixels p = loadPicture(r.folder, "tile_bridge_overlay.png");
        ASSERT_FALSE(p.empty());
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const uint8_t* px = p.at(x, y);
                if (px[3] == 0) continue;
                ASSERT_LT(px[3], 230) << r.folder << " (" << x << ", " << y << ") hides the colour below";
                ASSERT_GE(px[0] + px[1] + px[2], 3 * 200) << r.folder << " (" << x << ", " << y << ") darkens";
            }
        EXPECT_EQ(0, p.alphaAt(0.05, 0.05));
        EXPECT_EQ(0, p.alphaAt(0.95, 0.97));
    }
}

// -- title --------------------------------------------------------------------------------------

// (left edge, width) of the seven pieces as fractions of the title's width, as the title screen
// cuts them.
constexpr double kPieces[7][2] = {{0.0, 0.142},  {0.142, 0.179}, {0.32, 0.158}, {0.476, 0.11},
                                  {0.59, 0.15},  {0.74, 0.152},  {0.89, 0.11}};

TEST(Title, EveryPieceHoldsOneWholeLetter) {
    for (const Resolution& r : kResolutions) {
        Pixels p = loadPicture(r.folder, "title.png");
        ASSERT_FALSE(p.empty());
        for (int i = 0; i < 7; ++i) {
            const double left = kPieces[i][0], right = kPieces[i][0] + kPieces[i][1];
            // The columns at both cuts (and one on either side, for filtering) are transparent.
            for (double cut : {left, right}) {
                int c = static_cast<int>(std::floor(cut * p.width));
                for (int x = c - 1; x <= c + 1; ++x) {
                    if (x < 0 || x >= p.width) continue;
                    EXPECT_TRUE(p.columnIsClear(x))
                        << "title.png in " << r.folder << ": column " << x << " at the cut "
                        << cut << " of piece " << i + 1 << " is not transparent";
                }
            }
            // Inside, the drawn columns form one unbroken run: one letter, not two, not none.
            int runs = 0;
            bool inRun = false;
            const int first = static_cast<int>(std::ceil(left * p.width));
            const int last = std::min(p.width - 1, static_cast<int>(std::floor(right * p.width)));
            for (int x = first; x <= last; ++x) {
                bool drawn = !p.columnIsClear(x);
                if (drawn && !inRun) ++runs;
                inRun = drawn;
            }
            EXPECT_EQ(1, runs) << "title.png in " << r.folder << ": piece " << i + 1 << " holds "
                               << runs << " separate shapes";
        }
    }
}

// -- frame --------------------------------------------------------------------------------------

bool samePixel(const uint8_t* a, const uint8_t* b) {
    for (int i = 0; i < 4; ++i)
        if (std::abs(a[i] - b[i]) > 2) return false;
    return true;
}

TEST(FramePopup, TheStretchedMiddleFifthIsUniform) {
    // Nine-slice with the centre (0.4, 0.4, 0.2, 0.2): along the middle band every row must be
    // constant across, and every column constant down, or stretching shows seams.
    for (const Resolution& r : kResolutions) {
        Pixels p = loadPicture(r.folder, "frame_popup.png");
        ASSERT_FALSE(p.empty());
        const int x0 = static_cast<int>(std::ceil(0.4 * p.width)), x1 = static_cast<int>(0.6 * p.width);
        const int y0 = static_cast<int>(std::ceil(0.4 * p.height)), y1 = static_cast<int>(0.6 * p.height);
        for (int y = 0; y < p.height; ++y)
            for (int x = x0; x <= x1; ++x)
                ASSERT_TRUE(samePixel(p.at(x0, y), p.at(x, y)))
                    << r.folder << ": row " << y << " changes across the stretched columns at x " << x;
        for (int x = 0; x < p.width; ++x)
            for (int y = y0; y <= y1; ++y)
                ASSERT_TRUE(samePixel(p.at(x, y0), p.at(x, y)))
                    << r.folder << ": column " << x << " changes down the stretched rows at y " << y;
        // The panel itself is opaque enough to read text on.
        EXPECT_GE(p.alpha(p.width / 2, p.height / 2), 230) << r.folder;
    }
}

// -- actor --------------------------------------------------------------------------------------

TEST(Actor, FourFramesEachDrawnWithClearEdges) {
    for (const Resolution& r : kResolutions) {
        Pixels p = loadPicture(r.folder, "actor_01.png");
        ASSERT_FALSE(p.empty());
        const int frame = p.width / 4;
        for (int f = 0; f < 4; ++f) {
            // Neighbouring frames must not bleed into each other when one is cut out.
            EXPECT_TRUE(p.columnIsClear(f * frame)) << r.folder << ": frame " << f << " left edge";
            EXPECT_TRUE(p.columnIsClear(f * frame + frame - 1)) << r.folder << ": frame " << f << " right edge";
            int drawn = 0;
            for (int x = f * frame; x < (f + 1) * frame; ++x)
                for (int y = 0; y < p.height; ++y) drawn += p.alpha(x, y) >= kOpaque;
            EXPECT_GT(drawn, frame * p.height / 10) << r.folder << ": frame " << f << " is nearly empty";
        }
    }
}

// -- icons --------------------------------------------------------------------------------------

class FramedIcon : public ::testing::TestWithParam<std::string> {};

TEST_P(FramedIcon, IsAGlyphThatStaysInsideTheRing) {
    for (const Resolution& r : kResolutions) {
        Pixels p = loadPicture(r.folder, GetParam());
        ASSERT_FALSE(p.empty()) << GetParam();
        ASSERT_EQ(p.width, p.height) << GetParam() << " is drawn square over the frame";
        // Only the glyph's faint shadow may reach the ring's inner edge (0.40 of the width out).
        const double centre = p.width / 2.0, ring = 0.40 * p.width;
        const uint8_t faint = 16;
        int inside = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                double d = std::hypot(x + 0.5 - centre, y + 0.5 - centre);
                if (d > ring)
                    ASSERT_LE(p.alpha(x, y), faint) << GetParam() << " in " << r.folder << " reaches the ring at ("
                                                << x << ", " << y << ")";
                else
                    inside += p.alpha(x, y) >= kOpaque;
            }
        EXPECT_GT(inside, p.width * p.height / 25) << GetParam() << " in " << r.folder << " is nearly empty";
    }
}

INSTANTIATE_TEST_SUITE_P(Icons, FramedIcon, ::testing::ValuesIn(framedIconNames()),
                         [](const auto& test) {
                             std::string id = test.param;
                             return id.substr(5, id.size() - 9);
                         });

}  // namespace
