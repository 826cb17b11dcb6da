/*
 * Writes the optimization settings and the start values of the reservoirs as keyword sections of
 * an ASCII model file that the caller has already opened. The settings go out in two steps: a
 * fixed opening with the horizon and time resolution, then a walk over a constant table whose rows
 * tie a keyword to a settings member, a per-reservoir list or a function that makes the text. Each
 * row passes a filter on its current value before its header is printed, and the type held in the
 * row's variant picks the output format. The start values form a separate section with one unit
 * for all its lines, and can be narrowed to a selection of objects. Nothing here changes the
 * settings.
 */
#include "formats/ascii/writing/ascii_settings_writer.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/connections/object_tables.h"
#include "core/settings/global_settings.h"
#include "core/settings/keywords.h"
#include "core/tarq_sys.h"
#include "core/values/printed_figure.h"
#include "core/values/time_series.h"
#include "core/values/unit_codes.h"
#include "formats/ascii/reading/ascii_section_items.h"
#include "formats/ascii/writing/ascii_block_writers.h"
#include "formats/ascii/writing/ascii_model_writer.h"
#include "formats/ascii/writing/ascii_fixed_figure.h"
#include "objects/reservoir/reservoir_levels.h"
#include "records/object_ranges.h"
#include "records/reservoir/reservoir.h"

namespace {

using C = tarq_global_settings;

// "time_delay_unit" is written as one of the three words its reader knows.
std::string time_delay_unit_word(const C& settings) {
  // The settings are const here, so the text is copied to give TARQ_unit_code a writable buffer.
  std::string text = settings.time_delay_unit;
  const int code = TARQ_unit_code(text.data());
  if (code == unit::HOUR) return "HOUR";
  if (code == unit::MINUTE) return "MINUTE";
  // Whatever does not resolve to hours or minutes ends up here, so the section always has a word
  // for its value line.
  return "TIME_STEP_LENGTH";
}

using DerivedText = std::string (*)(const C&);

// When a section is written. A text section is left out when the text is
// empty: its reader would take the next keyword line as the value.
enum class WriteWhen { kAlways, kNotEmpty, kNotMinusOne, kNotZero };

// One row of the table below. The variant holds pointers to members instead of values, so the
// table can be constexpr and serve whichever settings object is being written. Adding a setting of
// a type already handled takes only a new row; the order of the rows is the order in the file.
struct SettingSection {
  std::string_view keyword;
  // Holds the complete comment line with its '#' and its line feed. It is printed as it stands, so
  // a row without the line feed would pull the value up onto the comment line.
  const char* comment;
  // A further alternative needs its own branch in write_value, as a type without one would print a
  // header with no value after it.
  std::variant<int C::*, double C::*, std::string C::*, ReservoirPenalty, DerivedText> value;
  WriteWhen when = WriteWhen::kAlways;
  // A row whose value is a ReservoirPenalty has to set this, because write_penalty_list prints it
  // without a null check.
  const char* list_comment = nullptr;  // per-reservoir lists: the comment before the values
};

// clang-format off
constexpr SettingSection kSettingSections[] = {
    {"id",                       "#Unique id for the optimization, not in use and not read by read model;\n",   &C::optimization_id},
    {"max_iter",                 "# max_iter for the optimization, not read by read model;\n",                 &C::max_iter},
    {"full_iter",                "# full_iter for the optimization, not read by read model;\n",                &C::full_iter},
    {"finished",                 "# finished for the optimization, not read by read model;\n",                 &C::finished},
    {"accuracy",                 "# accuracy for the optimization;\n",                                         &C::accuracy},
    {"plant_code",               "# plant_code for the optimization, not read by read model;\n",               &C::plant_code},
    {"ramp_code",                "# ramp_code for the optimization;\n",                                        &C::ramp_code},
    {"run_test",                 "# run_test for the optimization;\n",                                         &C::run_test},
    {"use_basis",                "# use_basis for the optimization;\n",                                        &C::use_heuristic_basis},
    {"head_optimize",            "# head_optimize for the optimization;\n",                                    &C::head_optimize},
    {"load_penalty_flag",        "# load_penalty_falg for the optimization;\n",                                &C::load_penalty_flag},
    {"rsv_penalty_flag",         "# rsv_penalty_flag for the optimization;\n",                                 &C::rsv_penalty_flag},
    {"rsv_ramp_penalty_flag",    "# rsv_ramp_penalty_flag for the optimization;\n",                            &C::volume_ramp_penalty_flag},
    {"dis_ramp_penalty_flag",    "# dis_ramp_penalty_flag for the optimization;\n",                            &C::production_ramp_penalty_flag},
    {"power_limit_penalty_flag", "# power_limit_penalty_flag for the optimization;\n",                         &C::power_limit_penalty_flag},
    {"load_penalty",             "# load_penalty for the optimization;\n",                                     &C::load_penalty_cost},
    {"rsv_penalty",              "# rsv_penalty for the optimization;\n",                                      &C::rsv_penalty_cost},
    {"rsv_ramp_penalty",         "# rsv_ramp_penalty for the optimization;\n",                                 &C::volume_ramp_penalty_cost},
    {"discharge_ramp_penalty",   "# discharge_ramp_penalty for the optimization;\n",                           &C::production_ramp_penalty_cost},
    {"rsv_ind_penalty",          "# rsv_ind_penalty ordered as rsv_no for the optimization;\n",                ReservoirPenalty::kIndividual, WriteWhen::kNotEmpty, "#Individual penalties:\n"},
    {"rsv_end_penalty_up",       "# rsv_end_penalty_up ordered as rsv_no for the optimization;\n",             ReservoirPenalty::kEndUp,      WriteWhen::kNotEmpty, "#Individual end penalties up:\n"},
    {"rsv_end_penalty_down ",    "# rsv_end_penalty_down ordered as rsv_no for the optimization;\n",           ReservoirPenalty::kEndDown,    WriteWhen::kNotEmpty, "#Individual end penalties down:\n"},
    {"power_limit_penalty",      "# power_limit_penalty for the optimization;\n",                              &C::power_limit_penalty_cost},
    {"optimize_method",          "# optimize_method for the optimization;\n",                                  &C::solver_algorithm,  WriteWhen::kNotEmpty},
    {"log_file",                 "# log_file for the optimization;\n",                                         &C::solver_log_name,   WriteWhen::kNotEmpty},
    {"tarq_log",                 "# tarq_log for the optimization;\n",                                         &C::tarq_log_name,     WriteWhen::kNotEmpty},
    {"tarq_xmllog",              "# tarq_xmllog for the optimization;\n",                                      &C::tarq_xmllog},
    {"timelimit",                "# timelimit for the optimization;\n",                                        &C::timelimit},
    {"model_print",              "# model_print for the optimization;\n",                                      &C::model_file_name,   WriteWhen::kNotEmpty},
    {"mipgap_rel",               "# relative mipgap for the optimization;\n",                                  &C::mipgap_rel,        WriteWhen::kNotMinusOne},
    {"mipgap_abs",               "# absolute mipgap_unit for the optimization;\n",                             &C::mipgap_abs,        WriteWhen::kNotMinusOne},
    {"basis_read",               "# basis_read for the optimization;\n",                                       &C::input_basis_name,  WriteWhen::kNotEmpty},
    {"basis_save",               "# basis_save for the optimization;\n",                                       &C::output_basis_name, WriteWhen::kNotEmpty},
    {"bypass_segments",          "# bypass_segments for the optimization;\n",                                  &C::bypass_segments},
    {"gate_segments",            "# gate_segments for the optimization;\n",                                    &C::gate_segments},
    {"overflow_segments",        "# overflow_segments for the optimization;\n",                                &C::overflow_segments},
    {"bypass_cost",              "# bypass_cost for the optimization;\n",                                      &C::bypass_cost},
    {"gate_cost",                "# gate_cost for the optimization;\n",                                        &C::gate_cost},
    {"overflow_cost",            "# overflow_cost for the optimization;\n",                                    &C::overflow_cost},
    {"bypass_maxcap",            "# bypass_maxcap for the optimization;\n",                                    &C::bypass_maxcap},
    {"gate_maxcap",              "# gate_maxcap for the optimization;\n",                                      &C::gate_maxcap},
    {"overflow_maxcap",          "# overflow_maxcap for the optimization;\n",                                  &C::overflow_maxcap},
    {"reserve_penalty",          "# reserve_penalty for the optimization;\n",                                  &C::reserve_penalty},
    {"n_seg_up",                 "# Number of segments above the best efficiency point in incremental mode for the optimization;\n", &C::n_seg_up,       WriteWhen::kNotZero},
    {"n_seg_down",               "# Number of segments below the best efficiency point in incremental mode for the optimization;\n", &C::n_seg_down,     WriteWhen::kNotZero},
    {"n_mip_seg_up",             "# Number of segments above the best efficiency point in full mode for the optimization;\n",        &C::n_mip_seg_up,   WriteWhen::kNotZero},
    {"n_mip_seg_down",           "# Number of segments below the best efficiency point in full mode for the optimization;\n",        &C::n_mip_seg_down, WriteWhen::kNotZero},
    {"dyn_pq_seg_flag",          "# dyn_pq_seg_flag for the optimalization;\n",                                &C::dyn_pq_seg_flag,     WriteWhen::kNotZero},
    {"dyn_mip_pq_seg_flag",      "# dyn_mip_pq_seg_flag for the optimalization;\n",                            &C::dyn_mip_pq_seg_flag, WriteWhen::kNotZero},
    {"time_delay_unit",          "# time_delay_unit for the optimization;\n",                                  &time_delay_unit_word},
    {"gate_ramp_penalty",        "# Penalty cost for the gate ramping;\n",                                     &C::gate_ramp_penalty_cost},
    {"gate_ramp_penalty_flag",   "# Penalty flag for the gate ramping;\n",                                     &C::gate_ramp_penalty_flag},
    {"gate_ramping_cost",        "# gate_ramping_cost for the optimization;\n",                                &C::gate_ramp_cost},
};
// clang-format on

struct SettingsOutput {
  // Needed beside the settings because the penalty lists are gathered from the whole system.
  const tarq_sys* sys;
  // Borrowed from the system, so this bundle must not outlive the call that builds it.
  const C& settings;
  std::FILE* file;
  const char* separator;
};

// Applies the row's rule to the current value. A rule only tests the value types it has a branch
// for; paired with another type it counts as met and the section is written. kNotZero on a double,
// for instance, would never leave the section out.
bool is_written(const SettingsOutput& out, const SettingSection& section) {
  const C& c = out.settings;
  switch (section.when) {
    case WriteWhen::kAlways: return true;
    case WriteWhen::kNotEmpty:
      // The variant yields a pointer to the member pointer: the inner star gets the member
      // pointer, and ".*" then applies it to the settings.
      if (const auto* text = std::get_if<std::string C::*>(&section.value)) return !(c.*(*text)).empty();
      if (const auto* list = std::get_if<ReservoirPenalty>(&section.value)) {
        // An empty list drops the whole section, header included, so no count of 0 is written for
        // it.
        return !TARQ_reservoir_penalty_values(out.sys, *list).empty();
      }
      return true;
    case WriteWhen::kNotMinusOne:
      // The comparison is exact: -1.0 leaves the section out, while 0.0 is an ordinary value and
      // is written.
      if (const auto* real = std::get_if<double C::*>(&section.value)) return c.*(*real) != -1.0;
      return true;
    case WriteWhen::kNotZero:
      if (const auto* whole = std::get_if<int C::*>(&section.value)) return c.*(*whole) != 0;
      return true;
  }
  // Every rule returns inside the switch, so this is reached only by a value outside the
  // enumeration.
  return true;
}

// The count of reservoirs, then the list's comment and one value per line.
void write_penalty_list(const SettingsOutput& out, const SettingSection& section, ReservoirPenalty which) {
  // The list is fetched anew, after is_written has already fetched it once to test for emptiness.
  const std::vector<double> values = TARQ_reservoir_penalty_values(out.sys, which);
  // The count is taken from the list itself, so it agrees with the number of value lines that
  // follow. Three values and a blank as separator give the line "3 ", the list's comment and then
  // three lines.
  TARQ_fprintf(out.file, "# No of rsv \n%d%s\n%s", static_cast<int>(values.size()), out.separator,
               section.list_comment);
  for (const double value : values) TARQ_fprintf(out.file, "%s%s\n", ascii_fixed_figure(value).c_str(), out.separator);
}

// Prints the value below a header that is already written. The variant holds one alternative at a
// time, so just one branch runs; numbers are followed by the separator, texts are not.
void write_value(const SettingsOutput& out, const SettingSection& section) {
  const C& c = out.settings;
  const char* s = out.separator;
  if (const auto* whole = std::get_if<int C::*>(&section.value)) {
    TARQ_fprintf(out.file, "%d%s\n", c.*(*whole), s);
  } else if (const auto* real = std::get_if<double C::*>(&section.value)) {
    TARQ_fprintf(out.file, "%s%s\n", ascii_fixed_figure(c.*(*real)).c_str(), s);
  } else if (const auto* text = std::get_if<std::string C::*>(&section.value)) {
    // A text is the whole value line: no separator after it.
    TARQ_fprintf(out.file, "%s\n", (c.*(*text)).c_str());
  } else if (const auto* derived = std::get_if<DerivedText>(&section.value)) {
    // The stored function is called with the settings at this point, so the text reflects their
    // state at the time of writing.
    TARQ_fprintf(out.file, "%s\n", (*derived)(c).c_str());
  } else if (const auto* list = std::get_if<ReservoirPenalty>(&section.value)) {
    write_penalty_list(out, section, *list);
  }
}

// Writes the part that has no rows in the table: the period, a line with iterations and accuracy
// directly after the keyword, and the time resolution. The iterations and the accuracy appear once
// more later, as sections of their own from the table.
void write_horizon(const SettingsOutput& out) {
  const char* s = out.separator;
  const C& c = out.settings;
  TARQ_fprintf(out.file, "\nOPTIMIZATION%stime%s\n#Start_time;   End_time;\n%s%s%s%s\n", s, s, c.start_time.c_str(), s,
               c.end_time.c_str(), s);
  // The iteration count is padded to six places, so 5 is written as five blanks and the digit.
  TARQ_fprintf(out.file, "\n#;N_full_iterations;Accuracy;\nOPTIMIZATION%s%6d%s%s%s\n", s, c.full_iter, s,
               ascii_fixed_figure(c.accuracy, 10, 2).c_str(), s);
  TARQ_fprintf(out.file, "#Time resolution in the optimization;\n");
  // Without a time resolution the comment line above stands alone and no block follows.
  if (c.time_resolution) write_txy_block(out.file, TARQ_time_resolution_as_read(*c.time_resolution), s, 0);
}

// Only these three spellings count; another mix of cases, or an empty text, makes the section use
// volumes.
bool is_level_unit(std::string_view unit) { return unit == "meter" || unit == "METER" || unit == "Meter"; }

// The start value in the header's unit: the start volume, or its level on the
// scale of the regulation levels.
double start_value(const tarq_reservoir& reservoir, bool as_level) {
  // The volume is the common starting point for both units, so a reservoir can be written as a
  // level whatever its own unit text says.
  const double volume = reservoir_start_volume(reservoir);
  if (!as_level) return volume;
  // The level computed from the volume includes the reservoir's adjustment, which is taken off
  // again here: a computed level of 905 with an adjustment of 5 is written as 900.
  return reservoir_level_from_volume(reservoir, volume) - reservoir_adjustment(reservoir);
}

// Gives null both for a missing record and for a record whose object is of another class, so
// callers need a single test.
const tarq_reservoir* reservoir_of(const ObjectRecord* record) {
  return record != nullptr ? dynamic_cast<const tarq_reservoir*>(record->object) : nullptr;
}

}  // namespace

// Writes the horizon first and then the table's sections in table order. A system without settings
// gets no output at all, not even the horizon.
void TARQ_write_optimization_sections(const tarq_sys* sys, std::FILE* file, const char* separator) {
  if (!sys->settings) return;
  const SettingsOutput out{sys, *sys->settings, file, separator};
  write_horizon(out);
  for (const SettingSection& section : kSettingSections) {
    // The test comes before the header, since a keyword line already printed could not be taken
    // back.
    if (!is_written(out, section)) continue;
    // The keyword is a string_view, which carries a length and promises no terminating zero, hence
    // the "%.*s" with the length cast to the int that printf expects.
    TARQ_fprintf(file, "\nOPTIMIZATION%s%.*s%s\n%s", separator, static_cast<int>(section.keyword.size()),
                 section.keyword.data(), separator, section.comment);
    write_value(out, section);
  }
}

// Writes a header with unit and count, then one line per reservoir. The records are collected
// before anything is printed because the count precedes the names. A model without reservoirs gets
// no section, whereas a selection holding none of them still gets a header with the count 0.
void TARQ_write_startres_section(tarq_sys* sys, std::FILE* file, const char* separator,
                                 const ObjectSelection* selection) {
  const int n = TARQ_get_n_reservoirs(sys);
  if (n == 0) return;
  ObjectRecord** reservoirs = TARQ_get_reservoirs(sys);
  std::vector<const ObjectRecord*> written;
  for (const ObjectRecord* record : reservoir_records(sys)) {
    if (selection != nullptr && !TARQ_object_selected(record, selection)) continue;
    // Records without a reservoir object are dropped here, which keeps the count in step with the
    // lines and lets the last loop dereference reservoir_of without a test.
    if (reservoir_of(record) != nullptr) written.push_back(record);
  }
  // The header has room for one unit, and the model's first reservoir decides it, even when the
  // selection leaves that reservoir out. If its unit is "meter", the others are written as levels
  // too.
  const tarq_reservoir* first = reservoir_of(reservoirs[0]);
  const bool as_level = first != nullptr && is_level_unit(first->startres_unit);
  const char* s = separator;
  if (as_level) {
    // With a blank as separator and two reservoirs the header reads "STARTRES", a blank, the 2
    // padded to six places, and "METER" between blanks.
    TARQ_fprintf(file, "#Initial reservoir water levels;\nSTARTRES%s%6d%sMETER%s\n#Name; Level (meter);\n", s,
                 static_cast<int>(written.size()), s, s);
  } else {
    TARQ_fprintf(file, "#Initial reservoir volumes;\nSTARTRES%s%6d%sMM3%s\n#Name; Volume (Mm3);\n", s,
                 static_cast<int>(written.size()), s, s);
  }
  for (const ObjectRecord* record : written) {
    // The same flag that chose the header is passed for every line, so the figures match the unit
    // announced above them.
    TARQ_fprintf(file, "%s%s%s%s\n", section_name(record->name).c_str(), s,
                 ascii_fixed_figure(start_value(*reservoir_of(record), as_level), 12, 4).c_str(), s);
  }
}
