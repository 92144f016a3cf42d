// A tap while the actor walks the path or the pieces fly off goes straight to the level-clear
// popup, at any moment of it; the progress saved at the clear stays saved, and the popup comes
// once, with its own slide.
#include <gtest/gtest.h>

#include "FlowTestSupport.h"

namespace {

using flow::Game;

constexpr int kLevel = 12;

struct SkipMoment {
    const char* name;
    float afterClear;  // seconds from the drop that cleared the level
};

void PrintTo(const SkipMoment& m, std::ostream* out) { *out << m.name; }

class SkipClear : public ::testing::TestWithParam<SkipMoment> {};

TEST_P(SkipClear, ATapGoesStraightToThePopupAndNothingIsLost) {
    Game game(360, 640);
    game.startLevel(kLevel);
    game.solveBoard();
    ASSERT_TRUE(game.board().isClearedLevel()) << "the board was not cleared";
    game.posted();
    game.wait(GetParam().afterClear);
    ASSERT_TRUE(game.board().isClearSequenceRunning()) << "the clear is over before the tap";

    game.tap({180, 240});
    const std::vector<std::string> atTap = game.posted();
    EXPECT_EQ(std::count(atTap.begin(), atTap.end(), NotificationNames::kClearLevelDone), 1)
        << "the tap did not ask for the popup at once";
    EXPECT_EQ(game.levels().getSavedLevel(), kLevel) << "the skip lost the progress";
    EXPECT_TRUE(game.board().getAllTiles().empty()) << "pieces were left on the board";
    EXPECT_EQ(game.board().getActorNode(), nullptr);

    game.wait(0.6f);
    ASSERT_NE(game.scene().getClearLevelLayer(), nullptr) << "no popup after the skip";
    game.wait(5.0f);
    const std::vector<std::string> later = game.posted();
    EXPECT_EQ(std::count(later.begin(), later.end(), NotificationNames::kClearLevelDone), 0)
        << "the popup was asked for a second time";
    game.expectConsistent();
    // A second tap, on the popup's ground, skips nothing more.
    game.tap({180, 40});
    EXPECT_NE(game.scene().getClearLevelLayer(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Moments, SkipClear,
                         ::testing::Values(SkipMoment{"AtOnce", 0.05f}, SkipMoment{"MidWalk", 1.0f},
                                           SkipMoment{"LateInTheWalk", 2.2f}, SkipMoment{"DuringTheFlyOut", 4.0f}),
                         [](const testing::TestParamInfo<SkipMoment>& moment) { return std::string(moment.param.name); });

}  // namespace
