/*
 * Turns the settings, simulation and start-value sections of an ASCII model into values in the
 * system held by the input. An optimization section is dispatched on the code of its keyword line:
 * small tables map most codes to a member of the global settings, and the horizon and
 * time-resolution codes have readers of their own. Both of those work on the same step-length
 * series, which the horizon line creates when there is none and the time-resolution section then
 * fills. Start values go straight into the reservoirs, so these must exist before their section is
 * read. Problems are gathered in a BlockResult that each section reader returns.
 */
#include "formats/ascii/sections/ascii_settings_sections.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/core.h>

#include "api/tarq_lib_system.h"
#include "core/connections/object_tables.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/settings/global_settings.h"
#include "core/settings/keywords.h"
#include "core/tarq_sys.h"
#include "core/time/date_format.h"
#include "core/time/time_resolution.h"
#include "core/values/series_resampling.h"
#include "core/values/time_series.h"
#include "core/values/unit_codes.h"
#include "formats/ascii/reading/ascii_input.h"
#include "formats/ascii/reading/ascii_keyword_line.h"
#include "formats/ascii/reading/ascii_section_support.h"
#include "formats/ascii/reading/ascii_number_syntax.h"
#include "records/reservoir/reservoir.h"

namespace {

using C = tarq_global_settings;

constexpr int kSystemObjectKind = 5;
// The period of the one-point time-resolution series a horizon line makes.
constexpr int32_t kConstantSeriesPeriod = 876000000;

// Leading words of the messages about settings, taken from the keyword table so that they match
// the keyword itself.
const char* system_object_text() { return TARQ_keyword_text(kSystemObjectKind, KEYWORD_POWER_SYSTEM_OBJECTS); }

// Folds one printed message into the result. With `error` set it counts as an error whatever kind
// came back from printing; otherwise only kinds 2 and 3 count as warnings. Any other kind leaves
// the counts alone but still takes part in the worst status.
void add_message(BlockResult& result, int kind, bool error) {
  if (error) ++result.errors;
  else if (kind == 2 || kind == 3) ++result.warnings;
  result.status = TARQ_worst_status(result.status, kind);
}

void out_of_data(tarq_sys* sys, BlockResult& result) {
  add_message(result, TARQ_mess_print_mess(sys, kMessageOutOfData, system_object_text()), true);
}

// Passes error=false, so an unknown code never raises the error count. Lines that follow the
// keyword line are not consumed here.
void unknown_data(tarq_sys* sys, const KeywordLine& line, BlockResult& result) {
  const std::string text = fmt::format("{:s} {:s}", system_object_text(), line.code);
  add_message(result, TARQ_mess_print_mess(sys, kMessageUnknownData, text.c_str()), false);
}

// ---- Settings of one value line ----

// clang-format off
struct IntSettingRow {
  std::string_view code;
  // A pointer to member lets one reader serve every row; a new plain setting needs only a new row
  // here.
  int C::*member;
  int C::*also;  // a second member that takes the same value, or null
};
// Codes are matched exactly, including case. A row with two members keeps the volume and level
// forms of a setting equal, since both are written from the same value line.
constexpr IntSettingRow kIntSettings[] = {
    {"use_basis",                 &C::use_heuristic_basis,                 nullptr},
    {"head_optimize",             &C::head_optimize,                       nullptr},
    {"rsv_ramp_penalty_flag",     &C::volume_ramp_penalty_flag,            &C::level_ramp_penalty_flag},
    {"gen_schedule_penalty_flag", &C::gen_discharge_schedule_penalty_flag, nullptr},
    {"dis_ramp_penalty_flag",     &C::production_ramp_penalty_flag,        nullptr},
    {"dyn_seg_flag",              &C::dyn_pq_seg_flag,                     nullptr},
    {"dyn_mip_seg_flag",          &C::dyn_mip_pq_seg_flag,                 nullptr},
};

// The counterpart of IntSettingRow for settings of type double, read with read_leading_double.
struct RealSettingRow {
  std::string_view code;
  double C::*member;
  double C::*also;
};
constexpr RealSettingRow kRealSettings[] = {
    {"load_penalty",           &C::load_penalty_cost,                 nullptr},
    {"rsv_penalty",            &C::rsv_penalty_cost,                  nullptr},
    {"rsv_ramp_penalty",       &C::volume_ramp_penalty_cost,          &C::level_ramp_penalty_cost},
    {"gate_ramp_penalty",      &C::gate_ramp_penalty_cost,            nullptr},
    {"discharge_ramp_penalty", &C::plant_discharge_ramp_penalty_cost, &C::production_ramp_penalty_cost},
    {"power_limit_penalty",    &C::power_limit_penalty_cost,          nullptr},
};

// Settings the run keeps for itself, which "save case" writes for the eye
// ("not read by read model"): their value lines are read past. Taken back,
// a case saved in the incremental description would start there, without
// the results of the full one.
constexpr std::string_view kRunSettingsReadPast[] = {
    "max_iter", "full_iter", "finished", "plant_code", "run_test",
    "accuracy", "bypass_maxcap", "gate_maxcap", "overflow_maxcap", "reserve_penalty",
};

struct TextSettingRow {
  std::string_view code;
  std::string C::*member;
};
constexpr TextSettingRow kTextSettings[] = {
    {"optimize_method", &C::solver_algorithm},
    {"log_file",        &C::solver_log_name},
    {"tarq_log",        &C::tarq_log_name},
    {"model_print",     &C::model_file_name},
    {"basis_read",      &C::input_basis_name},
    {"basis_save",      &C::output_basis_name},
};

// Settings that hold one number per reservoir. They take a count line and then that many value
// lines, unlike the single-line settings above.
struct PenaltyListRow {
  std::string_view code;
  std::vector<double> C::*member;
};
constexpr PenaltyListRow kPenaltyLists[] = {
    {"rsv_ind_penalty",      &C::rsv_ind_penalty},
    {"rsv_end_penalty_up",   &C::rsv_end_penalty_up},
    {"rsv_end_penalty_down", &C::rsv_end_penalty_down},
};

struct DeprecatedCodeRow {
  std::string_view code;
  const char* text;
};
constexpr DeprecatedCodeRow kDeprecatedCodes[] = {
    {"iteration_gap_rel", "The attribute iteration_gap_rel is deprecated and will cause an error in a future version"},
    {"iteration_gap_abs", "The attribute iteration_gap_abs is deprecated and will cause an error in a future version"},
};
// clang-format on

template <typename Row>
const Row* find_row(const auto& table, std::string_view code) {
  // The first exact match wins. The result points into a constexpr table, so it stays valid for
  // the whole run; null sends the caller on to the next table.
  for (const Row& row : table) {
    if (row.code == code) return &row;
  }
  return nullptr;
}

// The value line of a setting; message 3400 when the input has ended or a
// keyword line (given back for the model reader) comes in its place.
const char* value_line(AsciiInput& input, BlockResult& result) {
  const char* line = next_block_line(input);
  if (line == nullptr) out_of_data(input.sys(), result);
  return line;
}

// A setting of one number on the value line, into the row's member (and
// its second member); a value that does not read leaves both unchanged.
template <typename Row, typename T>
void read_number_setting(AsciiInput& input, C& settings, const Row& row, std::optional<T> (*read)(std::string_view),
                         BlockResult& result) {
  const char* line = value_line(input, result);
  // The null test must come before the call: `read` takes a string_view, which may not be built
  // from a null pointer. An ended input and an unreadable number then leave by the same return,
  // the first with its message already added.
  const std::optional<T> value = line == nullptr ? std::nullopt : read(line);
  if (!value) return;
  settings.*row.member = *value;
  if (row.also != nullptr) settings.*row.also = *value;
}

// A text setting is the whole value line without its line end.
void read_text_setting(AsciiInput& input, C& settings, const TextSettingRow& row, BlockResult& result) {
  if (const char* line = value_line(input, result)) settings.*row.member = std::string(without_line_end(line));
}

// A count line, then one value per reservoir; values not read stay 1e40.
void read_penalty_list(AsciiInput& input, C& settings, const PenaltyListRow& row, BlockResult& result) {
  const char* count_line = value_line(input, result);
  const std::optional<int> count = count_line == nullptr ? std::nullopt : read_leading_int(count_line);
  if (!count) return;
  // Has to be tested before the cast below, where a negative count would become a huge size. A
  // count of 0 is accepted and empties the list.
  if (*count < 0) {
    add_message(result,
                TARQ_mess_print_mess(input.sys(), kMessageDiagnosisErrorText,
                                     fmt::format("{:s} {:s}: the count {:d} is negative; the list is left as it was.",
                                                 system_object_text(), row.code, *count)
                                         .c_str()),
                true);
    return;
  }
  std::vector<double>& list = settings.*row.member;
  // The whole list is sized and filled before any value is read, so a short or partly unreadable
  // block still leaves a list of the announced length.
  list.assign(static_cast<std::size_t>(*count), kValueNotGiven);
  for (double& value : list) {
    const char* line = value_line(input, result);
    // Stopping at the first missing line gives one error for the block instead of one for each
    // value still due.
    if (line == nullptr) return;
    // An unreadable line still uses up its place, which keeps later values with their reservoirs:
    // with count 3 and only the second line unreadable, the first and third values land in places
    // 0 and 2.
    if (const std::optional<double> read = read_leading_double(line)) value = *read;
  }
}

// ---- Horizon and time resolution ----

struct TimeUnitWordRow {
  // Word as it stands in the model, the unit code stored in the series, and the text given to the
  // library system. Upper and lower case spellings share one code and one text.
  std::string_view word;
  int code;
  const char* handle_text;
};
// clang-format off
constexpr TimeUnitWordRow kHorizonUnits[] = {
    {"minute", unit::MINUTE, "minute"},
    {"MINUTE", unit::MINUTE, "minute"},
    {"second", unit::SECOND, "second"},
    {"SECOND", unit::SECOND, "second"},
};
// clang-format on
constexpr TimeUnitWordRow kHourUnit = {"hour", unit::HOUR, "hour"};

// Unit of the horizon from the third word of its line. Hour is the fallback both when the word is
// missing and when it is not in the table, so a misspelt unit gives hours without a message.
const TimeUnitWordRow& horizon_unit(const std::vector<std::string_view>& words) {
  if (words.size() < 3) return kHourUnit;
  for (const TimeUnitWordRow& row : kHorizonUnits) {
    if (row.word == words[2]) return row;
  }
  return kHourUnit;
}

void read_horizon(AsciiInput& input, C& settings, BlockResult& result) {
  tarq_sys* sys = input.sys();
  const char* line = value_line(input, result);
  if (line == nullptr) return;
  const std::vector<std::string_view> words = split_words(line, kBlankSeparators);
  // Words that are missing leave their setting as it was: a line with only a start time keeps the
  // earlier end time.
  if (!words.empty()) settings.start_time = words[0];
  if (words.size() > 1) settings.end_time = words[1];
  const TimeUnitWordRow& unit = horizon_unit(words);
  // Only a missing series is made here, with the single value 1.0 in the horizon's unit. A series
  // that is already there keeps its own start, unit and steps when another horizon line is read.
  if (!settings.time_resolution) {
    TARQ_make_constant_series(settings.time_resolution, sys, kConstantSeriesPeriod, 1.0);
    settings.time_resolution->set_start_text(settings.start_time);
    settings.time_resolution->time_unit = unit.code;
  }
  if (tarq_lib_system* lib = sys->lib_system) {
    lib->start_time = settings.start_time;
    lib->end_time = settings.end_time;
    lib->time_unit = unit.handle_text;
  }
  // A horizon that changes an axis built before (by a model read earlier)
  // gets its axis now, so that the series read after it are put onto it.
  // When the step-length series in force does not reach back to the new
  // start, the old axis is dropped: the time-resolution block that follows
  // builds the new one.
  if (sys->time_resolution) {
    sys->set_time_resolution(settings.start_time, settings.end_time);
    // The axis start is compared as text, so the start time of the settings is first brought to
    // seventeen digits; a shorter spelling of the same time would otherwise look like a change and
    // drop the axis.
    if (sys->time_resolution->start_time != time_axis_detail::seventeen_digit_text(settings.start_time)) {
      TARQ_drop_time_axis(sys);
    }
  }
}

// True for the plain keyword and also for a code that TIME_string_digit answers with nonzero. The
// dispatcher asks this after all the tables, so a code listed there is never taken for a time
// resolution.
bool is_time_resolution_code(const std::string& code) {
  return code == "time_resolution" || TIME_string_digit(code.c_str()) != 0;
}

// The way back from a unit code to the library text. Null for a code other than minute, second or
// hour, which makes the caller keep the unit text it has.
const char* handle_unit_text(int code) {
  for (const TimeUnitWordRow& row : kHorizonUnits) {
    if (row.code == code) return row.handle_text;
  }
  return code == kHourUnit.code ? kHourUnit.handle_text : nullptr;
}

void add_block(BlockResult& total, const BlockResult& block) {
  total.errors += block.errors;
  total.warnings += block.warnings;
  total.status = TARQ_worst_status(total.status, block.status);
}

void read_time_resolution(AsciiInput& input, C& settings, const KeywordLine& line, BlockResult& result) {
  tarq_sys* sys = input.sys();
  // Accuracy comes from the name field of the section's own keyword line, and stays unchanged when
  // no number is there. The separate "accuracy" setting is read past and does not reach this
  // member.
  if (const std::optional<double> accuracy = read_leading_double(line.name)) settings.accuracy = *accuracy;
  // Raises the count to at least 2 and keeps larger ones: 0 and 1 become 2, while 5 stays 5.
  if (settings.full_iter <= 1) settings.full_iter = 2;
  add_block(result, read_txy_attribute(input, settings.time_resolution, false, false, 0));
  if (!settings.time_resolution) return;
  TimeSeries& series = *settings.time_resolution;
  // Must come before the unit text is looked up: a series that names no unit for its values takes
  // that of its time column, so with hours there the library system gets "hour".
  if (series.y_unit == unit::NONE) series.y_unit = series.time_unit;
  if (const char* text = handle_unit_text(series.y_unit); text != nullptr && sys->lib_system != nullptr) {
    sys->lib_system->time_unit = text;
  }
  if (series.has_unset_value()) TARQ_mess_print_mess(sys, kMessageNanValuesNotUsed, "time_resolution");
}

// ---- STARTRES ----

bool is_level_unit(std::string_view unit) { return unit == "meter" || unit == "METER" || unit == "Meter"; }

// A STARTRES line: a name (in double quotes when it holds blanks) and a value.
struct StartValueLine {
  std::string name;
  std::optional<double> value;
};

// Splits by the first non-blank character. For `"Upper Lake" 512.3` the closing quote is at index
// 11, so the name is the 10 characters from index 1 and the rest is ` 512.3`. Without quotes the
// name ends at the first blank. An empty line gives an empty name.
StartValueLine split_start_value_line(std::string_view line) {
  StartValueLine result;
  std::string_view rest;
  const std::size_t first = line.find_first_not_of(kBlankSeparators);
  if (first != std::string_view::npos && line[first] == '"') {
    const std::size_t close = line.find('"', first + 1);
    // With no closing quote the name runs to the end of the line, hence the removal of the line
    // end, and no text is left for a value.
    result.name = without_line_end(line.substr(first + 1, close == std::string_view::npos ? line.npos : close - first - 1));
    rest = close == std::string_view::npos ? std::string_view() : line.substr(close + 1);
  } else {
    const std::vector<std::string_view> words = split_words(line, kBlankSeparators);
    if (!words.empty()) result.name = words[0];
    // The words are views into `line`, so the distance between the two data pointers is the offset
    // of the second word. In `Lake 512.3` that is 5.
    rest = words.size() > 1 ? line.substr(static_cast<std::size_t>(words[1].data() - line.data())) : std::string_view();
  }
  result.value = read_leading_double(rest);
  return result;
}

// The unit decides which member is set: "Meter" with 512.3 sets start_head, while any unit other
// than the three listed spellings of metre, even an empty one, sets start_vol. The other member is
// left as it was.
void set_start_value(tarq_reservoir& reservoir, std::string_view unit, double value) {
  reservoir.startres_unit = unit;
  if (is_level_unit(unit)) {
    reservoir.start_head = value;
  } else {
    reservoir.start_vol = value;
  }
}

}  // namespace

// Handles one optimization keyword line and whatever block belongs to it. The codes are tried in
// order and the first match ends the search. Without settings in the system it reports an error
// and consumes nothing.
BlockResult TARQ_read_optimization_section(AsciiInput& input, const KeywordLine& line) {
  tarq_sys* sys = input.sys();
  BlockResult result;
  if (!sys->settings) {
    out_of_data(sys, result);
    return result;
  }
  C& settings = *sys->settings;
  const std::string& code = line.code;
  if (code == "time") {
    read_horizon(input, settings, result);
  } else if (code == "id" || std::ranges::find(kRunSettingsReadPast, code) != std::end(kRunSettingsReadPast)) {
    // The line is fetched only to move the input past it, but a missing one still counts as an
    // error.
    value_line(input, result);
  } else if (code == "presim") {
    // Goes directly to the input instead of through value_line, so nothing is added to the result
    // when the line is missing.
    input.next();
  } else if (const IntSettingRow* int_row = find_row<IntSettingRow>(kIntSettings, code)) {
    read_number_setting(input, settings, *int_row, read_leading_int, result);
  } else if (const RealSettingRow* real_row = find_row<RealSettingRow>(kRealSettings, code)) {
    read_number_setting(input, settings, *real_row, read_leading_double, result);
  } else if (const TextSettingRow* text_row = find_row<TextSettingRow>(kTextSettings, code)) {
    read_text_setting(input, settings, *text_row, result);
  } else if (const PenaltyListRow* list_row = find_row<PenaltyListRow>(kPenaltyLists, code)) {
    read_penalty_list(input, settings, *list_row, result);
  } else if (const DeprecatedCodeRow* deprecated = find_row<DeprecatedCodeRow>(kDeprecatedCodes, code)) {
    TARQ_mess_print_mess(sys, kMessageFutureDeprecation, deprecated->text);
  } else if (is_time_resolution_code(code)) {
    read_time_resolution(input, settings, line, result);
  } else {
    unknown_data(sys, line, result);
  }
  return result;
}

// Accepts the single code "output_time_resolution"; its series belongs to the system, not to the
// settings, so no settings are needed here.
BlockResult TARQ_read_simulation_section(AsciiInput& input, const KeywordLine& line) {
  tarq_sys* sys = input.sys();
  BlockResult result;
  if (line.code != "output_time_resolution") {
    unknown_data(sys, line, result);
    return result;
  }
  add_block(result, read_txy_attribute(input, sys->sim_output_time_resolution, false, false, 0));
  if (sys->sim_output_time_resolution && sys->sim_output_time_resolution->has_unset_value()) {
    TARQ_mess_print_mess(sys, kMessageNanValuesNotUsed, "output_time_resolution");
    // One unset value discards the whole series, leaving the system as if no output resolution had
    // been given.
    sys->sim_output_time_resolution.reset();
  }
  return result;
}

// The keyword line carries the number of reservoirs in its code and the unit shared by all their
// values in its name.
BlockResult TARQ_read_startres_section(AsciiInput& input, const KeywordLine& line) {
  tarq_sys* sys = input.sys();
  BlockResult result;
  // A count that does not read becomes 0, and then, as with a negative one, no reservoir line is
  // consumed.
  const int count = read_leading_int(line.code).value_or(0);
  for (int i = 0; i < count; ++i) {
    const char* text = next_block_line(input);
    if (text == nullptr) {
      report_short_block(input, fmt::format("STARTRES {:s} {:s}", line.code, line.name), count, "reservoir lines", i,
                         result);
      break;
    }
    const StartValueLine start = split_start_value_line(text);
    ObjectRecord* record = TARQ_find_object(sys, start.name.c_str(), HKW_RESERVOIR);
    // The cast gives null when the object found is not a tarq_reservoir, so that case and an
    // unknown name share the message below.
    auto* reservoir = record != nullptr ? dynamic_cast<tarq_reservoir*>(record->object) : nullptr;
    if (reservoir == nullptr) {
      add_message(result, TARQ_mess_print_mess(sys, kMessageUnknownStartresReservoir, start.name.c_str()), true);
      // The bad line has used up its turn in the count, so the remaining reservoirs are still
      // read.
      continue;
    }
    // A line without a readable number leaves the reservoir untouched, its start unit included.
    if (start.value) set_start_value(*reservoir, line.name, *start.value);
  }
  return result;
}
