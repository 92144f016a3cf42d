// The path check of one board, over its tiles as they lie: the walk from the begin point through
// the bridge groups to the end point, the tile order it yields, and the single checks it is made
// of. Tiles are referred to by their position in the list of tiles (-1 = no tile).
//
// The walk follows the board's rules step by step. Two situations that would otherwise repeat
// without end make it answer false instead: an entry into a group whose usable tiles are all
// missing (nothing appended, so no advance), and floor hops that lead back to a tile the walk
// already stood on since it last appended a tile.
//
// A path clears only as one unbroken walk from a begin point that enters every group once,
// passes every check point and ends on the end point: a group is never entered a second time,
// the walk from a begin point that gets stuck is taken back with all it appended, and a loop
// that does not clear the way round first drawn is walked the other ways too.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "BoardGeometry.h"
#include "BoardTile.h"
#include "TileKinds.h"
#include "TileRecords.h"

class LevelData;

class PathWalker {
public:
    // Picks one of `count` candidates at a loop point; answers 0..count-1. At the start of a
    // loop it only says which way is walked first.
    using Chooser = std::function<int(int count)>;

    // Which fixed log line a failed walk calls for.
    enum class Failure {
        None,              // silent: a pre-check failed, a tile is unsettled or the walk got stuck
        ForeignContact,    // "connected another group bridge tile."
        UnusedGroupPoint,  // "you must all connected group point."
    };

    // `tiles` are the board's tiles in level order, read as they are at each question; the tiles
    // and the level record must outlive the walker, so a list made for the call cannot be one.
    PathWalker(TileRecords tiles, const LevelData& level, Chooser choose);
    PathWalker(std::vector<BoardTile>&& tiles, const LevelData& level, Chooser choose) = delete;

    // ---- the whole check ------------------------------------------------------------------
    // The walk and its final checks; on success ordered() holds the path from the begin point.
    bool writeTileOrder();
    // writeTileOrder, and an empty path on failure.
    bool isConnected();
    // The path found, as positions in the list of tiles.
    const std::vector<int>& ordered() const { return ordered_; }
    Failure failure() const { return failure_; }
    // The fixed log line of the last failure, or nullptr when it is a silent one.
    const char* failureMessage() const;
    static const char* messageOf(Failure failure);
    // Floor hops the last walk made (a level's home path may need one).
    int hopCount() const { return hops_; }

    // ---- single steps and checks ----------------------------------------------------------
    // Tries to extend `path` by `candidate` from `current`; `groupCount` counts groups entered.
    bool isSuccessWrite(std::vector<int>& path, int& current, int candidate, int& groupCount);
    static bool isExistOrderedTile(const std::vector<int>& path, int position);
    // Appends the run of the entry tile's group in walking order, read from the entry tile.
    void getOrderedTiles(std::vector<int>& out, int entry) const;
    bool isConnectBeginPoint() const;
    bool isConnectEndPoint() const;
    // A check point needs exactly two group-point neighbours.
    bool isConnectCheckPoint(int position) const;
    bool isExistMovingTile() const;
    // True when a tile of `path` touches a tile of another group other than point to point.
    bool isConnectedOtherGroup(const std::vector<int>& path) const;
    // True when every movable group point is joined as its group's size requires.
    bool isAllUsedGroupPoint() const;
    bool isExistCheckPoint() const;
    // Whether some movable tile of the group is on the path.
    bool isGroupOnPath(const std::vector<int>& path, int group) const;
    bool isAllGroupsEntered(const std::vector<int>& path) const;
    bool isAllCheckPointsPassed(const std::vector<int>& path) const;
    // Direction of a step between two slots; DIR_NONE when `to` is no neighbour of `from`.
    static DIRTYPE getTileDir(SlotCoord from, SlotCoord to);
    // True when the tile after `index` in the record has another group (or there is none):
    // `index` is the last tile of its group's run.
    static bool needReverse(const LevelData& level, int index);

    // ---- lookups over the tiles (first match in level order, -1 when none) -----------------
    int tileAt(SlotCoord slot) const;
    int tileWithIndex(int levelIndex) const;
    int beginTile() const;
    int endTile() const;
    // The slot of the group's movable tile in the same column one floor above / below `position`.
    std::optional<SlotCoord> upFloorSlot(int group, int position) const;
    std::optional<SlotCoord> downFloorSlot(int group, int position) const;
    // Number of movable tiles of the group.
    int groupCount(int group) const;
    const TileRecords& tiles() const { return tiles_; }
    const std::vector<int>& pointTiles() const { return pointTiles_; }
    const std::vector<int>& movableTiles() const { return movableTiles_; }

private:
    enum class StepResult { Advanced, Hopped, Stuck, Dead };

    StepResult walkStep(int& current, int& groupCount);
    StepResult walkFrom(int begin);
    bool walkFromSingleBegin();
    bool walkFromEveryBegin();
    // The group points around a loop point that the path has not taken yet.
    std::vector<int> openAroundLoop(int loop, const std::array<int, 4>& around) const;
    int pickAmong(int count) const;
    bool finishChecks();
    std::array<int, 4> neighbours(int position) const;
    bool isGroupPoint(int position) const;
    bool isUsable(int position) const;
    bool isCovered(int position) const;
    bool searchJump(std::vector<int>& path, int& current, int& groupCount);
    std::optional<SlotCoord> floorSlot(int group, int position, int floorStep) const;
    const BoardTile& tile(int position) const { return tiles_[static_cast<size_t>(position)]; }
    // Holds a slot index for the length of one whole check, so single questions still read the
    // tiles as they are.
    class SlotIndexScope {
    public:
        explicit SlotIndexScope(PathWalker& walker);
        ~SlotIndexScope();
        SlotIndexScope(const SlotIndexScope&) = delete;
        SlotIndexScope& operator=(const SlotIndexScope&) = delete;

    private:
        PathWalker& walker_;
    };
    void indexSlots();

    TileRecords tiles_;
    std::vector<int> pointTiles_;
    std::vector<int> movableTiles_;
    const LevelData& level_;
    Chooser choose_;
    std::vector<int> ordered_;
    Failure failure_ = Failure::None;
    int hops_ = 0;
    // The way out of the loop point the walk takes first, or -1 to ask the chooser.
    int firstChoice_ = -1;
    // Tiles stood on by hops since the last append (guards against hops that go round forever).
    std::vector<int> hopTrail_;
    // While a whole check runs: the first tile of each slot in [indexLow_, indexHigh_], row by row.
    std::vector<int> slotIndex_;
    SlotCoord indexLow_{};
    SlotCoord indexHigh_{};
};
