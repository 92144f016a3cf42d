// Counting labels: LabelCounter counts a label's number from a start value to a final value over
// the action's duration; LabelTimeCounter shows the number as a clock time (hours, minutes and
// seconds). Both can put a text before and after the number.
#pragma once

#include <string>

#include "eng/Action.h"
#include "eng/Label.h"

namespace KALVENTRIS {

class LabelCounter : public eng::TimedAction {
public:
    // Counts from `startValue` to `finalValue` (note the order). Null when the set-up fails.
    static eng::Handle<LabelCounter> create(float duration, int finalValue, int startValue);

    LabelCounter() : eng::TimedAction(0.0f) {}
    ~LabelCounter() override = default;

    // False when the duration is not a finite number.
    bool initWithDuration(float duration, int finalValue, int startValue);
    // Takes the target as a label; any other node is logged and left alone for the whole run.
    void start(eng::Node* target) override;
    // The value truncated towards zero, so the final value shows only at the end.
    void update(float t) override;
    eng::Handle<eng::Action> clone() const override;

    // Take effect at the next setValue.
    virtual void setBeforeText(const std::string& text) { beforeText = text; }
    virtual void setAfterText(const std::string& text) { afterText = text; }
    // Writes `value` to the label at once (nothing before the action has started on a label).
    virtual void setValue(int value);

protected:
    void showText(const std::string& text);

    eng::Label* label = nullptr;  // not owned; the engine drops the action before the node goes
    std::string beforeText;
    std::string afterText;
    int finalValue = 0;
    int startValue = 0;
    int difference = 0;
};

class LabelTimeCounter : public LabelCounter {
public:
    static eng::Handle<LabelTimeCounter> create(float duration, int finalValue, int startValue);

    ~LabelTimeCounter() override = default;
    eng::Handle<eng::Action> clone() const override;

    // Shows `value` seconds as hours:minutes:seconds; the hours may take more than two digits.
    void setValue(int value) override;
};

}  // namespace KALVENTRIS
