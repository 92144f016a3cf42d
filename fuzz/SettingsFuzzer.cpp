// The settings store reading whatever lies in settings.xml, through its public interface only:
// it must not crash, must answer every read, and what it read must survive a save and a second
// read unchanged.
#include <cmath>
#include <cstdio>
#include <type_traits>
#include <variant>
#include <cstring>
#include <map>
#include <string>

#include "FuzzSupport.h"
#include "eng/Settings.h"

namespace {

// A key of the fuzzer's own, written to make the store save.
constexpr const char* kProbeKey = "fuzz.probe";

// The store saves a carriage return in a string as it is, and the XML reader turns it into a
// line feed: a known difference, left to the store, so that the search goes on past it.
std::string withLineFeeds(std::string text) {
    for (size_t at = text.find('\r'); at != std::string::npos; at = text.find('\r', at)) {
        if (at + 1 < text.size() && text[at + 1] == '\n') {
            text.erase(at, 1);
        } else {
            text[at] = '\n';
        }
    }
    return text;
}

bool sameValue(const eng::Settings::Value& a, const eng::Settings::Value& b) {
    const float* fa = std::get_if<float>(&a);
    const float* fb = std::get_if<float>(&b);
    // A float is stored as text that reads back the same float, NaN included.
    if (fa && fb) return std::memcmp(fa, fb, sizeof *fa) == 0 || (std::isnan(*fa) && std::isnan(*fb));
    const std::string* sa = std::get_if<std::string>(&a);
    const std::string* sb = std::get_if<std::string>(&b);
    if (sa && sb) return withLineFeeds(*sa) == *sb;
    return a == b;
}

std::string shown(const eng::Settings::Value& v) {
    std::string text = std::visit([](const auto& x) {
        if constexpr (std::is_same_v<std::decay_t<decltype(x)>, std::string>) return x;
        else return std::to_string(x);
    }, v);
    std::string out;
    for (unsigned char c : text) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, c < 0x20 || c >= 0x7f ? "\\x%02x" : "%c", c);
        out += escaped;
    }
    return out;
}

// Says which key differs, so that a finding explains itself.
bool sameValues(const std::map<std::string, eng::Settings::Value>& a,
                const std::map<std::string, eng::Settings::Value>& b) {
    for (const auto& [key, value] : a) {
        auto it = b.find(key);
        if (it == b.end()) {
            std::fprintf(stderr, "key '%s' is lost\n", shown(key).c_str());
            return false;
        }
        if (!sameValue(value, it->second)) {
            std::fprintf(stderr, "key '%s': '%s' reads back as '%s'\n", shown(key).c_str(), shown(value).c_str(),
                         shown(it->second).c_str());
            return false;
        }
    }
    for (const auto& [key, value] : b) {
        if (a.count(key) == 0) {
            std::fprintf(stderr, "key '%s' appears\n", shown(key).c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    fuzz::Scratch::clear();
    fuzz::Scratch::write("settings.xml", data, size);

    eng::Settings first;
    if (!first.open(fuzz::Scratch::folder())) return 0;  // kept for this run only: nothing to save
    for (const auto& [key, value] : first.all()) {
        first.getBool(key, false);
        first.getInt(key, 0);
        first.getFloat(key, 0.0f);
        first.getString(key, "");
    }
    first.setInt(kProbeKey, first.getInt(kProbeKey, 0) == 1 ? 2 : 1);

    eng::Settings second;
    FUZZ_CHECK(second.open(fuzz::Scratch::folder()));
    FUZZ_CHECK(sameValues(first.all(), second.all()));
    return 0;
}
