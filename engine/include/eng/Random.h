// Uniform random numbers from one seedable generator (the --seed flag sets it).
#pragma once

#include <cstdint>

namespace eng {

void seedRandom(uint64_t seed);
// Uniform real in [0, 1).
float random01();
// Uniform real in [low, high).
float randomReal(float low, float high);
// Uniform integer in [low, high], both included.
int randomInt(int low, int high);

}  // namespace eng
