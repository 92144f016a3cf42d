// The run of the program: the command line, the engine's set-up, the launch, the frame loop (or
// the script that drives it) and the tear-down.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "eng/Application.h"
#include "eng/Engine.h"
#include "eng/Log.h"
#include "eng/Random.h"
#include "platform/AtomicFile.h"
#include "platform/CommandLine.h"
#include "platform/EventPump.h"
#include "platform/FrameLoop.h"
#include "platform/ResourceRoot.h"
#include "platform/Script.h"
#include "platform/ScriptRunner.h"
#include "platform/Target.h"

namespace eng {

namespace {

constexpr int kExitNormal = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

constexpr const char* kProgramName = "isopath";
constexpr const char* kDefaultViewTitle = "Isopath";
constexpr const char* kDataFolderName = "isopath";

// $XDG_DATA_HOME/isopath, else ~/.local/share/isopath; empty when neither can be found.
std::string defaultDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The base directory specification ignores relative values.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/" + kDataFolderName;
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return std::string(home) + "/.local/share/" + kDataFolderName;
    return {};
}

// Found from the program's own folder, so a build folder and an installed copy both run as they
// are; without res/ there the program's folder is kept, and the log says how to point elsewhere.
std::string defaultResourceRoot() {
    const std::string folder = programFolder();
    std::string root = findResourceRoot(folder);
    if (root.empty()) {
        log("No res/ folder beside the program (%s) nor in %s/%s; run with --res-root DIR",
            folder.c_str(), folder.c_str(), kInstalledResourceFolder);
        root = folder.empty() ? "." : folder;
    }
    return root;
}

void printUsageError(const std::string& error, const FlagList& extraFlags) {
    std::fprintf(stderr, "%s: %s\n\n%s", kProgramName, error.c_str(), usageText(extraFlags).c_str());
}

// Checks what the parser cannot: folders that must exist. Empty when all is well.
std::string checkFolders(const RunOptions& options) {
    std::error_code ec;
    if (options.resourceRoot.empty()) return {};
    if (!std::filesystem::is_directory(options.resourceRoot, ec)) {
        return "--res-root: no such folder '" + options.resourceRoot + "'";
    }
    // Every picture, sound and text is looked up below res/; without it the run is only errors.
    if (!std::filesystem::is_directory(std::filesystem::path(options.resourceRoot) / "res", ec)) {
        return "--res-root: the folder '" + options.resourceRoot + "' holds no res/ folder";
    }
    return {};
}

// SDL's event system for the length of a run.
class EventSystem {
public:
    EventSystem() : started_(SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) {
        if (!started_) log("Could not start SDL's events: %s", SDL_GetError());
    }
    ~EventSystem() {
        if (started_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

private:
    bool started_;
};

// The engine of one run, torn down when the run ends so the window and the audio close with it.
class RunEngine {
public:
    RunEngine() : engine_(&Engine::create()) {}
    ~RunEngine() { Engine::destroy(); }
    RunEngine(const RunEngine&) = delete;
    RunEngine& operator=(const RunEngine&) = delete;
    Engine& operator*() const { return *engine_; }

private:
    Engine* engine_;
};

// The player's data folder of a run. Other instances of the game may share it: every save
// merges with what is on disk.
struct DataFolder {
    std::string path;  // empty: nothing is read or saved
};

void setUpEngine(Engine& engine, const RunOptions& options, const DataFolder& data) {
    engine.files().setResourceRoot(options.resourceRoot.empty() ? defaultResourceRoot()
                                                                : options.resourceRoot);
    std::string pictures;
    float density = 0.0f;
    if (target::hostPictureFolder(pictures, density)) engine.files().setHostPictureFolder(pictures, density);
    engine.files().setLaterFiles(target::hostLaterFiles());
    if (!data.path.empty()) {
        engine.settings().open(data.path);
        engine.services().initialize(data.path);
    }
    engine.platform().setLanguageOverride(options.language);
    engine.platform().setHeadless(options.headless);
    if (options.seed) seedRandom(*options.seed);
    // A page decides the size of its canvas; elsewhere the command line does.
    int width = options.frameWidth, height = options.frameHeight;
    target::hostWindowSize(width, height);
    engine.view().setFrameSize(width, height);
    engine.audio().open(options.headless);
}

// The data folder, created when missing. A folder that cannot be made or reached leaves the run
// without saved progress, which is said rather than failing the launch.
DataFolder prepareDataFolder(const RunOptions& options) {
    DataFolder data;
    std::string folder = options.dataFolder.empty() ? defaultDataFolder() : options.dataFolder;
    if (folder.empty()) {
        log("No data folder (neither XDG_DATA_HOME nor HOME is set); progress will not be saved");
        return data;
    }
    std::string error;
    // Kept even when it cannot be made now: the stores try again at every save, and the game can
    // tell the player why nothing is saved.
    if (!makeFolders(folder, error)) {
        log("Could not create the data folder %s (%s); progress will not be saved while it cannot be",
            folder.c_str(), error.c_str());
    }
    data.path = folder;
    return data;
}

// SDL falls back to these video drivers when no display answers; they draw nowhere visible.
bool drawsNowhere(const std::string& driver) { return driver == "offscreen" || driver == "dummy"; }

// Empty when a window can be shown, else why not. A driver named in SDL_VIDEODRIVER is the
// caller's own choice.
std::string findDisplayProblem() {
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (chosen && chosen[0] != '\0') return {};
    const bool running = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!running && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return std::string("no video system could start (") + SDL_GetError() + ")";
    }
    const char* current = SDL_GetCurrentVideoDriver();
    std::string driver = current ? current : "";
    // Stopped again: the renderer starts video with hints of its own.
    if (!running) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (drawsNowhere(driver)) return "no display was found (DISPLAY and WAYLAND_DISPLAY lead to none)";
    return {};
}

bool launch(Engine& engine, Application& app) {
    if (!app.onLaunched()) {
        log("The application did not launch");
        return false;
    }
    if (!engine.hasView() && !engine.createView(kDefaultViewTitle, app.surfaceAttributes())) {
        log("Could not create the view");
        return false;
    }
    return true;
}

}  // namespace

int runApplication(Application& app, int argc, char** argv, const std::string& version) {
    FlagList extraFlags = app.extraFlags();
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
    ParsedCommandLine parsed = parseCommandLine(args, extraFlags);
    if (parsed.error.empty()) parsed.error = checkFolders(parsed.options);
    if (!parsed.error.empty()) {
        printUsageError(parsed.error, extraFlags);
        return kExitUsage;
    }
    const RunOptions& options = parsed.options;
    if (options.help) {
        std::fputs(usageText(extraFlags).c_str(), stdout);
        return kExitNormal;
    }
    if (options.version) {
        std::printf("%s %s\n", kProgramName, version.c_str());
        return kExitNormal;
    }

    // A script file is read and checked before anything starts, so a typo costs no launch.
    std::unique_ptr<ScriptSource> script;
    if (options.script) {
        std::string error;
        script = *options.script == "-" ? openScriptStream(stdin) : openScriptFile(*options.script, error);
        if (!script) {
            log("%s", error.c_str());
            return kExitUsage;
        }
    }

    if (!options.headless) {
        std::string problem = findDisplayProblem();
        if (!problem.empty()) {
            log("Cannot open a window: %s. Run with --headless to play without one", problem.c_str());
            return kExitFailure;
        }
    }

    DataFolder data = prepareDataFolder(options);
    EventSystem events;
    RunEngine engine;
    setUpEngine(*engine, options, data);
    // After the set-up, so a flag may change what it set (sign-in disabled, say).
    for (const std::string& flag : options.extraFlags) app.onExtraFlag(flag);
    if (!launch(*engine, app)) {
        target::cannotStart();
        return kExitFailure;
    }

    EventPump pump(*engine, app);
    // A script fixes the steps in a window too, so a scripted run is the same wherever it runs.
    std::unique_ptr<FrameBackend> backend = options.headless
                                                ? makeHeadlessBackend()
                                                : makeWindowedBackend(*engine, script != nullptr);
    FrameLoop loop(*engine, pump, *backend, options.frames);
    if (options.firstFrameFd) loop.signalFirstFrameTo(*options.firstFrameFd);
    if (!script) {
        target::runFrames({[&loop] { return loop.runFrame(); }, [] {},
                           [&pump](bool hidden) { hidden ? pump.enterBackground() : pump.enterForeground(); }});
        return kExitNormal;
    }
    return ScriptRunner(*engine, pump, loop, *script).run();
}

}  // namespace eng
