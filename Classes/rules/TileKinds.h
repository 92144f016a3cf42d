// The tile vocabulary of the board: what a tile is, its colour, and the direction of one step.
// TileNode derives from TileKinds, so the enumerators read as TileNode::TILE_JOINT and the like.
#pragma once

// Direction of one step between two tiles, and the facing of the actor.
enum DIRTYPE {
    DIR_NONE = 0,
    DIR_LEFT = 1,
    DIR_RIGHT = 2,
    DIR_UP = 3,
    DIR_DOWN = 4,
};

struct TileKinds {
    // The first digit of a tile code; TILE_HINT is only ever created by the board.
    enum TILETYPE {
        TILE_NONE = 0,
        TILE_BRIDGE = 1,
        TILE_BEGIN = 2,
        TILE_END = 3,
        TILE_CHECK = 4,
        TILE_LOOP = 5,
        TILE_JUMP = 6,
        TILE_RESERVED = 7,
        TILE_JOINT = 8,
        TILE_HIDDEN = 9,
        TILE_HINT = 20,
    };

    // The second digit of a tile code; points use COLOR_NONE. Codes are not validated, so any
    // digit (8 and 9 name no colour) must be a valid value: hence the fixed underlying type.
    enum COLORTYPE : int {
        COLOR_NONE = 0,
        COLOR_ORANGE,
        COLOR_YELLOW,
        COLOR_LIGHTGREEN,
        COLOR_GREEN,
        COLOR_PINK,
        COLOR_BLUE,
        COLOR_RED,
    };

    // Lets TileKinds::DIRTYPE and TileNode::DIRTYPE name the namespace-scope enumeration.
    using DIRTYPE = ::DIRTYPE;

    // Begin, end, check and loop points: fixed, group 1, never moved by the player.
    static constexpr bool isPointType(int type) {
        return type == TILE_BEGIN || type == TILE_END || type == TILE_CHECK || type == TILE_LOOP;
    }
    // The points a path may end on; a loop point is where it begins as well.
    static constexpr bool isEndType(int type) { return type == TILE_END || type == TILE_LOOP; }
};
