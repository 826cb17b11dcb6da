/*
 * Reads the body of a group or start-state section from the input and stores it in objects that
 * exist already or are made on the spot. The entry functions choose a reader by data code, and
 * series blocks go through read_series, either straight into a field or into a local that is then
 * shared out. Groups are tied to plants or to other groups with connect_applied. Plants are looked
 * up by name and not made here, so a plant has to exist before a section that names it. Messages
 * are counted in the BlockResult that goes back to the caller.
 */
#include "formats/ascii/sections/ascii_group_sections.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "api/connect.h"
#include "api/tarq_lib_system.h"
#include "core/connections/object_tables.h"
#include "core/connections/relations.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "formats/ascii/reading/ascii_input.h"
#include "formats/ascii/reading/ascii_keyword_line.h"
#include "formats/ascii/reading/ascii_number_syntax.h"
#include "formats/ascii/reading/ascii_section_support.h"
#include "objects/commitment/commit_groups.h"
#include "records/commitment/commit_group.h"
#include "records/generator/generator.h"
#include "records/groups/discharge_group.h"
#include "records/groups/production_group.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"

namespace {

// A whole series whose first value names a group; "0" when no series was
// read.
std::string group_name_of(const std::unique_ptr<TimeSeries>& series) {
  if (!series || series->point_count() == 0) return "0";
  return group_name_of_first_value(*series);
}

BlockResult read_series(AsciiInput& input, std::unique_ptr<TimeSeries>& slot, bool scenario_rows) {
  return read_txy_attribute(input, slot, false, scenario_rows, 0);
}

// ---- DISCHARGE_GROUP ----

using DischargeSeries = std::unique_ptr<TimeSeries> tarq_discharge_group::*;
// Pairs a data code with the field it fills, so one loop can serve the whole table; a further flag
// series of this kind needs just a new row.
struct DischargeFlagRow {
  std::string_view code;
  DischargeSeries flags;
};
constexpr DischargeFlagRow kDischargeFlags[] = {
    {"min_discharge_m3s_flag", &tarq_discharge_group::min_discharge_m3s_flag},
    {"max_discharge_m3s_flag", &tarq_discharge_group::max_discharge_m3s_flag},
    {"ramping_up_m3s_flag", &tarq_discharge_group::ramping_up_m3s_flag},
    {"ramping_down_m3s_flag", &tarq_discharge_group::ramping_down_m3s_flag},
};

// The up and down fields each own their series through a unique_ptr, so the second one needs a
// series of its own; null stays null.
std::unique_ptr<TimeSeries> copy_of(const std::unique_ptr<TimeSeries>& series) {
  return series ? std::make_unique<TimeSeries>(*series) : nullptr;
}

// ---- PRODUCTION_GROUP ----

void invalid_plant_name(tarq_sys* sys, std::string_view name, BlockResult& result) {
  // The message call takes C text, and a string_view need not end in a zero byte, hence the copy.
  const std::string owned(name);
  count_message(result, TARQ_mess_print_mess(sys, kMessageInvalidName, "Plant", owned.c_str()), false);
}

// The end of the input inside the plant list ends the model read.
void plant_list_cut_short(tarq_sys* sys, BlockResult& result) {
  TARQ_mess_set_mess(sys, kMessageEndOfFile, "");
  ++result.errors;
  // Assigned outright, not merged, so it replaces whatever status earlier invalid names left in
  // the result.
  result.status = 5;
}

// Expects a count line and then one plant name per line. A refused name still uses up one of the
// count: with a count of 3 and an unknown second name, three lines are read and two plants join
// the group.
void read_plant_list(AsciiInput& input, tarq_production_group& group, BlockResult& result) {
  tarq_sys* sys = input.sys();
  const std::string what = "PRODUCTION_GROUP " + group.name + " plant list";
  const char* count_line = next_block_line(input);
  if (count_line == nullptr) {
    // A null block line can mean the end of the input or a keyword line. Reading one line further
    // tells them apart, and unread gives the keyword line back so that the next section is still
    // found.
    if (input.next() == nullptr) return plant_list_cut_short(sys, result);
    input.unread();
    return report_missing_line(input, what, "the count line", result);
  }
  // A line without a leading number counts as 0; then, as with a negative count, the loop reads no
  // names.
  const int count = read_leading_int(count_line).value_or(0);
  for (int i = 0; i < count; ++i) {
    const char* line = next_block_line(input);
    if (line == nullptr) {
      if (input.next() == nullptr) return plant_list_cut_short(sys, result);
      input.unread();
      return report_short_block(input, what, count, "plant names", i, result);
    }
    const std::vector<std::string_view> words = split_words(line, kBlankSeparators);
    const std::string name(words.empty() ? std::string_view() : words.front());
    ObjectRecord* plant = TARQ_find_object(sys, name.c_str(), HKW_PLANT);
    // A plant that is unknown and one that is already a member get the same message. Neither stops
    // the list, so the names after it are still read.
    if (plant == nullptr ||
        std::find(group.member_records.begin(), group.member_records.end(), plant) != group.member_records.end()) {
      invalid_plant_name(sys, name, result);
      continue;
    }
    connect_applied(sys, plant->object, &group);
    // The group keeps its members in the order read, each once, whether or
    // not the connection added the plant already.
    auto& members = group.member_records;
    if (std::find(members.begin(), members.end(), plant) == members.end()) members.push_back(plant);
  }
}

// The field is a template argument, so both limits share this body. The block's result is added to
// the caller's running one, and scenario rows are off here, unlike in the discharge group series.
template <std::unique_ptr<TimeSeries> tarq_production_group::*flags>
void read_power_limit_flag(AsciiInput& input, tarq_production_group& group, BlockResult& result) {
  add_block_result(result, read_series(input, group.*flags, false));
}

// ---- INITIAL_STATE ----

struct StateLine {
  std::string plant;
  std::string unit_word;
  // Units count from 1, so the 0 of a line without a unit number matches no unit and is reported
  // by set_initial_state when the plant is known.
  int unit = 0;
  int state = 0;
};

// "%s %s %d %d", the plant name in double quotes when it holds blanks.
StateLine split_state_line(std::string_view line) {
  StateLine parsed;
  // On a line of blanks find_first_not_of gives npos, and substr would throw for a start past the
  // end; the min turns that into an empty rest.
  std::string_view rest = line.substr(std::min(line.find_first_not_of(kBlankSeparators), line.size()));
  if (!rest.empty() && rest.front() == '"') {
    const std::size_t close = rest.find('"', 1);
    // For "Upper Falls" GENERATOR 2 1 the closing quote is at index 12, so 11 characters from
    // index 1 form the name and the rest starts after the quote. Without a closing quote the whole
    // remainder becomes the name and the unit fields keep their defaults.
    parsed.plant = std::string(rest.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    rest = close == std::string_view::npos ? std::string_view() : rest.substr(close + 1);
  } else {
    const std::vector<std::string_view> first = split_words(rest, kBlankSeparators);
    if (!first.empty()) {
      parsed.plant = std::string(first.front());
      // The distance from the start of rest to the end of the first word. This holds only while
      // split_words returns views into the text it was given, not copies.
      rest = rest.substr(static_cast<std::size_t>(first.front().data() + first.front().size() - rest.data()));
    }
  }
  const std::vector<std::string_view> words = split_words(rest, kBlankSeparators);
  if (!words.empty()) parsed.unit_word = std::string(words[0]);
  if (words.size() > 1) parsed.unit = read_leading_int(words[1]).value_or(0);
  if (words.size() > 2) parsed.state = read_leading_int(words[2]).value_or(0);
  return parsed;
}

// Sets the initial state of unit `number` (from 1) of `units`; false when
// the plant has no such unit.
template <typename Unit>
bool set_unit_initial_state(const std::vector<Unit*>& units, int number, int state) {
  // The range is tested before 1 is taken off: with two units, number 2 reaches index 1, while 0
  // and 3 are refused.
  if (number < 1 || number > static_cast<int>(units.size())) return false;
  units[static_cast<std::size_t>(number - 1)]->initial_state = state;
  return true;
}

// Sets the state of the unit the line names; false when the line ends the
// block (message printed and counted).
bool set_initial_state(tarq_sys* sys, const StateLine& line, BlockResult& result) {
  ObjectRecord* record = TARQ_find_object(sys, line.plant.c_str(), HKW_PLANT);
  auto* plant = record != nullptr ? dynamic_cast<tarq_plant*>(record->object) : nullptr;
  // A line for an unknown plant is passed over without a message and the section goes on. This
  // test comes first, so a wrong unit word on such a line is not reported either.
  if (plant == nullptr) return true;
  const bool generator = line.unit_word == "GENERATOR";
  if (!generator && line.unit_word != "PUMP") {
    count_message(result, TARQ_mess_print_mess(sys, kMessageInvalidInitialStateUnit, line.unit_word.c_str()), true);
    return false;
  }
  // The plant's unit lists hold its generators and pumps in connection order.
  const bool found = generator ? set_unit_initial_state(plant->generators, line.unit, line.state)
                               : set_unit_initial_state(plant->pumps, line.unit, line.state);
  if (!found) {
    count_message(result,
                  TARQ_mess_print_mess(sys, generator ? kMessageInvalidGeneratorNumber : kMessageInvalidPumpNumber,
                                       record->name, line.unit),
                  true);
    return false;
  }
  return true;
}

}  // namespace

// Returns the base class, so callers cast down. A dynamic_cast of null gives null, which lets them
// test once for a group that was not made and for one of another type.
CoreObject* TARQ_find_or_create_group(tarq_sys* sys, std::string_view type_name, std::string_view name) {
  return find_or_create_object(sys, type_name, name);
}

BlockResult TARQ_read_commit_group_section(AsciiInput& input, tarq_commit_group& group, std::string_view code) {
  BlockResult result;
  if (code != "exclude_group_when_committed") return result;
  // The series serves just to carry the partner's name in its first value and is dropped on
  // return.
  std::unique_ptr<TimeSeries> series;
  result = read_series(input, series, true);
  tarq_sys* sys = input.sys();
  tarq_commit_group* partner = TARQ_commit_group_create(sys, group_name_of(series));
  // A group that names itself gets neither link nor connection.
  if (partner == &group) return result;
  TARQ_commit_group_link(group, *partner);
  connect_applied(sys, &group, partner);
  return result;
}

BlockResult TARQ_read_discharge_group_section(AsciiInput& input, tarq_discharge_group& group, std::string_view code) {
  BlockResult result;
  if (code == "max_accumulated_deviation_mm3") {
    std::unique_ptr<TimeSeries> series;
    result = read_series(input, series, true);
    // Without a series the up and down fields keep what they had.
    if (!series) return result;
    // Flags are made only when some value is unset; otherwise earlier flag series stay in place.
    // This has to happen while the local still owns the series, before the move below.
    if (series->has_unset_value()) {
      group.max_accumulated_deviation_mm3_down_flag = series->make_flag_series();
      group.max_accumulated_deviation_mm3_up_flag = copy_of(group.max_accumulated_deviation_mm3_down_flag);
    }
    group.max_accumulated_deviation_mm3_up = copy_of(series);
    // Moved last, because series is null afterwards and the copy for the up field needs it.
    group.max_accumulated_deviation_mm3_down = std::move(series);
    return result;
  }
  if (code == "penalty_cost_per_mm3") {
    std::unique_ptr<TimeSeries> series;
    result = read_series(input, series, true);
    if (!series) return result;
    group.penalty_cost_down_per_mm3 = copy_of(series);
    group.penalty_cost_up_per_mm3 = std::move(series);
    return result;
  }
  for (const DischargeFlagRow& row : kDischargeFlags) {
    if (row.code == code) return read_series(input, group.*row.flags, true);
  }
  return result;
}

BlockResult TARQ_read_production_group_section(AsciiInput& input, std::string_view code, std::string_view name) {
  BlockResult result;
  tarq_sys* sys = input.sys();
  // The group is fetched before the code is looked at, so an unknown code can still leave a new
  // group behind.
  auto* group = dynamic_cast<tarq_production_group*>(TARQ_find_or_create_group(sys, "production_group", name));
  if (group == nullptr) {
    section_error(sys, fmt::format("PRODUCTION_GROUP {:s} {:s}: the group could not be made.", name, code), result);
    return result;
  }
  if (code == "plant_list") {
    read_plant_list(input, *group, result);
  } else if (code == "power_upper_limit_flag") {
    read_power_limit_flag<&tarq_production_group::max_p_limit_flag>(input, *group, result);
  } else if (code == "power_lower_limit_flag") {
    read_power_limit_flag<&tarq_production_group::min_p_limit_flag>(input, *group, result);
  } else {
    const std::string text = fmt::format("PRODUCTION_GROUP {:s} {:s}", name, code);
    count_message(result, TARQ_mess_print_mess(sys, kMessageUnknownData, text.c_str()), false);
  }
  return result;
}

BlockResult TARQ_read_initial_state_section(AsciiInput& input, std::string_view count_word) {
  BlockResult result;
  const int count = read_leading_int(count_word).value_or(0);
  if (count < 0) {
    section_error(input.sys(),
                  fmt::format("INITIAL_STATE {:s}: a negative number of state lines; the section is not read.",
                              count_word),
                  result);
    return result;
  }
  for (int i = 0; i < count; ++i) {
    const char* line = next_block_line(input);
    if (line == nullptr) {
      // Passes i as the number of lines that were read, so the message can set it against the
      // promised count.
      report_short_block(input, fmt::format("INITIAL_STATE {:s}", count_word), count, "state lines", i, result);
      break;
    }
    // A refused line ends the section. States set by earlier lines stay, and the remaining state
    // lines are left in the input.
    if (!set_initial_state(input.sys(), split_state_line(line), result)) return result;
  }
  return result;
}
