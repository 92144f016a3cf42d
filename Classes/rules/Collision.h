// Point and triangle helpers of the board's hit-tests, in single precision.
#pragma once

#include "eng/Types.h"

namespace KALVENTRIS::Collision {

// Dot product a.x * b.x + a.y * b.y.
float GBDot(const eng::Vec2& a, const eng::Vec2& b);
// Difference a - b.
eng::Vec2 GBSub(const eng::Vec2& a, const eng::Vec2& b);
// Whether p lies strictly inside triangle (a, b, c); points on an edge or corner are outside.
bool isPointInTriangle(const eng::Vec2& p, const eng::Vec2& a, const eng::Vec2& b, const eng::Vec2& c);

}  // namespace KALVENTRIS::Collision
