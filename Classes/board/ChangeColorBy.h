// A timed colour shift that runs on the graphics processor.
//
// When it starts on a node it gives the node a program state of its own (RGB or HSV shift
// program) and then feeds that state one uniform, "u_color", growing from zero to the amount.
// The tint outlives the action: the last value stays on the node until another shift starts there.
#pragma once

#include "eng/Action.h"
#include "eng/Object.h"
#include "eng/Shader.h"

namespace eng {
class Node;
}

enum ChangeColorType : int {
    CHANGE_RGB = 0,  // adds to red, green and blue
    CHANGE_HSV = 1,  // adds to hue, saturation and value; any value but CHANGE_RGB selects it
};

class ChangeColorBy : public eng::TimedAction {
public:
    // Amounts on a 0 to 1 scale: red, green, blue for CHANGE_RGB; hue, saturation, value for
    // CHANGE_HSV.
    struct Amount {
        float x = 0.0f, y = 0.0f, z = 0.0f;
    };

    // Null when set-up fails.
    static eng::Handle<ChangeColorBy> create(const ChangeColorType& type, const Amount& amount,
                                             bool pingPong, float duration);

    ChangeColorBy() : eng::TimedAction(0.0f) {}
    ~ChangeColorBy() override = default;

    eng::Handle<eng::Action> clone() const override;
    void start(eng::Node* target) override;
    // Strength follows t, or rises and falls as sin(t * pi) with ping-pong.
    void update(float t) override;
    virtual bool initWithDuration(const ChangeColorType& type, const Amount& amount, bool pingPong,
                                  float duration);

    // Builds a program from the two sources and gives the node a fresh state of it; a null node,
    // or a program that does not build, leaves the node as it was.
    void setShaderWithTarget(eng::Node* target, const char* vertexSource, const char* fragmentSource);

    ChangeColorType getShiftType() const { return shiftType; }
    const Amount& getShiftAmount() const { return shiftAmount; }
    bool isPingPong() const { return pingPong; }

private:
    ChangeColorType shiftType = CHANGE_RGB;
    Amount shiftAmount;
    bool pingPong = false;
    // The state this action gave its target; updates go there only while the node still has it.
    eng::Handle<eng::ProgramState> installedState_;
};
