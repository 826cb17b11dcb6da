// The dimension types of LP index tuples: what the integer at one position of
// a column's or row's index tuple means. Stored order matters: lookups scan
// from the start and stop at the closing entry "Number of indexes" (code 57),
// which is not itself a type. Code 33 has no entry.
#include "lp/lp_dimension_types.h"

#include "records/reserve/reserve_type_names.h"

namespace {
// clang-format off
constexpr LpDimensionTypeEntry kDimensionTypes[] = {
    { 0, "no index"},
    {-1, "unknown index"},
    { 1, "time step"},
    { 2, "reservoir"},
    { 3, "segment"},
    { 4, "plant"},
    { 5, "area"},
    { 6, "tunnel"},
    { 7, "junction"},
    { 8, "tunnel"},
    { 9, "tunnel node"},
    {10, "tunnel network"},
    {11, "interlock"},
    {12, "state index"},
    {13, "gate"},
    {14, "generator"},
    {15, "pump"},
    {16, "cut"},
    {17, "unit"},
    {18, "creek"},
    {19, "creek segment"},
    {20, "row number"},
    {21, "up down"},
    {22, "market"},
    {23, "busbar"},
    {24, "inode"},
    {25, "input"},
    {26, "step"},
    {27, "generator pump"},
    {28, "penstock"},
    {29, "bypass"},
    {30, "Constraint type"},
    {31, "contract"},
    {32, "Period number"},
    {34, "Reserve group"},
    {35, "Reserve type"},
    {36, "Scenario"},
    {37, "Variable type"},
    {38, "Variable instance"},
    {39, "Commit group"},
    {40, "Discharge group"},
    {41, "Group"},
    {42, "Thermal unit"},
    {43, "Schedule type"},
    {44, "Numbering index"},
    {45, "Bid group"},
    {46, "Volume constraint"},
    {47, "river"},
    {48, "dc_line"},
    {49, "ac_line"},
    {50, "needle combination"},
    {51, "window size"},
    {52, "start time offset"},
    {53, "battery"},
    {54, "wind"},
    {55, "solar"},
    {56, "constraint"},
    {57, "Number of indexes"},
};
// clang-format on
}  // namespace

// The names of the reserve-type table are literals, so each view ends in a
// terminating zero.
const char* lp_reserve_type_name(int v) { return reserve_type_name(v).data(); }

std::span<const LpDimensionTypeEntry> lp_dimension_type_table() { return kDimensionTypes; }

const char* lp_dimension_type_name(int code) {
  for (const LpDimensionTypeEntry& entry : kDimensionTypes) {
    if (entry.code == kLpDimensionTableEnd) return nullptr;
    if (entry.code == code) return entry.name;
  }
  return nullptr;
}
