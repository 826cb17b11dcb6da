// The blocks of the attribute catalogue in registration order: each object
// type's first attribute index, attribute count and legacy kind code.
#pragma once

#include <cstddef>

struct CatalogueBlock {
  const char* type;
  std::size_t first;  // index of the block's first attribute in the whole catalogue
  std::size_t count;
  int legacy_kind_code;
};

// clang-format off
inline constexpr CatalogueBlock kCatalogueBlocks[] = {
    {"reservoir",                         0, 109,  4},
    {"plant",                           109, 232,  6},
    {"generator",                       341, 198,  7},
    {"needle_combination",              539,  23,  9},
    {"pump",                            562, 161, 10},
    {"gate",                            723,  46,  5},
    {"junction_gate",                   769,  10, 22},
    {"junction",                        779,  16, 21},
    {"creek_intake",                    795,  11, 26},
    {"market",                          806,  18,  0},
    {"reserve_group",                   824,  29, 25},
    {"discharge_group",                 853,  29,  0},
    {"production_group",                882,  13,  0},
    {"volume_constraint",               895,   4,  0},
    {"commit_group",                    899,   1,  0},
    {"scenario",                        900,   4,  0},
    {"objective",                       904, 103,  0},
    {"bid_group",                      1007,  10,  0},
    {"cut_group",                      1017,   4,  0},
    {"inflow_series",                  1021,   2,  0},
    {"system",                         1023,   1,  0},
    {"global_settings",                1024, 210,  0},
    {"unit_combination",               1234,   5,  0},
    {"tunnel",                         1239,  27,  0},
    {"interlock_constraint",           1266,   4,  0},
    {"lp_model",                       1270,  48,  0},
    {"river",                          1318,  67,  0},
    {"thermal",                        1385,   8,  0},
    {"busbar",                         1393,   5,  0},
    {"ac_line",                        1398,   8,  0},
    {"dc_line",                        1406,   9,  0},
    {"battery",                        1415,  37,  0},
    {"wind",                           1452,   4,  0},
    {"solar",                          1456,   4,  0},
    {"gen_reserve_capability",         1460,   3,  0},
    {"pump_reserve_capability",        1463,   3,  0},
    {"plant_reserve_capability",       1466,   4,  0},
    {"needle_comb_reserve_capability", 1470,   2,  0},
    {"contract",                       1472,  11,  0},
};
// clang-format on

// Attributes added after the blocks above were fixed follow the last block,
// so that no public index moves.
// clang-format off
inline constexpr CatalogueBlock kCatalogueLaterBlocks[] = {
    {"global_settings",                1483,   1,  0},
    {"thermal",                        1484,   8,  0},
    {"plant",                          1492,   1,  0},
    {"objective",                      1493,   1,  0},
    {"tunnel",                         1494,   2,  0},
};
// clang-format on

inline constexpr std::size_t kCatalogueSize = 1496;
