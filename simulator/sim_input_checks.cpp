#include "simulator/sim_input_checks.h"

#include <memory>
#include <string>

#include "core/connections/object_tables.h"
#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "records/gate/gate.h"
#include "records/generator/generator.h"
#include "records/junction/creek_intake.h"
#include "records/object_ranges.h"
#include "records/pump/pump.h"
#include "records/reservoir/reservoir.h"
#include "records/river/river.h"
#include "simulator/sim_quantities.h"

namespace {

constexpr bool kNegativeAllowed = true;
constexpr bool kNotNegative = false;

// One series of a kind of object to check: its attribute name, its member,
// and whether values below 0 are physical (an inflow may be negative).
template <typename Object>
struct SeriesCheck {
  const char* attribute;
  std::unique_ptr<TimeSeries> Object::*series;
  bool negative_allowed;
  // The simulation modes that read the series (bit per mode); every mode
  // when 0.
  unsigned modes = 0;
};

constexpr unsigned kScheduleModes = 1u << 0 | 1u << 1;

// clang-format off
const SeriesCheck<tarq_reservoir> kReservoirChecks[] = {
    {"inflow", &tarq_reservoir::inflow, kNegativeAllowed},
};
const SeriesCheck<tarq_river> kRiverChecks[] = {
    {"inflow",        &tarq_river::inflow,        kNegativeAllowed},
    {"flow_schedule", &tarq_river::flow_schedule, kNotNegative},
};
const SeriesCheck<tarq_creek_intake> kCreekChecks[] = {
    {"inflow", &tarq_creek_intake::inflow, kNegativeAllowed},
};
const SeriesCheck<tarq_generator> kGeneratorChecks[] = {
    {"production_schedule", &tarq_generator::production_schedule, kNotNegative, 1u << 0},
    {"discharge_schedule",  &tarq_generator::discharge_schedule,  kNotNegative, 1u << 1},
    {"production",          &tarq_generator::production,          kNegativeAllowed, 1u << 2},
    {"discharge",           &tarq_generator::discharge,           kNegativeAllowed, 1u << 3},
};
const SeriesCheck<tarq_pump> kPumpChecks[] = {
    {"consumption_schedule", &tarq_pump::consumption_schedule, kNotNegative, 1u << 0},
    {"upflow_schedule",      &tarq_pump::upflow_schedule,      kNotNegative, 1u << 1},
    {"consumption",          &tarq_pump::consumption,          kNegativeAllowed, 1u << 2},
    {"upflow",               &tarq_pump::upflow,               kNegativeAllowed, 1u << 3},
};
// clang-format on

template <typename Object, std::size_t N>
int check_object(const SimulatorState& state, const Object& object, const SeriesCheck<Object> (&checks)[N],
                 const char* object_type, std::int32_t s) {
  const unsigned mode = 1u << static_cast<unsigned>(state.simulation_mode);
  for (const SeriesCheck<Object>& check : checks) {
    if (check.modes != 0 && (check.modes & mode) == 0) continue;
    const int status = TARQ_sim_refuse_void_series(&state, (object.*check.series).get(), s, check.attribute,
                                                   object_type, object.name, check.negative_allowed);
    if (status != 0) return status;
  }
  return 0;
}

template <typename Object, std::size_t N>
int check_table(const SimulatorState& state, const ObjectRecordTable& table, const SeriesCheck<Object> (&checks)[N],
                const char* object_type, std::int32_t s) {
  for (const Object& object : objects_of<const Object>(table)) {
    if (const int status = check_object(state, object, checks, object_type, s)) return status;
  }
  return 0;
}

template <typename Object, std::size_t N>
int check_list(const SimulatorState& state, const std::vector<std::unique_ptr<Object>>& list,
               const SeriesCheck<Object> (&checks)[N], const char* object_type, std::int32_t s) {
  for (const auto& object : list) {
    if (const int status = check_object(state, *object, checks, object_type, s)) return status;
  }
  return 0;
}

// A gate's schedule is its discharge (m3/s) or opening (percent): neither
// may be NaN or below 0.
int check_gates(const SimulatorState& state, const ObjectRecordTable& gates, std::int32_t s) {
  for (const ObjectRecord* record : records_of(gates)) {
    const tarq_gate* gate = TARQ_gate_of(record);
    if (gate == nullptr || !gate->function_set) continue;
    const int status = TARQ_sim_refuse_void_series(&state, gate->function_set->schedule.get(), s, "schedule", "gate",
                                                   record->name, kNotNegative);
    if (status != 0) return status;
  }
  return 0;
}

}  // namespace

int TARQ_sim_check_inputs(const SimulatorState& state, std::int32_t s) {
  const tarq_sys& system = *state.owner;
  const ObjectTables& tables = system.object_tables;
  if (const int status = check_table(state, tables.reservoirs, kReservoirChecks, "reservoir", s)) return status;
  if (const int status = check_gates(state, tables.gates, s)) return status;
  if (const int status = check_list(state, system.rivers, kRiverChecks, "river", s)) return status;
  if (const int status = check_table(state, tables.creek_intakes, kCreekChecks, "creek_intake", s)) return status;
  if (const int status = check_list(state, system.generators, kGeneratorChecks, "generator", s)) return status;
  return check_list(state, system.pumps, kPumpChecks, "pump", s);
}
