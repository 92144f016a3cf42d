#include "BoardDrag.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "AudioManager.h"
#include "eng/Actions.h"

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

BoardDrag::BoardDrag(BoardState& boardState) : state(boardState) {}

void BoardDrag::lift(int group, const eng::Vec2& point, const eng::Rect& reach) {
    liftedFrom.clear();
    for (const auto& member : state.movableTiles) {
        if (member->getGroup() != group) continue;
        liftedFrom.push_back({member, member->getPosition(), member->getSlotX(), member->getSlotY(),
                              member->getMoving(), member->getLocalZOrder()});
        member->setLocalZOrder(member->getLocalZOrder() + kLiftZOrder);
        member->setMoving(true);
        AudioManager::getInstance()->playAudio(AudioManager::SOUND_PICKUP);
    }
    state.lastTouch = point;
    state.pickedGroup = group;
    liftTouch = point;
    dragOffset = eng::Vec2();
    const eng::Rect extent = state.groupExtent(group);
    std::tie(dragLow.x, dragHigh.x) = offsetRange(extent.getMinX(), extent.getMaxX(), reach.getMinX(), reach.getMaxX());
    std::tie(dragLow.y, dragHigh.y) = offsetRange(extent.getMinY(), extent.getMaxY(), reach.getMinY(), reach.getMaxY());
}

// The group follows the finger, but stops at the edge of the reach area: a finger dragged off
// the window must not carry the group where no touch can lift it again.
void BoardDrag::follow(const eng::Vec2& point) {
    if (state.pickedGroup == 0) return;
    const eng::Vec2 wanted = point - liftTouch;
    const eng::Vec2 offset(std::clamp(wanted.x, dragLow.x, dragHigh.x), std::clamp(wanted.y, dragLow.y, dragHigh.y));
    const eng::Vec2 delta = offset - dragOffset;
    for (const auto& tile : state.movableTiles) {
        if (tile->getGroup() == state.pickedGroup) tile->setPosition(tile->getPosition() + delta);
    }
    dragOffset = offset;
    state.lastTouch = point;
}

BoardState::DropRecord BoardDrag::release() {
    state.pickedGroup = 0;
    state.lastTouch = eng::Vec2();
    return std::exchange(liftedFrom, {});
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

void BoardDrag::refuseDrop(int group) {
    restTiles(group);
    shakeGroup(group);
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
    sliding = true;
    const int count = state.groupCount(group);
    const std::vector<std::optional<SlotCoord>> slots = snapSlots(group);
    int k = 0;
    bool endScheduled = false;
    for (size_t i = 0; i < state.allTiles.size(); ++i) {
        const eng::Handle<TileNode>& tile = state.allTiles[i];
        if (TileKinds::isPointType(tile->getTileType()) || tile->getGroup() != group) continue;
        if (!slots[i]) continue;
        const SlotCoord slot = *slots[i];
        tile->setSlotX(slot.x);
        tile->setSlotY(slot.y);
        tile->setLocalZOrder(tile->getBaseZorder() + BoardState::tileZOrder(*tile, slot));
        tile->setMoving(false);

        const eng::Vec2 centre = state.geometry.slotCentre(slot.x, slot.y);
        const eng::Vec2 dip(centre.x, centre.y - kSnapDipRatio * tile->getContentSize().width);
        std::vector<eng::Handle<eng::Action>> steps{
            eng::Delay::create(static_cast<float>(k) * kSnapStagger),
            eng::MoveTo::create(kSnapDipTime, dip),
            eng::MoveTo::create(kSnapSettleTime, centre),
        };
        const bool last = k + 1 == count;
        if (last) {
            steps.push_back(eng::Call::create([this] { snapTilesDone(); }));
            endScheduled = true;
        }
        tile->runAction(eng::Sequence::create(std::move(steps)));
        if (last) break;
        ++k;
    }
    // Every caller checks the slots first, so this only guards against a board that would stay
    // locked for good.
    if (!endScheduled) snapTilesDone();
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
