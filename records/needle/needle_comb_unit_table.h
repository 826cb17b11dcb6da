// NeedleCombUnitTable: the LP unit numbers of the plants' needle
// combinations. The system object owns one at most (needle_comb_units.h
// builds it). Per plant, in plant-table order: element 0 of `first_extra` is
// the generator count G; element k (1 to G) is element k-1 plus the needle
// combinations beyond the first of the k-th generator when it is a Pelton
// generator. Element g is thus generator g's first extra unit number and
// element G the plant's number of LP units.
#pragma once

#include <cstdint>
#include <vector>

struct NeedleCombUnitEntry {
  int32_t generator_count = 0;
  std::vector<int32_t> first_extra;  // G + 1 elements
};

struct NeedleCombUnitTable {
  std::vector<NeedleCombUnitEntry> plants;
};
