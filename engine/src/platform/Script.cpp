#include "platform/Script.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace eng {

namespace {

using Kind = ScriptCommand::Kind;

// Scripts come from people and tools; a wait this long is a mistake, not a test.
constexpr double kMaxWaitSeconds = 24 * 3600;
// 5184000; it caps the moves of a drag as well as the count of frames.
constexpr long kMaxFrames = 24L * 3600 * 60;

// The same blanks that split words (a line of only vertical tabs or form feeds is blank too).
constexpr const char* kBlanks = " \t\n\v\f\r";

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(kBlanks);
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(kBlanks);
    return s.substr(b, e - b + 1);
}

std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Characters that show nothing but change how text around them reads: zero-width ones, line
// separators, direction overrides and the byte-order mark.
bool isInvisibleFormat(char32_t c) {
    return (c >= 0x200b && c <= 0x200f) || (c >= 0x2028 && c <= 0x202e) || (c >= 0x2060 && c <= 0x206f) ||
           c == 0xfeff;
}

// Length of the valid UTF-8 sequence of a character other than a control one at `at`, else 0.
size_t utf8Length(const std::string& text, size_t at) {
    // Past the end this reads 0, which is no continuation byte, so a sequence cut off by the end
    // of the text fails without further bounds checks.
    auto byte = [&](size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
    auto continuation = [&](size_t i, unsigned lo = 0x80, unsigned hi = 0xbf) {
        return byte(i) >= lo && byte(i) <= hi;
    };
    const unsigned lead = byte(at);
    if (lead >= 0x20 && lead < 0x7f) return 1;
    if (lead == 0xc2) return continuation(at + 1, 0xa0) ? 2 : 0;  // C2 80..9F are the C1 controls
    if (lead > 0xc2 && lead <= 0xdf) return continuation(at + 1) ? 2 : 0;
    if (lead >= 0xe0 && lead <= 0xef) {
        // After E0 a second byte below A0 would be an overlong form, and after ED one above 9F
        // would be a surrogate; neither is valid UTF-8.
        const bool second = lead == 0xe0   ? continuation(at + 1, 0xa0)
                            : lead == 0xed ? continuation(at + 1, 0x80, 0x9f)
                                           : continuation(at + 1);
        return second && continuation(at + 2) ? 3 : 0;
    }
    // F0 needs 90 or more to rule out overlong forms, and F4 stops at 8F because U+10FFFF is the
    // last code point.
    if (lead >= 0xf0 && lead <= 0xf4) {
        const bool second = lead == 0xf0   ? continuation(at + 1, 0x90)
                            : lead == 0xf4 ? continuation(at + 1, 0x80, 0x8f)
                                           : continuation(at + 1);
        return second && continuation(at + 2) && continuation(at + 3) ? 4 : 0;
    }
    return 0;
}

// Length of the UTF-8 sequence of a visible character at `at`, or 0 for a byte that is a
// control character (C0, DEL, C1), an invisible format character or not part of valid UTF-8.
size_t printableLength(const std::string& text, size_t at) {
    const size_t length = utf8Length(text, at);
    // The characters isInvisibleFormat knows all take three bytes in UTF-8, so other lengths need
    // no decoding.
    if (length != 3) return length;
    const auto byte = [&](size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(text[at + i])); };
    // E2 80 8B gives 0x2000 | 0 | 0x0b = 0x200b, a zero-width space, and so a length of 0.
    const char32_t c = ((byte(0) & 0x0f) << 12) | ((byte(1) & 0x3f) << 6) | (byte(2) & 0x3f);
    return isInvisibleFormat(c) ? 0 : length;
}

// The whole text must be one finite number: "1.5s" fails because strtod stops at the 's', and
// "inf" or "nan" because of isfinite. `out` is written even when the result is false.
bool toDouble(const std::string& text, double& out) {
    errno = 0;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // A value too small for a normal double (1e-310) underflows: that is still the number meant,
    // not an error. Overflow gives infinity and is refused below.
    const bool rangeOk = errno == 0 || (errno == ERANGE && std::fabs(out) < 1.0);
    return !text.empty() && end == text.c_str() + text.size() && rangeOk && std::isfinite(out);
}

bool toCount(const std::string& text, long& out) {
    errno = 0;
    char* end = nullptr;
    // strtol would take a sign or leading blanks; asking for a digit first refuses "-5" and "+5".
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0]))) return false;
    out = std::strtol(text.c_str(), &end, 10);
    return end == text.c_str() + text.size() && errno == 0;
}

// The system takes a file name up to its first NUL byte, so a name holding one would quietly
// name another file.
bool isFileName(const std::string& name, std::string& error) {
    if (name.find('\0') == std::string::npos) return true;
    error = "a file name cannot hold a NUL byte: '" + shownInMessage(name, kShownPathCharacters) + "'";
    return false;
}

// Argument checks for one split line. Each check that fails writes the message into the
// ParsedLine's error through the reference, so parseScriptLine can return its result as it stands.
struct Parser {
    const std::vector<std::string>& w;
    std::string& error;

    bool arity(size_t least, size_t most, const char* form) {
        // The command word is not counted. The subtraction needs at least one word, which holds
        // because blank lines return before the split.
        size_t n = w.size() - 1;
        if (n >= least && n <= most) return true;
        error = std::string("expected '") + form + "'";
        return false;
    }
    // Reads two words without a bounds check, so arity must have passed first. `p` changes only
    // when both numbers parse.
    bool point(size_t at, Vec2& p, const char* form) {
        double x = 0, y = 0;
        if (toDouble(w[at], x) && toDouble(w[at + 1], y)) {
            p = Vec2(static_cast<float>(x), static_cast<float>(y));
            return true;
        }
        error = std::string("coordinates must be numbers: '") + form + "'";
        return false;
    }
};

}  // namespace

std::string shownInMessage(const std::string& text, size_t maxCharacters) {
    std::string shown;
    size_t at = 0;
    // The limit counts characters of the source, not of the output: with a limit of 2, 'a', an
    // escape byte and 'b' come out as "a\x1b...".
    for (size_t characters = 0; at < text.size() && characters < maxCharacters; ++characters) {
        const size_t length = printableLength(text, at);
        // Tested before the length, since a backslash is printable and would otherwise be copied
        // undoubled.
        if (text[at] == '\\') {
            shown += "\\\\";  // doubled, so that "\x1b" in a message always stands for one byte
            ++at;
        } else if (length > 0) {
            shown.append(text, at, length);
            at += length;
        } else {
            // Room for the backslash, the 'x', two hex digits and the closing NUL.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(text[at]));
            shown += escaped;
            ++at;
        }
    }
    if (at < text.size()) shown += "...";
    return shown;
}

ParsedLine parseScriptLine(const std::string& rawText, int lineNumber) {
    ParsedLine result;
    std::string text = trim(rawText.substr(0, rawText.find('#')));
    if (text.empty()) return result;
    std::vector<std::string> w = words(text);
    Parser p{w, result.error};
    ScriptCommand c;
    c.line = lineNumber;
    const std::string& name = w[0];
    // Everything after the command word, spaces kept.
    std::string rest = trim(text.substr(name.size()));

    if (name == "wait") {
        c.kind = Kind::Wait;
        if (!p.arity(1, 1, "wait SECONDS")) return result;
        if (!toDouble(w[1], c.seconds) || c.seconds < 0 || c.seconds > kMaxWaitSeconds) {
            result.error = "wait needs a number of seconds from 0 to " +
                           std::to_string(static_cast<long>(kMaxWaitSeconds)) + ", not '" +
                           shownInMessage(w[1]) + "'";
            return result;
        }
    } else if (name == "frames") {
        c.kind = Kind::Frames;
        if (!p.arity(1, 1, "frames N")) return result;
        if (!toCount(w[1], c.count) || c.count > kMaxFrames) {
            result.error = "frames needs a whole number from 0 to " + std::to_string(kMaxFrames) +
                           ", not '" + shownInMessage(w[1]) + "'";
            return result;
        }
    } else if (name == "down" || name == "move" || name == "up" || name == "tap") {
        c.kind = name == "down" ? Kind::Down : name == "move" ? Kind::Move : name == "up" ? Kind::Up : Kind::Tap;
        std::string form = name + " X Y";
        if (!p.arity(2, 2, form.c_str()) || !p.point(1, c.from, form.c_str())) return result;
    } else if (name == "drag") {
        c.kind = Kind::Drag;
        const char* form = "drag X1 Y1 X2 Y2 [MOVES]";
        if (!p.arity(4, 5, form) || !p.point(1, c.from, form) || !p.point(3, c.to, form)) return result;
        c.count = ScriptCommand::kDefaultDragMoves;
        if (w.size() == 6 && (!toCount(w[5], c.count) || c.count < 1 || c.count > kMaxFrames)) {
            result.error =
                "drag needs a whole number of moves of at least 1, not '" + shownInMessage(w[5]) + "'";
            return result;
        }
    } else if (name == "key") {
        c.kind = Kind::Key;
        if (!p.arity(1, 1, "key back|other")) return result;
        if (w[1] == "back") {
            c.key = Key::Back;
        } else if (w[1] == "other") {
            c.key = Key::Other;
        } else {
            result.error = "unknown key '" + shownInMessage(w[1]) + "' (expected back or other)";
            return result;
        }
    } else if (name == "background" || name == "foreground") {
        c.kind = name == "background" ? Kind::Background : Kind::Foreground;
        if (!p.arity(0, 0, name.c_str())) return result;
    } else if (name == "dump" || name == "quads") {
        c.kind = name == "dump" ? Kind::Dump : Kind::Quads;
        if (!isFileName(rest, result.error)) return result;
        c.file = rest;
    } else if (name == "screenshot") {
        c.kind = Kind::Screenshot;
        if (rest.empty()) {
            result.error = "expected 'screenshot FILE'";
            return result;
        }
        if (!isFileName(rest, result.error)) return result;
        c.file = rest;
    } else if (name == "quit") {
        c.kind = Kind::Quit;
        if (!p.arity(0, 0, "quit")) return result;
    } else {
        result.error = "unknown command '" + shownInMessage(name) + "'";
        return result;
    }
    result.command = c;
    return result;
}

namespace {

std::string lineError(int line, const std::string& what) {
    return "script line " + std::to_string(line) + ": " + what;
}

// Some editors start a UTF-8 file with a byte-order mark; it is no part of the first command.
void dropByteOrderMark(std::string& firstLine) {
    static constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
    // The array's size includes the closing NUL, so one less is erased: the three bytes of the
    // mark.
    if (firstLine.rfind(kByteOrderMark, 0) == 0) firstLine.erase(0, sizeof kByteOrderMark - 1);
}

// Hands out commands that openScriptFile has already checked, so next never reports an error and
// false just means the end.
class ListedScript final : public ScriptSource {
public:
    explicit ListedScript(std::vector<ScriptCommand> commands) : commands_(std::move(commands)) {}
    bool next(ScriptCommand& command, std::string&) override {
        if (at_ >= commands_.size()) return false;
        command = commands_[at_++];
        return true;
    }

private:
    std::vector<ScriptCommand> commands_;
    size_t at_ = 0;
};

// Reads one line of at most kMaxScriptLineBytes; a longer one is an error, and nothing past the
// limit is read, so an endless line (a device, a stream without line ends) costs no more.
enum class LineRead { Line, End, TooLong, Failed };

LineRead readScriptLine(std::FILE* stream, std::string& text) {
    text.clear();
    int c;
    while ((c = std::fgetc(stream)) != EOF) {
        if (c == '\n') return LineRead::Line;
        if (text.size() == kMaxScriptLineBytes) return LineRead::TooLong;
        text += static_cast<char>(c);
    }
    if (std::ferror(stream)) return LineRead::Failed;
    return text.empty() ? LineRead::End : LineRead::Line;
}

std::string tooLongError(int line) {
    return lineError(line, "longer than " + std::to_string(kMaxScriptLineBytes) + " bytes");
}

class StreamScript final : public ScriptSource {
public:
    explicit StreamScript(std::FILE* stream) : stream_(stream) {}
    bool next(ScriptCommand& command, std::string& error) override {
        std::string text;
        for (;;) {
            const LineRead read = readScriptLine(stream_, text);
            if (read == LineRead::End) return false;
            ++line_;
            if (read == LineRead::TooLong) {
                error = tooLongError(line_);
                return false;
            }
            if (read == LineRead::Failed) {
                error = lineError(line_, std::string("could not be read: ") + std::strerror(errno));
                return false;
            }
            if (line_ == 1) dropByteOrderMark(text);
            ParsedLine parsed = parseScriptLine(text, line_);
            if (!parsed.error.empty()) {
                error = lineError(line_, parsed.error);
                return false;
            }
            if (parsed.command) {
                command = *parsed.command;
                return true;
            }
        }
    }

private:
    std::FILE* stream_;
    int line_ = 0;
};

// Closes the file when the reader is done with it.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Why the opened file is no script to read whole: empty for a regular file or a pipe.
std::string refusedKind(std::FILE* file) {
    struct stat st;
    if (::fstat(fileno(file), &st) != 0) return std::strerror(errno);
    if (S_ISDIR(st.st_mode)) return "it is a folder";
    // A device such as /dev/zero would be read without end before the run could start.
    if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode)) return "it is not a file or a pipe";
    return {};
}

}  // namespace

std::unique_ptr<ScriptSource> openScriptFile(const std::string& path, std::string& error) {
    std::unique_ptr<std::FILE, FileCloser> in(std::fopen(path.c_str(), "re"));
    if (!in) {
        error = "could not read script " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    if (std::string kind = refusedKind(in.get()); !kind.empty()) {
        error = "could not read script " + path + ": " + kind;
        return nullptr;
    }
    std::vector<ScriptCommand> commands;
    std::string text;
    size_t total = 0;
    for (int line = 1;; ++line) {
        const LineRead read = readScriptLine(in.get(), text);
        if (read == LineRead::End) break;
        if (read == LineRead::TooLong) {
            error = tooLongError(line);
            return nullptr;
        }
        if (read == LineRead::Failed) {
            error = "could not read script " + path + ": " + std::strerror(errno);
            return nullptr;
        }
        // The whole script is read before the run; a pipe that never ends would fill the memory.
        total += text.size() + 1;
        if (total > kMaxScriptFileBytes) {
            error = "could not read script " + path + ": longer than " + std::to_string(kMaxScriptFileBytes) +
                    " bytes (give a longer one on standard input, '--script -')";
            return nullptr;
        }
        if (line == 1) dropByteOrderMark(text);
        ParsedLine parsed = parseScriptLine(text, line);
        if (!parsed.error.empty()) {
            error = lineError(line, parsed.error);
            return nullptr;
        }
        if (parsed.command) commands.push_back(*parsed.command);
    }
    return std::make_unique<ListedScript>(std::move(commands));
}

// Nothing is read yet, so a bad first line shows only at the first call of next.
std::unique_ptr<ScriptSource> openScriptStream(std::FILE* stream) {
    return std::make_unique<StreamScript>(stream);
}

}  // namespace eng
