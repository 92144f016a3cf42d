// The level tool as a program: its subcommands, their output and exit codes.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "LevelChecker.h"
#include "LevelFormats.h"
#include "LevelSolver.h"
#include "LevelTable.h"
#include "ModelPlayer.h"

namespace {

// The macro has to be a string literal, because it is joined to the file name at compile time. The
// tool must already be built there, since these tests start it as a separate process.
const std::string kTool = ISOPATH_BUILD_DIR "/isopath-levels";

struct ToolRun {
    // Stays -1 when the pipe cannot be opened or the command does not exit normally, so it never
    // matches the 0, 1 or 2 the tests expect.
    int status = -1;
    std::string out;
};

// Runs the tool with `arguments`; standard error is kept apart unless `withErrors`.
ToolRun runTool(const std::string& arguments, bool withErrors = false) {
    // The last argument 0 keeps a driver already chosen in the environment. Both are set before
    // popen because the child inherits the environment as it stands then.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Without `withErrors` the error stream is thrown away, so tests that parse or compare `out`
    // exactly see standard output alone.
    const std::string command = kTool + " " + arguments + (withErrors ? " 2>&1" : " 2>/dev/null");
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    // The output is read to its end before pclose, so a long text cannot leave the tool stuck on a
    // full pipe. The buffer is not null-terminated, hence the append by length.
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    // pclose waits for the command and gives a packed wait status, not the exit code itself, which
    // the macros take out.
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

int countOf(const std::string& text, const std::string& word) {
    int count = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
    return count;
}

TEST(LevelTool, CheckPassesForTheWholeTable) {
    const ToolRun run = runTool("check");
    EXPECT_EQ(run.status, 0) << run.out;
    // The line break in the pattern counts only lines that end in ok. One is due per level: 43 +
    // 35 + 35 = 113.
    EXPECT_EQ(countOf(run.out, " ok\n"), 113);
    EXPECT_NE(run.out.find("113 levels: 43 normal, 35 multi-begin, 35 loop"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("0 failing"), std::string::npos);
}

TEST(LevelTool, CheckOfBrokenLevelsNamesTheirRules) {
    const ToolRun run = runTool("check " ISOPATH_TEST_FIXTURES "/rules/broken_levels.json");
    // Exit code 1 means the levels were read and some failed; 2 is kept for input that cannot be
    // used at all. One good level among the four shows that the others do not spoil its result.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("joints: group 2 has 1 joints, not 2"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("point groups: point 0 carries group 2"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("path: the home position does not connect"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("level  10  normal       6 tiles  end group  2  ok"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("4 levels checked, 3 failing"), std::string::npos) << run.out;
}

TEST(LevelTool, UnusableInputIsRefusedWithAMessage) {
    struct Case { const char* arguments; const char* message; };
    // 0 and 114 lie just outside the table's 1 to 113. The last two cases, an unknown subcommand
    // and none at all, both get the usage text.
    const Case cases[] = {
        {"check /nonexistent/levels.json", "cannot read /nonexistent/levels.json"},
        {"check " ISOPATH_TEST_FIXTURES "/rules/broken_levels.json.missing", "cannot read"},
        {"show 0", "'0' is no level number"},
        {"show 114", "'114' is no level number"},
        {"show one", "'one' is no level number"},
        {"solve 0", "'0' is no level number"},
        {"difficulty 5 -3", "'-3' is no seed"},
        {"difficulty --all x", "'x' is no seed"},
        {"generate 60 --difficulty high", "'high' is no value for --difficulty"},
        {"generate 60 --solutions 0", "'0' is no value for --solutions"},
        {"frobnicate", "usage: isopath-levels"},
        {"", "usage: isopath-levels"},
    };
    for (const Case& c : cases) {
        const ToolRun run = runTool(c.arguments, true);
        EXPECT_EQ(run.status, 2) << c.arguments;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << c.arguments << ": " << run.out;
    }
}

TEST(LevelTool, CheckRefusesAFileThatIsNoLevelList) {
    const std::string path = testing::TempDir() + "not_levels.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the tool opens it. The content is valid JSON, but an object rather than a list.
    std::ofstream(path) << R"({"level": 1})";
    const ToolRun run = runTool("check " + path, true);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.out.find("is not a JSON list of levels"), std::string::npos) << run.out;
}

TEST(LevelTool, ExportIsTheTableAsJson) {
    const ToolRun run = runTool("export");
    ASSERT_EQ(run.status, 0);
    const nlohmann::json doc = nlohmann::json::parse(run.out);
    // Must hold before the loop, which indexes the table by the document's size.
    ASSERT_EQ(doc.size(), levelTable().size());
    for (size_t i = 0; i < doc.size(); ++i) {
        EXPECT_EQ(doc[i]["level"].get<int>(), static_cast<int>(i) + 1);
        EXPECT_EQ(doc[i]["kind"].get<int>(), levelTable()[i].kind);
        EXPECT_EQ(doc[i]["codes"].get<std::vector<int>>(), levelTable()[i].codes);
    }
}

TEST(LevelTool, ShowDrawsTheSlotsAndTheHomePath) {
    const ToolRun run = runTool("show 1");
    ASSERT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("level 1, normal, 6 tiles, end group 2"), std::string::npos) << run.out;
    // Row 14 holds the begin point at x 6; row 15, shifted half a slot, the first joint at x 5.
    const auto cells = [](int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += " .  ";
        return out;
    };
    // Each cell is four characters wide. Six empty cells, the point and three more make ten
    // columns, so B1 stands at x 6; row 15 has nine cells after a wider indent.
    EXPECT_NE(run.out.find("\n14 " + cells(6) + "B1. " + cells(3) + "\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\n15   " + cells(5) + "J2. " + cells(3) + "\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("home path (connected, 0 floor hops): 0 1 2 3 4 5"), std::string::npos) << run.out;
}

// The eight-digit numbers of a text, in order.
std::vector<int> codesIn(const std::string& text) {
    std::vector<int> codes;
    size_t i = 0;
    while (i < text.size()) {
        size_t j = i;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
        // Only a run of exactly eight digits counts: "40, 20010614" gives 20010614 alone, and a
        // longer run is skipped whole. Eight digits always fit an int.
        if (j - i == 8) codes.push_back(std::stoi(text.substr(i, 8)));
        // When no digit was found, j equals i and the scan must step on by one, or it would never
        // end; otherwise it jumps past the run.
        i = j == i ? i + 1 : j;
    }
    return codes;
}

TEST(LevelTool, GenerateProposesALevelThatPassesTheRules) {
    const ToolRun run = runTool("generate 40 5");
    ASSERT_EQ(run.status, 0) << run.out;
    // Pasted over the entry of level 40 in the table, as it stands there.
    const std::string head = "        // 40\n        {LevelData::LEVEL_NORMAL,\n         {";
    // Searching backwards from position 0 can match only at the very start, so this is a
    // starts-with test.
    ASSERT_EQ(run.out.rfind(head, 0), 0u) << run.out;
    const std::vector<int> codes = codesIn(run.out.substr(head.size()));
    ASSERT_FALSE(codes.empty()) << run.out;
    // Formatting the codes read back must give the output byte for byte, so nothing else may be
    // printed to standard output.
    EXPECT_EQ(run.out, formatTableEntry(40, LevelEntry{LevelData::LEVEL_NORMAL, codes}));
    const auto issues = LevelChecker::checkLevel(40, LevelEntry{LevelData::LEVEL_NORMAL, codes});
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(issues.empty()) << issues.front().rule << ": " << issues.front().detail;
    EXPECT_EQ(runTool("generate 40 5").out, run.out) << "the same seed proposes the same level";
}

TEST(LevelTool, GenerateAimsAtTheDifficultyAndSolutionsAskedFor) {
    const ToolRun run = runTool("generate 60 3 --difficulty 2.6 --solutions 2", true);
    ASSERT_EQ(run.status, 0) << run.out;
    double d = 0, goal = 0;
    long long solutions = 0, most = 0;
    const size_t at = run.out.find("D ");
    ASSERT_NE(at, std::string::npos) << run.out;
    ASSERT_EQ(std::sscanf(run.out.c_str() + at, "D %lf (goal %lf), %lld accepted placements (goal at most %lld)", &d,
                          &goal, &solutions, &most),
              4)
        << run.out;
    // Exact equality holds because the printed 2.6 and the literal are parsed to the same double.
    EXPECT_EQ(goal, 2.6);
    EXPECT_EQ(most, 2);
    EXPECT_NEAR(d, 2.6, 0.4);
    // The figures are the level's own, as solve and difficulty give them.
    const std::string entry = runTool("generate 60 3 --difficulty 2.6 --solutions 2").out;
    // Skips the entry's outer brace and the one that opens the code list, so only the text after
    // both is scanned.
    const std::vector<int> codes = codesIn(entry.substr(entry.find("{", entry.find("{") + 1) + 1));
    const auto level = LevelChecker::decode(60, LevelEntry{LevelChecker::expectedKind(60), codes});
    EXPECT_EQ(static_cast<long long>(LevelSolver::solve(*level).size()), solutions);
    // Measured with the default seed, not the 3 given to generate. The tolerance is there because
    // d was read back from printed text.
    EXPECT_NEAR(ModelPlayer::measure(*level, ModelPlayer::kDefaultSeed).d, d, 0.005);
}

TEST(LevelTool, SolveAndDifficultyOfALevel) {
    const ToolRun solved = runTool("solve 1");
    EXPECT_EQ(solved.status, 0);
    EXPECT_EQ(solved.out.rfind("level   1  1 accepted placements", 0), 0u) << solved.out;
    const ToolRun measured = runTool("difficulty 2 3");
    EXPECT_EQ(measured.status, 0);
    EXPECT_EQ(measured.out.rfind("level   2  D ", 0), 0u) << measured.out;
    EXPECT_NE(measured.out.find("over 64 games"), std::string::npos) << measured.out;
    EXPECT_EQ(runTool("difficulty 2 3").out, measured.out) << "a seed plays the same games";
}

// What `generate` prints pastes into the table: every entry there reads as the format writes it.
TEST(LevelTool, TableEntriesStandInTheTableAsTheToolPrintsThem) {
    std::ifstream in(ISOPATH_SOURCE_DIR "/Classes/rules/LevelTable.cpp");
    // The braces matter: with parentheses this line would declare a function instead of reading
    // the file.
    const std::string table{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(table.empty());
    for (size_t i = 0; i < levelTable().size(); ++i) {
        const std::string entry = formatTableEntry(static_cast<int>(i) + 1, levelTable()[i]);
        // The match is character for character, so changing the spacing or line breaks of an entry
        // in the table source fails here, even with the same codes.
        EXPECT_NE(table.find(entry), std::string::npos) << "not in the table as printed:\n" << entry;
    }
}

std::string writeLevelFile(const std::string& name, const std::string& json) {
    const std::string path = testing::TempDir() + name;
    std::ofstream(path) << json;
    return path;
}

// Values the checker could not stand for are refused whole, naming the level and the value.
TEST(LevelTool, CheckRefusesNumbersOutOfTheirRange) {
    // A sound code list, so that in the cases using it only the kind or the level number is at
    // fault.
    const std::string one = "20010614, 82020515, 12020516, 12020417, 82020418, 30010319";
    struct Case { std::string level; const char* says; };
    // 4294967297 is 2^32 + 1 and would become 1, a valid kind, level or code, if cut to 32 bits;
    // 18446744073709551615 would turn into -1 as a signed 64-bit number. The range therefore has
    // to be judged before narrowing.
    const Case cases[] = {
        {R"({"level": 1, "kind": 1, "codes": [20010614, 12345678901, 12020516]})",
         "level 1: code 1, 12345678901, is no tile code (0 to 99999999)"},
        {R"({"level": 1, "kind": 1, "codes": [20010614, 4294967297]})", "code 1, 4294967297, is no tile code"},
        {R"({"level": 1, "kind": 1, "codes": [100000000]})", "code 0, 100000000, is no tile code"},
        {R"({"level": 1, "kind": 1, "codes": [-20010614]})", "code 0, -20010614, is no tile code"},
        {R"({"level": 1, "kind": 1, "codes": [20010614.5]})", "is no tile code"},
        {R"({"level": 1, "kind": 1, "codes": [18446744073709551615]})", "is no tile code"},
        {R"({"level": 1, "kind": 7, "codes": [)" + one + "]}", "level 1: kind 7 is no level kind (0 to 3)"},
        {R"({"level": 1, "kind": -1, "codes": [)" + one + "]}", "kind -1 is no level kind"},
        {R"({"level": 1, "kind": 4294967297, "codes": [)" + one + "]}", "kind 4294967297 is no level kind"},
        {R"({"level": 4294967297, "kind": 1, "codes": [)" + one + "]}", "level 4294967297 is no level number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The brackets make the single level a list. Every case can reuse one file name, because
        // runTool returns only after the tool has ended.
        const ToolRun run = runTool("check " + writeLevelFile("out_of_range.json", "[" + c.level + "]"), true);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("levels checked"), std::string::npos) << "nothing is checked: " << run.out;
    }
}

// The game stops reading a level's codes at a 0; so does the check.
TEST(LevelTool, CheckReadsTheCodesUpToAZeroAsTheGameDoes) {
    // Level 1 has its 0 last, so nothing is lost and it passes. Level 4 has one code after the 0
    // at index 6, so it still counts 6 tiles but fails.
    const std::string path = writeLevelFile(
        "zero_inside.json", R"([{"level": 1, "kind": 1, "codes": [20010614, 82020515, 12020516, 12020417, 82020418,
                                                                30010319, 0]},
                               {"level": 4, "kind": 1, "codes": [20010614, 82020515, 12020516, 12020417, 82020418,
                                                                30010319, 0, 40010720]}])");
    const ToolRun run = runTool("check " + path);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("level   1  normal       6 tiles  end group  2  ok"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("level   4  normal       6 tiles  end group  2  FAILED\n"
                           "    codes: code 6 is 0, which ends the level: the 1 codes after it are never read\n"
                           "2 levels checked, 1 failing"),
              std::string::npos)
        << run.out;
}

TEST(LevelTool, RenderWritesAPicture) {
    const std::string path = testing::TempDir() + "level_100.png";
    // Removes a picture left by an earlier run, which could otherwise pass for this one's.
    std::remove(path.c_str());
    const ToolRun run = runTool("render 100 " + path, true);
    ASSERT_EQ(run.status, 0) << run.out;
    std::ifstream in(path, std::ios::binary);
    char signature[8] = {};
    in.read(signature, sizeof signature);
    // A PNG file carries these letters in bytes 1 to 3 of its signature. The array starts zeroed,
    // so a missing or short file fails the comparison.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
}

}  // namespace
