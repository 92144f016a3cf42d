/*
 * Turns the program's arguments into a RunOptions or a single error message, and writes the
 * matching help text. Parser and help walk the same static table, whose rows hold a flag's name,
 * the name of its value and the code that checks and stores it. Parsing goes from left to right
 * and stops at the first argument it cannot accept. Options stored before that point stay in the
 * result, so a caller looks at the error before using them.
 */
#include "platform/CommandLine.h"

#include <cctype>
#include <charconv>
#include <functional>

namespace eng {

namespace {

// Larger frames than this are a typing mistake, not a screen.
constexpr int kMaxFrameSide = 16384;

// Takes plain decimal digits only, and the whole text has to be the number.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    // from_chars would accept a leading '-' for the signed types, so refusing it here is what
    // makes "--frames -5" a bad value.
    if (text.empty() || text[0] == '+' || text[0] == '-') return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // "10x" parses as 10 but leaves `end` at the 'x', so it is refused. A number too large for T
    // comes back with an error code and leaves `out` as it was.
    return ec == std::errc() && end == text.data() + text.size();
}

bool parseFrameSize(const std::string& text, int& width, int& height) {
    size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    // "640x" gives an empty second part and "1x2x3" gives "2x3"; parseNumber refuses both. The
    // zero test is needed because parseNumber lets 0 through.
    return parseNumber(text.substr(0, x), width) && parseNumber(text.substr(x + 1), height) &&
           width > 0 && height > 0 && width <= kMaxFrameSide && height <= kMaxFrameSide;
}

// One part of a language code: letters, digits, '_' and '-', at least one.
bool isCodePart(const std::string& part) {
    if (part.empty()) return false;
    for (unsigned char c : part) {
        if (!std::isalnum(c) && c != '_' && c != '-') return false;
    }
    return true;
}

// A language of two or three letters, then an optional region or script ("ko", "pt_BR",
// "zh-Hant"), then, as in the system's locale names, an optional codeset and modifier
// ("ko_KR.UTF-8", "sr_RS@latin", "ko_KR.UTF-8@dict").
bool isLanguageCode(const std::string& text) {
    const size_t modifierAt = text.find('@');
    // The modifier is cut off before the codeset is looked for. "ko_KR.UTF-8@dict" gives the
    // locale "ko_KR.UTF-8", the name "ko_KR", the codeset "UTF-8" and the modifier "dict". When a
    // separator is missing, npos makes substr keep the whole text.
    const std::string locale = text.substr(0, modifierAt);
    const size_t codesetAt = locale.find('.');
    const std::string name = locale.substr(0, codesetAt);
    size_t letters = 0;
    while (letters < name.size() && std::isalpha(static_cast<unsigned char>(name[letters]))) ++letters;
    if (letters < 2 || letters > 3) return false;
    if (letters < name.size()) {
        if (name[letters] != '_' && name[letters] != '-') return false;
        // A separator has to be followed by something: "ko_" leaves an empty part, which
        // isCodePart refuses.
        if (!isCodePart(name.substr(letters + 1))) return false;
    }
    if (codesetAt != std::string::npos && !isCodePart(locale.substr(codesetAt + 1))) return false;
    if (modifierAt != std::string::npos && !isCodePart(text.substr(modifierAt + 1))) return false;
    return true;
}

// One row of the table. A non-null valueName makes the parser demand a value, and the same text
// appears in the help and in error messages. For a switch, `apply` receives an empty string.
struct FlagSpec {
    const char* name;
    const char* valueName;  // null for a switch
    const char* description;
    // Stores the value; false when it is not acceptable.
    std::function<bool(RunOptions&, const std::string&)> apply;
};

const std::vector<FlagSpec>& flagTable() {
    // Built on the first call and kept until the program ends, so the row pointers that findFlag
    // hands out stay valid.
    static const std::vector<FlagSpec> table = {
        {"--window", "WxH", "frame size in pixels (default 360x640)",
         [](RunOptions& o, const std::string& v) { return parseFrameSize(v, o.frameWidth, o.frameHeight); }},
        {"--headless", nullptr, "no window: offscreen drawing, silent audio, fixed 1/60 s steps",
         [](RunOptions& o, const std::string&) { return o.headless = true; }},
        {"--script", "FILE", "run automation commands from FILE ('-' reads standard input)",
         [](RunOptions& o, const std::string& v) { o.script = v; return !v.empty(); }},
        {"--frames", "N", "stop after N frames",
         [](RunOptions& o, const std::string& v) {
             // Parsed into a local first, so the optional stays empty unless the whole value is
             // good. The seed and the descriptor below do the same.
             long n = 0;
             if (!parseNumber(v, n)) return false;
             o.frames = n;
             return true;
         }},
        {"--lang", "CODE", "device language (ko, en, ja, ...)",
         [](RunOptions& o, const std::string& v) { o.language = v; return isLanguageCode(v); }},
        {"--data-dir", "DIR", "the player's data folder (default $XDG_DATA_HOME/isopath)",
         [](RunOptions& o, const std::string& v) { o.dataFolder = v; return !v.empty(); }},
        {"--res-root", "DIR", "the folder that holds res/ (default: the program's folder)",
         [](RunOptions& o, const std::string& v) { o.resourceRoot = v; return !v.empty(); }},
        {"--seed", "N", "seed of the random generator",
         [](RunOptions& o, const std::string& v) {
             uint64_t n = 0;
             if (!parseNumber(v, n)) return false;
             o.seed = n;
             return true;
         }},
        {"--first-frame-fd", "FD", "write a line to the open file descriptor FD once the first frame is shown",
         [](RunOptions& o, const std::string& v) {
             int fd = 0;
             if (!parseNumber(v, fd)) return false;
             o.firstFrameFd = fd;
             return true;
         }},
        {"--help", nullptr, "show this help and exit",
         [](RunOptions& o, const std::string&) { return o.help = true; }},
        {"--version", nullptr, "show the version and exit",
         [](RunOptions& o, const std::string&) { return o.version = true; }},
    };
    return table;
}

const FlagSpec* findFlag(const std::string& name) {
    for (const FlagSpec& f : flagTable()) {
        if (name == f.name) return &f;
    }
    return nullptr;
}

}  // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args, const FlagList& extraFlags) {
    ParsedCommandLine result;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        size_t eq = arg.find('=');
        std::string name = arg.substr(0, eq);
        // The name is the part before the first '=', so "--frames=10" looks up "--frames". An
        // argument without the leading "--" skips the table.
        const FlagSpec* spec = arg.rfind("--", 0) == 0 ? findFlag(name) : nullptr;
        if (!spec) {
            bool extra = false;
            // The app's flags are compared with the whole argument, so one written with "=value"
            // does not match. The table is searched first and wins when a name is in both.
            for (const auto& [flag, description] : extraFlags) extra = extra || flag == arg;
            if (extra) {
                result.options.extraFlags.push_back(arg);
                continue;
            }
            result.error = "unknown option '" + arg + "'";
            return result;
        }
        std::string value;
        if (spec->valueName) {
            if (eq != std::string::npos) {
                // Only the first '=' splits, so the value may contain more of them. It may also be
                // empty, which is left to `apply` to judge.
                value = arg.substr(eq + 1);
            } else if (i + 1 < args.size()) {
                // Moving `i` on here keeps the loop from reading the value as the next option.
                value = args[++i];
            } else {
                result.error = std::string(spec->name) + " needs a value (" + spec->valueName + ")";
                return result;
            }
        } else if (eq != std::string::npos) {
            result.error = std::string(spec->name) + " takes no value";
            return result;
        }
        // Every switch's `apply` returns true, so a failure comes from a flag with a value, and
        // valueName is not null in the message below. A new switch has to keep to this.
        if (!spec->apply(result.options, value)) {
            result.error = "bad value '" + value + "' for " + spec->name + " (expected " +
                           spec->valueName + ")";
            return result;
        }
    }
    return result;
}

std::string usageText(const FlagList& extraFlags) {
    constexpr size_t kColumn = 20;
    auto line = [&](std::string left, const std::string& description) {
        left = "  " + left;
        // Descriptions start at column 20 with at least two spaces before them. "  --window WxH"
        // is 14 characters and gets 6 spaces; "  --first-frame-fd FD" is 21, so its description
        // goes on a line of its own.
        if (left.size() + 2 > kColumn) return left + "\n" + std::string(kColumn, ' ') + description + "\n";
        return left + std::string(kColumn - left.size(), ' ') + description + "\n";
    };
    std::string text = "Usage: isopath [options]\n\nOptions:\n";
    for (const FlagSpec& f : flagTable()) {
        std::string left = f.name;
        if (f.valueName) left += std::string(" ") + f.valueName;
        text += line(left, f.description);
    }
    for (const auto& [flag, description] : extraFlags) text += line(flag, description);
    text += "\nScript commands, the dump and these flags: docs/automation.md\n";
    return text;
}

}  // namespace eng
