// The FCR capacity physically left at a unit's operating point.
#include <algorithm>
#include <optional>

#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "lp/lp_build.h"
#include "objects/generator/generator_reserves.h"
#include "objects/pump/pump_reserves.h"
#include "records/generator/generator.h"
#include "records/needle/needle_combination.h"
#include "records/pump/pump.h"
#include "records/reserve/pump_reserve_capability.h"
#include "records/reserve/reserve_type_names.h"
#include "results/production/unit_reserve_results.h"
#include "results/result_series.h"

namespace {

constexpr double kDroopFloor = 1e-6;  // a smaller droop allows no capacity
constexpr double kNoDroop = 1e20;

// The deliveries of the unit at (t, s), by reserve type.
struct Deliveries {
  // Indexed by the reserve type constants such as kFcrNUp, so the member list in deliveries_of has
  // to keep the order of those constants.
  double of[kReserveTypeCount];
};

Deliveries deliveries_of(const tarq_reserve_unit& unit, int t, int s) {
  const std::unique_ptr<TimeSeries> tarq_reserve_unit::* members[kReserveTypeCount] = {
      &tarq_reserve_unit::fcr_n_up_delivery,  &tarq_reserve_unit::fcr_n_down_delivery,
      &tarq_reserve_unit::fcr_d_up_delivery,  &tarq_reserve_unit::fcr_d_down_delivery,
      &tarq_reserve_unit::frr_up_delivery,    &tarq_reserve_unit::frr_down_delivery,
      &tarq_reserve_unit::rr_up_delivery,     &tarq_reserve_unit::rr_down_delivery};
  Deliveries d{};
  // Reads the stored result series, not the solution, so the deliveries of this step must have
  // been written before a physical FCR computation starts.
  for (int r = 0; r < kReserveTypeCount; ++r) d.of[r] = result_value(unit.*members[r], t, s);
  return d;
}

// The capacity a droop allows: 2 x band x nominal power / droop.
double droop_capacity(double band, double nominal, double droop) {
  // Swapping a tiny droop for 1e20 makes the quotient vanish instead of blowing up. With band 0.1
  // and nominal power 100, a droop of 5 allows 2 x 0.1 x 100 / 5 = 4, while a droop of 0 allows 20
  // / 1e20, practically nothing.
  return 2.0 * band * nominal / (droop < kDroopFloor ? kNoDroop : droop);
}

// max(0, min(headroom, capacity)), and no more than the unit's flagged
// maximum of that reserve where given.
double physical(double headroom, double capacity, const TimeSeries* maximum, int t, int s) {
  // Headroom already used up counts as 0, not as a negative capacity. Headroom 12 with capacity 8
  // gives 8, and a given maximum of 5 then cuts that to 5.
  double result = std::max(0.0, std::min(headroom, capacity));
  if (const std::optional<double> limit = lp_given_value(maximum, t, s)) result = std::min(result, *limit);
  return result;
}

double given_or(const TimeSeries* series, int t, int s, double fallback) {
  return lp_given_value(series, t, s).value_or(fallback);
}

// The pump's consumption limit of an FCR product: its own "p_fcr_max" (or
// "p_fcr_min") where given, else the extended limit of its reserve
// capability of that type, widening the plain limit.
double pump_fcr_bound(const tarq_pump& pump, const TimeSeries* own, int type, double plain, bool upper, int t, int s) {
  std::optional<double> wider = lp_given_value(own, t, s);
  // The reserve capability is consulted only when the pump has no limit of its own at this step;
  // the two are never combined.
  if (!wider) {
    const tarq_pump_reserve_capability* capability = TARQ_pump_reserve_capability(pump, type);
    if (capability != nullptr && capability->p_extended != nullptr) {
      wider = lp_given_value(capability->p_extended.get(), t, s);
    }
  }
  if (!wider) return plain;
  // A given limit can only widen the range. With a plain upper limit of 50, a given 55 yields 55
  // but a given 45 leaves 50; with a plain lower limit of 20, a given 15 yields 15 but 25 leaves
  // 20.
  return upper ? std::max(plain, *wider) : std::min(plain, *wider);
}

}  // namespace

void TARQ_generator_physical_fcr(const tarq_sys* system, const tarq_generator& generator, int t, int s,
                                 double* n_up, double* n_down, double* d_up, double* d_down) {
  *n_up = *n_down = *d_up = *d_down = 0.0;
  // For a Pelton generator this is the number of the running needle combination counted from 1;
  // for other types only zero or non-zero matters here.
  const int running = static_cast<int>(result_value(generator.committed_out, t, s));
  // A unit at rest returns with the four zeros set above.
  if (running == 0) return;
  double p_nom = generator.p_nom;
  double p_min = generator.p_min;
  double p_max = generator.p_max;
  // Turns the number into an index from 0, so a stored 3 selects needle_combs[2]. Other types get
  // -1, which keeps the unit's own limits and is also what the FCR limit lookups below receive.
  const int needle = generator.type == kPeltonGeneratorType ? running - 1 : -1;
  // An index beyond the list falls back to the unit's own nominal power and limits instead of
  // reading past the end.
  if (needle >= 0 && needle < static_cast<int>(generator.needle_combs.size())) {
    const tarq_needle_comb& comb = *generator.needle_combs[static_cast<std::size_t>(needle)];
    p_nom = comb.p_nom;
    p_min = comb.p_min;
    p_max = comb.p_max;
  }
  const auto upper = [&](int type) { return given_or(TARQ_generator_p_fcr_max(generator, type, needle), t, s, p_max); };
  // The outer minimum lets a given limit only lower the floor: with p_min 20, a given 10 yields 10
  // and a given 25 leaves 20.
  const auto lower = [&](int type) {
    return std::min(p_min, given_or(TARQ_generator_p_fcr_min(generator, type, needle), t, s, p_min));
  };
  const tarq_global_settings& settings = *system->settings;
  // Production, like the deliveries and droops read below, comes from stored results and must be
  // in place before this call.
  const double P = result_value(generator.production, t, s);
  const Deliveries d = deliveries_of(generator, t, s);
  // Droop index 0 is FCR-N, whose one capacity serves both directions; FCR-D has separate droops,
  // index 2 for up and 3 for down.
  const double cap_n = droop_capacity(settings.fcr_n_band, p_nom, TARQ_generator_droop_result(generator, 0, t, s));
  const double cap_d_up = droop_capacity(settings.fcr_d_band, p_nom, TARQ_generator_droop_result(generator, 2, t, s));
  const double cap_d_down =
      droop_capacity(settings.fcr_d_band, p_nom, TARQ_generator_droop_result(generator, 3, t, s));
  // FCR-N is worked out first against the delivered FCR-D, then FCR-D against the physical FCR-N
  // just found, so the order matters. With upper limit 100, production 80, 5 taken, 6 of FCR-D up
  // delivered and capacities 8 and 20, FCR-N up is min(9, 8) = 8 and FCR-D up is min(100 - 80 - 5
  // - 8, 20) = 7. Downwards works the same way from the lower limit.
  const double up_taken = d.of[kFrrUp] + d.of[kRrUp];
  const double down_taken = d.of[kFrrDown] + d.of[kRrDown];
  *n_up = physical(upper(kFcrNUp) - P - up_taken - d.of[kFcrDUp], cap_n, generator.fcr_n_up_max.get(), t, s);
  *d_up = physical(upper(kFcrDUp) - P - up_taken - *n_up, cap_d_up, generator.fcr_d_up_max.get(), t, s);
  *n_down = physical(P - down_taken - d.of[kFcrDDown] - lower(kFcrNDown), cap_n, generator.fcr_n_down_max.get(), t, s);
  *d_down = physical(P - down_taken - *n_down - lower(kFcrDDown), cap_d_down, generator.fcr_d_down_max.get(), t, s);
}

void TARQ_pump_physical_fcr(const tarq_sys* system, const tarq_pump& pump, int t, int s, double* n_up,
                            double* n_down, double* d_up, double* d_down) {
  const double band = system->settings->fcr_n_band;
  // Consumption takes the place that production has for a generator, with the directions swapped:
  // upward room is measured down to the lower limit, downward room up to the upper limit.
  const double C = result_value(pump.consumption, t, s);
  const Deliveries d = deliveries_of(pump, t, s);
  const double upper_n = pump_fcr_bound(pump, pump.p_fcr_max.get(), kFcrNUp, pump.p_max, true, t, s);
  const double upper_d = pump_fcr_bound(pump, pump.p_fcr_max.get(), kFcrDUp, pump.p_max, true, t, s);
  const double lower_n = pump_fcr_bound(pump, pump.p_fcr_min.get(), kFcrNDown, pump.p_min, false, t, s);
  const double lower_d = pump_fcr_bound(pump, pump.p_fcr_min.get(), kFcrDDown, pump.p_min, false, t, s);
  const double cap_n = droop_capacity(band, pump.p_nom, TARQ_pump_droop_result(pump, 0, t, s));
  const double cap_d_up = droop_capacity(band, pump.p_nom, TARQ_pump_droop_result(pump, 2, t, s));
  const double cap_d_down = droop_capacity(band, pump.p_nom, TARQ_pump_droop_result(pump, 3, t, s));
  // As for generators, FCR-N precedes FCR-D. With consumption 60, lower limit 40, 3 taken, 4 of
  // FCR-D up delivered and both capacities 10, FCR-N up is min(13, 10) = 10 and FCR-D up is 60 - 3
  // - 10 - 40 = 7.
  const double up_taken = d.of[kFrrUp] + d.of[kRrUp];
  const double down_taken = d.of[kFrrDown] + d.of[kRrDown];
  // Up means less consumption.
  *n_up = physical(C - up_taken - d.of[kFcrDUp] - lower_n, cap_n, pump.fcr_n_up_max.get(), t, s);
  *d_up = physical(C - up_taken - *n_up - lower_d, cap_d_up, pump.fcr_d_up_max.get(), t, s);
  *n_down = physical(upper_n - C - down_taken - d.of[kFcrDDown], cap_n, pump.fcr_n_down_max.get(), t, s);
  *d_down = physical(upper_d - C - *n_down - down_taken, cap_d_down, pump.fcr_d_down_max.get(), t, s);
}
