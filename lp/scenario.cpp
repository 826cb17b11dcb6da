/*
 * Maintains the system's list of scenarios, which owns them, and aligns series values between
 * scenarios that share decisions. A lookup appends a scenario that is missing, while an untouched
 * initial scenario can be renamed or take over the name and series of the first declared one. The
 * scenario count and the library entries are updated along with the list.
 */
#include "records/scenario.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "api/tarq_lib_system.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/tarq_sys.h"

// Releases the series in the order common history, common scenario, probability.
tarq_scenario::~tarq_scenario() {
  common_history.reset();
  common_scenario.reset();
  probability.reset();
}

tarq_scenario* TARQ_get_scenario(tarq_sys* sys, std::int32_t n) {
  // The search goes by id, not by list position, so ids may have gaps: asking for 3 when only 1
  // exists appends just "S3".
  if (n < 1) return nullptr;
  for (const auto& scenario : sys->scenarios) {
    if (scenario->scenario_id == n) return scenario.get();
  }
  auto scenario = std::make_unique<tarq_scenario>(fmt::format("S{:d}", n), n);
  // Moving the unique pointer into the list leaves the object at its address, so the pointer
  // registered here stays valid.
  if (sys->lib_system != nullptr) sys->lib_system->RegisterObject(scenario.get(), nullptr);
  sys->scenarios.push_back(std::move(scenario));
  sys->n_scenarios = static_cast<int>(sys->scenarios.size());
  return sys->scenarios.back().get();
}

bool TARQ_initial_scenario_untouched(const tarq_sys* sys) {
  if (sys->scenarios.empty()) return false;
  const tarq_scenario& first = *sys->scenarios.front();
  return first.name == kInitialScenarioName && first.scenario_id == kInitialScenarioId && !first.probability &&
         !first.common_scenario && !first.common_history;
}

bool TARQ_scenarios_written(const tarq_sys* sys) {
  return sys->scenarios.size() > 1 || (!sys->scenarios.empty() && sys->scenarios.front()->name != kInitialScenarioName);
}

bool TARQ_name_initial_scenario(tarq_sys* sys, std::string_view name) {
  if (sys->scenarios.size() != 1 || !TARQ_initial_scenario_untouched(sys)) return false;
  tarq_scenario& first = *sys->scenarios.front();
  first.name = std::string(name);
  if (tarq_lib_system* lib = sys->lib_system; lib != nullptr && first.entry != nullptr) {
    first.entry->name = first.name;
    // The name index is built again from the entries.
    lib->DropEntriesFrom(lib->objects.size());
  }
  return true;
}

bool TARQ_scenario_takes_initial_place(tarq_sys* sys, const tarq_scenario* scenario) {
  tarq_lib_system* lib = sys->lib_system;
  // The declared scenario must be last in both lists, since both are cut at their ends below.
  if (lib == nullptr || sys->scenarios.size() != 2 || sys->scenarios.back().get() != scenario ||
      scenario->scenario_id != kInitialScenarioId || lib->objects.empty() ||
      lib->objects.back()->object != scenario || !TARQ_initial_scenario_untouched(sys)) {
    return false;
  }
  // The series given to the declared scenario so far go with its name.
  tarq_scenario& declared = *sys->scenarios.back();
  // Name and series are taken out first because pop_back destroys the declared scenario; after a
  // true return the caller's pointer is dangling.
  const std::string name = declared.name;
  auto probability = std::move(declared.probability);
  auto common_scenario = std::move(declared.common_scenario);
  auto common_history = std::move(declared.common_history);
  lib->DropEntriesFrom(lib->objects.size() - 1);
  sys->scenarios.pop_back();
  sys->n_scenarios = static_cast<int>(sys->scenarios.size());
  // Renaming needs a single scenario without series, so it comes after the removal and before the
  // series are moved in.
  TARQ_name_initial_scenario(sys, name);
  tarq_scenario& first = *sys->scenarios.front();
  first.probability = std::move(probability);
  first.common_scenario = std::move(common_scenario);
  first.common_history = std::move(common_history);
  return true;
}

namespace {

// The 0-based scenario that scenario s shares its decisions with at point i.
int common_scenario_at(const tarq_scenario& scenario, int i, int s) {
  const TimeSeries* common = scenario.common_scenario.get();
  if (common == nullptr || common->point_count() == 0) return 0;
  const double value = common->get_value(std::min(i, common->point_count() - 1), s);
  // Stored numbers are 1-based: 3.0 gives 2. Values below 1 and NaN give 0, and the cap keeps the
  // cast within int range.
  return value >= 1.0 ? static_cast<int>(std::min(value, 1e9)) - 1 : 0;
}

// NaN differs even from NaN, so such a value is set and counted again.
bool differ(double a, double b) { return std::isnan(a) || std::isnan(b) || a != b; }

}  // namespace

void TARQ_check_common_scenario_series(tarq_sys* sys, TimeSeries* series, std::string_view what, int& counter) {
  if (series == nullptr || !series->scenario_dependent() || series->point_count() < 2) return;
  const int rows = series->scenario_count();
  if (rows < sys->n_scenarios) return;
  const int scenarios = std::min(rows, static_cast<int>(sys->scenarios.size()));
  int changed = 0;
  int first_step = 0;
  int first_scenario = 0;
  for (int s = 0; s < scenarios; ++s) {
    const tarq_scenario& scenario = *sys->scenarios[static_cast<std::size_t>(s)];
    // The last point is left out: with 5 points, only 0 to 3 are compared.
    for (int i = 0; i < series->point_count() - 1; ++i) {
      const int c = common_scenario_at(scenario, i, s);
      // Scenarios are aligned in place in ascending order, so if 2 follows 1 and 1 follows 0,
      // scenario 2 receives the value 1 has just taken from 0.
      if (c == s || c >= rows) continue;
      const double shared = series->get_value(i, c);
      if (!differ(series->get_value(i, s), shared)) continue;
      // First in scenario order, then by step, and 1-based for the message: i = 0, s = 1 is
      // reported as time step 1, scenario 2.
      if (changed == 0) {
        first_step = i + 1;
        first_scenario = s + 1;
      }
      series->set_value(i, s, shared);
      ++changed;
    }
  }
  if (changed == 0) return;
  // One message for the series, however many of its values were aligned.
  const std::string text = fmt::format(
      "TXY-values not equal to common scenario for {:s}: {:d} value{:s} set to the common scenario's, the first "
      "for time step {:d}, scenario {:d}.\n",
      what, changed, changed == 1 ? "" : "s", first_step, first_scenario);
  TARQ_mess_print_mess(sys, kMessageDiagnosisWarningText, text.c_str());
  ++counter;
}
