/*
 * Runs a number in a label from a start value to a final one over the action's time. Both
 * factories go through one template that gives back null when the set-up refuses the duration.
 * start takes the label and shows the first value, update works out the value for a progress t,
 * and both end in the virtual setValue. The clock variant therefore replaces just the formatting
 * and the copy.
 */
#include "Action_Count.h"

#include <cmath>
#include <cstdio>

#include "eng/Log.h"

namespace KALVENTRIS {

namespace {

constexpr int kSecondsPerHour = 3600;
constexpr int kSecondsPerMinute = 60;

template <class Counter>
eng::Handle<Counter> createCounter(float duration, int finalValue, int startValue) {
    eng::Handle<Counter> action = eng::makeObject<Counter>();
    if (!action->initWithDuration(duration, finalValue, startValue)) return nullptr;
    return action;
}

}  // namespace

// ---- LabelCounter --------------------------------------------------------------------------

eng::Handle<LabelCounter> LabelCounter::create(float duration, int finalValue, int startValue) {
    return createCounter<LabelCounter>(duration, finalValue, startValue);
}

// A negative duration becomes zero. The texts are cleared here, so they must be set after this
// call, as clone does.
bool LabelCounter::initWithDuration(float duration, int final, int start) {
    if (!std::isfinite(duration)) return false;
    duration_ = duration < 0.0f ? 0.0f : duration;
    finalValue = final;
    startValue = start;
    label = nullptr;
    beforeText.clear();
    afterText.clear();
    return true;
}

void LabelCounter::start(eng::Node* target) {
    eng::TimedAction::start(target);
    difference = finalValue - startValue;
    label = dynamic_cast<eng::Label*>(target);
    if (!label) {
        eng::log("this action can be used only with label");
        return;
    }
    setValue(startValue);
}

void LabelCounter::update(float t) {
    if (!label) return;
    // From 10 to 20 at t = 0.25 this gives 12.5, shown as 12.
    const float value = static_cast<float>(startValue) + static_cast<float>(difference) * t;
    setValue(static_cast<int>(value));
}

void LabelCounter::showText(const std::string& text) {
    if (label) label->setString(text);
}

void LabelCounter::setValue(int value) {
    showText(beforeText + std::to_string(value) + afterText);
}

eng::Handle<eng::Action> LabelCounter::clone() const {
    eng::Handle<LabelCounter> copy = create(duration_, finalValue, startValue);
    if (copy) {
        copy->setBeforeText(beforeText);
        copy->setAfterText(afterText);
    }
    return copy;
}

// ---- LabelTimeCounter ----------------------------------------------------------------------

eng::Handle<LabelTimeCounter> LabelTimeCounter::create(float duration, int finalValue, int startValue) {
    return createCounter<LabelTimeCounter>(duration, finalValue, startValue);
}

void LabelTimeCounter::setValue(int value) {
    char clock[48];
    // 3725 gives 01:02:05. Three ints of at most 11 characters, two colons and the terminator need
    // 36 bytes, so 48 are enough.
    std::snprintf(clock, sizeof clock, "%02i:%02i:%02i", value / kSecondsPerHour,
                  (value % kSecondsPerHour) / kSecondsPerMinute, value % kSecondsPerMinute);
    showText(beforeText + clock + afterText);
}

eng::Handle<eng::Action> LabelTimeCounter::clone() const {
    // Takes over the settings but not the progress or the label.
    eng::Handle<LabelTimeCounter> copy = create(duration_, finalValue, startValue);
    if (copy) {
        copy->setBeforeText(beforeText);
        copy->setAfterText(afterText);
    }
    return copy;
}

}  // namespace KALVENTRIS
