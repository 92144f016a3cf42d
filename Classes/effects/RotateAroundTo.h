// Orbits a node around a centre point to an absolute angle, the short way round, turning the node
// with its orbit so that it keeps facing the same way relative to the centre. Also home of the two
// helpers every orbit and flip action shares.
#pragma once

#include "eng/Actions.h"
#include "eng/Types.h"

namespace KALVENTRIS {

// Degrees to radians, at the precision the orbit and flip formulas are written for.
inline constexpr double kRadiansPerDegree = 0.017453292;

// The turn from `startAngle` to `destinationAngle` in degrees, brought into [-180, 180] so that it
// goes the shorter way. The start angle is first reduced modulo 360 (keeping its sign); it is
// handed back reduced through `reducedStart`.
float shorterTurn(float startAngle, float destinationAngle, float* reducedStart = nullptr);

// Whether an orbit's duration, angle and centre are all finite numbers (the orbits' set-up test).
bool finiteOrbitArguments(float duration, float angle, const eng::Vec2& centre);

// Where `start` lands after turning clockwise by `degrees` around `centre`.
eng::Vec2 orbitPosition(const eng::Vec2& centre, const eng::Vec2& start, float degrees);

class RotateAroundTo : public eng::RotateTo {
public:
    // Null when the arguments are not finite numbers.
    static eng::Handle<RotateAroundTo> create(float duration, float angle, const eng::Vec2& centre);

    RotateAroundTo() : RotateAroundTo(true) {}
    ~RotateAroundTo() override = default;

    bool initWithDuration(float duration, float angle, const eng::Vec2& centre);
    void start(eng::Node* target) override;
    void update(float t) override;
    eng::Handle<eng::Action> clone() const override;

    float getAngleDifference() const { return angleDifference; }

protected:
    // `turns` false: the orbit moves the node without turning it.
    explicit RotateAroundTo(bool turns) : eng::RotateTo(0.0f, 0.0f), turnsNode(turns) {}

    eng::Vec2 centre;
    eng::Vec2 startPosition;
    float destinationAngle = 0.0f;
    float startAngle = 0.0f;
    float angleDifference = 0.0f;

private:
    bool turnsNode;
};

}  // namespace KALVENTRIS
