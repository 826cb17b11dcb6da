// Hints about the reserves a generator or pump is scheduled to deliver at a
// step: against its maintenance, its schedule and estimated operating range,
// the capacity its droop leaves for FCR, and the bounds of its droop. Both
// unit kinds share one mechanism: a pump consumes, so the reserves that
// move it away from its limits point the other way, and its texts begin
// "Pump". The hints raise the status but are not counted.
#include <fmt/core.h>
#include <fmt/printf.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/values/not_given.h"
#include "core/values/time_series.h"
#include "objects/generator/generator_reserves.h"
#include "objects/pump/pump_reserves.h"
#include "objects/pump/pump_state.h"
#include "records/generator/generator.h"
#include "records/needle/needle_combination.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "records/reserve/reserve_type_names.h"
#include "testing/check_findings.h"
#include "testing/system/reserve_checks.h"

namespace {

// MW slack on the hints' comparisons, so that rounding in summed schedules stays quiet: 10.005 MW
// asked of 10 MW of room gives 9.995 > 10, no hint.
constexpr double kTolerance = 0.01;
// Used when a unit has neither a given fixed droop nor a positive lower droop bound at the step.
constexpr double kDefaultDroop = 1.0;

// Directions index kDirectionWords, so the two numbers and the order of the words must change
// together.
constexpr int kUp = 0;
constexpr int kDown = 1;
constexpr const char* kDirectionWords[] = {"up", "down"};

// The FCR schedules and the words that name them in the capability hint.
struct FcrSchedule {
  // Also the index into the four-entry arrays of check_fcr_capability, so the four FCR types must
  // be numbered 0 to 3.
  int type;
  const char* words;
  bool disturbance;  // FCR-D, held to the FCR-D capacity
};
// clang-format off
constexpr FcrSchedule kFcrSchedules[] = {
    {kFcrNUp,   "fcr_n up",   false},
    {kFcrNDown, "fcr_n down", false},
    {kFcrDUp,   "fcr_d up",   true},
    {kFcrDDown, "fcr_d down", true},
};
// clang-format on

// The reserve types whose droop bounds are checked: FCR-N up always, the
// FCR-D types only with a separate droop.
constexpr int kSeparateDroopTypes[] = {kFcrDUp, kFcrDDown};

// Prints a hint through its carrier; the hint is not counted.
template <typename... Args>
int hint(tarq_sys* system, int number, const char* format, Args... args) {
  // The format is read at run time in printf style: the arguments must match its conversions in
  // number, order and type, and %s takes a std::string as well as a C string.
  const std::string text = fmt::sprintf(format, args...);
  return TARQ_mess_print_mess(system, number, text.c_str());
}

// A series value at (t, s) where the series gives one (1e40 gives none).
bool value_at(const TimeSeries* series, int t, int s, double& value) {
  // These inputs have no flag series of their own, so nullptr goes in its place.
  if (!TARQ_check_series_on(series, nullptr, t, s)) return false;
  // The value is written before it is tested: after a false return the argument may hold the
  // not-given mark and must not be used.
  value = series->get_value(t, s);
  return is_given(value);
}

// A schedule's value where it and its flag are on.
bool schedule_at(const TimeSeries* schedule, const TimeSeries* flag, int t, int s, double& value) {
  // Unlike value_at, this does not ask whether the value is given; unit_droop adds that test
  // itself.
  if (!TARQ_check_series_on(schedule, flag, t, s)) return false;
  value = schedule->get_value(t, s);
  return true;
}

bool is_generator(const tarq_reserve_unit& unit) { return !unit.is_pump(); }
const char* unit_word(const tarq_reserve_unit& unit) { return unit.is_pump() ? "Pump" : "Generator"; }

// Sends the question to the function of the unit's kind. The unchecked casts rely on is_pump()
// telling the true type of the object.
bool reserve_schedule(const tarq_reserve_unit& unit, int k, int t, int s, double* value) {
  if (unit.is_pump()) return TARQ_pump_reserve_schedule(static_cast<const tarq_pump&>(unit), k, t, s, value);
  return TARQ_generator_reserve_schedule(static_cast<const tarq_generator&>(unit), k, t, s, value);
}

// ---- Nominal power and droop ----

bool needle_comb_holds(const tarq_needle_comb& needle, double p) { return needle.p_min <= p && p <= needle.p_max; }

// A unit whose operating zones are its needle combinations takes the
// nominal power of the one that holds its schedule, else the largest.
double nominal_power(const tarq_reserve_unit& unit, int t, int s) {
  if (unit.is_pump()) return static_cast<const tarq_pump&>(unit).p_nom;
  const auto& generator = static_cast<const tarq_generator&>(unit);
  // Only this generator type takes its nominal power from needle combinations; the others use
  // their own p_nom.
  if (generator.type != kPeltonGeneratorType) return generator.p_nom;
  double scheduled = 0.0;
  if (schedule_at(generator.production_schedule.get(), generator.production_schedule_flag.get(), t, s, scheduled)) {
    for (const tarq_needle_comb* needle : generator.needle_combs) {
      // Both ends of a combination's range belong to it, so a schedule on a shared border takes
      // the first combination in the list.
      if (needle_comb_holds(*needle, scheduled)) return needle->p_nom;
    }
    // The largest combination is used only without a schedule. A schedule that no combination
    // holds gives 0, which makes the FCR capacity 0 as well, so an FCR schedule above the
    // tolerance then draws a hint.
    return 0.0;
  }
  double largest = 0.0;
  for (const tarq_needle_comb* needle : generator.needle_combs) largest = std::max(largest, needle->p_nom);
  return largest;
}

// Takes the fixed droop first, then the lower droop bound, then the default. Capacity falls as
// droop rises, so the lower bound stands for the most the unit could deliver with a free droop.
double unit_droop(const tarq_reserve_unit& unit, int t, int s) {
  double droop = 0.0;
  if (schedule_at(unit.fixed_droop.get(), unit.fixed_droop_flag.get(), t, s, droop) && is_given(droop)) return droop;
  // The droop is a divisor in check_fcr_capability, so a bound of zero or less is passed over for
  // the default.
  if (value_at(unit.droop_min.get(), t, s, droop) && droop > 0.0) return droop;
  return kDefaultDroop;
}

// ---- Operating range ----

struct OperatingRange {
  double pmin;
  double pmax;
};

// The generator's range and FCR limit series before its constraints: its
// own, or its needle combinations'.
struct GeneratorZone {
  OperatingRange range;
  const TimeSeries* fcr_min;
  const TimeSeries* fcr_max;
};

// With a schedule the zone is that of the first combination holding it, and the generator's own
// limits stay if none does. Without one the zone spans the combinations, from the lowest p_min to
// the highest p_max.
GeneratorZone needle_comb_zone(const tarq_generator& generator, int t, int s) {
  GeneratorZone zone{{generator.p_min, generator.p_max}, generator.p_fcr_min.get(), generator.p_fcr_max.get()};
  const std::vector<tarq_needle_comb*>& needles = generator.needle_combs;
  double scheduled = 0.0;
  if (schedule_at(generator.production_schedule.get(), generator.production_schedule_flag.get(), t, s, scheduled)) {
    for (const tarq_needle_comb* needle : needles) {
      if (!needle_comb_holds(*needle, scheduled)) continue;
      zone.range = {needle->p_min, needle->p_max};
      // A combination without its own FCR series leaves the generator's series in force.
      if (needle->p_fcr_min != nullptr) zone.fcr_min = needle->p_fcr_min.get();
      if (needle->p_fcr_max != nullptr) zone.fcr_max = needle->p_fcr_max.get();
      break;
    }
    return zone;
  }
  // Starting from 0 lets the combinations alone decide the maximum, not the generator's p_max.
  // Combinations of 10-40 and 35-90 MW give 10-90: the maximum goes 0, 40, 90 and the minimum
  // stays at the first one's 10. With no combinations the maximum stays 0 and the minimum is the
  // generator's own.
  zone.range.pmax = 0.0;
  if (!needles.empty()) zone.range.pmin = needles.front()->p_min;
  for (std::size_t i = 0; i < needles.size(); ++i) {
    const tarq_needle_comb& needle = *needles[i];
    if (needle.p_max > zone.range.pmax) {
      zone.range.pmax = needle.p_max;
      if (needle.p_fcr_max != nullptr) zone.fcr_max = needle.p_fcr_max.get();
    }
    if (i > 0 && needle.p_min < zone.range.pmin) {
      zone.range.pmin = needle.p_min;
      if (needle.p_fcr_min != nullptr) zone.fcr_min = needle.p_fcr_min.get();
    }
  }
  return zone;
}

// Builds the range in an order that matters: a constraint replaces the limit, then the FCR and RR
// limits may only widen it. With p_max 100, a maximum constraint of 80 and an FCR maximum of 90,
// pmax goes 100, 80, 90; applied last, the constraint would cancel the widening.
OperatingRange generator_range(const tarq_generator& generator, int t, int s) {
  GeneratorZone zone{{generator.p_min, generator.p_max}, generator.p_fcr_min.get(), generator.p_fcr_max.get()};
  if (generator.type == kPeltonGeneratorType) zone = needle_comb_zone(generator, t, s);
  // A reference into the zone, so the changes below act on the range that was chosen for the
  // generator type.
  OperatingRange& range = zone.range;
  double value = 0.0;
  if (schedule_at(generator.max_p_constr.get(), generator.max_p_constr_flag.get(), t, s, value)) range.pmax = value;
  if (value_at(zone.fcr_max, t, s, value)) range.pmax = std::max(range.pmax, value);
  if (schedule_at(generator.min_p_constr.get(), generator.min_p_constr_flag.get(), t, s, value)) range.pmin = value;
  if (value_at(zone.fcr_min, t, s, value)) range.pmin = std::min(range.pmin, value);
  if (value_at(generator.p_rr_min.get(), t, s, value)) range.pmin = std::min(range.pmin, value);
  return range;
}

// No constraint series take part for a pump: its own limits are the start, and its FCR limits can
// only widen them.
OperatingRange pump_range(const tarq_pump& pump, int t, int s) {
  OperatingRange range{pump.p_min, pump.p_max};
  double value = 0.0;
  if (value_at(pump.p_fcr_max.get(), t, s, value)) range.pmax = std::max(range.pmax, value);
  if (value_at(pump.p_fcr_min.get(), t, s, value)) range.pmin = std::min(range.pmin, value);
  if (value_at(pump.p_rr_min.get(), t, s, value)) range.pmin = std::max(range.pmin, value);
  return range;
}

// ---- The requirement hints ----

// A unit's totals by direction (kUp, kDown).
double rotating_in(const ReserveTotals& totals, int direction) {
  return direction == kUp ? totals.rotating_up : totals.rotating_down;
}
double rr_in(const ReserveTotals& totals, int direction) {
  return direction == kUp ? totals.rr_up : totals.rr_down;
}
// Adds up and down amounts without netting them, so opposite reserves do not cancel out.
double all_reserves(const ReserveTotals& totals) {
  return totals.rotating_up + totals.rotating_down + totals.rr_up + totals.rr_down;
}

// What the hints of one unit at one step are judged on. A generator's
// schedule moves towards its maximum with up reserves, a pump's with down
// reserves ("toward"); the reserves of the other direction ("away") move it
// towards its minimum.
struct UnitStep {
  tarq_sys* system;
  const char* word;
  // Borrowed from the unit's name, so a UnitStep must not outlive its unit.
  const char* name;
  int t;
  int s;
  int toward;
  int away;
  ReserveTotals totals;
  // A copy of its own, which check_scheduled may change without touching the caller's range.
  OperatingRange range;
  // The worst status among the hints told so far; 0 while there are none.
  int status = 0;

  // Puts the unit's word and name before the arguments and t and s after them, so a format must
  // begin with "%s %s" and end with the two %i, with only the values between them passed in.
  template <typename... Args>
  void tell(const char* format, Args... args) {
    status = TARQ_worst_status(status,
                               hint(system, kMessageProblematicReserveRequirement, format, word, name, args..., t, s));
  }
};

// Judges the reserves from the schedule p. Take a generator at 60 MW with a range of 20-100: it
// has 40 MW of room up for rotating and RR reserves together, 40 MW down for rotating reserves
// alone, and 60 MW down for both, since RR is not held to the minimum.
void check_scheduled(UnitStep& u, double p) {
  const double toward_rotating = rotating_in(u.totals, u.toward);
  const double toward_rr = rr_in(u.totals, u.toward);
  const double away_rotating = rotating_in(u.totals, u.away);
  const double away_rr = rr_in(u.totals, u.away);
  const char* toward = kDirectionWords[u.toward];
  const char* away = kDirectionWords[u.away];
  if (p > 0.0) {
    // A schedule below the estimated minimum becomes the minimum, so the room below it is never
    // negative: p = 15 with pmin = 20 gives pmin = 15 and no room. The hint then prints the
    // lowered value.
    u.range.pmin = std::min(u.range.pmin, p);
    // Rotating and RR reserves use the same room up to the maximum, so their sum is tested: 50 MW
    // against 40 gives 49.99 > 40 and a hint.
    if (toward_rotating + toward_rr - kTolerance > u.range.pmax - p) {
      u.tell("%s %s with schedule %.2fMW and estimated p_max %.2fMW is required to deliver a total of %.2fMW "
             "rotating and rr reserves %s at t=%i s=%i.",
             p, u.range.pmax, toward_rotating + toward_rr, toward);
    }
    // RR is left out here because only the rotating reserves must keep the unit at or above its
    // minimum.
    if (away_rotating - kTolerance > p - u.range.pmin) {
      u.tell("%s %s with schedule %.2fMW and estimated p_min %.2fMW is required to deliver a total of %.2fMW "
             "rotating reserves %s at t=%i s=%i.",
             p, u.range.pmin, away_rotating, away);
    }
    // Together the two kinds can take away no more than the schedule itself: 45 MW rotating and 20
    // MW RR ask 65 of a 60 MW schedule. This hint can follow the one above for the same step.
    if (p < away_rr + away_rotating - kTolerance) {
      u.tell("%s %s with schedule %.2fMW is required to deliver a total of %.2fMW rotating and rr reserves %s at "
             "t=%i s=%i.",
             p, away_rr + away_rotating, away);
    }
    return;
  }
  // At standstill there is nothing to regulate or to reduce, so amounts above zero are told
  // without tolerance. RR toward the maximum is left out, as the unit can start up to deliver it.
  if (u.totals.rotating_up > 0.0 || u.totals.rotating_down > 0.0 || away_rr > 0.0) {
    u.tell("%s %s is scheduled to be turned off, but is required to deliver %.2fMW rotatating reserves up, %.2fMW "
           "rotating reserves down and %.2fMW rr reserves %s at t=%i s=%i.",
           u.totals.rotating_up, u.totals.rotating_down, away_rr, away);
  }
  // A start from standstill can reach the whole estimated maximum, so RR toward it is held against
  // pmax and not against the span.
  if (u.range.pmax < toward_rr - kTolerance) {
    u.tell("%s %s with schedule %.2fMW and estimated p_max %.2fMW is required to deliver a total of %.2fMW rr "
           "reserves %s at t=%i s=%i.",
           p, u.range.pmax, toward_rr, toward);
  }
}

// Without a schedule the whole estimated range is open: the hints of the
// direction toward the maximum first.
void check_unscheduled(UnitStep& u) {
  // The unit may place itself anywhere in its range, so one direction can use the full span: 80 MW
  // for a range of 20-100.
  const double span = u.range.pmax - u.range.pmin;
  for (const int d : {u.toward, u.away}) {
    const double rotating = rotating_in(u.totals, d);
    const double rr = rr_in(u.totals, d);
    const char* word = kDirectionWords[d];
    if (rotating - kTolerance > span) {
      u.tell("%s %s with estimated p_min %.2fMW and p_max %.2fMW is required to deliver a total of %.2fMW rotating "
             "reserves %s at t=%i s=%i.",
             u.range.pmin, u.range.pmax, rotating, word);
    }
    // RR alone does not need the unit running beforehand, so it may reach from standstill to the
    // maximum: 100 MW in that range.
    if (rr - kTolerance > u.range.pmax) {
      u.tell("%s %s with estimated p_max %.2fMW is required to deliver a total of %.2fMW rr reserves %s at t=%i "
             "s=%i.",
             u.range.pmax, rr, word);
    }
    // Any rotating reserve keeps the unit running, so RR loses the part below the minimum and the
    // sum must fit the span. 50 MW rotating and 40 MW RR each pass alone in a range of 20-100, but
    // 89.99 > 80 draws this hint.
    if (rotating > 0.0 && rotating + rr - kTolerance > span) {
      u.tell("%s %s with estimated p_min %.2fMW and p_max %.2fMW is required to deliver a total of %.2fMW rotating "
             "and rr reserves %s at t=%i s=%i.",
             u.range.pmin, u.range.pmax, rotating + rr, word);
    }
  }
}

// The hints of one unit at a step, after its totals and droop bounds.
int check_unit_requirement(tarq_sys* system, const tarq_reserve_unit& unit, const TimeSeries* maintenance,
                           const TimeSeries* schedule, const TimeSeries* schedule_flag, const ReserveTotals& totals,
                           OperatingRange range, int t, int s) {
  const bool generator = is_generator(unit);
  // The braces fill the fields in the order of their declaration, so a new field must be added in
  // both places; status keeps its default 0.
  UnitStep u{system, unit_word(unit), unit.name.c_str(), t, s, generator ? kUp : kDown, generator ? kDown : kUp,
             totals, range};
  // With no active reserve schedule the totals are untouched zeros, so the exact comparison holds
  // and the unit is passed over.
  if (all_reserves(u.totals) == 0.0) return 0;
  double value = 0.0;
  // Active maintenance gives one hint with the sum of all four totals and ends the check; the
  // range hints would add nothing for a unit that is out.
  if (value_at(maintenance, t, s, value) && value > 0.0) {
    return hint(system, kMessageProblematicReserveRequirement,
                "%s %s has active maintenance, but is required to deliver a total of %.2fMW rotating and rr reserves "
                "at t=%i s=%i.",
                u.word, u.name, all_reserves(u.totals), t, s);
  }
  if (schedule_at(schedule, schedule_flag, t, s, value)) {
    check_scheduled(u, value);
  } else {
    check_unscheduled(u);
  }
  return u.status;
}

// The FCR capacity that the unit's droop leaves, against its FCR schedules.
int check_fcr_capability(tarq_sys* system, const tarq_reserve_unit& unit, int t, int s) {
  // If no FCR schedule is active the function returns before it works out nominal power and droop.
  bool any = false;
  // Indexed by reserve type, not by position in kFcrSchedules; an inactive type is skipped below
  // through its flag.
  std::array<double, 4> scheduled{};
  std::array<bool, 4> active{};
  for (const FcrSchedule& fcr : kFcrSchedules) {
    active[fcr.type] = reserve_schedule(unit, fcr.type, t, s, &scheduled[fcr.type]);
    any = any || active[fcr.type];
  }
  if (!any) return 0;
  const double nominal = nominal_power(unit, t, s);
  const double droop = unit_droop(unit, t, s);
  const tarq_global_settings& settings = *system->settings;
  // Capacity grows with the band and nominal power and falls with the droop: a band of 0.1, 100 MW
  // and a droop of 4 give 2 * 0.1 * 100 / 4 = 5 MW.
  const double normal = 2.0 * settings.fcr_n_band * nominal / droop;
  const double disturbance = 2.0 * settings.fcr_d_band * nominal / droop;
  int status = 0;
  for (const FcrSchedule& fcr : kFcrSchedules) {
    const double capacity = fcr.disturbance ? disturbance : normal;
    // Each schedule is tested against the capacity on its own, with no sum over up and down: with
    // 5 MW of capacity, 5.5 MW is told and 5.005 MW is not.
    if (!active[fcr.type] || scheduled[fcr.type] - capacity <= kTolerance) continue;
    status = TARQ_worst_status(
        status, hint(system, kMessageProblematicReserveRequirement,
                     "%s %s is set to deliver %.2fMW %s, but can maximally deliver %.2fMW given the unit droop at "
                     "t=%i s=%i.",
                     unit_word(unit), unit.name, scheduled[fcr.type], fcr.words, capacity, t, s));
  }
  return status;
}

// The unit serves a reserve group for one of the FCR types.
bool in_fcr_group(const tarq_reserve_unit& unit) {
  for (const int k : kFcrReserveTypes) {
    const auto groups = unit.reserve_groups.find(k);
    // A type whose entry exists but holds no groups does not count.
    if (groups != unit.reserve_groups.end() && !groups->second.empty()) return true;
  }
  return false;
}

// Shared by both unit kinds, which pass in their own bound functions; the two are deduced as one
// type, so their signatures must be the same.
template <typename Unit, typename Bound>
int check_droop_bounds(tarq_sys* system, const Unit& unit, Bound max_droop, Bound min_droop, int t, int s) {
  // The droop matters here only for FCR, so crossed bounds of a unit in no FCR group are not told.
  if (!in_fcr_group(unit)) return 0;
  int status = 0;
  auto check_type = [&](int k) {
    const double upper = max_droop(unit, k, t, s);
    const double lower = min_droop(unit, k, t, s);
    // Equal bounds still leave one possible droop and pass.
    if (lower <= upper) return;
    const std::string type_name(reserve_type_name(k));
    status = TARQ_worst_status(
        status, hint(system, kMessageInvalidDroopBounds,
                     "%s %s has a unit droop upper bound of %.3f and a lower bound of %.3f at t=%i s=%i for %s.",
                     unit_word(unit), unit.name, upper, lower, t, s, type_name));
  };
  check_type(kFcrNUp);
  if (unit.separate_droop != 0) {
    for (const int k : kSeparateDroopTypes) check_type(k);
  }
  return status;
}

// The four totals of a unit's active reserve schedules at a step.
void add_totals(const tarq_reserve_unit& unit, ReserveTotals& totals, int t, int s) {
  // Clears what the caller passed in, so the result covers this unit and step alone.
  totals = ReserveTotals{};
  for (int k = 0; k < kReserveTypeCount; ++k) {
    double value = 0.0;
    if (!reserve_schedule(unit, k, t, s, &value)) continue;
    // The table is read by type number, so its entries must stand in the order of the reserve
    // types.
    const ReserveTypeEntry& type = kReserveTypes[static_cast<std::size_t>(k)];
    // Types outside the RR family all count as rotating.
    const bool rr = type.family == kFamilyRr;
    double& rr_total = type.up ? totals.rr_up : totals.rr_down;
    double& rotating_total = type.up ? totals.rotating_up : totals.rotating_down;
    // References select the field, so the addition lands directly in the caller's totals.
    double& total = rr ? rr_total : rotating_total;
    total += value;
  }
}

// Tells a pump with a single-point curve that is limited to spinning RR-down. It adds to the
// caller's status and uses its own message number, not that of the requirement hints.
void check_binary_pump(tarq_sys* system, const tarq_pump& pump, int& status) {
  if (!TARQ_pump_has_single_point_curve(pump) || pump.only_spinning_rr_down != 1) return;
  const std::string text = fmt::format(
      "Pump {:s} is a binary pump but is set to only deliver spinning RR-down reserves. This will make it impossible "
      "to deliver RR-down reserves since the pump only has a single operating point.",
      pump.name);
  status = TARQ_worst_status(status, TARQ_mess_print_mess(system, kMessageRuledDiagnosisWarningText, text.c_str()));
}

}  // namespace

// Fills the totals and also prints the FCR capability hints, whose status it returns. A second
// call for the same step would print them again.
int TARQ_generator_reserve_totals(tarq_sys* system, const tarq_generator& generator, ReserveTotals& totals, int t,
                                  int s) {
  add_totals(generator, totals, t, s);
  return TARQ_check_generator_fcr_capability(system, generator, t, s);
}

// The pump's counterpart, with the same printing besides the totals.
int TARQ_pump_reserve_totals(tarq_sys* system, const tarq_pump& pump, ReserveTotals& totals, int t, int s) {
  add_totals(pump, totals, t, s);
  return TARQ_check_pump_fcr_capability(system, pump, t, s);
}

int TARQ_check_generator_fcr_capability(tarq_sys* system, const tarq_generator& generator, int t, int s) {
  return check_fcr_capability(system, generator, t, s);
}

int TARQ_check_pump_fcr_capability(tarq_sys* system, const tarq_pump& pump, int t, int s) {
  return check_fcr_capability(system, pump, t, s);
}

// Hands the generator's bound functions to the shared check, upper bound first; swapped, they
// would make sound bounds look crossed.
int TARQ_check_generator_droop_bounds(tarq_sys* system, const tarq_generator& generator, int t, int s) {
  return check_droop_bounds(system, generator, TARQ_generator_max_droop, TARQ_generator_min_droop, t, s);
}

int TARQ_check_pump_droop_bounds(tarq_sys* system, const tarq_pump& pump, int t, int s) {
  return check_droop_bounds(system, pump, TARQ_pump_max_droop, TARQ_pump_min_droop, t, s);
}

// Runs the hints of one step, generators before pumps. Per unit the order is totals with FCR
// capability, droop bounds, then requirements, which need the totals just filled. The return value
// is the worst status of them all.
int TARQ_check_unit_reserve_requirements(tarq_sys* system, const tarq_plant& plant, int t, int s) {
  int status = 0;
  for (const tarq_generator* generator : plant.generators) {
    ReserveTotals totals;
    status = TARQ_worst_status(status, TARQ_generator_reserve_totals(system, *generator, totals, t, s));
    status = TARQ_worst_status(status, TARQ_check_generator_droop_bounds(system, *generator, t, s));
    status = TARQ_worst_status(
        status, check_unit_requirement(system, *generator, generator->maintenance_flag.get(),
                                       generator->production_schedule.get(), generator->production_schedule_flag.get(),
                                       totals, generator_range(*generator, t, s), t, s));
  }
  for (const tarq_pump* pump : plant.pumps) {
    // The finding does not depend on the step, so it is told only at the first one and not
    // repeated over the run.
    if (t == 0) check_binary_pump(system, *pump, status);
    ReserveTotals totals;
    status = TARQ_worst_status(status, TARQ_pump_reserve_totals(system, *pump, totals, t, s));
    status = TARQ_worst_status(status, TARQ_check_pump_droop_bounds(system, *pump, t, s));
    // A pump is judged on its consumption schedule, where larger values mean more power taken and
    // down reserves lead toward the maximum.
    status = TARQ_worst_status(
        status, check_unit_requirement(system, *pump, pump->maintenance_flag.get(), pump->consumption_schedule.get(),
                                       pump->consumption_schedule_flag.get(), totals, pump_range(*pump, t, s), t, s));
  }
  return status;
}
