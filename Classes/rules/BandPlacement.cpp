#include "BandPlacement.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The share of a box that pieces in neighbouring slots have in common, and a little more for
// rounding, so that groups lying as neighbours do not count as covering each other.
constexpr float kAllowedShare = 0.25f;
constexpr float kShareRounding = 1e-3f;
// Tries with the groups in another random order; the first that covers nothing is taken.
constexpr int kOrderTries = 40;
// Then tries that pack the groups from the left, in random orders, for a band with little room.
constexpr int kPackedTries = 40;
// Where a group must cover something: the xs tried for the one that overlaps least.
constexpr int kCrowdedSamples = 64;
// How far a packed group keeps from the edge of what it would cover.
constexpr float kPackingGap = 0.01f;  // of a piece's width

float allowedOverlap(eng::Size piece) { return (kAllowedShare + kShareRounding) * piece.width * piece.height; }

}  // namespace

BandPlacement::BandPlacement(eng::Size piece, Band band) : piece_(piece), band_(band) {}

bool BandPlacement::covers(eng::Size piece, eng::Vec2 offset) {
    const float across = std::max(0.0f, piece.width - std::fabs(offset.x));
    const float up = std::max(0.0f, piece.height - std::fabs(offset.y));
    return across * up > allowedOverlap(piece);
}

std::pair<float, float> BandPlacement::lowestPieceRange(const std::vector<eng::Vec2>& group) const {
    float leftmost = 0.0f, rightmost = 0.0f;
    for (const eng::Vec2& p : group) {
        leftmost = std::min(leftmost, p.x);
        rightmost = std::max(rightmost, p.x);
    }
    const float fitLeft = band_.areaLeft + piece_.width / 2.0f - leftmost;
    const float fitRight = band_.areaRight - piece_.width / 2.0f - rightmost;
    float low = std::max(band_.left, fitLeft);
    float high = std::min(band_.right, fitRight);
    if (low > high) {
        low = fitLeft;
        high = fitRight;
    }
    if (low > high) low = high = (fitLeft + fitRight) / 2.0f;
    return {low, high};
}

std::vector<BandPlacement::Interval> BandPlacement::coveringXs(const std::vector<eng::Vec2>& group,
                                                               const std::vector<eng::Vec2>& centres) const {
    std::vector<Interval> xs;
    for (const eng::Vec2& p : group) {
        for (const eng::Vec2& c : centres) {
            const float up = piece_.height - std::fabs(band_.y + p.y - c.y);
            if (up <= 0.0f) continue;
            // Boxes `up` high overlap by more than allowed while they are less than `reach` apart.
            const float reach = piece_.width - allowedOverlap(piece_) / up;
            if (reach <= 0.0f) continue;
            xs.push_back({c.x - p.x - reach, c.x - p.x + reach});
        }
    }
    return xs;
}

float BandPlacement::overlap(const std::vector<eng::Vec2>& a, const std::vector<eng::Vec2>& b) const {
    float area = 0.0f;
    for (const eng::Vec2& p : a) {
        for (const eng::Vec2& q : b) {
            area += std::max(0.0f, piece_.width - std::fabs(p.x - q.x)) * std::max(0.0f, piece_.height - std::fabs(p.y - q.y));
        }
    }
    return area;
}

// Sampled evenly along the stretches from a random start, so that a crowded band still differs
// from game to game.
float BandPlacement::leastOverlapping(const std::vector<eng::Vec2>& group, const std::vector<std::vector<eng::Vec2>>& there,
                                      const std::vector<Segment>& stretches, const Draw& draw) const {
    float total = 0.0f;
    for (const Segment& s : stretches) total += s.length();
    const float step = total / kCrowdedSamples;
    float best = stretches.front().low;
    float least = std::numeric_limits<float>::max();
    float along = draw(0.0f, 1.0f) * step;
    for (const Segment& s : stretches) {
        for (; along < s.length(); along += step) {
            const std::vector<eng::Vec2> laid = laidAt(group, s.low + along);
            float area = 0.0f;
            for (const auto& other : there) area += overlap(laid, other);
            if (area < least) {
                least = area;
                best = s.low + along;
            }
        }
        along -= s.length();
    }
    return best;
}

std::vector<eng::Vec2> BandPlacement::laidAt(const std::vector<eng::Vec2>& group, float x) const {
    std::vector<eng::Vec2> centres;
    centres.reserve(group.size());
    for (const eng::Vec2& p : group) centres.emplace_back(x + p.x, band_.y + p.y);
    return centres;
}

bool BandPlacement::Blocking::at(size_t thing, float x) const {
    return std::any_of(byThing[thing].begin(), byThing[thing].end(),
                       [x](const Interval& i) { return x > i.low && x < i.high; });
}

BandPlacement::Blocking BandPlacement::blockingOf(const std::vector<eng::Vec2>& group,
                                                  const std::vector<std::vector<eng::Vec2>>& there) const {
    Blocking blocking;
    for (const auto& other : there) blocking.byThing.push_back(coveringXs(group, other));
    return blocking;
}

// The stretches of [low, high] between the blocked intervals' ends that cover least: first as
// little as can be of what lies uncovered (the fixed pieces always count), then as few things as
// can be. `fewest` is set to that cost (0: a stretch covers nothing).
std::vector<BandPlacement::Segment> BandPlacement::leastCovering(float low, float high, const Blocking& blocking,
                                                                 const std::vector<bool>& covered, size_t firstGroup,
                                                                 size_t& fewest) const {
    std::vector<float> cuts{low, high};
    for (const auto& intervals : blocking.byThing) {
        for (const Interval& i : intervals) {
            if (i.low > low && i.low < high) cuts.push_back(i.low);
            if (i.high > low && i.high < high) cuts.push_back(i.high);
        }
    }
    std::sort(cuts.begin(), cuts.end());
    const size_t things = blocking.byThing.size();
    const size_t uncoveredWeight = things + 1;
    std::vector<Segment> best;
    fewest = std::numeric_limits<size_t>::max();
    for (size_t k = 0; k + 1 < cuts.size(); ++k) {
        const Segment s{cuts[k], cuts[k + 1]};
        if (s.length() <= 0.0f) continue;
        const float middle = (s.low + s.high) / 2.0f;
        size_t cost = 0;
        for (size_t o = 0; o < things; ++o) {
            if (blocking.at(o, middle)) cost += 1 + (o < firstGroup || !covered[o] ? uncoveredWeight : 0);
        }
        if (cost < fewest) best.clear();
        if (cost <= fewest) {
            fewest = cost;
            best.push_back(s);
        }
    }
    return best;
}

// Where along the best stretches the group goes: where it overlaps least when it must cover
// something, else at the left of the first stretch when `packed`, else at random.
float BandPlacement::chooseX(const std::vector<eng::Vec2>& group, const std::vector<std::vector<eng::Vec2>>& there,
                             const std::vector<Segment>& best, size_t fewest, bool packed, float low,
                             const Draw& draw) const {
    float total = 0.0f;
    for (const Segment& s : best) total += s.length();
    if (fewest > 0 && total > 0.0f) return leastOverlapping(group, there, best, draw);
    // No stretch at all when the group has no room to move (it is centred at `low`).
    if (best.empty()) return low;
    if (packed) return std::min(best.front().low + kPackingGap * piece_.width, (best.front().low + best.front().high) / 2.0f);
    if (total <= 0.0f) return low;
    float x = low;
    float at = draw(0.0f, total);
    for (const Segment& s : best) {
        x = s.low + std::min(at, s.length());
        if (at < s.length()) break;
        at -= s.length();
    }
    return x;
}

std::vector<float> BandPlacement::layInOrder(const std::vector<std::vector<eng::Vec2>>& groups,
                                             const std::vector<eng::Vec2>& fixed, const std::vector<size_t>& order,
                                             bool packed, const Draw& draw) const {
    std::vector<float> xs(groups.size(), 0.0f);
    // What is already there, one entry per group laid (the fixed pieces count as one), and which
    // of it is covered already: where a group must cover something, it had better cover those.
    std::vector<std::vector<eng::Vec2>> there;
    std::vector<bool> covered;
    if (!fixed.empty()) {
        there.push_back(fixed);
        covered.push_back(false);
    }
    const size_t firstGroup = there.size();
    for (size_t g : order) {
        const auto [low, high] = lowestPieceRange(groups[g]);
        const Blocking blocking = blockingOf(groups[g], there);
        size_t fewest = 0;
        const std::vector<Segment> best = leastCovering(low, high, blocking, covered, firstGroup, fewest);
        const float x = chooseX(groups[g], there, best, fewest, packed, low, draw);
        xs[g] = x;
        bool coversAny = false;
        for (size_t o = 0; o < there.size(); ++o) {
            if (!blocking.at(o, x)) continue;
            coversAny = true;
            covered[o] = true;
        }
        there.push_back(laidAt(groups[g], x));
        covered.push_back(coversAny);
    }
    return xs;
}

std::vector<float> BandPlacement::place(const std::vector<std::vector<eng::Vec2>>& groups,
                                        const std::vector<eng::Vec2>& fixed, const Draw& draw) const {
    std::vector<size_t> order(groups.size());
    for (size_t g = 0; g < order.size(); ++g) order[g] = g;
    std::vector<float> best;
    int bestCovering = std::numeric_limits<int>::max();
    for (int attempt = 0; attempt < kOrderTries + kPackedTries && bestCovering > 0; ++attempt) {
        for (size_t k = order.size(); k > 1; --k) {
            const auto pick = std::min(k - 1, static_cast<size_t>(draw(0.0f, static_cast<float>(k))));
            std::swap(order[k - 1], order[pick]);
        }
        std::vector<float> xs = layInOrder(groups, fixed, order, attempt >= kOrderTries, draw);
        const int covering = coveringGroups(groups, fixed, xs);
        if (covering < bestCovering) {
            bestCovering = covering;
            best = std::move(xs);
        }
    }
    return best;
}

int BandPlacement::coveringGroups(const std::vector<std::vector<eng::Vec2>>& groups,
                                  const std::vector<eng::Vec2>& fixed, const std::vector<float>& xs) const {
    std::vector<std::vector<eng::Vec2>> laid;
    for (size_t g = 0; g < groups.size(); ++g) laid.push_back(laidAt(groups[g], xs[g]));
    auto meet = [&](const std::vector<eng::Vec2>& a, const std::vector<eng::Vec2>& b) {
        for (const eng::Vec2& p : a)
            for (const eng::Vec2& q : b)
                if (covers(piece_, p - q)) return true;
        return false;
    };
    int covering = 0;
    for (size_t g = 0; g < laid.size(); ++g) {
        bool covered = meet(laid[g], fixed);
        for (size_t h = 0; h < laid.size() && !covered; ++h) covered = h != g && meet(laid[g], laid[h]);
        covering += covered;
    }
    return covering;
}
