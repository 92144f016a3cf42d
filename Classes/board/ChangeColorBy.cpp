#include "ChangeColorBy.h"

#include <cmath>
#include <numbers>

#include "ColorShiftShaders.h"
#include "eng/Log.h"
#include "eng/Node.h"
#include "eng/Shader.h"

namespace {

constexpr const char* kColorUniform = "u_color";

}  // namespace

eng::Handle<ChangeColorBy> ChangeColorBy::create(const ChangeColorType& type, const Amount& amount,
                                                 bool pingPong, float duration) {
    auto action = eng::makeObject<ChangeColorBy>();
    if (!action->initWithDuration(type, amount, pingPong, duration)) return nullptr;
    return action;
}

bool ChangeColorBy::initWithDuration(const ChangeColorType& type, const Amount& amount,
                                     bool pingPongFlag, float duration) {
    duration_ = duration < 0.0f ? 0.0f : duration;
    shiftType = type;
    shiftAmount = amount;
    pingPong = pingPongFlag;
    return true;
}

eng::Handle<eng::Action> ChangeColorBy::clone() const {
    return create(shiftType, shiftAmount, pingPong, duration_);
}

void ChangeColorBy::start(eng::Node* target) {
    if (shiftType != CHANGE_RGB) {
        setShaderWithTarget(target, LightHsvShaderVert, LightHsvShaderFrag);
    } else {
        setShaderWithTarget(target, LightRgbShaderVert, LightRgbShaderFrag);
    }
    eng::TimedAction::start(target);
}

void ChangeColorBy::setShaderWithTarget(eng::Node* target, const char* vertexSource,
                                        const char* fragmentSource) {
    if (!target) return;
    auto program = eng::ShaderProgram::create(vertexSource, fragmentSource);
    if (!program) {
        eng::log("ChangeColorBy: the colour shift program did not build; the node keeps its look");
        return;
    }
    auto state = eng::ProgramState::create(program);
    if (!state) return;
    // Programs are shared between nodes, so a fresh state must carry its own zero before the
    // first step, or it would draw with whatever the last node left in the program.
    state->setUniform(kColorUniform, 0.0f, 0.0f, 0.0f);
    target->setProgramState(state);
    installedState_ = state;
}

void ChangeColorBy::update(float t) {
    if (!target_ || !installedState_) return;
    // Another shift started on the node since: that one owns the look now.
    if (target_->getProgramState() != installedState_.get()) return;
    const float strength = pingPong ? std::sin(t * std::numbers::pi_v<float>) : t;
    installedState_->setUniform(kColorUniform, shiftAmount.x * strength, shiftAmount.y * strength,
                                shiftAmount.z * strength);
}
