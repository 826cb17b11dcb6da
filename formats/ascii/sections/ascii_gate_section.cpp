// The GATE section: the attributes line, the slack flag, ramping limits and
// their flags, discharge-group membership and the linear volume relation.
#include <algorithm>
#include <memory>
#include <string>

#include <fmt/core.h>

#include "core/object_record.h"
#include "core/values/time_series.h"
#include "formats/ascii/reading/ascii_input.h"
#include "formats/ascii/reading/ascii_section_support.h"
#include "formats/ascii/sections/ascii_waterway_sections.h"
#include "records/gate/gate.h"
#include "records/groups/discharge_group.h"

namespace {

constexpr const char* kKindWord = "Gate";

using GateBlock = SectionBlock<tarq_gate>;

// A series block of the gate: its counts and status are taken over, and a
// status of 2, 3 or 4 counts one more error.
void add_series_block(GateBlock& block, const BlockResult& read) {
  add_block_result(block.result, read);
  if (read.status == 2 || read.status == 3 || read.status == 4) ++block.result.errors;
}

// Ramping series are scenario-dependent when the model has scenarios.
std::unique_ptr<TimeSeries> read_ramping_series(GateBlock& block) {
  std::unique_ptr<TimeSeries> series;
  add_series_block(block, read_txy_attribute(block.input, series, false, true, 0));
  return series;
}

void read_attributes(GateBlock& block) {
  const char* line = next_block_line(block.input);
  if (line == nullptr) return;
  tarq_gate& gate = block.object;
  int parallel_gates = 0;  // written as 1; the gate has no use for it
  scan_line_fields(line, {&gate.id, &gate.water_course, &gate.type, &gate.time_delay, &parallel_gates, &gate.add_slack,
                     &gate.max_discharge});
}

void read_slack_flag(GateBlock& block) { read_flag_line(block.input, block.object.add_slack); }

// One series limits both directions.
void read_ramping(GateBlock& block) {
  std::unique_ptr<TimeSeries> series = read_ramping_series(block);
  if (!series) return;
  tarq_gate& gate = block.object;
  store_ramping_series({gate.ramping_up, gate.ramping_up_flag, gate.ramping_down, gate.ramping_down_flag},
                       RampSide::kBoth, std::move(series));
}

// A flag series cannot leave values unset: such a series is not used.
void read_ramping_flag(GateBlock& block) {
  std::unique_ptr<TimeSeries> flags = read_ramping_series(block);
  if (!flags || report_unset_values(block.sys(), *flags, "ramping_flag") != 0) return;
  tarq_gate& gate = block.object;
  gate.ramping_down_flag = std::make_unique<TimeSeries>(*flags);
  gate.ramping_up_flag = std::move(flags);
}

// The first value of the block names the group; the gate joins it once.
void read_discharge_group(GateBlock& block) {
  std::unique_ptr<TimeSeries> series;
  add_block_result(block.result, read_txy_attribute(block.input, series, false, false, 0));
  // No series read names the group "0".
  const std::string group_name = series && series->point_count() > 0 ? group_name_of_first_value(*series) : "0";
  auto* group = dynamic_cast<tarq_discharge_group*>(find_or_create_object(block.sys(), "discharge_group", group_name));
  if (group == nullptr) {
    section_error(block.sys(),
                  fmt::format("Gate {:s}: the discharge group {:s} could not be made.", block.name, group_name),
                  block.result);
    return;
  }
  ObjectRecord* record = block.object.record;
  if (std::find(group->gates.begin(), group->gates.end(), record) != group->gates.end()) return;
  group->gates.push_back(record);
  connect_applied(block.sys(), &block.object, group);
}

void read_linear_relation(GateBlock& block) {
  const char* line = next_block_line(block.input);
  if (line != nullptr) scan_line_fields(line, {&block.object.lin_rel_a, &block.object.lin_rel_b});
}

// clang-format off
constexpr DataCodeRow<GateBlock> kDataCodes[] = {
    {"attributes",      read_attributes},
    {"slackflag",       read_slack_flag},
    {"ramping",         read_ramping},
    {"ramping_flag",    read_ramping_flag},
    {"discharge_group", read_discharge_group},
    {"linear_relation", read_linear_relation},
};
// clang-format on

}  // namespace

BlockResult TARQ_read_gate_section(AsciiInput& input, ObjectRecord& record, std::string_view code) {
  return read_section_block<tarq_gate>(input, record.object, record.name, code, kKindWord, kDataCodes);
}
