// ReservoirNameList: the numbering of the reservoirs in water-value data.
// Cut data name reservoirs by module numbers; this list maps each module
// number onto the model's reservoirs (several reservoirs may share one). It
// is made anew by every NAMELIST section, with room for every reservoir of
// the model at that moment.
#pragma once

#include <string>
#include <vector>

struct ReservoirNameEntry {
  int reservoir_index = 0;  // slot of the reservoir in the reservoir table
  int module = 0;           // the reservoir's number in the water-value data
  std::string name;
};

struct ReservoirNameList {
  // One entry per reservoir of the model when the list was made; only the
  // first `filled` entries have been given a reservoir.
  std::vector<ReservoirNameEntry> entries;
  int filled = 0;

  // The filled entries with that module number, in the order read.
  template <typename Visit>
  void for_each_of_module(int module, Visit&& visit) const {
    for (int i = 0; i < filled; ++i) {
      if (entries[static_cast<std::size_t>(i)].module == module) visit(entries[static_cast<std::size_t>(i)]);
    }
  }
};
