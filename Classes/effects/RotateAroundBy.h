// Orbits a node around a centre point by a fixed angle (clockwise for positive angles), turning
// the node with its orbit. A full 360-degree orbit brings the node back where it started.
#pragma once

#include "eng/Actions.h"
#include "eng/Types.h"

namespace KALVENTRIS {

class RotateAroundBy : public eng::RotateBy {
public:
    // Null when the arguments are not finite numbers.
    static eng::Handle<RotateAroundBy> create(float duration, float deltaAngle, const eng::Vec2& centre);

    RotateAroundBy() : RotateAroundBy(true) {}
    ~RotateAroundBy() override = default;

    bool initWithDuration(float duration, float deltaAngle, const eng::Vec2& centre);
    void start(eng::Node* target) override;
    void update(float t) override;
    eng::Handle<eng::Action> clone() const override;

protected:
    // `turns` false: the orbit moves the node without turning it.
    explicit RotateAroundBy(bool turns) : eng::RotateBy(0.0f, 0.0f), turnsNode(turns) {}

    eng::Vec2 centre;
    eng::Vec2 startPosition;
    float startRotation = 0.0f;
    float angleDelta = 0.0f;

private:
    bool turnsNode;
};

}  // namespace KALVENTRIS
