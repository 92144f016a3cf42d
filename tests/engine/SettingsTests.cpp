// The settings store: typed values, persistence, crash safety and unreadable files.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "eng/Log.h"
#include "eng/Settings.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/isopath-settings-XXXXXX";
        ASSERT_NE(nullptr, ::mkdtemp(pattern));
        folder = pattern;
        clearLog();
        setLogToStderr(false);
    }
    void TearDown() override {
        setLogToStderr(true);
        fs::remove_all(folder);
    }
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
    std::vector<fs::path> corruptCopies() const {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(folder)) {
            if (e.path().filename().string().starts_with("settings.xml.corrupt-")) found.push_back(e.path());
        }
        return found;
    }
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
        s.setString("NAME", "  <tiles> & \"paths\" 한글 ");
        s.setString("EMPTY", "");
    }
    Settings s;
    ASSERT_TRUE(s.open(folder));
    EXPECT_FALSE(s.getBool("ENABLE_SFX", true));
    EXPECT_EQ(42, s.getInt("SAVED_LEVEL", 0));
    EXPECT_EQ(-7, s.getInt("NEGATIVE", 0));
    EXPECT_EQ(0.3f, s.getFloat("VOLUME", 0));
    EXPECT_EQ("  <tiles> & \"paths\" 한글 ", s.getString("NAME", ""));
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
        for (const fs::path& p : corruptCopies()) fs::remove(p);
        clearLog();
        writeFile(file(), c.content);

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
    EXPECT_NE(std::string::npos, logHistory()[0].find("\"BAD\", \"ODD\"")) << logHistory()[0];
}

// A writer killed at random moments must leave a file that reads back as one of the values it
// was writing, never a torn or empty file.
TEST_F(SettingsTest, KilledWriterLeavesTheOldOrTheNewValue) {
    std::mt19937 rng(12345);
    int lastSeen = -1;
    for (int round = 0; round < 8; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Settings s;
            if (!s.open(folder)) ::_exit(3);
            int start = s.getInt("COUNTER", 0);
            std::string padding(2000, 'x');  // a larger file widens the window of a torn write
            for (int i = start + 1;; ++i) {
                s.setString("PADDING", padding + std::to_string(i));
                s.setInt("COUNTER", i);
            }
        }
        ::usleep(std::uniform_int_distribution<int>(5000, 40000)(rng));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself, status " << status;

        Settings s;
        ASSERT_TRUE(s.open(folder));
        EXPECT_TRUE(corruptCopies().empty()) << "round " << round;
        int counter = s.getInt("COUNTER", -1);
        EXPECT_GE(counter, lastSeen) << "round " << round;
        std::string padding = s.getString("PADDING", "");
        // PADDING is written before COUNTER, so it is the same number or one ahead.
        if (counter > 0) {
            std::string number = padding.substr(2000);
            EXPECT_TRUE(number == std::to_string(counter) || number == std::to_string(counter + 1))
                << "round " << round << ": counter " << counter << ", padding ends in " << number;
        }
        lastSeen = counter;
    }
    EXPECT_GT(lastSeen, 0) << "the writer never got a value out";
}
