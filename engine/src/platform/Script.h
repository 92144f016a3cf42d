// Engine-internal: the automation script language, one command a line.
//
//   wait S | frames N | down X Y | move X Y | up X Y | tap X Y | drag X1 Y1 X2 Y2 [N]
//   key back | key other | background | foreground | dump [FILE] | quads [FILE] | screenshot FILE
//   quit
//
// '#' starts a comment; blank lines are ignored. Coordinates are scene coordinates in design
// points. FILE is the rest of the line, so it may hold spaces (but no NUL byte). A UTF-8
// byte-order mark at the start of the script is skipped.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "eng/Input.h"
#include "eng/Types.h"

namespace eng {

struct ScriptCommand {
    enum class Kind {
        Wait, Frames, Down, Move, Up, Tap, Drag, Key, Background, Foreground, Dump, Quads, Screenshot, Quit
    };

    static constexpr int kDefaultDragMoves = 10;

    Kind kind = Kind::Quit;
    int line = 0;
    double seconds = 0;  // wait
    long count = 0;      // frames; drag moves
    Vec2 from, to;       // down/move/up/tap use `from`; drag both
    Key key = Key::Back;
    std::string file;    // dump and quads (empty: standard output), screenshot
};

// One line: a command, nothing for a blank or comment line, or an error naming what is wrong
// (without the line number).
struct ParsedLine {
    std::optional<ScriptCommand> command;
    std::string error;
};
ParsedLine parseScriptLine(const std::string& text, int lineNumber);

// Script text as an error message quotes it: cut after `maxCharacters` ("..." follows),
// with control characters, bytes that are not UTF-8 and backslashes escaped ("\x1b", "\\"), so
// that neither a huge line nor a terminal escape sequence reaches the log whole.
// A line may be megabytes long: a message quotes this much of a word, or of a file name.
inline constexpr size_t kShownWordCharacters = 40;
inline constexpr size_t kShownPathCharacters = 240;
std::string shownInMessage(const std::string& text, size_t maxCharacters = kShownWordCharacters);

// A command is a few dozen characters and a file name a few thousand at most: a longer line is
// refused without reading on.
inline constexpr size_t kMaxScriptLineBytes = 64 * 1024;
// A script file is read whole before the run starts.
inline constexpr size_t kMaxScriptFileBytes = 64 * 1024 * 1024;

// Where commands come from: a whole file (a regular file or a pipe), checked before the run
// starts, or standard input, read a line at a time as the run goes.
class ScriptSource {
public:
    virtual ~ScriptSource() = default;
    // The next command; false at the end, or on an error (then `error` holds the message,
    // "script line N: ...").
    virtual bool next(ScriptCommand& command, std::string& error) = 0;
};

// Reads and checks the whole file. Null, with `error` set, when it cannot be read or holds a
// bad line.
std::unique_ptr<ScriptSource> openScriptFile(const std::string& path, std::string& error);
std::unique_ptr<ScriptSource> openScriptStream(std::FILE* stream);

}  // namespace eng
