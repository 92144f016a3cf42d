// A field of softly fading stars: at most one new star a frame, never more than ten at once, each
// at a random spot of the area with a random size, rotation and starting opacity, fading out over
// one to five seconds and then removed.
#pragma once

#include <vector>

#include "eng/Node.h"
#include "eng/Sprite.h"

class RandomStarNode : public eng::Node {
public:
    static constexpr size_t kMaxStars = 10;

    static eng::Handle<RandomStarNode> create();

    ~RandomStarNode() override;
    bool init() override;

    // Sets the area to the upper 60 % of the node; give the node its content size first.
    void initialize();
    // A new size (the frame resized): the area follows, the stars shown stay where they are.
    void resize(const eng::Size& size);
    // Adds one star when there is room; does nothing before initialize().
    void updateStars(float dt);
    // A star at `point`, measured from the area's lower-left corner.
    void addStarNode(const eng::Vec2& point);
    void removeStarNode(eng::Sprite* star);
    void clearStarNodes();

    const eng::Rect& getArea() const { return area; }
    const std::vector<eng::Handle<eng::Sprite>>& getStars() const { return stars; }

    const char* typeName() const override { return "RandomStarNode"; }

    RandomStarNode() = default;

private:
    eng::Rect area;
    std::vector<eng::Handle<eng::Sprite>> stars;
    // Set once the star picture failed to load, so a missing picture is logged once, not every frame.
    bool starPictureMissing = false;
};
