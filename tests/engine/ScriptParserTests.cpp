// The script language line by line, and the two readers: what a line means, and what an error
// message shows of a bad one.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <thread>
#include <string>

#include "platform/Script.h"
#include "PlatformTestSupport.h"

using namespace eng;
using namespace platform_test;

namespace {

std::string errorOf(const std::string& line) {
    ParsedLine parsed = parseScriptLine(line, 1);
    EXPECT_FALSE(parsed.command) << "'" << line << "' should be refused";
    return parsed.error;
}

// Nothing a message shows may steer a terminal or forge a log line.
bool hasControlBytes(const std::string& text) {
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) return true;
    }
    return false;
}

TEST(ScriptParser, AnErrorQuotesTheBadWordEscaped) {
    struct Case {
        std::string line;
        std::string says;
    } cases[] = {
        {"jump\x1b[2J\x1b[31mred", "unknown command 'jump\\x1b[2J\\x1b[31mred'"},
        {"key \a", "unknown key '\\x07'"},
        {"frames \xff\xfe", "not '\\xff\\xfe'"},
        {"drag 1 2 3 4 x\xc2\x85", "not 'x\\xc2\\x85'"},  // U+0085, a C1 control
        {"wait 1\xe2\x80", "not '1\\xe2\\x80'"},          // a cut UTF-8 sequence
        {"key a\\x1b", "unknown key 'a\\\\x1b'"},
        {"\xeb\x8b\xa8\xea\xb3\x84 3", "unknown command '\xeb\x8b\xa8\xea\xb3\x84'"},  // Korean stays readable
        {"wait 1\x7f", "not '1\\x7f'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        std::string error = errorOf(c.line);
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_FALSE(hasControlBytes(error)) << error;
    }
}

TEST(ScriptParser, AHugeBadWordIsCutInTheMessage) {
    const std::string huge(10 * 1000 * 1000, '9');
    for (const std::string& line : {"wait " + huge, "frames " + huge + "x", huge, "key " + huge,
                                    "drag 1 2 3 4 " + huge}) {
        std::string error = errorOf(line);
        SCOPED_TRACE(error);
        EXPECT_LT(error.size(), 200u);
        EXPECT_NE(error.find(std::string(kShownWordCharacters, '9') + "...'"), std::string::npos);
    }
    // A cut never splits a character.
    std::string korean;
    for (int i = 0; i < 50; ++i) korean += "\xeb\x8b\xa8";
    std::string error = errorOf(korean);
    EXPECT_NE(error.find("'" + korean.substr(0, 3 * kShownWordCharacters) + "...'"), std::string::npos) << error;
}

// The system would take a file name only up to its NUL: another file would be written.
TEST(ScriptParser, AFileNameWithANulIsRefused) {
    for (const std::string& line : {std::string("dump state\0.json", 16), std::string("screenshot a\0b.png", 18)}) {
        std::string error = errorOf(line);
        EXPECT_NE(error.find("cannot hold a NUL byte"), std::string::npos) << error;
        EXPECT_NE(error.find("\\x00"), std::string::npos) << error;
    }
    ParsedLine plain = parseScriptLine("dump state 1.json", 1);
    ASSERT_TRUE(plain.command);
    EXPECT_EQ(plain.command->file, "state 1.json");
}

// Every blank that separates words also makes a line blank: a line of vertical tabs once reached
// the command word of a line without words.
TEST(ScriptParser, AnyBlankSeparatesWordsAndALineOfBlanksIsBlank) {
    for (const char* blank : {"\v", "\f", " \v\t\f\r", "\v# a comment", "\f\n"}) {
        ParsedLine parsed = parseScriptLine(blank, 1);
        EXPECT_FALSE(parsed.command);
        EXPECT_EQ(parsed.error, "");
    }
    ParsedLine tap = parseScriptLine("\vtap\f1\v2\f", 1);
    ASSERT_TRUE(tap.command) << tap.error;
    EXPECT_EQ(tap.command->kind, ScriptCommand::Kind::Tap);
    EXPECT_EQ(tap.command->from, Vec2(1, 2));
}

TEST(ScriptParser, WaitTakesAnyNumberOfSecondsInItsRange) {
    struct Case {
        const char* seconds;
        bool accepted;
    } cases[] = {
        {"1e-310", true},  // below the smallest normal double, but a number in range all the same
        {"4.9e-324", true}, {"1e-400", true}, {"0", true}, {"0.5", true}, {"86400", true},
        {"86400.001", false}, {"1e400", false}, {"-1e-310", false}, {"nan", false}, {"inf", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        ParsedLine parsed = parseScriptLine(std::string("wait ") + c.seconds, 1);
        EXPECT_EQ(parsed.command.has_value(), c.accepted) << parsed.error;
    }
}

// ---- the readers ------------------------------------------------------------------------------

std::string firstErrorOfStream(const std::string& text, int& commands) {
    std::FILE* stream = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    auto source = openScriptStream(stream);
    ScriptCommand command;
    std::string error;
    commands = 0;
    while (source->next(command, error)) ++commands;
    std::fclose(stream);
    return error;
}

std::string firstErrorOfFile(const std::string& text, int& commands) {
    TempFolder dir;
    writeText(dir / "script.txt", text);
    std::string error;
    auto source = openScriptFile(dir / "script.txt", error);
    commands = 0;
    if (!source) return error;
    ScriptCommand command;
    while (source->next(command, error)) ++commands;
    return error;
}

// Editors on some systems save UTF-8 with a byte-order mark in front.
TEST(ScriptParser, BothReadersSkipAByteOrderMarkAtTheStart) {
    const std::string bom = "\xef\xbb\xbf";
    struct Case {
        std::string script;
        int commands;    // when accepted
        const char* says;  // when refused
    } cases[] = {
        {bom + "frames 2\ntap 1 2\n", 2, nullptr},
        {bom + "# a comment\r\nframes 2\r\n", 1, nullptr},
        {bom + "\n", 0, nullptr},
        {"frames 2\n" + bom + "tap 1 2\n", 0, "script line 2: unknown command '\\xef\\xbb\\xbftap'"},
        {bom + bom + "frames 2\n", 0, "script line 1: unknown command '\\xef\\xbb\\xbfframes'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        for (auto read : {firstErrorOfStream, firstErrorOfFile}) {
            int commands = 0;
            std::string error = read(c.script, commands);
            if (c.says) {
                EXPECT_NE(error.find(c.says), std::string::npos) << error;
            } else {
                EXPECT_EQ(error, "");
                EXPECT_EQ(commands, c.commands);
            }
        }
    }
}

}  // namespace

// A line or a file without end (a device, a stream that never sends a line end) is refused after
// a bounded read, with a reason; a pipe is a script file like any other.
TEST(ScriptParser, BothReadersBoundALineAndTheFileReaderTakesOnlyFilesAndPipes) {
    const std::string longLine = "dump " + std::string(kMaxScriptLineBytes, 'x') + "\n";
    for (auto read : {firstErrorOfStream, firstErrorOfFile}) {
        int commands = 0;
        EXPECT_EQ("script line 2: longer than " + std::to_string(kMaxScriptLineBytes) + " bytes",
                  read("frames 1\n" + longLine, commands));
        const std::string fits = "dump " + std::string(kMaxScriptLineBytes - 5, 'x') + "\n";
        EXPECT_EQ("", read(fits, commands));
        EXPECT_EQ(1, commands);
    }

    std::FILE* endless = std::fopen("/dev/zero", "r");
    ASSERT_NE(endless, nullptr);
    int commands = 0;
    ScriptCommand command;
    std::string error;
    EXPECT_FALSE(openScriptStream(endless)->next(command, error));
    std::fclose(endless);
    EXPECT_EQ("script line 1: longer than " + std::to_string(kMaxScriptLineBytes) + " bytes", error);

    struct Case { std::string path; const char* says; };
    TempFolder dir;
    const Case refused[] = {
        {"/dev/zero", "could not read script /dev/zero: it is not a file or a pipe"},
        {"/dev/null", "it is not a file or a pipe"},
        {dir.path(), "it is a folder"},
        {dir / "missing.txt", "No such file or directory"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.path);
        error.clear();
        EXPECT_EQ(nullptr, openScriptFile(c.path, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }

    const std::string fifo = dir / "pipe";
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    std::thread writer([&fifo] { std::ofstream(fifo) << "frames 1\ntap 1 2\n"; });
    auto piped = openScriptFile(fifo, error);
    writer.join();
    ASSERT_NE(piped, nullptr) << error;
    while (piped->next(command, error)) ++commands;
    EXPECT_EQ(2, commands);
}
