// The compiled-in level table, decoded once into one record per level, the level being played
// and the player's progress (the highest level cleared), kept in the settings store.
#pragma once

#include <vector>

#include "LevelData.h"
#include "eng/Object.h"
#include "NotificationNames.h"

class LevelManager {
public:
    static LevelManager* getInstance();
    // Builds the table of records from the compiled-in level table, and has the saved level
    // submitted once signed in if the leaderboard holds less.
    void initManager();

    // Appends one level: its kind (LevelData::LEVELTYPE), then its tile codes as ints, ended by 0.
    void addData(int kind, ...);
    // Appends one level from a list of tile codes. Codes beyond a record's capacity are refused
    // with a log line.
    void addLevel(int kind, const std::vector<int>& codes);

    // The record of level `level`, or null when there is none.
    LevelData* getData(int level) const;
    // Number of levels in the table.
    int getCount() const;

    void setCurLevel(int level) { curLevel = level; }
    int getCurLevel() const { return curLevel; }

    // The highest level cleared so far (0 when none), always within 0 to the table's size.
    int getSavedLevel() const;
    // Raises the saved level and submits it to the leaderboard; a lower or equal level does nothing.
    void setSavedLevel(int level);
    // Wipes the progress and posts NotificationNames::kResetProcessDone.
    void resetProcess();

    // True when the tile after `index` belongs to another group: `index` is the last tile of its
    // group's run.
    bool needReverse(const LevelData* data, int index) const;

private:
    LevelManager() = default;
    LevelData* appendRecord(int kind);
    void reportRefusedCodes(LevelData* data, int refused);

    int curLevel = 0;
    std::vector<eng::Handle<LevelData>> levels;
    // The last out-of-range stored value that was logged, so each is logged once (reading the
    // progress stays a const query).
    mutable int reportedSavedLevel = 0;
};
