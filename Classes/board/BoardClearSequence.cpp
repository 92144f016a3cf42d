/*
 * Builds the actor and the actions of the level clear, but runs none of them and keeps no state
 * between calls. The actor starts at scale 0 and stays invisible until the action from popUp
 * brings it to 1, so that one comes before the walk. Targets are read from the nodes when an
 * action is made, so make each one once its node is in place.
 */
#include "BoardClearSequence.h"

#include "GameConstants.h"
#include "eng/Actions.h"
#include "eng/Engine.h"
#include "eng/Random.h"

namespace {

constexpr float kActorPopTime = 0.5f;
constexpr float kActorPopPeriod = 3.0f;
constexpr float kWalkJumpTime = 0.3f;
constexpr float kWalkEaseRate = 3.0f;
constexpr float kArrivalHopsTime = 1.0f;
constexpr int kArrivalHops = 3;
constexpr float kFlyOutMinTime = 1.0f;
// Equal to kClearDoneDelay in the header; a longer flight could still be under way when the clear
// is reported over.
constexpr float kFlyOutMaxTime = 2.5f;
constexpr float kFlyOutEaseRate = 3.0f;

}  // namespace

eng::Handle<ActorNode> BoardClearSequence::makeActor(const TileNode& endPoint, const eng::Size& tileSize) {
    eng::Handle<ActorNode> actor = ActorNode::create();
    actor->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    // Must come before initialize, which fits the picture to this size.
    actor->setContentSize(tileSize);
    actor->setScale(0.0f);
    actor->setSlotX(endPoint.getSlotX());
    actor->setSlotY(endPoint.getSlotY());
    actor->setPosition(endPoint.getPosition());
    const int type = eng::Engine::get().settings().getInt(GameConstants::kKeyActorType,
                                                          GameConstants::kDefaultActorType);
    actor->initialize(static_cast<ActorNode::ACTORTYPE>(type), DIR_DOWN);
    return actor;
}

eng::Handle<eng::Action> BoardClearSequence::popUp(const ActorNode& actor, float jumpHeight) {
    return eng::Together::create({
        eng::elasticOut(eng::ScaleTo::create(kActorPopTime, 1.0f), kActorPopPeriod),
        eng::JumpTo::create(kActorPopTime, actor.getPosition(), jumpHeight, 1),
    });
}

eng::Handle<eng::Action> BoardClearSequence::jumpTo(const eng::Vec2& place, float jumpHeight) {
    return eng::easeIn(eng::JumpTo::create(kWalkJumpTime, place, jumpHeight, 1), kWalkEaseRate);
}

eng::Handle<eng::Action> BoardClearSequence::arrivalHops(const eng::Vec2& place, float jumpHeight) {
    return eng::JumpTo::create(kArrivalHopsTime, place, jumpHeight, kArrivalHops);
}

BoardClearSequence::FlyOut BoardClearSequence::flyOut(const eng::Node& node, float visibleHeight) {
    const float duration = eng::randomReal(kFlyOutMinTime, kFlyOutMaxTime);
    // Rises by a full visible height: from y = 100 with 480 visible, it ends at 580.
    const eng::Vec2 away(node.getPositionX(), node.getPositionY() + visibleHeight);
    return {eng::easeIn(eng::MoveTo::create(duration, away), kFlyOutEaseRate), duration};
}
