// Small integer helpers of the board.
#pragma once

namespace KALVENTRIS::Math {

// True when n is odd, negative numbers included (-3 is odd).
bool isOddNumber(int n);

}  // namespace KALVENTRIS::Math
