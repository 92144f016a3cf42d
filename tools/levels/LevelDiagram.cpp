/*
 * Draws a level as a fixed-width text picture. Tiles are first indexed by slot, then rows 27 down
 * to 2 are printed at four characters a slot, so each lookup finds either a tile or an empty
 * place, and a legend closes the text.
 */
#include "LevelDiagram.h"

#include <map>
#include <sstream>

#include "LevelData.h"
#include "TileKinds.h"

namespace {

constexpr int kTopRow = 27;
constexpr int kBottomRow = 2;
constexpr int kColumns = 10;

char kindLetter(int type) {
    switch (type) {
        case TileKinds::TILE_BEGIN: return 'B';
        case TileKinds::TILE_END: return 'E';
        case TileKinds::TILE_CHECK: return 'C';
        case TileKinds::TILE_LOOP: return 'L';
        case TileKinds::TILE_JOINT: return 'J';
        case TileKinds::TILE_BRIDGE: return 'b';
        case TileKinds::TILE_HIDDEN: return 'h';
        case TileKinds::TILE_JUMP: return 'j';
        default: return '?';
    }
}

// One character keeps the cells equally wide: 7 gives '7', 10 gives 'A', and 11 or -1 gives '?'.
char groupDigit(int group) {
    return group >= 0 && group <= 9 ? static_cast<char>('0' + group) : group == 10 ? 'A' : '?';
}

}  // namespace

std::string drawLevel(const LevelData& data) {
    std::map<std::pair<int, int>, int> bySlot;
    // emplace keeps the first entry, so of two tiles on one slot the lower index is drawn.
    for (int i = 0; i < data.getCount(); ++i) bySlot.emplace(std::make_pair(data.getSlotX(i), data.getSlotY(i)), i);

    std::ostringstream out;
    for (int y = kTopRow; y >= kBottomRow; --y) {
        out << (y < 10 ? " " : "") << y << (y % 2 != 0 ? "   " : " ");
        // Odd rows hold one slot fewer: row 26 runs x 0 to 9, row 27 only 0 to 8.
        for (int x = 0; x < kColumns - (y % 2); ++x) {
            const auto it = bySlot.find({x, y});
            if (it == bySlot.end()) {
                out << " .  ";
                continue;
            }
            const int i = it->second;
            const int floor = data.getTileFloor(i);
            out << kindLetter(data.getTileType(i)) << groupDigit(data.getTileGroup(i))
                << (floor == 0 ? '.' : static_cast<char>('0' + floor)) << ' ';
        }
        out << '\n';
    }
    out << "     x:";
    for (int x = 0; x < kColumns; ++x) out << "  " << x << ' ';
    out << "\n     B begin  E end  C check  L loop  J joint  b bridge  h hidden; then group, then floor (. = 0)\n";
    return out.str();
}
