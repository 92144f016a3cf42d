// isopath-levels: checks, exports, shows and generates the levels of the compiled-in table.
//
//   isopath-levels check [FILE]        every rule for the table (or the levels of a JSON file)
//   isopath-levels export              the table as JSON
//   isopath-levels show N              level N as a text diagram, with its home path
//   isopath-levels solve N|--all       how many placements of the bridges the path check accepts
//   isopath-levels difficulty N [SEED] the model player's measure of level N
//   isopath-levels difficulty --all [SEED] [--plot FILE]  every level's, and how the table ramps
//   isopath-levels generate N [SEED] [--difficulty D] [--solutions K]
//                                      a candidate for level N, as an entry of the table
//   isopath-levels render N FILE       level N in its home position as a PNG
//   isopath-levels render-sheet A B FILE  levels A to B side by side, as a contact sheet
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "LevelChecker.h"
#include "LevelData.h"
#include "LevelDiagram.h"
#include "LevelFormats.h"
#include "LevelGenerator.h"
#include "LevelRender.h"
#include "LevelSolver.h"
#include "LevelTable.h"
#include "ModelPlayer.h"
#include "RampPlot.h"
#include "TableRamp.h"

namespace {

// Level checks that find a broken rule, a generator run without a candidate and a plot that can't
// be written end with 1. Unusable arguments, and a JSON file that can't be read or parsed, end
// with 2, so a script can tell a failing level from a failing call.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
// Used by both `difficulty` and `generate` when no seed is given.
constexpr uint64_t kDefaultSeed = 1;

const char* kUsage =
    "usage: isopath-levels check [FILE]       check every rule (the table, or the levels of a JSON file)\n"
    "       isopath-levels export             print the table as JSON\n"
    "       isopath-levels show N             print level N as a diagram with its home path\n"
    "       isopath-levels solve N|--all      count the placements of the bridges the path check accepts\n"
    "       isopath-levels difficulty N [SEED]\n"
    "                                         the model player's difficulty D of level N and its spread\n"
    "       isopath-levels difficulty --all [SEED] [--plot FILE]\n"
    "                                         D and accepted placements of every level, how the table\n"
    "                                         ramps, and the ramp drawn into an SVG file\n"
    "       isopath-levels generate N [SEED] [--difficulty D] [--solutions K]\n"
    "                                         propose a level N under the rules, of difficulty D (default:\n"
    "                                         its place on the table's ramp) with at most K accepted\n"
    "                                         placements (default 3), or the fewest found: a table entry on\n"
    "                                         standard output, its diagram on standard error\n"
    "       isopath-levels render N FILE      draw level N in its home position into a PNG\n"
    "       isopath-levels render-sheet FIRST LAST FILE\n"
    "                                         draw levels FIRST to LAST side by side into a PNG\n";

// Returns the exit code as well as printing, so that callers can write `return usage();`.
int usage() {
    std::fputs(kUsage, stderr);
    return kExitUsage;
}

// A kind outside the three prints as "unknown" here, whereas shortKind() lets it fall in with
// "normal".
const char* kindName(int kind) {
    switch (kind) {
        case LevelData::LEVEL_NORMAL: return "normal";
        case LevelData::LEVEL_MULTIBEGIN: return "multi-begin";
        case LevelData::LEVEL_LOOP: return "loop";
        default: return "unknown";
    }
}

// Accepts text only if it is a number to its last character and lies in 1 to kLevelCount. The
// range check matters beyond the message: callers index the table with number - 1 and don't check
// again. On failure `number` keeps its old value.
bool parseLevelNumber(const char* text, int& number) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // `end == text` catches text without digits, `*end` catches a tail as in "12x". A number too
    // big for long comes back from strtol as LONG_MAX and fails the upper bound.
    if (end == text || *end != '\0' || value < 1 || value > LevelChecker::kLevelCount) {
        std::fprintf(stderr, "isopath-levels: '%s' is no level number (1 to %d)\n", text, LevelChecker::kLevelCount);
        return false;
    }
    number = static_cast<int>(value);
    return true;
}

bool parseSeed(const char* text, uint64_t& seed) {
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    // strtoull accepts a minus sign and wraps the result, so "-1" would become
    // 18446744073709551615. The test of the first character turns it away.
    if (end == text || *end != '\0' || text[0] == '-') {
        std::fprintf(stderr, "isopath-levels: '%s' is no seed (a whole number from 0)\n", text);
        return false;
    }
    seed = value;
    return true;
}

// Levels read from a JSON file in the export format; false with a message when it is unusable.
bool readLevelFile(const char* path, std::vector<NumberedLevel>& levels) {
    // Binary mode hands the bytes to the parser as they are, without line-end translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "isopath-levels: cannot read %s\n", path);
        return false;
    }
    // The braces matter: with round brackets this line could be read as the declaration of a
    // function.
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string error;
    std::optional<std::vector<NumberedLevel>> list = parseLevelList(text, error);
    if (!list) {
        std::fprintf(stderr, "isopath-levels: %s: %s\n", path, error.c_str());
        return false;
    }
    // Reached only after a successful parse, so a failure leaves the caller's list untouched.
    levels = std::move(*list);
    return true;
}

// Prints one summary line per level, then each broken rule indented below it. The tile count and
// end group come from the decoded level, not from the raw entry, and `number` must be the level's
// own because decoding takes it too.
void printLevelLine(int number, const LevelEntry& entry, const std::vector<LevelIssue>& issues) {
    const auto data = LevelChecker::decode(number, entry);
    std::printf("level %3d  %-11s %2d tiles  end group %2d  ", number, kindName(entry.kind), data->getCount(),
                data->getEndGroup());
    if (issues.empty()) {
        std::printf("ok\n");
        return;
    }
    std::printf("FAILED\n");
    for (const LevelIssue& issue : issues) std::printf("    %s: %s\n", issue.rule.c_str(), issue.detail.c_str());
}

// Checks the whole table at once, then sorts the issues by level so that each level's line can
// show its own. Level 0 stands for issues that belong to the table as a whole.
int checkTable() {
    const auto& table = levelTable();
    const auto issues = LevelChecker::checkTable(table);
    std::map<int, std::vector<LevelIssue>> byLevel;
    for (const LevelIssue& issue : issues) byLevel[issue.level].push_back(issue);
    for (size_t i = 0; i < table.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        // operator[] adds an empty list for a level without issues, so afterwards the map holds
        // every level, not just the failing ones. The count of failing levels below has to allow
        // for that.
        printLevelLine(number, table[i], byLevel[number]);
    }
    for (const LevelIssue& issue : byLevel[0]) std::printf("table: %s: %s\n", issue.rule.c_str(), issue.detail.c_str());

    std::map<int, int> kinds;
    int tiles = 0;
    for (const LevelEntry& entry : table) {
        // A missing key starts at 0. Entries of a kind outside the three are tallied too, but the
        // summary line doesn't print them, so its three counts can add up to less than the number
        // of levels.
        ++kinds[entry.kind];
        tiles += static_cast<int>(entry.codes.size());
    }
    int failing = 0;
    // Counts levels, not issues, and leaves out key 0 and the empty lists added above. With two
    // issues in level 5 and one for the table, this gives 1 failing level while the summary
    // reports 3 broken rules.
    for (const auto& [level, list] : byLevel) failing += level > 0 && !list.empty() ? 1 : 0;
    std::printf("%zu levels: %d normal, %d multi-begin, %d loop; %.1f tiles on average; %d failing, %zu broken rules\n",
                table.size(), kinds[LevelData::LEVEL_NORMAL], kinds[LevelData::LEVEL_MULTIBEGIN],
                kinds[LevelData::LEVEL_LOOP], table.empty() ? 0.0 : static_cast<double>(tiles) / static_cast<double>(table.size()), failing,
                issues.size());
    // Tests the issues rather than `failing`, so an issue of the table alone also makes the
    // command fail.
    return issues.empty() ? kExitOk : kExitFailed;
}

// Applies the rules for single levels only; those for the table as a whole run in checkTable().
// Each level is checked under the number the file gives it, not its position. An empty list counts
// as passed.
int checkFile(const char* path) {
    std::vector<NumberedLevel> levels;
    if (!readLevelFile(path, levels)) return kExitUsage;
    int failing = 0;
    for (const auto& [number, entry] : levels) {
        const auto issues = LevelChecker::checkLevel(number, entry);
        printLevelLine(number, entry, issues);
        failing += issues.empty() ? 0 : 1;
    }
    std::printf("%zu levels checked, %d failing\n", levels.size(), failing);
    return failing == 0 ? kExitOk : kExitFailed;
}

int exportTable() {
    // Made an array explicitly, since a default json value is null and an empty table would then
    // print `null` instead of `[]`.
    nlohmann::json doc = nlohmann::json::array();
    const auto& table = levelTable();
    // The table holds no level numbers; a level's number is its position plus one. Each inner list
    // of two-element pairs starting with a string becomes a JSON object.
    for (size_t i = 0; i < table.size(); ++i)
        doc.push_back({{"level", static_cast<int>(i) + 1}, {"kind", table[i].kind}, {"codes", table[i].codes}});
    std::printf("%s\n", doc.dump().c_str());
    return kExitOk;
}

// `number` must already have passed parseLevelNumber(). The command only displays: a home path
// that isn't connected is printed as such and still ends with kExitOk.
int showLevel(int number) {
    const LevelEntry& entry = levelTable()[static_cast<size_t>(number - 1)];
    const auto data = LevelChecker::decode(number, entry);
    std::printf("level %d, %s, %d tiles, end group %d\n%s", number, kindName(entry.kind), data->getCount(),
                data->getEndGroup(), drawLevel(*data).c_str());
    const HomeWalk walk = LevelChecker::walkHome(*data, 0);
    std::printf("home path (%s, %d floor hops):", walk.connected ? "connected" : "not connected", walk.hops);
    for (const int index : walk.order) std::printf(" %d", index);
    std::printf("\n");
    if (!walk.message.empty()) std::printf("walk: %s\n", walk.message.c_str());
    return kExitOk;
}

// Decodes afresh on each call. Callers dereference the returned handle within one expression,
// where the temporary lives until that expression ends, so the level stays alive throughout the
// call that uses it.
eng::Handle<LevelData> tableLevel(int number) {
    return LevelChecker::decode(number, levelTable()[static_cast<size_t>(number - 1)]);
}

// Both ends are included, so a single level is passed as first == last. A count of 0 is printed
// like any other and doesn't change the exit code.
int solveLevels(int first, int last) {
    for (int number = first; number <= last; ++number) {
        // steady_clock can't jump when the system time is changed. The time shown covers decoding
        // the level as well as solving it.
        const auto start = std::chrono::steady_clock::now();
        const size_t count = LevelSolver::solve(*tableLevel(number)).size();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("level %3d  %zu accepted placements  (%.2f s)\n", number, count, seconds);
    }
    return kExitOk;
}

// The number of games printed is the size of the `bridges` list in the result.
int difficultyOfLevel(int number, uint64_t seed) {
    const Difficulty d = ModelPlayer::measure(*tableLevel(number), seed);
    std::printf("level %3d  D %.2f  (spread %.2f to %.2f over %zu games)\n", number, d.d, d.low, d.high,
                d.bridges.size());
    return kExitOk;
}

// Names short enough for the six-character kind column of the ramp table.
const char* shortKind(int kind) {
    switch (kind) {
        case LevelData::LEVEL_LOOP: return "loop";
        case LevelData::LEVEL_MULTIBEGIN: return "multi";
        default: return "normal";
    }
}

// The separator goes before each number but the first, so 4 and 9 give "4, 9". An empty list gives
// "none", which keeps the report lines from ending in nothing.
std::string listOf(const std::vector<int>& numbers) {
    std::string out;
    for (const int n : numbers) out += (out.empty() ? "" : ", ") + std::to_string(n);
    return out.empty() ? "none" : out;
}

// Measures every level first, because the median column and the figures need the neighbours'
// results as well. The report goes out before the plot is written, so a bad plot path costs only
// the drawing and the exit code.
int difficultyOfTable(uint64_t seed, const char* plotPath) {
    const std::vector<LevelRamp> levels = TableRamp::measure(levelTable(), seed);
    std::printf("level  kind     D     spread        median of 10  solutions\n");
    for (size_t i = 0; i < levels.size(); ++i) {
        const LevelRamp& l = levels[i];
        std::printf("%5d  %-6s  %4.2f  %4.2f to %4.2f  %4.2f  %10lld%s\n", l.number, shortKind(l.kind), l.difficulty.d,
                    l.difficulty.low, l.difficulty.high, TableRamp::neighbourMedian(levels, i), l.solutions,
                    TableRamp::isGiven(l.number) ? "  (given)" : "");
    }
    const RampFigures f = TableRamp::figures(levels);
    std::printf("rank correlation of D with the level number: %.3f\n", f.rankCorrelation);
    std::printf("spikes (more than %.1f from the median of the %d nearest levels, given levels aside): %zu: %s\n",
                TableRamp::kSpikeDistance, TableRamp::kNeighbours, f.spikes.size(), listOf(f.spikes).c_str());
    // n levels have n - 1 steps between them. The test for an empty list is needed because size()
    // is unsigned and 0 - 1 would wrap to a huge number.
    std::printf("steps that drop by more than %.1f: %d of %zu\n", TableRamp::kBigDrop, f.bigDrops,
                levels.empty() ? 0 : levels.size() - 1);
    std::printf("the last %d levels hold %d of the %d highest D\n", TableRamp::kLastLevels, f.lastTenAmongHardest,
                TableRamp::kLastLevels);
    std::printf("levels with more than %lld accepted placements: %zu: %s\n", TableRamp::kFewSolutions,
                f.manySolutions.size(), listOf(f.manySolutions).c_str());
    if (plotPath) {
        std::ofstream out(plotPath, std::ios::binary);
        out << drawRamp(levels);
        // A failed open leaves the stream in a failed state and the output above then does
        // nothing, so this one test covers the open as well.
        if (!out) {
            std::fprintf(stderr, "isopath-levels: cannot write %s\n", plotPath);
            return kExitFailed;
        }
    }
    return kExitOk;
}

// Prints what the candidate reached beside what was asked for, so that a miss of the goal shows.
int generateLevel(int number, uint64_t seed, const GenerationGoal& goal) {
    const auto level = LevelGenerator(seed).generate(number, goal);
    if (!level) {
        // The cast matches %llu on platforms where uint64_t is a different type, such as unsigned
        // long.
        std::fprintf(stderr, "isopath-levels: no candidate for level %d with seed %llu\n", number,
                     static_cast<unsigned long long>(seed));
        return kExitFailed;
    }
    std::fputs(formatTableEntry(number, level->entry).c_str(), stdout);
    // The rest goes to standard error, so that standard output stays a pasteable table line.
    std::fprintf(stderr, "D %.2f (goal %.2f), %lld accepted placements (goal at most %lld)\n", level->difficulty,
                 goal.difficulty, level->solutions, goal.mostSolutions);
    std::fputs(drawLevel(*LevelChecker::decode(number, level->entry)).c_str(), stderr);
    return kExitOk;
}

// strtod also reads "inf" and "nan" and returns infinity on overflow; isfinite() rejects all of
// these. Unlike the other parsers this one writes `value` even when it fails, so use it only after
// a true result.
bool parseNumber(const char* text, double& value) {
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0' && std::isfinite(value);
}

// generate N [SEED] [--difficulty D] [--solutions K]
int generateCommand(int argc, char** argv) {
    int number = 0;
    // main() has made sure that argv[2] exists.
    if (!parseLevelNumber(argv[2], number)) return kExitUsage;
    uint64_t seed = kDefaultSeed;
    // Starts from the level's own goal, so each option replaces only its part and the other keeps
    // its default.
    GenerationGoal goal = LevelGenerator::goalFor(number);
    for (int i = 3; i < argc; ++i) {
        const std::string option = argv[i];
        double value = 0;
        if ((option == "--difficulty" || option == "--solutions") && i + 1 < argc) {
            // `++i` steps onto the option's value, which is why the message below prints argv[i]
            // as the value and `option` as the name. A difficulty of 0 is allowed, but the
            // solutions limit must be at least 1.
            if (!parseNumber(argv[++i], value) || value < 0 || (option == "--solutions" && value < 1)) {
                std::fprintf(stderr, "isopath-levels: '%s' is no value for %s\n", argv[i], option.c_str());
                return kExitUsage;
            }
            // The solutions limit is read as a double too and loses its fraction in the cast, so
            // 3.7 becomes 3.
            if (option == "--difficulty") goal.difficulty = value;
            else goal.mostSolutions = static_cast<long long>(value);
        } else if (i == 3 && parseSeed(argv[i], seed)) {
            // A seed counts only directly after the level number: `generate 7 42 --solutions 2`
            // works, while in `generate 7 --solutions 2 42` the 42 is met at i = 5 and leads to
            // the usage text.
            continue;
        } else {
            return usage();
        }
    }
    return generateLevel(number, seed, goal);
}

}  // namespace

// Picks the command by its name and argument count together, so a known command with the wrong
// number of arguments falls through to the usage text at the end.
int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string command = argv[1];
    int number = 0;
    if (command == "check" && argc == 2) return checkTable();
    if (command == "check" && argc == 3) return checkFile(argv[2]);
    if (command == "export" && argc == 2) return exportTable();
    // parseLevelNumber() fills `number` before the chosen branch reads it, and has already printed
    // its message when it fails. The commands below use the same pattern.
    if (command == "show" && argc == 3) return parseLevelNumber(argv[2], number) ? showLevel(number) : kExitUsage;
    if (command == "solve" && argc == 3) {
        if (std::string(argv[2]) == "--all") return solveLevels(1, LevelChecker::kLevelCount);
        return parseLevelNumber(argv[2], number) ? solveLevels(number, number) : kExitUsage;
    }
    // Has to come before the single-level branch, which would otherwise take `difficulty --all`
    // and reject "--all" as a level number.
    if (command == "difficulty" && argc >= 3 && std::string(argv[2]) == "--all") {
        uint64_t seed = kDefaultSeed;
        const char* plot = nullptr;
        // Seed and --plot may come in either order, and a repeated one replaces the earlier. A
        // --plot without a file after it is taken for a seed and rejected.
        for (int i = 3; i < argc; ++i) {
            if (std::string(argv[i]) == "--plot" && i + 1 < argc)
                plot = argv[++i];
            else if (!parseSeed(argv[i], seed))
                return kExitUsage;
        }
        return difficultyOfTable(seed, plot);
    }
    if (command == "difficulty" && (argc == 3 || argc == 4)) {
        uint64_t seed = kDefaultSeed;
        if (argc == 4 && !parseSeed(argv[3], seed)) return kExitUsage;
        return parseLevelNumber(argv[2], number) ? difficultyOfLevel(number, seed) : kExitUsage;
    }
    if (command == "generate" && argc >= 3) return generateCommand(argc, argv);
    if (command == "render" && argc == 4)
        return parseLevelNumber(argv[2], number) ? renderLevel(number, argv[3]) : kExitUsage;
    if (command == "render-sheet" && argc == 5) {
        int last = 0;
        // Equal numbers are fine and give a sheet of one level. A reversed range has no message of
        // its own, just the usage text.
        if (!parseLevelNumber(argv[2], number) || !parseLevelNumber(argv[3], last) || last < number) return usage();
        return renderSheet(number, last, argv[4]);
    }
    // Help that was asked for goes to standard output and succeeds, whereas usage() writes the
    // same text to standard error and returns kExitUsage.
    if (command == "--help" || command == "help") {
        std::fputs(kUsage, stdout);
        return kExitOk;
    }
    return usage();
}
