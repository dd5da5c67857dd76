// The grid of a level: cell codes copied afresh from the level's constant
// initial map on every entry (or built by size and filled by the level), with
// every access bounds-checked.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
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
    template <std::size_t Rows, std::size_t Columns>
    explicit Grid(const Map<Rows, Columns>& initial)
        : rows_(static_cast<int>(Rows)), columns_(static_cast<int>(Columns)) {
        cells_.reserve(Rows * Columns);
        for (const auto& row : initial) cells_.insert(cells_.end(), row.begin(), row.end());
    }
    // A grid of one code everywhere, for levels that build their map.
    Grid(int rows, int columns, int code)
        : rows_(rows > 0 ? rows : 0),
          columns_(columns > 0 ? columns : 0),
          cells_(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_), code) {}

    int rows() const { return rows_; }
    int columns() const { return columns_; }
    bool contains(Pos at) const {
        return at.row >= 0 && at.row < rows_ && at.column >= 0 && at.column < columns_;
    }
    // The code at a place; none outside the grid, whatever codes a level uses.
    std::optional<int> at(Pos place) const {
        if (!contains(place)) return std::nullopt;
        return cells_[index(place)];
    }
    // A place outside the grid is left alone: a level's arithmetic can never
    // write past its map.
    void set(Pos place, int code) {
        if (contains(place)) cells_[index(place)] = code;
    }

  private:
    std::size_t index(Pos place) const {
        return static_cast<std::size_t>(place.row) * static_cast<std::size_t>(columns_) +
               static_cast<std::size_t>(place.column);
    }

    int rows_;
    int columns_;
    std::vector<int> cells_;
};

}  // namespace kf
