// The system-wide reserve checks: reserve groups, discrete droop values,
// reserve strategies and activation settings.
#include "testing/system/reserve_checks.h"

#include <fmt/core.h>
#include <fmt/printf.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/connections/object_tables.h"
#include "core/messages/message_numbers.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/values/not_given.h"
#include "core/values/time_series.h"
#include "objects/market/markets.h"
#include "records/generator/generator.h"
#include "records/market/market.h"
#include "records/object_ranges.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "records/reserve/reserve_group.h"
#include "records/reserve/reserve_type_names.h"
#include "testing/check_findings.h"

namespace {

// Activation settings outside their range by more than these are faults.
constexpr double kActivationUpperLimit = 1.000000000001;
// Activation times use this bound too, so a time of -1e-13 passes as rounding noise while -1e-11
// is reported.
constexpr double kActivationLowerLimit = -1e-12;

// The plants of the system in table order.
template <typename Visit>
void for_each_plant(const tarq_sys* system, Visit visit) {
  // Each entry binds three parts, of which only the record and the plant are used. The kind is
  // tested before the visitor runs, so a record of another kind never reaches a check.
  for (const auto& [p, record, plant] : entries_of<const tarq_plant>(system->object_tables.plants)) {
    if (record->kind == HKW_PLANT) visit(plant);
  }
}

// ---- Reserve groups ----

// Each market of the group must be a reserve market whose reserve type the
// group has an obligation for. A market not resolved yet is judged by the
// kind its type text resolves to.
void check_group_markets(CheckFindings& findings, const tarq_reserve_group& group) {
  for (const TARQ_MULTI_MARKET* market : group.markets) {
    const MarketKind judged = TARQ_market_kind(*market);
    // Either condition is enough: a type text that resolves to no reserve type gives a negative
    // number, and an energy market is refused whatever its number.
    if (judged.reserve_type < 0 || judged.kind == kEnergyMarket) {
      findings.report_text(kMessageDiagnosisErrorText,
                           fmt::format("Reserve_group {:s} is connected to market {:s}, but the market "
                                       "type is invalid or unknown for reserve markets: {:s}.",
                                       group.name, market->name, market->market_type));
    }
    if (group.obligation_series(judged.reserve_type) == nullptr) {
      findings.report_text(
          kMessageDiagnosisErrorText,
          fmt::format("Reserve_group {:s} connected to market {:s} does not have any defined obligation of type "
                      "{:s}, even though the market is of type {:s}. An obligation must be present (even if all "
                      "values are zero).",
                      group.name, market->name, reserve_type_name(judged.reserve_type), market->market_type));
    }
  }
}

// A type without a map entry and a type with an empty list both count as having no members. The
// lookup uses find because operator[] cannot be called on a const map.
template <typename Member>
bool has_members_in(const std::map<int, std::vector<Member*>>& lists, int k) {
  const auto found = lists.find(k);
  return found != lists.end() && !found->second.empty();
}

// Generators, pumps and batteries all deliver a group's reserve.
bool has_members(const tarq_reserve_group& group, int k) {
  return has_members_in(group.generator_members, k) || has_members_in(group.pump_members, k) ||
         has_members_in(group.battery_members, k);
}

// Each step at which an obligation of a type that no unit serves asks for
// more than 0.
void check_uncovered_obligations(CheckFindings& findings, const tarq_reserve_group& group, int s) {
  // The steps of the run bound the loop below together with the points of the series: with 24
  // steps and 10 points, only steps 0 to 9 are judged.
  const int steps = TARQ_check_step_count(findings.system());
  for (int k = 0; k < kReserveTypeCount; ++k) {
    const TimeSeries* obligation = group.obligation_series(k);
    // One member of the type in any of the three lists is enough to pass; whether the members can
    // deliver the amount is not compared here.
    if (obligation == nullptr || has_members(group, k)) continue;
    const std::string type_name(reserve_type_name(k));
    for (int t = 0; t < steps && t < obligation->point_count(); ++t) {
      const double value = obligation->get_value(t, s);
      // The test for a given value comes first, so the marker of a missing value is never taken
      // for an amount. An obligation of exactly 0 needs no unit and passes.
      if (!is_given(value) || value <= 0.0) continue;
      findings.report(kMessageReserveObligationUncovered, type_name.c_str(), value, group.group_id + 1,
                      TARQ_check_step_text(findings.system(), t).c_str());
    }
  }
}

// ---- Reserve strategies ----

constexpr std::string_view kMaxStrategies[] = {"OFF", "ALL", "AVAILABLE", "SPINNING"};
// ALL and AVAILABLE are accepted for the maximum strategy only.
constexpr std::string_view kMinStrategies[] = {"OFF", "SPINNING"};
// Accepted for a plant but not in the global settings, which must name one of the listed
// strategies.
constexpr std::string_view kPlantNotSet = "NOT SET";

// The array length is deduced, which lets the four-entry and the two-entry list share this
// function. The match is exact, including case: "off" is not "OFF".
template <std::size_t N>
bool allowed(const std::string& text, const std::string_view (&list)[N], bool plant) {
  if (plant && text == kPlantNotSet) return true;
  return std::find(std::begin(list), std::end(list), text) != std::end(list);
}

// ---- Activation ----

struct ActivationType {
  const char* name;
  // Pointers to members: a row names a field, and the loops apply it to the settings or plant at
  // hand with the .* operator.
  double tarq_global_settings::*factor;
  double tarq_global_settings::*time;
  // The global factor is a single number, but a plant holds a series that can differ per step and
  // scenario, or no series at all.
  std::unique_ptr<TimeSeries> tarq_plant::*plant_factor;
};
// The row order is the order in which findings are printed. All factor and time pointers have the
// same type, so a swapped pair still compiles and would report one reserve type's value under
// another's name.
constexpr ActivationType kActivationTypes[] = {
    {"FCR-N up", &tarq_global_settings::fcr_n_up_activation_factor, &tarq_global_settings::fcr_n_up_activation_time,
     &tarq_plant::fcr_n_up_activation_factor},
    {"FCR-N down", &tarq_global_settings::fcr_n_down_activation_factor,
     &tarq_global_settings::fcr_n_down_activation_time, &tarq_plant::fcr_n_down_activation_factor},
    {"FCR-D up", &tarq_global_settings::fcr_d_up_activation_factor, &tarq_global_settings::fcr_d_up_activation_time,
     &tarq_plant::fcr_d_up_activation_factor},
    {"FCR-D down", &tarq_global_settings::fcr_d_down_activation_factor,
     &tarq_global_settings::fcr_d_down_activation_time, &tarq_plant::fcr_d_down_activation_factor},
    {"FRR up", &tarq_global_settings::frr_up_activation_factor, &tarq_global_settings::frr_up_activation_time,
     &tarq_plant::frr_up_activation_factor},
    {"FRR down", &tarq_global_settings::frr_down_activation_factor, &tarq_global_settings::frr_down_activation_time,
     &tarq_plant::frr_down_activation_factor},
    {"RR up", &tarq_global_settings::rr_up_activation_factor, &tarq_global_settings::rr_up_activation_time,
     &tarq_plant::rr_up_activation_factor},
    {"RR down", &tarq_global_settings::rr_down_activation_factor, &tarq_global_settings::rr_down_activation_time,
     &tarq_plant::rr_down_activation_factor},
};

// Both comparisons are strict and leave room for rounding: 1.0000000000005 is accepted, 1.1 and
// -0.01 are not.
bool factor_out_of_range(double factor) { return factor > kActivationUpperLimit || factor < kActivationLowerLimit; }

// Activation faults: each printed through its carrier and counted.
struct ActivationFindings {
  tarq_sys* system;
  // Refers to the caller's counter, so each report shows there at once, on top of whatever earlier
  // checks counted.
  int& errors;
  // Kept apart from the counter because that may already be above 0 on entry; this flag tells
  // whether the present check found something.
  bool found = false;

  // The text is formatted in full first and handed to the carrier message as one string. The
  // status of the print is not used; the caller derives its result from the flag.
  template <typename... Args>
  void report(int carrier, const char* format, Args... args) {
    const std::string text = fmt::sprintf(format, args...);
    TARQ_mess_print_mess(system, carrier, text.c_str());
    ++errors;
    found = true;
  }
};

void check_plant_activation_factors(ActivationFindings& findings, const tarq_plant& plant, int s) {
  const int steps = TARQ_check_step_count(findings.system);
  for (const ActivationType& type : kActivationTypes) {
    // The parentheses are needed: .* binds more loosely than a member call, so without them get()
    // would be applied to the pointer to member.
    const TimeSeries* factors = (plant.*type.plant_factor).get();
    // A plant without its own series for this type has nothing to check.
    if (factors == nullptr) continue;
    for (int t = 0; t < steps && t < factors->point_count(); ++t) {
      const double factor = factors->get_value(t, s);
      // Missing values are skipped before the range test, so their marker is not reported as an
      // out-of-range factor.
      if (!is_given(factor) || !factor_out_of_range(factor)) continue;
      // The step is printed counting from 0, so the first step reads as time 0.
      findings.report(kMessageValueErrorText,
                      "The reserve activation factor for %s on plant %s at time %d is %.4f, but must be in the "
                      "interval [0.0, 1.0]",
                      type.name, plant.name, t, factor);
    }
  }
}

// Works for any unit type with a discrete_droop_values vector. Findings are folded into the status
// and touch no error counter.
template <typename Unit>
void check_discrete_droops(tarq_sys* system, const char* word, const tarq_plant& plant,
                           const std::vector<Unit*>& units, int& status) {
  for (std::size_t u = 0; u < units.size(); ++u) {
    const std::vector<double>& values = units[u]->discrete_droop_values;
    // Units are named by plant and position counted from 1: the third generator of plant A prints
    // as "A 3".
    const std::string unit_name = fmt::sprintf("%s %d", plant.name, static_cast<int>(u) + 1);
    for (std::size_t i = 0; i < values.size(); ++i) {
      // A droop value of 0 passes. Every negative value gets its own message with its position,
      // also counted from 1.
      if (values[i] >= 0.0) continue;
      status =
          TARQ_worst_status(status, TARQ_mess_print_mess(system, kMessageNegativeDiscreteDroop, word, unit_name.c_str(),
                                                         "discrete_droop_values", static_cast<int>(i) + 1, values[i]));
    }
  }
}

}  // namespace

int TARQ_check_reserve_groups(tarq_sys* system, int s, int& errors, int& warnings) {
  // Group findings are counted locally and added to the caller's counters once all groups are
  // done.
  int e = 0;
  int w = 0;
  CheckFindings findings(system, e, w);
  for (const auto& group : system->reserve_groups) {
    check_group_markets(findings, *group);
    check_uncovered_obligations(findings, *group, s);
  }
  // Added before the unit hints are folded in below, so those can change the returned status but
  // not the caller's counts.
  errors += e;
  warnings += w;
  const int steps = TARQ_check_step_count(system);
  for_each_plant(system, [&](const tarq_plant& plant) {
    for (int t = 0; t < steps; ++t) findings.fold(TARQ_check_unit_reserve_requirements(system, plant, t, s));
  });
  return findings.status();
}

int TARQ_check_reserve_activation(tarq_sys* system, int s, int& errors) {
  ActivationFindings findings{system, errors};
  const tarq_global_settings& settings = *system->settings;
  // No tolerance applies here, unlike the factors and times: even -1e-13 is reported.
  if (settings.reserve_tactical_activation_cost_scaling < 0.0) {
    findings.report(kMessageErrorText,
                    "The global reserve_tactical_activation_cost_scaling factor is %.4f, but must be "
                    "non-negative",
                    settings.reserve_tactical_activation_cost_scaling);
  }
  // Factors and times go through separate loops, so all global factor findings are printed before
  // the first time finding.
  for (const ActivationType& type : kActivationTypes) {
    const double factor = settings.*type.factor;
    if (!factor_out_of_range(factor)) continue;
    findings.report(kMessageValueErrorText,
                    "The global reserve activation factor for %s is %.4f, but must be in the interval [0.0, 1.0]",
                    type.name, factor);
  }
  for (const ActivationType& type : kActivationTypes) {
    const double time = settings.*type.time;
    // Times have a lower bound only; a long activation time is not a finding.
    if (time >= kActivationLowerLimit) continue;
    findings.report(kMessageInputErrorText,
                    "The global reserve activation time for %s is %.4f, but must be non-negative", type.name, time);
  }
  for_each_plant(system, [&](const tarq_plant& plant) { check_plant_activation_factors(findings, plant, s); });
  // The result depends only on whether something was reported, not on how many findings there were
  // or which carrier printed them.
  return findings.found ? 5 : 0;
}

int TARQ_check_discrete_droop_values(tarq_sys* system) {
  // Captured by reference and shared by all plants and both unit kinds, so the result is the worst
  // status of any print.
  int status = 0;
  for_each_plant(system, [&](const tarq_plant& plant) {
    check_discrete_droops(system, "Generator", plant, plant.generators, status);
    check_discrete_droops(system, "Pump", plant, plant.pumps, status);
  });
  return status;
}

void TARQ_check_reserve_strategies(tarq_sys* system, int& errors, int& warnings) {
  CheckFindings findings(system, errors, warnings);
  const tarq_global_settings& settings = *system->settings;
  // The false argument refuses "NOT SET" here; the plant checks below pass true and accept it.
  if (!allowed(settings.plant_max_prod_reserve_strategy, kMaxStrategies, false)) {
    findings.report_text(
        kMessageDiagnosisErrorText,
        fmt::format("Unkonwn global plant_max_prod_reserve_strategy '{:s}'", settings.plant_max_prod_reserve_strategy));
  }
  if (!allowed(settings.plant_min_prod_reserve_strategy, kMinStrategies, false)) {
    findings.report_text(
        kMessageDiagnosisErrorText,
        fmt::format("Unkonwn global plant_min_prod_reserve_strategy '{:s}'", settings.plant_min_prod_reserve_strategy));
  }
  for_each_plant(system, [&](const tarq_plant& plant) {
    if (!allowed(plant.max_prod_reserve_strategy, kMaxStrategies, true)) {
      findings.report_text(kMessageDiagnosisErrorText,
                           fmt::format("Plant {:s}: Unkonwn max_prod_reserve_strategy '{:s}'", plant.name,
                                       plant.max_prod_reserve_strategy));
    }
    // Tested independently of the maximum strategy, so a plant with two unknown texts gives two
    // findings.
    if (!allowed(plant.min_prod_reserve_strategy, kMinStrategies, true)) {
      findings.report_text(kMessageDiagnosisErrorText,
                           fmt::format("Plant {:s}: Unkonwn min_prod_reserve_strategy '{:s}'", plant.name,
                                       plant.min_prod_reserve_strategy));
    }
  });
}
