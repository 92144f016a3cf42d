// The engine log: one printf-style function. Lines go to standard error and to the automation
// log (the dump's "log" list). The game's fixed messages are passed through unchanged.
#pragma once

#include <string>
#include <vector>

namespace eng {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Lines logged since the last call (the automation dump drains them).
std::vector<std::string> takeLogLines();
// Every line logged since start-up or the last clearLog() (for tests).
const std::vector<std::string>& logHistory();
void clearLog();
// Silences standard error (tests that provoke many messages); the history still records.
void setLogToStderr(bool on);

}  // namespace eng
