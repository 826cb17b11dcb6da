/*
 * Tests the input series before a simulation and reports those it cannot use or must take as zero.
 * Small tables name the series of an object type, and shared templates walk the objects and apply
 * them. Warnings accumulate into the worst status, while the first refusal ends the checks. The
 * driver calls TARQ_sim_check_tunnel_gates before the first network solve and
 * TARQ_sim_check_inputs later, after model testing; both read the owner and the horizon's step
 * count from the state, which must be set by then.
 */
#include "simulator/sim_input_checks.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/connections/object_tables.h"
#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/values/not_given.h"
#include "core/values/series_values.h"
#include "core/values/time_series.h"
#include "records/gate/gate.h"
#include "records/generator/generator.h"
#include "records/junction/creek_intake.h"
#include "records/object_ranges.h"
#include "records/pump/pump.h"
#include "records/reservoir/reservoir.h"
#include "records/river/river.h"
#include "records/tunnel/tunnel.h"
#include "simulator/sim_quantities.h"

namespace {

// Named values, so that the tables below show at a glance which series may go below 0.
constexpr bool kNegativeAllowed = true;
constexpr bool kNotNegative = false;

// One series of a kind of object to check: its attribute name, its member,
// and whether values below 0 are physical (an inflow may be negative).
template <typename Object>
struct SeriesCheck {
  const char* attribute;
  // A pointer to member, so that one template can read the series from whichever object it is
  // given.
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
// No modes are given, so both series are checked in every mode.
const SeriesCheck<tarq_river> kRiverChecks[] = {
    {"inflow",        &tarq_river::inflow,        kNegativeAllowed},
    {"flow_schedule", &tarq_river::flow_schedule, kNotNegative},
};
const SeriesCheck<tarq_creek_intake> kCreekChecks[] = {
    {"inflow", &tarq_creek_intake::inflow, kNegativeAllowed},
};
// Each row has the bit of a single mode, so just one of the four series is checked in a run: the
// schedules in modes 0 and 1, the optimised results in modes 2 and 3. Only the schedules are
// refused for values below 0.
const SeriesCheck<tarq_generator> kGeneratorChecks[] = {
    {"production_schedule", &tarq_generator::production_schedule, kNotNegative, 1u << 0},
    {"discharge_schedule",  &tarq_generator::discharge_schedule,  kNotNegative, 1u << 1},
    {"production",          &tarq_generator::production,          kNegativeAllowed, 1u << 2},
    {"discharge",           &tarq_generator::discharge,           kNegativeAllowed, 1u << 3},
};
// Laid out as for generators, with consumption in the place of production and upflow in the place
// of discharge. A row's bit must match the mode in which the simulator reads that series, or a
// series in use would go unchecked.
const SeriesCheck<tarq_pump> kPumpChecks[] = {
    {"consumption_schedule", &tarq_pump::consumption_schedule, kNotNegative, 1u << 0},
    {"upflow_schedule",      &tarq_pump::upflow_schedule,      kNotNegative, 1u << 1},
    {"consumption",          &tarq_pump::consumption,          kNegativeAllowed, 1u << 2},
    {"upflow",               &tarq_pump::upflow,               kNegativeAllowed, 1u << 3},
};
// clang-format on

// A series with points not given (in mid-horizon, say) is simulated as 0
// there: warning 3338 names the object and the first such step. Returns
// its kind.
int warn_of_gap(const SimulatorState& state, const TimeSeries* series, std::int32_t s, const char* attribute,
                const char* object_type, const std::string& name) {
  // Looks no further than the horizon's steps.
  const std::optional<std::int32_t> gap = TARQ_first_point_not_given(series, s, state.horizon_steps);
  if (!gap) return 0;
  const std::string text =
      fmt::format("The {:s} of {:s} {:s} is not given from time {:s} on{:s}: the simulator takes 0 where it is not given.",
                  attribute, object_type, name, TARQ_sim_step_time_text(state, *gap), TARQ_sim_scenario_text(state));
  return TARQ_mess_print_mess(state.owner, kMessageWarningText, text.c_str());
}

// Refuses a void series; warns of one that stops being given. Returns the
// refusal's kind (4), else the worst warning's.
int check_series(const SimulatorState& state, const TimeSeries* series, std::int32_t s, const char* attribute,
                 const char* object_type, const std::string& name, bool negative_allowed) {
  // The refusal comes first, so a void series gives its error alone and not a warning about its
  // gaps as well.
  const int refused = TARQ_sim_refuse_void_series(&state, series, s, attribute, object_type, name, negative_allowed);
  if (refused != 0) return refused;
  return warn_of_gap(state, series, s, attribute, object_type, name);
}

// Statuses are ordered by severity: a warning of 3 lets the checks go on, 4 or more stops them.
bool refused(int status) { return status >= kMessageKindDiagnosisError; }

// The array's size is deduced, so a row added to a table is checked without a count to keep up to
// date.
template <typename Object, std::size_t N>
int check_object(const SimulatorState& state, const Object& object, const SeriesCheck<Object> (&checks)[N],
                 const char* object_type, std::int32_t s) {
  // Turns the mode into its bit. Mode 2 gives 4, which meets the generator's "production" row (1u
  // << 2 = 4) and misses its "discharge" row (1u << 3 = 8).
  const unsigned mode = 1u << static_cast<unsigned>(state.simulation_mode);
  int status = 0;
  for (const SeriesCheck<Object>& check : checks) {
    if (check.modes != 0 && (check.modes & mode) == 0) continue;
    // The worst status is kept, so a warning from an earlier series is not lost when a later one
    // passes.
    status = TARQ_worst_status(status, check_series(state, (object.*check.series).get(), s, check.attribute,
                                                    object_type, object.name, check.negative_allowed));
    if (refused(status)) return status;
  }
  return status;
}

// For object types held in a record table; check_list does the same for those the system holds in
// vectors.
template <typename Object, std::size_t N>
int check_table(const SimulatorState& state, const ObjectRecordTable& table, const SeriesCheck<Object> (&checks)[N],
                const char* object_type, std::int32_t s) {
  int status = 0;
  for (const Object& object : objects_of<const Object>(table)) {
    status = TARQ_worst_status(status, check_object(state, object, checks, object_type, s));
    if (refused(status)) return status;
  }
  return status;
}

// Entries are dereferenced without a test, so the list must hold no null pointers.
template <typename Object, std::size_t N>
int check_list(const SimulatorState& state, const std::vector<std::unique_ptr<Object>>& list,
               const SeriesCheck<Object> (&checks)[N], const char* object_type, std::int32_t s) {
  int status = 0;
  for (const auto& object : list) {
    status = TARQ_worst_status(status, check_object(state, *object, checks, object_type, s));
    if (refused(status)) return status;
  }
  return status;
}

// A gate's schedule is its discharge (m3/s) or opening (percent): neither
// may be NaN or below 0.
int check_gates(const SimulatorState& state, const ObjectRecordTable& gates, std::int32_t s) {
  int status = 0;
  for (const ObjectRecord* record : records_of(gates)) {
    const tarq_gate* gate = TARQ_gate_of(record);
    // A gate without a function set has no schedule to test.
    if (gate == nullptr || !gate->function_set) continue;
    // The name is taken from the record, and the unit is not looked at, since the lower limit of 0
    // holds for both units.
    status = TARQ_worst_status(status, check_series(state, gate->function_set->schedule.get(), s, "schedule", "gate",
                                                    record->name, kNotNegative));
    if (refused(status)) return status;
  }
  return status;
}

// The openings a gate that is not continuous can stand at: those of its
// opening curve, or, without one, open.
std::vector<double> gate_openings(const tarq_tunnel& tunnel) {
  // An ungated tunnel can only be scheduled as open, which is an opening of 1.
  if (!tunnel_is_gated(tunnel)) return {1.0};
  return tunnel.gate_opening_curve->y();
}

// Joins the openings for the message: 0, 0.5 and 1 become "0, 0.5, 1".
std::string openings_text(const std::vector<double>& openings) {
  std::string text;
  for (double opening : openings) text += (text.empty() ? "" : ", ") + fmt::format("{:g}", opening);
  return text;
}

}  // namespace

// Goes through the horizon step by step for each tunnel whose gate has fixed positions, and stops
// at the first opening the gate cannot take, so one message is printed even when several steps are
// wrong.
int TARQ_sim_check_tunnel_gates(const SimulatorState& state, std::int32_t s) {
  // Openings are computed as floating-point numbers, so an exact comparison could refuse one that
  // differs only by rounding.
  constexpr double kSameOpening = 1e-9;
  for (const tarq_tunnel& tunnel : tunnels_of(state.owner)) {
    const TimeSeries* schedule = tunnel.gate_opening_schedule.get();
    // A continuous gate can stand anywhere, so it has nothing to compare. The empty schedule is
    // skipped here because `last` below needs at least one point.
    if (schedule == nullptr || schedule->point_count() == 0 || tunnel.continuous_gate != 0) continue;
    const std::vector<double> openings = gate_openings(tunnel);
    // A schedule shorter than the horizon holds its last value: with 3 points over 24 steps, steps
    // 0 to 2 read their own point and steps 3 to 23 read point 2.
    const std::int32_t last = schedule->point_count() - 1;
    for (std::int32_t t = 0; t < state.horizon_steps; ++t) {
      const double value = schedule->get_value(std::min(t, last), s);
      // A point not given is no position to test; check_tunnels warns about it later.
      if (!is_given(value)) continue;
      // The comparison uses the mapped opening, while the message shows the scheduled value, which
      // is the one the user can find in the input.
      const double opening = tunnel_mapped_opening(tunnel, value);
      const bool allowed = std::ranges::any_of(openings, [&](double o) { return std::abs(o - opening) <= kSameOpening; });
      if (allowed) continue;
      const std::string text = fmt::format(
          "The simulator cannot set the gate of tunnel {:s} to {:g} at {:s}: the gate is not continuous and stands only "
          "open or closed at the openings of its gate_opening_curve ({:s}){:s}. Nothing is simulated",
          tunnel.name, value, TARQ_sim_step_time_text(state, t), openings_text(openings), TARQ_sim_scenario_text(state));
      return TARQ_mess_print_mess(state.owner, kMessageDiagnosisErrorText, text.c_str());
    }
  }
  return 0;
}

namespace {

// Every tunnel's gate schedule warns when it stops being given.
int check_tunnels(const SimulatorState& state, std::int32_t s) {
  // Has no early exit because gaps only warn. Whether the openings are possible has been settled
  // by TARQ_sim_check_tunnel_gates.
  int status = 0;
  for (const tarq_tunnel& tunnel : tunnels_of(state.owner)) {
    status = TARQ_worst_status(
        status, warn_of_gap(state, tunnel.gate_opening_schedule.get(), s, "gate_opening_schedule", "tunnel", tunnel.name));
  }
  return status;
}

}  // namespace

// Returns 0, the worst warning, or the status of the first refusal. The checks are held as
// functions rather than as results, so those after a refusal do not run and print nothing.
int TARQ_sim_check_inputs(const SimulatorState& state, std::int32_t s) {
  const tarq_sys& system = *state.owner;
  const ObjectTables& tables = system.object_tables;
  // Each check runs after the warnings of those before it: the worst
  // status stands, and the first refusal ends the checks.
  const std::function<int()> checks[] = {
      [&] { return check_table(state, tables.reservoirs, kReservoirChecks, "reservoir", s); },
      [&] { return check_gates(state, tables.gates, s); },
      [&] { return check_list(state, system.rivers, kRiverChecks, "river", s); },
      [&] { return check_table(state, tables.creek_intakes, kCreekChecks, "creek_intake", s); },
      [&] { return check_list(state, system.generators, kGeneratorChecks, "generator", s); },
      [&] { return check_list(state, system.pumps, kPumpChecks, "pump", s); },
      [&] { return check_tunnels(state, s); },
  };
  int status = 0;
  for (const auto& check : checks) {
    // Statuses of 3, 0 and 4 in turn give 3, 3 and 4, and the loop ends at the third check.
    status = TARQ_worst_status(status, check());
    if (refused(status)) return status;
  }
  return status;
}
