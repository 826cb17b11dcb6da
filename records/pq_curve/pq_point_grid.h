// The PQ point arrays of one unit, one per (scenario, time step): rows are
// scenarios, columns time steps. Empty until the first point array is asked
// for; the unit owns the grid and the grid owns its arrays.
#pragma once

#include <cstddef>
#include <vector>

// One unit's PQ point positions at one step (pq_point_array.h).
struct PqPointArray;
// Frees one point array (null is left alone).
void pq_points_free(PqPointArray* array);

class PqPointGrid {
 public:
  PqPointGrid() = default;
  PqPointGrid(const PqPointGrid&) = delete;
  PqPointGrid& operator=(const PqPointGrid&) = delete;
  ~PqPointGrid() { clear(); }

  bool empty() const { return cells_.empty(); }
  int rows() const { return static_cast<int>(cells_.size()); }
  int columns() const { return cells_.empty() ? 0 : static_cast<int>(cells_.front().size()); }

  // Makes room for rows x columns arrays, all absent; earlier arrays are freed.
  void resize(int rows, int columns) {
    clear();
    cells_.assign(static_cast<std::size_t>(rows), std::vector<PqPointArray*>(static_cast<std::size_t>(columns)));
  }
  PqPointArray*& at(int row, int column) {
    return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
  }

  // Frees every point array of every row, then the rows.
  void clear() {
    for (auto& row : cells_) {
      for (PqPointArray*& array : row) {
        pq_points_free(array);
        array = nullptr;
      }
    }
    cells_.clear();
  }

 private:
  std::vector<std::vector<PqPointArray*>> cells_;
};
