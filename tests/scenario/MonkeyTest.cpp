// A seeded monkey plays the whole game as a restless player would: taps (most of them on buttons
// and tiles), double taps, long presses, drags (groups home, groups anywhere, off the window),
// taps on the board's undo and hint and, while the actor walks a cleared path or the pieces fly
// off, taps that skip to the popup; back keys (also mid-drag), trips to the background and waits
// of every length, from the title through the level selection, boards, popups, the options and
// the questions. It finds the help controls and sees the clear running as a script would, by
// the automation dump's fields (a control's `role`, the board's `clearedLevel` and
// `orderedTiles`). It mostly plays
// on (the next level, a group home) and seldom resets, and one seed starts from a saved game
// near the end, so that late levels come up too.
//
// After every step two sets of rules must hold: the scene controller's own consistency check,
// and what the player sees, stated without the controller's flags: which corner buttons are
// drawn on the screen once the stage stands still, and that the saved file holds the progress
// the screens show (a level-clear popup's level, the level marked next, a reset).
//
// ISOPATH_MONKEY_EVENTS sets the number of steps per seed (the soak runs many more). The CI size
// catches each fault of docs/monkeys.md.
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ClearLevelLayer.h"
#include "FlowTestSupport.h"
#include "GameMenuLayer.h"
#include "MainMenuLayer.h"
#include "TextButtonNode.h"
#include "eng/Describe.h"

namespace {

using flow::Game;

constexpr int kDefaultEventsPerSeed = 3000;
// The steps shown when a rule breaks: enough to replay the path that led there.
constexpr size_t kRecentSteps = 40;
// How long the stage must stand still before the corner buttons must be where it wants them:
// longer than a frame or two between a board's last tile landing and the buttons setting off.
constexpr double kStillSeconds = 0.2;

int eventsPerSeed() {
    const char* text = std::getenv("ISOPATH_MONKEY_EVENTS");
    if (!text) return kDefaultEventsPerSeed;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value <= 0) {
        ADD_FAILURE() << "ISOPATH_MONKEY_EVENTS is not a positive whole number: " << text;
        return kDefaultEventsPerSeed;
    }
    return static_cast<int>(value);
}

struct Target {
    eng::Vec2 point;
    std::string name;
    double weight;
};

// What a node writes into the automation dump beside the fields every node has.
struct DumpFields : eng::Describer {
    std::map<std::string, bool> flags;
    std::map<std::string, std::string> texts;
    std::map<std::string, std::vector<int>> lists;
    void field(const char*, int) override {}
    void field(const char* name, bool value) override { flags[name] = value; }
    void field(const char*, double) override {}
    void field(const char* name, const std::string& value) override { texts[name] = value; }
    void field(const char* name, const std::vector<int>& values) override { lists[name] = values; }
    void field(const char*, const std::vector<double>&) override {}
};

DumpFields dumpFieldsOf(const eng::Node& node) {
    DumpFields fields;
    node.describe(fields);
    return fields;
}

// The shown nodes of the tree with a `role` in the dump, by role.
void findRoles(const eng::Node& node, std::map<std::string, const eng::Node*>& found) {
    if (!node.isVisible()) return;
    const DumpFields fields = dumpFieldsOf(node);
    if (const auto role = fields.texts.find("role"); role != fields.texts.end()) found[role->second] = &node;
    for (const auto& child : node.getChildren()) findRoles(*child, found);
}

class Monkey {
public:
    Monkey(Game& game, unsigned seed) : game_(game), random_(seed) {}

    // The highest level seen cleared on the saved file.
    int highestSaved() const { return highestSaved_; }

    // Runs `events` steps; stops at the first broken rule, which it reports with the steps before.
    int run(int events) {
        for (step_ = 0; step_ < events; ++step_) {
            rememberBoard();
            takeStep();
            tallyStage();
            if (!checkStage()) return step_;
        }
        game_.wait(6.0f);  // what was still moving comes to rest
        note("wait 6 s");
        checkStage();
        return step_;
    }

    const std::map<std::string, int>& stepCounts() const { return counts_; }
    const std::map<std::string, int>& stagesSeen() const { return seen_; }

private:
    MainScene& scene() const { return game_.scene(); }
    eng::Size visible() const { return game_.engine().view().getVisibleSize(); }
    eng::Vec2 origin() const { return game_.engine().view().getVisibleOrigin(); }

    double uniform(double from, double to) { return std::uniform_real_distribution<>(from, to)(random_); }
    int between(int from, int to) { return std::uniform_int_distribution<>(from, to)(random_); }
    bool chance(double p) { return uniform(0, 1) < p; }

    void note(const std::string& what) {
        std::ostringstream line;
        line << step_ << " @" << game_.engine().time() << "s: " << what;
        recent_.push_back(line.str());
        if (recent_.size() > kRecentSteps) recent_.pop_front();
    }
    void count(const std::string& kind) { ++counts_[kind]; }

    static std::string at(eng::Vec2 p) {
        std::ostringstream text;
        text << "(" << p.x << ", " << p.y << ")";
        return text.str();
    }

    // A point anywhere on the window, now and then a little beyond its edges.
    eng::Vec2 anywhere() {
        const float margin = chance(0.1) ? 40.0f : 0.0f;
        return {static_cast<float>(uniform(origin().x - margin, origin().x + visible().width + margin)),
                static_cast<float>(uniform(origin().y - margin, origin().y + visible().height + margin))};
    }

    GroundNode* board() const {
        PlayLayer* play = scene().getPlayLayer();
        return play ? play->getGroundNode() : nullptr;
    }

    // The homes of a board's groups are read when the board first shows up, before any drop.
    void rememberBoard() {
        GroundNode* ground = board();
        if (!ground || ground == knownBoard_.get()) return;
        knownBoard_ = eng::Handle<GroundNode>(ground);
        homes_ = game_.homesOf(*ground);
    }

    // ---- what can be tapped ------------------------------------------------------------------
    void addButton(std::vector<Target>& targets, const eng::Node* node, const std::string& name,
                   double weight) const {
        if (!node) return;
        const eng::Vec2 centre = game_.centreOf(node);
        if (centre.y > origin().y + visible().height || centre.y < origin().y) return;
        targets.push_back({centre, name, weight});
    }

    std::vector<Target> targets() const {
        std::vector<Target> list;
        MainScene& s = scene();
        addButton(list, s.getMenuButton(), "menu button", 1.0);
        addButton(list, s.getExitButton(), "back button", 1.5);
        if (MainMenuLayer* title = s.getMainMenuLayer())
            addButton(list, title->getPilarNode(MainMenuLayer::PILAR_BRIDGE), "start tile", 3.0);
        if (LevelLayer* levels = s.getLevelLayer()) {
            const int next = game_.levels().getSavedLevel() + 1;
            for (const auto& button : levels->getLevelButtons()) {
                if (!button->isVisible()) continue;
                const int level = button->getLevel();
                addButton(list, button->getBaseSprite(), "level " + std::to_string(level),
                          level == next ? 4.0 : 0.3);
            }
        }
        // A player aims at the box or panel that is up, not at the board under it.
        const bool boardCovered = s.getMessageBoxLayer() || s.getGameMenuLayer() || s.getClearLevelLayer();
        if (GroundNode* ground = board(); ground && !boardCovered) {
            for (const auto& tile : ground->getMovableTiles()) {
                if (auto grab = game_.grabPoint(tile.get()))
                    list.push_back({ground->convertToWorldSpace(*grab), "tile " + std::to_string(tile->getIndex()), 0.3});
            }
            for (const auto& [role, control] : helpControls()) addButton(list, control, role, 0.3);
        }
        if (ClearLevelLayer* popup = s.getClearLevelLayer()) {
            addButton(list, popup->getNextButton(), "popup next", 6.0);
            addButton(list, popup->getRetryButton(), "popup retry", 1.5);
            addButton(list, popup->getHomeButton(), "popup home", 1.0);
        }
        if (MessageBoxLayer* box = s.getMessageBoxLayer()) {
            // A player seldom wipes the progress or walks off a board; the monkey must get far.
            const std::string asked = game_.boxText();
            const double confirm = asked == Game::text("message_reset") ? 1.0
                                   : asked == Game::text("message_exit") ? 1.5
                                                                         : 6.0;
            addButton(list, box->getButton1(), "box confirm", confirm);
            addButton(list, box->getButton2(), "box cancel", 6.0);
        }
        if (GameMenuLayer* options = s.getGameMenuLayer()) {
            addButton(list, options->getCloseButton(), "options close", 3.0);
            addButton(list, options->getMusicButton(), "options music", 0.5);
            addButton(list, options->getSoundButton(), "options sound", 0.5);
            addButton(list, options->getShareButton(), "options share", 0.3);
            addButton(list, options->getRateButton(), "options rate", 0.3);
            addButton(list, options->getMoreButton(), "options more", 0.3);
            addButton(list, options->getFeedbackButton(), "options feedback", 0.3);
            addButton(list, options->getResetButton(), "options reset", 0.2);
        }
        return list;
    }

    // The board's help controls, found as a script finds them: by their role in the dump.
    std::map<std::string, const eng::Node*> helpControls() const {
        std::map<std::string, const eng::Node*> controls;
        findRoles(*game_.engine().getRunningScene(), controls);
        std::erase_if(controls, [](const auto& control) { return control.first != "undo" && control.first != "hint"; });
        return controls;
    }

    const Target* pick(const std::vector<Target>& list) {
        double total = 0;
        for (const Target& t : list) total += t.weight;
        if (list.empty() || total <= 0) return nullptr;
        double r = uniform(0, total);
        for (const Target& t : list) {
            if (r < t.weight) return &t;
            r -= t.weight;
        }
        return &list.back();
    }

    // ---- the steps -----------------------------------------------------------------------------
    // On a board in play the monkey mostly plays it, so that clears, popups and the next levels
    // come often; elsewhere it taps, drags and goes back.
    void takeStep() {
        const bool playing = board() && !scene().getMessageBoxLayer() && !scene().getGameMenuLayer() &&
                             !scene().getClearLevelLayer();
        const double r = uniform(0, 100);
        if (playing && clearRunning() && r < 25) return tapToSkip();
        if (playing && r < 55) return dragGroupHome();
        if (playing && r >= 94) return tapHelp();
        // The back key on the title only asks to quit, and on a board to leave it; a little of it
        // goes a long way there.
        const bool asksFirst = (scene().getMainMenuLayer() || playing) && !scene().getMessageBoxLayer();
        const double backs = asksFirst ? 2 : 8;
        if (r < 40) tapTarget();
        else if (r < 46) tapAnywhere();
        else if (r < 50) doubleTap();
        else if (r < 53) longPress();
        else if (r < 61) dragAnywhere();
        else if (r < 61 + backs) back();
        else if (r < 64 + backs) backMidDrag();
        else if (r < 68 + backs) toBackground();
        else waitAWhile();
    }

    // What was on stage after each step, to show how far the run got around the game.
    void tallyStage() {
        MainScene& s = scene();
        if (s.getMainMenuLayer()) ++seen_["title"];
        if (s.getLevelLayer()) ++seen_["level selection"];
        if (s.getPlayLayer()) ++seen_["board"];
        if (s.getHudLayer()) ++seen_["HUD"];
        if (s.getClearLevelLayer()) ++seen_["level-clear popup"];
        if (s.getGameMenuLayer()) ++seen_["options"];
        if (s.getMessageBoxLayer()) ++seen_["question or notice"];
    }

    // A button or tile on stage when there is one, else a point anywhere; with its name.
    struct Aim { eng::Vec2 point; std::string label; std::string name; };
    Aim aim() {
        const std::vector<Target> list = targets();
        if (const Target* target = pick(list)) return {target->point, target->name + " " + at(target->point), target->name};
        const eng::Vec2 p = anywhere();
        return {p, at(p), ""};
    }

    void tapTarget() {
        const Aim target = aim();
        const bool help = target.name == "undo" || target.name == "hint";
        count(help ? "tap " + target.name : "tap a button or tile");
        note("tap " + target.label);
        game_.tap(target.point);
    }

    void tapHelp() {
        const auto controls = helpControls();
        if (controls.empty()) return waitAWhile();
        auto control = controls.begin();
        std::advance(control, between(0, static_cast<int>(controls.size()) - 1));
        const eng::Vec2 p = game_.centreOf(control->second);
        count("tap " + control->first);
        note("tap " + control->first + " " + at(p));
        game_.tap(p);
    }

    // As the dump shows it: the board cleared (closed) with a path found; before the fly-in the
    // board is closed too, but has no path yet.
    bool clearRunning() const {
        const GroundNode* ground = board();
        if (!ground) return false;
        const DumpFields fields = dumpFieldsOf(*ground);
        return fields.flags.at("clearedLevel") && !fields.lists.at("orderedTiles").empty();
    }

    // A tap on the board while the actor walks or the pieces fly off.
    void tapToSkip() {
        const eng::Rect place = board()->getWorldBoundingBox();
        const eng::Vec2 p(static_cast<float>(uniform(place.getMinX(), place.getMaxX())),
                          static_cast<float>(uniform(place.getMinY(), place.getMaxY())));
        count("tap to skip the clear");
        note("tap " + at(p) + " to skip the clear");
        game_.tap(p);
    }

    void tapAnywhere() {
        count("tap anywhere");
        const eng::Vec2 p = anywhere();
        note("tap " + at(p));
        game_.tap(p);
    }

    void doubleTap() {
        const Aim target = aim();
        const int gap = between(0, 4);
        count("double tap");
        note("double tap " + target.label + ", " + std::to_string(gap) + " frames apart");
        game_.tap(target.point);
        game_.frames(gap);
        game_.tap(target.point);
    }

    void longPress() {
        const Aim target = aim();
        const int held = between(5, 90);
        count("long press");
        note("press " + target.label + " for " + std::to_string(held) + " frames");
        game_.down(target.point);
        game_.frames(held);
        game_.up(target.point);
    }

    void dragGroupHome() {
        if (!board() || homes_.empty()) return dragAnywhere();
        const Game::Home& home = homes_[between(0, static_cast<int>(homes_.size()) - 1)];
        if (home.tile->getParent() != board()) return dragAnywhere();
        count("drag a group home");
        note("drag the group of tile " + std::to_string(home.tile->getIndex()) + " home");
        if (!game_.dragHome(home, between(2, 12))) note("  its tile was covered");
    }

    void dragAnywhere() {
        const eng::Vec2 p = anywhere();
        const Aim from = chance(0.7) ? aim() : Aim{p, at(p), ""};
        // Now and then far off the window, as a finger sliding off the glass.
        const eng::Vec2 end = chance(0.15) ? eng::Vec2(from.point.x + static_cast<float>(uniform(-600, 600)), -100)
                                           : anywhere();
        const int moves = between(1, 20);
        count("drag anywhere");
        note("drag " + from.label + " to " + at(end) + " in " + std::to_string(moves) + " moves");
        game_.drag(from.point, end, moves);
    }

    void back() {
        count("back key");
        note("back key");
        game_.back();
    }

    // The back key while a finger is still down: the held touch ends after it.
    void backMidDrag() {
        const Aim from = aim();
        const eng::Vec2 end = anywhere();
        count("back key mid-drag");
        note("back key while dragging " + from.label + " to " + at(end));
        game_.down(from.point);
        game_.move(from.point + (end - from.point) * 0.5f);
        game_.back();
        game_.move(end);
        game_.up(end);
    }

    // Away and back, as the platform does it: a held touch ends before the game goes away, and
    // no frame runs while it is in the background.
    void toBackground() {
        const bool midDrag = chance(0.3);
        const int away = between(1, 120);
        count("background and back");
        note(std::string("to the background") + (midDrag ? " mid-drag" : "") + " for " + std::to_string(away) + " frames");
        if (midDrag) {
            const eng::Vec2 start = anywhere();
            game_.down(start);
            game_.move(anywhere());
            game_.engine().input().touchUp(start);
        }
        game_.app.onEnteredBackground();
        for (int i = 0; i < away; ++i) game_.engine().stepFrame(flow::kFrame);
        game_.app.onWillEnterForeground();
        game_.frames(1);
    }

    void waitAWhile() {
        const int frames = chance(0.25) ? between(60, 300) : between(1, 25);
        count("wait");
        note("wait " + std::to_string(frames) + " frames");
        game_.frames(frames);
    }

    bool checkStage() {
        std::vector<std::string> faults = scene().checkConsistency();
        checkWhatThePlayerSees(faults);
        if (faults.empty()) return true;
        std::ostringstream report;
        report << "step " << step_ << " broke the stage:";
        for (const std::string& fault : faults) report << "\n  " << fault;
        report << "\nthe steps before:";
        for (const std::string& line : recent_) report << "\n  " << line;
        ADD_FAILURE() << report.str();
        return false;
    }

    // ---- what the player sees ------------------------------------------------------------------
    bool drawnOnScreen(const eng::Node* button) const {
        if (!button || !button->isVisible()) return false;
        const eng::Rect screen(origin().x, origin().y, visible().width, visible().height);
        return screen.containsPoint(game_.centreOf(button));
    }
    static bool still(const eng::Node* node) { return !node || node->getNumberOfRunningActions() == 0; }

    // No screen slides, no corner button moves, and on a board no tile flies and the actor is
    // not walking.
    bool stageStands() const {
        MainScene& s = scene();
        for (const eng::Node* node :
             {static_cast<const eng::Node*>(s.getMainMenuLayer()), static_cast<const eng::Node*>(s.getLevelLayer()),
              static_cast<const eng::Node*>(s.getPlayLayer()), static_cast<const eng::Node*>(s.getHudLayer()),
              static_cast<const eng::Node*>(s.getClearLevelLayer()), static_cast<const eng::Node*>(s.getMessageBoxLayer()),
              static_cast<const eng::Node*>(s.getGameMenuLayer()), static_cast<const eng::Node*>(s.getMenuButton()),
              static_cast<const eng::Node*>(s.getExitButton())}) {
            if (!still(node)) return false;
        }
        if (GroundNode* ground = board()) {
            if (!still(ground->getActorNode())) return false;
            for (const auto& tile : ground->getAllTiles())
                if (!still(tile.get())) return false;
        }
        return true;
    }

    // A board the player is playing: its pieces lie on the screen (after a clear they fly off).
    bool boardInPlay() const {
        GroundNode* ground = board();
        if (!ground || ground->getMovableTiles().empty()) return false;
        const eng::Rect screen(origin().x, origin().y, visible().width, visible().height);
        for (const auto& tile : ground->getMovableTiles())
            if (!screen.containsPoint(tile->getWorldBoundingBox().center())) return false;
        return true;
    }

    // Which corner buttons the screens on stage offer, or nothing where the player cannot tell.
    std::optional<CornerButtons::Wanted> cornerButtonsOffered() const {
        MainScene& s = scene();
        if (s.getGameMenuLayer()) return CornerButtons::Wanted{false, false};  // it has its own close
        if (s.getClearLevelLayer()) return CornerButtons::Wanted{false, false};
        if (s.getMainMenuLayer()) return CornerButtons::Wanted{true, false};
        if (s.getLevelLayer()) return CornerButtons::Wanted{true, true};
        if (boardInPlay()) return CornerButtons::Wanted{true, true};
        return std::nullopt;
    }

    // The saved level as the next start would read it from the disk.
    int savedOnDisk() const {
        eng::Settings file;
        file.open(std::filesystem::path(game_.engine().settings().filePath()).parent_path().string(),
                  eng::FileAccess::ReadOnly);
        return file.getInt(GameConstants::kKeySavedLevel, GameConstants::kDefaultSavedLevel);
    }

    void checkWhatThePlayerSees(std::vector<std::string>& faults) {
        MainScene& s = scene();
        const double now = game_.engine().time();
        if (!stageStands()) standingSince_ = -1.0;
        else if (standingSince_ < 0.0) standingSince_ = now;
        const bool standsStill = standingSince_ >= 0.0 && now - standingSince_ >= kStillSeconds;

        if (standsStill) {
            if (std::optional<CornerButtons::Wanted> offered = cornerButtonsOffered()) {
                if (drawnOnScreen(s.getMenuButton()) != offered->menu)
                    faults.push_back(std::string("the menu button is ") + (offered->menu ? "not " : "") +
                                     "drawn on the screen, with the stage at rest");
                if (drawnOnScreen(s.getExitButton()) != offered->back)
                    faults.push_back(std::string("the back button is ") + (offered->back ? "not " : "") +
                                     "drawn on the screen, with the stage at rest");
            }
        }

        const int saved = savedOnDisk();
        highestSaved_ = std::max(highestSaved_, saved);
        if (ClearLevelLayer* popup = s.getClearLevelLayer()) {
            if (saved < popup->getLevel())
                faults.push_back("the level-clear popup of level " + std::to_string(popup->getLevel()) +
                                 " is up, but the saved file holds level " + std::to_string(saved));
        }
        if (game_.boxText() == Game::text("message_reset_done") && saved != 0)
            faults.push_back("the reset is told, but the saved file holds level " + std::to_string(saved));
        if (LevelLayer* list = s.getLevelLayer(); list && standsStill) {
            const int next = std::min(saved + 1, game_.levels().getCount());
            for (const auto& button : list->getLevelButtons()) {
                if (button->getContinued()) continue;
                const bool marked = button->getActorNode() != nullptr;
                if (marked != (button->getLevel() == next))
                    faults.push_back("the level list " + std::string(marked ? "marks" : "does not mark") + " level " +
                                     std::to_string(button->getLevel()) + ", the saved file holds level " +
                                     std::to_string(saved));
            }
        }
    }

    Game& game_;
    std::mt19937 random_;
    int step_ = 0;
    std::deque<std::string> recent_;
    std::map<std::string, int> counts_;
    std::map<std::string, int> seen_;
    eng::Handle<GroundNode> knownBoard_;
    std::vector<Game::Home> homes_;
    double standingSince_ = -1.0;  // game time; negative while the stage moves
    int highestSaved_ = 0;
};

struct MonkeyRun {
    unsigned seed;
    int frameWidth, frameHeight;
    int savedLevel;  // the saved game the run starts from
};

void PrintTo(const MonkeyRun& run, std::ostream* out) {
    *out << "seed " << run.seed << " on " << run.frameWidth << "x" << run.frameHeight << " from level "
         << run.savedLevel;
}

class MonkeyTest : public testing::TestWithParam<MonkeyRun> {};

TEST_P(MonkeyTest, TheStageStaysConsistent) {
    const MonkeyRun run = GetParam();
    Game game(run.frameWidth, run.frameHeight);
    game.levels().setCurLevel(0);
    game.engine().settings().setInt(GameConstants::kKeySavedLevel, run.savedLevel);
    Monkey monkey(game, run.seed);
    const int events = eventsPerSeed();
    const int done = monkey.run(events);
    EXPECT_EQ(done, events);
    std::ostringstream summary;
    for (const auto& [kind, n] : monkey.stepCounts()) summary << "  " << kind << ": " << n << "\n";
    summary << "  after each step, on stage:\n";
    for (const auto& [screen, n] : monkey.stagesSeen()) summary << "    " << screen << ": " << n << "\n";
    std::printf("seed %u, %d steps, %.0f s of play, saved level %d (highest %d, from %d)\n%s", run.seed, done,
                game.engine().time(), game.levels().getSavedLevel(), monkey.highestSaved(), run.savedLevel,
                summary.str().c_str());
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyTest,
                         testing::Values(MonkeyRun{7, 360, 640, 0}, MonkeyRun{11, 320, 480, 0},
                                         MonkeyRun{2024, 640, 1136, 110}),
                         [](const testing::TestParamInfo<MonkeyRun>& test) {
                             return "seed" + std::to_string(test.param.seed);
                         });

}  // namespace
