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
  if (n < 1) return nullptr;
  for (const auto& scenario : sys->scenarios) {
    if (scenario->scenario_id == n) return scenario.get();
  }
  auto scenario = std::make_unique<tarq_scenario>(fmt::format("S{:d}", n), n);
  if (sys->lib_system != nullptr) sys->lib_system->RegisterObject(scenario.get(), nullptr);
  sys->scenarios.push_back(std::move(scenario));
  sys->n_scenarios = static_cast<int>(sys->scenarios.size());
  return sys->scenarios.back().get();
}

namespace {

// The 0-based scenario that scenario s shares its decisions with at point i.
int common_scenario_at(const tarq_scenario& scenario, int i, int s) {
  const TimeSeries* common = scenario.common_scenario.get();
  if (common == nullptr || common->point_count() == 0) return 0;
  const double value = common->get_value(std::min(i, common->point_count() - 1), s);
  return value >= 1.0 ? static_cast<int>(std::min(value, 1e9)) - 1 : 0;
}

bool differ(double a, double b) { return std::isnan(a) || std::isnan(b) || a != b; }

}  // namespace

void TARQ_check_common_scenario_series(tarq_sys* sys, TimeSeries* series, int s, int& counter) {
  if (series == nullptr || !series->scenario_dependent() || series->point_count() < 2) return;
  const int rows = series->scenario_count();
  if (s < 0 || s >= rows || rows < sys->n_scenarios || s >= static_cast<int>(sys->scenarios.size())) return;
  const tarq_scenario& scenario = *sys->scenarios[static_cast<std::size_t>(s)];
  for (int i = 0; i < series->point_count() - 1; ++i) {
    const int c = common_scenario_at(scenario, i, s);
    if (c == s || c >= rows) continue;
    const double shared = series->get_value(i, c);
    if (!differ(series->get_value(i, s), shared)) continue;
    const std::string text =
        fmt::format("TXY-values not equal to common scenario for time step {:d}, scenario {:d}.\n", i + 1, s + 1);
    TARQ_mess_print_mess(sys, kMessageDiagnosisWarningText, text.c_str());
    series->set_value(i, s, shared);
    ++counter;
  }
}
