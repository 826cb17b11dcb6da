// Dimension types of LP index tuples: the meaning of one position of a
// column's or row's index tuple (a time step, a reservoir, up or down ...).
#pragma once

#include <cstdint>
#include <span>

// The codes that code refers to by name; every code 0..56 except 33 exists.
enum LpDimensionType : std::int32_t {
  kDimUnknown = -1,
  kDimNone = 0,
  kDimTimeStep = 1,
  kDimReservoir = 2,
  kDimSegment = 3,
  kDimPlant = 4,
  kDimArea = 5,
  kDimJunctionTunnel = 6,
  kDimJunction = 7,
  kDimTunnel = 8,
  kDimTunnelNode = 9,
  kDimTunnelNetwork = 10,
  kDimInterlock = 11,
  kDimStateIndex = 12,
  kDimGate = 13,
  kDimGenerator = 14,
  kDimPump = 15,
  kDimCut = 16,
  kDimUnit = 17,
  kDimCreek = 18,
  kDimCreekSegment = 19,
  kDimRowNumber = 20,
  kDimUpDown = 21,
  kDimMarket = 22,
  kDimBusbar = 23,
  kDimInode = 24,
  kDimInput = 25,
  kDimStep = 26,
  kDimGeneratorPump = 27,
  kDimPenstock = 28,
  kDimBypass = 29,
  kDimConstraintType = 30,
  kDimContract = 31,
  kDimPeriodNumber = 32,
  kDimReserveGroup = 34,
  kDimReserveType = 35,
  kDimScenario = 36,
  kDimVariableType = 37,
  kDimVariableInstance = 38,
  kDimCommitGroup = 39,
  kDimDischargeGroup = 40,
  kDimGroup = 41,
  kDimThermalUnit = 42,
  kDimScheduleType = 43,
  kDimNumberingIndex = 44,
  kDimBidGroup = 45,
  kDimVolumeConstraint = 46,
  kDimRiver = 47,
  kDimDcLine = 48,
  kDimAcLine = 49,
  kDimNeedleCombination = 50,
  kDimWindowSize = 51,
  kDimStartTimeOffset = 52,
  kDimBattery = 53,
  kDimWind = 54,
  kDimSolar = 55,
  kDimConstraint = 56,
};

// Number of dimension type codes (0..56); the lp_model object lists a name
// for each, the one of code 33 empty.
inline constexpr int kLpDimensionTypeCount = 57;
// Code of the closing entry of the table ("Number of indexes"), not a type.
inline constexpr int kLpDimensionTableEnd = 57;

struct LpDimensionTypeEntry {
  std::int32_t code;
  const char* name;
};

// The table in stored order, closing entry included.
std::span<const LpDimensionTypeEntry> lp_dimension_type_table();

// Name of reserve type v as LP tuples number them (0 FCR_N_UP, 1 FCR_N_DOWN,
// 2 FCR_D_UP, 3 FCR_D_DOWN, 4 FRR_UP, 5 FRR_DOWN, 6 RR_UP, 7 RR_DOWN; even =
// up); "UNKNOWN_RESERVE" for any other value.
const char* lp_reserve_type_name(int v);

// The name of a dimension type, or null for a code without entry (33, 57 and
// every code not in the table). -1 is "unknown index".
const char* lp_dimension_type_name(int code);
