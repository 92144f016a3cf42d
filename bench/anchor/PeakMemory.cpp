/*
 * Scans the status lines for the label; atol skips the blanks after it and stops at the unit.
 */
#include "PeakMemory.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace anchor {

long ownPeakKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

}  // namespace anchor
