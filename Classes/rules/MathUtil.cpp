/*
 * Tells odd integers from even ones by their remainder.
 */
#include "MathUtil.h"

namespace KALVENTRIS::Math {

bool isOddNumber(int n) {
    // -3 % 2 is -1, so a test for 1 would miss it.
    return n % 2 != 0;
}

}  // namespace KALVENTRIS::Math
