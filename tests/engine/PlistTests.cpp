// The property-list reader on valid, malformed and missing files, and on names that are no file.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "TempFolder.h"
#include "eng/Log.h"
#include "eng/Plist.h"

using namespace eng;

namespace {

std::string fixture(const std::string& name) {
    return std::string(ISOPATH_TEST_FIXTURES) + "/engine/" + name;
}

// The log history outlives a single test, so it is emptied before each one; the tests that expect
// exactly one entry would otherwise count lines left by an earlier test.
class PlistTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearLog();
        setLogToStderr(false);
    }
    // Runs even after a failed ASSERT, so later suites in the same process get their log output on
    // stderr back.
    void TearDown() override { setLogToStderr(true); }
};

}  // namespace

TEST_F(PlistTest, ReadsEveryScalarValueAsText) {
    std::optional<Dictionary> dict = readPlistDictionary(fixture("strings-valid.plist"));
    ASSERT_TRUE(dict);
    // Numbers and booleans are expected as text, such as "113" and "true". LIST is absent, and
    // AFTER_LIST shows that skipping the array does not end the reading.
    const Dictionary expected = {
        {"TITLE", "Isopath"}, {"GREETING", "안녕하세요 & \"welcome\""}, {"EMPTY", ""},
        {"COUNT", "113"},     {"RATIO", "0.75"},                        {"ENABLED", "true"},
        {"HIDDEN", "false"},  {"AFTER_LIST", "still read"},
    };
    EXPECT_EQ(expected, *dict);
    // The array value is skipped with a line naming its key.
    ASSERT_EQ(1u, logHistory().size());
    EXPECT_NE(std::string::npos, logHistory()[0].find("\"LIST\"")) << logHistory()[0];
}

TEST_F(PlistTest, ReadsABareDictionary) {
    std::optional<Dictionary> dict = readPlistDictionary(fixture("strings-bare-dict.plist"));
    ASSERT_TRUE(dict);
    // The extra parentheses keep the preprocessor from splitting the braced initializer at its
    // comma into two macro arguments.
    EXPECT_EQ((Dictionary{{"ONE", "1"}}), *dict);
}

TEST_F(PlistTest, FaultsAreLoggedAndYieldNothing) {
    struct Case { const char* file; std::string expectedStart; };
    // The last two entries stop at the colon because the parser's own wording follows it, hence
    // the prefix comparison below.
    const Case cases[] = {
        {"strings-missing.plist", "Could not open property list " + fixture("strings-missing.plist")},
        {"strings-malformed.plist", "Could not read property list " + fixture("strings-malformed.plist") + ": "},
        {"strings-no-dict.plist", "Could not read property list " + fixture("strings-no-dict.plist") + ": "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Without this the second case would find two entries and fail the count.
        clearLog();
        EXPECT_FALSE(readPlistDictionary(fixture(c.file)));
        ASSERT_EQ(1u, logHistory().size());
        EXPECT_TRUE(logHistory()[0].starts_with(c.expectedStart)) << logHistory()[0];
    }
    // pugixml's own description of the fault follows the colon.
    clearLog();
    readPlistDictionary(fixture("strings-malformed.plist"));
    EXPECT_NE(std::string::npos, logHistory()[0].find("mismatch")) << logHistory()[0];
    // The comma operator runs left to right: clear, read, then yield the first entry. Comparing
    // the whole string proves that nothing follows the path for a missing file.
    EXPECT_EQ("Could not open property list " + fixture("strings-missing.plist"),
              (clearLog(), readPlistDictionary(fixture("strings-missing.plist")), logHistory()[0]));
}

// A folder under the table's name once asked the XML reader for an endless file; a pipe would
// block the start-up.
TEST_F(PlistTest, AFolderOrAPipeUnderTheTablesNameIsRefusedAsNotAFile) {
    const test_support::TempFolder dir("plist");
    const std::string& folder = dir.path();
    const std::string asFolder = folder + "/kr.xml";
    const std::string asPipe = folder + "/en.xml";
    std::filesystem::create_directory(asFolder);
    // A pipe that could not be made would leave a missing path, which is a different case, so the
    // test stops here.
    ASSERT_EQ(0, ::mkfifo(asPipe.c_str(), 0644));
    for (const std::string& path : {asFolder, asPipe}) {
        SCOPED_TRACE(path);
        clearLog();
        EXPECT_FALSE(readPlistDictionary(path));
        ASSERT_EQ(1u, logHistory().size());
        // The prefix ends at "(it is " so that one check fits both kinds, while the plain
        // missing-file message, which ends at the path, would not pass.
        EXPECT_TRUE(logHistory()[0].starts_with("Could not open property list " + path + " (it is "))
            << logHistory()[0];
    }
}
