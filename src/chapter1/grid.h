// The level grid of a grid level: cell codes copied afresh from the level's
// constant initial map on every entry, with every access bounds-checked.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace kf {

// A place on the grid; row 0 is the top line, column 0 the left end.
struct Pos {
    int row = 0;
    int column = 0;
    bool operator==(const Pos&) const = default;
};

// An initial map: rows of cell codes, written out as a table in each level.
template <std::size_t Rows, std::size_t Columns>
using Map = std::array<std::array<int, Columns>, Rows>;

class Grid {
  public:
    // Stands for the code of any place outside the grid.
    static constexpr int outside = -1;

    template <std::size_t Rows, std::size_t Columns>
    explicit Grid(const Map<Rows, Columns>& initial)
        : rows_(static_cast<int>(Rows)), columns_(static_cast<int>(Columns)) {
        cells_.reserve(Rows * Columns);
        for (const auto& row : initial) cells_.insert(cells_.end(), row.begin(), row.end());
    }

    int rows() const { return rows_; }
    int columns() const { return columns_; }
    bool contains(Pos at) const {
        return at.row >= 0 && at.row < rows_ && at.column >= 0 && at.column < columns_;
    }
    int at(Pos place) const { return contains(place) ? cells_[index(place)] : outside; }
    // A place outside the grid is left alone: a level's arithmetic can never
    // write past its map.
    void set(Pos place, int code) {
        if (contains(place)) cells_[index(place)] = code;
    }

  private:
    std::size_t index(Pos place) const {
        return static_cast<std::size_t>(place.row * columns_ + place.column);
    }

    int rows_;
    int columns_;
    std::vector<int> cells_;
};

}  // namespace kf
