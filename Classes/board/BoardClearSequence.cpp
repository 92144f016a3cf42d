#include "BoardClearSequence.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "AudioManager.h"
#include "BoardPathCheck.h"
#include "GameConstants.h"
#include "GroundNode.h"
#include "NotificationNames.h"
#include "eng/Actions.h"
#include "eng/Engine.h"
#include "eng/Random.h"

namespace {

constexpr const char* kClearDoneKey = "clearLevelEventDone";

constexpr int kActorZOrder = 10000;
constexpr float kActorPopTime = 0.5f;
constexpr float kActorPopPeriod = 3.0f;
constexpr float kWalkJumpTime = 0.3f;
constexpr float kWalkEaseRate = 3.0f;
constexpr float kArrivalHopsTime = 1.0f;
constexpr int kArrivalHops = 3;
constexpr float kOffPathFadeTime = 1.5f;
constexpr float kFlyOutMinTime = 1.0f;
constexpr float kFlyOutMaxTime = 2.5f;
constexpr float kFlyOutEaseRate = 3.0f;
constexpr float kClearDoneDelay = 2.5f;

}  // namespace

BoardClearSequence::BoardClearSequence(GroundNode& owner, BoardState& boardState) : board(owner), state(boardState) {}

void BoardClearSequence::createActorNode() {
    const TileNode* end = board.getEndTileNode();
    if (!end) return;
    eng::Handle<ActorNode> actor = ActorNode::create();
    actor->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    actor->setContentSize(state.tileSize);
    actor->setScale(0.0f);
    actor->setSlotX(end->getSlotX());
    actor->setSlotY(end->getSlotY());
    actor->setPosition(end->getPosition());
    const int type = eng::Engine::get().settings().getInt(GameConstants::kKeyActorType,
                                                          GameConstants::kDefaultActorType);
    actor->initialize(static_cast<ActorNode::ACTORTYPE>(type), DIR_DOWN);
    board.addChild(actor, kActorZOrder);
    state.actorNode = actor;
}

void BoardClearSequence::spawnActor() {
    createActorNode();
    if (!state.actorNode) return;
    state.actorNode->runAction(eng::Together::create({
        eng::elasticOut(eng::ScaleTo::create(kActorPopTime, 1.0f), kActorPopPeriod),
        eng::JumpTo::create(kActorPopTime, state.actorNode->getPosition(), state.tileSize.height, 1),
    }));
}

void BoardClearSequence::removeActorNode() {
    if (!state.actorNode) return;
    eng::Handle<ActorNode> actor = std::move(state.actorNode);
    actor->removeFromParent(true);
}

void BoardClearSequence::clearLevel() {
    state.clearedLevel = true;
    running = true;
    arrived = false;
    eng::Engine::get().notifications().post(NotificationNames::kClearLevel, eng::NoteObject{state.levelNumber()});
    if (state.orderedTiles.empty()) return;
    std::reverse(state.orderedTiles.begin(), state.orderedTiles.end());
    if (!state.actorNode) return;

    const float jumpHeight = state.tileSize.height;
    // Jump to the slot, not to where the tile is drawn: the drop that completed the path may still
    // be sliding its group home.
    auto restingPlace = [this](const TileNode* tile) {
        return board.getGridPos(tile->getSlotX(), tile->getSlotY());
    };
    std::vector<eng::Handle<eng::Action>> walk;
    for (size_t i = 0; i < state.orderedTiles.size(); ++i) {
        eng::Handle<TileNode> tile = state.orderedTiles[i];
        if (i == 0) {
            tile->setFrizon();
            continue;
        }
        eng::Handle<TileNode> previous = state.orderedTiles[i - 1];
        walk.push_back(eng::Call::create([this, previous, tile] { updateActorDir(previous.get(), tile.get()); }));
        walk.push_back(eng::easeIn(
            eng::JumpTo::create(kWalkJumpTime, restingPlace(tile.get()), jumpHeight, 1), kWalkEaseRate));
        walk.push_back(eng::Call::create([this, tile] { jumpActorDone(tile.get()); }));
    }
    walk.push_back(eng::Call::create([this] { clearActorArrived(); }));
    walk.push_back(eng::JumpTo::create(kArrivalHopsTime, restingPlace(state.orderedTiles.back().get()),
                                       jumpHeight, kArrivalHops));
    walk.push_back(eng::Call::create([this] { clearLevelEvent(); }));
    state.actorNode->runAction(eng::Sequence::create(std::move(walk)));

    for (const auto& point : state.pointTiles) {
        if (!BoardPathCheck::isExistOrderedTile(state.orderedTiles, point.get())) point->clearEvent(kOffPathFadeTime);
    }
}

void BoardClearSequence::updateActorDir(const TileNode* from, const TileNode* to) {
    if (!state.actorNode) return;
    state.actorNode->updateDir(BoardPathCheck::getTileDir(from, to));
}

void BoardClearSequence::jumpActorDone(TileNode* tile) {
    if (!state.actorNode || !tile) return;
    state.actorNode->setSlotX(tile->getSlotX());
    state.actorNode->setSlotY(tile->getSlotY());
    state.actorNode->bounce();
    tile->setFrizon();
    if (tile->getTileFloor() >= 2) {
        if (TileNode* below = board.getTileNode(tile->getSlotX(), tile->getSlotY() - 2)) below->setFrizon();
    }
    AudioManager::getInstance()->playAudio(eng::randomInt(AudioManager::SOUND_JUMP1, AudioManager::SOUND_JUMP3));
}

void BoardClearSequence::clearActorArrived() {
    arrived = true;
    if (state.actorNode) state.actorNode->updateDir(DIR_DOWN);
    AudioManager::getInstance()->playAudio(AudioManager::SOUND_ARRIVED);
}

void BoardClearSequence::clearLevelEvent() {
    const float height = board.visibleHeight();
    const BoardState::TileList tiles = state.allTiles;
    for (const auto& tile : tiles) {
        const float duration = eng::randomReal(kFlyOutMinTime, kFlyOutMaxTime);
        const eng::Vec2 away(tile->getPositionX(), tile->getPositionY() + height);
        TileNode* raw = tile.get();
        tile->runAction(eng::Sequence::create({
            eng::easeIn(eng::MoveTo::create(duration, away), kFlyOutEaseRate),
            eng::Call::create([this, raw] { board.clearTile(raw); }),
        }));
        tile->clearEvent(duration);
    }
    if (state.actorNode) {
        const float duration = eng::randomReal(kFlyOutMinTime, kFlyOutMaxTime);
        const eng::Vec2 away(state.actorNode->getPositionX(), state.actorNode->getPositionY() + height);
        state.actorNode->runAction(eng::Sequence::create({
            eng::easeIn(eng::MoveTo::create(duration, away), kFlyOutEaseRate),
            eng::Call::create([this] { removeActorNode(); }),
        }));
        state.actorNode->clearEvent(duration);
    }
    board.scheduleOnce([this](float elapsed) { clearLevelEventDone(elapsed); }, kClearDoneDelay, kClearDoneKey);
}

void BoardClearSequence::clearLevelEventDone(float) {
    if (!running) return;
    running = false;
    eng::Engine::get().notifications().post(NotificationNames::kClearLevelDone, eng::NoteObject{state.levelNumber()});
}

bool BoardClearSequence::skip() {
    if (!running) return false;
    // The walk's end has its sound; a skip before it still closes the level with it.
    if (!arrived) clearActorArrived();
    board.unschedule(kClearDoneKey);
    removeActorNode();
    board.clearTiles();
    clearLevelEventDone(0.0f);
    return true;
}
