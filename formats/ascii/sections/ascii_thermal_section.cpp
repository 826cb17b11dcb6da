// The THERMAL_UNIT section; see ascii_thermal_section.h.
#include "formats/ascii/sections/ascii_thermal_section.h"

#include <memory>
#include <optional>
#include <string>
#include <variant>

#include <fmt/core.h>

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/values/time_series.h"
#include "formats/ascii/reading/ascii_input.h"
#include "formats/ascii/reading/ascii_number_syntax.h"
#include "formats/ascii/reading/ascii_section_support.h"
#include "objects/power_system/thermal_units.h"
#include "records/power_system/thermal.h"

namespace {

constexpr int kEndsRead = 5;

using SeriesMember = std::unique_ptr<TimeSeries> tarq_thermal_unit::*;
using ValueMember = std::variant<int tarq_thermal_unit::*, double tarq_thermal_unit::*>;

// clang-format off
struct SeriesKey {
  std::string_view key;
  SeriesMember member;
};
// Keys are matched by exact text and need not equal the member's name: "startup_cost" fills
// startcost and "stop_cost" fills stopcost. A key in this table takes its data from a TXY block,
// so the fourth word of its line is ignored.
constexpr SeriesKey kSeriesKeys[] = {
    {"fuel_cost",           &tarq_thermal_unit::fuel_cost},
    {"quadratic_fuel_cost", &tarq_thermal_unit::quadratic_fuel_cost},
    {"min_prod",            &tarq_thermal_unit::min_prod},
    {"max_prod",            &tarq_thermal_unit::max_prod},
    {"startup_cost",        &tarq_thermal_unit::startcost},
    {"stop_cost",           &tarq_thermal_unit::stopcost},
};

// The member pointer's type, int or double, picks the conversion in store_value. Changing a
// field's type in the unit record therefore changes how its text is read, with no edit to the
// table below.
struct ValueKey {
  std::string_view key;
  ValueMember member;
};
const ValueKey kValueKeys[] = {
    {"efficiency_percent",    &tarq_thermal_unit::efficiency_percent},
    {"initial_production_mw", &tarq_thermal_unit::initial_production_mw},
    {"min_downtime_minutes",  &tarq_thermal_unit::min_downtime_minutes},
    {"min_uptime_minutes",    &tarq_thermal_unit::min_uptime_minutes},
    {"minutes_since_startup", &tarq_thermal_unit::minutes_since_startup},
    {"minutes_since_stop",    &tarq_thermal_unit::minutes_since_stop},
    {"max_ramping_up_mw",     &tarq_thermal_unit::max_ramping_up_mw},
    {"max_ramping_down_mw",   &tarq_thermal_unit::max_ramping_down_mw},
};
// clang-format on

template <typename Row, std::size_t N>
const Row* row_of(const Row (&rows)[N], std::string_view key) {
  for (const Row& row : rows) {
    if (row.key == key) return &row;
  }
  return nullptr;
}

BlockResult ends_read(AsciiInput& input, const std::string& text) {
  BlockResult result;
  // The status is set after the message is counted, so 5 stands whatever kind the message call
  // returned.
  count_message(result, TARQ_mess_print_mess(input.sys(), kMessageDiagnosisErrorText, text.c_str()), true);
  result.status = kEndsRead;
  return result;
}

// The value word converted as "%d" or "%lf" would, into the member; false
// when it holds no number (the member is left as it was).
bool store_value(tarq_thermal_unit& unit, const ValueMember& member, std::string_view value) {
  if (const auto* whole = std::get_if<int tarq_thermal_unit::*>(&member)) {
    const std::optional<int> number = read_leading_int(value);
    // `whole` points to the member pointer held in the variant: the first star belongs to the `.*`
    // operator, the second dereferences `whole`.
    if (number) unit.**whole = *number;
    return number.has_value();
  }
  const std::optional<double> number = read_leading_double(value);
  // std::get finds its type here because the variant has two alternatives and int was ruled out
  // above.
  if (number) unit.*std::get<double tarq_thermal_unit::*>(member) = *number;
  return number.has_value();
}

// A bad value costs its own line only: the error is counted, but the status is not forced to 5 as
// in ends_read.
BlockResult read_value(AsciiInput& input, tarq_thermal_unit& unit, std::string_view key, const ValueMember& member,
                       std::string_view value) {
  BlockResult result;
  if (!store_value(unit, member, value)) {
    const std::string fault =
        value.empty() ? std::string("the value is missing") : fmt::format("the value {:s} is not a number", value);
    section_error(input.sys(),
                  fmt::format("THERMAL_UNIT {:s} {:s} in line {:d}: {:s}; the line is not read.", unit.name, key,
                              input.line_number(), fault),
                  result);
  }
  return result;
}

}  // namespace

BlockResult TARQ_thermal_read_ascii(AsciiInput& input, std::string_view key, std::string_view unit_name,
                                    std::string_view value) {
  tarq_sys* sys = input.sys();
  // "name" is handled before the lookup because the unit is not expected to exist yet. A null from
  // the create call is reported as a unit named twice.
  if (key == "name") {
    if (TARQ_thermal_create(sys, unit_name) != nullptr) return BlockResult{};
    return ends_read(input, fmt::format("THERMAL_UNIT {:s} name in line {:d}: the unit is named twice. The lines after "
                                        "it are not read.",
                                        unit_name, input.line_number()));
  }
  // The unit is looked up before the key is checked, so an unknown key of an undefined unit ends
  // the read with status 5 instead of giving the unknown-data warning.
  tarq_thermal_unit* unit = TARQ_thermal_find(sys, unit_name);
  if (unit == nullptr) {
    return ends_read(input, fmt::format("THERMAL_UNIT {:s} has not been properly defined before attribute {:s} was read.",
                                        unit_name, key));
  }
  if (const SeriesKey* row = row_of(kSeriesKeys, key)) {
    return read_txy_attribute(input, unit->*row->member, false, false, 0);
  }
  if (const ValueKey* row = row_of(kValueKeys, key)) return read_value(input, *unit, key, row->member, value);
  BlockResult result;
  // The message call takes a zero-terminated string, which a string_view does not promise, hence
  // the copy.
  const std::string owned(key);
  count_message(result, TARQ_mess_print_mess(sys, kMessageUnknownData, owned.c_str()), false);
  return result;
}

// The two words change places in the call: for "THERMAL_UNIT U1 min_prod", code is "U1" and name
// is "min_prod", passed on as unit_name and key. Both are string_views, so the compiler would not
// notice a wrong order.
BlockResult TARQ_read_thermal_unit_section(AsciiInput& input, std::string_view code, std::string_view name,
                                           std::string_view value) {
  return TARQ_thermal_read_ascii(input, name, code, value);
}
