// The counting labels: a number counted over the action's time, and the same as a clock time.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Action_Count.h"
#include "GameConstants.h"
#include "LayerTestSupport.h"
#include "eng/Label.h"

namespace {

// An engine for tests, with the menus' pictures to draw.
void startEffectsEngine() {
    // Lists the test fixtures' menus folder first and the SD resources second as the places to
    // look for files.
    eng::Engine& engine = flowtest::startEngine();
    engine.files().setSearchPaths({std::string(ISOPATH_TEST_FIXTURES) + "/menus", "res/SD"});
}

using namespace KALVENTRIS;

eng::Handle<eng::Label> makeLabel() {
    // The initial "-" matches none of the expected texts, so a counter that writes nothing can't
    // pass by accident.
    return eng::Label::create("-", GameConstants::kFontNumber, 20);
}

struct CountCase {
    const char* name;
    int finalValue, startValue;
    // The fraction of the duration, from 0 to 1, handed straight to update().
    float t;
    const char* shown;
};

TEST(CounterLabel, ShowsTheTruncatedValueAtEachMoment) {
    startEffectsEngine();
    // The value is start + (final - start) x t with its fraction cut off. Counting down, 100 - 100
    // x 0.004 = 99.6 shows 99. Through zero, -10 + 20 x 0.46 = -0.8 shows 0, where rounding down
    // would show -1.
    const CountCase cases[] = {
        {"up, at the start", 100, 0, 0.0f, "0"},
        {"up, halfway", 100, 0, 0.5f, "50"},
        {"up, just before the end", 100, 0, 0.999f, "99"},
        {"up, at the end", 100, 0, 1.0f, "100"},
        {"down, 99.6 is truncated to 99", 0, 100, 0.004f, "99"},
        {"down, at the end", 0, 100, 1.0f, "0"},
        {"through zero, truncated towards zero", 10, -10, 0.46f, "0"},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Handle<eng::Label> label = makeLabel();
        // The final value comes before the start value in the arguments.
        eng::Handle<LabelCounter> counter = LabelCounter::create(1, c.finalValue, c.startValue);
        ASSERT_TRUE(counter);
        // start() and update() are called directly, without the engine's clock, so each row is
        // checked at an exact fraction.
        counter->start(label.get());
        EXPECT_EQ(label->getString(), std::to_string(c.startValue)) << "the start shows the start value";
        counter->update(c.t);
        EXPECT_EQ(label->getString(), c.shown);
    }
}

TEST(CounterLabel, PutsTheTextsAroundTheNumber) {
    startEffectsEngine();
    eng::Handle<eng::Label> label = makeLabel();
    eng::Handle<LabelCounter> counter = LabelCounter::create(0.5f, 40, 20);
    counter->setBeforeText("Score ");
    counter->setAfterText(" pts");
    label->runAction(counter);
    EXPECT_EQ(label->getString(), "Score 20 pts");
    // Runs past the 0.5 s, so the last update has written the final value.
    flowtest::run(0.6f);
    EXPECT_EQ(label->getString(), "Score 40 pts");
    // The action has run out by now, yet setValue still reaches the label and puts both texts
    // around the new number.
    counter->setValue(7);
    EXPECT_EQ(label->getString(), "Score 7 pts") << "setValue writes at once";
}

struct ClockCase {
    const char* name;
    int seconds;
    const char* before;
    const char* after;
    const char* shown;
};

TEST(CounterLabel, TimeCounterShowsHoursMinutesAndSeconds) {
    startEffectsEngine();
    // 3725 is 1 x 3600 + 2 x 60 + 5. Hours are not wrapped into days and widen beyond two digits:
    // 360000 / 3600 = 100.
    const ClockCase cases[] = {
        {"one hour, two minutes and five seconds", 3725, "", "", "01:02:05"},
        {"a hundred hours take three digits", 360000, "", "", "100:00:00"},
        {"zero", 0, "", "", "00:00:00"},
        {"with texts around it", 59, "Time ", "!", "Time 00:00:59!"},
    };
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Handle<eng::Label> label = makeLabel();
        eng::Handle<LabelTimeCounter> counter = LabelTimeCounter::create(1, c.seconds, 0);
        ASSERT_TRUE(counter);
        counter->setBeforeText(c.before);
        counter->setAfterText(c.after);
        counter->start(label.get());
        // A fraction of 1 jumps to the final count, so the row's seconds are what gets formatted.
        counter->update(1.0f);
        EXPECT_EQ(label->getString(), c.shown);
    }
}

TEST(CounterLabel, OnANodeThatIsNotALabelDoesNothing) {
    startEffectsEngine();
    eng::Handle<eng::Node> node = eng::Node::create();
    node->setPosition(3, 4);
    eng::Handle<LabelCounter> counter = LabelCounter::create(0.2f, 100, 0);
    node->runAction(counter);
    // The message is logged once, when the action starts, and not again on each update.
    EXPECT_EQ(flowtest::countLog("this action can be used only with label"), 1);
    flowtest::run(0.3f);
    // Calling setValue without a usable label must be harmless too; the node's position shows that
    // nothing was changed.
    counter->setValue(5);
    EXPECT_EQ(node->getPosition(), eng::Vec2(3, 4));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST(CounterLabel, CloneKeepsValuesAndTexts) {
    startEffectsEngine();
    eng::Handle<LabelTimeCounter> counter = LabelTimeCounter::create(1, 61, 0);
    counter->setBeforeText("<");
    eng::Handle<eng::Action> copy = counter->clone();
    // clone() returns the base action type, so the cast proves that the copy still formats clock
    // times instead of plain numbers.
    ASSERT_TRUE(dynamic_cast<LabelTimeCounter*>(copy.get()));
    eng::Handle<eng::Label> label = makeLabel();
    copy->start(label.get());
    copy->update(1.0f);
    EXPECT_EQ(label->getString(), "<00:01:01");
    // A duration that is not a number makes the factory return an empty handle.
    EXPECT_FALSE(LabelCounter::create(std::nanf(""), 1, 0));
}

}  // namespace
