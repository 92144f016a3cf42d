// The one writer of the player's files: what stands at or near its temporary name can neither
// redirect nor block a write.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "platform/AtomicFile.h"
#include "PlatformTestSupport.h"

using namespace eng;
using namespace platform_test;
namespace fs = std::filesystem;

namespace {

// Checks the atomic file writers and their clean-up by preparing a temporary folder, calling them
// on it and comparing what the folder holds afterwards. The first test puts something in the way
// at the .tmp name and sends a plain write and a merging update through the same checks, crossing
// a table of writers with a table of obstacles. The second mixes leftover names with look-alikes
// and expects only the leftovers to go. Both compare whole sets of names, so a stray extra file
// fails a test just as a missing one does.
std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

}  // namespace

TEST(AtomicFile, NothingAtTheTemporaryNameRedirectsOrBlocksAWrite) {
    struct Case {
        const char* what;
        std::function<void(const std::string& temp, const std::string& notes)> put;
    };
    const Case cases[] = {
        {"a link to another file", [](const std::string& t, const std::string& n) { fs::create_symlink(n, t); }},
        {"a link to nowhere", [](const std::string& t, const std::string&) { fs::create_symlink(t + ".gone", t); }},
        {"a folder", [](const std::string& t, const std::string&) { fs::create_directory(t); }},
        {"a folder with a file in it",
         [](const std::string& t, const std::string&) { writeText(t + "/inside", "mine"); }},
    };
    using Writer = std::function<bool(const std::string&, const std::string&, FileError&)>;
    // Both writers get one signature so they share the checks. The update's merge ignores the old
    // text and hands back the new one, so either way the file must end as "new".
    const std::pair<const char*, Writer> writers[] = {
        {"write", [](const std::string& p, const std::string& text, FileError& e) {
             return writeFileAtomically(p, text, e);
         }},
        {"update", [](const std::string& p, const std::string& text, FileError& e) {
             return updateFileAtomically(
                 p, [&text](const std::optional<std::string>&, std::string& merged, FileError&) {
                     merged = text;
                     return true;
                 }, e);
         }},
    };
    for (const auto& [how, write] : writers) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(how) + " with " + c.what + " at the temporary name");
            TempFolder dir;
            const std::string path = dir / "settings.xml", notes = dir / "notes.txt";
            writeText(notes, "the player's own notes");
            writeText(path, "old");
            // The name older builds wrote through, and that of its removal of stale files.
            c.put(path + ".tmp", notes);
            // Taken with the obstacle and the old file already in place, so a temporary file left
            // behind, or the target of the link to nowhere being created, shows as an extra name.
            const std::set<std::string> before = namesIn(dir.path());

            FileError error;
            EXPECT_TRUE(write(path, "new", error)) << error.message;
            EXPECT_EQ("new", readText(path));
            // symlink_status looks at the entry itself. A writer that wrote through the link and
            // then renamed it would leave a link here that still reads "new".
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path))) << "the file is no link";
            EXPECT_EQ("the player's own notes", readText(notes));
            EXPECT_EQ(before, namesIn(dir.path())) << "nothing is added or left behind";

            EXPECT_EQ(0, removeStaleTemporaryFiles(path)) << "only regular files of ours are removed";
            // Plain exists(path) would follow the link to nowhere and report false although the
            // link is still there.
            EXPECT_TRUE(fs::exists(fs::symlink_status(path + ".tmp")));
        }
    }
}

// A temporary file a killed writer left is a regular file under one of the writers' names.
TEST(AtomicFile, StaleTemporaryFilesOfThisFileAloneAreRemoved) {
    TempFolder dir;
    const std::string path = dir / "settings.xml";
    const std::set<std::string> stale = {"settings.xml.tmp", "settings.xml.tmp-a1B2c3"};
    // Near misses: nothing after the dash, seven characters instead of the six in "a1B2c3",
    // another character in place of the dash, other files' names, and the settings file itself.
    const std::set<std::string> others = {"settings.xml.tmp-", "settings.xml.tmp-toolong", "settings.xml.tmpXabcdef",
                                          "leaderboard.json.tmp-a1B2c3", "notes.tmp", "settings.xml"};
    for (const std::string& name : stale) writeText(dir / name, "<settings><entr");
    for (const std::string& name : others) writeText(dir / name, "mine");
    EXPECT_EQ(2, removeStaleTemporaryFiles(path));
    EXPECT_EQ(others, namesIn(dir.path()));
}
