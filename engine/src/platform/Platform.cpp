// The app's platform side on the desktop: the static-method registry, the browser, the clipboard
// and the device language. Headless runs log what would reach the desktop instead.
#include "eng/Platform.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>
#include <optional>

#include "eng/Log.h"

namespace eng {

namespace {

constexpr const char* kFallbackLanguage = "en";

// Only web and mail links are handed to the desktop: any other scheme (file:, a program's own
// handler) could open or run something local.
bool isOpenableUrl(const std::string& url) {
    for (unsigned char c : url) {
        if (c < 0x20 || c == 0x7f || c == ' ') return false;
    }
    auto startsWith = [&](const char* prefix) {
        size_t n = std::char_traits<char>::length(prefix);
        if (url.size() <= n) return false;
        for (size_t i = 0; i < n; ++i) {
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        }
        return true;
    };
    return startsWith("https://") || startsWith("http://") || startsWith("mailto:");
}

// The URL as it may appear in a log line: control characters would forge lines of their own.
std::string printable(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    }
    return out;
}

// "ko_KR.UTF-8", "ko-KR" or "KO" to "ko"; empty when the text names no language.
std::string languagePart(const std::string& locale) {
    std::string code;
    for (char c : locale) {
        if (c == '_' || c == '-' || c == '.' || c == '@') break;
        if (!std::isalpha(static_cast<unsigned char>(c))) return {};
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return code.size() == 2 || code.size() == 3 ? code : std::string();
}

std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The language of messages as the C library's locale rules pick it: the first of LC_ALL,
// LC_MESSAGES and LANG that is set and not empty names the locale; LANGUAGE, a colon-separated
// list of preferences, comes before it, except in the "C" (or "POSIX") locale, whose messages are
// untranslated. Nothing when none of them is set (then the desktop is asked); empty when they
// name the "C" locale or no language.
std::optional<std::string> environmentLanguage() {
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = environmentValue(name);
        if (!locale.empty()) break;
    }
    const std::string preferences = environmentValue("LANGUAGE");
    if (locale.empty() && preferences.empty()) return std::nullopt;
    const bool untranslated = locale.empty() || locale == "C" || locale == "POSIX";
    if (untranslated) return std::string();
    for (size_t at = 0; at <= preferences.size();) {
        size_t end = preferences.find(':', at);
        if (end == std::string::npos) end = preferences.size();
        std::string code = languagePart(preferences.substr(at, end - at));
        if (!code.empty()) return code;
        at = end + 1;
    }
    return languagePart(locale);
}

std::string systemLanguage() {
    if (std::optional<std::string> code = environmentLanguage()) return *code;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return {};
    std::string code = locales[0].language ? languagePart(locales[0].language) : std::string();
    SDL_free(locales);
    return code;
}

}  // namespace

void Platform::registerStaticMethod(const std::string& className, const std::string& method,
                                    const std::string& signature, StaticMethod fn) {
    methods_[{className, method, signature}] = std::move(fn);
}

Platform::StaticMethod Platform::findStaticMethod(const std::string& className,
                                                  const std::string& method,
                                                  const std::string& signature) const {
    auto it = methods_.find({className, method, signature});
    return it != methods_.end() ? it->second : StaticMethod();
}

void Platform::openURL(const std::string& url) {
    if (!isOpenableUrl(url)) {
        log("Refusing to open URL (only http, https and mailto links are opened): %s",
            printable(url).c_str());
        return;
    }
    if (headless_) {
        log("Open URL : %s", url.c_str());
        return;
    }
    if (SDL_OpenURL(url.c_str()) != 0) log("Could not open URL %s: %s", url.c_str(), SDL_GetError());
}

void Platform::setClipboardText(const std::string& text) {
    if (headless_) {
        log("Clipboard : %s", text.c_str());
        return;
    }
    if (SDL_SetClipboardText(text.c_str()) != 0) log("Could not set the clipboard: %s", SDL_GetError());
}

std::string Platform::deviceLanguage() const {
    std::string code = languagePart(languageOverride_);
    if (code.empty()) code = systemLanguage();
    return code.empty() ? kFallbackLanguage : code;
}

}  // namespace eng
