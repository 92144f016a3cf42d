// Fake three-dimensional flips of a sprite: Rotate3DX turns it about its horizontal centre line,
// Rotate3DY about its vertical one, by moving the four corners of the sprite's quad. The node's
// own rotation is neither read nor changed. The depth divides the sideways spread of the near and
// far edges: a larger depth gives a flatter perspective.
#pragma once

#include "eng/Actions.h"
#include "eng/Sprite.h"

namespace KALVENTRIS {

// The part the two flips share: set-up, start and the angle at a progress t.
class Rotate3DBase : public eng::RotateTo {
public:
    Rotate3DBase() : eng::RotateTo(0.0f, 0.0f) {}
    ~Rotate3DBase() override = default;

    // False when the depth is zero or any argument is not a finite number.
    bool initWithDuration(float duration, float startAngle, float destinationAngle, float depth);
    // Takes the target as a sprite; any other node is logged and left alone for the whole run.
    void start(eng::Node* target) override;

    float getAngleDifference() const { return angleDifference; }
    float getHalfSize() const { return halfSize; }
    eng::Sprite* getTargetSprite() const { return targetSprite; }

protected:
    // Half the sprite's content height (flip about x) or width (flip about y).
    virtual float halfSizeOf(const eng::Sprite& sprite) const = 0;
    // The angle in radians at progress t.
    double angleAt(float t) const;

    float startAngle = 0.0f;
    float destinationAngle = 0.0f;
    float angleDifference = 0.0f;
    float halfSize = 0.0f;
    float depth = 1.0f;
    // Not owned: the engine drops the action before the node goes away.
    eng::Sprite* targetSprite = nullptr;
};

class Rotate3DX : public Rotate3DBase {
public:
    // Null when the set-up fails.
    static eng::Handle<Rotate3DX> create(float duration, float startAngle, float destinationAngle,
                                         float depth);
    ~Rotate3DX() override = default;
    void update(float t) override;
    eng::Handle<eng::Action> clone() const override;

protected:
    float halfSizeOf(const eng::Sprite& sprite) const override;
};

class Rotate3DY : public Rotate3DBase {
public:
    // Null when the set-up fails.
    static eng::Handle<Rotate3DY> create(float duration, float startAngle, float destinationAngle,
                                         float depth);
    ~Rotate3DY() override = default;
    void update(float t) override;
    eng::Handle<eng::Action> clone() const override;

protected:
    float halfSizeOf(const eng::Sprite& sprite) const override;
};

}  // namespace KALVENTRIS
