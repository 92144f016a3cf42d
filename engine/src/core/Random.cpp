// One generator for the whole program, so a --seed run repeats exactly.

#include "eng/Random.h"

#include <cmath>
#include <random>
#include <utility>

#include "eng/Log.h"

namespace eng {
namespace {

std::mt19937_64& generator() {
    static std::mt19937_64 gen{std::random_device{}()};
    return gen;
}

}  // namespace

void seedRandom(uint64_t seed) {
    generator().seed(seed);
}

float random01() {
    // 24 random bits give every float of [0, 1) on a uniform grid and never round up to 1.
    constexpr int kFloatBits = 24;
    uint64_t bits = generator()() >> (64 - kFloatBits);
    return static_cast<float>(bits) * (1.0f / static_cast<float>(1u << kFloatBits));
}

float randomReal(float low, float high) {
    if (!(high > low)) return low;
    float value = low + (high - low) * random01();
    // Rounding of the product can land on `high` itself.
    return value < high ? value : std::nextafter(high, low);
}

int randomInt(int low, int high) {
    if (low > high) {
        log("randomInt: low %d is above high %d; the bounds are swapped", low, high);
        std::swap(low, high);
    }
    return std::uniform_int_distribution<int>(low, high)(generator());
}

}  // namespace eng
