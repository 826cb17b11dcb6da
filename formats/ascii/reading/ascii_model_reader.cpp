#include "formats/ascii/reading/ascii_model_reader.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/core.h>

#include "api/connect.h"
#include "api/record_links.h"
#include "api/tarq_lib_system.h"
#include "core/connections/object_tables.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "formats/ascii/reading/ascii_attribute_lines.h"
#include "formats/ascii/reading/ascii_ignored_data.h"
#include "formats/ascii/reading/ascii_input.h"
#include "formats/ascii/reading/ascii_keyword_line.h"
#include "formats/ascii/reading/ascii_number_syntax.h"
#include "formats/ascii/reading/ascii_object_names.h"
#include "formats/ascii/reading/ascii_section_support.h"
#include "formats/ascii/reading/ascii_value_blocks.h"
#include "formats/ascii/sections/ascii_capability_sections.h"
#include "formats/ascii/sections/ascii_cut_sections.h"
#include "formats/ascii/sections/ascii_generator_section.h"
#include "formats/ascii/sections/ascii_group_sections.h"
#include "formats/ascii/sections/ascii_market_sections.h"
#include "formats/ascii/sections/ascii_name_list_section.h"
#include "formats/ascii/sections/ascii_plant_outlet_section.h"
#include "formats/ascii/sections/ascii_plant_section.h"
#include "formats/ascii/sections/ascii_reservoir_section.h"
#include "formats/ascii/sections/ascii_restriction_sections.h"
#include "formats/ascii/sections/ascii_settings_sections.h"
#include "formats/ascii/sections/ascii_thermal_section.h"
#include "formats/ascii/sections/ascii_waterway_sections.h"
#include "objects/commitment/commit_groups.h"
#include "objects/market/contracts.h"
#include "objects/market/markets.h"
#include "objects/tunnel/tunnel_constraints.h"
#include "records/commitment/commit_group.h"
#include "records/groups/discharge_group.h"
#include "records/market/contract.h"
#include "records/scenario.h"
#include "records/tunnel/flow_constraint.h"
#include "records/tunnel/interlock_constraint.h"

namespace {

enum class Flow { kGoOn, kEnd };

// The state of one read: the input and the gathered status and counts.
struct ModelRead {
  AsciiInput& input;
  int status = 0;
  int errors = 0;
  int warnings = 0;
  int refused_lines_gathered = 0;

  tarq_sys* sys() const { return input.sys(); }
  tarq_lib_system& lib() const { return *input.sys()->lib_system; }
};

bool ends_reading(int status) { return status != 0 && status != 2 && status != 3 && status != 4; }

// Gathers what one line's handler reported; reading ends on a status other
// than 0, 2, 3 and 4.
Flow gather(ModelRead& read, const BlockResult& result) {
  read.status = TARQ_worst_status(read.status, result.status);
  read.errors += result.errors;
  read.warnings += result.warnings;
  return ends_reading(result.status) ? Flow::kEnd : Flow::kGoOn;
}

Flow report_error(ModelRead& read, const std::string& text) {
  return gather(read, BlockResult{1, 0, TARQ_mess_print_mess(read.sys(), kMessageDiagnosisErrorText, text.c_str())});
}

// Over-long lines the input refused since the last look count as errors.
void gather_refused_lines(ModelRead& read) {
  const int refused = read.input.refused_lines() - read.refused_lines_gathered;
  if (refused == 0) return;
  read.refused_lines_gathered += refused;
  read.errors += refused;
  read.status = TARQ_worst_status(read.status, 4);
}

// A section of a legacy object other than "attributes" needs the object: the
// read ends at one that is not there.
Flow object_not_defined(ModelRead& read, const KeywordLine& line) {
  const std::string text = fmt::format("{:s} {:s} has not been properly defined before attribute {:s} was read.",
                                       line.keyword, line.name, line.code);
  read.errors += 1;
  read.status = TARQ_mess_print_mess(read.sys(), kMessageDiagnosisErrorText, text.c_str());
  return Flow::kEnd;
}

std::optional<std::size_t> find_or_create(ModelRead& read, std::string_view type_name, std::string_view name);

// The record of a section's object: made by the "attributes" section when it
// is not there; a section that needs the time axis reads nothing without it.
// Null when the section reads nothing; `flow` then says how the read goes on.
ObjectRecord* section_record(ModelRead& read, const KeywordLine& line, HKW_HYDCO kind, std::string_view type_name,
                             bool needs_axis, Flow& flow) {
  ObjectRecord* record = TARQ_find_object(read.sys(), line.name.c_str(), kind);
  if (record == nullptr && line.code != "attributes") {
    flow = object_not_defined(read, line);
    return nullptr;
  }
  BlockResult axis;
  if (needs_axis && !section_has_time_axis(read.sys(), axis)) {
    flow = gather(read, axis);
    return nullptr;
  }
  if (record == nullptr && find_or_create(read, type_name, line.name)) {
    record = TARQ_find_object(read.sys(), line.name.c_str(), kind);
  }
  if (record == nullptr) {
    flow = report_error(read, fmt::format("{:s} {:s} {:s}: the object could not be made.", line.keyword, line.code,
                                          line.name));
  }
  return record;
}

// A section of an object with a record, read by `reader` and gathered.
template <HKW_HYDCO kind, bool needs_axis, BlockResult (*reader)(AsciiInput&, ObjectRecord&, std::string_view)>
Flow record_section(ModelRead& read, const KeywordLine& line, std::string_view type_name) {
  Flow flow = Flow::kGoOn;
  ObjectRecord* record = section_record(read, line, kind, type_name, needs_axis, flow);
  return record != nullptr ? gather(read, reader(read.input, *record, line.code)) : flow;
}

Flow reservoir_section(ModelRead& read, const KeywordLine& line) {
  return record_section<HKW_RESERVOIR, true, TARQ_read_reservoir_section>(read, line, "reservoir");
}
Flow plant_section(ModelRead& read, const KeywordLine& line) {
  return record_section<HKW_PLANT, true, TARQ_read_plant_section>(read, line, "plant");
}
Flow gate_section(ModelRead& read, const KeywordLine& line) {
  return record_section<HKW_GATE, false, TARQ_read_gate_section>(read, line, "gate");
}
Flow tunnel_section(ModelRead& read, const KeywordLine& line) {
  return record_section<HKW_TUNNEL, false, TARQ_read_tunnel_section>(read, line, "tunnel");
}
Flow river_section(ModelRead& read, const KeywordLine& line) {
  return gather(read, TARQ_read_river_section(read.input, line.name, line.code));
}

void skip_section_data(ModelRead& read, const KeywordLine& line);

// Junctions, junction gates and creek intakes: an "attributes" block is
// gathered. A block of another data code is read only for an object that
// exists, and is not gathered; the line of a missing one is passed over with
// its data, so that no orphan object is made.
template <HKW_HYDCO kind, bool needs_axis,
          BlockResult (*reader)(AsciiInput&, ObjectRecord*, std::string_view, std::string_view)>
Flow junction_like_section(ModelRead& read, const KeywordLine& line) {
  ObjectRecord* record = TARQ_find_object(read.sys(), line.name.c_str(), kind);
  const bool attributes = line.code == "attributes";
  if (record == nullptr && !attributes) {
    skip_section_data(read, line);
    return Flow::kGoOn;
  }
  BlockResult axis;
  if (needs_axis && !section_has_time_axis(read.sys(), axis)) return gather(read, axis);
  const BlockResult result = reader(read.input, record, line.name, line.code);
  return attributes ? gather(read, result) : Flow::kGoOn;
}

Flow junction_section(ModelRead& read, const KeywordLine& line) {
  return junction_like_section<HKW_JUNCTION, true, TARQ_read_junction_section>(read, line);
}
Flow junction_gate_section(ModelRead& read, const KeywordLine& line) {
  return junction_like_section<HKW_JUNCTION_GATE, false, TARQ_read_junction_gate_section>(read, line);
}
Flow creek_intake_section(ModelRead& read, const KeywordLine& line) {
  return junction_like_section<HKW_CREEK_INTAKE, true, TARQ_read_creek_intake_section>(read, line);
}

// A unit section names its plant and unit numbers; a number below 1 or a
// plant that does not exist drops the line without a message (null).
ObjectRecord* plant_of_unit_line(ModelRead& read, const KeywordLine& line, std::initializer_list<int> numbers) {
  for (int number : numbers) {
    if (number < 1) return nullptr;
  }
  return TARQ_find_object(read.sys(), line.name.c_str(), HKW_PLANT);
}

int unit_number(const std::string& word) { return read_leading_int(word).value_or(0); }

Flow generator_section(ModelRead& read, const KeywordLine& line) {
  const int number = unit_number(line.name2);
  ObjectRecord* plant = plant_of_unit_line(read, line, {number});
  return plant != nullptr ? gather(read, TARQ_read_generator_section(read.input, *plant, line.code, number))
                          : Flow::kGoOn;
}
Flow needle_comb_section(ModelRead& read, const KeywordLine& line) {
  const int number = unit_number(line.name2);
  const int needle = unit_number(line.extra);
  ObjectRecord* plant = plant_of_unit_line(read, line, {number, needle});
  return plant != nullptr ? gather(read, TARQ_read_needle_comb_section(read.input, *plant, line.code, number, needle))
                          : Flow::kGoOn;
}
Flow pump_section(ModelRead& read, const KeywordLine& line) {
  const int number = unit_number(line.name2);
  ObjectRecord* plant = plant_of_unit_line(read, line, {number});
  return plant != nullptr ? gather(read, TARQ_read_pump_section(read.input, *plant, line.code, number)) : Flow::kGoOn;
}

// PLANT_OUTLET names the outlet by its second word.
Flow plant_outlet(ModelRead& read, const KeywordLine& line) {
  return gather(read, TARQ_read_plant_outlet_section(read.input, line.code));
}

// ---- Sections read here ----

Flow reserve_capability(ModelRead& read, const KeywordLine& line) {
  return gather(read, read_reserve_capability_section(read.input, line));
}

Flow drop_next_line(ModelRead& read, const KeywordLine& /*line*/) {
  read.input.next();
  return Flow::kGoOn;
}

Flow end_of_data(ModelRead& /*read*/, const KeywordLine& /*line*/) { return Flow::kEnd; }

Flow pressure_point(ModelRead& read, const KeywordLine& /*line*/) {
  TARQ_mess_print_mess(read.sys(), kMessageFutureDeprecation,
                       "The object type PRESSURE_POINT is deprecated and will cause an error in a future version");
  return Flow::kGoOn;
}

Flow lose_spill(ModelRead& read, const KeywordLine& /*line*/) {
  TARQ_mess_print_mess(read.sys(), kMessageDeprecation,
                       "The LOSE_SPILL functionality is deprecated and will cause an error in future versions");
  return Flow::kGoOn;
}

Flow disconnect(ModelRead& read, const KeywordLine& line) {
  BlockResult result;
  int unused = 0;
  result.status = TARQ_disconnect_by_keywords(read.sys(), line.code, line.name, line.name2, result.errors, unused);
  return gather(read, result);
}

Flow scenario(ModelRead& read, const KeywordLine& line) {
  TARQ_get_scenario(read.sys(), read_leading_int(line.name).value_or(0));
  return Flow::kGoOn;
}

std::optional<std::size_t> find_or_create(ModelRead& read, std::string_view type_name, std::string_view name) {
  tarq_lib_system& lib = read.lib();
  const std::optional<std::size_t> type = lib.FindObjectTypeIndex(type_name);
  if (!type) return std::nullopt;
  if (const std::optional<std::size_t> found = lib.FindObjectIndex(*type, name)) return found;
  return lib.CreateObject(type_name, name);
}

// INTERLOCK_CONSTRAINT: a switch time is the first number of the next line;
// without a line (or a number) nothing is stored.
Flow interlock_constraint(ModelRead& read, const KeywordLine& line) {
  tarq_interlock_constraint& constraint = *TARQ_interlock_constraint_create(*read.sys(), line.name);
  double tarq_interlock_constraint::*switch_time = nullptr;
  if (line.code == "forward_switch_time") switch_time = &tarq_interlock_constraint::forward_switch_time;
  if (line.code == "backward_switch_time") switch_time = &tarq_interlock_constraint::backward_switch_time;
  if (switch_time == nullptr) return Flow::kGoOn;
  const char* value_line = read.input.next();
  const std::optional<double> value = value_line == nullptr ? std::nullopt : read_leading_double(value_line);
  if (value) constraint.*switch_time = *value;
  return Flow::kGoOn;
}

// FLOW_CONSTRAINT: the series "min_flow" and "max_flow" as whole series. The
// type registers no attributes, so the block goes straight to its member. As
// with the interlock constraint, the block's counts are not gathered.
Flow flow_constraint(ModelRead& read, const KeywordLine& line) {
  tarq_flow_constraint& constraint = *TARQ_flow_constraint_create(*read.sys(), line.name);
  std::unique_ptr<TimeSeries> tarq_flow_constraint::*series = nullptr;
  if (line.code == "min_flow") series = &tarq_flow_constraint::min_flow;
  if (line.code == "max_flow") series = &tarq_flow_constraint::max_flow;
  if (series == nullptr) return Flow::kGoOn;
  read_txy_attribute(read.input, constraint.*series, false, false, 0);
  return Flow::kGoOn;
}

// A group section whose group is made when it is not there.
template <typename Group, BlockResult (*reader)(AsciiInput&, Group&, std::string_view)>
Flow group_section(ModelRead& read, const KeywordLine& line, std::string_view type_name) {
  auto* group = dynamic_cast<Group*>(TARQ_find_or_create_group(read.sys(), type_name, line.name));
  if (group == nullptr) {
    return report_error(read, fmt::format("{:s} {:s} {:s}: the group could not be made.", line.keyword, line.code,
                                          line.name));
  }
  return gather(read, reader(read.input, *group, line.code));
}

Flow commit_group(ModelRead& read, const KeywordLine& line) {
  return gather(read, TARQ_read_commit_group_section(read.input, *TARQ_commit_group_create(read.sys(), line.name),
                                                     line.code));
}
Flow discharge_group(ModelRead& read, const KeywordLine& line) {
  return group_section<tarq_discharge_group, TARQ_read_discharge_group_section>(read, line, "discharge_group");
}
Flow production_group(ModelRead& read, const KeywordLine& line) {
  return gather(read, TARQ_read_production_group_section(read.input, line.code, line.name));
}
Flow initial_state(ModelRead& read, const KeywordLine& line) {
  return gather(read, TARQ_read_initial_state_section(read.input, line.code));
}

Flow optimization(ModelRead& read, const KeywordLine& line) {
  return gather(read, TARQ_read_optimization_section(read.input, line));
}
Flow simulation(ModelRead& read, const KeywordLine& line) {
  return gather(read, TARQ_read_simulation_section(read.input, line));
}
Flow startres(ModelRead& read, const KeywordLine& line) {
  return gather(read, TARQ_read_startres_section(read.input, line));
}

// ---- Markets, contracts and the network ----

Flow market(ModelRead& read, const KeywordLine& line) {
  return gather(read, TARQ_read_market_section(read.input, line.code));
}

Flow multi_market(ModelRead& read, const KeywordLine& line) {
  TARQ_MULTI_MARKET* market = TARQ_market_create(read.sys(), line.name);
  return gather(read, BlockResult{0, 0, TARQ_read_multi_market_section(read.sys(), *market, line)});
}

Flow contract(ModelRead& read, const KeywordLine& line) {
  tarq_contract* contract = TARQ_contract_create(read.sys(), line.name);
  return gather(read, TARQ_read_contract_section(read.input, *contract, line.code));
}

// THERMAL_UNIT names the unit by its second word and the key by its third.
Flow thermal_unit(ModelRead& read, const KeywordLine& line) {
  return gather(read, TARQ_read_thermal_unit_section(read.input, line.code, line.name, line.name2));
}

Flow network(ModelRead& read, const KeywordLine& line) {
  return gather(read, TARQ_read_network_section(read.input, line.code, line.name));
}

// ---- Water values, name lists and restrictions ----

Flow cuts_old_format(ModelRead& read, const KeywordLine& /*line*/) {
  return gather(read, TARQ_read_cuts_old_format(read.input));
}

// The cut order reads the rest of the input and reports nothing.
Flow cut_order(ModelRead& read, const KeywordLine& /*line*/) {
  TARQ_read_cut_order(read.input);
  return Flow::kGoOn;
}

Flow ext_water_values(ModelRead& read, const KeywordLine& /*line*/) {
  return gather(read, TARQ_read_ext_water_values(read.input));
}

Flow name_list(ModelRead& read, const KeywordLine& line) {
  return gather(read, TARQ_read_reservoir_name_list(read.input, line.keyword));
}

Flow object_list(ModelRead& read, const KeywordLine& line) {
  BlockResult result;
  TARQ_read_ascii_object_list(read.input, line.code, nullptr, "", result);
  return gather(read, result);
}

Flow multi_object_data(ModelRead& read, const KeywordLine& line) {
  return gather(read, TARQ_read_ascii_multi_object_data(read.input, line));
}

Flow initial_instant_value(ModelRead& read, const KeywordLine& /*line*/) {
  return gather(read, TARQ_read_ascii_initial_instant_values(read.input));
}

// clang-format off
struct KeywordRowEntry {
  std::string_view keyword;
  Flow (*handle)(ModelRead&, const KeywordLine&);
  std::string_view end_marker;  // the line that ends the section's data, when it has one
};
constexpr KeywordRowEntry kKeywordTable[] = {
    {"SIZE",                           drop_next_line,       {}},
    {"/DATA",                          end_of_data,          {}},
    {"RESERVOIR",                      reservoir_section,    {}},
    {"RESERVOIR_PARAM",                reservoir_section,    {}},
    {"PLANT",                          plant_section,        {}},
    {"PLANT_PARAM",                    plant_section,        {}},
    {"GENERATOR",                      generator_section,    {}},
    {"GENERATOR_PARAM",                generator_section,    {}},
    {"NEEDLE_COMB",                    needle_comb_section,  {}},
    {"ZONE",                           needle_comb_section,  {}},
    {"PUMP",                           pump_section,         {}},
    {"GATE",                           gate_section,         {}},
    {"GATE_PARAM",                     gate_section,         {}},
    {"JUNCTION",                       junction_section,     {}},
    {"TUNNEL",                         tunnel_section,       {}},
    {"INTERLOCK_CONSTRAINT",           interlock_constraint, {}},
    {"FLOW_CONSTRAINT",                flow_constraint,      {}},
    {"JUNCTION_GATE",                  junction_gate_section, {}},
    {"CREEK_INTAKE",                   creek_intake_section, {}},
    {"PRESSURE_POINT",                 pressure_point,       {}},
    {"DISCONNECT",                     disconnect,           {}},
    {"THERMAL_UNIT",                   thermal_unit,         {}},
    {"MARKET",                         market,               {}},
    {"MULTI_MARKET",                   multi_market,         {}},
    {"CONTRACT",                       contract,             {}},
    {"NETWORK",                        network,              {}},
    {"PLANT_OUTLET",                   plant_outlet,         {}},
    {"OPTIMIZATION",                   optimization,         {}},
    {"GLOBAL_SETTINGS",                optimization,         {}},
    {"SIMULATION",                     simulation,           {}},
    {"STARTRES",                       startres,             {}},
    {"TARQ_WATER_VALUES",              cuts_old_format,      {}},
    {"CUTORDER",                       cut_order,            {}},
    {"TARQ_EXT_WATER_VALUES",          ext_water_values,     {}},
    {"LOSE_SPILL",                     lose_spill,           {}},
    {"NAMELIST",                       name_list,            {}},
    {"NAMELIST_HKW",                   name_list,            {}},
    {"COMMIT_GROUP",                   commit_group,         {}},
    {"DISCHARGE_GROUP",                discharge_group,      {}},
    {"PRODUCTION_GROUP",               production_group,     {}},
    {"PLANT_GROUP",                    production_group,     {}},
    {"SCENARIO",                       scenario,             {}},
    {"INITIAL_STATE",                  initial_state,        {}},
    {"MULTI_OBJECT_DATA",              multi_object_data,    "/MULTI_OBJECT_DATA"},
    {"OBJECT_LIST",                    object_list,          "/OBJECT_LIST"},
    {"INITIAL_INSTANT_VALUE",          initial_instant_value, "/INITIAL_INSTANT_VALUE"},
    {"RIVER",                          river_section,        {}},
    {"GEN_RESERVE_CAPABILITY",         reserve_capability,   {}},
    {"PUMP_RESERVE_CAPABILITY",        reserve_capability,   {}},
    {"PLANT_RESERVE_CAPABILITY",       reserve_capability,   {}},
    {"NEEDLE_COMB_RESERVE_CAPABILITY", reserve_capability,   {}},
};
// clang-format on

const KeywordRowEntry* keyword_row(std::string_view keyword) {
  for (const KeywordRowEntry& row : kKeywordTable) {
    if (row.keyword == keyword) return &row;
  }
  return nullptr;
}

Flow unknown_keyword(ModelRead& read, const KeywordLine& line) {
  const std::string text = fmt::format("{:s} {:s} {:s}", line.keyword, line.code, line.name);
  return gather(read, BlockResult{0, 1, TARQ_mess_print_mess(read.sys(), kMessageUnknownData, text.c_str())});
}

// ---- Lines that are not read: their data is passed over ----

bool is_keyword_line(ModelRead& read, std::string_view text) { return TARQ_is_ascii_keyword_line(read.sys(), text); }

// Reads past the data of a line that is not read: an attribute's value by its
// data type, a section up to its end line or up to the next keyword line, so
// that none of it is read as keyword lines of its own.
void skip_section_data(ModelRead& read, const KeywordLine& line) {
  if (line.code != "attributes" && skip_attribute_value(read.input, line)) return;
  const KeywordRowEntry* row = keyword_row(line.keyword);
  const std::string_view end_marker = row != nullptr ? row->end_marker : std::string_view();
  for (const char* text = read.input.next(); text != nullptr; text = read.input.next()) {
    if (!end_marker.empty()) {
      const std::vector<std::string_view> words = split_words(text, kBlankSeparators);
      if (!words.empty() && words.front() == end_marker) return;
    } else if (is_keyword_line(read, text)) {
      read.input.unread();
      return;
    }
  }
}

// ---- One keyword line ----

Flow connect(ModelRead& read, const KeywordLine& line) {
  BlockResult result;
  result.status = TARQ_connect_by_keywords(read.sys(), line.code, line.name, line.name2, result.errors, result.warnings);
  // A pump side written as the reservoir's partner is tried as its plant.
  std::string_view retry;
  if (line.code == "RESERVOIR/PUMP") retry = "PLANT/RESERVOIR";
  if (line.code == "PUMP/RESERVOIR") retry = "RESERVOIR/PLANT";
  std::string_view code = line.code;
  std::string_view from = line.name;
  std::string_view to = line.name2;
  if (result.status == 5 && !retry.empty()) {
    result = BlockResult{};
    code = retry;
    std::swap(from, to);
    result.status = TARQ_connect_by_keywords(read.sys(), code, from, to, result.errors, result.warnings);
  }
  if (ends_reading(result.status)) {
    // The reading ends here: the message says where and why.
    const std::string text =
        fmt::format("CONNECT {:s} {:s} {:s} in line {:d}: {:s}. The lines after it are not read.", line.code,
                    line.name, line.name2, read.input.line_number(),
                    TARQ_connect_refusal_reason(read.sys(), code, from, to));
    result.status =
        TARQ_worst_status(result.status, TARQ_mess_print_mess(read.sys(), kMessageDiagnosisErrorText, text.c_str()));
  }
  return gather(read, result);
}

// The schedule of a junction gate that does not exist is read and dropped.
bool drops_junction_gate_schedule(ModelRead& read, const KeywordLine& line) {
  if (line.keyword != "JUNCTION_GATE" || line.code != "schedule") return false;
  if (ascii_find_object(read.sys(), line.keyword, line.name, false, line.name2, line.extra, false)) return false;
  std::unique_ptr<TimeSeries> dropped;
  read_txy_attribute(read.input, dropped, false, line.number.has_value(), line.number.value_or(0));
  return true;
}

// An attribute line whose value was read but not stored ends there: what it
// read is not read again as sections.
Flow refused_attribute_line(ModelRead& read, const KeywordLine& line, const BlockResult& counts) {
  if (counts.errors > 0 || counts.warnings > 0 || read.input.refused()) return gather(read, counts);
  return report_error(read, fmt::format("{:s} {:s} {:s}: the value that follows could not be read or stored.",
                                        line.keyword, line.code, line.name));
}

Flow handle_line(ModelRead& read, const KeywordLine& line) {
  if (const std::optional<std::string> word = overlong_word(line)) {
    const Flow flow = report_error(read, fmt::format("{:s} {:s}: the word {:.40s}... is longer than {:d} characters; "
                                                     "the line and its data are not read.",
                                                     line.keyword, line.code, *word, kLongestObjectName));
    skip_section_data(read, line);
    return flow;
  }
  if (TARQ_is_ignored_data(read.sys(), line.keyword, line.code, line.name, line.name2)) {
    skip_section_data(read, line);
    return Flow::kGoOn;
  }
  if (line.keyword == "CONNECT") return connect(read, line);
  if (line.code == "declaration") {
    ascii_declare_object(read.sys(), line.keyword, line.name);
    return Flow::kGoOn;
  }
  // A capability's reserve type keeps the first word of its value line,
  // upper-cased, which the attribute-line reader would not.
  if (TARQ_is_reserve_type_line(line)) return reserve_capability(read, line);
  if (line.code != "attributes") {
    if (drops_junction_gate_schedule(read, line)) return Flow::kGoOn;
    const AttributeLineResult attribute = read_attribute_line(read.input, line);
    if (attribute.outcome == AttributeLineOutcome::kTaken) return Flow::kGoOn;
    if (attribute.outcome == AttributeLineOutcome::kRefused) return refused_attribute_line(read, line, attribute.counts);
  }
  const KeywordRowEntry* row = keyword_row(line.keyword);
  return row != nullptr ? row->handle(read, line) : unknown_keyword(read, line);
}

}  // namespace

bool TARQ_is_ascii_keyword_line(tarq_sys* sys, std::string_view line) {
  const std::vector<std::string_view> words = split_words(line, kBlankSeparators);
  if (words.empty()) return false;
  const std::string_view first = words.front();
  if (first == "CONNECT" || keyword_row(first) != nullptr) return true;
  return sys->lib_system->FindObjectTypeIndex(ascii_type_name(first)).has_value();
}

int TARQ_read_ascii_model(tarq_sys* sys, std::FILE* file, int& errors, int& warnings) {
  errors = 0;
  warnings = 0;
  // The sections write into the objects directly: a model read or added is
  // a changed model whatever it holds.
  sys->model_changed = 1;
  AsciiInput input(sys, file);
  ModelRead read{input};
  for (const char* text = input.next(); text != nullptr; text = input.next()) {
    // A refused line was reported when it was read; the next line is a
    // keyword line of its own.
    if (input.refused()) {
      gather_refused_lines(read);
      continue;
    }
    const KeywordLine line = split_keyword_line(text);
    const Flow flow = handle_line(read, line);
    gather_refused_lines(read);
    if (flow == Flow::kEnd) break;
  }
  gather_refused_lines(read);
  errors = read.errors;
  warnings = read.warnings;
  return read.status;
}
