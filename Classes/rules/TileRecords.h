// The tiles of a board as the rules read them: a view, in list order, of tile records kept
// elsewhere, in a plain list or in the pieces on the board. A rule reads the tiles as they lie at
// that moment, and nothing is copied to ask it.
#pragma once

#include <cstddef>
#include <vector>

#include "BoardTile.h"

class TileRecords {
public:
    // A plain list of records (implicit, so a rule can be asked with one); it must outlive the view.
    TileRecords(const std::vector<BoardTile>& records) : plain_(records.data()), count_(records.size()) {}
    // `count` records kept where they are, in the order of `records`; the pointers and the records
    // must outlive the view.
    TileRecords(const BoardTile* const* records, size_t count) : kept_(records), count_(count) {}

    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const BoardTile& operator[](size_t position) const { return kept_ ? *kept_[position] : plain_[position]; }

private:
    const BoardTile* plain_ = nullptr;
    const BoardTile* const* kept_ = nullptr;
    size_t count_;
};
