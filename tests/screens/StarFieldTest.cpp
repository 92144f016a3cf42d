// The star field: where stars appear, how many, how large and how bright, and how they go.
#include <gtest/gtest.h>

#include <algorithm>

#include "MenuTestSupport.h"
#include "RandomStarNode.h"
#include "eng/Random.h"

namespace {

// A field of 320 x 480; the star picture is 32 points wide.
eng::Handle<RandomStarNode> makeField(bool initialised = true) {
    eng::Handle<RandomStarNode> field = RandomStarNode::create();
    field->setAnchorPoint({0, 0});
    // The size has to be set before initialize, which derives the star area from it.
    field->setContentSize({320, 480});
    if (initialised) field->initialize();
    return field;
}

// Recovers a star's size factor from its scale, taking a tenth of the field's height, 48 points,
// as factor 1. A scale of 1.5 draws the picture 48 points wide and gives 1; a scale of 0.75 gives
// 0.5.
float sizeFactorOf(const eng::Sprite& star) { return star.getScale() * 32 / (0.1f * 480); }

TEST(StarField, NeverMoreThanTenAndAtMostOneNewStarAFrame) {
    menutest::startEngine();
    eng::seedRandom(8);
    eng::Handle<RandomStarNode> field = makeField();
    size_t before = 0;
    size_t most = 0;
    // 900 frames are 15 s, about three times the longest life of a star, so the field both fills
    // up and replaces faded stars.
    for (int frame = 0; frame < 900; ++frame) {
        field->updateStars(1 / 60.0f);
        flowtest::frames(1);
        const size_t now = field->getStars().size();
        ASSERT_LE(now, RandomStarNode::kMaxStars);
        // Counted after the frame has run, so stars may have gone since the last count, but at
        // most one may have come.
        ASSERT_LE(now, before + 1);
        most = std::max(most, now);
        before = now;
    }
    // Shows that the limit is really reached; otherwise the check inside the loop would prove
    // little.
    EXPECT_EQ(most, RandomStarNode::kMaxStars);
    EXPECT_EQ(field->getChildren().size(), field->getStars().size()) << "faded stars leave the field";
}

TEST(StarField, StarsStayInTheUpperSixtyPercentWithTheirSizesAndOpacities) {
    menutest::startEngine();
    eng::seedRandom(9);
    eng::Handle<RandomStarNode> field = makeField();
    // The area starts at 0.4 x 480 = 192 and is 0.6 x 480 = 288 high, so it ends at the top edge.
    EXPECT_EQ(field->getArea(), eng::Rect(0, 192, 320, 288));
    int large = 0, small = 0;
    for (int i = 0; i < 300; ++i) {
        field->updateStars(0);
        // The field is emptied at the end of each round, so it is never full here and the update
        // has just added the star that back() returns.
        eng::Sprite& star = *field->getStars().back();
        SCOPED_TRACE(i);
        ASSERT_GE(star.getPositionY(), 0.4f * 480);
        ASSERT_LE(star.getPositionY(), 480);
        ASSERT_GE(star.getPositionX(), 0);
        ASSERT_LE(star.getPositionX(), 320);
        const float r = sizeFactorOf(star);
        ASSERT_GE(r, 0.5f - 1e-4f);
        ASSERT_LE(r, 1.5f + 1e-4f);
        const int opacity = star.getOpacity();
        // Sizes within 0.0001 of 0.8 are left unclassed, since rounding in the scale could put
        // them on either side.
        if (r > 0.8f + 1e-4f) {
            ASSERT_GE(opacity, 30) << "large stars are fainter";
            ASSERT_LE(opacity, 60);
            ++large;
        } else if (r < 0.8f - 1e-4f) {
            ASSERT_GE(opacity, 50);
            ASSERT_LE(opacity, 100);
            ++small;
        }
        ASSERT_GE(star.getRotation(), 0);
        ASSERT_LE(star.getRotation(), 360);
        field->clearStarNodes();
    }
    // Without a star of each kind, the opacity checks above could pass without having run.
    EXPECT_GT(large, 0);
    EXPECT_GT(small, 0);
}

TEST(StarField, EachStarFadesOutWithinFiveSecondsAndIsRemoved) {
    menutest::startEngine();
    eng::seedRandom(10);
    eng::Handle<RandomStarNode> field = makeField();
    // Adds stars directly, so the positions need not lie in the star area: y = 5 is far below 192.
    // updateStars is not called here, so no new star takes the place of a faded one.
    for (int i = 0; i < 10; ++i) field->addStarNode({10.0f * float(i), 5});
    flowtest::run(0.9f);
    EXPECT_EQ(field->getStars().size(), 10u) << "no star fades in under a second";
    // Together with the 0.9 s above this makes 5.1 s, just past the longest life.
    flowtest::run(4.2f);
    EXPECT_TRUE(field->getStars().empty());
    EXPECT_TRUE(field->getChildren().empty());
}

TEST(StarField, DoesNothingBeforeItIsInitialised) {
    menutest::startEngine();
    eng::Handle<RandomStarNode> field = makeField(false);
    EXPECT_TRUE(field->getArea().isZero());
    for (int i = 0; i < 5; ++i) field->updateStars(1 / 60.0f);
    EXPECT_TRUE(field->getStars().empty());
}

TEST(StarField, AMissingStarPictureIsLoggedOnce) {
    menutest::startEngine();
    // Replaces the search paths with ones that do not provide bg_star.png, before the field is
    // built.
    eng::Engine::get().files().setSearchPaths({menutest::kBoardPictures, "res/SD"});
    eng::Handle<RandomStarNode> field = makeField();
    for (int i = 0; i < 30; ++i) field->updateStars(1 / 60.0f);
    EXPECT_TRUE(field->getStars().empty());
    EXPECT_EQ(flowtest::countLog("The star field stays empty without bg_star.png"), 1);
}

TEST(StarField, ClearRemovesEveryStar) {
    menutest::startEngine();
    eng::Handle<RandomStarNode> field = makeField();
    // No frame runs between the updates, so no star can fade and four updates leave exactly four
    // stars.
    for (int i = 0; i < 4; ++i) field->updateStars(0);
    ASSERT_EQ(field->getStars().size(), 4u);
    field->clearStarNodes();
    EXPECT_TRUE(field->getStars().empty());
    EXPECT_TRUE(field->getChildren().empty());
}

}  // namespace
