// The power system's units, lines and reserve groups: values the program
// would take wrongly without a word. A value not given (NaN) where a number
// is needed at a step of the run (it would cost or limit nothing), segment
// counts no program can hold, ramping limits below 0, battery efficiencies
// that lose all energy or create it: errors. A unit without a busbar feeds
// the balance of the first busbar: a warning, naming the unit.
#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/core.h>

#include "core/messages/message_numbers.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "objects/market/markets.h"
#include "records/power_system/ac_line.h"
#include "records/power_system/battery.h"
#include "records/power_system/busbar.h"
#include "records/power_system/dc_line.h"
#include "records/power_system/segment_count.h"
#include "records/power_system/solar.h"
#include "records/power_system/thermal.h"
#include "records/power_system/wind.h"
#include "records/market/market.h"
#include "records/reserve/gen_reserve_capability.h"
#include "records/reserve/needle_comb_reserve_capability.h"
#include "records/reserve/plant_reserve_capability.h"
#include "records/reserve/pump_reserve_capability.h"
#include "records/reserve/reserve_group.h"
#include "records/reserve/reserve_type_names.h"
#include "testing/check_findings.h"
#include "testing/system/system_checks.h"

namespace {

// The series' first step of the run without a number: an error naming the
// object and the attribute.
void check_given(CheckFindings& findings, std::string_view object, const TimeSeries* series, std::string_view attribute,
                 int s) {
  const std::optional<int> t = TARQ_check_first_step_where(findings.system(), series, s, TARQ_check_not_a_number);
  if (!t) return;
  findings.report_text(kMessageDiagnosisErrorText,
                       fmt::format("{:s}: the attribute {:s} is not given at {:s}; a value is needed at "
                                   "every step of the run.",
                                   object, attribute, TARQ_check_step_text(findings.system(), *t)));
}

// A segment count outside 0 (taken as 1) to the largest.
void check_segments(CheckFindings& findings, std::string_view object, int count, std::string_view attribute) {
  if (count >= 0 && count <= kMaxLinearSegments) return;
  findings.report_text(kMessageDiagnosisErrorText,
                       fmt::format("{:s}: the attribute {:s} is {:d}; it must lie between 0 and {:d}.", object,
                                   attribute, count, kMaxLinearSegments));
}

void check_busbar(CheckFindings& findings, std::string_view object, const tarq_busbar* busbar) {
  if (busbar != nullptr) return;
  findings.report_text(kMessageWarningText,
                       fmt::format("{:s} is connected to no busbar: it feeds the balance of the first "
                                   "busbar.",
                                   object));
}

struct ThermalSeries {
  std::string_view attribute;
  std::unique_ptr<TimeSeries> tarq_thermal_unit::*member;
};
constexpr ThermalSeries kThermalSeries[] = {
    {"fuel_cost", &tarq_thermal_unit::fuel_cost}, {"quadratic_fuel_cost", &tarq_thermal_unit::quadratic_fuel_cost},
    {"min_prod", &tarq_thermal_unit::min_prod},   {"max_prod", &tarq_thermal_unit::max_prod},
    {"startcost", &tarq_thermal_unit::startcost}, {"stopcost", &tarq_thermal_unit::stopcost},
};

struct RampLimit {
  std::string_view attribute;
  double tarq_thermal_unit::*member;
};
constexpr RampLimit kRampLimits[] = {
    {"max_ramping_up_mw", &tarq_thermal_unit::max_ramping_up_mw},
    {"max_ramping_down_mw", &tarq_thermal_unit::max_ramping_down_mw},
};

void check_thermal(CheckFindings& findings, const tarq_thermal_unit& unit, int s) {
  const std::string object = "thermal unit " + unit.name;
  check_segments(findings, object, unit.n_segments, "n_segments");
  for (const ThermalSeries& series : kThermalSeries) {
    check_given(findings, object, (unit.*series.member).get(), series.attribute, s);
  }
  for (const RampLimit& limit : kRampLimits) {
    const double value = unit.*limit.member;
    if (value >= 0.0) continue;  // NaN fails this test too; 1e40 (not given) is no limit
    findings.report_text(kMessageDiagnosisErrorText,
                         fmt::format("{:s}: the attribute {:s} is {:g}; a ramping limit must be 0 or "
                                     "more (leave it out for no limit).",
                                     object, limit.attribute, value));
  }
  check_busbar(findings, object, unit.busbar);
}

template <typename Line>
void check_line(CheckFindings& findings, std::string_view kind, const Line& line, int s) {
  const std::string object = fmt::format("{:s} {:s}", kind, line.name);
  check_segments(findings, object, line.n_loss_segments, "n_loss_segments");
  check_given(findings, object, line.max_forward_flow.get(), "max_forward_flow", s);
  check_given(findings, object, line.max_backward_flow.get(), "max_backward_flow", s);
}

struct Efficiency {
  std::string_view attribute;
  double tarq_battery::*member;
};
constexpr Efficiency kEfficiencies[] = {
    {"charge_efficiency", &tarq_battery::charge_efficiency},
    {"discharge_efficiency", &tarq_battery::discharge_efficiency},
};

void check_battery(CheckFindings& findings, const tarq_battery& battery) {
  const std::string object = "battery " + battery.name;
  for (const Efficiency& efficiency : kEfficiencies) {
    const double value = battery.*efficiency.member;
    if (value > 0.0 && value <= 1.0) continue;
    findings.report_text(kMessageDiagnosisErrorText,
                         fmt::format("{:s}: the attribute {:s} is {:g}; an efficiency must lie above 0 "
                                     "and at most 1 (above 1 the battery would create energy).",
                                     object, efficiency.attribute, value));
  }
  check_busbar(findings, object, battery.busbar);
}

// The attribute names of the obligations, in reserve type order.
constexpr std::string_view kObligationNames[kReserveTypeCount] = {
    "fcr_n_up_obligation", "fcr_n_down_obligation", "fcr_d_up_obligation", "fcr_d_down_obligation",
    "frr_up_obligation",   "frr_down_obligation",   "rr_up_obligation",    "rr_down_obligation"};
constexpr std::string_view kPenaltyNames[] = {"fcr_n_penalty_cost", "fcr_d_penalty_cost", "frr_penalty_cost",
                                              "rr_penalty_cost"};
constexpr std::unique_ptr<TimeSeries> tarq_reserve_group::*kPenalties[] = {
    &tarq_reserve_group::fcr_n_penalty_cost, &tarq_reserve_group::fcr_d_penalty_cost,
    &tarq_reserve_group::frr_penalty_cost, &tarq_reserve_group::rr_penalty_cost};

// Obligations and penalties: a point without a number would drop the
// obligation at that step or price its shortfall at the default.
void check_reserve_group(CheckFindings& findings, const tarq_reserve_group& group, int s) {
  const std::string object = "reserve_group " + group.name;
  for (int k = 0; k < kReserveTypeCount; ++k) {
    check_given(findings, object, group.obligation_series(k), kObligationNames[static_cast<std::size_t>(k)], s);
  }
  for (std::size_t f = 0; f < std::size(kPenalties); ++f) {
    check_given(findings, object, (group.*kPenalties[f]).get(), kPenaltyNames[f], s);
  }
}

// ---- Reserve type names ----

constexpr std::string_view kEnergyType = "ENERGY";

bool energy_type(std::string_view text) {
  if (text.size() != kEnergyType.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) != kEnergyType[i]) return false;
  }
  return true;
}

std::string reserve_type_list() {
  std::string list;
  for (int k = 0; k < kReserveTypeCount; ++k) list += std::string(k == 0 ? "" : ", ") + std::string(reserve_type_name(k));
  return list;
}

// A name given that no reserve type has: the capability would deliver
// nothing, and a market would trade energy instead. A name left out is no
// type chosen wrongly.
void check_type_name(CheckFindings& findings, std::string_view object, std::string_view attribute,
                     const std::string& text, bool energy_allowed) {
  if (text.empty() || reserve_type_from_name(text).type >= 0 || (energy_allowed && energy_type(text))) return;
  findings.report_text(
      kMessageDiagnosisErrorText,
      fmt::format("{:s}: the attribute {:s} is '{:s}', which names no {:s}type ({:s}{:s}).", object, attribute, text,
                  energy_allowed ? "market " : "reserve ", energy_allowed ? "ENERGY, " : "", reserve_type_list()));
}

template <typename List>
void check_capability_types(CheckFindings& findings, const List& capabilities) {
  for (const auto& capability : capabilities) {
    check_type_name(findings, fmt::format("{:s} {:s}", capability->type_name(), capability->name), "reserve_type_name",
                    capability->reserve_type_name, false);
  }
}

// Markets resolved already hold a known type.
void check_market_types(CheckFindings& findings, const tarq_sys& system) {
  for (const auto& market : system.markets) {
    if (market->market_kind != kMarketUnresolved) continue;
    check_type_name(findings, "market " + market->name, "market_type", market->market_type, true);
  }
}

}  // namespace

int TARQ_check_power_system(tarq_sys* system, int s, int& errors, int& warnings) {
  CheckFindings findings(system, errors, warnings);
  for (const auto& unit : system->thermal_units) check_thermal(findings, *unit, s);
  for (const auto& line : system->ac_lines) check_line(findings, "ac_line", *line, s);
  for (const auto& line : system->dc_lines) check_line(findings, "dc_line", *line, s);
  for (const auto& battery : system->batteries) check_battery(findings, *battery);
  for (const auto& unit : system->wind_units) check_busbar(findings, "wind " + unit->name, unit->busbar);
  for (const auto& unit : system->solar_units) check_busbar(findings, "solar " + unit->name, unit->busbar);
  for (const auto& group : system->reserve_groups) check_reserve_group(findings, *group, s);
  check_market_types(findings, *system);
  check_capability_types(findings, system->gen_reserve_capabilities);
  check_capability_types(findings, system->pump_reserve_capabilities);
  check_capability_types(findings, system->plant_reserve_capabilities);
  check_capability_types(findings, system->needle_comb_reserve_capabilities);
  return findings.status();
}
