#include "testing/model_test.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <fmt/core.h>

#include "core/connections/object_tables.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/object_record.h"
#include "core/settings/keywords.h"
#include "core/tarq_sys.h"
#include "lp/lp_index_registry.h"
#include "objects/multi_object/multi_object_kinds.h"
#include "objects/multi_object/multi_object_restrictions.h"
#include "objects/plant/plant_units.h"
#include "records/groups/named_object_list.h"
#include "records/plant/plant.h"
#include "records/reservoir/reservoir.h"
#include "run/model_preparation.h"
#include "testing/check_findings.h"
#include "testing/check_sequence.h"
#include "testing/production/head_limit_checks.h"
#include "testing/production/plant_checks.h"
#include "testing/system/reserve_checks.h"
#include "testing/system/system_checks.h"
#include "testing/values/input_value_checks.h"
#include "testing/waterways/gate_checks.h"
#include "testing/waterways/reservoir_checks.h"
#include "testing/waterways/river_checks.h"
#include "testing/waterways/tunnel_checks.h"

namespace {

using ObjectChecks = int (*)(tarq_sys* system, ObjectRecord* record, int s, int& errors, int& warnings);

int check_plant_object(tarq_sys* system, ObjectRecord* record, int s, int& errors, int& warnings) {
  auto& plant = *static_cast<tarq_plant*>(record->object);
  int e = 0;
  int w = 0;
  int status = TARQ_check_commitment_history(system, plant, errors, warnings);
  status = TARQ_worst_status(status, TARQ_check_gross_head_limits(system, record, s, e, w));
  errors += e;
  warnings += w;
  status = TARQ_worst_status(status, TARQ_check_discharge_limit_curves(system, record));
  status = TARQ_worst_status(status, TARQ_check_unit_limits_at_heads(system, record));
  status = TARQ_worst_status(status, TARQ_check_plant_ramping_curves(system, plant, warnings, errors));
  return TARQ_worst_status(status, TARQ_check_plant(system, record, s, errors, warnings));
}

int check_junction_object(tarq_sys* system, ObjectRecord* record, int /*s*/, int& errors, int& warnings) {
  return TARQ_check_junction(system, record, errors, warnings);
}
int check_junction_gate_object(tarq_sys* system, ObjectRecord* record, int /*s*/, int& errors, int& warnings) {
  return TARQ_check_junction_gate(system, record, errors, warnings);
}
int check_creek_intake_object(tarq_sys* system, ObjectRecord* record, int /*s*/, int& errors, int& warnings) {
  return TARQ_check_creek_intake(system, record, errors, warnings);
}

// The object tables in the order they are checked.
// A plant's counts reach the totals whatever its status; the other objects'
// only with a summary.
struct CheckedTable {
  HKW_HYDCO kind;
  ObjectChecks checks;
  bool counts_always;
};
constexpr CheckedTable kCheckedTables[] = {
    {HKW_RESERVOIR, TARQ_check_reservoir, false},
    {HKW_GATE, TARQ_check_gate, false},
    {HKW_PLANT, check_plant_object, true},
    {HKW_JUNCTION, check_junction_object, false},
    {HKW_JUNCTION_GATE, check_junction_gate_object, false},
    {HKW_CREEK_INTAKE, check_creek_intake_object, false},
};

const char* kind_name(int kind) { return TARQ_keyword_text(kind, KEYWORD_OBJECT_KINDS); }

// Running totals and status of one test.
struct TestState {
  tarq_sys* system;
  int s;
  int& errors;
  int& warnings;
  int status = 0;

  void fold(int result) { status = TARQ_worst_status(status, result); }
  void add(int e, int w) {
    errors += e;
    warnings += w;
  }
};

// One table position; false when the object's status ends the test. A
// status of 3 goes on like 2: later objects must still be checked and
// repaired, and their errors must still stop the run.
bool check_position(TestState& test, const CheckedTable& table, int j, int n) {
  const ObjectRecordTable& records = *TARQ_object_table(test.system, table.kind);
  const ObjectRecord* entry = j - 1 < static_cast<int>(records.slots.size()) ? records.slots[j - 1] : nullptr;
  const char* name = kind_name(table.kind);
  if (entry == nullptr) {
    ++test.errors;
    test.fold(TARQ_mess_print_mess(test.system, kMessageObjectNotRead, name, j, n));
    return true;
  }
  if (entry->kind != table.kind) {
    ++test.errors;
    test.fold(TARQ_mess_print_mess(test.system, kMessageWrongTypeCode, name, j, entry->name, kind_name(entry->kind)));
    return true;
  }
  int e = 0;
  int w = 0;
  auto* record = const_cast<ObjectRecord*>(entry);
  const int r = table.checks(test.system, record, test.s, e, w);
  if (table.counts_always) test.add(e, w);
  if (r == 0) return true;
  if (!TARQ_check_status_goes_on(r)) {
    test.fold(r);
    return false;
  }
  if (!table.counts_always) test.add(e, w);
  TARQ_mess_print_mess(test.system, kMessageObjectCheckSummary, name, entry->name, e, w);
  test.fold(r);
  return true;
}

bool check_object_tables(TestState& test) {
  for (const CheckedTable& table : kCheckedTables) {
    const int n = TARQ_object_table(test.system, table.kind)->count;
    for (int j = 1; j <= n; ++j) {
      if (!check_position(test, table, j, n)) return false;
    }
  }
  return true;
}

// The start and end texts of interval n; the horizon's for a restriction
// without intervals.
std::pair<std::string, std::string> interval_texts(const tarq_sys* system, const MultiObjectRestriction& item, int n) {
  if (item.intervals && n < item.intervals->count()) return {item.intervals->starts[n], item.intervals->ends[n]};
  return {system->settings->start_time, system->settings->end_time};
}

// Reports a restriction at its first invalid interval and leaves it out of
// the run; true when it was left out. Besides the diagnosis for the log, the restriction is
// refused with an error on the console: a run that silently leaves out a
// limit its user set would plan beyond it.
bool leave_out_invalid_period(TestState& test, MultiObjectRestriction* item) {
  const int intervals = item->intervals && item->intervals->count() > 0 ? item->intervals->count() : 1;
  for (int n = 0; n < intervals; ++n) {
    const int fault = TARQ_multi_object_interval_check(test.system, item, n);
    if (fault == 0) continue;
    const auto [start, end] = interval_texts(test.system, *item, n);
    test.fold(TARQ_mess_print_mess(test.system, kMessageMultiObjectInvalidPeriod, item->name.c_str(), item->index + 1,
                                   start.c_str(), end.c_str()));
    const std::string text = fmt::format(
        "Multi object restriction {:s}: the interval {:s} to {:s} {:s}; the restriction is refused.", item->name,
        start, end, fault < 0 ? "is shorter than one time unit or reversed" : "does not start and end on steps of the run");
    test.fold(TARQ_mess_print_mess(test.system, kMessageDiagnosisErrorText, text.c_str()));
    ++test.errors;
    item->left_out = true;
    return true;
  }
  return false;
}

void check_ramping_restriction(TestState& test, MultiObjectRestriction* item) {
  const NamedObjectList* objects = TARQ_multi_object_item_object_list(test.system, item);
  ObjectRecord* first = objects != nullptr && !objects->members.empty() ? objects->members.front() : nullptr;
  int e = 0;
  int w = 0;
  const int status =
      TARQ_check_ramping_steps(test.system, first, TARQ_multi_object_item_xy_values(item), test.s, e, w);
  test.fold(status);
  if (status == 2) item->left_out = true;
  test.add(e, w);
}

// A refused restriction is left out of the run, never removed: a run does
// not change its input, even one that fails. The first scenario judges
// every restriction afresh; a later one skips those already left out.
void check_restrictions(TestState& test) {
  for (const auto& owned : test.system->multi_object_restrictions) {
    MultiObjectRestriction* item = owned.get();
    if (test.s == 0) item->left_out = false;
    if (item->left_out) continue;
    if (leave_out_invalid_period(test, item)) continue;
    if (TARQ_multi_object_kind_class(item->kind) == kClassRamping) check_ramping_restriction(test, item);
  }
}

void prepare(tarq_sys* system, int s) {
  if (!system->time_resolution && system->settings) {
    system->set_time_resolution(system->settings->start_time, system->settings->end_time);
  }
  // A run tests every scenario in turn: the areas of all of them count.
  const int areas = TARQ_max_production_area(system, s);
  lp_index_set_area_count(system, s == 0 ? areas : std::max(areas, lp_index_area_count(system)));
  TARQ_init_run_series(system);
}

// Every input number the program carries, before the checks that compute
// with them.
void run_input_value_check(TestState& test) {
  int e = 0;
  int w = 0;
  test.fold(TARQ_check_input_values(test.system, test.s, e, w));
  test.add(e, w);
}

void run_global_checks(TestState& test) {
  int e = 0;
  int w = 0;
  if (test.s == 0) {
    test.fold(TARQ_check_scenario_probabilities(test.system, test.errors));
    test.fold(TARQ_check_reserve_groups(test.system, 0, e, w));
    test.add(e, w);
    test.fold(TARQ_check_reserve_activation(test.system, 0, test.errors));
    test.fold(TARQ_check_discrete_droop_values(test.system));
  } else {
    test.fold(TARQ_check_reserve_groups(test.system, test.s, e, w));
    test.add(e, w);
    test.fold(TARQ_check_reserve_activation(test.system, test.s, test.errors));
  }
  test.fold(TARQ_check_cuts(test.system, test.errors, test.warnings));
}

// Tunnels and rivers, each with fresh counters.
void run_waterway_checks(TestState& test) {
  for (auto check : {TARQ_check_tunnels, TARQ_check_rivers}) {
    int e = 0;
    int w = 0;
    test.fold(check(test.system, e, w));
    test.add(e, w);
  }
}

// Scenario 0 ends with the reserve strategies, whose counts alone decide
// their share of the status.
int finish_first_scenario(TestState& test) {
  int e = 0;
  int w = 0;
  TARQ_check_reserve_strategies(test.system, e, w);
  test.add(e, w);
  return TARQ_worst_status(test.status, e > 0 ? 4 : w > 0 ? 2 : 0);
}

int test_model(tarq_sys* system, int s, int& errors, int& warnings, bool optimisation) {
  if (system->object_tables.reservoirs.slots.empty()) return TARQ_mess_set_mess(system, kMessageCheckWithoutModel);
  prepare(system, s);
  errors = warnings = 0;
  TestState test{system, s, errors, warnings};
  run_input_value_check(test);
  run_global_checks(test);
  if (!check_object_tables(test)) return test.status;
  run_waterway_checks(test);
  check_restrictions(test);
  int e = 0;
  int w = 0;
  if (optimisation) {
    test.fold(TARQ_check_inflows(system, s, e, w));
    test.add(e, w);
  }
  test.fold(TARQ_check_markets(system, s, e, w));
  test.add(e, w);
  test.fold(TARQ_check_group_penalty_costs(system, s, e, w));
  test.add(e, w);
  test.fold(TARQ_check_power_system(system, s, e, w));
  test.add(e, w);
  if (s > 0) return test.status;
  return finish_first_scenario(test);
}

}  // namespace

int TARQ_test_model(tarq_sys* system, int s, int& errors, int& warnings) {
  return test_model(system, s, errors, warnings, true);
}

int TARQ_test_model_later_scenario(tarq_sys* system, int s, int& errors, int& warnings) {
  errors = warnings = 0;
  if (system->object_tables.reservoirs.slots.empty()) return 0;
  prepare(system, s);
  TestState test{system, s, errors, warnings};
  run_input_value_check(test);
  for (ObjectRecord* record : system->object_tables.reservoirs.slots) {
    if (record == nullptr || record->kind != HKW_RESERVOIR) continue;
    auto& reservoir = *static_cast<tarq_reservoir*>(record->object);
    // An inflow of one row was judged with scenario 0.
    if (TARQ_check_row_told(reservoir.inflow.get(), s)) continue;
    int e = 0;
    int w = 0;
    test.fold(TARQ_check_negative_inflow(system, reservoir, s, e, w));
    test.add(e, w);
  }
  using ScenarioCheck = int (*)(tarq_sys*, int, int&, int&);
  for (const ScenarioCheck check : {ScenarioCheck{TARQ_check_inflows}, ScenarioCheck{TARQ_check_markets},
                                    ScenarioCheck{TARQ_check_power_system}}) {
    int e = 0;
    int w = 0;
    test.fold(check(system, s, e, w));
    test.add(e, w);
  }
  return test.status;
}

int TARQ_test_model_for_simulation(tarq_sys* system, int s, int& errors, int& warnings) {
  return test_model(system, s, errors, warnings, false);
}
