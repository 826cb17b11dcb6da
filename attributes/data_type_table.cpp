// The data types of attribute values; a data type's index is its position.
#include <array>

#include "attributes/type_registries.h"

namespace {

// clang-format off
constexpr std::array<std::string_view, 12> kDataTypes = {
    "int",           // 0  32-bit integer (also an enumeration held as one)
    "int_array",     // 1
    "double",        // 2
    "double_array",  // 3
    "xy",            // 4  XY curve
    "sy",            // 5  string-keyed doubles
    "xy_array",      // 6  XYN curve family
    "txy",           // 7  time series
    "stxy",          // 8  no attribute is registered with it
    "string",        // 9
    "string_array",  // 10
    "xyt",           // 11 curves valid from time steps
};
// clang-format on

}  // namespace

std::span<const std::string_view> TARQ_data_type_table() { return kDataTypes; }
