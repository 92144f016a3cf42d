// One piece on the board: a point (begin, end, check, loop), a bridge piece the player moves, an
// invisible support piece, or a white hint outline. A tile is the size of one slot, anchored at
// its centre; its pictures show an isometric block whose top face fills the tile's box and whose
// sides hang one slot height below it, and its hit shape covers that whole block.
#pragma once

#include <array>
#include <string>

#include "BoardTile.h"
#include "TileKinds.h"
#include "eng/Node.h"
#include "eng/Sprite.h"

class TileNode : public eng::Node, public TileKinds {
public:
    static eng::Handle<TileNode> create();

    bool init() override;
    ~TileNode() override;
    const char* typeName() const override { return "TileNode"; }
    void describe(eng::Describer& out) const override;

    // Sets type, colour and floor, then builds the pictures and the hit shape from the content
    // size, which the caller sets first.
    void initialize(TILETYPE tileType, COLORTYPE colorType, int floor);

    // The base picture, when the type and colour name one that exists; silent otherwise.
    void createBaseNode(TILETYPE tileType, COLORTYPE colorType, int floor);
    void removeBaseNode();
    // The overlay, on bridge, joint, jump and hint pieces only.
    void createOverlayNode();
    void removeOverlayNode();
    // The picture of a type and colour; empty for types that show none. The floor does not matter.
    static std::string getFrameName(TILETYPE tileType, COLORTYPE colorType, int floor);

    void initCollision();
    // Whether a point in the board's coordinates lies on the block (top face or a side face).
    bool isCollide(const eng::Vec2& point) const;

    // Base picture to opacity 150 and overlay to 255, over 0.2 s.
    void showTile();
    // Both pictures to opacity 0, at once or over 0.2 s.
    void hideTile(bool immediately);
    // The base picture fades out over `duration` (ease-in); the overlay is left alone.
    void clearEvent(float duration);
    // Darkens the base picture for good: the look of a piece that cannot be moved.
    void setStatic();
    // The lit look of a tile the actor has landed on.
    void setFrizon();
    // A short white flash after `delay` seconds.
    void setSnap(float delay);
    // Two red pulses: the path from the begin point ends at this piece.
    void setWalkStop();

    virtual TILETYPE getTileType() const { return record_.type; }
    virtual void setTileType(TILETYPE type) { record_.type = type; }
    virtual COLORTYPE getColorType() const { return colorType; }
    virtual void setColorType(COLORTYPE color) { colorType = color; }
    virtual int getIndex() const { return record_.index; }
    virtual void setIndex(int i) { record_.index = i; }
    virtual int getGroup() const { return record_.group; }
    virtual void setGroup(int g) { record_.group = g; }
    virtual int getTileFloor() const { return record_.floor; }
    virtual void setTileFloor(int floor) { record_.floor = floor; }
    virtual int getGridX() const { return gridX; }
    virtual void setGridX(int x) { gridX = x; }
    virtual int getGridY() const { return gridY; }
    virtual void setGridY(int y) { gridY = y; }
    virtual int getSlotX() const { return record_.slotX; }
    virtual void setSlotX(int x) { record_.slotX = x; }
    virtual int getSlotY() const { return record_.slotY; }
    virtual void setSlotY(int y) { record_.slotY = y; }
    virtual int getBaseZorder() const { return baseZorder; }
    virtual void setBaseZorder(int z) { baseZorder = z; }
    virtual bool getGroupPoint() const { return record_.groupPoint; }
    virtual void setGroupPoint(bool point) { record_.groupPoint = point; }
    virtual bool getMoving() const { return record_.moving; }
    virtual void setMoving(bool m) { record_.moving = m; }
    // What the board's rules know of the piece; the piece keeps it, so the rules read it in place.
    const BoardTile& record() const { return record_; }

    // Whether anything of the tile is drawn (hidden and reserved pieces show nothing).
    bool hasPicture() const { return baseSprite || overlaySprite; }
    eng::Sprite* getBaseSprite() const { return baseSprite.get(); }
    eng::Sprite* getOverlaySprite() const { return overlaySprite.get(); }
    const std::array<eng::Vec2, 7>& getCollisionPoints() const { return collisionPoints; }

private:
    eng::Handle<eng::Sprite> createBlockSprite(const std::string& fileName);

    BoardTile record_{.floor = 1};
    COLORTYPE colorType = COLOR_NONE;
    int gridX = 0;
    int gridY = 0;
    int baseZorder = 0;
    std::array<eng::Vec2, 7> collisionPoints{};
    eng::Handle<eng::Sprite> baseSprite;
    eng::Handle<eng::Sprite> overlaySprite;
};
