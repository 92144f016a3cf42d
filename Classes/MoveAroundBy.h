// Orbits a node around a centre point by a fixed angle (clockwise for positive angles), like
// RotateAroundBy, but leaves the node's own rotation alone.
#pragma once

#include "eng/Actions.h"
#include "eng/Types.h"

namespace KALVENTRIS {

class MoveAroundBy : public eng::RotateBy {
public:
    // Null when the arguments are not finite numbers.
    static eng::Handle<MoveAroundBy> create(float duration, float deltaAngle, const eng::Vec2& centre);

    MoveAroundBy() : eng::RotateBy(0.0f, 0.0f) {}
    ~MoveAroundBy() override = default;

    bool initWithDuration(float duration, float deltaAngle, const eng::Vec2& centre);
    void start(eng::Node* target) override;
    void update(float t) override;
    eng::Handle<eng::Action> clone() const override;

private:
    eng::Vec2 centre;
    eng::Vec2 startPosition;
    float startRotation = 0.0f;
    float angleDelta = 0.0f;
};

}  // namespace KALVENTRIS
