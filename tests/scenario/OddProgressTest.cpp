// A saved level outside the table (a hand-edited or damaged settings file) must never lock the
// player out: the level selection shows real levels with one marked next, and that one starts.
#include <climits>

#include "FlowTestSupport.h"
#include "NotificationNames.h"

namespace {

using flow::Game;

TEST(OddProgress, AStoredLevelOutsideTheTableStillShowsAndStartsThePlayableLevels) {
    struct Case {
        int stored;
        int first;  // the row shows the eight levels first + 7 (left) to first (right edge)
        int next;
    };
    const Case cases[] = {
        {-5, 1, 1},
        {INT_MIN, 1, 1},
        {INT_MAX, 106, 113},
        {114, 106, 113},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Game game;
        game.levels().setCurLevel(0);  // as at a start: the row begins at the saved level
        game.engine().settings().setInt(GameConstants::kKeySavedLevel, c.stored);
        game.toLevelList();
        LevelLayer* list = game.scene().getLevelLayer();
        ASSERT_NE(list, nullptr);

        std::vector<int> shown, marked;
        for (const auto& button : list->getLevelButtons()) {
            if (button->getContinued()) continue;
            shown.push_back(button->getLevel());
            if (button->getActorNode()) marked.push_back(button->getLevel());
        }
        ASSERT_FALSE(shown.empty());
        for (int level = c.first; level <= c.first + 7; ++level) {
            EXPECT_NE(std::find(shown.begin(), shown.end(), level), shown.end()) << "level " << level;
        }
        EXPECT_GE(*std::min_element(shown.begin(), shown.end()), 1);
        EXPECT_LE(*std::max_element(shown.begin(), shown.end()), 113);
        EXPECT_EQ(marked, std::vector<int>{c.next}) << "exactly one level is marked next";

        game.post(NotificationNames::kStartGame, c.next);
        EXPECT_EQ(game.logged("Prev level is not yet complete."), 0);
        EXPECT_NE(game.scene().getPlayLayer(), nullptr) << "the level marked next starts";
    }
}

}  // namespace
