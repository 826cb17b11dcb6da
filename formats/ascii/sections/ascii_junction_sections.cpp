// The JUNCTION and JUNCTION_GATE sections. Both attributes blocks are a line
// whose third number counts the inputs (branches), followed by one loss
// factor per input over as many lines as needed.
#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include <fmt/core.h>

#include "core/messages/messages.h"
#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "formats/ascii/reading/ascii_input.h"
#include "formats/ascii/reading/ascii_section_support.h"
#include "formats/ascii/sections/ascii_waterway_sections.h"
#include "records/junction/junction.h"
#include "records/junction/junction_gate.h"

namespace {

// What the two attributes blocks name differently.
struct CountedKind {
  std::string_view type_name;
  std::string_view kind_word;
  std::string_view counted;  // what the count counts
};
constexpr CountedKind kJunction{"junction", "Junction", "inputs"};
constexpr CountedKind kJunctionGate{"junction_gate", "Junction_Gate", "branches"};
// A junction gate keeps room for three loss factors besides its branches'.
constexpr int kJunctionGateSpareFactors = 3;

// The count in the third field of the line, when the line reaches it.
std::optional<int> count_field(std::string_view line) {
  int id = 0;
  int type = 0;
  int count = 0;
  if (scan_line_fields(line, {&id, &type, &count}) < 3) return std::nullopt;
  return count;
}

// A count outside 0 to 15 refuses the whole block before anything changes:
// message 3535 naming the object and the count; the loss-factor lines are
// read past.
bool count_refused(AsciiInput& input, std::string_view line, const CountedKind& kind, std::string_view name,
                   BlockResult& result) {
  const std::optional<int> count = count_field(line);
  if (!count || (*count >= 0 && *count <= kMostJunctionInputs)) return false;
  section_error(input.sys(),
                fmt::format("{:s} {:s}: {:d} {:s} given, a number from 0 to {:d} is allowed; the attributes block "
                            "is not read.",
                            kind.kind_word, name, *count, kind.counted, kMostJunctionInputs),
                result);
  skip_number_lines(input);
  return true;
}

// The first `count` entries of the loss factors, never more than there are.
std::span<double> first_factors(std::span<double> factors, int count) {
  return factors.first(std::min(factors.size(), static_cast<std::size_t>(std::max(count, 0))));
}

// The junction takes the line's fields; its inputs get their flow series.
std::span<double> apply_junction_line(tarq_sys* sys, tarq_junction& junction, std::string_view line) {
  junction.junc_slack = 1;
  scan_line_fields(line, {&junction.id, &junction.type, &junction.num_inputs, &junction.altitude, &junction.junc_slack});
  TARQ_junction_make_input_flows(*sys, junction);
  return first_factors(junction.loss_factors, junction.num_inputs);
}

// The junction gate takes the line's fields; its loss factors start again
// from zeros.
std::span<double> apply_junction_gate_line(tarq_sys* /*sys*/, tarq_junction_gate& gate, std::string_view line) {
  gate.add_slack = 1;
  scan_line_fields(line, {&gate.id, &gate.type, &gate.branch_count, &gate.height_1, &gate.add_slack});
  gate.loss_factors.assign(static_cast<std::size_t>(std::max(gate.branch_count, 0) + kJunctionGateSpareFactors),
                           0.0);
  return first_factors(gate.loss_factors, gate.branch_count);
}

// Reads an attributes block into the object of the record, or into a new
// object made once the line has been accepted; an existing object is
// updated in place.
template <typename Object>
BlockResult read_counted_attributes(AsciiInput& input, ObjectRecord* record, std::string_view name,
                                    const CountedKind& kind,
                                    std::span<double> (*apply)(tarq_sys*, Object&, std::string_view)) {
  BlockResult result;
  const char* text = next_block_line(input);
  if (text == nullptr) {
    report_missing_line(input, fmt::format("{:s} {:s} attributes", kind.kind_word, name), "the attributes line", result);
    return result;
  }
  const std::string line(text);
  if (count_refused(input, line, kind, name, result)) return result;
  tarq_sys* sys = input.sys();
  CoreObject* object = record != nullptr ? record->object : find_or_create_object(sys, kind.type_name, name);
  auto* typed = dynamic_cast<Object*>(object);
  if (typed == nullptr) {
    section_error(sys, fmt::format("{:s} {:s}: the object could not be made.", kind.kind_word, name), result);
    return result;
  }
  const std::span<double> factors = apply(sys, *typed, line);
  const int read = read_number_list(input, factors);
  if (read < static_cast<int>(factors.size())) {
    report_short_block(input, fmt::format("{:s} {:s} attributes", kind.kind_word, name),
                       static_cast<int>(factors.size()), "loss factors", read, result);
  }
  return result;
}

// ---- The junction's other data codes ----

using JunctionBlock = SectionBlock<tarq_junction>;

void read_junction_slack_flag(JunctionBlock& block) { read_flag_line(block.input, block.object.junc_slack); }

// A segmentation with unset values is not used; the block's own status is
// not taken over.
void read_pressure_balance_segmentation(JunctionBlock& block) {
  std::unique_ptr<TimeSeries> series;
  read_series_counting(block.input, series, block.result);
  if (!series) return;
  const int kind = report_unset_values(block.sys(), *series, "junction pressure_balance_segmentation");
  if (kind != 0) {
    block.result.status = TARQ_worst_status(block.result.status, kind);
    return;
  }
  block.object.pressure_balance_segmentation = std::move(series);
}

// clang-format off
constexpr DataCodeRow<JunctionBlock> kJunctionCodes[] = {
    {"slackflag",                     read_junction_slack_flag},
    {"pressure_balance_segmentation", read_pressure_balance_segmentation},
};
// clang-format on

}  // namespace

BlockResult TARQ_read_junction_section(AsciiInput& input, ObjectRecord* record, std::string_view name,
                                       std::string_view code) {
  if (code == "attributes") return read_counted_attributes<tarq_junction>(input, record, name, kJunction,
                                                                          apply_junction_line);
  return read_section_block<tarq_junction>(input, record != nullptr ? record->object : nullptr, name, code,
                                          kJunction.kind_word, kJunctionCodes);
}

BlockResult TARQ_read_junction_gate_section(AsciiInput& input, ObjectRecord* record, std::string_view name,
                                            std::string_view code) {
  if (code == "attributes") {
    return read_counted_attributes<tarq_junction_gate>(input, record, name, kJunctionGate, apply_junction_gate_line);
  }
  BlockResult result;
  if (record != nullptr) section_unknown_data(input.sys(), kJunctionGate.kind_word, name, code, result);
  return result;
}
