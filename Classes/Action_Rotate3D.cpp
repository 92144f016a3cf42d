/*
 * Flips a sprite by writing new corner positions into its quad as the angle advances. The shared
 * base checks the arguments, fixes the turn and the half size in start, and turns a progress t
 * into radians; the two subclasses differ in the axis, and so in which half size they use and
 * which corners spread. start must have run on a sprite before update does anything.
 */
#include "Action_Rotate3D.h"

#include <cmath>

#include "RotateAroundTo.h"
#include "eng/Log.h"

namespace KALVENTRIS {

namespace {

template <class Flip>
eng::Handle<Flip> createFlip(float duration, float startAngle, float destinationAngle, float depth) {
    eng::Handle<Flip> action = eng::makeObject<Flip>();
    if (!action->initWithDuration(duration, startAngle, destinationAngle, depth)) return nullptr;
    return action;
}

void setCorner(eng::Vertex& vertex, double x, double y) {
    vertex.pos = {static_cast<float>(x), static_cast<float>(y)};
}

}  // namespace

// ---- shared --------------------------------------------------------------------------------

bool Rotate3DBase::initWithDuration(float duration, float fromAngle, float toAngle, float flipDepth) {
    // A zero depth is refused because update divides by it.
    if (!std::isfinite(duration) || !std::isfinite(fromAngle) || !std::isfinite(toAngle) ||
        !std::isfinite(flipDepth) || flipDepth == 0.0f)
        return false;
    duration_ = duration < 0.0f ? 0.0f : duration;
    dstAngle_ = toAngle;
    startAngle = fromAngle;
    destinationAngle = toAngle;
    depth = flipDepth;
    targetSprite = nullptr;
    return true;
}

void Rotate3DBase::start(eng::Node* target) {
    // The node's own rotation plays no part: the turn runs between the flip's own angles.
    eng::RotateTo::start(target);
    // The address of startAngle is passed so that the start can be adjusted along with the
    // difference; angleAt relies on the two as a pair.
    angleDifference = shorterTurn(startAngle, destinationAngle, &startAngle);
    targetSprite = dynamic_cast<eng::Sprite*>(target);
    if (!targetSprite) {
        eng::log("this action can be used only with sprite");
        return;
    }
    halfSize = halfSizeOf(*targetSprite);
}

double Rotate3DBase::angleAt(float t) const {
    // A start of 0 with a difference of 90 gives 45 degrees at t = 0.5, about 0.785 radians.
    return (static_cast<double>(startAngle) + static_cast<double>(angleDifference) * t) * kRadiansPerDegree;
}

// ---- about the horizontal centre line ------------------------------------------------------

eng::Handle<Rotate3DX> Rotate3DX::create(float duration, float startAngle, float destinationAngle, float depth) {
    return createFlip<Rotate3DX>(duration, startAngle, destinationAngle, depth);
}

float Rotate3DX::halfSizeOf(const eng::Sprite& sprite) const { return sprite.getContentSize().height * 0.5f; }

void Rotate3DX::update(float t) {
    if (!targetSprite) return;
    const double theta = angleAt(t);
    const double h = halfSize;
    // For a sprite 200 wide and 100 high with depth 5, at 90 degrees h is 50 and spread is 10:
    // both edges lie at y = 50, one running from -10 to 210, the other from 10 to 190.
    const double spread = std::sin(theta) * h / depth;
    const double top = h + h * std::cos(theta);
    const double bottom = h - h * std::cos(theta);
    const double width = targetSprite->getContentSize().width;
    // Works on a copy of the quad in which just the positions change, so the vertices' other data
    // goes back as it was.
    eng::Quad quad = targetSprite->getQuad();
    setCorner(quad.tl, -spread, top);
    setCorner(quad.bl, spread, bottom);
    setCorner(quad.tr, width + spread, top);
    setCorner(quad.br, width - spread, bottom);
    targetSprite->setQuad(quad);
}

eng::Handle<eng::Action> Rotate3DX::clone() const {
    return create(duration_, startAngle, destinationAngle, depth);
}

// ---- about the vertical centre line --------------------------------------------------------

eng::Handle<Rotate3DY> Rotate3DY::create(float duration, float startAngle, float destinationAngle, float depth) {
    return createFlip<Rotate3DY>(duration, startAngle, destinationAngle, depth);
}

float Rotate3DY::halfSizeOf(const eng::Sprite& sprite) const { return sprite.getContentSize().width * 0.5f; }

void Rotate3DY::update(float t) {
    if (!targetSprite) return;
    const double theta = angleAt(t);
    const double h = halfSize;
    const double spread = std::sin(theta) * h / depth;
    // At 0 degrees left is 0 and right is the full width; at 180 degrees they have changed places,
    // which mirrors the picture.
    const double left = h - h * std::cos(theta);
    const double right = h + h * std::cos(theta);
    const double height = targetSprite->getContentSize().height;
    eng::Quad quad = targetSprite->getQuad();
    setCorner(quad.tl, left, height - spread);
    setCorner(quad.bl, left, spread);
    setCorner(quad.tr, right, height + spread);
    setCorner(quad.br, right, -spread);
    targetSprite->setQuad(quad);
}

eng::Handle<eng::Action> Rotate3DY::clone() const {
    return create(duration_, startAngle, destinationAngle, depth);
}

}  // namespace KALVENTRIS
