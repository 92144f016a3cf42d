// One button of the level selection: a level's base picture with its number above it, or the
// placeholder that stands after the last level. The button of the level to play next shows a red
// number and carries the actor, which jumps on it and makes the base flash on every landing.
//
// The button does not listen to touches: the level selection tests isCollide and calls select()
// and unselect(). Set anchor, content size and position before initialize().
#pragma once

#include "ActorNode.h"
#include "eng/Label.h"
#include "eng/Node.h"
#include "eng/Sprite.h"

class LevelNode : public eng::Node {
public:
    // Where the player stands with the level; each is drawn so that it reads without colour: a
    // cleared level bears a tick, the next to play the actor, a locked one a padlock on a dimmed
    // block.
    enum class Progress { Cleared, Next, Locked };
    static const char* progressName(Progress progress);

    static eng::Handle<LevelNode> create();

    ~LevelNode() override;
    bool init() override;
    virtual int getLevel() const { return level; }
    virtual void setLevel(int value) { level = value; }
    virtual bool getReady() const { return ready; }
    virtual void setReady(bool value) { ready = value; }
    virtual bool getContinued() const { return continued; }
    virtual void setContinued(bool value) { continued = value; }

    // `current` marks the level to play next; `continued` makes the placeholder.
    void initialize(int level, bool current, bool continued);
    // The click of the press.
    void select();
    void unselect();
    // Whether a point in the parent's space lies in the hit area, which reaches well below and
    // above the button so that it takes in the base picture and the number.
    bool isCollide(const eng::Vec2& point) const;
    // Pops the number up; the level selection calls it when the button's entrance ends.
    void showLevelNode();
    // Marks the button after initialize(); the placeholder keeps no mark.
    void setProgress(Progress progress);
    Progress getProgress() const { return progress; }
    eng::Sprite* getMarkSprite() const { return markSprite.get(); }

    void initCollideRect();
    void createBaseNode(bool continued);
    void removeBaseNode();
    void createLevelNode(int level, bool current);
    void removeLevelNode();
    void createActorNode();
    void removeActorNode();
    // The actor's landing: its squash and one flash of the base.
    void jumpdone();

    const eng::Rect& getCollideRect() const { return collideRect; }
    eng::Sprite* getBaseSprite() const { return baseSprite.get(); }
    eng::Label* getLevelLabel() const { return levelLabel.get(); }
    ActorNode* getActorNode() const { return actorNode.get(); }

    const char* typeName() const override { return "LevelNode"; }
    void describe(eng::Describer& out) const override;

    LevelNode() = default;

private:
    int level = 0;
    bool ready = false;
    bool continued = false;
    // Relative to the lower-left corner of the button's bounding box.
    eng::Rect collideRect;
    eng::Handle<eng::Sprite> baseSprite;
    eng::Handle<eng::Label> levelLabel;
    eng::Handle<ActorNode> actorNode;
    Progress progress = Progress::Next;
    eng::Handle<eng::Sprite> markSprite;
};
