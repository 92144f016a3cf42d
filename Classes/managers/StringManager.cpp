#include "StringManager.h"

#include "GameConstants.h"
#include "eng/Engine.h"
#include "eng/Log.h"

namespace {

constexpr const char* kKoreanLanguage = "ko";
constexpr const char* kKoreanTable = "kr.xml";
constexpr const char* kEnglishTable = "en.xml";

std::string localeFileForLanguage(const std::string& language) {
    return std::string(GameConstants::kLocaleFolder) +
           (language == kKoreanLanguage ? kKoreanTable : kEnglishTable);
}

}  // namespace

StringManager* StringManager::getInstance() {
    // Never destroyed: texts handed out stay valid until the process ends.
    static StringManager* instance = new StringManager();
    return instance;
}

void StringManager::initManager() {
    eng::Engine& engine = eng::Engine::get();
    const std::string path = localeFileForLanguage(engine.platform().deviceLanguage());
    stringTable.reset();
    // Without a table every lookup answers with its key, so the game stays usable.
    if (!engine.files().exists(path)) return;
    // A malformed table is logged by the reader and leaves no table.
    stringTable = eng::readPlistDictionary(engine.files().fullPathFor(path));
}

std::string StringManager::getString(const std::string& key) const {
    if (!stringTable) return key;
    auto found = key.empty() ? stringTable->end() : stringTable->find(key);
    if (found == stringTable->end()) {
        eng::log("Could not found string data : %s", key.c_str());
        return {};
    }
    return found->second;
}
