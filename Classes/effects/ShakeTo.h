// Shakes a node around where it stood when the action started, by a fresh random offset of up to
// the strength every frame. The amplitude does not decay. However the action ends, finished or
// stopped early, the node is put back where it started.
#pragma once

#include "eng/Action.h"
#include "eng/Types.h"

namespace KALVENTRIS {

// A uniform random real between a and b, from the engine's random generator.
float rangedRand(float a, float b);

class ShakeTo : public eng::TimedAction {
public:
    // The same strength along x and y.
    static eng::Handle<ShakeTo> create(float duration, float strength);
    static eng::Handle<ShakeTo> create(float duration, const eng::Vec2& strength);

    ShakeTo() : eng::TimedAction(0.0f) {}
    ~ShakeTo() override = default;

    // False when an argument is not a finite number.
    bool initWithDuration(float duration, const eng::Vec2& strength);
    void start(eng::Node* target) override;
    void stop() override;
    void update(float t) override;
    eng::Handle<eng::Action> clone() const override;

    const eng::Vec2& getStrength() const { return strength; }

private:
    eng::Vec2 startPosition;
    // The largest offset along x and along y.
    eng::Vec2 strength;
};

}  // namespace KALVENTRIS
