/*
 * Writes a plant as text sections in a fixed order: the attributes block, the unit priorities, a
 * first table of curves and series, two single values where they differ from their defaults, and a
 * second table of series. The entry function finds the plant behind the record and packs file,
 * section word, name, separator and scenario into one head that the helpers share. The tables pair
 * a file code with a member of the plant, so a further curve or series is a further row.
 */
#include "formats/ascii/writing/ascii_plant_writer.h"

#include <cmath>
#include <vector>

#include "core/object_record.h"
#include "core/values/printed_figure.h"
#include "formats/ascii/reading/ascii_section_items.h"
#include "formats/ascii/writing/ascii_fixed_figure.h"
#include "objects/plant/plant_units.h"
#include "records/plant/plant.h"

namespace {

using P = tarq_plant;
using Item = SectionItem<P>;

// Must equal the value a plant has when the file gives none, since TARQ_write_plant_section leaves
// the block out at exactly this figure.
constexpr double kDefaultLessDistributionEps = 0.001;
constexpr double kWholeOwnership = 100.0;
// Slack for rounding in the ownership figure: 99.9999999 is 1e-7 away from 100 and counts as
// whole, while 99.99 is written.
constexpr double kOwnershipTolerance = 1e-6;

// clang-format off
constexpr Item kItemsBeforeValues[] = {
    {.code = "tailrace_loss",                                .curves = &P::tailrace_loss},
    {.code = "intake_loss",                                  .curves = &P::intake_loss},
    {.code = "shape_discharge",                              .curve  = &P::shape_discharge},
    {.code = "max_q_limit_rsv_up",                           .curve  = &P::max_q_limit_rsv_up},
    {.code = "max_q_limit_rsv_down",                         .curve  = &P::max_q_limit_rsv_down},
    {.code = "min_p_constr",                                 .series = &P::min_p_constr},
    {.code = "min_p_constr_flag",                            .series = &P::min_p_constr_flag},
    {.code = "max_p_constr",                                 .series = &P::max_p_constr},
    {.code = "max_p_constr_flag",                            .series = &P::max_p_constr_flag},
    {.code = "max_q_constr",                                 .series = &P::max_q_constr},
    {.code = "max_q_constr_flag",                            .series = &P::max_q_constr_flag},
    {.code = "min_q_constr",                                 .series = &P::min_q_constr},
    {.code = "min_q_constr_flag",                            .series = &P::min_q_constr_flag},
    {.code = "tailrace_loss_from_bypass_flag",               .series = &P::tailrace_loss_from_bypass_flag},
    {.code = "intake_loss_from_bypass_flag",                 .series = &P::intake_loss_from_bypass_flag},
    {.code = "plant_discharge_cost_curve",                   .curve  = &P::discharge_cost_curve},
    {.code = "plant_unbalance_recommit",                     .series = &P::plant_unbalance_recommit},
    {.code = "build_original_pq_curves_by_discharge_limits", .series = &P::build_original_pq_curves_by_discharge_limits},
};
// A code is what stands in the file and need not match the member: "maintenance" carries
// maintenance_flag, "block_generation_MW" carries block_generation_mwh and "ramp_start_up_method"
// carries relax_ramping_steps_on_startup. Renaming a member must leave the code string alone, or
// saved files change.
constexpr Item kItemsAfterValues[] = {
    {.code = "n_seg_up",                  .series = &P::n_seg_up},
    {.code = "n_seg_down",                .series = &P::n_seg_down},
    {.code = "n_mip_seg_up",              .series = &P::n_mip_seg_up},
    {.code = "n_mip_seg_down",            .series = &P::n_mip_seg_down},
    {.code = "dyn_pq_seg_flag",           .series = &P::dyn_pq_seg_flag},
    {.code = "dyn_mip_pq_seg_flag",       .series = &P::dyn_mip_pq_seg_flag},
    {.code = "ramp_close_down_method",    .series = &P::relax_ramping_steps_on_shutdown},
    {.code = "ramp_start_up_method",      .series = &P::relax_ramping_steps_on_startup},
    {.code = "ramp_step_method",          .series = &P::ramp_step_method},
    {.code = "ramp_step_method_inc",      .series = &P::ramp_step_method_inc},
    {.code = "maintenance",               .series = &P::maintenance_flag},
    {.code = "prod_area",                 .series = &P::prod_area, .more_points_than = 1},
    {.code = "prod_area_flag",            .series = &P::prod_area_flag},
    {.code = "bid_area",                  .series = &P::bid_area, .more_points_than = 1},
    {.code = "tides",                     .series = &P::tides},
    {.code = "production_schedule",       .series = &P::production_schedule},
    {.code = "production_schedule_flag",  .series = &P::production_schedule_flag},
    {.code = "discharge_schedule",        .series = &P::discharge_schedule},
    {.code = "discharge_schedule_flag",   .series = &P::discharge_schedule_flag},
    {.code = "consumption_schedule",      .series = &P::consumption_schedule},
    {.code = "consumption_schedule_flag", .series = &P::consumption_schedule_flag},
    {.code = "upflow_schedule",           .series = &P::upflow_schedule},
    {.code = "upflow_schedule_flag",      .series = &P::upflow_schedule_flag},
    {.code = "mip_flag",                  .series = &P::mip_flag},
    {.code = "mip_length",                .series = &P::mip_length},
    {.code = "discharge_fee",             .series = &P::discharge_fee},
    {.code = "discharge_fee_flag",        .series = &P::discharge_fee_flag},
    {.code = "block_generation_MW",       .series = &P::block_generation_mwh},
    {.code = "block_generation_m3sec",    .series = &P::block_generation_m3s},
    {.code = "min_p_penalty_flag",        .series = &P::min_p_penalty_flag},
    {.code = "max_p_penalty_flag",        .series = &P::max_p_penalty_flag},
    {.code = "min_q_penalty_flag",        .series = &P::min_q_penalty_flag},
    {.code = "max_q_penalty_flag",        .series = &P::max_q_penalty_flag},
};
// clang-format on

void write_values_line(const SectionHead& head, const std::vector<double>& values) {
  // An empty list still gives its newline, so the line for the main losses stays in place and the
  // penstock losses after it are not taken for them.
  for (const double value : values) TARQ_fprintf(head.file, "%s%s", ascii_fixed_figure(value, 10, 6).c_str(), head.separator);
  TARQ_fprintf(head.file, "\n");
}

// The unit counts are those of the units the plant has: the reader makes as
// many as the line says, and the frame writes the sections of these.
void write_attributes(const tarq_sys* /*sys*/, const SectionHead& head, const P& plant) {
  // With ";" as separator and the head name A the first line is "PLANT;attributes;A;". The title
  // lines starting with # keep their semicolons whatever the separator is.
  const char* s = head.separator;
  TARQ_fprintf(head.file, "PLANT%sattributes%s%s%s\n", s, s, head.name.c_str(), s);
  TARQ_fprintf(head.file, "#Id;Water_course;Type;Future_use;Prod_area;Num_gen;Num_pump;\n");
  // The order has to follow the titles above, as the numbers go out by position alone. Future_use
  // has no member behind it and is a constant 0.
  const int numbers[] = {plant.id,
                         plant.water_course,
                         plant.type,
                         0,
                         TARQ_plant_production_area(plant, 0, head.scenario),
                         static_cast<int>(plant.generators.size()),
                         static_cast<int>(plant.pumps.size())};
  for (const int number : numbers) TARQ_fprintf(head.file, "%6d%s", number, s);
  TARQ_fprintf(head.file, "\n#Num_main_seg;Num_penstock;Time_delay;%s;Outlet_line;\n", "Read_prod_factor");
  // The two sizes announce how many figures stand on the two lines that follow, so they must come
  // from the same lists as those lines: three main losses and one penstock loss give 3 and 1 here,
  // then a line of three figures and a line of one.
  TARQ_fprintf(head.file, "%6d%s%6d%s%6d%s%s%s%s%s\n", static_cast<int>(plant.main_loss.size()), s,
               static_cast<int>(plant.penstock_loss.size()), s, plant.time_delay, s,
               ascii_fixed_figure(plant.prod_factor, 10, 6).c_str(), s, ascii_fixed_figure(plant.outlet_line, 10, 6).c_str(), s);
  write_values_line(head, plant.main_loss);
  write_values_line(head, plant.penstock_loss);
}

// The priorities as the attribute line of "gen_priority" reads them: a count
// line, then one value per line.
void write_priorities(const SectionHead& head, const P& plant) {
  // Without priorities the whole block is left out, rather than written with a count of 0.
  if (plant.gen_priority.empty()) return;
  write_keyword_line(head, "gen_priority");
  // Priorities 2 and 1 with ";" give the count line "2;", then "     2;" and "     1;" on lines of
  // their own.
  TARQ_fprintf(head.file, "%d%s\n", static_cast<int>(plant.gen_priority.size()), head.separator);
  for (const int priority : plant.gen_priority) TARQ_fprintf(head.file, "%6d%s\n", priority, head.separator);
}

// Takes the value as it comes: the test against a default is left to the caller.
void write_value_item(const SectionHead& head, const char* comment, const char* code, double value) {
  TARQ_fprintf(head.file, "\n%s%s", comment, head.separator);
  write_keyword_line(head, code);
  TARQ_fprintf(head.file, "%s %s \n", ascii_fixed_figure(value).c_str(), head.separator);
}

}  // namespace

void TARQ_write_plant_section(const tarq_sys* sys, const ObjectRecord* record, std::FILE* file, const char* separator,
                              int scenario) {
  // The cast also turns down a record whose object is of another type, not just a missing one, so
  // a record of another kind gives no output instead of a wrong section.
  const auto* plant = record != nullptr ? dynamic_cast<const P*>(record->object) : nullptr;
  if (plant == nullptr) return;
  const SectionHead head{file, "PLANT", section_name(record->name), separator, scenario, std::nullopt};
  write_attributes(sys, head, *plant);
  write_priorities(head, *plant);
  write_section_items<P>(head, *plant, kItemsBeforeValues);
  // Compared exactly, with no tolerance: 0.001 itself is skipped, 0.0010001 is written.
  if (plant->less_distribution_eps != kDefaultLessDistributionEps) {
    write_value_item(head, "#Less distribution tolerance", "less_distr_eps", plant->less_distribution_eps);
  }
  if (std::fabs(plant->ownership - kWholeOwnership) >= kOwnershipTolerance) {
    write_value_item(head, "#Ownership", "ownership", plant->ownership);
  }
  write_section_items<P>(head, *plant, kItemsAfterValues);
}
