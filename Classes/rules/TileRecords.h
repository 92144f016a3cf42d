// The tiles of a board as the rules read them: a view, in list order, of tile records kept
// elsewhere, in a plain list or in the pieces on the board. A rule reads the tiles as they lie at
// that moment, and nothing is copied to ask it.
#pragma once

#include <cstddef>
#include <vector>

#include "BoardTile.h"

class TileRecords {
public:
    // The record at `position` of the list the view was made over.
    using Reader = const BoardTile& (*)(const void* list, size_t position);

    // A plain list of records (implicit, so a rule can be asked with one); it must outlive the view.
    TileRecords(const std::vector<BoardTile>& records)
        : list_(&records), count_(records.size()), read_(&readPlain) {}
    // `count` entries of any list whose entries `read` turns into records; it must outlive the view.
    TileRecords(const void* list, size_t count, Reader read) : list_(list), count_(count), read_(read) {}

    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const BoardTile& operator[](size_t position) const { return read_(list_, position); }

private:
    static const BoardTile& readPlain(const void* list, size_t position) {
        return (*static_cast<const std::vector<BoardTile>*>(list))[position];
    }

    const void* list_;
    size_t count_;
    Reader read_;
};
