// Where the shuffle lays the movable groups: each group's lowest piece on the band's line, at a
// random x, such that no group covers another while the band has room for that, and every group
// stays inside the area the player can reach.
//
// Pieces are given by their centres; a piece's box is one slot (W x H) around its centre, the
// top face the player sees and grabs. Two pieces cover each other when their boxes share more
// than a quarter of a box: pieces in neighbouring slots of the grid share exactly a quarter.
#pragma once

#include <functional>
#include <vector>

#include "eng/Types.h"

class BandPlacement {
public:
    // A uniform random number in [low, high); the game passes its seeded generator.
    using Draw = std::function<float(float low, float high)>;

    struct Band {
        float left = 0.0f;   // the range of x for a group's lowest piece
        float right = 0.0f;
        float y = 0.0f;      // the line every group's lowest piece lies on
        float areaLeft = 0.0f;   // every piece's box must stay between these
        float areaRight = 0.0f;
    };

    // `piece` is the size of one piece's box.
    BandPlacement(eng::Size piece, Band band);

    // The x of each group's lowest piece, in the order of `groups`. A group is given by the
    // offsets of its pieces' centres from its lowest piece (which is at (0, 0)). `fixed` holds
    // the centres of pieces that stay where they are (points, a static group): no group is laid
    // over them either, where there is room.
    std::vector<float> place(const std::vector<std::vector<eng::Vec2>>& groups, const std::vector<eng::Vec2>& fixed,
                             const Draw& draw) const;

    // The range of x for a group's lowest piece: the band, narrowed so that the whole group stays
    // in the area; a group too wide for that keeps to the area, one wider than the area is centred.
    std::pair<float, float> lowestPieceRange(const std::vector<eng::Vec2>& group) const;

    // Whether two pieces of this size whose centres lie `offset` apart cover each other.
    static bool covers(eng::Size piece, eng::Vec2 offset);

    // How many of the groups, laid with their lowest pieces at `xs` on the band's line, cover
    // another group or a fixed piece.
    int coveringGroups(const std::vector<std::vector<eng::Vec2>>& groups, const std::vector<eng::Vec2>& fixed,
                       const std::vector<float>& xs) const;

private:
    struct Interval {
        float low, high;
    };
    // A stretch of the band's x.
    struct Segment {
        float low, high;
        float length() const { return high - low; }
    };
    // The xs of a group's lowest piece at which it would cover pieces at `centres` (open intervals).
    std::vector<Interval> coveringXs(const std::vector<eng::Vec2>& group, const std::vector<eng::Vec2>& centres) const;
    // The xs at which a group would cover each thing already there, thing by thing.
    struct Blocking {
        std::vector<std::vector<Interval>> byThing;
        bool at(size_t thing, float x) const;
    };
    Blocking blockingOf(const std::vector<eng::Vec2>& group, const std::vector<std::vector<eng::Vec2>>& there) const;
    std::vector<Segment> leastCovering(float low, float high, const Blocking& blocking, const std::vector<bool>& covered,
                                       size_t firstGroup, size_t& fewest) const;
    float chooseX(const std::vector<eng::Vec2>& group, const std::vector<std::vector<eng::Vec2>>& there,
                  const std::vector<Segment>& best, size_t fewest, bool packed, float low, const Draw& draw) const;
    // One try: the groups laid in `order`, each at an x among those that cover the fewest groups
    // already laid: a random one, or the leftmost when `packed`.
    std::vector<float> layInOrder(const std::vector<std::vector<eng::Vec2>>& groups, const std::vector<eng::Vec2>& fixed,
                                  const std::vector<size_t>& order, bool packed, const Draw& draw) const;
    // Where along the stretches the group overlaps least with what is there, by the area of its boxes.
    float leastOverlapping(const std::vector<eng::Vec2>& group, const std::vector<std::vector<eng::Vec2>>& there,
                           const std::vector<Segment>& stretches, const Draw& draw) const;
    // The area the boxes of two sets of pieces share, pair by pair.
    float overlap(const std::vector<eng::Vec2>& a, const std::vector<eng::Vec2>& b) const;
    std::vector<eng::Vec2> laidAt(const std::vector<eng::Vec2>& group, float x) const;

    eng::Size piece_;
    Band band_;
};
