/*
 * Each count walks the whole log history afresh and adds one per matching line, so a line that
 * holds the text twice counts once.
 */
#include "LogSupport.h"

#include "eng/Log.h"

namespace test_support {

bool logContains(const std::string& text) { return logLinesContaining(text) > 0; }

int logLinesContaining(const std::string& text) {
    int count = 0;
    for (const std::string& line : eng::logHistory()) count += line.find(text) != std::string::npos;
    return count;
}

int logLinesEqualTo(const std::string& text) {
    int count = 0;
    for (const std::string& line : eng::logHistory()) count += line == text;
    return count;
}

}  // namespace test_support
