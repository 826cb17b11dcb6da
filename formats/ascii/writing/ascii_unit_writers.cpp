/*
 * Turns one generator or one pump of a plant into lines of the save-case text. Both entry
 * functions take the same path: they find the plant behind the record, check the unit number, fill
 * a SectionHead with the plant's name, the number, the separator and the scenario, and hand it on
 * so that the sections are keyed alike. The attributes line comes first, and constant tables that
 * pair a section word with a member pointer drive the series. Text goes out in call order and
 * nothing is kept between calls. Both return void, so a skipped unit looks to the caller like a
 * written one.
 */
#include "formats/ascii/writing/ascii_unit_writers.h"

#include "core/object_record.h"
#include "core/values/printed_figure.h"
#include "formats/ascii/reading/ascii_section_items.h"
#include "formats/ascii/writing/ascii_fixed_figure.h"
#include "objects/generator/generator_state.h"
#include "objects/pump/pump_state.h"
#include "records/generator/generator.h"
#include "records/needle/needle_combination.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"

namespace {

using G = tarq_generator;
using U = tarq_pump;


// clang-format off
// "discharge_cost_curve" is the attribute the attribute-line reader takes;
// a "priority_flag" has no reader and is left out.
constexpr SectionItem<G> kGeneratorItems[] = {
    {.code = "priority",                      .series = &G::priority},
    {.code = "max_q_limit_rsv_down",          .curve  = &G::max_q_limit_rsv_down},
    {.code = "maintenance",                   .series = &G::maintenance_flag},
    {.code = "production_schedule",           .series = &G::production_schedule},
    {.code = "production_schedule_flag",      .series = &G::production_schedule_flag},
    {.code = "discharge_schedule",            .series = &G::discharge_schedule},
    {.code = "discharge_schedule_flag",       .series = &G::discharge_schedule_flag},
    {.code = "discharge_cost_curve",          .curve  = &G::discharge_cost_curve},
    {.code = "upstream_min",                  .series = &G::upstream_min},
    {.code = "upstream_min_flag",             .series = &G::upstream_min_flag},
    {.code = "downstream_max",                .series = &G::downstream_max},
    {.code = "downstream_max_flag",           .series = &G::downstream_max_flag},
    {.code = "committed",                     .series = &G::committed_in},
    {.code = "committed_flag",                .series = &G::committed_flag},
    {.code = "bid_area",                      .series = &G::bid_area},
    {.code = "min_p_constr",                  .series = &G::min_p_constr},
    {.code = "min_p_constr_flag",             .series = &G::min_p_constr_flag},
    {.code = "max_p_constr",                  .series = &G::max_p_constr},
    {.code = "max_p_constr_flag",             .series = &G::max_p_constr_flag},
    {.code = "min_q_constr",                  .series = &G::min_q_constr},
    {.code = "min_q_constr_flag",             .series = &G::min_q_constr_flag},
    {.code = "max_q_constr",                  .series = &G::max_q_constr},
    {.code = "max_q_constr_flag",             .series = &G::max_q_constr_flag},
    {.code = "startcost",                     .series = &G::startcost, .more_points_than = 1},
    {.code = "stopcost",                      .series = &G::stopcost,  .more_points_than = 1},
    {.code = "prod_area",                     .series = &G::prod_area},
    {.code = "prod_area_flag",                .series = &G::prod_area_flag},
    {.code = "gen_reserve_ramping_cost_up",   .series = &G::reserve_ramping_cost_up},
    {.code = "gen_reserve_ramping_cost_down", .series = &G::reserve_ramping_cost_down},
    {.code = "gen_fcr_n_up_schedule",         .series = &G::fcr_n_up_schedule},
    {.code = "gen_fcr_n_down_schedule",       .series = &G::fcr_n_down_schedule},
    {.code = "gen_fcr_d_up_schedule",         .series = &G::fcr_d_up_schedule},
    {.code = "gen_fcr_d_down_schedule",       .series = &G::fcr_d_down_schedule},
    {.code = "gen_frr_up_schedule",           .series = &G::frr_up_schedule},
    {.code = "gen_frr_down_schedule",         .series = &G::frr_down_schedule},
    {.code = "gen_rr_up_schedule",            .series = &G::rr_up_schedule},
    {.code = "gen_rr_down_schedule",          .series = &G::rr_down_schedule},
};
// Unlike the generator table, this one also holds the efficiency curves, since no needle sections
// have to come between them and the attributes. The member pointer of a new row goes in the field
// that fits its kind: series, curve or curves.
constexpr SectionItem<U> kPumpItems[] = {
    {.code = "gen_eff_curve",             .curve  = &U::gen_eff_curve},
    {.code = "turb_eff_curves",           .curves = &U::turb_eff_curves},
    {.code = "upstream_max",              .series = &U::upstream_max},
    {.code = "upstream_max_flag",         .series = &U::upstream_max_flag},
    {.code = "downstream_min",            .series = &U::downstream_min},
    {.code = "downstream_min_flag",       .series = &U::downstream_min_flag},
    {.code = "maintenance",               .series = &U::maintenance_flag},
    {.code = "consumption_schedule",      .series = &U::consumption_schedule},
    {.code = "consumption_schedule_flag", .series = &U::consumption_schedule_flag},
    {.code = "upflow_schedule",           .series = &U::upflow_schedule},
    {.code = "upflow_schedule_flag",      .series = &U::upflow_schedule_flag},
    {.code = "committed",                 .series = &U::committed_in},
    {.code = "committed_flag",            .series = &U::committed_flag},
    {.code = "startcost",                 .series = &U::startcost, .more_points_than = 1},
    {.code = "stopcost",                  .series = &U::stopcost,  .more_points_than = 1},
};
// clang-format on

const tarq_plant* plant_of(const ObjectRecord* record) {
  // A cast of a null object yields null, so a missing record, a record without an object and an
  // object of another kind end alike, and callers need one check.
  return record != nullptr ? dynamic_cast<const tarq_plant*>(record->object) : nullptr;
}

// The columns depend on the turbine type. A Pelton generator gets the word pelton where others get
// their type number, and a needle count in place of the three production figures, which its needle
// combinations carry instead. Heading and values are printed by separate calls, so a column added
// to one must be added to the other at the same place.
void write_generator_attributes(const SectionHead& head, const G& generator) {
  const char* s = head.separator;
  FILE* f = head.file;
  const double start_cost = TARQ_generator_start_cost(generator, 0, head.scenario);
  TARQ_fprintf(f, "GENERATOR%sattributes%s%s%s%6d%s\n", s, s, head.name.c_str(), s, *head.unit_number, s);
  if (generator.type == kPeltonGeneratorType) {
    TARQ_fprintf(f, "#Id%sType%sPenstock%sStart_cost%sNo_needle_comb%s\n", s, s, s, s, s);
    // The string from ascii_fixed_figure is a temporary that lives until the end of this
    // statement, so its c_str pointer holds while the line is printed. Kept in a pointer variable
    // beforehand, it would dangle.
    TARQ_fprintf(f, "%6d%s%s%s%6d%s%s%s%6d%s\n", generator.id, s, "pelton", s, generator.penstock, s,
                 ascii_fixed_figure(start_cost, 10, 2).c_str(), s, generator.num_needle_comb, s);
    return;
  }
  TARQ_fprintf(f, "#Id%sType%sPenstock%sNom_prod%sMin_prod%sMax_prod%sStart_cost%s\n", s, s, s, s, s, s, s);
  TARQ_fprintf(f, "%6d%s%6d%s%6d%s%s%s%s%s%s%s%s%s\n", generator.id, s, generator.type, s,
               generator.penstock, s, ascii_fixed_figure(generator.p_nom, 10, 2).c_str(), s,
               ascii_fixed_figure(generator.p_min, 10, 2).c_str(), s,
               ascii_fixed_figure(generator.p_max, 10, 2).c_str(), s, ascii_fixed_figure(start_cost, 10, 2).c_str(), s);
}

// The key m is the combination's place in the list, counted from 1, while the needle's own id is
// just a column: ids 7 and 9 are keyed 1 and 2. The loop follows the list and not num_needle_comb,
// which the generator's attributes line prints, so code that changes one has to keep the other in
// step.
void write_needle_combinations(const SectionHead& head, const G& generator) {
  const char* s = head.separator;
  FILE* f = head.file;
  int m = 0;
  for (const tarq_needle_comb* needle : generator.needle_combs) {
    ++m;
    TARQ_fprintf(f, "\nNEEDLE_COMB%sattributes%s%s%s%6d%s%6d%s\n", s, s, head.name.c_str(), s, *head.unit_number, s,
                 m, s);
    TARQ_fprintf(f, "#Id%sType%sNom_prod%sMin_prod%sMax_prod%s\n", s, s, s, s, s);
    TARQ_fprintf(f, "%6d%s%6d%s%s%s%s%s%s%s\n", needle->id, s, needle->type, s,
                 ascii_fixed_figure(needle->p_nom, 10, 2).c_str(), s, ascii_fixed_figure(needle->p_min, 10, 2).c_str(), s,
                 ascii_fixed_figure(needle->p_max, 10, 2).c_str(), s);
    // m has already been raised, so a combination without curves still uses up its number: when
    // the second of three has none, the curve sections carry 1 and 3.
    if (!needle->turb_eff_curves) continue;
    for (int i = 0; i < needle->turb_eff_curves->size(); ++i) {
      TARQ_fprintf(f, "\nNEEDLE_COMB%sturb_eff_curves%s%s%s%6d%s%6d%s\n", s, s, head.name.c_str(), s,
                   *head.unit_number, s, m, s);
      write_xy_block(f, needle->turb_eff_curves->curve(i), s);
    }
  }
}

}  // namespace

void TARQ_write_generator_section(const ObjectRecord* record, int n, std::FILE* file, const char* separator,
                                  int scenario) {
  const tarq_plant* plant = plant_of(record);
  // The range check has to come before the index is formed, because n - 1 for n = 0 would become a
  // huge std::size_t. With three generators, 1 to 3 give the indexes 0 to 2, and 4 writes nothing.
  // The list's entries are dereferenced unchecked and must not be null.
  if (plant == nullptr || n < 1 || n > static_cast<int>(plant->generators.size())) return;
  const G& generator = *plant->generators[static_cast<std::size_t>(n - 1)];
  const SectionHead head{file, "GENERATOR", section_name(record->name), separator, scenario, n};
  // The values are written as given: a run scales a part-owned plant's
  // values only while it runs, and the reader scales nothing.
  write_generator_attributes(head, generator);
  // The generator table has no row for the two kinds of efficiency curve, so they are written by
  // direct calls: this one before the needle sections, the turbine curves after them. Table rows
  // for them would write them twice.
  if (generator.gen_eff_curve) write_curve_item(head, "gen_eff_curve", *generator.gen_eff_curve);
  write_needle_combinations(head, generator);
  if (generator.turb_eff_curves) {
    for (int i = 0; i < generator.turb_eff_curves->size(); ++i) {
      write_curve_item(head, "turb_eff_curves", generator.turb_eff_curves->curve(i));
    }
  }
  write_section_items<G>(head, generator, kGeneratorItems);
  // A plain integer fits neither a series nor a curve row, so the flag gets its lines here. Zero
  // is left out; a flag of 1 on generator 2 gives a section line keyed 2 and then a line with 1.
  if (generator.affinity_eq_flag != 0) {
    const char* s = separator;
    TARQ_fprintf(file, "\n\n#Affinity equation flag%s", s);
    TARQ_fprintf(file, "\nGENERATOR%saffinity_eq_flag%s%s%s%d%s\n", s, s, head.name.c_str(), s, n, s);
    TARQ_fprintf(file, "%d %s\n ", generator.affinity_eq_flag, s);
  }
}

void TARQ_write_pump_section(const ObjectRecord* record, int n, std::FILE* file, const char* separator, int scenario) {
  const tarq_plant* plant = plant_of(record);
  if (plant == nullptr || n < 1 || n > static_cast<int>(plant->pumps.size())) return;
  const U& pump = *plant->pumps[static_cast<std::size_t>(n - 1)];
  const SectionHead head{file, "PUMP", section_name(record->name), separator, scenario, n};
  const char* s = separator;
  TARQ_fprintf(file, "PUMP%sattributes%s%s%s%6d%s\n", s, s, head.name.c_str(), s, n, s);
  // The reader takes the start cost before the two limits.
  TARQ_fprintf(file, "#Id%sType%sPenstock%sNom_prod%sStart_cost%sMin_cons%sMax_cons%s\n", s, s, s, s, s, s, s);
  // One layout serves all pump types, so p_nom and the limits stay on this line. With the start
  // cost moved to the end, p_min would be read as the start cost.
  TARQ_fprintf(file, "%d%s%d%s%d%s%s%s%s%s%s%s%s%s\n", pump.id, s, pump.type, s, pump.penstock, s,
               ascii_fixed_figure(pump.p_nom).c_str(), s, ascii_fixed_figure(TARQ_pump_start_cost(pump, 0, scenario)).c_str(), s,
               ascii_fixed_figure(pump.p_min).c_str(), s, ascii_fixed_figure(pump.p_max).c_str(), s);
  write_section_items<U>(head, pump, kPumpItems);
}
