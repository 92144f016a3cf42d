// A program the benchmarks start and watch from outside, as a player's system would run it: its
// standard input and output are pipes (a script in, dumps or answers out), its log goes nowhere,
// and what it costs is read from the kernel's own figures for its process, every thread included.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace bench {

class ChildProgram {
public:
    // The descriptor a child gets for --first-frame-fd when asked to tell of its first frame.
    static constexpr int kFirstFrameFd = 3;
    using Clock = std::chrono::steady_clock;

    // Starts args[0] with the benchmark's environment plus `extraEnvironment` ("NAME=VALUE").
    ChildProgram(const std::vector<std::string>& args, const std::vector<std::string>& extraEnvironment = {},
                 bool firstFramePipe = false);
    // A child still running is killed.
    ~ChildProgram();
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    bool started() const { return pid_ > 0; }
    // One line to its standard input; false once it has gone.
    bool send(const std::string& line);
    // The next line of its standard output, without the newline; nothing at its end or after
    // `timeoutSeconds`.
    std::optional<std::string> readLine(double timeoutSeconds = 300);
    // Milliseconds from the spawn to the first-frame line; nothing when it never came.
    std::optional<double> millisToFirstFrame(double timeoutSeconds = 60);
    // User and system time of the whole process so far, every thread (live or ended), in seconds.
    double cpuSeconds() const;
    // Its peak resident set so far (VmHWM), in kilobytes; 0 when it cannot be read.
    long peakKilobytes() const;
    // Closes its standard input and waits for it; its exit status, or -1 when it did not end
    // normally.
    int finish();

private:
    pid_t pid_ = -1;
    int input_ = -1, output_ = -1, firstFrame_ = -1;
    std::string buffered_;
    Clock::time_point spawned_;
};

// The median; 0 for no values.
double median(std::vector<double> values);

}  // namespace bench
