// Every screen at every shape of frame: portrait phones, a tablet, the design's own size, a phone
// on its side, desktop windows, full HD and 21:9. On each, every text, button and piece that is
// drawn lies inside the visible area, where the player can see and reach it, and the corner
// buttons stand clear of the board.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ButtonBase.h"
#include "FlowTestSupport.h"
#include "GameMenuLayer.h"
#include "HudLayer.h"
#include "LevelLayer.h"
#include "MenuButtonNode.h"
#include "PlayLayer.h"
#include "eng/Label.h"

namespace {

using flow::Game;

struct Frame {
    int width, height;
};

std::ostream& operator<<(std::ostream& out, const Frame& f) { return out << f.width << "x" << f.height; }

constexpr Frame kFrames[] = {
    // portrait: phones, the design's size, a tablet
    {360, 640}, {393, 852}, {412, 915}, {320, 480}, {768, 1024},
    // landscape: a phone on its side, desktop windows, full HD, 21:9
    {852, 393}, {800, 600}, {1280, 720}, {1920, 1080}, {2560, 1080},
};

// Half a point: the edge of a box that touches the screen's edge may round either way.
constexpr float kEdge = 0.5f;

std::optional<eng::Rect> intersect(const eng::Rect& a, const eng::Rect& b) {
    const float x0 = std::max(a.getMinX(), b.getMinX()), x1 = std::min(a.getMaxX(), b.getMaxX());
    const float y0 = std::max(a.getMinY(), b.getMinY()), y1 = std::min(a.getMaxY(), b.getMaxY());
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return eng::Rect(x0, y0, x1 - x0, y1 - y0);
}

bool inside(const eng::Rect& box, const eng::Rect& area) {
    return box.getMinX() >= area.getMinX() - kEdge && box.getMaxX() <= area.getMaxX() + kEdge &&
           box.getMinY() >= area.getMinY() - kEdge && box.getMaxY() <= area.getMaxY() + kEdge;
}

std::string describe(const eng::Node& node, const eng::Rect& box) {
    std::ostringstream out;
    out << node.typeName();
    if (const auto* label = dynamic_cast<const eng::Label*>(&node)) out << " \"" << label->getString() << "\"";
    if (const auto* tile = dynamic_cast<const TileNode*>(&node)) out << " tile " << tile->getIndex();
    out << " at [" << box.origin.x << ", " << box.origin.y << ", " << box.size.width << ", " << box.size.height
        << "]";
    return out.str();
}

// What the player sees and may need to read or touch.
bool mustBeSeen(const eng::Node& node) {
    if (const auto* label = dynamic_cast<const eng::Label*>(&node)) return !label->getString().empty();
    if (const auto* tile = dynamic_cast<const TileNode*>(&node)) return tile->hasPicture();
    return dynamic_cast<const ButtonBase*>(&node) != nullptr;
}

class ScreenFit : public ::testing::TestWithParam<Frame> {
protected:
    ScreenFit() { restart(); }
    // A new player at this frame.
    void restart() {
        play.reset();
        play.emplace(GetParam().width, GetParam().height);
    }
    Game& game() { return *play; }

    // Every drawn text, button and piece (one that shows at least partly through the clips above
    // it) lies wholly inside the visible area.
    void expectAllSeen(const std::string& screen) {
        SCOPED_TRACE(screen);
        const eng::Rect visible = game().engine().view().getVisibleArea();
        std::vector<std::string> outside;
        collectOutside(game().scene(), std::nullopt, visible, outside);
        std::string list;
        for (const std::string& line : outside) list += "\n  " + line;
        EXPECT_TRUE(outside.empty()) << "outside the visible area [" << visible.origin.x << ", " << visible.origin.y
                                     << ", " << visible.size.width << ", " << visible.size.height << "]:" << list;
    }

    void collectOutside(const eng::Node& node, std::optional<eng::Rect> clip, const eng::Rect& visible,
                        std::vector<std::string>& outside) {
        if (!node.isVisible() || node.getOpacity() == 0) return;
        if (node.getClipArea()) clip = clip ? intersect(*clip, *node.getClipArea()) : node.getClipArea();
        if (clip && clip->size.width <= 0) return;
        if (mustBeSeen(node)) {
            const eng::Rect box = node.getWorldBoundingBox();
            const bool shows = !clip || intersect(box, *clip).has_value();
            if (shows && !inside(box, visible)) outside.push_back(describe(node, box));
        }
        for (const auto& child : node.getChildren()) collectOutside(*child, clip, visible, outside);
    }

    // The corner buttons, where shown, and the help controls cover no slot of the board.
    void expectCornersClearOfTheBoard() {
        GroundNode& board = game().board();
        for (const eng::Node* button : {static_cast<const eng::Node*>(game().scene().getMenuButton()),
                                        static_cast<const eng::Node*>(game().scene().getExitButton())}) {
            if (!button || !game().onScreen(button)) continue;
            const eng::Rect corner = button->getWorldBoundingBox();
            EXPECT_LE(board.getWorldBoundingBox().getMaxY(), corner.getMinY() + kEdge)
                << button->typeName() << " lies over the board";
        }
        // And the HUD's help controls at the bottom stand clear of it too.
        if (const HudLayer* hud = game().scene().getHudLayer()) {
            for (const eng::Node* help : {static_cast<const eng::Node*>(hud->getUndoButton()),
                                          static_cast<const eng::Node*>(hud->getHintButton())}) {
                if (!help) continue;
                EXPECT_GE(board.getWorldBoundingBox().getMinY(), help->getWorldBoundingBox().getMaxY() - kEdge)
                    << "a help control lies under the board";
            }
        }
    }

    std::optional<Game> play;
};

TEST_P(ScreenFit, TitleListAndQuestionsAreInside) {
    game().wait(4.5f);  // the title's entrance
    expectAllSeen("title");
    game().back();
    game().wait(0.6f);
    expectAllSeen("the quit question");
    game().answer(2);
    game().wait(0.6f);

    game().toLevelList();
    game().wait(1.5f);
    expectAllSeen("level list");
    game().post(NotificationNames::kShowPrevlevelmessage);
    game().wait(0.6f);
    expectAllSeen("the locked level notice");
    game().answer(1);
    game().wait(0.6f);
    game().post(NotificationNames::kShowAllclearmessage);
    game().wait(0.6f);
    expectAllSeen("the all-clear notice");
}

TEST_P(ScreenFit, BoardsWithTheirTutorialsAndHudAreInside) {
    for (int level : {1, 4, 31, 105}) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        restart();
        game().startLevel(level);
        game().wait(1.0f);  // the tutorial's text comes in
        expectAllSeen("board");
        expectCornersClearOfTheBoard();
    }
}

TEST_P(ScreenFit, PopupsAndTheLeaveQuestionOverABoardAreInside) {
    game().startLevel(1);
    expectCornersClearOfTheBoard();
    game().post(NotificationNames::kShowExitconfirm);
    game().wait(0.6f);
    expectAllSeen("the leave question");
    game().answer(2);
    game().wait(0.6f);

    game().tap(game().centreOf(game().scene().getMenuButton()));
    game().wait(0.6f);
    expectAllSeen("options");
    game().post(NotificationNames::kShowResetconfirm);
    game().wait(0.6f);
    expectAllSeen("the reset question");
    game().answer(2);  // the question took the options away
    game().wait(0.6f);

    game().solveBoard();
    ASSERT_TRUE(game().waitFor(NotificationNames::kClearLevelDone, 20.0f));
    game().wait(0.6f);
    expectAllSeen("level-clear popup");
}

std::string frameName(const testing::TestParamInfo<Frame>& frame) {
    return std::to_string(frame.param.width) + "x" + std::to_string(frame.param.height);
}

INSTANTIATE_TEST_SUITE_P(EveryFrame, ScreenFit, ::testing::ValuesIn(kFrames), frameName);

}  // namespace
