#include "BoardDrag.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "AudioManager.h"
#include "BoardPathCheck.h"
#include "GroundNode.h"
#include "SnapRule.h"
#include "eng/Actions.h"
#include "eng/Log.h"

namespace {

// A lifted group is drawn above everything that lies on the board.
constexpr int kLiftZOrder = 1000;
constexpr float kSnapStagger = 0.025f;
constexpr float kSnapDipRatio = 0.2f;
constexpr float kSnapDipTime = 0.05f;
constexpr float kSnapSettleTime = 0.1f;
// A drop that cannot snap shakes its group sideways, a short no.
constexpr float kShakeOfSlotWidth = 0.12f;
constexpr float kShakeStepTime = 0.04f;

// The range of offsets [low, high] along one axis that keeps a span [spanLow, spanHigh] inside
// [areaLow, areaHigh]; a span already outside may stay where it is.
std::pair<float, float> offsetRange(float spanLow, float spanHigh, float areaLow, float areaHigh) {
    float low = areaLow - spanLow;
    float high = areaHigh - spanHigh;
    if (low > high) low = high = (low + high) / 2.0f;
    return {std::min(low, 0.0f), std::max(high, 0.0f)};
}

}  // namespace

BoardDrag::BoardDrag(GroundNode& owner, BoardState& boardState) : board(owner), state(boardState) {}

eng::Vec2 BoardDrag::toBoardSpace(const eng::Vec2& parentPoint) const {
    return parentPoint - board.getBoundingBox().origin;
}

TileNode* BoardDrag::getTouchedTile(const eng::Vec2& point) const {
    std::vector<TileNode*> hits;
    for (const auto& tile : state.movableTiles) {
        if (!state.isStaticGroup(tile->getGroup()) && tile->isCollide(point)) hits.push_back(tile.get());
    }
    if (hits.size() < 2) return hits.empty() ? nullptr : hits.front();
    // The piece the player sees there is the one drawn last: the highest z-order, and of equal
    // ones the child added last. A piece without a picture (a hidden support) only takes the
    // touch when no drawn piece is under the finger.
    const auto& children = board.getChildren();
    auto drawRank = [&children](const TileNode* tile) {
        const auto child = std::find_if(children.begin(), children.end(),
                                        [tile](const auto& c) { return c.get() == tile; });
        return std::make_tuple(tile->hasPicture(), tile->getLocalZOrder(), child - children.begin());
    };
    return *std::max_element(hits.begin(), hits.end(),
                             [&](const TileNode* a, const TileNode* b) { return drawRank(a) < drawRank(b); });
}

bool BoardDrag::touchBegin(const eng::Vec2& parentPoint) {
    if (state.clearedLevel || state.boardLocked) return false;
    const eng::Vec2 point = toBoardSpace(parentPoint);
    // The piece the player sees under the finger, shaking or not; the shake then ends at once.
    const TileNode* touched = getTouchedTile(point);
    settleShake();
    if (!touched) return false;
    state.walkStop = -1;
    const int group = touched->getGroup();
    liftedFrom.clear();
    for (const auto& member : state.movableTiles) {
        if (member->getGroup() != group) continue;
        liftedFrom.push_back({member, member->getPosition(), member->getSlotX(), member->getSlotY(),
                              member->getMoving(), member->getLocalZOrder()});
        member->setLocalZOrder(member->getLocalZOrder() + kLiftZOrder);
        member->setMoving(true);
        AudioManager::getInstance()->playAudio(AudioManager::SOUND_PICKUP);
    }
    lastTouch = point;
    pickedGroup = group;
    liftTouch = point;
    dragOffset = eng::Vec2();
    const eng::Rect extent = board.groupExtent(group);
    const eng::Rect area = board.reachArea();
    std::tie(dragLow.x, dragHigh.x) = offsetRange(extent.getMinX(), extent.getMaxX(), area.getMinX(), area.getMaxX());
    std::tie(dragLow.y, dragHigh.y) = offsetRange(extent.getMinY(), extent.getMaxY(), area.getMinY(), area.getMaxY());
    board.showGuideNode();
    return true;
}

// The group follows the finger, but stops at the edge of the reach area: a finger dragged off
// the window must not carry the group where no touch can lift it again.
void BoardDrag::touchMove(const eng::Vec2& parentPoint) {
    if (state.clearedLevel || pickedGroup == 0) return;
    const eng::Vec2 point = toBoardSpace(parentPoint);
    const eng::Vec2 wanted = point - liftTouch;
    const eng::Vec2 offset(std::clamp(wanted.x, dragLow.x, dragHigh.x), std::clamp(wanted.y, dragLow.y, dragHigh.y));
    const eng::Vec2 delta = offset - dragOffset;
    for (const auto& tile : state.movableTiles) {
        if (tile->getGroup() == pickedGroup) tile->setPosition(tile->getPosition() + delta);
    }
    dragOffset = offset;
    lastTouch = point;
}

void BoardDrag::touchEnd(const eng::Vec2&) {
    if (pickedGroup == 0) {
        eng::log("BoardDrag::touchEnd: no group is picked up; forward the end only after touchBegin answered true");
        return;
    }
    // A handler of NotificationNames::kClearLevel may let go of the board while we are still in here.
    eng::Handle<GroundNode> keep(&board);
    state.drops.push_back(std::move(liftedFrom));
    liftedFrom.clear();
    if (isPossibleSnap(pickedGroup)) {
        snapTiles(pickedGroup);
        AudioManager::getInstance()->playAudio(AudioManager::SOUND_DROP);
    } else {
        restTiles(pickedGroup);
        snapTilesDone();
        shakeGroup(pickedGroup);
        AudioManager::getInstance()->playAudio(AudioManager::SOUND_NOSNAP);
    }
    if (board.isConnected()) {
        board.clearLevel();
        board.hideTileOutline();
        AudioManager::getInstance()->playAudio(AudioManager::SOUND_PATHSUCCESS);
    }
    board.hideGuideNode();
    pickedGroup = 0;
    lastTouch = eng::Vec2();
}

// The slot under the centre of the group's first tile decides the step; every other tile takes
// its slot from the group's own shape. Looked up tile by tile, a centre that lies on a border
// could round into the slot beside and tear the group.
std::vector<std::optional<SlotCoord>> BoardDrag::snapSlots(int group) const {
    std::vector<std::optional<SlotCoord>> slots(state.allTiles.size());
    const TileNode* first = nullptr;
    std::optional<SlotCoord> firstTarget;
    for (size_t i = 0; i < state.allTiles.size(); ++i) {
        const TileNode* tile = state.allTiles[i].get();
        if (TileKinds::isPointType(tile->getTileType()) || tile->getGroup() != group) continue;
        if (!first) {
            first = tile;
            firstTarget = state.geometry.slotAtPoint(tile->getBoundingBox().center());
        }
        if (!firstTarget) continue;
        const SlotCoord target = BoardGeometry::shifted({tile->getSlotX(), tile->getSlotY()},
                                                        {first->getSlotX(), first->getSlotY()}, *firstTarget);
        if (BoardGeometry::slotExists(target.x, target.y)) slots[i] = target;
    }
    return slots;
}

bool BoardDrag::isPossibleSnap(int group) const {
    const std::vector<std::optional<SlotCoord>> slots = snapSlots(group);
    auto slotUnder = [&slots](int position) { return slots[static_cast<size_t>(position)]; };
    return ::isPossibleSnap(BoardPathCheck::recordsOf(state.allTiles), group, slotUnder);
}

// A group dropped where it cannot snap is drawn as the slots under it would draw it, so neither
// the next lift nor the next drop starts from a raised drawing order.
void BoardDrag::restTiles(int group) {
    for (const auto& tile : state.movableTiles) {
        if (tile->getGroup() != group) continue;
        tile->setLocalZOrder(tile->getBaseZorder() + restingZOrder(tile.get()));
    }
}

int BoardDrag::restingZOrder(const TileNode* tile) const {
    if (!(state.tileSize.height > 0.0f)) return BoardGeometry::slotZOrder(0);
    const float row = 2.0f * tile->getPositionY() / state.tileSize.height - 1.0f;
    int slotY = std::clamp(static_cast<int>(std::lround(row)), 0, BoardGeometry::kRows - 1);
    if (tile->getTileFloor() == 2 && slotY >= 2) slotY -= 2;
    return BoardGeometry::slotZOrder(slotY);
}

void BoardDrag::snapTiles(int group) {
    state.boardLocked = true;
    const int count = board.getGroupCount(group);
    const std::vector<std::optional<SlotCoord>> slots = snapSlots(group);
    int k = 0;
    bool unlockScheduled = false;
    for (size_t i = 0; i < state.allTiles.size(); ++i) {
        const eng::Handle<TileNode>& tile = state.allTiles[i];
        if (TileKinds::isPointType(tile->getTileType()) || tile->getGroup() != group) continue;
        const GridNode* slot = slots[i] ? board.getGridNode(slots[i]->x, slots[i]->y) : nullptr;
        if (!slot) continue;
        tile->setSlotX(slot->getSlotX());
        tile->setSlotY(slot->getSlotY());
        tile->setLocalZOrder(tile->getBaseZorder() + board.tileZOrder(tile.get(), slot));
        tile->setMoving(false);

        const eng::Vec2 centre = slot->getPosition();
        const eng::Vec2 dip(centre.x, centre.y - kSnapDipRatio * tile->getContentSize().width);
        std::vector<eng::Handle<eng::Action>> steps{
            eng::Delay::create(static_cast<float>(k) * kSnapStagger),
            eng::MoveTo::create(kSnapDipTime, dip),
            eng::MoveTo::create(kSnapSettleTime, centre),
        };
        const bool last = k + 1 == count;
        if (last) {
            steps.push_back(eng::Call::create([this] { snapTilesDone(); }));
            unlockScheduled = true;
        }
        tile->runAction(eng::Sequence::create(std::move(steps)));
        if (last) break;
        ++k;
    }
    // Every caller checks the slots first, so this only guards against a board that would stay
    // locked for good.
    if (!unlockScheduled) snapTilesDone();
}

void BoardDrag::shakeGroup(int group) {
    settleShake();
    const float reach = kShakeOfSlotWidth * state.tileSize.width;
    for (const auto& tile : state.movableTiles) {
        if (tile->getGroup() != group) continue;
        const eng::Vec2 rest = tile->getPosition();
        shaking.emplace_back(tile, rest);
        tile->runAction(eng::Sequence::create({
            eng::MoveTo::create(kShakeStepTime, rest + eng::Vec2(reach, 0)),
            eng::MoveTo::create(2 * kShakeStepTime, rest - eng::Vec2(reach, 0)),
            eng::MoveTo::create(2 * kShakeStepTime, rest + eng::Vec2(reach * 0.5f, 0)),
            eng::MoveTo::create(kShakeStepTime, rest),
        }));
    }
}

void BoardDrag::settleShake() {
    for (const auto& [tile, rest] : shaking) {
        tile->stopAllActions();
        tile->setPosition(rest);
    }
    shaking.clear();
}

void BoardDrag::snapTilesDone() {
    state.boardLocked = false;
}

