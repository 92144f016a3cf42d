// How a store in the player's data folder may use its file.
#pragma once

namespace eng {

enum class FileAccess {
    ReadWrite,  // read at start, saved on every change
    ReadOnly,   // read at start, never written: another instance of the game owns the folder
};

}  // namespace eng
