// The app's platform side: the static-method registry, links and clipboard (logged when
// headless), the device language, and SDL's events turned into touches, keys and life-cycle hooks.

#include <gtest/gtest.h>

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "PlatformTestSupport.h"
#include "eng/Application.h"
#include "eng/Engine.h"
#include "eng/Log.h"
#include "eng/Platform.h"
#include "eng/Scene.h"

using namespace eng;
using namespace platform_test;

namespace {

bool logged(const std::string& line) {
    const std::vector<std::string>& lines = logHistory();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(Platform, StaticMethodsAreFoundByClassNameAndSignature) {
    Platform platform;
    std::string shared;
    platform.registerStaticMethod("app/Main", "shareString", "(Ljava/lang/String;)V",
                                  [&](const std::string& text) { shared = text; });
    Platform::StaticMethod share = platform.findStaticMethod("app/Main", "shareString", "(Ljava/lang/String;)V");
    ASSERT_TRUE(share);
    share("hello");
    EXPECT_EQ(shared, "hello");
    EXPECT_FALSE(platform.findStaticMethod("app/Main", "shareString", "()V"));
    EXPECT_FALSE(platform.findStaticMethod("app/Other", "shareString", "(Ljava/lang/String;)V"));
    EXPECT_FALSE(platform.findStaticMethod("app/Main", "share", "(Ljava/lang/String;)V"));
}

TEST(Platform, HeadlessLinksAndClipboardAreLoggedAndOnlyWebLinksAreOpened) {
    Platform platform;
    platform.setHeadless(true);
    clearLog();
    setLogToStderr(false);
    platform.openURL("https://isopath.example/store");
    platform.openURL("mailto:hello@isopath.example");
    platform.setClipboardText("Play this!");
    for (const char* unsafe : {"file:///etc/passwd", "javascript:alert(1)", "--help", "https://a.example/\nOpen URL : x",
                               "https://"}) {
        platform.openURL(unsafe);
    }
    setLogToStderr(true);
    EXPECT_TRUE(logged("Open URL : https://isopath.example/store"));
    EXPECT_TRUE(logged("Open URL : mailto:hello@isopath.example"));
    EXPECT_TRUE(logged("Clipboard : Play this!"));
    int opened = 0, refused = 0;
    for (const std::string& line : logHistory()) {
        opened += line.rfind("Open URL : ", 0) == 0;
        refused += line.rfind("Refusing to open URL", 0) == 0;
        EXPECT_EQ(line.find('\n'), std::string::npos) << "a URL cannot forge log lines";
    }
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(refused, 5);
}

TEST(Platform, TheDeviceLanguageIsTheOverrideElseTheSystemsElseEnglish) {
    struct Case {
        const char* override;
        const char* lang;  // the system's locale
        const char* expected;
    } cases[] = {
        {"ko", "en_US.UTF-8", "ko"},
        {"KO_kr", "en_US.UTF-8", "ko"},
        {"ja-JP", "ko_KR.UTF-8", "ja"},
        {"", "ko_KR.UTF-8", "ko"},
        {"", "en_GB.UTF-8", "en"},
        {"", "fr_FR", "fr"},
        {"", "C", "en"},
        {"", "", "en"},
    };
    ScopedEnv all("LC_ALL", nullptr);
    ScopedEnv messages("LC_MESSAGES", nullptr);
    ScopedEnv language("LANGUAGE", nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.override) + " / " + c.lang);
        ScopedEnv lang("LANG", c.lang);
        Platform platform;
        platform.setLanguageOverride(c.override);
        EXPECT_EQ(platform.deviceLanguage(), c.expected);
    }
}

// With no override the locale variables decide in the order the C library reads them.
TEST(Platform, TheSystemLanguageFollowsTheLocaleVariablesInTheirOrder) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* language;
        const char* expected;
    } cases[] = {
        {"ko_KR.UTF-8", nullptr, "en_US.UTF-8", nullptr, "ko"},
        {nullptr, "ko_KR.UTF-8", "en_US.UTF-8", nullptr, "ko"},
        {"en_US.UTF-8", "ko_KR.UTF-8", nullptr, nullptr, "en"},
        {"", "ko_KR.UTF-8", "en_US.UTF-8", nullptr, "ko"},  // an empty variable counts as unset
        {"C", nullptr, "ko_KR.UTF-8", nullptr, "en"},
        {nullptr, nullptr, "POSIX", "ko", "en"},  // LANGUAGE does not translate the C locale
        {nullptr, nullptr, nullptr, "ko", "en"},  // nor an unset one, which is the C locale
        {nullptr, nullptr, "en_US.UTF-8", "ko:en", "ko"},
        {nullptr, nullptr, "en_US.UTF-8", ":x:ja_JP", "ja"},
        {nullptr, "de_DE.UTF-8", "C.UTF-8", "", "de"},
        {nullptr, nullptr, "C.UTF-8", "ko", "ko"},
        {"ko_KR.UTF-8@dict", nullptr, nullptr, nullptr, "ko"},
    };
    for (const Case& c : cases) {
        auto text = [](const char* v) { return v ? "'" + std::string(v) + "'" : std::string("unset"); };
        SCOPED_TRACE("LC_ALL " + text(c.lcAll) + ", LC_MESSAGES " + text(c.lcMessages) + ", LANG " +
                     text(c.lang) + ", LANGUAGE " + text(c.language));
        ScopedEnv all("LC_ALL", c.lcAll);
        ScopedEnv messages("LC_MESSAGES", c.lcMessages);
        ScopedEnv lang("LANG", c.lang);
        ScopedEnv language("LANGUAGE", c.language);
        EXPECT_EQ(Platform().deviceLanguage(), c.expected);
    }
}

// ---- SDL events ------------------------------------------------------------------------------

struct Seen {
    std::string what;
    float x = 0, y = 0;
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << s.what << "(" << s.x << ", " << s.y << ")";
}

// A full-screen touch pad on a 320 x 480 design that, on its first frame, feeds SDL the events a
// desktop would send, and records what reaches the app.
class EventApp : public Application {
public:
    std::function<void()> onFirstFrame;
    std::vector<Seen> seen;
    int updates = 0;

    class Pad : public Node {
    public:
        explicit Pad(EventApp* app) : app_(app) {}
        void update(float) override {
            if (++app_->updates == 1 && app_->onFirstFrame) app_->onFirstFrame();
        }

    private:
        EventApp* app_;
    };

    bool onLaunched() override {
        Engine& engine = Engine::get();
        engine.view().setDesignResolution(320, 480);
        if (!engine.createView("Events")) return false;
        Handle<Scene> scene = Scene::create();
        Handle<Pad> pad = makeObject<Pad>(this);
        pad->setContentSize({320, 480});
        pad->scheduleUpdate();
        scene->addChild(pad);
        TouchListener touch;
        touch.began = [this](const Touch& t) { seen.push_back({"began", t.location.x, t.location.y}); return true; };
        touch.moved = [this](const Touch& t) { seen.push_back({"moved", t.location.x, t.location.y}); };
        touch.ended = [this](const Touch& t) { seen.push_back({"ended", t.location.x, t.location.y}); };
        engine.input().addTouchListener(pad.get(), touch);
        KeyListener keys;
        keys.released = [this](Key k) { seen.push_back({k == Key::Back ? "back" : "other"}); };
        engine.input().addKeyListener(pad.get(), keys);
        engine.runWithScene(scene);
        return true;
    }
    void onEnteredBackground() override { seen.push_back({"background"}); }
    void onWillEnterForeground() override { seen.push_back({"foreground"}); }
};

void pushMouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

void pushMouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}

void pushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
}

void pushKeyUp(SDL_Scancode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    SDL_PushEvent(&e);
}

void pushWindow(SDL_WindowEventID what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_PushEvent(&e);
}

// A life-cycle event of the system's own (a phone's app going away).
void pushAppEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
}

class PlatformEventsTest : public ::testing::Test {
protected:
    int run(EventApp& app, long frames) {
        setLogToStderr(false);
        int status = runWithArgs(app, {"--headless", "--window", "320x480", "--frames", std::to_string(frames),
                                       "--data-dir", dir / "data"});
        setLogToStderr(true);
        return status;
    }
    TempFolder dir;
};

TEST_F(PlatformEventsTest, MouseAndFingerBecomeOneTouchAtATimeInSceneCoordinates) {
    EventApp app;
    app.onFirstFrame = [] {
        // Window pixels have their origin top-left; the scene's is bottom-left.
        pushMouseButton(SDL_MOUSEBUTTONDOWN, 60, 410);
        pushMouseMotion(100, 380);
        pushMouseButton(SDL_MOUSEBUTTONUP, 100, 380, 0, SDL_BUTTON_RIGHT);  // not the left button
        pushMouseButton(SDL_MOUSEBUTTONUP, 100, 380);
        pushMouseMotion(10, 10);                                        // no button held: ignored
        pushMouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID);  // made up from a touch
        pushFinger(SDL_FINGERDOWN, 3, 0.25f, 0.5f);
        pushFinger(SDL_FINGERMOTION, 4, 0.8f, 0.8f);                    // not the touch's finger
        pushFinger(SDL_FINGERMOTION, 3, 0.5f, 0.25f);
        pushFinger(SDL_FINGERUP, 4, 0.8f, 0.8f);
        pushFinger(SDL_FINGERUP, 3, 0.5f, 0.25f);
    };
    ASSERT_EQ(run(app, 3), 0);
    std::vector<Seen> expected = {
        {"began", 60, 70}, {"moved", 100, 100}, {"ended", 100, 100},
        {"began", 80, 240}, {"moved", 160, 360}, {"ended", 160, 360},
    };
    EXPECT_EQ(app.seen, expected);
}

// A browser or a system that swallows a finger's end (a lost touchend, a gesture that took the
// finger) must not leave the game thinking it is still down: the next press, by any finger or the
// mouse, ends the held touch where it last was and starts its own, and the late end is ignored.
TEST_F(PlatformEventsTest, ANewPressEndsAHeldTouchWhoseEndNeverCame) {
    EventApp app;
    app.onFirstFrame = [] {
        pushFinger(SDL_FINGERDOWN, 3, 0.25f, 0.5f);
        pushFinger(SDL_FINGERMOTION, 3, 0.5f, 0.25f);
        pushFinger(SDL_FINGERDOWN, 9, 0.75f, 0.75f);  // finger 3's end never came
        pushFinger(SDL_FINGERUP, 3, 0.5f, 0.25f);     // too late: ignored
        pushFinger(SDL_FINGERMOTION, 9, 0.5f, 0.5f);
        pushMouseButton(SDL_MOUSEBUTTONDOWN, 20, 460);
        pushFinger(SDL_FINGERUP, 9, 0.5f, 0.5f);      // the mouse has the touch now
        pushFinger(SDL_FINGERDOWN, 9, 0.5f, 0.25f);   // the same finger again, its end lost too
        pushFinger(SDL_FINGERDOWN, 9, 0.5f, 0.75f);
        pushMouseButton(SDL_MOUSEBUTTONUP, 20, 460);  // the touch is the finger's
        pushFinger(SDL_FINGERUP, 9, 0.5f, 0.75f);
    };
    ASSERT_EQ(run(app, 3), 0);
    std::vector<Seen> expected = {
        {"began", 80, 240}, {"moved", 160, 360}, {"ended", 160, 360},
        {"began", 240, 120}, {"moved", 160, 240}, {"ended", 160, 240},
        {"began", 20, 20}, {"ended", 20, 20},
        {"began", 160, 360}, {"ended", 160, 360},
        {"began", 160, 120}, {"ended", 160, 120},
    };
    EXPECT_EQ(app.seen, expected);
}

TEST_F(PlatformEventsTest, KeysAndWindowChangesReachTheApp) {
    EventApp app;
    app.onFirstFrame = [] {
        pushKeyUp(SDL_SCANCODE_ESCAPE);
        pushKeyUp(SDL_SCANCODE_AC_BACK);
        pushKeyUp(SDL_SCANCODE_A);
        pushKeyUp(SDL_SCANCODE_ESCAPE, 1);  // a key repeat
        pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);  // not in the background: nothing
        pushMouseButton(SDL_MOUSEBUTTONDOWN, 20, 460);
        pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
        pushWindow(SDL_WINDOWEVENT_MINIMIZED);
        pushWindow(SDL_WINDOWEVENT_RESTORED);
        pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
        pushMouseButton(SDL_MOUSEBUTTONUP, 20, 460);  // that touch already ended
    };
    ASSERT_EQ(run(app, 3), 0);
    std::vector<Seen> expected = {
        {"back"}, {"back"}, {"other"},
        {"began", 20, 20}, {"ended", 20, 20},  // a touch held when the window goes away ends
        {"background"}, {"foreground"},
    };
    EXPECT_EQ(app.seen, expected);
}

// However a held touch meets the back key and the background (the system's event, a minimised or
// unfocused window), the scene sees its end exactly once, before the key or the background; and
// no end at all when nothing was held.
TEST_F(PlatformEventsTest, BackAndBackgroundEndAHeldTouchExactlyOnce) {
    const Seen began{"began", 20, 20}, ended{"ended", 20, 20}, back{"back"}, background{"background"};
    const Seen fingerBegan{"began", 20, 30}, fingerEnded{"ended", 20, 30};
    struct Case {
        const char* what;
        void (*events)();
        std::vector<Seen> expected;
    };
    const Case cases[] = {
        {"mouse held, the system's background",
         [] {
             pushMouseButton(SDL_MOUSEBUTTONDOWN, 20, 460);
             pushAppEvent(SDL_APP_WILLENTERBACKGROUND);
             pushMouseButton(SDL_MOUSEBUTTONUP, 20, 460);
         },
         {began, ended, background}},
        {"finger held, focus lost, then minimised",
         [] {
             pushFinger(SDL_FINGERDOWN, 3, 0.0625f, 0.9375f);
             pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
             pushWindow(SDL_WINDOWEVENT_MINIMIZED);
             pushFinger(SDL_FINGERUP, 3, 0.0625f, 0.9375f);
         },
         {fingerBegan, fingerEnded, background}},
        {"mouse held, back, then the background",
         [] {
             pushMouseButton(SDL_MOUSEBUTTONDOWN, 20, 460);
             pushKeyUp(SDL_SCANCODE_ESCAPE);
             pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
             pushMouseButton(SDL_MOUSEBUTTONUP, 20, 460);
         },
         {began, ended, back, background}},
        {"finger held, back, the background, back again",
         [] {
             pushFinger(SDL_FINGERDOWN, 3, 0.0625f, 0.9375f);
             pushKeyUp(SDL_SCANCODE_AC_BACK);
             pushFinger(SDL_FINGERMOTION, 3, 0.5f, 0.5f);
             pushAppEvent(SDL_APP_WILLENTERBACKGROUND);
             pushKeyUp(SDL_SCANCODE_AC_BACK);
             pushFinger(SDL_FINGERUP, 3, 0.5f, 0.5f);
         },
         {fingerBegan, fingerEnded, back, background, back}},
        {"mouse held, back, released, the background",
         [] {
             pushMouseButton(SDL_MOUSEBUTTONDOWN, 20, 460);
             pushKeyUp(SDL_SCANCODE_ESCAPE);
             pushMouseButton(SDL_MOUSEBUTTONUP, 20, 460);
             pushAppEvent(SDL_APP_WILLENTERBACKGROUND);
         },
         {began, ended, back, background}},
        {"nothing held, back, the background",
         [] {
             pushKeyUp(SDL_SCANCODE_ESCAPE);
             pushWindow(SDL_WINDOWEVENT_MINIMIZED);
         },
         {back, background}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EventApp app;
        app.onFirstFrame = c.events;
        ASSERT_EQ(run(app, 3), 0);
        EXPECT_EQ(app.seen, c.expected);
    }
}

TEST_F(PlatformEventsTest, QuitEndsTheRun) {
    EventApp app;
    app.onFirstFrame = [] {
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
    };
    ASSERT_EQ(run(app, 100), 0);
    EXPECT_EQ(app.updates, 1);
}

// A program measuring the launch hears of the first frame once it has been drawn and shown, and
// only then; a descriptor that cannot be written is logged and the run goes on.
TEST_F(PlatformEventsTest, TheFirstFrameIsToldOnItsDescriptorOnce) {
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_NONBLOCK), 0);
    EventApp app;
    ssize_t readDuringFirstUpdate = 0;
    app.onFirstFrame = [&] {
        char c;
        readDuringFirstUpdate = ::read(ends[0], &c, 1);
    };
    setLogToStderr(false);
    const int status = runWithArgs(app, {"--headless", "--frames", "3", "--first-frame-fd",
                                         std::to_string(ends[1]), "--data-dir", dir / "data"});
    setLogToStderr(true);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readDuringFirstUpdate, -1);
    char text[64] = {};
    EXPECT_EQ(::read(ends[0], text, sizeof text), 12);
    EXPECT_STREQ(text, "first frame\n");
    EXPECT_EQ(::read(ends[0], text, sizeof text), 0);  // closed by the run: nothing more comes
    ::close(ends[0]);

    clearLog();
    const int readOnly = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(readOnly, 0);
    EventApp second;
    setLogToStderr(false);
    EXPECT_EQ(runWithArgs(second, {"--headless", "--frames", "2", "--first-frame-fd", std::to_string(readOnly),
                                   "--data-dir", dir / "data"}),
              0);
    setLogToStderr(true);
    EXPECT_EQ(second.updates, 2);
    EXPECT_TRUE(logged("Could not tell descriptor " + std::to_string(readOnly) +
                       " of the first frame: Bad file descriptor"));
}

}  // namespace
