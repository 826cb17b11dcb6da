// Small time and relation helpers shared by the YAML emitter and loader. They
// read the model through the exported interface only and change nothing. The
// exported ones (TarqYamlApiHelper) are declared in include/tarq_yaml.h.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "include/tarq_yaml.h"

class tarq_lib_system;

namespace TarqYaml {

// Whole model time units from first to second (17-digit time texts),
// truncated toward zero. A quotient outside the 32-bit range throws
// std::runtime_error; an unreadable text TarqTimeDetail::ParseTimeException.
int IncrementsBetween(tarq_lib_system* handle, std::string_view first, std::string_view second);
// The same for times already read: whole units of increment_seconds in
// `between`, first and second named in the fault.
int IncrementsIn(std::chrono::seconds between, std::int64_t increment_seconds, std::string_view first,
                 std::string_view second);
// Seconds per model time unit (1 while the time axis is not set).
std::int64_t ModelIncrementSeconds(tarq_lib_system* handle);
// Seconds per unit of a time-unit text as the model counts it: 3600 for
// "hour", 60 for "minute", 1 for any other.
std::int64_t UnitIncrementSeconds(std::string_view unit);
// The model's start time as a 17-digit time text; throws
// TarqTimeDetail::ParseTimeException while the time axis is not set.
std::string ModelStartTime17(tarq_lib_system* handle);
// "hour", "minute" or "second"; empty while the time axis is not set.
std::string ModelTimeUnitText(tarq_lib_system* handle);
// How many of the leading times TarqGetTxyAttribute hands out for the
// attribute are history times; 0 when the object holds no series. The
// interface has no query for it, so the handle's series is asked directly.
int TxyHistorySize(tarq_lib_system* handle, int object_index, int attribute_index);
// Seconds per unit of the history times TarqGetTxyAttribute hands out: hours
// when the model counts in hours, minutes otherwise.
std::int64_t TxyHistoryIncrementSeconds(tarq_lib_system* handle);

}  // namespace TarqYaml
