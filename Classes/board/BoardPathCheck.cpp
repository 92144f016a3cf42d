/*
 * Puts the board's tiles into the form the path rules work on and turns the answers back into
 * tiles. Tile pointers become positions in the tile list, PathWalker decides on those, and the
 * positions it returns are looked up in the same list. The records are copied at construction but
 * lookups read the live list, so it must keep its order and length while the check is in use.
 * Without a level there is no walker, and the questions that need one answer false.
 */
#include "BoardPathCheck.h"

#include <algorithm>

#include "LevelData.h"
#include "eng/Log.h"
#include "eng/Random.h"

BoardPathCheck::BoardPathCheck(const TileList& boardTiles, const LevelData* level) : tiles(boardTiles) {
    if (!level) return;
    // The choice at a loop point between joints not yet walked.
    auto chooseUniformly = [](int count) { return eng::randomInt(0, count - 1); };
    walker.emplace(recordsOf(tiles), *level, chooseUniformly);
}

BoardTile BoardPathCheck::recordOf(const TileNode& tile) {
    BoardTile record;
    // The number in the level data, not the position in the list: if spawnTiles skips piece 2 for
    // want of a slot, piece 3 keeps index 3 but sits at position 2.
    record.index = tile.getIndex();
    record.type = tile.getTileType();
    record.group = tile.getGroup();
    record.floor = tile.getTileFloor();
    record.slotX = tile.getSlotX();
    record.slotY = tile.getSlotY();
    record.groupPoint = tile.getGroupPoint();
    record.moving = tile.getMoving();
    return record;
}

std::vector<BoardTile> BoardPathCheck::recordsOf(const TileList& list) {
    std::vector<BoardTile> records;
    records.reserve(list.size());
    for (const auto& tile : list) records.push_back(recordOf(*tile));
    return records;
}

bool BoardPathCheck::writeTileOrder(TileList& ordered) {
    if (!walker) return false;
    const bool complete = walker->writeTileOrder();
    if (const char* message = walker->failureMessage()) eng::log("%s", message);
    // Replaces the caller's list rather than appending; without a walker that list is left as it
    // was.
    ordered = tilesAt(walker->ordered());
    return complete;
}

bool BoardPathCheck::isSuccessWrite(TileList& path, TileNode*& current, TileNode* candidate, int& groupCount) {
    if (!walker) return false;
    std::vector<int> positions = positionsOf(path);
    int currentPosition = positionOf(current);
    const bool accepted = walker->isSuccessWrite(positions, currentPosition, positionOf(candidate), groupCount);
    // The walker edits copies, and path and current are written back whether or not the candidate
    // was accepted.
    path = tilesAt(positions);
    current = tileAtPosition(currentPosition);
    return accepted;
}

bool BoardPathCheck::isExistOrderedTile(const TileList& path, const TileNode* tile) {
    // Compares the nodes themselves, so another tile in the same slot does not count.
    return std::any_of(path.begin(), path.end(), [tile](const auto& entry) { return entry.get() == tile; });
}

void BoardPathCheck::getOrderedTiles(TileList& out, const TileNode* entry) const {
    if (!walker) return;
    std::vector<int> run;
    walker->getOrderedTiles(run, positionOf(entry));
    for (const auto& tile : tilesAt(run)) out.push_back(tile);
}

bool BoardPathCheck::isConnectBeginPoint() const {
    return walker && walker->isConnectBeginPoint();
}

bool BoardPathCheck::isConnectEndPoint() const {
    return walker && walker->isConnectEndPoint();
}

bool BoardPathCheck::isConnectCheckPoint(const TileNode* tile) const {
    return walker && walker->isConnectCheckPoint(positionOf(tile));
}

bool BoardPathCheck::isConnectedOtherGroup(const TileList& path) const {
    return walker && walker->isConnectedOtherGroup(positionsOf(path));
}

bool BoardPathCheck::isAllUsedGroupPoint() const {
    return walker && walker->isAllUsedGroupPoint();
}

DIRTYPE BoardPathCheck::getTileDir(const TileNode* from, const TileNode* to) {
    if (!from || !to) return DIR_NONE;
    // Uses the slots the tiles hold now, not the copied records, so no check object is needed.
    return PathWalker::getTileDir(SlotCoord{from->getSlotX(), from->getSlotY()},
                                  SlotCoord{to->getSlotX(), to->getSlotY()});
}

// Gives -1 for null and for a tile that is not in the list; tileAtPosition turns -1 back into
// null.
int BoardPathCheck::positionOf(const TileNode* tile) const {
    if (!tile) return -1;
    for (size_t i = 0; i < tiles.size(); ++i) {
        if (tiles[i].get() == tile) return static_cast<int>(i);
    }
    return -1;
}

TileNode* BoardPathCheck::tileAtPosition(int position) const {
    if (position < 0 || position >= static_cast<int>(tiles.size())) return nullptr;
    return tiles[static_cast<size_t>(position)].get();
}

std::vector<int> BoardPathCheck::positionsOf(const TileList& list) const {
    std::vector<int> positions;
    positions.reserve(list.size());
    for (const auto& tile : list) positions.push_back(positionOf(tile.get()));
    return positions;
}

// Positions outside the list are dropped, so the result can be shorter than the input: {2, -1, 0}
// gives the tiles at 2 and 0, in that order.
BoardPathCheck::TileList BoardPathCheck::tilesAt(const std::vector<int>& positions) const {
    TileList list;
    list.reserve(positions.size());
    for (int position : positions) {
        if (TileNode* tile = tileAtPosition(position)) list.emplace_back(tile);
    }
    return list;
}
