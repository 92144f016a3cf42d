#include "LevelManager.h"

#include <algorithm>
#include <cstdarg>

#include "GameConstants.h"
#include "LevelTable.h"
#include "PathWalker.h"
#include "SaveReport.h"
#include "ServiceManager.h"
#include "eng/Engine.h"
#include "eng/Log.h"
#include "NotificationNames.h"

namespace {

constexpr const char* kResetDoneNotification = NotificationNames::kResetProcessDone;

}  // namespace

LevelManager* LevelManager::getInstance() {
    // Never destroyed: screens keep LevelData pointers for as long as the process runs.
    static LevelManager* instance = new LevelManager();
    return instance;
}

void LevelManager::initManager() {
    levels.clear();
    for (const LevelEntry& entry : levelTable()) addLevel(entry.kind, entry.codes);
    levels.shrink_to_fit();
    // A run that ended between storing a clear and submitting it left the leaderboard behind.
    const int saved = getSavedLevel();
    if (saved > 0) ServiceManager::getInstance()->submitScoreOnSignIn(GameConstants::kLeaderboardName, saved);
}

LevelData* LevelManager::appendRecord(int kind) {
    eng::Handle<LevelData> data = LevelData::create();
    data->setLevel(static_cast<int>(levels.size()) + 1);
    data->setLevelType(static_cast<LevelData::LEVELTYPE>(kind));
    levels.push_back(data);
    return data.get();
}

void LevelManager::reportRefusedCodes(LevelData* data, int refused) {
    // A record has a fixed capacity; refusing the rest keeps the level playable up to there.
    if (refused == 0) return;
    eng::log("Level %d holds at most %d tiles: %d tile codes refused", data->getLevel(),
             data->getCount(), refused);
}

void LevelManager::addData(int kind, ...) {
    LevelData* data = appendRecord(kind);
    int refused = 0;
    va_list codes;
    va_start(codes, kind);
    for (int code = va_arg(codes, int); code != 0; code = va_arg(codes, int)) {
        if (!data->addTileCode(code)) ++refused;
    }
    va_end(codes);
    reportRefusedCodes(data, refused);
}

void LevelManager::addLevel(int kind, const std::vector<int>& codes) {
    LevelData* data = appendRecord(kind);
    int refused = 0;
    for (int code : codes) {
        // A 0 ends a level's list of codes, as in addData.
        if (code == 0) break;
        if (!data->addTileCode(code)) ++refused;
    }
    reportRefusedCodes(data, refused);
}

LevelData* LevelManager::getData(int level) const {
    for (const eng::Handle<LevelData>& data : levels) {
        if (data->getLevel() == level) return data.get();
    }
    return nullptr;
}

int LevelManager::getCount() const {
    return static_cast<int>(levels.size());
}

int LevelManager::getSavedLevel() const {
    const int stored = eng::Engine::get().settings().getInt(GameConstants::kKeySavedLevel,
                                                            GameConstants::kDefaultSavedLevel);
    // A value outside the table (a hand-edited or damaged file) would lock every level or
    // overflow the level arithmetic; it is read as the nearest real progress, and left stored.
    const int levelCount = static_cast<int>(levelTable().size());
    const int saved = std::clamp(stored, 0, levelCount);
    if (saved != stored && stored != reportedSavedLevel) {
        eng::log("Saved level %d is outside 0 to %d; read as %d", stored, levelCount, saved);
        reportedSavedLevel = stored;
    }
    return saved;
}

void LevelManager::setSavedLevel(int level) {
    // Replaying a cleared level changes nothing, and nothing is submitted.
    if (getSavedLevel() >= level) return;
    // Raised, not set: another instance on the same data folder may have saved a higher level.
    eng::Engine::get().settings().raiseInt(GameConstants::kKeySavedLevel, level);
    reportFailedSave();
    ServiceManager::getInstance()->submitScore(GameConstants::kLeaderboardName, level);
}

void LevelManager::resetProcess() {
    eng::Engine::get().settings().setInt(GameConstants::kKeySavedLevel, 0);
    reportFailedSave();
    curLevel = 0;
    eng::Engine::get().notifications().post(kResetDoneNotification);
}

bool LevelManager::needReverse(const LevelData* data, int index) const {
    if (!data || index < 0 || index >= LevelData::kCapacity) {
        eng::log("needReverse: no tile %d in %s", index, data ? "this level" : "a missing level");
        return true;
    }
    return PathWalker::needReverse(*data, index);
}
