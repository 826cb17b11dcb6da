// Unit codes, one name each, as the unit keyword group numbers them; each is
// named after the first text of its row there (the name a unit is printed
// with). Every file that compares or stores a unit code uses these names.
#pragma once

#include <cstdint>

namespace unit {

inline constexpr int32_t NONE = -1;
inline constexpr int32_t INVALID = 0;
inline constexpr int32_t SECOND = 2;
inline constexpr int32_t MINUTE = 3;
inline constexpr int32_t HOUR = 4;
inline constexpr int32_t DAY = 5;
inline constexpr int32_t WEEK = 6;
inline constexpr int32_t MONTH = 7;
inline constexpr int32_t YEAR = 8;
inline constexpr int32_t TIME_STEP_LENGTH = 9;
inline constexpr int32_t M3 = 100;
inline constexpr int32_t MM3 = 101;
inline constexpr int32_t METER = 102;
inline constexpr int32_t PERCENT = 103;
inline constexpr int32_t MW = 104;
inline constexpr int32_t GWH = 105;
inline constexpr int32_t MWH = 106;
inline constexpr int32_t M3S = 108;
inline constexpr int32_t M2 = 111;
inline constexpr int32_t KM2 = 112;
inline constexpr int32_t NOK = 126;
inline constexpr int32_t NOK_MWH = 128;
inline constexpr int32_t MWH_H = 129;
inline constexpr int32_t NOK_MM3 = 132;
inline constexpr int32_t NOK_METER = 133;
inline constexpr int32_t NOK_H_M3S = 134;
inline constexpr int32_t DELTA_METER = 135;
inline constexpr int32_t NOK_MM3H = 136;
inline constexpr int32_t NOK_MW = 137;
// A cost per hour that the unit group gives no row (and so no name).
inline constexpr int32_t UNNAMED_PER_HOUR = 138;
inline constexpr int32_t M3SEC_HOUR = 139;
inline constexpr int32_t MW_HOUR = 140;
inline constexpr int32_t NOK_M3S = 141;
inline constexpr int32_t KWH_MM3 = 142;
inline constexpr int32_t MWH_MM3 = 143;
inline constexpr int32_t S2_M5 = 144;
inline constexpr int32_t METER_HOUR = 145;
inline constexpr int32_t NOK_METER_HOUR = 146;
inline constexpr int32_t MM3_HOUR = 147;

}  // namespace unit
