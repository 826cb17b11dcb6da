// Schedules against each other and against constraints: a plant and its
// intake reservoir both scheduled, two schedules of one unit active at the
// same step, and a schedule outside the constraint of its own quantity.
#include <string>

#include "core/messages/message_numbers.h"
#include "core/values/unit_codes.h"
#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "records/gate/gate.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "records/reservoir/reservoir.h"
#include "testing/production/plant_limit_checks.h"
#include "testing/system/constraint_checks.h"

namespace {

// Counts the steps at which both series are on; the first is printed.
int overlap(tarq_sys* system, int message, const char* name, const FlaggedInput& a, const FlaggedInput& b, int s,
            int& overlapping) {
  // Cleared before the early return, because TARQ_check_plant_schedule_conflicts passes the same
  // counter to one call after another and would otherwise count an earlier unit's steps again.
  overlapping = 0;
  if (!a.given() || !b.given()) return 0;
  int status = 0;
  const int steps = TARQ_check_step_count(system);
  for (int t = 0; t < steps; ++t) {
    if (!a.on(t, s) || !b.on(t, s)) continue;
    // Counts first and then skips the printing for later steps. With both series on at steps 3, 4
    // and 7, the message names step 3 with its two values, and overlapping ends at 3. The returned
    // status is therefore that of the single print, or 0 when no step overlaps.
    if (++overlapping > 1) continue;
    const std::string when = TARQ_check_step_text(system, t);
    status = TARQ_mess_print_mess(system, message, a.at(t, s), b.at(t, s), name, when.c_str());
  }
  return status;
}

// An overlap that printed counts its overlapping steps as errors.
void count_overlap(CheckFindings& findings, int status, int overlapping) {
  // The step count becomes errors only with a status other than 0: three overlapping steps add
  // three errors if the print returned a status, and none if it returned 0.
  findings.fold(status);
  if (status != 0) findings.add_errors(overlapping);
}

// Looks only at the object directly on the plant's first input. An intake that is a tunnel, a gate
// or missing gives nullptr, and the reservoir test is then skipped; no search is made further
// upstream.
const tarq_reservoir* intake_reservoir(const ObjectRecord* plant) {
  const ObjectRecord* intake = plant->inputs[0];
  if (intake == nullptr || intake->kind != HKW_RESERVOIR) return nullptr;
  return static_cast<const tarq_reservoir*>(intake->object);
}

// One side of the constraints-against-schedule test: a constraint and the
// schedule of its own quantity.
struct ConstraintSide {
  FlaggedInput constraint;
  FlaggedInput schedule;
  bool given() const { return constraint.given() && schedule.given(); }
};

// A default-made value has neither side given, which compare_with_schedules takes as nothing to
// test and answers with 0. The names and series are borrowed from the record, so a value must not
// outlive it.
struct ScheduleConstraints {
  const char* kind_word = "";
  const char* name = "";
  ConstraintSide min;
  ConstraintSide max;
};

// The first side whose constraint and schedule are both given.
ConstraintSide first_given(const ConstraintSide& a, const ConstraintSide& b) {
  // Chosen once for the whole run, by what is given and not by what is on at a step. When a is
  // given but off at step 5, b is not tried for that step. An empty side comes back when neither
  // is given, and compare_side skips it.
  if (a.given()) return a;
  if (b.given()) return b;
  return {};
}

// Hands out plain pointers while the record keeps ownership; an unset series becomes nullptr.
FlaggedInput input(const std::unique_ptr<TimeSeries>& values, const std::unique_ptr<TimeSeries>& flag) {
  return {values.get(), flag.get()};
}

// The discharge constraints of a plant come before its production ones, a
// generator's production constraints before its discharge ones.
template <typename Unit>
ScheduleConstraints unit_constraints(const char* kind_word, const Unit& unit, bool discharge_first) {
  // Each constraint is paired with the schedule of its own quantity, so that MW are never compared
  // with m3/s. The minimum and maximum sides are chosen separately: a plant with both schedules,
  // min_p_constr and max_q_constr is tested on production for the minimum and on discharge for the
  // maximum.
  const FlaggedInput production = input(unit.production_schedule, unit.production_schedule_flag);
  const FlaggedInput discharge = input(unit.discharge_schedule, unit.discharge_schedule_flag);
  const ConstraintSide min_p{input(unit.min_p_constr, unit.min_p_constr_flag), production};
  const ConstraintSide min_q{input(unit.min_q_constr, unit.min_q_constr_flag), discharge};
  const ConstraintSide max_p{input(unit.max_p_constr, unit.max_p_constr_flag), production};
  const ConstraintSide max_q{input(unit.max_q_constr, unit.max_q_constr_flag), discharge};
  return {kind_word, unit.name.c_str(), discharge_first ? first_given(min_q, min_p) : first_given(min_p, min_q),
          discharge_first ? first_given(max_q, max_p) : first_given(max_p, max_q)};
}

ScheduleConstraints reservoir_constraints(const ObjectRecord* record) {
  const auto& reservoir = *static_cast<const tarq_reservoir*>(record->object);
  const FlaggedInput schedule = input(reservoir.schedule, reservoir.schedule_flag);
  // Both the schedule and its flag must be set, or the reservoir has nothing to compare. The same
  // schedule then serves the minimum and the maximum volume side.
  if (schedule.values == nullptr || schedule.flag == nullptr) return {};
  return {"Reservoir", record->name, {input(reservoir.min_vol_constr, reservoir.min_vol_constr_flag), schedule},
          {input(reservoir.max_vol_constr, reservoir.max_vol_constr_flag), schedule}};
}

// A gate's schedule is compared only when it is a flow (m3/s), not an
// opening (percent).
ScheduleConstraints gate_constraints(const ObjectRecord* record) {
  const auto& gate = *static_cast<const tarq_gate*>(record->object);
  const FlaggedInput schedule = input(gate.function_set->schedule, gate.function_set->schedule_flag);
  // The null test must come first, since the unit is read through the pointer.
  if (schedule.values == nullptr || schedule.values->y_unit != unit::M3S) return {};
  return {"Gate", record->name, {input(gate.min_flow, gate.min_flow_flag), schedule},
          {input(gate.max_flow, gate.max_flow_flag), schedule}};
}

// The kind decides which type the object is cast to, so a new case must match the type stored for
// that kind. Kinds without a case give an empty value and no findings. Generators are not handled
// here; they come in through TARQ_check_generator_constraints_against_schedule.
ScheduleConstraints record_constraints(const ObjectRecord* record) {
  switch (record->kind) {
    case HKW_RESERVOIR:
      return reservoir_constraints(record);
    case HKW_GATE:
      return gate_constraints(record);
    case HKW_PLANT:
      return unit_constraints("Plant", *static_cast<const tarq_plant*>(record->object), true);
    default:
      return {};
  }
}

void compare_side(CheckFindings& findings, const ScheduleConstraints& c, const ConstraintSide& side, bool maximum,
                  int t, int s) {
  // Constraint and schedule must both be on at this step; a step with only one of them is passed
  // over.
  if (!side.given() || !side.constraint.on(t, s) || !side.schedule.on(t, s)) return;
  const double limit = side.constraint.at(t, s);
  const double schedule = side.schedule.at(t, s);
  // A schedule equal to its limit passes. With a maximum of 50, a schedule of 50 is silent and
  // 50.1 is reported; with a minimum of 20, a schedule of 19 is reported. The negated form also
  // lets a NaN on either side pass without a message.
  if (maximum ? !(schedule > limit) : !(limit > schedule)) return;
  const std::string when = TARQ_check_step_text(findings.system(), t);
  findings.report(kMessageScheduleOutsideConstraint, c.kind_word, c.name, when.c_str(), maximum ? "Max" : "Min", limit,
                  schedule);
}

int compare_with_schedules(tarq_sys* system, const ScheduleConstraints& c, int s, int& errors, int& warnings) {
  CheckFindings findings(system, errors, warnings);
  if (!c.min.given() && !c.max.given()) return 0;
  const int steps = TARQ_check_step_count(system);
  // The maximum is tested before the minimum at each step, which sets the order of the messages.
  // Both can be reported for one step when the constraints cross: a maximum of 10, a minimum of 30
  // and a schedule of 20 break both. Each step outside gets its own message, unlike the overlaps,
  // which print only the first.
  for (int t = 0; t < steps; ++t) {
    compare_side(findings, c, c.max, true, t, s);
    compare_side(findings, c, c.min, false, t, s);
  }
  return findings.status();
}

}  // namespace

int TARQ_check_production_discharge_overlap(tarq_sys* system, const char* name, const TimeSeries* production,
                                            const TimeSeries* production_flag, const TimeSeries* discharge,
                                            const TimeSeries* discharge_flag, int s, int& overlapping) {
  return overlap(system, kMessageProductionDischargeSchedules, name, {production, production_flag},
                 {discharge, discharge_flag}, s, overlapping);
}

int TARQ_check_consumption_upflow_overlap(tarq_sys* system, const char* name, const TimeSeries* consumption,
                                          const TimeSeries* consumption_flag, const TimeSeries* upflow,
                                          const TimeSeries* upflow_flag, int s, int& overlapping) {
  return overlap(system, kMessageConsumptionUpflowSchedules, name, {consumption, consumption_flag},
                 {upflow, upflow_flag}, s, overlapping);
}

// The record must be a plant, as its object is cast without a look at the kind. The reservoir test
// comes first, then the overlaps of the plant itself, its generators and its pumps; each result is
// folded into one set of findings, so an earlier conflict does not stop the later tests.
int TARQ_check_plant_schedule_conflicts(tarq_sys* system, ObjectRecord* record, int s, int& errors, int& warnings) {
  const auto& plant = *static_cast<const tarq_plant*>(record->object);
  CheckFindings findings(system, errors, warnings);
  const bool plant_scheduled = plant.production_schedule || plant.discharge_schedule || plant.consumption_schedule ||
                               plant.upflow_schedule;
  const tarq_reservoir* reservoir = intake_reservoir(record);
  // Only the presence of the schedules counts here: flags and steps are not looked at, so a plant
  // and a reservoir scheduled at different steps are still reported, once for the whole run.
  if (plant_scheduled && reservoir != nullptr && reservoir->schedule) {
    findings.report(kMessageBothHaveSchedules, "Plant", plant.name.c_str(), "Reservoir", reservoir->name.c_str());
  }
  int overlapping = 0;
  const char* name = plant.name.c_str();
  int status = TARQ_check_production_discharge_overlap(
      system, name, plant.production_schedule.get(), plant.production_schedule_flag.get(),
      plant.discharge_schedule.get(), plant.discharge_schedule_flag.get(), s, overlapping);
  count_overlap(findings, status, overlapping);
  status = TARQ_check_consumption_upflow_overlap(system, name, plant.consumption_schedule.get(),
                                                 plant.consumption_schedule_flag.get(), plant.upflow_schedule.get(),
                                                 plant.upflow_schedule_flag.get(), s, overlapping);
  count_overlap(findings, status, overlapping);
  for (const tarq_generator* generator : plant.generators) {
    status = TARQ_check_production_discharge_overlap(
        system, generator->name.c_str(), generator->production_schedule.get(),
        generator->production_schedule_flag.get(), generator->discharge_schedule.get(),
        generator->discharge_schedule_flag.get(), s, overlapping);
    count_overlap(findings, status, overlapping);
  }
  // A pump's overlap is told under the plant's name.
  for (const tarq_pump* pump : plant.pumps) {
    status = TARQ_check_consumption_upflow_overlap(system, name, pump->consumption_schedule.get(),
                                                   pump->consumption_schedule_flag.get(), pump->upflow_schedule.get(),
                                                   pump->upflow_schedule_flag.get(), s, overlapping);
    count_overlap(findings, status, overlapping);
  }
  return findings.status();
}

int TARQ_check_constraints_against_schedule(tarq_sys* system, ObjectRecord* record, int s, int& errors,
                                            int& warnings) {
  return compare_with_schedules(system, record_constraints(record), s, errors, warnings);
}

int TARQ_check_generator_constraints_against_schedule(tarq_sys* system, tarq_generator* generator, int s,
                                                      int& errors, int& warnings) {
  // Passing false puts production first: a generator with both pairs given for a side is compared
  // on production only.
  return compare_with_schedules(system, unit_constraints("Generator", *generator, false), s, errors, warnings);
}
