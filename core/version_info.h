// The library's version and build texts and the summary that joins them.
// Process-wide: built once when the library is loaded and never changed.
#pragma once

#include <string>
#include <string_view>

namespace tarq_version {

inline constexpr std::string_view LIBRARY = "17.10.1";
inline constexpr std::string_view CPLEX = "Cplex 20.1.0";
inline constexpr std::string_view GUROBI = "Gurobi 7.5";
inline constexpr std::string_view OSI_CBC = "OSI/CBC 2.9";
inline constexpr std::string_view BUILD_DATE = "2026 - 02 - 05";

// "Armadillo " and "Intel MKL " followed by libtarq_utility's texts.
const std::string& armadillo();
const std::string& intel_mkl();

// The seven texts above (library, CPLEX, Gurobi, OSI/CBC, Armadillo, Intel
// MKL, build date) joined by single spaces: the text of TarqGetVersionInfo,
// of the setting "tarq_version" and of the message-log banner.
const std::string& summary();

}  // namespace tarq_version

// The time formats read by the time-stamp conversions (JSON, 17-digit, YAML).
namespace tarq_time_format {

const std::string& json();  // "%FT%TZ"
const std::string& tarq();  // "%Y%m%d%H%M%S"
const std::string& yaml();  // "%F %T"

}  // namespace tarq_time_format
