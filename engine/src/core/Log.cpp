// The engine log. Worker threads (audio, game services) may log too, so every list is guarded.

#include "eng/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace eng {
namespace {

// Undrained lines are dropped oldest first past this many, so a long run without automation
// does not grow without bound.
constexpr size_t kMaxKeptLines = 10000;

struct LogState {
    std::mutex mutex;
    std::vector<std::string> history;
    std::vector<std::string> pending;
    bool toStderr = true;
};

// Never destroyed: worker threads (a sign-in finishing late) may still log while the process's
// static objects are being torn down.
LogState& state() {
    static LogState* s = new LogState;
    return *s;
}

void appendBounded(std::vector<std::string>& lines, const std::string& line) {
    if (lines.size() >= kMaxKeptLines) lines.erase(lines.begin(), lines.begin() + kMaxKeptLines / 2);
    lines.push_back(line);
}

std::string formatLine(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (needed < 0) return format;
    std::string line(static_cast<size_t>(needed), '\0');
    std::vsnprintf(line.data(), line.size() + 1, format, args);
    return line;
}

}  // namespace

void log(const char* format, ...) {
    if (!format) return;
    va_list args;
    va_start(args, format);
    std::string line = formatLine(format, args);
    va_end(args);

    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.toStderr) std::fprintf(stderr, "%s\n", line.c_str());
    appendBounded(s.history, line);
    appendBounded(s.pending, line);
}

std::vector<std::string> takeLogLines() {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    std::vector<std::string> lines;
    lines.swap(s.pending);
    return lines;
}

const std::vector<std::string>& logHistory() {
    return state().history;
}

void clearLog() {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.history.clear();
    s.pending.clear();
}

void setLogToStderr(bool on) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.toStderr = on;
}

}  // namespace eng
