// Every picture the game opens exists in res/SD, res/HD and res/HDR at 1, 2 and 4.8 times one
// size in design points, and the pictures whose placement rules fix a shape have that shape.
#include <gtest/gtest.h>

#include <cmath>

#include "AssetTestSupport.h"

using namespace asset_test;

namespace {

// Rounding a point size to whole pixels may move a side by up to a pixel at each scale.
constexpr double kPixelTolerance = 2.0;
constexpr double kSlotRatio = 0.578;

class PictureAtEveryScale : public ::testing::TestWithParam<std::string> {};

TEST_P(PictureAtEveryScale, ExistsInTheRatioOneTwoFourPointEight) {
    const std::string& name = GetParam();
    Pixels sd = loadPicture("SD", name);
    ASSERT_FALSE(sd.empty()) << "res/SD/" << name << " is missing or unreadable";
    for (const Resolution& r : kResolutions) {
        Pixels p = loadPicture(r.folder, name);
        ASSERT_FALSE(p.empty()) << "res/" << r.folder << "/" << name << " is missing or unreadable";
        EXPECT_NEAR(sd.width * r.scale, p.width, kPixelTolerance)
            << name << " in " << r.folder << ": width " << p.width << " for " << sd.width << " at SD";
        EXPECT_NEAR(sd.height * r.scale, p.height, kPixelTolerance)
            << name << " in " << r.folder << ": height " << p.height << " for " << sd.height << " at SD";
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, PictureAtEveryScale, ::testing::ValuesIn(pictureNames()),
                         [](const auto& test) {
                             std::string id = test.param;
                             for (char& c : id)
                                 if (c == '.') c = '_';
                             return id;
                         });

// Size in points of a picture as the game sees it at a scale (pixels divided by the scale).
struct PointSize {
    double width, height;
};

PointSize pointSize(const Resolution& r, const std::string& name) {
    Pixels p = loadPicture(r.folder, name);
    return {p.width / r.scale, p.height / r.scale};
}

TEST(PictureShape, TilesAreOneSlotWideAndTwoSlotHeightsHigh) {
    // The top face fills the slot's diamond and the sides hang one slot height below it, so the
    // picture is 2 x 0.578 times as high as wide; it is drawn about 1:1 on a 320-point board.
    for (const std::string& name : pictureNames()) {
        if (name.rfind("tile_bridge_", 0) != 0 && name.rfind("tile_point_", 0) != 0) continue;
        for (const Resolution& r : kResolutions) {
            Pixels p = loadPicture(r.folder, name);
            ASSERT_FALSE(p.empty()) << name;
            EXPECT_NEAR(2 * kSlotRatio * p.width, p.height, 1.0) << name << " in " << r.folder;
            EXPECT_NEAR(32.0, p.width / r.scale, 0.5) << name << " in " << r.folder;
        }
    }
}

TEST(PictureShape, GridGuideCoversTheWholeLattice) {
    // Ten slots across and 21.5 slot heights high, so it scales onto the board exactly.
    for (const Resolution& r : kResolutions) {
        Pixels p = loadPicture(r.folder, "grid_guide.png");
        ASSERT_FALSE(p.empty());
        EXPECT_NEAR(21.5 * kSlotRatio / 10.0 * p.width, p.height, 1.0) << r.folder;
    }
}

TEST(PictureShape, BackgroundsFillThePortraitScreen) {
    for (int i = 1; i <= 7; ++i) {
        std::string name = "bg_" + std::to_string(i) + ".jpg";
        for (const Resolution& r : kResolutions) {
            PointSize s = pointSize(r, name);
            EXPECT_NEAR(320.0, s.width, 0.5) << name << " in " << r.folder;
            EXPECT_NEAR(480.0, s.height, 0.5) << name << " in " << r.folder;
        }
    }
}

TEST(PictureShape, ActorFramesHaveEqualWholePixelWidths) {
    for (const Resolution& r : kResolutions) {
        Pixels p = loadPicture(r.folder, "actor_01.png");
        ASSERT_FALSE(p.empty());
        EXPECT_EQ(0, p.width % 4) << "actor_01.png in " << r.folder << " is " << p.width << " wide";
    }
}

TEST(PictureShape, DividerLinesStayThin) {
    // Their height decides where the options popup's bands begin: 2 to 4 points at 192 wide.
    for (const char* name : {"line_m.png", "line_l.png"}) {
        PointSize s = pointSize(kResolutions[1], name);
        double drawnHeight = s.height * 192.0 / s.width;
        EXPECT_GE(drawnHeight, 2.0) << name;
        EXPECT_LE(drawnHeight, 4.0) << name;
    }
}

}  // namespace
