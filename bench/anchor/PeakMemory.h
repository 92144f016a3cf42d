// The peak resident set the memory figures compare, read the same way in every program.
#pragma once

namespace anchor {

// The process's own peak resident set in kilobytes (VmHWM in /proc/self/status); 0 when unknown.
long ownPeakKilobytes();

}  // namespace anchor
