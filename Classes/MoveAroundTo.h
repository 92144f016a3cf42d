// Orbits a node around a centre point to an absolute angle, the short way round, like
// RotateAroundTo, but leaves the node's own rotation alone: the node travels without turning.
// The angle is measured from the node's rotation when the action starts.
#pragma once

#include "eng/Actions.h"
#include "eng/Types.h"

namespace KALVENTRIS {

class MoveAroundTo : public eng::RotateTo {
public:
    // Null when the arguments are not finite numbers.
    static eng::Handle<MoveAroundTo> create(float duration, float angle, const eng::Vec2& centre);

    MoveAroundTo() : eng::RotateTo(0.0f, 0.0f) {}
    ~MoveAroundTo() override = default;

    bool initWithDuration(float duration, float angle, const eng::Vec2& centre);
    void start(eng::Node* target) override;
    void update(float t) override;
    eng::Handle<eng::Action> clone() const override;

    float getAngleDifference() const { return angleDifference; }

private:
    eng::Vec2 centre;
    eng::Vec2 startPosition;
    float destinationAngle = 0.0f;
    float startAngle = 0.0f;
    float angleDifference = 0.0f;
};

}  // namespace KALVENTRIS
