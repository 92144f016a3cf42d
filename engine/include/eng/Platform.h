// The app's platform side: a registry of static methods looked up by class, name and signature
// (the share call), the device browser, the device language and the end of the run.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <tuple>

namespace eng {

class Platform {
public:
    using StaticMethod = std::function<void(const std::string& argument)>;

    void registerStaticMethod(const std::string& className, const std::string& method,
                              const std::string& signature, StaticMethod fn);
    // The method, or an empty function when none is registered under these three names.
    StaticMethod findStaticMethod(const std::string& className, const std::string& method,
                                  const std::string& signature) const;

    // Opens the URL in the browser; in headless mode it is logged instead ("Open URL : %s").
    void openURL(const std::string& url);
    // Puts text on the clipboard (logged in headless mode).
    void setClipboardText(const std::string& text);
    // Two-letter language code ("ko", "en", ...), from the --lang flag or the system's locales.
    std::string deviceLanguage() const;
    void setLanguageOverride(const std::string& code) { languageOverride_ = code; }
    void setHeadless(bool headless) { headless_ = headless; }
    bool isHeadless() const { return headless_; }

    // Asks the main loop to end after the current frame.
    void endRun() { endRequested_ = true; }
    bool endRequested() const { return endRequested_; }

private:
    std::map<std::tuple<std::string, std::string, std::string>, StaticMethod> methods_;
    std::string languageOverride_;
    bool headless_ = false;
    bool endRequested_ = false;
};

}  // namespace eng
