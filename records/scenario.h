// tarq_scenario: one scenario of a stochastic optimisation. The system object
// holds the scenarios in a list; list position s is scenario s of every
// scenario-indexed LP tuple and of every scenario row of a series. "S1" is
// made with the system object.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/core_object.h"
#include "core/values/time_series.h"

class tarq_sys;

class tarq_scenario : public CoreObject {
 public:
  tarq_scenario(std::string object_name, std::int32_t id) : CoreObject(std::move(object_name)), scenario_id(id) {}
  ~tarq_scenario() override;

  std::string_view type_name() const override { return "scenario"; }
  bool connect(ObjectRelation& /*relation*/) override { return false; }

  std::int32_t scenario_id = 0;                   // 1-based number
  std::unique_ptr<TimeSeries> probability;        // between 0 and 1, per time step
  std::unique_ptr<TimeSeries> common_scenario;    // per time step, the scenario whose decisions are shared
  std::unique_ptr<TimeSeries> common_history;     // per time step, the scenario taken as history
};

// The scenario with `scenario_id` n. When there is none, a scenario "S<n>" is
// made, registered with the handle, appended to the system object's list,
// and the scenario count becomes the list's length. Null for n below 1.
tarq_scenario* TARQ_get_scenario(tarq_sys* sys, std::int32_t n);

// The name and number of the scenario every system is made with.
inline constexpr std::string_view kInitialScenarioName = "S1";
inline constexpr std::int32_t kInitialScenarioId = 1;

// Whether the first scenario is still the one the system was made with, as
// it was made: named "S1", number 1, no series given.
bool TARQ_initial_scenario_untouched(const tarq_sys* sys);
// Whether a model writer writes the scenarios: when there are several, or
// when the only one has a name of the model's own.
bool TARQ_scenarios_written(const tarq_sys* sys);
// A model whose first scenario has a name of its own gives that name to the
// scenario the system was made with, in place of a scenario beside it: when
// the system holds only that scenario, untouched, it takes `name` (its
// registry entry too) and true is answered; otherwise nothing changes.
bool TARQ_name_initial_scenario(tarq_sys* sys, std::string_view name);
// A model reader has just given `scenario`, the last object it declared and
// the system's second scenario, the number of the first: when the first is
// the untouched scenario the system was made with, `scenario` takes its
// place (the first takes its name and the series given to it, `scenario` and
// its registry entry are dropped) and true is answered. Otherwise nothing
// changes.
bool TARQ_scenario_takes_initial_place(tarq_sys* sys, const tarq_scenario* scenario);

// Aligns a stochastic input series with the common scenarios of every
// scenario: at every point but the last where scenario s shares its
// decisions with another scenario c (its "common_scenario" value less 1;
// values below 1 and a scenario without the series give the first scenario;
// beyond the series' points its last value holds), a value of s that
// differs from c's (or either is not a number) is overwritten with c's. A
// series so changed is reported once (message 3336, "TXY-values not equal to
// common scenario for <what>: ..." with the number of values and the first
// step and scenario) and adds 1 to `counter`; a second call finds nothing
// left. Only a series of more than one point with a row of its own for each
// scenario is aligned; a common scenario beyond its rows is not. `what`
// names the object and attribute ("reservoir Lake, attribute inflow").
void TARQ_check_common_scenario_series(tarq_sys* sys, TimeSeries* series, std::string_view what, int& counter);
