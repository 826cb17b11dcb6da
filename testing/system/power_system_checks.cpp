// The power system's units, lines, busbars, contracts and reserve groups:
// values the program would take wrongly without a word. A value not given
// (NaN) where a number is needed at a step of the run (it would cost, load
// or limit nothing), segment counts no program can hold, ramping limits,
// minutes or obligations below 0, loss factors or battery efficiencies that
// create energy, a state before the run the unit cannot have been in, a
// trade curve without points, PTDF keys that name no AC line: errors. A unit
// without a busbar feeds the balance of the first busbar, and an AC line
// without PTDF factors among lines with factors carries nothing: warnings,
// naming the object. Series are checked for every scenario whose row they
// hold; everything else with the first scenario.
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/core.h>

#include "core/messages/message_numbers.h"
#include "core/tarq_sys.h"
#include "core/values/not_given.h"
#include "core/values/sy.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyt.h"
#include "objects/market/markets.h"
#include "records/power_system/ac_line.h"
#include "records/power_system/battery.h"
#include "records/power_system/busbar.h"
#include "records/power_system/dc_line.h"
#include "records/power_system/segment_count.h"
#include "records/power_system/solar.h"
#include "records/power_system/thermal.h"
#include "records/power_system/wind.h"
#include "records/market/contract.h"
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

void check_given(CheckFindings& findings, std::string_view object, const TimeSeries* series, std::string_view attribute,
                 int s) {
  TARQ_check_given_at_every_step(findings, object, series, attribute, s);
}

// A value below 0 at some step of the run: an error naming the object, the
// attribute and the step.
void check_not_negative(CheckFindings& findings, std::string_view object, const TimeSeries* series,
                        std::string_view attribute, std::string_view why, int s) {
  if (TARQ_check_row_told(series, s)) return;
  const std::optional<int> t =
      TARQ_check_first_step_where(findings.system(), series, s, [](double v) { return v < 0.0; });
  if (!t) return;
  findings.report_text(kMessageDiagnosisErrorText,
                       fmt::format("{:s}: the attribute {:s} is {:g} at {:s}; {:s}.", object, attribute,
                                   series->get_value(*t, s),
                                   TARQ_check_series_step_text(findings.system(), series, *t, s), why));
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

// A plain value of a thermal unit and the name of its attribute.
template <typename T>
struct ThermalValue {
  std::string_view attribute;
  T tarq_thermal_unit::*member;
};
constexpr ThermalValue<double> kRampLimits[] = {
    {"max_ramping_up_mw", &tarq_thermal_unit::max_ramping_up_mw},
    {"max_ramping_down_mw", &tarq_thermal_unit::max_ramping_down_mw},
};
constexpr ThermalValue<int> kThermalMinutes[] = {
    {"minutes_since_startup", &tarq_thermal_unit::minutes_since_startup},
    {"minutes_since_stop", &tarq_thermal_unit::minutes_since_stop},
    {"min_uptime_minutes", &tarq_thermal_unit::min_uptime_minutes},
    {"min_downtime_minutes", &tarq_thermal_unit::min_downtime_minutes},
};

// The state before the horizon: a production that is no number, below 0 or
// above the unit's largest production at the first step (of scenario s),
// and minutes below 0, would start the unit from a state it cannot have
// been in.
void check_thermal_state(CheckFindings& findings, std::string_view object, const tarq_thermal_unit& unit, int s) {
  const double initial = unit.initial_production_mw;
  const TimeSeries* max_prod = unit.max_prod.get();
  const double top = max_prod != nullptr && max_prod->point_count() > 0 && !TARQ_check_row_told(max_prod, s)
                         ? max_prod->get_value(0, s)
                         : kValueNotGiven;
  std::string fault;
  if (TARQ_check_not_a_number(initial)) {
    if (s == 0) fault = "is not a number";
  } else if (initial < 0.0) {
    if (s == 0) fault = fmt::format("is {:g}; a production before the run cannot lie below 0", initial);
  } else if (!TARQ_check_not_a_number(top) && initial > top) {
    fault = fmt::format("is {:g}, above the unit's max_prod {:g} at {:s}", initial, top,
                        TARQ_check_series_step_text(findings.system(), max_prod, 0, s));
  }
  if (!fault.empty()) {
    findings.report_text(kMessageDiagnosisErrorText,
                         fmt::format("{:s}: the attribute initial_production_mw {:s}.", object, fault));
  }
  if (s > 0) return;
  for (const ThermalValue<int>& minutes : kThermalMinutes) {
    const int value = unit.*minutes.member;
    if (value >= 0) continue;
    findings.report_text(kMessageDiagnosisErrorText,
                         fmt::format("{:s}: the attribute {:s} is {:d}; a number of minutes cannot lie below 0.",
                                     object, minutes.attribute, value));
  }
}

void check_thermal(CheckFindings& findings, const tarq_thermal_unit& unit, int s) {
  const std::string object = "thermal unit " + unit.name;
  if (s == 0) check_segments(findings, object, unit.n_segments, "n_segments");
  check_thermal_state(findings, object, unit, s);
  for (const ThermalSeries& series : kThermalSeries) {
    check_given(findings, object, (unit.*series.member).get(), series.attribute, s);
  }
  if (s > 0) return;
  for (const ThermalValue<double>& limit : kRampLimits) {
    const double value = unit.*limit.member;
    if (value >= 0.0) continue;  // NaN fails this test too; 1e40 (not given) is no limit
    findings.report_text(kMessageDiagnosisErrorText,
                         fmt::format("{:s}: the attribute {:s} is {:g}; a ramping limit must be 0 or "
                                     "more (leave it out for no limit).",
                                     object, limit.attribute, value));
  }
  check_busbar(findings, object, unit.busbar);
}

// A loss factor below 0 would make the line create power, one above 1 lose
// more than it carries.
void check_loss_factor(CheckFindings& findings, std::string_view object, double value, std::string_view attribute) {
  if (value >= 0.0 && value <= 1.0) return;  // NaN fails this test too
  findings.report_text(kMessageDiagnosisErrorText,
                       fmt::format("{:s}: the attribute {:s} is {:g}; a loss factor must lie between 0 and 1 "
                                   "(below 0 the line would create power).",
                                   object, attribute, value));
}

template <typename Line>
void check_line(CheckFindings& findings, std::string_view kind, const Line& line, int s) {
  const std::string object = fmt::format("{:s} {:s}", kind, line.name);
  if (s == 0) {
    check_segments(findings, object, line.n_loss_segments, "n_loss_segments");
    check_loss_factor(findings, object, line.loss_factor_linear, "loss_factor_linear");
    check_loss_factor(findings, object, line.loss_factor_quadratic, "loss_factor_quadratic");
  }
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
    const std::string_view name = kObligationNames[static_cast<std::size_t>(k)];
    check_given(findings, object, group.obligation_series(k), name, s);
    check_not_negative(findings, object, group.obligation_series(k), name, "an obligation cannot lie below 0", s);
  }
  for (std::size_t f = 0; f < std::size(kPenalties); ++f) {
    check_given(findings, object, (group.*kPenalties[f]).get(), kPenaltyNames[f], s);
  }
}

// ---- Busbars and the AC network ----

// A load point without a number would drop the load at that step.
void check_busbar_load(CheckFindings& findings, const tarq_busbar& busbar, int s) {
  check_given(findings, "busbar " + busbar.name, busbar.load.get(), "load", s);
}

// A PTDF key that names no AC line would be dropped, and with it the factor
// the user meant for a line.
void check_ptdf_keys(CheckFindings& findings, const tarq_sys& system, const tarq_busbar& busbar) {
  if (busbar.ptdf == nullptr) return;
  for (const std::string& key : busbar.ptdf->keys()) {
    const bool named = std::any_of(system.ac_lines.begin(), system.ac_lines.end(),
                                   [&key](const auto& line) { return line->name == key; });
    if (named) continue;
    findings.report_text(kMessageDiagnosisErrorText,
                         fmt::format("busbar {:s}: the attribute ptdf has the key '{:s}', which names no ac_line.",
                                     busbar.name, key));
  }
}

// The AC lines' networks: the busbars joined by AC lines, as a label per
// busbar (by its list position) from a union of their ends.
std::vector<std::size_t> ac_networks(const tarq_sys& system) {
  std::vector<std::size_t> label(system.busbars.size());
  for (std::size_t b = 0; b < label.size(); ++b) label[b] = b;
  const auto position = [&system](const tarq_busbar* busbar) -> std::optional<std::size_t> {
    for (std::size_t b = 0; b < system.busbars.size(); ++b) {
      if (system.busbars[b].get() == busbar) return b;
    }
    return std::nullopt;
  };
  const auto root = [&label](std::size_t b) {
    while (label[b] != b) b = label[b];
    return b;
  };
  for (const auto& line : system.ac_lines) {
    const auto from = position(line->from_busbar);
    const auto to = position(line->to_busbar);
    if (from && to) label[root(*from)] = root(*to);
  }
  for (std::size_t b = 0; b < label.size(); ++b) label[b] = root(b);
  return label;
}

// An AC line that no busbar gives a PTDF factor, in a network whose other
// lines have factors, is held at no flow by its PTDF row: a warning naming
// the line. A network without any factor is left alone.
void check_lines_without_ptdf(CheckFindings& findings, const tarq_sys& system) {
  const auto has_factor = [&system](const tarq_ac_line& line) {
    return std::any_of(system.busbars.begin(), system.busbars.end(), [&line](const auto& busbar) {
      if (busbar->ptdf == nullptr) return false;
      const std::vector<std::string>& keys = busbar->ptdf->keys();
      return std::find(keys.begin(), keys.end(), line.name) != keys.end();
    });
  };
  const std::vector<std::size_t> network = ac_networks(system);
  const auto network_of = [&](const tarq_ac_line& line) -> std::optional<std::size_t> {
    for (std::size_t b = 0; b < system.busbars.size(); ++b) {
      if (system.busbars[b].get() == line.from_busbar || system.busbars[b].get() == line.to_busbar) return network[b];
    }
    return std::nullopt;
  };
  std::vector<std::size_t> with_factors;
  for (const auto& line : system.ac_lines) {
    if (const auto n = network_of(*line); n && has_factor(*line)) with_factors.push_back(*n);
  }
  for (const auto& line : system.ac_lines) {
    const auto n = network_of(*line);
    if (!n || has_factor(*line) || std::find(with_factors.begin(), with_factors.end(), *n) == with_factors.end()) {
      continue;
    }
    findings.report_text(kMessageWarningText,
                         fmt::format("ac_line {:s} has no PTDF factor in any busbar's ptdf while other lines of its "
                                     "network have: it carries no power.",
                                     line->name));
  }
}

// ---- Wind, solar and contracts ----

template <typename Unit>
void check_forecast(CheckFindings& findings, std::string_view kind, const Unit& unit, int s) {
  const std::string object = fmt::format("{:s} {:s}", kind, unit.name);
  check_given(findings, object, unit.power_forecast.get(), "power_forecast", s);
  if (s == 0) check_busbar(findings, object, unit.busbar);
}

// A step without a trade curve, or with one of no points, trades nothing.
void check_contract(CheckFindings& findings, const tarq_contract& contract) {
  const int steps = TARQ_check_step_count(findings.system());
  const XYT* curves = contract.trade_curve.get();
  std::optional<int> empty_at;
  for (int t = 0; t < steps && !empty_at; ++t) {
    const XY* curve = curves != nullptr ? curves->curve_at_step(t) : nullptr;
    if (curve == nullptr || curve->empty()) empty_at = t;
  }
  if (!empty_at) return;
  findings.report_text(kMessageDiagnosisErrorText,
                       fmt::format("contract {:s}: the attribute trade_curve holds no curve with points at {:s}; "
                                   "the contract would trade nothing.",
                                   contract.name, TARQ_check_step_text(findings.system(), *empty_at)));
}

// ---- Reserve type names ----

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
  if (text.empty() || reserve_type_from_name(text).type >= 0 || (energy_allowed && TARQ_market_type_is_energy(text))) {
    return;
  }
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

// A resolved market keeps a type it does not know as written, so markets
// are judged by their text whether the run has resolved them or not.
void check_market_types(CheckFindings& findings, const tarq_sys& system) {
  for (const auto& market : system.markets) {
    check_type_name(findings, "market " + market->name, "market_type", market->market_type, true);
  }
}

}  // namespace

int TARQ_check_power_system(tarq_sys* system, int s, int& errors, int& warnings) {
  CheckFindings findings(system, errors, warnings);
  for (const auto& unit : system->thermal_units) check_thermal(findings, *unit, s);
  for (const auto& line : system->ac_lines) check_line(findings, "ac_line", *line, s);
  for (const auto& line : system->dc_lines) check_line(findings, "dc_line", *line, s);
  for (const auto& unit : system->wind_units) check_forecast(findings, "wind", *unit, s);
  for (const auto& unit : system->solar_units) check_forecast(findings, "solar", *unit, s);
  for (const auto& busbar : system->busbars) check_busbar_load(findings, *busbar, s);
  for (const auto& group : system->reserve_groups) check_reserve_group(findings, *group, s);
  // What follows is the same in every scenario: told with the first.
  if (s > 0) return findings.status();
  for (const auto& battery : system->batteries) check_battery(findings, *battery);
  for (const auto& busbar : system->busbars) check_ptdf_keys(findings, *system, *busbar);
  check_lines_without_ptdf(findings, *system);
  for (const auto& contract : system->contracts) check_contract(findings, *contract);
  check_market_types(findings, *system);
  check_capability_types(findings, system->gen_reserve_capabilities);
  check_capability_types(findings, system->pump_reserve_capabilities);
  check_capability_types(findings, system->plant_reserve_capabilities);
  check_capability_types(findings, system->needle_comb_reserve_capabilities);
  return findings.status();
}
