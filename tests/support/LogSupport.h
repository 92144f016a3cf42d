// Questions about the engine's log history (eng::logHistory), for tests that check what was said.
#pragma once

#include <string>

namespace test_support {

// True when some line of the log holds `text`.
bool logContains(const std::string& text);
// The number of log lines that hold `text` somewhere.
int logLinesContaining(const std::string& text);
// The number of log lines that are exactly `text`.
int logLinesEqualTo(const std::string& text);

}  // namespace test_support
