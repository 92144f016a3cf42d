#include "PathWalker.h"

#include <algorithm>

#include "LevelData.h"
#include "eng/Log.h"

namespace {

constexpr int kNoTile = -1;
constexpr const char* kForeignContactMessage = "connected another group bridge tile.";
constexpr const char* kUnusedGroupPointMessage = "you must all connected group point.";

// The four neighbours of a tile are always visited in this order.
enum NeighbourSide { SIDE_LEFT = 0, SIDE_RIGHT, SIDE_UP, SIDE_DOWN };

// Jump pieces look for their partner in this order, each search starting again at the piece.
using StepFn = SlotCoord (*)(SlotCoord);
constexpr StepFn kJumpSearchOrder[] = {&BoardGeometry::downOf, &BoardGeometry::upOf,
                                       &BoardGeometry::leftOf, &BoardGeometry::rightOf};

}  // namespace

PathWalker::PathWalker(TileRecords tiles, const LevelData& level, Chooser choose)
    : tiles_(tiles), level_(level), choose_(std::move(choose)) {
    for (size_t i = 0; i < tiles_.size(); ++i) {
        const int position = static_cast<int>(i);
        if (TileKinds::isPointType(tiles_[i].type))
            pointTiles_.push_back(position);
        else
            movableTiles_.push_back(position);
    }
}

// ---- the whole check ----------------------------------------------------------------------

bool PathWalker::isConnected() {
    if (writeTileOrder()) return true;
    // Only the path is emptied; failure_ stays set, so failureMessage can still give the reason.
    ordered_.clear();
    return false;
}

bool PathWalker::writeTileOrder() {
    failure_ = Failure::None;
    hops_ = 0;
    ordered_.clear();
    hopTrail_.clear();
    firstChoice_ = -1;
    // The walk asks for the tile in a slot many times over; the tiles lie still while it runs.
    const SlotIndexScope indexed(*this);
    if (!isConnectBeginPoint() || !isConnectEndPoint() || isExistMovingTile()) return false;

    return level_.getLevelType() == LevelData::LEVEL_MULTIBEGIN ? walkFromEveryBegin() : walkFromSingleBegin();
}

PathWalker::SlotIndexScope::SlotIndexScope(PathWalker& walker) : walker_(walker) { walker_.indexSlots(); }

PathWalker::SlotIndexScope::~SlotIndexScope() { walker_.slotIndex_.clear(); }

// Each slot's first tile in list order, over the box of slots the tiles use.
void PathWalker::indexSlots() {
    slotIndex_.clear();
    if (tiles_.empty()) return;
    indexLow_ = indexHigh_ = {tile(0).slotX, tile(0).slotY};
    for (size_t i = 1; i < tiles_.size(); ++i) {
        indexLow_ = {std::min(indexLow_.x, tiles_[i].slotX), std::min(indexLow_.y, tiles_[i].slotY)};
        indexHigh_ = {std::max(indexHigh_.x, tiles_[i].slotX), std::max(indexHigh_.y, tiles_[i].slotY)};
    }
    const int width = indexHigh_.x - indexLow_.x + 1;
    slotIndex_.assign(static_cast<size_t>(width * (indexHigh_.y - indexLow_.y + 1)), kNoTile);
    for (size_t i = tiles_.size(); i-- > 0;)
        slotIndex_[static_cast<size_t>((tiles_[i].slotY - indexLow_.y) * width + tiles_[i].slotX - indexLow_.x)] =
            static_cast<int>(i);
}

const char* PathWalker::failureMessage() const {
    return messageOf(failure_);
}

const char* PathWalker::messageOf(Failure failure) {
    switch (failure) {
        case Failure::ForeignContact: return kForeignContactMessage;
        case Failure::UnusedGroupPoint: return kUnusedGroupPointMessage;
        case Failure::None: break;
    }
    return nullptr;
}

// A loop can be walked either way round, and the board must not pass or fail by the toss: when
// the direction drawn does not clear, the others are walked too, in neighbour order.
bool PathWalker::walkFromSingleBegin() {
    const int begin = beginTile();
    if (begin == kNoTile) return false;
    const int choices = tile(begin).type == TileKinds::TILE_LOOP
                            ? std::max(1, static_cast<int>(openAroundLoop(begin, neighbours(begin)).size()))
                            : 1;
    const int drawn = choices > 1 ? pickAmong(choices) : 0;
    std::vector<int> firstPath;
    Failure firstFailure = Failure::None;
    for (int k = 0; k < choices; ++k) {
        firstChoice_ = (drawn + k) % choices;
        failure_ = Failure::None;
        if (walkFrom(begin) == StepResult::Advanced && finishChecks()) return true;
        if (k == 0) {
            firstPath = ordered_;
            firstFailure = failure_;
        }
    }
    // A failed walk reports the direction drawn, as far as it got.
    ordered_ = std::move(firstPath);
    failure_ = firstFailure;
    return false;
}

// Only one begin point leads to the end. A walk that gets stuck is taken back whole, with the
// groups it entered, so that bridges beside the path cannot count towards it.
bool PathWalker::walkFromEveryBegin() {
    for (const int begin : pointTiles_) {
        if (tile(begin).type != TileKinds::TILE_BEGIN) continue;
        const StepResult walked = walkFrom(begin);
        if (walked == StepResult::Dead) return false;
        if (walked == StepResult::Advanced) return finishChecks();
    }
    return false;
}

// Walks from a begin point until every group is counted; Advanced when it got there.
PathWalker::StepResult PathWalker::walkFrom(int begin) {
    ordered_.assign(1, begin);
    hopTrail_.clear();
    hops_ = 0;
    int current = begin;
    int groupCount = 0;
    while (groupCount != level_.getEndGroup()) {
        const StepResult step = walkStep(current, groupCount);
        if (step == StepResult::Stuck || step == StepResult::Dead) return step;
    }
    return StepResult::Advanced;
}

bool PathWalker::finishChecks() {
    if (isConnectedOtherGroup(ordered_)) {
        failure_ = Failure::ForeignContact;
        return false;
    }
    if (!isAllUsedGroupPoint()) {
        failure_ = Failure::UnusedGroupPoint;
        return false;
    }
    // The count of groups alone lets a walk stop short of the end point or leave a check point
    // aside: the path must end on the end point and pass every group and every check point.
    return TileKinds::isEndType(tile(ordered_.back()).type) && isAllGroupsEntered(ordered_) &&
           isAllCheckPointsPassed(ordered_);
}

PathWalker::StepResult PathWalker::walkStep(int& current, int& groupCount) {
    // Only jump pieces can append tiles that are already on the path; a path this long has
    // gone round in circles.
    const size_t longestPath = 2 * tiles_.size() + 16;
    if (ordered_.size() > longestPath) return StepResult::Dead;

    std::array<int, 4> around = neighbours(current);
    if (std::all_of(around.begin(), around.end(), [](int n) { return n == kNoTile; })) return StepResult::Dead;

    const BoardTile& here = tile(current);
    if (here.type == TileKinds::TILE_LOOP) {
        const std::vector<int> open = openAroundLoop(current, around);
        if (open.size() > 1) {
            const int count = static_cast<int>(open.size());
            const int pick = ordered_.size() == 1 && firstChoice_ >= 0 ? firstChoice_ % count : pickAmong(count);
            const int chosen = open[static_cast<size_t>(pick)];
            for (int& n : around)
                if (n != chosen) n = kNoTile;
        }
    }
    if (here.type == TileKinds::TILE_BEGIN) {
        for (int& n : around)
            if (n != kNoTile && tile(n).type == TileKinds::TILE_BEGIN) n = kNoTile;
    }

    const size_t pathBefore = ordered_.size();
    bool advanced = false;
    for (const int candidate : around)
        if (isSuccessWrite(ordered_, current, candidate, groupCount)) advanced = true;
    if (advanced) {
        if (ordered_.size() != pathBefore) hopTrail_.clear();
        return StepResult::Advanced;
    }

    if (isGroupPoint(current)) return StepResult::Stuck;
    const BoardTile& from = tile(current);
    std::optional<SlotCoord> target;
    if (from.floor == 1)
        target = upFloorSlot(from.group, current);
    else if (from.floor >= 2)
        target = downFloorSlot(from.group, current);
    if (!target) return StepResult::Stuck;
    const int landing = tileAt(*target);
    if (landing == kNoTile) return StepResult::Stuck;

    // Hops between two tiles that never lead anywhere would go on for ever.
    if (hopTrail_.empty()) hopTrail_.push_back(current);
    if (std::find(hopTrail_.begin(), hopTrail_.end(), landing) != hopTrail_.end()) return StepResult::Dead;
    hopTrail_.push_back(landing);
    current = landing;
    ++hops_;
    return StepResult::Hopped;
}

// ---- single steps and checks --------------------------------------------------------------

bool PathWalker::isSuccessWrite(std::vector<int>& path, int& current, int candidate, int& groupCount) {
    if (candidate == kNoTile) return false;
    const BoardTile& offered = tile(candidate);
    if (offered.type == TileKinds::TILE_BEGIN || offered.type == TileKinds::TILE_HIDDEN || !offered.groupPoint)
        return false;

    if (!isExistOrderedTile(path, candidate)) {
        if (offered.type == TileKinds::TILE_CHECK) {
            if (!isConnectCheckPoint(candidate)) return false;
            path.push_back(candidate);
            current = candidate;
        } else if (offered.type == TileKinds::TILE_END || offered.type == TileKinds::TILE_LOOP) {
            path.push_back(candidate);
            current = candidate;
            ++groupCount;
        } else {
            // A group is entered once: a second way into it (a covered joint of its own, left out
            // of its run) is no way on.
            std::vector<int> run;
            if (!isGroupOnPath(path, offered.group)) getOrderedTiles(run, candidate);
            if (run.empty()) {
                // An entry into a group none of whose tiles can be walked is no advance.
                if (tile(current).type != TileKinds::TILE_JUMP) return false;
            } else {
                path.insert(path.end(), run.begin(), run.end());
                current = run.back();
                ++groupCount;
            }
        }
        if (tile(current).type != TileKinds::TILE_JUMP) return true;
    } else if (offered.type == TileKinds::TILE_LOOP) {
        // Back at the loop point: the loop closes.
        path.push_back(candidate);
        current = candidate;
        ++groupCount;
        return true;
    }

    if (tile(current).type == TileKinds::TILE_JUMP) return searchJump(path, current, groupCount);
    return false;
}

bool PathWalker::searchJump(std::vector<int>& path, int& current, int& groupCount) {
    const SlotCoord start{tile(current).slotX, tile(current).slotY};
    for (const StepFn step : kJumpSearchOrder) {
        SlotCoord slot = start;
        while (true) {
            slot = step(slot);
            if (!BoardGeometry::slotExists(slot.x, slot.y)) break;
            const int there = tileAt(slot);
            if (there == kNoTile) continue;
            if (tile(there).type != TileKinds::TILE_JUMP) break;
            std::vector<int> run;
            if (!isGroupOnPath(path, tile(there).group)) getOrderedTiles(run, there);
            if (run.empty()) break;
            path.insert(path.end(), run.begin(), run.end());
            current = run.back();
            ++groupCount;
            return true;
        }
    }
    return false;
}

bool PathWalker::isExistOrderedTile(const std::vector<int>& path, int position) {
    return std::find(path.begin(), path.end(), position) != path.end();
}

// Reading backwards from the last tile of a run, or forwards from the first, gives the whole
// group in path order whichever end the walk enters by.
void PathWalker::getOrderedTiles(std::vector<int>& out, int entry) const {
    if (entry == kNoTile) return;
    const int first = tile(entry).index;
    const int group = tile(entry).group;
    // For a group at record indexes 5, 6, 7, entry 7 is followed by another group and reads 7, 6,
    // 5; entry 5 reads 5, 6, 7. A group of one tile counts as its own last tile and reads
    // backwards.
    const bool backwards = needReverse(level_, first);
    const int step = backwards ? -1 : 1;
    const int end = backwards ? -1 : level_.getCount();
    // The loop tests for equality with end, so reading forwards needs an entry index below the
    // level's count.
    for (int i = first; i != end; i += step) {
        const int position = tileWithIndex(i);
        // Missing, hidden and covered tiles are skipped rather than ending the run, so the rest of
        // the group is still read. The test also keeps -1 from reaching tile().
        if (!isUsable(position)) continue;
        if (tile(position).group != group) break;
        out.push_back(position);
    }
}

// For a lone begin point this is true with exactly one linked neighbour: left alone passes, left
// and right together do not. A lone loop point passes with one or more, since the walk both leaves
// and returns there. Neighbouring begin points are not counted as links.
bool PathWalker::isConnectBeginPoint() const {
    bool flag = false;
    for (const int point : pointTiles_) {
        const BoardTile& p = tile(point);
        if (p.type != TileKinds::TILE_BEGIN && p.type != TileKinds::TILE_LOOP) continue;
        const bool loop = p.type == TileKinds::TILE_LOOP;
        const std::array<int, 4> around = neighbours(point);
        const auto counts = [&](int n) {
            return n != kNoTile && isGroupPoint(n) && tile(n).type != TileKinds::TILE_BEGIN;
        };
        if (counts(around[SIDE_LEFT])) flag = true;
        bool nextPoint = false;
        for (const int side : {SIDE_RIGHT, SIDE_UP}) {
            if (!counts(around[static_cast<size_t>(side)])) continue;
            if (flag && !loop) {
                flag = false;
                nextPoint = true;
                break;
            }
            flag = true;
        }
        if (nextPoint) continue;
        if (counts(around[SIDE_DOWN])) flag = !(flag && !loop);
    }
    return flag;
}

// A lone end point needs exactly one linked neighbour, and a second one answers false at once; a
// lone loop point may have more.
bool PathWalker::isConnectEndPoint() const {
    bool flag = false;
    for (const int point : pointTiles_) {
        const BoardTile& p = tile(point);
        if (p.type != TileKinds::TILE_END && p.type != TileKinds::TILE_LOOP) continue;
        const bool loop = p.type == TileKinds::TILE_LOOP;
        const std::array<int, 4> around = neighbours(point);
        const auto counts = [&](int n) { return n != kNoTile && isGroupPoint(n); };
        if (counts(around[SIDE_LEFT])) flag = true;
        for (const int side : {SIDE_RIGHT, SIDE_UP, SIDE_DOWN}) {
            if (!counts(around[static_cast<size_t>(side)])) continue;
            if (flag && !loop) return false;
            flag = true;
        }
    }
    return flag;
}

bool PathWalker::isConnectCheckPoint(int position) const {
    if (position == kNoTile) return false;
    const std::array<int, 4> around = neighbours(position);
    const auto linked = std::count_if(around.begin(), around.end(),
                                      [&](int n) { return n != kNoTile && isGroupPoint(n); });
    // One link brings the walk in and the other takes it out; one, three or four linked neighbours
    // are refused.
    return linked == 2;
}

bool PathWalker::isExistMovingTile() const {
    return std::any_of(movableTiles_.begin(), movableTiles_.end(), [&](int t) { return tile(t).moving; });
}

// Neighbours are looked up on the whole board, so a tile that is not on the path can still cause a
// contact. A middle piece of group 2 beside a joint of group 3 is one; two joints side by side are
// not. Hidden and jump tiles are ignored on either side.
bool PathWalker::isConnectedOtherGroup(const std::vector<int>& path) const {
    const auto passesThrough = [&](int t) {
        return tile(t).type == TileKinds::TILE_HIDDEN || tile(t).type == TileKinds::TILE_JUMP;
    };
    for (const int t : path) {
        if (passesThrough(t)) continue;
        for (const int n : neighbours(t)) {
            if (n == kNoTile || tile(n).group == tile(t).group || passesThrough(n)) continue;
            if (isGroupPoint(t) && isGroupPoint(n)) continue;
            return true;
        }
    }
    return false;
}

// A joint of a group of three or more tiles must touch exactly one group point; the joints of a
// group of one or two touch each other and may touch more.
bool PathWalker::isAllUsedGroupPoint() const {
    // Covers the movable tiles of the whole board, not just those on the path, so a group left
    // aside with an unlinked joint fails the check.
    for (const int t : movableTiles_) {
        const BoardTile& joint = tile(t);
        if (joint.moving) return false;
        if (!joint.groupPoint || joint.type == TileKinds::TILE_JUMP) continue;
        const std::array<int, 4> around = neighbours(t);
        const auto linked = std::count_if(around.begin(), around.end(), [&](int n) {
            return n != kNoTile && isGroupPoint(n) && tile(n).type != TileKinds::TILE_JUMP;
        });
        const int size = groupCount(joint.group);
        // In a group of two, a joint may touch its partner and one outside joint, which makes 2
        // and passes. In a group of three the same 2 is refused.
        if (linked == 0 || (linked > 1 && size > 2)) return false;
    }
    return true;
}

bool PathWalker::isGroupOnPath(const std::vector<int>& path, int group) const {
    return std::any_of(path.begin(), path.end(),
                       [&](int t) { return !TileKinds::isPointType(tile(t).type) && tile(t).group == group; });
}

bool PathWalker::isAllGroupsEntered(const std::vector<int>& path) const {
    return std::all_of(movableTiles_.begin(), movableTiles_.end(),
                       [&](int t) { return isGroupOnPath(path, tile(t).group); });
}

bool PathWalker::isAllCheckPointsPassed(const std::vector<int>& path) const {
    return std::all_of(pointTiles_.begin(), pointTiles_.end(), [&](int t) {
        return tile(t).type != TileKinds::TILE_CHECK || isExistOrderedTile(path, t);
    });
}

bool PathWalker::isExistCheckPoint() const {
    return std::any_of(pointTiles_.begin(), pointTiles_.end(),
                       [&](int t) { return tile(t).type == TileKinds::TILE_CHECK; });
}

// The eight surrounding slots are folded into four directions, each diagonal being assigned to one
// fixed side: down-left to left, up-right to right, up-left to up and down-right to down.
DIRTYPE PathWalker::getTileDir(SlotCoord from, SlotCoord to) {
    if (to == BoardGeometry::leftOf(from) || to == BoardGeometry::downLeftOf(from)) return DIR_LEFT;
    if (to == BoardGeometry::rightOf(from) || to == BoardGeometry::upRightOf(from)) return DIR_RIGHT;
    if (to == BoardGeometry::upOf(from) || to == BoardGeometry::upLeftOf(from)) return DIR_UP;
    if (to == BoardGeometry::downOf(from) || to == BoardGeometry::downRightOf(from)) return DIR_DOWN;
    return DIR_NONE;
}

bool PathWalker::needReverse(const LevelData& level, int index) {
    // The entry after the last one a record can hold has no tile, hence group 0.
    const int nextGroup = index + 1 < LevelData::kCapacity ? level.getTileGroup(index + 1) : 0;
    // With groups 2, 2, 3 at indexes 4, 5, 6, index 5 answers true and index 4 false. Entries past
    // the last tile hold group 0, which addTileCode never stores for an eight-digit code, so the
    // level's last tile answers true as well.
    return nextGroup != level.getTileGroup(index);
}

// ---- lookups ------------------------------------------------------------------------------

int PathWalker::tileAt(SlotCoord slot) const {
    if (!slotIndex_.empty()) {
        if (slot.x < indexLow_.x || slot.x > indexHigh_.x || slot.y < indexLow_.y || slot.y > indexHigh_.y)
            return kNoTile;
        const int width = indexHigh_.x - indexLow_.x + 1;
        return slotIndex_[static_cast<size_t>((slot.y - indexLow_.y) * width + slot.x - indexLow_.x)];
    }
    for (size_t i = 0; i < tiles_.size(); ++i)
        if (tiles_[i].slotX == slot.x && tiles_[i].slotY == slot.y) return static_cast<int>(i);
    return kNoTile;
}

// A record index and a snapshot position are different numbers; this translates the first into the
// second, or into -1 when the snapshot has no such tile.
int PathWalker::tileWithIndex(int levelIndex) const {
    for (size_t i = 0; i < tiles_.size(); ++i)
        if (tiles_[i].index == levelIndex) return static_cast<int>(i);
    return kNoTile;
}

int PathWalker::beginTile() const {
    for (const int t : pointTiles_)
        if (tile(t).type == TileKinds::TILE_BEGIN || tile(t).type == TileKinds::TILE_LOOP) return t;
    return kNoTile;
}

int PathWalker::endTile() const {
    for (const int t : pointTiles_)
        if (tile(t).type == TileKinds::TILE_END || tile(t).type == TileKinds::TILE_LOOP) return t;
    return kNoTile;
}

std::optional<SlotCoord> PathWalker::upFloorSlot(int group, int position) const {
    return floorSlot(group, position, +1);
}

std::optional<SlotCoord> PathWalker::downFloorSlot(int group, int position) const {
    return floorSlot(group, position, -1);
}

// Matches on group, column and floor but not on row, since the tile on the other floor may stand
// in a different one. The first match decides: if its slot is not on the board, no further tile is
// tried.
std::optional<SlotCoord> PathWalker::floorSlot(int group, int position, int floorStep) const {
    const BoardTile& from = tile(position);
    for (const int t : movableTiles_) {
        const BoardTile& other = tile(t);
        if (other.group != group || other.slotX != from.slotX || other.floor != from.floor + floorStep) continue;
        if (!BoardGeometry::slotExists(other.slotX, other.slotY)) return std::nullopt;
        return SlotCoord{other.slotX, other.slotY};
    }
    return std::nullopt;
}

// Hidden tiles are included, as only the group number is compared.
int PathWalker::groupCount(int group) const {
    return static_cast<int>(
        std::count_if(movableTiles_.begin(), movableTiles_.end(), [&](int t) { return tile(t).group == group; }));
}

// ---- helpers ------------------------------------------------------------------------------

std::vector<int> PathWalker::openAroundLoop(int loop, const std::array<int, 4>& around) const {
    std::vector<int> open;
    for (const int n : around)
        if (n != kNoTile && n != loop && isGroupPoint(n) && !isExistOrderedTile(ordered_, n)) open.push_back(n);
    return open;
}

int PathWalker::pickAmong(int count) const {
    const int pick = choose_ ? choose_(count) : 0;
    if (pick >= 0 && pick < count) return pick;
    eng::log("loop point: choice %d is outside 0..%d, taking the first", pick, count - 1);
    return 0;
}

std::array<int, 4> PathWalker::neighbours(int position) const {
    const SlotCoord here{tile(position).slotX, tile(position).slotY};
    // The order of the entries must match NeighbourSide, because the begin and end checks index
    // the result with it.
    return {tileAt(BoardGeometry::leftOf(here)), tileAt(BoardGeometry::rightOf(here)),
            tileAt(BoardGeometry::upOf(here)), tileAt(BoardGeometry::downOf(here))};
}

bool PathWalker::isGroupPoint(int position) const {
    return position != kNoTile && tile(position).groupPoint;
}

bool PathWalker::isUsable(int position) const {
    if (position == kNoTile) return false;
    const BoardTile& t = tile(position);
    return t.type != TileKinds::TILE_HIDDEN && !isCovered(position);
}

// A floor-1 piece with anything two rows above it lies under a raised piece.
bool PathWalker::isCovered(int position) const {
    const BoardTile& t = tile(position);
    // A floor-1 piece at slot (5, 10) is covered when a tile of whatever type or group stands at
    // (5, 12).
    return t.floor == 1 && tileAt({t.slotX, t.slotY + 2}) != kNoTile;
}
