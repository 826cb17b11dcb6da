/*
 * Writes gates, junctions, junction gates, tunnels, rivers and creek intakes as save-case
 * sections, one object per call. Each entry function casts the object to its kind and returns
 * without output when the cast fails, then prints the attributes and what hangs on them. Gates,
 * junctions and junction gates are reached through an object record and printed wholly by the
 * functions here. Tunnels, rivers and creek intakes come as an object entry, and their sections
 * end with a call that adds the object's attribute lines. Text goes out in call order, and nothing
 * is kept between calls.
 */
#include "formats/ascii/writing/ascii_waterway_writers.h"

#include <algorithm>
#include <span>

#include "api/object_entry.h"
#include "api/tarq_lib_system.h"
#include "core/object_record.h"
#include "core/values/not_given.h"
#include "core/values/printed_figure.h"
#include "formats/ascii/reading/ascii_section_items.h"
#include "formats/ascii/writing/ascii_fixed_figure.h"
#include "formats/ascii/writing/ascii_model_writer.h"
#include "formats/ascii/writing/ascii_object_lines_writer.h"
#include "records/gate/gate.h"
#include "records/junction/creek_intake.h"
#include "records/junction/junction.h"
#include "records/junction/junction_gate.h"
#include "records/river/river.h"
#include "records/tunnel/tunnel.h"

namespace {

using Gate = tarq_gate;

// clang-format off
constexpr SectionItem<Gate> kLimitItems[] = {
    {.code = "shape_discharge", .curve  = &Gate::shape_discharge},
    {.code = "max_flow",        .series = &Gate::max_flow},
    {.code = "max_flow_flag",   .series = &Gate::max_flow_flag},
    {.code = "min_flow",        .series = &Gate::min_flow},
    {.code = "min_flow_flag",   .series = &Gate::min_flow_flag},
};
// The gate's items are split over two tables because the discharge functions and the schedule are
// written between them. A row moved from one table to the other changes its place in the file.
constexpr SectionItem<Gate> kCostItems[] = {
    {.code = "discharge_fee",           .series = &Gate::discharge_fee},
    {.code = "discharge_fee_flag",      .series = &Gate::discharge_fee_flag},
    {.code = "min_q_penalty_flag",      .series = &Gate::min_q_penalty_flag},
    {.code = "max_q_penalty_flag",      .series = &Gate::max_q_penalty_flag},
    {.code = "setting",                 .series = &Gate::setting},
    {.code = "setting_flag",            .series = &Gate::setting_flag},
    {.code = "min_q_penalty_cost",      .series = &Gate::min_q_penalty_cost},
    {.code = "min_q_penalty_cost_flag", .series = &Gate::min_q_penalty_cost_flag},
    {.code = "max_q_penalty_cost",      .series = &Gate::max_q_penalty_cost},
    {.code = "max_q_penalty_cost_flag", .series = &Gate::max_q_penalty_cost_flag},
    {.code = "ramping_up",              .series = &Gate::ramping_up},
    {.code = "ramping_up_flag",         .series = &Gate::ramping_up_flag},
    {.code = "ramping_down",            .series = &Gate::ramping_down},
    {.code = "ramping_down_flag",       .series = &Gate::ramping_down_flag},
};
// clang-format on

// The loss factors the attributes block reads: one per input.
std::span<const double> counted_factors(std::span<const double> factors, int count) {
  // Asking a span for more elements than it has is undefined behaviour, so the count is held
  // within the array. With 4 factors, a count of 3 gives 3, a count of 6 gives 4 and a negative
  // count gives none.
  return factors.first(
      static_cast<std::size_t>(std::clamp(count, 0, static_cast<int>(factors.size()))));
}

// The reader takes seven numbers; the fifth (parallel gates) is always 1 and
// not used, the seventh is the maximum discharge.
void write_gate_attributes(const SectionHead& head, const Gate& gate) {
  const char* s = head.separator;
  TARQ_fprintf(head.file, "GATE%sattributes%s%s%s\n", s, s, head.name.c_str(), s);
  TARQ_fprintf(head.file, "#Id;Water_course;Type;Time_delay;Num_parallell_gates;Gate_slack;Max_discharge;\n");
  TARQ_fprintf(head.file, "%6d%s%6d%s%6d%s%6d%s%6d%s%6d%s%s%s\n", gate.id, s, gate.water_course, s, gate.type, s,
               gate.time_delay, s, 1, s, gate.add_slack, s, ascii_fixed_figure(gate.max_discharge).c_str(), s);
}

void write_discharge_functions(const SectionHead& head, const Gate& gate) {
  TARQ_fprintf(head.file, "\n");
  // Null covers both a gate without a function set and a set without discharge functions; the
  // blank line above is then all that is written. The set keeps ownership of the curves, and the
  // raw pointer just borrows them.
  const XYN* functions = gate.function_set ? gate.function_set->discharge_functions.get() : nullptr;
  if (functions == nullptr) return;
  for (int i = 0; i < functions->size(); ++i) {
    const char* s = head.separator;
    // The number after the name is 1 for each curve, not the curve's index, so three curves give
    // three functions lines with the same key, each followed by its own block.
    TARQ_fprintf(head.file, "GATE%sfunctions%s%s%s%6d%s\n", s, s, head.name.c_str(), s, 1, s);
    write_xy_block(head.file, functions->curve(i), s);
  }
}

// Without a number after the name: a number there would be read as the
// scenario of the series.
void write_schedule(const SectionHead& head, const Gate& gate) {
  if (!gate.function_set) return;
  if (gate.function_set->schedule) write_series_item(head, "schedule", *gate.function_set->schedule);
  if (gate.function_set->schedule_flag) write_series_item(head, "schedule_flag", *gate.function_set->schedule_flag);
}

void write_junction_gate(const ObjectRecord& record, const tarq_junction_gate& gate, std::FILE* file, const char* s,
                         int scenario) {
  const std::string name = section_name(record.name);
  TARQ_fprintf(file, "JUNCTION_GATE%sattributes%s%s\n", s, s, name.c_str());
  TARQ_fprintf(file, "#Id%sType%sNum_inputs%sAltitude%sJunc_slack%s\n", s, s, s, s, s);
  // The reader's fifth number is the slack flag.
  TARQ_fprintf(file, "%6d%s%6d%s%6d%s%s%s%6d%s\n", gate.id, s, gate.type, s, gate.branch_count, s,
               ascii_fixed_figure(gate.height_1, 10, 2).c_str(), s, gate.add_slack, s);
  TARQ_fprintf(file, "#Tunnel loss%s\n", s);
  for (const double factor : counted_factors(gate.loss_factors, gate.branch_count)) {
    TARQ_fprintf(file, "%s%s", ascii_fixed_figure(factor, 10, 6).c_str(), s);
  }
  TARQ_fprintf(file, "\n\n");
  // The scenario matters just for this part; the attributes and loss factors above are the same
  // for every scenario. Without a schedule the section ends at the blank line.
  if (gate.schedule) {
    TARQ_fprintf(file, "JUNCTION_GATE%s schedule%s%s%s\n", s, s, name.c_str(), s);
    write_txy_block(file, *gate.schedule, s, scenario);
  }
}

// The junction a creek intake's section made, when it still feeds it.
const tarq_junction* own_junction(const ObjectEntry& entry) {
  // Only the first output counts, and it must bear the intake's own name. An intake A whose first
  // output is junction A gets that junction; if the first output is named B, or is not a junction,
  // the answer is null and the caller has to write the intake another way.
  const ObjectRecord* output = entry.record != nullptr ? entry.record->outputs[0] : nullptr;
  if (output == nullptr || entry.name != output->name) return nullptr;
  return dynamic_cast<const tarq_junction*>(output->object);
}

// Numbers of an attributes line in full precision; the attribute lines
// after it carry the exact values as well.
std::string number_text(double value) { return ascii_number_text(17, value, kValueNotGiven); }

}  // namespace

void TARQ_write_gate_section(const ObjectRecord* record, std::FILE* file, const char* separator, int scenario) {
  const auto* gate = record != nullptr ? dynamic_cast<const Gate*>(record->object) : nullptr;
  if (gate == nullptr) return;
  // A gate is keyed by its name alone, so the unit number stays empty. The schedule lines rely on
  // this, as they are written from the same head.
  const SectionHead head{file, "GATE", section_name(record->name), separator, scenario, std::nullopt};
  write_gate_attributes(head, *gate);
  write_section_items<Gate>(head, *gate, kLimitItems);
  write_discharge_functions(head, *gate);
  write_schedule(head, *gate);
  write_section_items<Gate>(head, *gate, kCostItems);
}

void TARQ_write_junction_section(const ObjectRecord* record, std::FILE* file, const char* s) {
  const auto* junction = record != nullptr ? dynamic_cast<const tarq_junction*>(record->object) : nullptr;
  if (junction == nullptr) return;
  TARQ_fprintf(file, "JUNCTION%sattributes%s%s%s\n", s, s, section_name(record->name).c_str(), s);
  TARQ_fprintf(file, "#ID%sType%sNum_inputs%sAltitude%sJunc_slack%s\n", s, s, s, s, s);
  TARQ_fprintf(file, "%6d%s%6d%s%6d%s%s%s%6d%s\n", junction->id, s, junction->type, s, junction->num_inputs, s,
               ascii_fixed_figure(junction->altitude, 10, 2).c_str(), s, junction->junc_slack, s);
  // One factor a line with no separator, unlike the junction gate, which puts its factors on one
  // line. The limit is the same num_inputs that the Num_inputs column shows, so 3 inputs give 3
  // lines if the array holds that many.
  for (const double factor : counted_factors(junction->loss_factors, junction->num_inputs)) {
    TARQ_fprintf(file, "%s\n", ascii_fixed_figure(factor).c_str());
  }
}

void TARQ_write_junction_gate_section(const ObjectRecord* record, std::FILE* file, const char* separator,
                                      int scenario) {
  const auto* gate = record != nullptr ? dynamic_cast<const tarq_junction_gate*>(record->object) : nullptr;
  if (gate != nullptr) write_junction_gate(*record, *gate, file, separator, scenario);
}

void TARQ_write_tunnel_section(tarq_sys* sys, const ObjectEntry& entry, std::FILE* file, const char* s,
                               int scenario) {
  const auto* tunnel = dynamic_cast<const tarq_tunnel*>(entry.object);
  if (tunnel == nullptr) return;
  const SectionHead head{file, "TUNNEL", section_name(entry.name), s, scenario, std::nullopt};
  TARQ_fprintf(file, "TUNNEL%sattributes%s%s%s\n", s, s, head.name.c_str(), s);
  TARQ_fprintf(file, "#Loss_factor;Start_height;End_height;Diameter;Length;\n");
  // The values carry no names, so their order must stay that of the heading above, and a new
  // column has to be added to both.
  for (const double value :
       {tunnel->loss_factor, tunnel->start_height, tunnel->end_height, tunnel->diameter, tunnel->length}) {
    TARQ_fprintf(file, "%s%s", number_text(value).c_str(), s);
  }
  TARQ_fprintf(file, "\n");
  // Each of the two series is left out when the tunnel has none. The section word inflow takes its
  // values from own_inflow.
  if (tunnel->adjustment_allowed) write_series_item(head, "adjustment_allowed", *tunnel->adjustment_allowed);
  if (tunnel->own_inflow) write_series_item(head, "inflow", *tunnel->own_inflow);
  TARQ_write_attribute_lines(sys, file, entry);
}

void TARQ_write_river_section(tarq_sys* sys, const ObjectEntry& entry, std::FILE* file, const char* s) {
  const auto* river = dynamic_cast<const tarq_river*>(entry.object);
  if (river == nullptr) return;
  TARQ_fprintf(file, "RIVER%sattributes%s%s%s\n", s, s, section_name(entry.name).c_str(), s);
  TARQ_fprintf(file, "#Length;Upstream_elevation;Downstream_elevation;Time_delay;\n");
  // The Time_delay column takes time_delay_const. No series is written directly here, so the
  // function needs no scenario, unlike the tunnel's.
  for (const double value :
       {river->length, river->upstream_elevation, river->downstream_elevation, river->time_delay_const}) {
    TARQ_fprintf(file, "%s%s", number_text(value).c_str(), s);
  }
  TARQ_fprintf(file, "\n");
  TARQ_write_attribute_lines(sys, file, entry);
}

void TARQ_write_creek_intake_section(tarq_sys* sys, const ObjectEntry& entry, std::FILE* file, const char* s) {
  const auto* creek = dynamic_cast<const tarq_creek_intake*>(entry.object);
  if (creek == nullptr) return;
  const tarq_junction* junction = own_junction(entry);
  // Both loss factors of the attributes line live on the junction, so without it the line cannot
  // be filled. The intake is then written as a declared object, and the return keeps it from
  // getting the section below as well.
  if (junction == nullptr) {
    TARQ_write_declared_object(sys, file, entry);
    return;
  }
  TARQ_fprintf(file, "CREEK_INTAKE%sattributes%s%s%s\n", s, s, section_name(entry.name).c_str(), s);
  TARQ_fprintf(file, "#Id;Loss_factor_1;Loss_factor_2;Net_head;\n");
  // Two objects feed this line: the loss factors come from the junction, the id and the net head
  // from the intake. The junction's first two factors are written whatever its num_inputs says.
  TARQ_fprintf(file, "%6d%s%s%s%s%s%s%s\n", creek->id, s, number_text(junction->loss_factors[0]).c_str(), s,
               number_text(junction->loss_factors[1]).c_str(), s, number_text(creek->net_head).c_str(), s);
  TARQ_write_attribute_lines(sys, file, entry);
}
