// Time and relation helpers of the YAML model format, read through the
// exported interface.
#include "formats/yaml/yaml_api_helper.h"

#include <fmt/core.h>

#include <array>
#include <limits>
#include <stdexcept>

#include "api/tarq_lib_system.h"
#include "core/time/time_detail.h"
#include "core/values/time_series.h"
#include "include/tarq_lib_interface.h"

namespace {

// The three time texts of the handle; empty texts while any is unset.
struct TimeTexts {
  std::string start;
  std::string end;
  std::string unit;
};

// All three texts come from one call. When it reports false the buffers are ignored and empty
// texts are returned, which seconds_of_unit then counts as 1 second. Each buffer holds 17
// characters and the terminator.
TimeTexts time_texts(tarq_lib_system* handle) {
  std::array<char, 18> start{};
  std::array<char, 18> end{};
  std::array<char, 18> unit{};
  if (!TarqGetTimeResolution(handle, start.data(), end.data(), unit.data())) return {};
  return {start.data(), end.data(), unit.data()};
}

// The match is exact and case-sensitive. Every other text, the empty one included, falls through
// to 1, so the result is never zero and can be used as a divisor.
std::int64_t seconds_of_unit(std::string_view unit) {
  if (unit == "hour") return 3600;
  if (unit == "minute") return 60;
  return 1;
}

}  // namespace

namespace TarqYamlApiHelper {

std::int64_t GetTimeIncrementSeconds(tarq_lib_system* handle) { return seconds_of_unit(time_texts(handle).unit); }

// Uses the unit the interface reports for this one attribute, which is asked for separately from
// the model's own unit.
std::int64_t GetTxyTimeIncrementSeconds(tarq_lib_system* handle, int object_index, int attribute_index) {
  return seconds_of_unit(TarqGetTxyAttributeTimeUnit(handle, object_index, attribute_index));
}

std::vector<std::tuple<std::string, std::string, int>> GetConnectedFromObjects(tarq_lib_system* handle,
                                                                               int object_index,
                                                                               const std::string& relation_type) {
  // Room for every object is always enough; a refusal names the count
  // needed, and the list is asked again with that room.
  std::vector<int> indices(static_cast<size_t>(TarqGetObjectCount(handle)) + 2, 0);
  int count = 0;
  // A repeat needs both a zero answer and a count above the room. With room for 5 and a reported
  // count of 8, the buffer grows to 8 and the second call fits; a zero answer with a count that
  // fits ends the loop.
  while (TarqGetInputRelations(handle, object_index, relation_type.c_str(), count, indices.data(),
                               static_cast<int>(indices.size())) == 0 &&
         count > static_cast<int>(indices.size())) {
    indices.assign(static_cast<size_t>(count), 0);
  }
  std::vector<std::tuple<std::string, std::string, int>> related;
  // The second bound keeps the reads inside the buffer whatever count the last call left.
  for (int i = 0; i < count && i < static_cast<int>(indices.size()); ++i) {
    const int index = indices[static_cast<size_t>(i)];
    const char* name = TarqGetObjectName(handle, index);
    const char* type = TarqGetObjectType(handle, index);
    // A null name or type becomes an empty text, since a std::string must not be built from a null
    // pointer.
    related.emplace_back(name == nullptr ? "" : name, type == nullptr ? "" : type, index);
  }
  return related;
}

}  // namespace TarqYamlApiHelper

namespace TarqYaml {

// Only the model's unit is looked up here; the division and the range check are left to
// IncrementsIn.
int IncrementsBetween(tarq_lib_system* handle, std::string_view first, std::string_view second) {
  return IncrementsIn(TarqTimeDetail::diff_tarq_timeformats(first, second), ModelIncrementSeconds(handle), first,
                      second);
}

std::int64_t ModelIncrementSeconds(tarq_lib_system* handle) { return TarqYamlApiHelper::GetTimeIncrementSeconds(handle); }

std::int64_t UnitIncrementSeconds(std::string_view unit) { return seconds_of_unit(unit); }

int IncrementsIn(std::chrono::seconds between, std::int64_t increment_seconds, std::string_view first,
                 std::string_view second) {
  // Integer division drops a started unit on either side of zero: 5400 seconds in hours give 1,
  // and -5400 give -1. increment_seconds must not be zero.
  const std::int64_t increments = between.count() / increment_seconds;
  // The check is made on the 64-bit quotient, before the cast could lose bits. With one-second
  // units, 2147483648 seconds is the first positive difference refused.
  if (increments < std::numeric_limits<int>::min() || increments > std::numeric_limits<int>::max()) {
    throw std::runtime_error(fmt::format(
        "Integer overflow when measuring the difference between times {:s} and {:s}.", first, second));
  }
  return static_cast<int>(increments);
}

std::string ModelStartTime17(tarq_lib_system* handle) {
  return TarqTimeDetail::normalize_tarq_time_string(time_texts(handle).start);
}

std::string ModelTimeUnitText(tarq_lib_system* handle) { return time_texts(handle).unit; }

int TxyHistorySize(tarq_lib_system* handle, int object_index, int attribute_index) {
  // Negative indices must be caught before the casts below, because -1 as size_t would turn into a
  // huge index.
  if (object_index < 0 || attribute_index < 0) return 0;
  bool found = false;
  const TimeSeries* series =
      handle->GetTxyValue(static_cast<size_t>(object_index), static_cast<size_t>(attribute_index), found);
  // The returned pointer alone decides the answer; found is passed because the call takes it and
  // is not read afterwards.
  return series == nullptr ? 0 : series->history_size();
}

// A model counting in seconds still gets 60 here, unlike ModelIncrementSeconds, which gives 1. An
// unset time axis has an empty unit text and so also gives 60.
std::int64_t TxyHistoryIncrementSeconds(tarq_lib_system* handle) {
  return seconds_of_unit(ModelTimeUnitText(handle)) == 3600 ? 3600 : 60;
}

}  // namespace TarqYaml
