/*
 * Readies an engine for a test and clears up afterwards. apply() settles on a data folder first,
 * because settings and services both open on it, and sets the frame size before any view is
 * created. A folder made here is deleted by the destructor.
 */
#include "core/TestEngineSetUp.h"

#include <cstdlib>
#include <filesystem>

#include "eng/Log.h"

#ifndef ISOPATH_TEST_RESOURCE_ROOT
#define ISOPATH_TEST_RESOURCE_ROOT "."
#endif

namespace eng {
namespace {

constexpr const char* kTestViewTitle = "Isopath test";

std::string makeTemporaryFolder() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "isopath-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so on success pattern holds the real folder name.
    if (!::mkdtemp(pattern.data())) {
        log("Could not create a temporary data folder under %s", base.c_str());
        return {};
    }
    return pattern;
}

}  // namespace

TestEngineSetUp::~TestEngineSetUp() {
    if (temporaryDataFolder_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(temporaryDataFolder_, ec);
}

void TestEngineSetUp::apply(Engine& engine, const TestOptions& options) {
    engine.platform().setHeadless(true);
    engine.files().setResourceRoot(options.resourceRoot.empty() ? ISOPATH_TEST_RESOURCE_ROOT
                                                                : options.resourceRoot);
    std::string folder = options.dataFolder;
    if (folder.empty()) {
        folder = makeTemporaryFolder();
        // Only a folder made here is remembered; one the caller gave stays on disk.
        temporaryDataFolder_ = folder;
    }
    // If no folder could be made, settings and services stay unopened and the rest goes on.
    if (!folder.empty()) {
        engine.settings().open(folder);
        engine.services().initialize(folder);
    }
    engine.audio().open(true);
    engine.view().setFrameSize(options.frameWidth, options.frameHeight);
    if (options.withGraphics) engine.createView(kTestViewTitle);
}

}  // namespace eng
