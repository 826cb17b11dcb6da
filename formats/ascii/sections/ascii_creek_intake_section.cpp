// The CREEK_INTAKE section. A creek intake feeds the tunnel system through a
// junction of its own name, its first output, which the section makes the
// first time it reads a block for the creek intake; the attributes line
// carries that junction's two loss factors.
#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/core.h>

#include "api/record_links.h"
#include "api/tarq_lib_system.h"
#include "core/connections/object_tables.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "formats/ascii/reading/ascii_input.h"
#include "formats/ascii/reading/ascii_section_support.h"
#include "formats/ascii/sections/ascii_waterway_sections.h"
#include "records/junction/creek_intake.h"
#include "records/junction/junction.h"
#include "records/reservoir/reservoir.h"

namespace {

constexpr const char* kKindWord = "Creek_Intake";
// The creek intake sits in its junction's second input slot; the first is
// kept for the reservoir above.
constexpr int kCreekInputSlot = 1;
constexpr int kCreekJunctionInputs = 2;
constexpr double kPercent = 0.01;

// What a block of the section reads into: the creek intake and its junction.
struct CreekWithJunction {
  tarq_creek_intake& creek;
  tarq_junction& junction;
};
using CreekBlock = SectionBlock<CreekWithJunction>;

// A new junction of the creek intake's name becomes its first output, with
// the creek intake as the junction's only input so far.
ObjectRecord* make_creek_junction(tarq_sys* sys, ObjectRecord& creek) {
  tarq_lib_system& lib = *sys->lib_system;
  const std::optional<std::size_t> index = lib.CreateObject("junction", creek.name);
  ObjectRecord* junction = index ? lib.objects[*index]->record : nullptr;
  if (junction == nullptr) return nullptr;
  creek.outputs[0] = junction;
  ++creek.n_outputs;
  creek.unlinked = 0;
  junction->inputs[kCreekInputSlot] = &creek;
  junction->n_inputs = 1;
  junction->unlinked = 0;
  return junction;
}

tarq_junction* creek_junction(tarq_sys* sys, ObjectRecord& creek) {
  ObjectRecord* junction = creek.outputs[0] != nullptr ? creek.outputs[0] : make_creek_junction(sys, creek);
  return junction != nullptr ? dynamic_cast<tarq_junction*>(junction->object) : nullptr;
}

// "%d %lf %lf %lf": id, the junction's two loss factors, net head.
void read_attributes(CreekBlock& block) {
  const char* line = next_block_line(block.input);
  if (line == nullptr) return;
  tarq_creek_intake& creek = block.object.creek;
  tarq_junction& junction = block.object.junction;
  creek.index = 0;
  scan_line_fields(line, {&creek.id, &junction.loss_factors[0], &junction.loss_factors[1], &creek.net_head});
  junction.num_inputs = kCreekJunctionInputs;
  junction.junc_slack = 0;
  TARQ_junction_make_input_flows(*block.sys(), junction);
  if (junction.loss_factors[0] > 0.0 && junction.loss_factors[1] > 0.0) return;
  const std::string name(block.name);
  count_message(block.result, TARQ_mess_print_mess(block.sys(), kMessageCreekLossCoefficient, name.c_str()), true);
}

// Every value of the copy becomes the share of the reservoir's, never below 0.
std::unique_ptr<TimeSeries> share_of(const TimeSeries& inflow, double percent) {
  auto share = std::make_unique<TimeSeries>(inflow);
  for (int row = 0; row < share->scenario_count(); ++row) {
    for (double& value : share->scenario_values(row)) value = std::max(0.0, percent * kPercent * value);
  }
  return share;
}

// "%s %lf %lf": the reservoir whose inflow the creek takes a share of, the
// share in percent, the creek intake's capacity.
void read_inflow_percent(CreekBlock& block) {
  const char* line = next_block_line(block.input);
  if (line == nullptr) return;
  const std::vector<std::string_view> words = split_words(line, kBlankSeparators);
  if (words.empty()) return;
  const std::string reservoir_name(words.front());
  double percent = 0.0;
  scan_word_fields(std::span(words).subspan(1), {&percent, &block.object.creek.max_inflow});
  ObjectRecord* record = TARQ_find_object(block.sys(), reservoir_name.c_str(), HKW_RESERVOIR);
  auto* reservoir = record != nullptr ? dynamic_cast<tarq_reservoir*>(record->object) : nullptr;
  if (reservoir != nullptr && reservoir->inflow) {
    block.object.creek.inflow = share_of(*reservoir->inflow, percent);
    return;
  }
  const std::string name(block.name);
  count_message(
      block.result,
      TARQ_mess_print_mess(block.sys(), kMessageCreekReservoirInflowMissing, name.c_str(), reservoir_name.c_str()),
      false);
}

// A flag series with unset values is not used.
void read_overflow_cost_flag(CreekBlock& block) {
  std::unique_ptr<TimeSeries> flags;
  const int status = read_series_counting(block.input, flags, block.result);
  if (!flags) return;
  const int kind = report_unset_values(block.sys(), *flags, "creek_intake_overflow_cost_flag");
  if (kind != 0) {
    ++block.result.warnings;
    block.result.status = TARQ_worst_status(block.result.status, kind);
    return;
  }
  block.result.status = TARQ_worst_status(block.result.status, status);
  block.object.creek.overflow_cost_flag = std::move(flags);
}

// clang-format off
constexpr DataCodeRow<CreekBlock> kDataCodes[] = {
    {"attributes",         read_attributes},
    {"inflow_percent",     read_inflow_percent},
    {"overflow_cost_flag", read_overflow_cost_flag},
};
// clang-format on

}  // namespace

BlockResult TARQ_read_creek_intake_section(AsciiInput& input, ObjectRecord* record, std::string_view name,
                                           std::string_view code) {
  BlockResult result;
  tarq_sys* sys = input.sys();
  if (record == nullptr) {
    if (code != "attributes") return result;
    record = TARQ_record_of(find_or_create_object(sys, "creek_intake", name));
  }
  auto* creek = record != nullptr ? dynamic_cast<tarq_creek_intake*>(record->object) : nullptr;
  tarq_junction* junction = creek != nullptr ? creek_junction(sys, *record) : nullptr;
  if (junction == nullptr) {
    section_error(sys, fmt::format("CREEK_INTAKE {:s} {:s}: the creek intake or its junction could not be made.",
                                   code, name),
                  result);
    return result;
  }
  CreekWithJunction both{*creek, *junction};
  CreekBlock block{input, both, name};
  if (!read_data_code(kDataCodes, code, block)) section_unknown_data(sys, kKindWord, name, code, block.result);
  return block.result;
}
