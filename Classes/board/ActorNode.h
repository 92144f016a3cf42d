// The small character that waits on the end point and, once the path is complete, jumps along it
// back to the begin point. It shows one frame of a four-frame picture (facing down, up, right,
// left, side by side), squashes when it lands and fades out at the end.
#pragma once

#include <string>

#include "TileKinds.h"
#include "eng/Node.h"
#include "eng/Sprite.h"

class ActorNode : public eng::Node {
public:
    // Any type number names a picture (actor_0<n>.png), so every int is a valid value.
    enum ACTORTYPE : int {
        ACTOR_DEFAULT = 1,
    };

    static eng::Handle<ActorNode> create();

    bool init() override;
    ~ActorNode() override;
    const char* typeName() const override { return "ActorNode"; }
    void describe(eng::Describer& out) const override;

    // Keeps type and direction and builds the sprite; anchor, size, scale and position are the
    // caller's, and the size must be set first. A type without a picture shows the default
    // actor's (logged); the type is kept as given.
    void initialize(ACTORTYPE actorType, DIRTYPE dirType);
    // "actor_0" + the type + ".png": type 1 is actor_01.png.
    static std::string getFrameName(ACTORTYPE actorType, DIRTYPE dirType);
    void createBaseNode(ACTORTYPE actorType, DIRTYPE dirType);
    void removeBaseNode();

    // Shows the frame of a direction; DIR_NONE keeps the current one.
    void updateDir(DIRTYPE dirType);
    // A short squash on landing.
    void bounce();
    // Fades the picture out over `duration` (ease-in).
    void clearEvent(float duration);

    virtual ACTORTYPE getActorType() const { return actorType; }
    virtual void setActorType(ACTORTYPE type) { actorType = type; }
    virtual DIRTYPE getDirType() const { return dirType; }
    virtual void setDirType(DIRTYPE dir) { dirType = dir; }
    virtual int getSlotX() const { return slotX; }
    virtual void setSlotX(int x) { slotX = x; }
    virtual int getSlotY() const { return slotY; }
    virtual void setSlotY(int y) { slotY = y; }

    eng::Sprite* getBaseSprite() const { return baseSprite.get(); }

private:
    // Whether the type's picture exists; logs the missing file otherwise.
    static bool hasPicture(ACTORTYPE actorType, DIRTYPE dirType);
    // Width of one frame of the picture in points (0 without a picture).
    float frameWidth() const;
    // Scale that fits one frame to the actor's width.
    float fitScale() const;

    ACTORTYPE actorType = ACTOR_DEFAULT;
    // The direction given at set-up; turning does not change it.
    DIRTYPE dirType = DIR_NONE;
    int slotX = 0;
    int slotY = 0;
    eng::Handle<eng::Sprite> baseSprite;
};
