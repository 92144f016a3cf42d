// A seeded monkey on the board of every level. From the first frame the board shows, it plays as
// a careless new player: random downs, moves and ups on the pieces, across the screen and off it,
// taps on undo and hint, the back key, trips to the background and waits. After every step the board must hold
// together; afterwards every group is carried home by touches, and the level must clear. In half
// the runs a tap then falls somewhere in the walk or the fly-out: it must skip straight to the
// popup, with no piece left behind.
//
// The normal run takes each level once at every screen of the table, with a seed of its own. A
// longer soak:
//   ./dev soak-board [SEEDS] [STEPS]
// which sets ISOPATH_MONKEY_SEEDS (runs per level, default 1) and ISOPATH_MONKEY_STEPS (steps per
// run, default 60: the size at which the faults of docs/monkeys.md are caught). A failure names
// its level, seed and screen and lists the steps that led to it, so it can be run again alone.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <tuple>

#include "FlowTestSupport.h"
#include "HudLayer.h"
#include "LevelData.h"
#include "LevelTable.h"
#include "MessageBoxLayer.h"
#include "PlayLayer.h"
#include "NotificationNames.h"

namespace {

using flow::Game;

constexpr int kDefaultSeeds = 1;
constexpr int kDefaultSteps = 60;
constexpr int kStaticEndGroup = 6;
constexpr size_t kStepsShown = 12;  // of the steps before a failure
constexpr float kOffScreenMargin = 150.0f;
// A lifted group is drawn this much above the drawing order of its slots.
constexpr int kLiftedDrawingOrder = 1000;

struct Screen {
    int width, height;
};
void PrintTo(const Screen& screen, std::ostream* out) { *out << screen.width << "x" << screen.height; }
// A phone of the game's own proportions, the design size, a tablet; a phone on its side, a
// desktop window, full HD and 21:9.
constexpr Screen kScreens[] = {{360, 640},  {320, 480},   {768, 1024}, {852, 393},
                               {800, 600},  {1920, 1080}, {2560, 1080}};

int fromEnvironment(const char* name, int fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    const int value = std::atoi(text);
    return value > 0 ? value : fallback;
}

struct MonkeyRun {
    int level;
    unsigned seed;
    Screen screen;
    int steps;
};

std::ostream& operator<<(std::ostream& out, const MonkeyRun& run) {
    return out << "level " << run.level << ", seed " << run.seed << ", " << run.screen.width << "x"
               << run.screen.height << ", " << run.steps << " steps";
}

std::vector<MonkeyRun> runsOfLevel(int level, Screen screen) {
    const int seeds = fromEnvironment("ISOPATH_MONKEY_SEEDS", kDefaultSeeds);
    const int steps = fromEnvironment("ISOPATH_MONKEY_STEPS", kDefaultSteps);
    std::vector<MonkeyRun> runs;
    for (int s = 0; s < seeds; ++s) runs.push_back({level, static_cast<unsigned>(level * 7919 + s), screen, steps});
    return runs;
}

// What the monkey did, for the soak's report.
struct Tally {
    int steps = 0;
    int lifts = 0;
    int backKeys = 0;
    int backgrounds = 0;
    int skips = 0;
    Tally& operator+=(const Tally& other) {
        steps += other.steps;
        lifts += other.lifts;
        backKeys += other.backKeys;
        backgrounds += other.backgrounds;
        skips += other.skips;
        return *this;
    }
};

bool soakRequested() { return std::getenv("ISOPATH_MONKEY_SEEDS") || std::getenv("ISOPATH_MONKEY_STEPS"); }

class Monkey {
public:
    Monkey(Game& game, const MonkeyRun& run) : game_(game), run_(run), rng_(run.seed) {}

    // Starts the level from the level selection and plays from the first frame its board shows.
    void play() {
        game_.levels().setSavedLevel(run_.level - 1);
        game_.toLevelList();
        eng::seedRandom(run_.seed);
        game_.post(NotificationNames::kStartGame, run_.level);
        game_.frames(1);
        ASSERT_TRUE(board()) << "no board for " << run_;
        for (int step = 1; step <= run_.steps && !failed_; ++step) {
            if (clearedOrGone()) break;
            takeStep();
            check();
            ++tally_.steps;
        }
    }

    // Lets go, closes whatever is open, and drags every group home until the level clears.
    void carryHome() {
        if (failed_ || !board()) return;
        if (fingerDown_) act("up", [&] { game_.up(finger_); });
        if (background_) act("foreground", [&] { game_.app.onWillEnterForeground(); });
        background_ = false;
        for (int i = 0; i < 4 && dialogOpen(); ++i) {
            act("back", [&] { game_.back(); });
            game_.wait(0.4f);  // a box takes the back key once it has slid in
        }
        game_.wait(2.0f);  // the reveal, a snap or a slide ends
        ASSERT_TRUE(board()) << "the board is gone after " << run_;
        check();
        const int groups = movableGroupCount();
        for (int round = 0; round < 2 * groups + 2 && !board()->isClearedLevel() && !failed_; ++round) {
            bool progress = false;
            for (int group : groupsAway()) progress = dragHome(group) || progress;
            if (!progress) parkGroups();
        }
        if (failed_) return;
        EXPECT_TRUE(board()->isClearedLevel()) << "carrying every group home did not clear " << run_ << "\n"
                                               << history();
        skipTheClear();
    }

    bool failed() const { return failed_; }
    const Tally& tally() const { return tally_; }

private:
    // ---- the game as the monkey sees it ---------------------------------------------------
    GroundNode* board() const {
        PlayLayer* play = game_.scene().getPlayLayer();
        return play ? play->getGroundNode() : nullptr;
    }
    bool dialogOpen() const {
        const LayerBase* box = game_.scene().getMessageBoxLayer();
        const LayerBase* menu = game_.scene().getGameMenuLayer();
        return (box && box->getDisplay()) || (menu && menu->getDisplay());
    }
    // The board is closed until its tiles have flown in, and again once the level is cleared.
    bool clearedOrGone() const { return !board() || (opened_ && board()->isClearedLevel()); }
    bool isStatic(int group) const {
        const int endGroup = board()->getLevelData()->getEndGroup();
        return endGroup >= kStaticEndGroup && group == endGroup;
    }
    eng::Rect visibleArea() const {
        const eng::View& view = game_.engine().view();
        return {view.getVisibleOrigin().x, view.getVisibleOrigin().y, view.getVisibleSize().width,
                view.getVisibleSize().height};
    }
    eng::Vec2 homeOf(const TileNode* tile) const {
        const LevelData* data = board()->getLevelData();
        return board()->getGridPos(data->getSlotX(tile->getIndex()), data->getSlotY(tile->getIndex()));
    }
    static bool atRest(const TileNode* tile) { return tile->getNumberOfRunningActions() == 0; }

    // ---- random steps -----------------------------------------------------------------------
    float uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(rng_); }
    bool chance(float p) { return uniform(0.0f, 1.0f) < p; }

    bool onCornerButton(eng::Vec2 p) const {
        for (const eng::Node* button : {static_cast<const eng::Node*>(game_.scene().getMenuButton()),
                                        static_cast<const eng::Node*>(game_.scene().getExitButton())}) {
            if (button && button->getWorldBoundingBox().containsPoint(p)) return true;
        }
        return false;
    }
    // Somewhere on a piece, on the screen, or off it; never on the corner buttons, which lead
    // away from the board.
    eng::Vec2 randomPoint(float onPiece, float offScreen) {
        for (;;) {
            eng::Vec2 p;
            const eng::Rect screen = visibleArea();
            const auto& tiles = board()->getMovableTiles();
            if (!tiles.empty() && chance(onPiece)) {
                // Grab as soon as something looks still: mostly a piece that has landed.
                auto pick = std::uniform_int_distribution<size_t>(0, tiles.size() - 1)(rng_);
                for (int tries = 0; tries < 8 && !atRest(tiles[pick].get()); ++tries) {
                    pick = std::uniform_int_distribution<size_t>(0, tiles.size() - 1)(rng_);
                }
                const TileNode* tile = tiles[pick].get();
                const eng::Size slot = board()->getTileSize();
                p = board()->convertToWorldSpace(tile->getPosition() + eng::Vec2(uniform(-0.45f, 0.45f) * slot.width,
                                                                                  uniform(-0.9f, 0.45f) * slot.height));
            } else if (chance(offScreen)) {
                p = {uniform(screen.getMinX() - kOffScreenMargin, screen.getMaxX() + kOffScreenMargin),
                     uniform(screen.getMinY() - kOffScreenMargin, screen.getMaxY() + kOffScreenMargin)};
            } else {
                p = {uniform(screen.getMinX(), screen.getMaxX()), uniform(screen.getMinY(), screen.getMaxY())};
            }
            if (!onCornerButton(p)) return p;
        }
    }

    void takeStep() {
        if (background_) {
            if (chance(0.5f)) {
                act("foreground", [&] { game_.app.onWillEnterForeground(); });
                background_ = false;
            } else {
                act("stay in the background", [] {});
            }
            return;
        }
        if (dialogOpen()) {
            if (fingerDown_ && chance(0.5f)) return release(finger_);
            if (chance(0.3f)) return pressBack();
            return wait(20);
        }
        const float roll = uniform(0.0f, 1.0f);
        if (!fingerDown_) {
            if (roll < 0.50f) return press(randomPoint(0.75f, 0.1f));
            if (roll < 0.84f) return wait(board()->isClearedLevel() ? 6 : 40);
            if (roll < 0.88f) return tapHelp(chance(0.7f));
            if (roll < 0.94f) return pressBack();
            return goToTheBackground();
        }
        if (roll < 0.55f) {
            const bool near = chance(0.4f);
            const eng::Vec2 to = near ? finger_ + eng::Vec2(uniform(-30, 30), uniform(-30, 30)) : randomPoint(0.4f, 0.4f);
            return act("move " + where(to), [&] { game_.move(to); finger_ = to; });
        }
        if (roll < 0.80f) return release(chance(0.5f) ? finger_ : randomPoint(0.3f, 0.4f));
        if (roll < 0.87f) return wait(40);
        if (roll < 0.94f) return pressBack();
        goToTheBackground();
    }

    void press(eng::Vec2 p) {
        const bool couldLift = board()->getPickedGroup() == 0 && !board()->isBoardLocked() && !board()->isClearedLevel();
        const TileNode* seen = couldLift ? pieceSeenAt(board()->convertToNodeSpace(p)) : nullptr;
        act("down " + where(p), [&] { game_.down(p); });
        fingerDown_ = true;
        touching_ = true;
        finger_ = p;
        if (board() && board()->getPickedGroup() != 0) ++tally_.lifts;
        if (!seen || !board()) return;
        const int lifted = board()->getPickedGroup();
        if (lifted != seen->getGroup()) {
            fail("a touch on a piece of group " + std::to_string(seen->getGroup()) +
                 (lifted ? " lifted group " + std::to_string(lifted) : std::string(" lifted nothing")));
        }
    }

    // The movable piece the player sees at a point of the board, drawn over everything else
    // there; null when what is seen there is no movable piece.
    const TileNode* pieceSeenAt(eng::Vec2 point) const {
        const TileNode* seen = nullptr;
        for (eng::Node* node : board()->getChildrenInDrawOrder()) {
            const auto* tile = dynamic_cast<const TileNode*>(node);
            if (!tile || tile->getTileType() == TileKinds::TILE_HINT) continue;
            if (!tile->getBaseSprite() && !tile->getOverlaySprite()) continue;
            if (tile->isCollide(point)) seen = tile;
        }
        if (!seen || TileKinds::isPointType(seen->getTileType()) || isStatic(seen->getGroup())) return nullptr;
        return seen;
    }
    // Not while the level selection is still on its way out: the scene controller then takes the
    // back key for that screen and leaves the board beside the title.
    // The HUD's undo or hint, tapped as a player would, whenever the HUD is there.
    void tapHelp(bool undo) {
        const HudLayer* hud = game_.scene().getHudLayer();
        const eng::Node* control = hud ? (undo ? static_cast<const eng::Node*>(hud->getUndoButton())
                                               : static_cast<const eng::Node*>(hud->getHintButton()))
                                       : nullptr;
        if (!control) return wait(6);
        const eng::Vec2 at = game_.centreOf(control);
        act(std::string(undo ? "undo" : "hint") + " at " + where(at), [&] { game_.tap(at); });
    }
    // Now and then a tap on the board somewhere in the walk or the fly-out (or after it): it goes
    // straight to the popup, taking the actor and every piece off the board.
    void skipTheClear() {
        if (failed_ || !board() || !board()->isClearSequenceRunning() || chance(0.5f)) return;
        wait(300);
        if (!board() || !board()->isClearSequenceRunning()) return;
        const eng::Rect place = board()->getWorldBoundingBox();
        const eng::Vec2 p(uniform(place.getMinX(), place.getMaxX()), uniform(place.getMinY(), place.getMaxY()));
        act("tap " + where(p) + " to skip the clear", [&] { game_.tap(p); });
        ++tally_.skips;
        if (!board()) return;
        if (board()->isClearSequenceRunning()) return fail("a tap during the clear did not skip it");
        if (!board()->getAllTiles().empty() || board()->getActorNode())
            fail("the skip left pieces or the actor on the board");
    }
    void pressBack() {
        if (game_.scene().getLevelLayer() || game_.scene().getMainMenuLayer()) return wait(6);
        ++tally_.backKeys;
        act("back", [&] { game_.back(); });
        touching_ = false;
    }
    void release(eng::Vec2 p) {
        act("up " + where(p), [&] { game_.up(p); });
        fingerDown_ = false;
        touching_ = false;
    }
    void wait(int most) {
        const int frames = std::uniform_int_distribution<int>(1, most)(rng_);
        act("wait " + std::to_string(frames) + " frames", [&] { game_.frames(frames); });
    }
    // As the platform does when the app leaves the screen: a held touch ends where it last was,
    // then the app hears of it. The loop is stopped until the app comes back.
    void goToTheBackground() {
        ++tally_.backgrounds;
        act("background", [&] {
            game_.engine().input().endTouch();
            game_.app.onEnteredBackground();
        });
        touching_ = false;
        background_ = true;
    }

    template <typename Action>
    void act(const std::string& what, Action&& action) {
        steps_.push_back(what);
        if (steps_.size() > kStepsShown) steps_.pop_front();
        action();
    }
    static std::string where(eng::Vec2 p) {
        std::ostringstream out;
        out << "(" << p.x << ", " << p.y << ")";
        return out.str();
    }
    std::string history() const {
        std::string text = "last steps:";
        for (const std::string& step : steps_) text += "\n  " + step;
        return text;
    }

    // ---- what must always hold ----------------------------------------------------------------
    void fail(const std::string& what) {
        ADD_FAILURE() << what << "\n" << run_ << ", after step " << tally_.steps + 1 << "\n" << history();
        failed_ = true;
    }

    void check() {
        const GroundNode* ground = board();
        if (!ground || failed_) return;
        opened_ = opened_ || !ground->isClearedLevel();
        checkShapes(*ground);
        checkSlots(*ground);
        if (opened_) checkOnScreen(*ground);
        checkDrawingOrder(*ground);
        if (!touching_ && ground->getPickedGroup() != 0) {
            fail("group " + std::to_string(ground->getPickedGroup()) + " is still lifted with no touch down");
        }
    }

    // Every tile of a group at rest stands at the same offset from its home slot.
    void checkShapes(const GroundNode& ground) {
        std::map<int, eng::Vec2> offsets;
        std::map<int, bool> resting;
        for (const auto& tile : ground.getMovableTiles()) {
            resting.try_emplace(tile->getGroup(), true);
            resting[tile->getGroup()] = resting[tile->getGroup()] && atRest(tile.get());
        }
        for (const auto& tile : ground.getMovableTiles()) {
            if (!resting[tile->getGroup()]) continue;
            const eng::Vec2 offset = tile->getPosition() - homeOf(tile.get());
            const auto [first, fresh] = offsets.try_emplace(tile->getGroup(), offset);
            if (!fresh && first->second.distance(offset) > 0.01f) {
                return fail("group " + std::to_string(tile->getGroup()) + " lost its shape at tile " +
                            std::to_string(tile->getIndex()));
            }
        }
    }

    // No two settled tiles share a slot, and a settled tile at rest stands on its slot's centre.
    void checkSlots(const GroundNode& ground) {
        std::map<std::pair<int, int>, int> holders;
        for (const auto& tile : ground.getAllTiles()) {
            if (tile->getMoving()) continue;
            const auto slot = std::make_pair(tile->getSlotX(), tile->getSlotY());
            const auto [holder, fresh] = holders.try_emplace(slot, tile->getIndex());
            if (!fresh) {
                return fail("tiles " + std::to_string(holder->second) + " and " + std::to_string(tile->getIndex()) +
                            " are both settled in (" + std::to_string(slot.first) + ", " + std::to_string(slot.second) + ")");
            }
            if (atRest(tile.get()) && tile->getPosition().distance(ground.getGridPos(slot.first, slot.second)) > 0.01f) {
                return fail("settled tile " + std::to_string(tile->getIndex()) + " is not on its slot");
            }
        }
    }

    // Once the board has opened, every tile that has come to rest can be seen.
    void checkOnScreen(const GroundNode& ground) {
        const eng::Rect screen = visibleArea();
        for (const auto& tile : ground.getAllTiles()) {
            if (!atRest(tile.get())) continue;
            const eng::Rect box = tile->getWorldBoundingBox();
            const bool meets = box.getMaxX() > screen.getMinX() && box.getMinX() < screen.getMaxX() &&
                               box.getMaxY() > screen.getMinY() && box.getMinY() < screen.getMaxY();
            if (!meets) return fail("tile " + std::to_string(tile->getIndex()) + " rests off the screen");
        }
    }

    // A lifted group is drawn over every resting tile, and a group the finger has let go of is
    // drawn among the resting ones again, wherever it was dropped: raised, it would hide the
    // groups in front of it and stand over the next one lifted.
    void checkDrawingOrder(const GroundNode& ground) {
        const int lifted = ground.getPickedGroup();
        for (const auto& tile : ground.getMovableTiles()) {
            if (tile->getGroup() == lifted) continue;
            if (tile->getLocalZOrder() - tile->getBaseZorder() >= kLiftedDrawingOrder)
                return fail("group " + std::to_string(tile->getGroup()) + " lies on the board but is drawn as if lifted");
        }
        if (lifted == 0) return;
        int lowestLifted = std::numeric_limits<int>::max();
        int highestResting = std::numeric_limits<int>::min();
        for (const auto& tile : ground.getMovableTiles()) {
            if (tile->getGroup() == lifted) lowestLifted = std::min(lowestLifted, tile->getLocalZOrder());
        }
        for (const GroundNode::TileList* list : {&ground.getAllTiles(), &ground.getOutlineTiles()}) {
            for (const auto& tile : *list) {
                const bool isLifted = tile->getGroup() == lifted && !TileKinds::isPointType(tile->getTileType()) &&
                                      tile->getTileType() != TileKinds::TILE_HINT;
                if (!isLifted) highestResting = std::max(highestResting, tile->getLocalZOrder());
            }
        }
        if (highestResting >= lowestLifted) fail("a resting tile is drawn over lifted group " + std::to_string(lifted));
    }

    // ---- carrying the groups home -------------------------------------------------------------
    int movableGroupCount() const {
        std::vector<int> groups;
        for (const auto& tile : board()->getMovableTiles()) {
            if (std::find(groups.begin(), groups.end(), tile->getGroup()) == groups.end()) groups.push_back(tile->getGroup());
        }
        return static_cast<int>(groups.size());
    }
    bool isHome(int group) const {
        const LevelData* data = board()->getLevelData();
        for (const auto& tile : board()->getMovableTiles()) {
            if (tile->getGroup() != group) continue;
            const bool home = !tile->getMoving() && tile->getSlotX() == data->getSlotX(tile->getIndex()) &&
                              tile->getSlotY() == data->getSlotY(tile->getIndex());
            if (!home) return false;
        }
        return true;
    }
    std::vector<int> groupsAway() const {
        std::vector<int> away;
        for (const auto& tile : board()->getMovableTiles()) {
            const int group = tile->getGroup();
            if (isStatic(group) || isHome(group) || std::find(away.begin(), away.end(), group) != away.end()) continue;
            away.push_back(group);
        }
        return away;
    }
    TileNode* firstTileOf(int group) const {
        for (const auto& tile : board()->getMovableTiles()) {
            if (tile->getGroup() == group) return tile.get();
        }
        return nullptr;
    }
    // A point (board space) on the screen, off the corner buttons, where a touch lifts the group:
    // where one of its pieces is the one seen, on a top face or else a side face.
    std::optional<eng::Vec2> grabPointOf(int group) const {
        const eng::Size slot = board()->getTileSize();
        const float offsets[][2] = {{0, 0.25f},   {-0.2f, 0.1f},  {0.2f, 0.1f},  {0, -0.25f},
                                    {-0.2f, -0.1f}, {0.2f, -0.1f}, {-0.25f, -0.6f}, {0.25f, -0.6f}};
        for (const auto& tile : board()->getMovableTiles()) {
            if (tile->getGroup() != group) continue;
            for (const auto& offset : offsets) {
                const eng::Vec2 p = tile->getPosition() + eng::Vec2(offset[0] * slot.width, offset[1] * slot.height);
                const eng::Vec2 onScreen = game_.toScene(p);
                if (onCornerButton(onScreen) || !visibleArea().containsPoint(onScreen)) continue;
                const TileNode* touched = board()->getTouchedTile(p);
                if (touched && touched->getGroup() == group) return p;
            }
        }
        return std::nullopt;
    }

    // Drags the group so that its first tile's centre goes to `target` (board space).
    bool dragGroup(int group, eng::Vec2 target) {
        if (board()->isClearedLevel()) return false;
        TileNode* first = firstTileOf(group);
        const std::optional<eng::Vec2> grab = grabPointOf(group);
        if (!grab) return false;
        const eng::Vec2 from = game_.toScene(*grab);
        const eng::Vec2 to = game_.toScene(*grab + (target - first->getPosition()));
        act("drag group " + std::to_string(group) + " from " + where(from) + " to " + where(to), [&] {
            game_.drag(from, to);
            game_.wait(0.4f);
        });
        check();
        return true;
    }
    bool dragHome(int group) {
        return dragGroup(group, homeOf(firstTileOf(group))) && isHome(group);
    }
    // When no group could go home, groups are dropped onto the begin point, where they cannot
    // snap: a group settled on another's home frees it, and one lying over another uncovers it.
    // When a group away cannot be touched at all, the groups home are moved off it as well.
    void parkGroups() {
        const TileNode* begin = board()->getBeginTileNode();
        if (!begin) return;
        const std::vector<int> away = groupsAway();
        const bool hidden = std::any_of(away.begin(), away.end(), [&](int g) { return !grabPointOf(g); });
        for (int group = 2; group <= board()->getLevelData()->getEndGroup(); ++group) {
            const bool isAway = std::find(away.begin(), away.end(), group) != away.end();
            if (!isStatic(group) && (isAway || hidden)) dragGroup(group, begin->getPosition());
        }
    }

    Game& game_;
    MonkeyRun run_;
    std::mt19937 rng_;
    std::deque<std::string> steps_;
    eng::Vec2 finger_;
    bool fingerDown_ = false;  // the finger is on the glass
    bool touching_ = false;    // the engine still counts it as a touch
    bool background_ = false;
    bool opened_ = false;
    bool failed_ = false;
    Tally tally_;
};

class BoardMonkey : public ::testing::TestWithParam<std::tuple<Screen, int>> {};

TEST_P(BoardMonkey, CarelessTouchesNeverBreakTheBoardAndTheLevelStillClears) {
    const auto [screen, level] = GetParam();
    const std::vector<MonkeyRun> runs = runsOfLevel(level, screen);
    Tally total;
    for (const MonkeyRun& run : runs) {
        SCOPED_TRACE(testing::Message() << run);
        Game game(run.screen.width, run.screen.height);
        Monkey monkey(game, run);
        monkey.play();
        monkey.carryHome();
        total += monkey.tally();
        if (monkey.failed() || HasFatalFailure()) return;
    }
    if (soakRequested()) {
        std::printf("monkey: level %d: %zu runs, %d steps, %d lifts, %d back keys, %d backgrounds, %d skips\n", level,
                    runs.size(), total.steps, total.lifts, total.backKeys, total.backgrounds, total.skips);
    }
}

std::string runName(const testing::TestParamInfo<std::tuple<Screen, int>>& info) {
    const Screen screen = std::get<0>(info.param);
    return std::to_string(screen.width) + "x" + std::to_string(screen.height) + "_level" +
           std::to_string(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, BoardMonkey,
                         ::testing::Combine(::testing::ValuesIn(kScreens),
                                            ::testing::Range(1, static_cast<int>(levelTable().size()) + 1)),
                         runName);

}  // namespace
