// The settings store: typed values, persistence, crash safety and unreadable files.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TempFolder.h"
#include "eng/Log.h"
#include "eng/Settings.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = dir.path();
        clearLog();
        setLogToStderr(false);
    }
    void TearDown() override { setLogToStderr(true); }
    std::string file() const { return folder + "/settings.xml"; }
    void writeFile(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // A case of a table: no copies of earlier cases, an empty log, and `content` as the file.
    void startWithFile(const std::string& content) {
        for (const fs::path& p : corruptCopies()) fs::remove(p);
        clearLog();
        writeFile(file(), content);
    }
    std::set<std::string> namesInFolder() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
        return names;
    }
    std::vector<fs::path> corruptCopies() const {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(folder)) {
            if (e.path().filename().string().starts_with("settings.xml.corrupt-")) found.push_back(e.path());
        }
        return found;
    }
    test_support::TempFolder dir{"settings"};
    std::string folder;
};

}  // namespace

TEST_F(SettingsTest, ValuesSurviveAReopen) {
    {
        Settings s;
        ASSERT_TRUE(s.open(folder));
        s.setBool("ENABLE_SFX", false);
        s.setInt("SAVED_LEVEL", 42);
        s.setInt("NEGATIVE", -7);
        s.setFloat("VOLUME", 0.3f);
        // Covers what XML text easily loses: spaces at both ends, characters that need escaping,
        // and letters outside ASCII.
        s.setString("NAME", "  <tiles> & \"paths\" 한글 ");
        s.setString("EMPTY", "");
    }
    Settings s;
    ASSERT_TRUE(s.open(folder));
    EXPECT_FALSE(s.getBool("ENABLE_SFX", true));
    EXPECT_EQ(42, s.getInt("SAVED_LEVEL", 0));
    EXPECT_EQ(-7, s.getInt("NEGATIVE", 0));
    // Compared exactly on purpose: 0.3f has no exact binary form, so the stored text must carry
    // enough digits to give back the same float.
    EXPECT_EQ(0.3f, s.getFloat("VOLUME", 0));
    EXPECT_EQ("  <tiles> & \"paths\" 한글 ", s.getString("NAME", ""));
    // An empty string is a value of its own and not a missing key, so the default must not come
    // back.
    EXPECT_EQ("", s.getString("EMPTY", "default"));
    EXPECT_TRUE(s.has("EMPTY"));
    EXPECT_EQ(6u, s.all().size());
    EXPECT_TRUE(logHistory().empty());
}

TEST_F(SettingsTest, ReadsGiveTheDefaultForMissingKeysAndOtherTypes) {
    Settings s;  // not opened: in memory only
    s.setInt("LEVEL", 3);
    s.setBool("FLAG", true);
    EXPECT_EQ(9, s.getInt("MISSING", 9));
    // LEVEL holds the int 3, which is not turned into a bool, nor widened to a float on the next
    // line; each read gives the default it was passed.
    EXPECT_TRUE(s.getBool("LEVEL", true));
    EXPECT_EQ(1.5f, s.getFloat("LEVEL", 1.5f));
    EXPECT_EQ("d", s.getString("FLAG", "d"));
    EXPECT_EQ(4, s.getInt("FLAG", 4));
    EXPECT_EQ("", s.filePath());
    EXPECT_FALSE(fs::exists(file()));
}

TEST_F(SettingsTest, UnreadableFileIsMovedAsideAndLogged) {
    struct Case { const char* what; std::string content; };
    const Case cases[] = {
        {"broken XML", "<settings><entry key=\"A\" type=\"int\">1</entr"},
        {"not a settings file", "<?xml version=\"1.0\"?><preferences/>"},
        {"binary garbage", std::string("\x00\xff\x13garbage", 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startWithFile(c.content);

        Settings s;
        ASSERT_TRUE(s.open(folder));
        EXPECT_TRUE(s.all().empty());
        EXPECT_EQ(7, s.getInt("A", 7));
        std::vector<fs::path> moved = corruptCopies();
        ASSERT_EQ(1u, moved.size());
        EXPECT_EQ(c.content, readFile(moved[0].string()));
        EXPECT_FALSE(fs::exists(file()));
        ASSERT_EQ(1u, logHistory().size());
        const std::string& line = logHistory()[0];
        EXPECT_TRUE(line.starts_with("Settings file " + file() + " could not be read (")) << line;
        EXPECT_NE(std::string::npos, line.find("); moved to " + moved[0].string() + ", starting from defaults")) << line;

        // The store works on and writes a fresh file.
        s.setInt("A", 1);
        Settings again;
        ASSERT_TRUE(again.open(folder));
        EXPECT_EQ(1, again.getInt("A", 0));
    }
}

TEST_F(SettingsTest, AMovedAsideFileIsNeverOverwritten) {
    // The rounds follow each other at once, so the names of the copies must differ even for files
    // damaged within the same moment; a repeated name would lose an earlier content.
    for (int round = 0; round < 3; ++round) {
        writeFile(file(), "broken " + std::to_string(round));
        Settings s;
        ASSERT_TRUE(s.open(folder));
    }
    std::vector<fs::path> moved = corruptCopies();
    ASSERT_EQ(3u, moved.size());
    std::set<std::string> contents;
    for (const fs::path& p : moved) contents.insert(readFile(p.string()));
    EXPECT_EQ((std::set<std::string>{"broken 0", "broken 1", "broken 2"}), contents);
}

TEST_F(SettingsTest, BadEntriesAreSkippedAndTheFileIsKept) {
    const std::string content =
        "<settings><entry key=\"GOOD\" type=\"int\">5</entry>"
        "<entry key=\"BAD\" type=\"int\">five</entry>"
        "<entry key=\"ODD\" type=\"colour\">red</entry></settings>";
    writeFile(file(), content);
    Settings s;
    ASSERT_TRUE(s.open(folder));
    EXPECT_EQ(5, s.getInt("GOOD", 0));
    EXPECT_FALSE(s.has("BAD"));
    std::vector<fs::path> copies = corruptCopies();
    ASSERT_EQ(1u, copies.size());
    EXPECT_EQ(content, readFile(copies[0].string()));
    ASSERT_EQ(1u, logHistory().size());
    // Both faults share one log line, with the keys in file order: BAD has a known type but text
    // that is no number, ODD has an unknown type.
    EXPECT_NE(std::string::npos, logHistory()[0].find("\"BAD\", \"ODD\"")) << logHistory()[0];
}

// A writer killed at random moments must leave a file that reads back as one of the values it
// was writing, never a torn or empty file.
TEST_F(SettingsTest, KilledWriterLeavesTheOldOrTheNewValue) {
    // The fixed seed gives the same waiting times on each run, though where the writer is when the
    // kill arrives still depends on scheduling.
    std::mt19937 rng(12345);
    int lastSeen = -1;
    for (int round = 0; round < 8; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Settings s;
            // _exit() ends the child without running the exit handlers and stream flushes it
            // inherited from the test process. Code 3 then shows up in the parent's "ended by
            // itself" message.
            if (!s.open(folder)) ::_exit(3);
            int start = s.getInt("COUNTER", 0);
            std::string padding(2000, 'x');  // a larger file widens the window of a torn write
            // Has no end of its own; only the parent's signal stops it. Starting from the saved
            // counter makes the numbers grow from round to round, which the comparison with
            // lastSeen relies on.
            for (int i = start + 1;; ++i) {
                s.setString("PADDING", padding + std::to_string(i));
                s.setInt("COUNTER", i);
            }
        }
        ::usleep(std::uniform_int_distribution<int>(5000, 40000)(rng));
        ::kill(child, SIGKILL);
        // Waiting for the child makes sure that no writer is left when the parent opens the same
        // folder.
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself, status " << status;

        Settings s;
        ASSERT_TRUE(s.open(folder));
        EXPECT_TRUE(corruptCopies().empty()) << "round " << round;
        // Still -1 if the child was killed before its first COUNTER was saved, which equals the
        // initial lastSeen and passes. Once a number has been seen, falling back to -1 fails the
        // check below.
        int counter = s.getInt("COUNTER", -1);
        EXPECT_GE(counter, lastSeen) << "round " << round;
        std::string padding = s.getString("PADDING", "");
        // PADDING is written before COUNTER, so it is the same number or one ahead.
        if (counter > 0) {
            // Cuts off the 2000 x's and leaves the number. Killed between the two saves for 42,
            // the file holds padding 42 and counter 41. The guard on counter also matters because
            // substr() throws when the text is shorter than 2000.
            std::string number = padding.substr(2000);
            EXPECT_TRUE(number == std::to_string(counter) || number == std::to_string(counter + 1))
                << "round " << round << ": counter " << counter << ", padding ends in " << number;
        }
        lastSeen = counter;
    }
    // Without this, rounds that were all killed too early would pass without having tested a
    // single write.
    EXPECT_GT(lastSeen, 0) << "the writer never got a value out";
}

// A file cut short or damaged in one place keeps everything that is still whole: the file is
// moved aside as it was, and the entries that parse on their own are saved again at once.
TEST_F(SettingsTest, ADamagedFileKeepsEveryEntryThatStillParses) {
    // Lacks the closing settings tag on purpose, so it serves as the first case as it is.
    const std::string whole =
        "<?xml version=\"1.0\"?>\n<settings>\n"
        "  <entry key=\"ENABLE_BGM\" type=\"bool\">false</entry>\n"
        "  <entry key=\"NAME\" type=\"string\">a &amp; b</entry>\n"
        "  <entry key=\"VOLUME_MUSIC\" type=\"int\">57</entry>\n";
    struct Case {
        const char* what;
        std::string content;
        std::map<std::string, Settings::Value> kept;
    };
    // Cutting 9 characters removes the last "</entry>" and its line end. The 57 is still there,
    // but an entry that is not closed is not trusted, so VOLUME_MUSIC is dropped. In the third
    // case B is broken, yet reading picks up again at C.
    const Case cases[] = {
        {"no closing settings tag", whole,
         {{"ENABLE_BGM", false}, {"NAME", std::string("a & b")}, {"VOLUME_MUSIC", 57}}},
        {"cut inside the last entry", whole.substr(0, whole.size() - 9),
         {{"ENABLE_BGM", false}, {"NAME", std::string("a & b")}}},
        {"garbage in the middle",
         "<settings><entry key=\"A\" type=\"int\">1</entry><entry key=\"B\" type=\"in\x01\xff"
         "<entry key=\"C\" type=\"int\">3</entry></settings>",
         {{"A", 1}, {"C", 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const fs::path& p : corruptCopies()) fs::remove(p);
        // The case before left a newly saved file here, holding the entries it had recovered.
        fs::remove(file());
        clearLog();
        writeFile(file(), c.content);

        {
            Settings s;
            ASSERT_TRUE(s.open(folder));
            EXPECT_EQ(c.kept, s.all());
        }
        std::vector<fs::path> moved = corruptCopies();
        ASSERT_EQ(1u, moved.size());
        EXPECT_EQ(c.content, readFile(moved[0].string())) << "the damaged file is kept as it was";
        ASSERT_EQ(1u, logHistory().size());
        // The count is that of the entries kept: 3 for the missing closing tag, 2 for each of the
        // other cases.
        EXPECT_NE(std::string::npos, logHistory()[0].find(std::to_string(c.kept.size()) + " entries recovered"))
            << logHistory()[0];

        Settings next;  // the next start finds what was recovered
        ASSERT_TRUE(next.open(folder));
        EXPECT_EQ(c.kept, next.all());
    }
}

// A value stored as another type than the one read: clean conversions are silent; anything else
// reads as the default, is logged once, and a copy of the file is kept before it is overwritten.
TEST_F(SettingsTest, AValueOfAnotherTypeIsConvertedOnlyWhenItConvertsCleanly) {
    struct Case {
        const char* type;
        const char* text;
        int read;  // getInt("VOLUME_MUSIC", -1)
        bool odd;
    };
    // 1e9 is whole and fits an int, so it converts; 1e10 is whole but too large, and 12.5 has a
    // fraction. "12 levels" begins with a number, but the whole text must be one. The bool does
    // not become 1. Odd cases read as the default, -1.
    const Case cases[] = {
        {"int", "12", 12, false},
        {"string", "12", 12, false},
        {"string", "-3", -3, false},
        {"float", "12", 12, false},
        {"float", "1e9", 1000000000, false},
        {"float", "12.5", -1, true},
        {"float", "1e10", -1, true},
        {"string", "twelve", -1, true},
        {"string", "12 levels", -1, true},
        {"bool", "true", -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.text);
        for (const fs::path& p : corruptCopies()) fs::remove(p);
        const std::string content = std::string("<settings><entry key=\"VOLUME_MUSIC\" type=\"") + c.type +
                                    "\">" + c.text + "</entry></settings>";
        writeFile(file(), content);
        clearLog();

        Settings s;
        ASSERT_TRUE(s.open(folder));
        EXPECT_EQ(c.read, s.getInt("VOLUME_MUSIC", -1));
        // The second read gives the same result and must not add a second log line.
        EXPECT_EQ(c.read, s.getInt("VOLUME_MUSIC", -1));
        ASSERT_EQ(c.odd ? 1u : 0u, logHistory().size()) << "an odd value is logged, once";
        if (c.odd) {
            EXPECT_NE(std::string::npos, logHistory()[0].find("\"VOLUME_MUSIC\"")) << logHistory()[0];
        }
        EXPECT_TRUE(corruptCopies().empty()) << "nothing is copied while the value is only read";

        // Saving over the odd value is what triggers the copy: 12.5, for instance, would be lost
        // once 13 takes its place. A value that converted cleanly is replaced without one.
        s.setInt("VOLUME_MUSIC", 13);
        std::vector<fs::path> copies = corruptCopies();
        ASSERT_EQ(c.odd ? 1u : 0u, copies.size()) << "the odd value is kept before it is overwritten";
        if (c.odd) {
            EXPECT_EQ(content, readFile(copies[0].string()));
        }
        Settings again;
        ASSERT_TRUE(again.open(folder));
        EXPECT_EQ(13, again.getInt("VOLUME_MUSIC", -1));
    }
    // Text of the other types is read too.
    writeFile(file(), "<settings><entry key=\"B\" type=\"string\">false</entry>"
                      "<entry key=\"F\" type=\"string\">0.25</entry></settings>");
    Settings s;
    ASSERT_TRUE(s.open(folder));
    EXPECT_FALSE(s.getBool("B", true));
    EXPECT_EQ(0.25f, s.getFloat("F", 1.0f));
}

// Something that exists but cannot be opened is not a damaged file: it stays where it is, named
// with its real fault, and the run saves nothing over it.
TEST_F(SettingsTest, AFileThatCannotBeOpenedIsLeftWhereItIsAndNotSavedOver) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* fault;
    };
    const Case cases[] = {
        {"a folder", [](const std::string& p) { fs::create_directory(p); }, "folder"},
        {"a loop of links", [](const std::string& p) { fs::create_symlink(p, p); },
         "Too many levels of symbolic links"},
        {"a pipe", [](const std::string& p) { ASSERT_EQ(0, ::mkfifo(p.c_str(), 0644)); }, "not a regular file"},
        {"no permission",
         [](const std::string& p) {
             std::ofstream(p) << "<settings><entry key=\"VOLUME_MUSIC\" type=\"int\">57</entry></settings>";
             fs::permissions(p, fs::perms::none);
         },
         "Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string(c.what) == "no permission" && ::geteuid() == 0) continue;  // root reads it anyway
        fs::remove_all(file());
        c.make(file());
        const fs::file_status before = fs::symlink_status(file());
        clearLog();

        Settings s;
        EXPECT_FALSE(s.open(folder));
        s.setInt("VOLUME_MUSIC", 1);
        EXPECT_EQ(1, s.getInt("VOLUME_MUSIC", 0)) << "the run goes on from memory";
        EXPECT_EQ(Settings::SaveProblem::FileUnreadable, s.lastSaveProblem());
        EXPECT_EQ(before.type(), fs::symlink_status(file()).type()) << "left where it is";
        EXPECT_TRUE(corruptCopies().empty());
        EXPECT_EQ(std::set<std::string>{"settings.xml"}, namesInFolder()) << "no temporary file is left";
        ASSERT_EQ(2u, logHistory().size());
        EXPECT_NE(std::string::npos, logHistory()[0].find("could not be opened")) << logHistory()[0];
        EXPECT_NE(std::string::npos, logHistory()[0].find(c.fault)) << logHistory()[0];
        EXPECT_NE(std::string::npos, logHistory()[1].find("could not be saved")) << logHistory()[1];

        // Once the file reads again, the next change is saved, merged with what it holds.
        fs::remove_all(file());
        writeFile(file(), "<settings><entry key=\"ENABLE_BGM\" type=\"bool\">false</entry></settings>");
        s.setBool("ENABLE_SFX", false);
        EXPECT_EQ(Settings::SaveProblem::None, s.lastSaveProblem());
        Settings again;
        ASSERT_TRUE(again.open(folder));
        EXPECT_EQ((std::map<std::string, Settings::Value>{{"ENABLE_BGM", false}, {"ENABLE_SFX", false},
                                                          {"VOLUME_MUSIC", 1}}),
                  again.all());
    }
}

// A file that parses but holds what the store would not write back as it was: everything that
// reads is kept, and so is a copy of the file as it was, before anything is written over it.
TEST_F(SettingsTest, AnOddlyShapedFileKeepsACopyOfWhatItHeld) {
    auto entry = [](const char* key, const char* type, const char* text) {
        return std::string("<entry key=\"") + key + "\" type=\"" + type + "\">" + text + "</entry>";
    };
    struct Case {
        const char* what;
        std::string content;
        std::map<std::string, Settings::Value> read;
        const char* says;  // in the log line; null: read as it is, silently
    };
    const Case cases[] = {
        {"a second settings element, written later",
         "<settings>" + entry("VOLUME_MUSIC", "int", "7") + "</settings><settings>" +
             entry("VOLUME_MUSIC", "int", "9") + entry("ENABLE_SFX", "bool", "false") + "</settings>",
         {{"VOLUME_MUSIC", 9}, {"ENABLE_SFX", false}}, "a second settings element"},
        {"an entry inside another",
         "<settings><entry key=\"A\" type=\"int\">1" + entry("B", "int", "2") + "</entry></settings>",
         {{"A", 1}, {"B", 2}}, "an entry inside the entry \"A\""},
        {"entries in an element of their own",
         "<settings><group>" + entry("A", "int", "1") + "</group></settings>", {{"A", 1}},
         "a <group> element among the entries"},
        {"a key twice", "<settings>" + entry("A", "int", "1") + entry("A", "int", "2") + "</settings>",
         {{"A", 2}}, "the key \"A\" a second time"},
        {"text between the entries", "<settings>level 9" + entry("A", "int", "1") + "</settings>", {{"A", 1}},
         "text outside the entries"},
        {"numbers and flags with spaces around them",
         "<settings>" + entry("VOLUME_MUSIC", "int", " 12 ") + entry("ENABLE_SFX", "bool", "\n false\n") +
             entry("F", "float", " 0.5") + entry("S", "string", " 12 ") + "</settings>",
         {{"VOLUME_MUSIC", 12}, {"ENABLE_SFX", false}, {"F", 0.5f}, {"S", std::string(" 12 ")}}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startWithFile(c.content);
        {
            Settings s;
            ASSERT_TRUE(s.open(folder));
            EXPECT_EQ(c.read, s.all());
            s.setInt("PROBE", 1);  // a save writes the file anew
        }
        std::vector<fs::path> copies = corruptCopies();
        if (!c.says) {
            EXPECT_TRUE(copies.empty());
            EXPECT_TRUE(logHistory().empty()) << logHistory()[0];
            continue;
        }
        ASSERT_EQ(1u, copies.size());
        EXPECT_EQ(c.content, readFile(copies[0].string()));
        ASSERT_FALSE(logHistory().empty());
        EXPECT_NE(std::string::npos, logHistory()[0].find(c.says)) << logHistory()[0];
        EXPECT_NE(std::string::npos, logHistory()[0].find("a copy is kept at " + copies[0].string()))
            << logHistory()[0];
        Settings next;
        ASSERT_TRUE(next.open(folder));
        std::map<std::string, Settings::Value> saved = c.read;
        saved["PROBE"] = 1;
        EXPECT_EQ(saved, next.all()) << "what was read is what was saved";
    }
}

// Instances of the game sharing the data folder: every save merges with what is on disk, so the
// union of what each saved survives, a key takes its latest write and a raised level never drops.
TEST_F(SettingsTest, StoresSharingAFolderKeepEachOthersChanges) {
    Settings a, b;
    ASSERT_TRUE(a.open(folder));
    ASSERT_TRUE(b.open(folder));
    a.raiseInt("VOLUME_MUSIC", 6);
    b.raiseInt("VOLUME_MUSIC", 6);
    b.raiseInt("VOLUME_MUSIC", 7);
    b.setBool("ENABLE_SFX", false);
    a.setBool("ENABLE_BGM", false);  // a's view is old, but its save must not undo b's
    a.raiseInt("VOLUME_MUSIC", 5);
    EXPECT_EQ(7, a.getInt("VOLUME_MUSIC", 0)) << "a learns of b's level at its own save";
    {
        Settings after;
        ASSERT_TRUE(after.open(folder));
        EXPECT_EQ((std::map<std::string, Settings::Value>{
                      {"VOLUME_MUSIC", 7}, {"ENABLE_SFX", false}, {"ENABLE_BGM", false}}),
                  after.all());
    }

    // The file replaced during a run (by hand or a restore): a lower level never goes over it.
    writeFile(file(), "<settings><entry key=\"VOLUME_MUSIC\" type=\"int\">50</entry></settings>");
    a.raiseInt("VOLUME_MUSIC", 8);
    EXPECT_EQ(50, a.getInt("VOLUME_MUSIC", 0));
    a.setBool("ENABLE_SFX", true);  // a switch takes its latest tap, whoever saved before
    b.setBool("ENABLE_BGM", true);
    Settings after;
    ASSERT_TRUE(after.open(folder));
    EXPECT_EQ((std::map<std::string, Settings::Value>{{"VOLUME_MUSIC", 50}, {"ENABLE_SFX", true}, {"ENABLE_BGM", true}}),
              after.all());
    EXPECT_TRUE(corruptCopies().empty());

    // A plain write (a reset of progress) is the latest word: another store's later save of
    // something else does not bring the old level back.
    b.setInt("VOLUME_MUSIC", 0);
    a.setBool("ENABLE_SFX", false);
    EXPECT_EQ(0, a.getInt("VOLUME_MUSIC", -1));
    b.raiseInt("VOLUME_MUSIC", 1);
    Settings reset;
    ASSERT_TRUE(reset.open(folder));
    EXPECT_EQ(1, reset.getInt("VOLUME_MUSIC", -1));
    EXPECT_FALSE(reset.getBool("ENABLE_SFX", true));
}

// Two processes saving at full speed into one folder: each one's keys and the highest level all
// survive, which they would not if a save could fall between another's read and write.
TEST_F(SettingsTest, ProcessesSavingAtOnceLoseNothing) {
    constexpr int kSavesEach = 40;
    auto writer = [this](const char* prefix, int parity) {
        Settings s;
        if (!s.open(folder)) ::_exit(3);
        for (int i = 0; i < kSavesEach; ++i) {
            s.setInt(prefix + std::to_string(i), i);
            s.raiseInt("VOLUME_MUSIC", 2 * i + parity);
            if (s.lastSaveProblem() != Settings::SaveProblem::None) ::_exit(4);
        }
        ::_exit(0);
    };
    pid_t children[2];
    for (int which = 0; which < 2; ++which) {
        children[which] = ::fork();
        ASSERT_GE(children[which], 0);
        if (children[which] == 0) writer(which == 0 ? "A" : "B", which);
    }
    for (pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    Settings s;
    ASSERT_TRUE(s.open(folder));
    EXPECT_EQ(2u * kSavesEach + 1, s.all().size());
    EXPECT_EQ(2 * (kSavesEach - 1) + 1, s.getInt("VOLUME_MUSIC", 0));
    EXPECT_EQ(std::set<std::string>{"settings.xml"}, namesInFolder());
}

// A save that fails says why, in a form the game can tell the player, and the change is tried
// again at the next one.
TEST_F(SettingsTest, AFailedSaveSaysWhyAndIsTriedAgain) {
    Settings s;
    ASSERT_TRUE(s.open(folder));
    s.setInt("VOLUME_MUSIC", 3);
    ASSERT_EQ(Settings::SaveProblem::None, s.lastSaveProblem());

    // No room for the file: the file-size limit fails the write as a full disk does.
    std::string padding(4096, 'x');
    struct rlimit saved;
    ASSERT_EQ(0, ::getrlimit(RLIMIT_FSIZE, &saved));
    struct rlimit small = saved;
    small.rlim_cur = 1024;
    std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(0, ::setrlimit(RLIMIT_FSIZE, &small));
    s.setString("PADDING", padding);
    s.raiseInt("VOLUME_MUSIC", 4);
    const Settings::SaveProblem full = s.lastSaveProblem();
    ASSERT_EQ(0, ::setrlimit(RLIMIT_FSIZE, &saved));
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(Settings::SaveProblem::DiskFull, full);
    EXPECT_EQ(std::set<std::string>{"settings.xml"}, namesInFolder()) << "the cut write is removed";
    {
        Settings meanwhile;
        ASSERT_TRUE(meanwhile.open(folder));
        EXPECT_EQ(3, meanwhile.getInt("VOLUME_MUSIC", 0)) << "the old file is whole";
    }

    // Room again: the next change brings every one since the last save to the disk.
    s.setBool("ENABLE_SFX", false);
    EXPECT_EQ(Settings::SaveProblem::None, s.lastSaveProblem());
    Settings after;
    ASSERT_TRUE(after.open(folder));
    EXPECT_EQ(4, after.getInt("VOLUME_MUSIC", 0));
    EXPECT_EQ(padding, after.getString("PADDING", ""));
    EXPECT_FALSE(after.getBool("ENABLE_SFX", true));
}
