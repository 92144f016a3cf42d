/*
 * Tests whether a point lies inside a triangle: GBSub gives edge vectors from corner a, GBDot
 * their products, and the two resulting weights decide.
 */
#include "Collision.h"

namespace KALVENTRIS::Collision {

float GBDot(const eng::Vec2& a, const eng::Vec2& b) {
    return a.x * b.x + a.y * b.y;
}

eng::Vec2 GBSub(const eng::Vec2& a, const eng::Vec2& b) {
    return {a.x - b.x, a.y - b.y};
}

// Barycentric test; every comparison is strict so that shared edges belong to no triangle.
bool isPointInTriangle(const eng::Vec2& p, const eng::Vec2& a, const eng::Vec2& b, const eng::Vec2& c) {
    const eng::Vec2 e0 = GBSub(c, a);
    const eng::Vec2 e1 = GBSub(b, a);
    const eng::Vec2 e2 = GBSub(p, a);

    const float d00 = GBDot(e0, e0);
    const float d01 = GBDot(e0, e1);
    const float d02 = GBDot(e0, e2);
    const float d11 = GBDot(e1, e1);
    const float d12 = GBDot(e1, e2);

    const float inv = 1.0f / (d00 * d11 - d01 * d01);
    const float u = (d11 * d02 - d01 * d12) * inv;
    // Written as a negation so that a NaN, which 0 times an infinite inv gives for a flat
    // triangle, also counts as outside.
    if (!(u > 0.0f)) return false;
    const float v = (d00 * d12 - d01 * d02) * inv;
    return v > 0.0f && u + v < 1.0f;
}

}  // namespace KALVENTRIS::Collision
