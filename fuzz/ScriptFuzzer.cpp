// The automation script language: each line on its own, and the two readers over the whole
// input. A line is a command or an error, never both; an error message is short and holds no
// control character, whatever the line held.
#include <cstdio>
#include <string>

#include "FuzzSupport.h"
#include "platform/Script.h"

namespace {

// The longest message the parser builds around a quoted word or file name.
constexpr size_t kMaxMessage = 200 + 4 * eng::kShownPathCharacters;

void checkMessage(const std::string& message) {
    FUZZ_CHECK(message.size() <= kMaxMessage);
    for (unsigned char c : message) FUZZ_CHECK(c >= 0x20 && c != 0x7f);
}

void checkCommand(const eng::ScriptCommand& c) {
    FUZZ_CHECK(c.file.find('\0') == std::string::npos);
    FUZZ_CHECK(c.seconds >= 0 && c.count >= 0);
}

void parseEachLine(const std::string& text) {
    size_t start = 0;
    for (int line = 1; start <= text.size(); ++line) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        eng::ParsedLine parsed = eng::parseScriptLine(text.substr(start, end - start), line);
        FUZZ_CHECK(!(parsed.command && !parsed.error.empty()));
        if (parsed.command) checkCommand(*parsed.command);
        checkMessage(parsed.error);
        start = end + 1;
    }
}

void readAll(eng::ScriptSource& source) {
    eng::ScriptCommand command;
    std::string error;
    while (source.next(command, error)) checkCommand(command);
    checkMessage(error.substr(error.find(": ") == std::string::npos ? 0 : error.find(": ") + 2));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    parseEachLine(text);

    if (std::FILE* stream = fmemopen(const_cast<char*>(text.data()), text.size(), "r")) {
        readAll(*eng::openScriptStream(stream));
        std::fclose(stream);
    }
    std::string error;
    if (auto file = eng::openScriptFile(fuzz::Scratch::write("script.txt", data, size), error)) {
        readAll(*file);
    } else {
        checkMessage(error.substr(error.find(": ") == std::string::npos ? 0 : error.find(": ") + 2));
    }
    return 0;
}
