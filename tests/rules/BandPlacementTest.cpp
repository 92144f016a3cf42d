// Where the shuffle lays the groups: when pieces count as covering each other, each group's range
// in the band, no group over another or over a piece that stays while there is room, and always
// inside the range when there is not.
#include <gtest/gtest.h>

#include <random>

#include "BandPlacement.h"

namespace {

constexpr float kW = 72.0f;
constexpr float kH = 72.0f * 0.578f;
const eng::Size kPiece{kW, kH};
// The game's band on a board ten slots wide: lowest pieces from 2W to 8W on the line y = 14H.
constexpr BandPlacement::Band kBand{2 * kW, 8 * kW, 14 * kH, 0.0f, 10 * kW};

using Shape = std::vector<eng::Vec2>;

// The pieces of a bridge that climbs `steps` diagonal steps from its lowest piece, to the right
// (`across` = 1) or to the left (-1).
Shape diagonal(int steps, int across) {
    Shape shape;
    for (int i = 0; i <= steps; ++i) {
        const auto step = static_cast<float>(i);
        shape.emplace_back(static_cast<float>(across) * step * kW / 2, step * kH / 2);
    }
    return shape;
}

BandPlacement::Draw drawFrom(std::mt19937& random) {
    return [&random](float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); };
}

TEST(BandPlacement, PiecesCoverEachOtherWhenTheirBoxesShareMoreThanAQuarter) {
    struct Case {
        const char* name;
        eng::Vec2 offset;
        bool covers;
    } cases[] = {
        {"on top of each other", {0, 0}, true},
        {"diagonal neighbours", {kW / 2, kH / 2}, false},
        {"a little closer than neighbours", {0.45f * kW, 0.45f * kH}, true},
        {"side by side, boxes touching", {kW, 0}, false},
        {"side by side, a fifth overlapping", {0.8f * kW, 0}, false},
        {"side by side, a third overlapping", {0.67f * kW, 0}, true},
        {"one row up", {0, kH}, false},
        {"half a row up", {0, kH / 2}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BandPlacement::covers(kPiece, c.offset), c.covers) << c.name;
        EXPECT_EQ(BandPlacement::covers(kPiece, eng::Vec2(-c.offset.x, -c.offset.y)), c.covers) << c.name;
    }
}

TEST(BandPlacement, ARangeKeepsTheWholeGroupInsideTheArea) {
    const BandPlacement placement(kPiece, kBand);
    struct Case {
        const char* name;
        Shape shape;
        float low, high;
    } cases[] = {
        {"one piece: the whole band", {{0, 0}}, 2 * kW, 8 * kW},
        {"four steps right: the band ends early", diagonal(4, 1), 2 * kW, 7.5f * kW},
        {"four steps left", diagonal(4, -1), 2.5f * kW, 8 * kW},
        {"too wide for the band: kept to the area", diagonal(16, -1), 8.5f * kW, 9.5f * kW},
        {"wider than the area: centred", diagonal(20, 1), 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        const auto [low, high] = placement.lowestPieceRange(c.shape);
        EXPECT_FLOAT_EQ(low, c.low) << c.name;
        EXPECT_FLOAT_EQ(high, c.high) << c.name;
    }
}

// Band sets with room for every group: side by side they need at most the area's ten slots.
TEST(BandPlacement, WithRoomNoGroupCoversAnotherOrAPieceThatStays) {
    struct Case {
        const char* name;
        std::vector<Shape> groups;
        Shape staying;
    } cases[] = {
        {"three single pieces", {{{0, 0}}, {{0, 0}}, {{0, 0}}}, {}},
        {"four bridges leaning both ways", {diagonal(3, 1), diagonal(3, -1), diagonal(2, 1), diagonal(4, -1)}, {}},
        {"five bridges leaning right, interleaved", {diagonal(4, 1), diagonal(4, 1), diagonal(4, 1), diagonal(4, 1), diagonal(4, 1)}, {}},
        {"two bridges beside a point in the band", {diagonal(3, 1), diagonal(2, -1)}, {{5 * kW, 14 * kH}}},
    };
    for (const Case& c : cases) {
        const BandPlacement placement(kPiece, kBand);
        for (unsigned seed = 1; seed <= 50; ++seed) {
            std::mt19937 random(seed);
            const std::vector<float> xs = placement.place(c.groups, c.staying, drawFrom(random));
            ASSERT_EQ(xs.size(), c.groups.size());
            EXPECT_EQ(placement.coveringGroups(c.groups, c.staying, xs), 0) << c.name << ", seed " << seed;
        }
    }
}

// Without room, groups must lie over each other, yet every one stays in its range, and no more
// cover each other than need to.
TEST(BandPlacement, WithoutRoomEveryGroupStaysInItsRange) {
    const std::vector<Shape> groups(14, diagonal(6, 1));
    const BandPlacement placement(kPiece, kBand);
    const auto [low, high] = placement.lowestPieceRange(groups.front());
    for (unsigned seed = 1; seed <= 6; ++seed) {
        std::mt19937 random(seed);
        const std::vector<float> xs = placement.place(groups, {}, drawFrom(random));
        ASSERT_EQ(xs.size(), groups.size());
        for (float x : xs) {
            EXPECT_GE(x, low);
            EXPECT_LE(x, high);
        }
        // Such bridges lie alone a slot apart: five fit in the range of 4.5W, so at most nine
        // need cover another. Those that do still leave a few alone.
        EXPECT_LE(placement.coveringGroups(groups, {}, xs), 11) << "seed " << seed;
    }
}

// Groups as wide as the area have one place only, the middle: they must cover each other there,
// so every try runs, the packed ones too, with no stretch to choose from.
TEST(BandPlacement, GroupsWithNoRoomToMoveAreCentred) {
    Shape wide;
    for (int slot = 0; slot < 10; ++slot) wide.emplace_back(static_cast<float>(slot) * kW, 0.0f);
    const std::vector<Shape> groups(2, wide);
    const BandPlacement placement(kPiece, kBand);
    std::mt19937 random(1);
    const std::vector<float> xs = placement.place(groups, {}, drawFrom(random));
    ASSERT_EQ(xs.size(), groups.size());
    for (float x : xs) EXPECT_FLOAT_EQ(x, kW / 2);
}

TEST(BandPlacement, TheSameDrawsGiveTheSamePlacesAndOthersOthers) {
    const std::vector<Shape> groups{diagonal(3, 1), diagonal(2, -1), {{0, 0}}};
    const BandPlacement placement(kPiece, kBand);
    auto placeWith = [&](unsigned seed) {
        std::mt19937 random(seed);
        return placement.place(groups, {}, drawFrom(random));
    };
    EXPECT_EQ(placeWith(3), placeWith(3));
    EXPECT_NE(placeWith(3), placeWith(4));
}

TEST(BandPlacement, NoGroupsNoPlaces) {
    std::mt19937 random(1);
    EXPECT_TRUE(BandPlacement(kPiece, kBand).place({}, {{5 * kW, 14 * kH}}, drawFrom(random)).empty());
}

}  // namespace
