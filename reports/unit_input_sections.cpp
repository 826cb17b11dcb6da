// The input constraints and schedules of plants, generators and pumps as
// result sections, each value series switched off by its flag series where
// it has one.
#include <cstddef>
#include <memory>

#include "core/connections/object_tables.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "records/generator/generator.h"
#include "records/object_ranges.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "reports/result_sections.h"

namespace {

// Names a series within the object type rather than in one object, so it has to be combined with
// an object before anything can be read. It can itself be null, which the rows use for "no flag
// series".
template <typename Object>
using SeriesMember = std::unique_ptr<TimeSeries> Object::*;

// One input section: the attribute label, the value series and its flag
// series (none for the maintenance flag, which is written as it is).
template <typename Object>
struct InputRow {
  // Written as the section's attribute and free to differ from the member's name: "committed" is
  // read from `committed_in`.
  const char* label;
  SeriesMember<Object> values;
  // Null here says that this kind of input has no flag at all. That differs from a flag member
  // that exists but is empty in a particular object.
  SeriesMember<Object> flags;
};

// clang-format off
const InputRow<tarq_plant> kPlantInputs[] = {
    {"max_q_constr",         &tarq_plant::max_q_constr,         &tarq_plant::max_q_constr_flag},
    {"max_p_constr",         &tarq_plant::max_p_constr,         &tarq_plant::max_p_constr_flag},
    {"min_p_constr",         &tarq_plant::min_p_constr,         &tarq_plant::min_p_constr_flag},
    {"min_q_constr",         &tarq_plant::min_q_constr,         &tarq_plant::min_q_constr_flag},
    {"production_schedule",  &tarq_plant::production_schedule,  &tarq_plant::production_schedule_flag},
    {"consumption_schedule", &tarq_plant::consumption_schedule, &tarq_plant::consumption_schedule_flag},
    {"maintenance",          &tarq_plant::maintenance_flag,     nullptr},
    {"prod_area",            &tarq_plant::prod_area,            &tarq_plant::prod_area_flag},
};
// The label texts partly match those of the plant table; the section name passed along with the
// rows keeps them apart. Each value must be paired with its own flag, as nothing checks that the
// two members belong together.
const InputRow<tarq_generator> kGeneratorInputs[] = {
    {"max_p_constr",        &tarq_generator::max_p_constr,        &tarq_generator::max_p_constr_flag},
    {"min_p_constr",        &tarq_generator::min_p_constr,        &tarq_generator::min_p_constr_flag},
    {"production_schedule", &tarq_generator::production_schedule, &tarq_generator::production_schedule_flag},
    {"committed",           &tarq_generator::committed_in,        &tarq_generator::committed_flag},
    {"maintenance",         &tarq_generator::maintenance_flag,    nullptr},
    {"downstream_max",      &tarq_generator::downstream_max,      &tarq_generator::downstream_max_flag},
    {"upstream_min",        &tarq_generator::upstream_min,        &tarq_generator::upstream_min_flag},
    {"prod_area",           &tarq_generator::prod_area,           &tarq_generator::prod_area_flag},
};
// A pump's level limits mirror a generator's: the upper limit is upstream and the lower one
// downstream, where a generator has its upper limit downstream and its lower one upstream.
const InputRow<tarq_pump> kPumpInputs[] = {
    {"consumption_schedule", &tarq_pump::consumption_schedule, &tarq_pump::consumption_schedule_flag},
    {"committed",            &tarq_pump::committed_in,         &tarq_pump::committed_flag},
    {"maintenance",          &tarq_pump::maintenance_flag,     nullptr},
    {"upstream_max",         &tarq_pump::upstream_max,         &tarq_pump::upstream_max_flag},
    {"downstream_min",       &tarq_pump::downstream_min,       &tarq_pump::downstream_min_flag},
};
// clang-format on

template <typename Object, std::size_t N>
int write_inputs(const SectionOutput& out, const Object& object, const InputRow<Object> (&rows)[N],
                 const char* section, const char* name, int index) {
  // Stays 0 when the object has none of the input series; otherwise it ends as the status of the
  // last row written.
  int status = 0;
  for (const InputRow<Object>& row : rows) {
    const TimeSeries* values = (object.*row.values).get();
    // An input that was not given leaves no section, and the rows after it are still tried.
    if (values == nullptr) continue;
    // The member pointer has to be tested before it is applied, since applying a null one is
    // undefined. A row without a flag member and an object whose flag series is empty both end up
    // as a null `flags`.
    const TimeSeries* flags = row.flags != nullptr ? (object.*row.flags).get() : nullptr;
    status = TARQ_write_flagged_section(out, values, flags, section, name, index, row.label);
  }
  return status;
}

}  // namespace

// Goes plant by plant: first the plant's own inputs, then its generators, then its pumps.
// Generators and pumps are written under the plant's name, so only the section type and the number
// tell the units of a plant apart.
int TARQ_write_unit_input_sections(const SectionOutput& out) {
  int status = 0;
  for (const tarq_plant& plant : plants_of(out.system)) {
    const char* name = plant.name.c_str();
    status = write_inputs(out, plant, kPlantInputs, "PLANT", name, kNoSectionIndex);
    int k = 0;
    for (const tarq_generator* generator : plant.generators) {
      // Counting starts at 1 within each plant, in the order of its generator list. The count
      // moves on even when a generator has no inputs, so the next one keeps its number.
      status = write_inputs(out, *generator, kGeneratorInputs, "GENERATOR", name, ++k);
    }
    // Pumps are counted on their own: a plant with two generators and one pump has GENERATOR 1 and
    // 2 and PUMP 1.
    k = 0;
    for (const tarq_pump* pump : plant.pumps) status = write_inputs(out, *pump, kPumpInputs, "PUMP", name, ++k);
  }
  return status;
}
