/*
 * Runs a program as a child process and measures it from outside, over pipes and /proc. The
 * constructor starts it and notes the time, from which the wait for the first frame is measured;
 * send and readLine then exchange text lines over its stdin and stdout. CPU time and peak memory
 * are looked up by pid, so they have to be read before finish, which reaps the child and forgets
 * the pid. The destructor kills a child that was never finished.
 */
#include "ChildProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

extern char** environ;

namespace bench {

namespace {

// Waits until `fd` can be read or the time is up.
bool readable(int fd, double timeoutSeconds) {
    // A closed write end counts as readable too: poll reports the hang-up, and the caller's read
    // then returns 0.
    pollfd entry{fd, POLLIN, 0};
    return ::poll(&entry, 1, static_cast<int>(timeoutSeconds * 1000)) > 0;
}

}  // namespace

ChildProgram::ChildProgram(const std::vector<std::string>& args, const std::vector<std::string>& extraEnvironment,
                           bool firstFramePipe) {
    int in[2], out[2], frame[2] = {-1, -1};
    // Close-on-exec keeps the parent's ends out of the child, where a copy of in[1] would stop its
    // stdin from ever ending. The dup2 copies below lose the flag and survive the exec.
    if (::pipe2(in, O_CLOEXEC) != 0) return;
    if (::pipe2(out, O_CLOEXEC) != 0 || (firstFramePipe && ::pipe2(frame, O_CLOEXEC) != 0)) {
        ::close(in[0]);
        ::close(in[1]);
        return;
    }
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) envStrings.emplace_back(*e);
    for (const std::string& extra : extraEnvironment) {
        // The '=' stays in the prefix, so "A=1" replaces "A=0" but leaves "AB=0" alone.
        const std::string name = extra.substr(0, extra.find('=') + 1);
        std::erase_if(envStrings, [&name](const std::string& s) { return s.rfind(name, 0) == 0; });
        envStrings.push_back(extra);
    }
    std::vector<char*> env, argv;
    // These pointers lead into envStrings, which must not change from here until the spawn.
    for (std::string& s : envStrings) env.push_back(s.data());
    env.push_back(nullptr);
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (firstFramePipe) posix_spawn_file_actions_adddup2(&actions, frame[1], kFirstFrameFd);
    // Taken before the spawn, so the cost of starting the process counts towards the first frame.
    spawned_ = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data()) == 0) pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    // If the parent kept a write end, a child's exit would look like a timeout instead of end of
    // file.
    if (firstFramePipe) ::close(frame[1]);
    input_ = in[1];
    output_ = out[0];
    firstFrame_ = frame[0];
    // A child that has gone must not end the benchmark with SIGPIPE.
    ::signal(SIGPIPE, SIG_IGN);
}

ChildProgram::~ChildProgram() {
    // finish sets pid_ to -1, and kill with -1 would signal every process it may reach.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    for (int fd : {input_, output_, firstFrame_})
        if (fd >= 0) ::close(fd);
}

bool ChildProgram::send(const std::string& line) {
    if (input_ < 0) return false;
    const std::string text = line + "\n";
    size_t written = 0;
    // A pipe may take only part of the text at once.
    while (written < text.size()) {
        const ssize_t n = ::write(input_, text.data() + written, text.size() - written);
        if (n <= 0) return false;
        written += static_cast<size_t>(n);
    }
    return true;
}

std::optional<std::string> ChildProgram::readLine(double timeoutSeconds) {
    // One deadline covers the whole call, however many reads a line needs.
    const auto deadline = Clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (true) {
        // One read may bring several lines: after "a\nb\nc", two calls return a and b, while c
        // stays buffered until its newline arrives.
        const size_t end = buffered_.find('\n');
        if (end != std::string::npos) {
            std::string line = buffered_.substr(0, end);
            buffered_.erase(0, end + 1);
            return line;
        }
        const double left = std::chrono::duration<double>(deadline - Clock::now()).count();
        if (output_ < 0 || left <= 0 || !readable(output_, left)) return std::nullopt;
        char chunk[65536];
        const ssize_t n = ::read(output_, chunk, sizeof chunk);
        if (n <= 0) return std::nullopt;
        buffered_.append(chunk, static_cast<size_t>(n));
    }
}

std::optional<double> ChildProgram::millisToFirstFrame(double timeoutSeconds) {
    if (firstFrame_ < 0 || !readable(firstFrame_, timeoutSeconds)) return std::nullopt;
    const auto told = Clock::now();
    char line[32];
    if (::read(firstFrame_, line, sizeof line) <= 0) return std::nullopt;
    return std::chrono::duration<double, std::milli>(told - spawned_).count();
}

double ChildProgram::cpuSeconds() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The program's name, in brackets, may hold spaces: the fields are counted after it.
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    // Skips ") ", so the first field read is number 3.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double utime = 0, stime = 0;
    // Fields 3 to 15 of proc(5): utime is the 14th, stime the 15th.
    for (int index = 3; index <= 15 && fields >> field; ++index) {
        if (index == 14) utime = std::stod(field);
        if (index == 15) stime = std::stod(field);
    }
    // Clock ticks to seconds: at 100 ticks per second, 150 + 50 gives 2.0.
    return (utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

long ChildProgram::peakKilobytes() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// Closing stdin is the child's signal to end; the wait has no time limit. Gives -1 when there is
// no child or it did not exit normally.
int ChildProgram::finish() {
    if (input_ >= 0) ::close(input_);
    input_ = -1;
    if (pid_ <= 0) return -1;
    int status = 0;
    const pid_t waited = ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return waited > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // For 1, 2, 3, 4 middle is 2, and the result (2 + 3) / 2 = 2.5.
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace bench
