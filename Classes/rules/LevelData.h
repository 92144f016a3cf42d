// One level of the table, decoded from its tile codes: the kind of level and, per tile, its type,
// colour, floor, group, group-root flag and home slot. Tile indexes follow the order of the codes.
#pragma once

#include <vector>

#include "eng/Object.h"

class LevelData : public eng::Object {
public:
    // The kind is read from outside the record (a level file, a table entry); with a fixed
    // underlying type every int it may carry is a value of the type, never undefined.
    enum LEVELTYPE : int {
        LEVEL_NONE = 0,
        LEVEL_NORMAL = 1,
        LEVEL_MULTIBEGIN = 2,
        LEVEL_LOOP = 3,
    };

    // Most tiles one record can hold.
    static constexpr int kCapacity = 210;

    // A new record: every int 0, every flag false, every slot -1.
    static eng::Handle<LevelData> create();
    LevelData();

    int getLevel() const { return level; }
    void setLevel(int value) { level = value; }
    LEVELTYPE getLevelType() const { return levelType; }
    void setLevelType(LEVELTYPE type) { levelType = type; }
    int getCount() const { return count; }
    void increaseCount() { ++count; }
    int getEndGroup() const { return endGroup; }
    void setEndGroup(int group) { endGroup = group; }

    // Per tile, index 0..kCapacity-1; another index is logged, reads answer 0 (slots -1, flags
    // false) and writes are ignored.
    int getTileType(int index) const;
    void setTileType(int index, int type);
    int getColorType(int index) const;
    void setColorType(int index, int color);
    int getTileFloor(int index) const;
    void setTileFloor(int index, int floor);
    int getTileGroup(int index) const;
    void setTileGroup(int index, int group);
    bool isGroupRoot(int index) const;
    void setGroupRoot(int index, bool root);
    int getSlotX(int index) const;
    void setSlotX(int index, int x);
    int getSlotY(int index) const;
    void setSlotY(int index, int y);

    // Decodes one eight-digit tile code into the next free index (group digit 0 means group 10),
    // raises the end group, sets the group-root flag for types 2..6 and 8 and counts the tile.
    // Returns false and writes nothing when the record is full.
    bool addTileCode(int code);

private:
    // Logs and answers false for an index outside the record.
    bool isValidIndex(int index) const;

    // One tile's fields; an index never written reads as this default.
    struct Tile {
        int type = 0;
        int color = 0;
        int floor = 0;
        int group = 0;
        int slotX = -1;
        int slotY = -1;
        bool root = false;
    };

    // The tile at a valid index, the record grown to hold it.
    Tile& tileAt(int index);
    // The tile at a valid index, or the default when nothing was written there.
    const Tile& tileAt(int index) const;

    int level = 0;
    int count = 0;
    int endGroup = 0;
    LEVELTYPE levelType = LEVEL_NONE;
    // Only as many tiles as were written: the table's records at full capacity held 0.6 MB for
    // levels of 27 tiles on average.
    std::vector<Tile> tiles;
};
