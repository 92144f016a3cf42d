// How a store in the player's data folder may use its file.
#pragma once

namespace eng {

enum class FileAccess {
    ReadWrite,  // read at start, saved on every change
    ReadOnly,   // read at start, never written (a reader of the player's files, not the game's run)
};

}  // namespace eng
