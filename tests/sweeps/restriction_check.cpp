#include "tests/sweeps/restriction_check.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/sweeps/unit_physics.h"

namespace sweeps {
namespace {

constexpr double kMm3PerM3sHour = 0.0036;
constexpr double kTolerance = 1e-6;  // relative, at least 1 of the row's unit

using Series = std::vector<double>;

enum class RowClass { none, step, period, ramping };
// What a kind sums or ramps of a member: the planned production, the
// discharge, the discharge and the pumped upflow, or the storage.
enum class Quantity { nothing, production, discharge, both_ways, storage };

struct KindRule {
  const char* name;
  RowClass row_class;
  Quantity quantity;
  bool contract_only = false;  // plants give the kind nothing (a contract's rows)
};
const KindRule kKindRules[] = {
    {"sum_production_time_step", RowClass::step, Quantity::production},
    {"contract_volume_time_step", RowClass::step, Quantity::production, true},
    {"sum_production_time_period", RowClass::period, Quantity::production},
    {"sum_discharge", RowClass::step, Quantity::discharge},
    {"abs_sum_discharge", RowClass::step, Quantity::both_ways},
    {"average_discharge", RowClass::period, Quantity::discharge},
    {"power_ramping", RowClass::ramping, Quantity::production},
    {"discharge_ramping", RowClass::ramping, Quantity::discharge},
    {"storage_ramping", RowClass::ramping, Quantity::storage},
};

const KindRule* rule_of(const std::string& kind) {
  for (const KindRule& rule : kKindRules) {
    if (kind == rule.name) return &rule;
  }
  return nullptr;
}

struct Member {
  std::string type;
  std::string name;
};

struct Restriction {
  std::string label;  // for the faults: name, kind and sense
  const KindRule* rule = nullptr;
  char sense = 'L';
  std::vector<Member> members;
  std::vector<std::pair<int, int>> intervals;  // [first, end) steps
  YAML::Node value;
  std::string unit;
  int mode = 0;
};

double at(const Series& series, int t) { return series[static_cast<std::size_t>(t)]; }

// A quantity per step of one member (per time point for a storage), or
// none for a member whose kind the restriction takes nothing from.
std::optional<Series> member_quantity(const ResultsDocument& doc, const Member& m, Quantity q, int s) {
  const auto per_step = [&](const char* attribute) { return doc.series_or_zero(m.type, m.name, attribute, s); };
  if (m.type == "plant") {
    switch (q) {
      case Quantity::production: return per_step("solver_production");
      case Quantity::discharge: return per_step("discharge");
      case Quantity::both_ways: {
        Series sum = per_step("discharge");
        const Series up = per_step("upflow");
        for (std::size_t t = 0; t < sum.size(); ++t) sum[t] += up[t];
        return sum;
      }
      default: return std::nullopt;
    }
  }
  if (m.type == "gate" && (q == Quantity::discharge || q == Quantity::both_ways)) return per_step("discharge");
  if (m.type == "reservoir" && q == Quantity::storage) {
    return doc.series("reservoir", m.name, "storage", s, doc.steps() + 1);
  }
  return std::nullopt;
}

// Whether the restriction pays for going past its value in its direction.
bool soft(const YAML::Node& entry, char sense) {
  const YAML::Node penalty = entry["penalty"];
  return penalty && penalty[sense == 'L' ? "up" : "down"];
}

std::optional<Restriction> read(const ResultsDocument& doc, const YAML::Node& entry) {
  Restriction r;
  const std::string kind = entry["kind"].as<std::string>("");
  r.rule = rule_of(kind);
  r.sense = entry["sense"].as<std::string>("L").front();
  const YAML::Node value = entry["value"];
  if (r.rule == nullptr || r.sense == 'E' || soft(entry, r.sense) || entry["initial_accumulated"] || !value ||
      value["curve"]) {
    return std::nullopt;
  }
  r.label = fmt::format("restriction {:s} ({:s} {:c})", entry["name"].as<std::string>("?"), kind, r.sense);
  for (const auto& m : entry["objects"]) r.members.push_back({m["type"].as<std::string>(), m["name"].as<std::string>()});
  for (const auto& interval : entry["intervals"]) {
    const int first = doc.point_at(interval["start"].as<std::string>());
    const int end = doc.point_at(interval["end"].as<std::string>());
    if (first < 0 || end <= first) return std::nullopt;  // refused by the library with its message
    r.intervals.emplace_back(first, end);
  }
  if (r.intervals.empty()) r.intervals.emplace_back(0, doc.steps());
  r.value = value;
  r.unit = value["unit"].as<std::string>("");
  r.mode = entry["ramping_mode"].as<int>(kind == "storage_ramping" ? 8 : 0);
  return r;
}

// The value as written at each step; NaN where not given.
Series values_of(const ResultsDocument& doc, const Restriction& r, int s) {
  if (r.value["constant"]) return Series(static_cast<std::size_t>(doc.steps()), r.value["constant"].as<double>());
  std::optional<Series> series = doc.node_series(r.value["series"], s, doc.steps());
  return series ? *series : Series(static_cast<std::size_t>(doc.steps()), std::nan(""));
}

bool given(double v) { return !std::isnan(v) && v < 1e39; }

void expect_within(std::vector<std::string>& faults, const Restriction& r, const std::string& where, double quantity,
                   double limit, const char* what) {
  const double off = kTolerance * std::max({1.0, std::fabs(limit), std::fabs(quantity)});
  const bool broken = r.sense == 'L' ? quantity > limit + off : quantity < limit - off;
  if (!broken) return;
  faults.push_back(fmt::format("{:s}{:s}: {:s} {:.9g} {:s} its value {:.9g}", r.label, where, what, quantity,
                               r.sense == 'L' ? "above" : "below", limit));
}

std::string scenario_text(int s, int scenarios) {
  return scenarios > 1 ? fmt::format(" scenario {:d}", s + 1) : std::string();
}

// Sums per step of the first interval.
void step_faults(std::vector<std::string>& faults, const ResultsDocument& doc, const Restriction& r, int s,
                 const std::string& scenario) {
  Series sum(static_cast<std::size_t>(doc.steps()), 0.0);
  if (!r.rule->contract_only) {
    for (const Member& m : r.members) {
      if (const std::optional<Series> q = member_quantity(doc, m, r.rule->quantity, s)) {
        for (std::size_t t = 0; t < sum.size(); ++t) sum[t] += (*q)[t];
      }
    }
  }
  const Series values = values_of(doc, r, s);
  const auto [first, end] = r.intervals.front();
  for (int t = first; t < end; ++t) {
    if (!given(at(values, t))) continue;
    expect_within(faults, r, fmt::format("{:s} step {:d}", scenario, t), at(sum, t), at(values, t), "the sum");
  }
}

// The average over each interval: of the power (MW, or the energy over the
// interval's hours in MWh) or of the water (Mm3 over the interval, or its
// mean flow in m3/s).
void period_faults(std::vector<std::string>& faults, const ResultsDocument& doc, const Restriction& r, int s,
                   const std::string& scenario) {
  const Series values = values_of(doc, r, s);
  const double h = doc.step_hours();
  for (std::size_t i = 0; i < r.intervals.size(); ++i) {
    const auto [first, end] = r.intervals[i];
    const double v = at(values, first);
    if (!given(v)) return;
    const double hours = h * (end - first);
    double total = 0.0;
    for (const Member& m : r.members) {
      const std::optional<Series> q = member_quantity(doc, m, r.rule->quantity, s);
      if (!q) continue;
      for (int t = first; t < end; ++t) total += at(*q, t) * h;
    }
    double quantity = 0.0;
    double limit = 0.0;
    if (r.rule->quantity == Quantity::production) {
      quantity = total / hours;
      limit = r.unit == "MWH" ? v / hours : v;
    } else {
      quantity = total * kMm3PerM3sHour;
      limit = r.unit == "M3/S" ? v * hours * kMm3PerM3sHour : v;
    }
    expect_within(faults, r, fmt::format("{:s} interval {:d}", scenario, i + 1), quantity, limit, "the total");
  }
}

// The rows of each interval as the library builds them: the change of the
// first member from its reference step (the step before the interval for
// the amplitude and non-sequential modes, else the step before) against the
// value per hour times the hours of the step (a series' value per time
// unit times the step's length). A plant's or gate's row before the first
// step has no reference in the document and is left out.
void ramping_faults(std::vector<std::string>& faults, const ResultsDocument& doc, const Restriction& r, int s,
                    const std::string& scenario) {
  if (r.members.empty()) return;
  const Member& m = r.members.front();
  const std::optional<Series> q = member_quantity(doc, m, r.rule->quantity, s);
  if (!q) return;
  const bool storage = r.rule->quantity == Quantity::storage;
  std::optional<Curve> levels;
  if (storage && r.unit == "METER") {
    levels = curve_of(doc.object("reservoir", m.name)["vol_head"]);
    if (!levels) return;
  }
  const auto quantity = [&](int j) {
    const double v = at(*q, storage ? j + 1 : j);
    return levels ? levels->y_at(v) : v;
  };
  const Series values = values_of(doc, r, s);
  const double unit_hours = time_unit_minutes(doc.section("time")["timeunit"].as<std::string>("hour")) / 60.0;
  const double per_step = r.value["constant"] ? doc.step_hours() : doc.step_hours() / unit_hours;
  const bool windowed = r.mode == 9 || r.mode == 10;
  for (const auto& [first, end] : r.intervals) {
    std::vector<std::pair<int, int>> rows;
    if (r.mode == 10) {
      rows.emplace_back(end - 1, first - 1);
    } else {
      for (int j = first; j < end; ++j) rows.emplace_back(j, windowed ? first - 1 : j - 1);
    }
    for (const auto& [j, reference] : rows) {
      if (reference < 0 && !storage) continue;
      const double v = at(values, windowed ? reference + 1 : j);
      if (!given(v)) continue;
      const double limit = (r.sense == 'L' ? v : -v) * per_step;
      const double change = quantity(j) - quantity(reference);
      expect_within(faults, r, fmt::format("{:s} step {:d} from {:d}", scenario, j, reference), change, limit,
                    "the change");
    }
  }
}

}  // namespace

std::vector<std::string> hard_restriction_faults(const ResultsDocument& doc, int scenarios) {
  std::vector<std::string> faults;
  for (const auto& entry : doc.section("multi_object_restrictions")) {
    const std::optional<Restriction> r = read(doc, entry);
    if (!r) continue;
    for (int s = 0; s < scenarios; ++s) {
      const std::string scenario = scenario_text(s, scenarios);
      switch (r->rule->row_class) {
        case RowClass::step: step_faults(faults, doc, *r, s, scenario); break;
        case RowClass::period: period_faults(faults, doc, *r, s, scenario); break;
        case RowClass::ramping: ramping_faults(faults, doc, *r, s, scenario); break;
        case RowClass::none: break;
      }
    }
  }
  return faults;
}

}  // namespace sweeps
