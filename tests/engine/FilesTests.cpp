// Search paths: order, the root last, absolute names and reading text.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempFolder.h"
#include "eng/Files.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Runs name lookup against a small real tree in a temporary folder. Setup writes short files
// there, makes that folder the resource root and lists res/HD ahead of res/SD, so a returned path
// tells which folder answered. A test may replace the search paths freely, because gtest builds a
// new fixture for each one.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = dir.path();
        put("res/HD/bg_1.jpg", "hd");
        put("res/SD/bg_1.jpg", "sd");
        put("res/SD/only_sd.png", "sd only");
        put("res/fonts/GodoM.ttf", "font");
        files.setResourceRoot(root);
        files.setSearchPaths({"res/HD", "res/SD"});
    }
    void put(const std::string& name, const std::string& text) {
        // An ofstream does not create missing folders, so the parents come first.
        fs::create_directories(fs::path(root + "/" + name).parent_path());
        std::ofstream(root + "/" + name) << text;
    }
    test_support::TempFolder dir{"files"};
    std::string root;
    Files files;
};

}  // namespace

TEST_F(FilesTest, LooksUpInOrderWithTheRootLast) {
    struct Case { const char* name; std::string expected; };
    const Case cases[] = {
        {"bg_1.jpg", "/res/HD/bg_1.jpg"},
        {"only_sd.png", "/res/SD/only_sd.png"},
        {"res/fonts/GodoM.ttf", "/res/fonts/GodoM.ttf"},
        {"missing.png", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty expectation means not found and gets no root in front; the empty name must not
        // resolve to the root folder itself.
        EXPECT_EQ(c.expected.empty() ? "" : root + c.expected, files.fullPathFor(c.name));
        EXPECT_EQ(!c.expected.empty(), files.exists(c.name));
    }
    // The root was never listed, yet it comes back last, which is how res/fonts/GodoM.ttf resolved
    // above.
    EXPECT_EQ((std::vector<std::string>{root + "/res/HD", root + "/res/SD", root}), files.searchPaths());
}

TEST_F(FilesTest, AbsoluteNamesAndAbsoluteSearchPaths) {
    EXPECT_EQ(root + "/res/SD/bg_1.jpg", files.fullPathFor(root + "/res/SD/bg_1.jpg"));
    EXPECT_EQ("", files.fullPathFor(root + "/res/SD/nothing.jpg"));
    files.setSearchPaths({root + "/res/SD"});
    EXPECT_EQ(root + "/res/SD/bg_1.jpg", files.fullPathFor("bg_1.jpg"));
}

// A page brings one picture folder: it serves a folder the game names that is not there, and only
// its own files are drawn at its density.
TEST_F(FilesTest, AHostsPictureFolderServesTheFoldersItDidNotBring) {
    files.setHostPictureFolder("res/HD", 2.0f);
    // No res/HDR was written, so the host's folder takes its place in the list.
    files.setSearchPaths({"res/HDR"});
    EXPECT_EQ(root + "/res/HD/bg_1.jpg", files.fullPathFor("bg_1.jpg"));
    EXPECT_EQ((std::vector<std::string>{root + "/res/HD", root}), files.searchPaths());
    EXPECT_EQ(2.0f, files.hostPictureDensity(root + "/res/HD/bg_1.jpg"));
    // Zero means the file lies outside the host's folder.
    EXPECT_EQ(0.0f, files.hostPictureDensity(root + "/res/fonts/GodoM.ttf"));
    EXPECT_EQ(0.0f, files.hostPictureDensity(root + "/res/SD/bg_1.jpg"));
    files.setSearchPaths({"res/SD"});
    EXPECT_EQ(root + "/res/SD/bg_1.jpg", files.fullPathFor("bg_1.jpg")) << "a folder that is there stays";
}

TEST_F(FilesTest, ReadsWholeFiles) {
    EXPECT_EQ("hd", files.readText("bg_1.jpg").value_or("?"));
    EXPECT_FALSE(files.readText("missing.txt"));
}
