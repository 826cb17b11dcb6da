/*
 * Ranks a plant's generators for loading at one step, and builds LP rows that charge a generator
 * for the production it loses when later-ranked units add head loss. The ranking writes
 * loading_rank into the generators and pq_adjust_rows reads it, so the order must be set for the
 * step before the rows are built. Ranking runs in three stages over one shared state: by
 * availability and schedule, by priority, then by best efficiency. The row coefficients come from
 * evaluating the generator's production in growing combinations, each iterated until its head
 * settles.
 */
#include "objects/commitment/efficiency_order.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/object_record.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "lp/lp_build.h"
#include "lp/plant_periods.h"
#include "objects/commitment/combination_operating_point.h"
#include "objects/commitment/unit_combination_table.h"
#include "objects/commitment/units_together.h"
#include "objects/generator/generator_schedule.h"
#include "objects/generator/generator_state.h"
#include "objects/generator/unit_limits.h"
#include "objects/generator/unit_operating_point.h"
#include "objects/generator/unit_production.h"
#include "objects/head/best_point_with_losses.h"
#include "objects/needle/needle_comb_choice.h"
#include "objects/needle/needle_comb_lending.h"
#include "objects/needle/needle_comb_units.h"
#include "objects/plant/plant_state.h"
#include "objects/plant/plant_units.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"

namespace {

// A state other than these three leaves the generator to its priority rank or, failing that, to
// the comparison in place_free.
constexpr int kGeneratorOff = 1;
constexpr int kGeneratorCommitted = 2;
constexpr int kGeneratorScheduled = 3;
constexpr int kMaxPasses = 100;
constexpr double kHeadSettled = 0.001;  // m
constexpr double kLowestHead = 0.101;   // m
constexpr double kSmallest = 0.001;     // MW: smaller losses and coefficients are left out

bool is_pelton(const tarq_generator& generator) { return generator.type == kPeltonGeneratorType; }

// A Pelton generator's last needle combination; -1 for other generators.
int last_needle(const tarq_generator& generator) {
  // The lower bound 0 keeps a Pelton generator without needle combinations from getting -1, which
  // stands for a generator that isn't Pelton.
  return is_pelton(generator) ? std::max(generator.num_needle_comb - 1, 0) : -1;
}

// A null record, a record without an object and an object of another kind all end in the same
// exception.
tarq_plant& plant_of(const ObjectRecord* record) {
  auto* plant = record != nullptr ? dynamic_cast<tarq_plant*>(record->object) : nullptr;
  if (plant == nullptr) throw TarqCoreException("The efficiency order needs a plant record");
  return *plant;
}

// ---- The order ----

// What the order knows of one step: the positions still to give and the
// discharge assumed for every placed generator.
struct Ordering {
  tarq_sys* system;
  tarq_plant& plant;
  int t;
  int s;
  double head;
  std::vector<bool> placed;
  // Indexed in plant order like placed. Unplaced generators stay at 0 and so count as standing
  // still when another one's losses are estimated.
  std::vector<double> discharges;
  int next_front = 0;

  // The position goes straight into the generator and outlives this struct. The flag and the
  // discharge are set with it, because later best points rely on both.
  void place(std::size_t g, int position, double discharge) {
    plant.generators[g]->loading_rank = position;
    placed[g] = true;
    discharges[g] = discharge;
  }
};

// The discharge of the needle combination a Pelton marker names: the
// minimum with the first combination, the maximum or the best-efficiency
// discharge with the last one; the value itself when it is no marker.
double pelton_marker_discharge(Ordering& o, tarq_generator& generator, double value) {
  // Markers are matched by exact equality, so any other value passes through as a real discharge.
  const bool minimum = value == kMinDischargeMarker;
  if (!minimum && value != kMaxDischargeMarker && value != kBestEfficiencyDischargeMarker) return value;
  LentNeedleCombs lent;
  lent.lend(generator, minimum ? 0 : last_needle(generator));
  if (minimum) return TARQ_generator_min_discharge_at_head(&generator, o.system, o.t, o.s, true, o.head);
  if (value == kMaxDischargeMarker) {
    return TARQ_generator_max_discharge_at_head(&generator, o.system, o.t, o.s, true, o.head);
  }
  return TARQ_generator_best_efficiency_discharge(&generator, o.system, o.t, o.s, true, o.head);
}

// The discharge at a scheduled generator's schedule, within its discharge
// limits at the head when the schedule is a production.
double scheduled_discharge(Ordering& o, tarq_generator& generator) {
  int kind = kScheduleNone;
  double value = 0.0;
  TARQ_generator_schedule(o.system, generator, o.t, o.s, &kind, &value, o.head);
  if (kind == kScheduleDischarge) {
    // For a Pelton generator with a discharge series the series is read again, since it may hold a
    // marker that has to be worked out in a particular needle combination.
    const bool raw = is_pelton(generator) && generator.discharge_schedule != nullptr;
    return raw ? pelton_marker_discharge(o, generator, generator.discharge_schedule->get_value(o.t, o.s)) : value;
  }
  if (kind != kScheduleProduction) return 0.0;
  LentNeedleCombs lent;
  if (is_pelton(generator)) {
    // Lent before the conversion and the limits, so that all three calculations below see the same
    // needle combination.
    lent.lend(generator, TARQ_generator_scheduled_needle_comb(o.system, generator, o.t, o.s, true, o.head));
  }
  const double q = TARQ_generator_discharge_from_production(&generator, o.system, false, false, o.head, value, 0.0);
  const double lowest = TARQ_generator_min_discharge_at_head(&generator, o.system, o.t, o.s, true, o.head);
  const double highest = TARQ_generator_max_discharge_at_head(&generator, o.system, o.t, o.s, true, o.head);
  // With limits 10 and 50, a discharge of 4 becomes 10 and one of 60 becomes 50. The upper limit
  // is applied last and wins if the two ever cross.
  return std::min(std::max(q, lowest), highest);
}

// The generator's best average-efficiency point given the discharges of the
// placed generators (a Pelton generator in its last needle combination).
struct BestPoint {
  double discharge = 0.0;
  double production = 0.0;
};

// The result depends on the generators placed so far, so it can't be kept for use after another
// placement.
BestPoint best_point(Ordering& o, tarq_generator& generator) {
  LentNeedleCombs lent;
  if (is_pelton(generator)) lent.lend(generator, last_needle(generator));
  BestPoint point;
  TARQ_generator_best_point_with_losses(o.system, generator, o.t, o.s, &point.discharge, &point.production, o.head,
                                        o.discharges);
  return point;
}

// Unavailable generators from the end, then scheduled and committed ones
// from the front, each group in plant order.
void place_by_state(Ordering& o, int* unavailable) {
  // Fills positions from both ends. With five generators of which the second and fifth are
  // unavailable, those get positions 4 and 3, back ends at 2 and unavailable becomes 5 - 1 - 2 =
  // 2.
  const std::size_t n = o.plant.generators.size();
  int back = static_cast<int>(n) - 1;
  std::vector<int> states(n);
  for (std::size_t g = 0; g < n; ++g) {
    states[g] = TARQ_generator_state(*o.plant.generators[g], o.t, o.s, false);
    if (states[g] == kGeneratorOff) o.place(g, back--, 0.0);
  }
  *unavailable = static_cast<int>(n) - 1 - back;
  for (std::size_t g = 0; g < n; ++g) {
    if (!o.placed[g] && states[g] == kGeneratorScheduled) {
      o.place(g, o.next_front++, scheduled_discharge(o, *o.plant.generators[g]));
    }
  }
  // Committed generators come after the scheduled ones because their best points count the
  // scheduled discharges, and those of committed generators placed just before.
  for (std::size_t g = 0; g < n; ++g) {
    if (!o.placed[g] && states[g] == kGeneratorCommitted) {
      o.place(g, o.next_front++, best_point(o, *o.plant.generators[g]).discharge);
    }
  }
}

// The generator must belong to the plant: for a stranger the result is the list's size, which is
// no valid index.
std::size_t generator_index(const tarq_plant& plant, const tarq_generator* generator) {
  return static_cast<std::size_t>(std::find(plant.generators.begin(), plant.generators.end(), generator) -
                                  plant.generators.begin());
}

// Generators with a priority rank at the step take the rank's position,
// shifted behind the generators placed by state.
void place_by_priority(Ordering& o, int unavailable) {
  // Taken before the loop because next_front grows with each generator placed there, and the shift
  // must stay the same for all of them.
  const int placed_by_state = o.next_front;
  const int last_free = static_cast<int>(o.plant.generators.size()) - 1 - unavailable;
  int earlier_placed = 0;  // unavailable or scheduled generators earlier in the priority list
  for (tarq_generator* generator : TARQ_plant_generators_by_priority(o.plant, o.t, o.s)) {
    const std::size_t g = generator_index(o.plant, generator);
    if (o.placed[g]) {
      const int state = TARQ_generator_state(*generator, o.t, o.s, false);
      if (state == kGeneratorOff || state == kGeneratorScheduled) ++earlier_placed;
      continue;
    }
    const int rank = TARQ_generator_priority_rank(o.plant, static_cast<int>(g), o.t, o.s);
    // A generator placed earlier already has its position, so its place in the priority list is
    // taken off again. Rank 1 with two generators placed by state, one of them earlier in the
    // list, gives 1 + 2 - 1 = 2, the first position behind them. The cap keeps ranks out of the
    // unavailable block at the end and can give two generators the same position.
    const int position = std::min(rank + placed_by_state - earlier_placed, last_free);
    o.place(g, position, best_point(o, *generator).discharge);
    ++o.next_front;
  }
}

// How a free candidate compares: production per m3/s of its best point,
// then its production range at the head, then the conduits it shares with
// other free units.
struct Candidate {
  std::size_t g = 0;
  BestPoint point;
  double range = 0.0;
  int shared = 0;

  // Both discharges must be above 0, which place_free sees to. 45 MW at 50 m3/s and 54 MW at 60
  // m3/s tie at 0.9, so the wider range decides, then the fewer shared conduits. A full tie
  // returns false and keeps the earlier generator.
  bool beats(const Candidate& other) const {
    const double ratio = point.production / point.discharge;
    const double other_ratio = other.point.production / other.point.discharge;
    if (ratio != other_ratio) return ratio > other_ratio;
    if (range != other.range) return range > other.range;
    return shared < other.shared;
  }
};

Candidate candidate(Ordering& o, std::size_t g) {
  tarq_generator& generator = *o.plant.generators[g];
  Candidate c{g, best_point(o, generator), 0.0, 0};
  c.range = TARQ_generator_max_production_at_head(&generator, o.system, o.t, o.s, true, o.head) -
            TARQ_generator_min_production_at_head(&generator, o.system, o.t, o.s, true, o.head);
  // Penstock numbers start at 1 and conduit indexes at 0; the index after the last penstock is the
  // main tunnel. With three penstocks, a generator on penstock 2 asks about conduits 1 and 3, so
  // shared ends between 0 and 2.
  const int penstocks = static_cast<int>(o.plant.penstock_loss.size());
  for (const int conduit : {generator.penstock - 1, penstocks}) {
    if (TARQ_conduit_has_free_units(generator, o.system, conduit, o.t, o.s)) ++c.shared;
  }
  return c;
}

// The rest one at a time: the best candidate takes the next position. A
// candidate without discharge is taken only when no other is left.
void place_free(Ordering& o) {
  const std::size_t n = o.plant.generators.size();
  for (;;) {
    bool any = false;
    bool found_flowing = false;
    Candidate winner;
    for (std::size_t g = 0; g < n; ++g) {
      if (o.placed[g]) continue;
      const Candidate c = candidate(o, g);
      const bool flowing = c.point.discharge > 0.0;
      // The first unplaced generator is taken as it comes. A flowing one replaces a winner without
      // flow unseen, and beats is called just between two flowing candidates, which keeps its
      // divisions clear of 0.
      if (!any || (flowing && (!found_flowing || c.beats(winner)))) winner = c;
      any = true;
      found_flowing = found_flowing || flowing;
    }
    if (!any) return;
    o.place(winner.g, o.next_front++, winner.point.discharge);
  }
}

// ---- Production in a combination ----

// One unit of a combination while its production is evaluated.
struct CombinationUnit {
  tarq_generator* generator;
  int needle;  // the needle combination it runs in (-1: none lent)
  int schedule_kind = kScheduleNone;
  double schedule = 0.0;
};

// The discharge of a unit at head h: its schedule, else its maximum.
double unit_discharge(tarq_sys* system, CombinationUnit& unit, int t, int s, double h) {
  tarq_generator& generator = *unit.generator;
  // Read again in each pass because the head is an input to the schedule lookup.
  TARQ_generator_schedule(system, generator, t, s, &unit.schedule_kind, &unit.schedule, h);
  if (unit.schedule_kind == kScheduleDischarge) return unit.schedule;
  if (unit.schedule_kind == kScheduleProduction) {
    if (is_pelton(generator)) {
      const int met = TARQ_generator_scheduled_needle_comb(system, generator, t, s, false, h);
      // When no needle combination is found for the scheduled production, the generator's result
      // discharge at the step is used and the unit keeps its needle.
      if (met < 0) return TARQ_unit_result_at(generator.discharge, t, s);
      TARQ_generator_select_needle_comb(generator, met);
      unit.needle = met;
    }
    return TARQ_generator_discharge_from_production(&generator, system, false, false, h, unit.schedule, 0.0);
  }
  // The needle combination is selected before the limit is asked for, since another unit of work
  // may have left a different one in place.
  TARQ_generator_select_needle_comb(generator, unit.needle);
  return TARQ_generator_max_discharge_at_head(&generator, system, t, s, false, h);
}

}  // namespace

void TARQ_plant_efficiency_order(tarq_sys* system, const ObjectRecord* plant_record, int t, int s, double head) {
  tarq_plant& plant = plant_of(plant_record);
  // Returning here leaves the generators' earlier ranks as they were.
  if (TARQ_plant_state(plant, t, s, true) == kPlantUnavailable) return;
  const std::size_t n = plant.generators.size();
  Ordering o{system, plant, t, s, head, std::vector<bool>(n, false), std::vector<double>(n, 0.0)};
  int unavailable = 0;
  // The stages must run in this sequence: each continues from the positions and discharges the one
  // before has filled in, and a generator once placed is skipped later.
  place_by_state(o, &unavailable);
  place_by_priority(o, unavailable);
  place_free(o);
}

// Runs the units at their schedules or maximum discharges and lowers their heads by the resulting
// losses until this generator's own head settles. Gives 0 when the generator isn't in the
// combination or its head falls too low.
double TARQ_generator_production_in_combination(tarq_sys* system, tarq_plant& plant, tarq_generator& generator,
                                                int g, int t, int s, const UnitCombination& combination) {
  const int n = std::clamp(combination.unit_count, 0, kCombinationUnits);
  // Combinations hold 1-based numbers, while g counts from 0.
  const int* own = std::find(combination.units, combination.units + n, g + 1);
  if (own == combination.units + n) return 0.0;
  const auto k = static_cast<std::size_t>(own - combination.units);
  std::vector<CombinationUnit> units;
  for (int i = 0; i < n; ++i) {
    const int number = combination.units[i];
    if (number < 1 || static_cast<std::size_t>(number) > plant.generators.size()) {
      throw TarqCoreException("Plant {:s} has no generator number {:d}", plant.name, number);
    }
    units.push_back({plant.generators[static_cast<std::size_t>(number - 1)], combination.needle_indexes[i]});
  }
  const double gross_head = TARQ_plant_gross_head_at(plant, t, s);
  std::vector<double> heads(units.size(), gross_head);
  std::vector<double> discharges(units.size(), 0.0);
  LentNeedleCombs lent;
  for (CombinationUnit& unit : units) {
    // Taken before the first pass because unit_discharge switches needle combinations as it goes.
    // Index -1 picks none yet.
    if (is_pelton(*unit.generator)) lent.lend(*unit.generator, -1);  // given back when done
  }
  double previous = gross_head;
  for (int pass = 1;; ++pass) {
    for (std::size_t i = 0; i < units.size(); ++i) discharges[i] = unit_discharge(system, units[i], t, s, heads[i]);
    // The heads are overwritten in place and feed the next pass. Just heads[k] is tested below, so
    // the other units may still be moving slightly when the loop ends.
    TARQ_unit_heads(system, plant, t, s, n, combination.units, gross_head, discharges.data(), heads.data());
    const double h = heads[k];
    if (h < kLowestHead) return 0.0;
    if (std::fabs(h - previous) <= kHeadSettled || pass == kMaxPasses) {
      // A unit with a scheduled discharge leaves unit_discharge before any needle is selected, so
      // the selection is made here for the production to match.
      TARQ_generator_select_needle_comb(generator, units[k].needle);
      return TARQ_generator_production_from_discharge(&generator, system, h, discharges[k]);
    }
    previous = h;
  }
}

int TARQ_plant_lp_unit_count(const tarq_sys* system, const tarq_plant& plant, int p) {
  const int generators = static_cast<int>(plant.generators.size());
  // Needle combinations can make more LP units than generators. A unit count of 6 for three
  // generators gives 6, and a count of 0 still gives 3.
  return system->needle_comb_units != nullptr ? std::max(TARQ_plant_unit_count(system, p), generators) : generators;
}

int TARQ_plant_unit_generator(const tarq_sys* system, int p, int u, int* needle) {
  *needle = 0;
  // Without the needle numbering, unit u is simply generator u with needle 0.
  return system->needle_comb_units != nullptr ? TARQ_unit_to_generator(system, p, u, needle) : u;
}

namespace {

// The combination grown one unit at a time, kept in generator order.
class GrowingCombination {
 public:
  void add(int g, int needle) {
    members_.push_back({g + 1, needle});
    // Pairs sort by generator number first, so the combination comes out in plant order whatever
    // order the units were added in.
    std::sort(members_.begin(), members_.end());
  }
  // The generator must be a member, since erasing at the end of the list is undefined. Callers
  // pair this with an add of a generator not yet present, so the match is that one.
  void remove_last_added(int g) {
    members_.erase(std::find_if(members_.begin(), members_.end(), [&](const auto& m) { return m.first == g + 1; }));
  }
  UnitCombination combination() const {
    UnitCombination c;
    // Members beyond the capacity are cut off from the highest generator numbers down.
    const int n = std::min(static_cast<int>(members_.size()), kCombinationUnits);
    std::vector<int> units;
    std::vector<int> needles;
    for (int i = 0; i < n; ++i) {
      units.push_back(members_[static_cast<std::size_t>(i)].first);
      needles.push_back(members_[static_cast<std::size_t>(i)].second);
    }
    TARQ_set_unit_combination(&c, n, units.data(), needles.data());
    return c;
  }

 private:
  std::vector<std::pair<int, int>> members_;  // generator number, needle combination
};

// Whether the generator shares its penstock or the main tunnel with free
// units, so that the order matters for it.
bool shares_a_conduit(tarq_sys& system, const tarq_plant& plant, const tarq_generator& generator, int t, int s) {
  return TARQ_conduit_has_free_units(generator, &system, generator.penstock - 1, t, s) ||
         TARQ_conduit_has_free_units(generator, &system, static_cast<int>(plant.penstock_loss.size()), t, s);
}

bool scheduled_at(tarq_sys& system, tarq_generator& generator, int t, int s, double head) {
  int kind = kScheduleNone;
  double value = 0.0;
  TARQ_generator_schedule(&system, generator, t, s, &kind, &value, head);
  return kind != kScheduleNone;
}

// The generators in the order, from position `from` on (plant order among
// equal positions).
std::vector<std::size_t> generators_from(const tarq_plant& plant, int from) {
  std::vector<std::size_t> result;
  for (std::size_t g = 0; g < plant.generators.size(); ++g) {
    if (plant.generators[g]->loading_rank >= from) result.push_back(g);
  }
  // Equal positions can arise from the cap in place_by_priority; the stable sort keeps their
  // sequence repeatable.
  std::stable_sort(result.begin(), result.end(), [&](std::size_t a, std::size_t b) {
    return plant.generators[a]->loading_rank < plant.generators[b]->loading_rank;
  });
  return result;
}

}  // namespace

// Ties the adjustment column to the sum of coefficient x production over the units loaded later.
// The upper row keeps it from exceeding that sum, and the lower row makes it reach the sum while
// the unit runs.
void pq_adjust_rows(tarq_sys& system, const ObjectRecord* plant_record, tarq_generator& generator, int t, int s,
                    int p, double head, int unit, int needle, std::span<const double> unit_work) {
  tarq_plant& plant = plant_of(plant_record);
  const int position = generator.loading_rank;
  const int n = static_cast<int>(plant.generators.size());
  // An unranked generator has no place in the order, and the last one has no later units to lose
  // production to. The tests up to here and below come before any row is added.
  if (position == -1 || position == n - 1) return;
  if (!shares_a_conduit(system, plant, generator, t, s)) return;
  if (TARQ_generator_state(generator, t, s, false) == kGeneratorOff) return;
  if (scheduled_at(system, generator, t, s, head)) return;

  LpBuilder lp(system);
  const int ub = lp.add(lp_row::kGeneratorAdjustProductionUb, t, s, p, unit);
  const int lb = lp.add(lp_row::kGeneratorAdjustProductionLb, t, s, p, unit);
  lp.set_sense(ub, 'L');
  lp.set_sense(lb, 'G');
  const int adjust = lp.find(lp_col::kGeneratorAdjustProduction, t, s, p, unit);
  // The rows exist by now, so without an adjustment column they are declared as allowed to stay
  // empty.
  if (adjust < 0) {
    lp.allow_empty_row(ub);
    lp.allow_empty_row(lb);
    return;
  }
  lp.add_element(ub, adjust, 1.0);
  lp.add_element(lb, adjust, 1.0);

  const int g = static_cast<int>(generator_index(plant, &generator));
  GrowingCombination running;
  for (std::size_t k = 0; k < plant.generators.size(); ++k) {
    tarq_generator& other = *plant.generators[k];
    // The starting combination holds this generator and those ranked up to its position. Unranked
    // generators are left out.
    if (other.loading_rank < 0 || other.loading_rank > position) continue;
    running.add(static_cast<int>(k), &other == &generator ? (is_pelton(generator) ? needle : -1) : last_needle(other));
  }
  const auto production_in = [&](const GrowingCombination& c) {
    return TARQ_generator_production_in_combination(&system, plant, generator, g, t, s, c.combination());
  };
  double before = production_in(running);
  double total_drop = 0.0;
  // Later generators join one by one in loading order, each measured against the combination just
  // before it. If production falls from 50 to 48 and then to 47 MW, the drops are 2 and 1 and the
  // total is 3.
  for (const std::size_t k : generators_from(plant, position + 1)) {
    tarq_generator& added = *plant.generators[k];
    const int needles = is_pelton(added) ? std::max(added.num_needle_comb, 1) : 1;
    double largest = 0.0;
    for (int j = 0; j < needles; ++j) {
      running.add(static_cast<int>(k), is_pelton(added) ? j : -1);
      const double drop = before - production_in(running);
      // Taken out again so that the next needle combination is tried against the same starting
      // combination.
      running.remove_last_added(static_cast<int>(k));
      // A generator counts once in the total, with its costliest needle combination, though each
      // combination gets a coefficient of its own.
      largest = std::max(largest, drop);
      const int added_unit = system.needle_comb_units != nullptr
                                 ? TARQ_needle_comb_unit_index(&system, p, static_cast<int>(k), j)
                                 : static_cast<int>(k);
      // A unit without an entry counts as 0, which gives it coefficient 0 below and avoids the
      // division.
      const double pmax = added_unit >= 0 && static_cast<std::size_t>(added_unit) < unit_work.size()
                              ? unit_work[static_cast<std::size_t>(added_unit)]
                              : 0.0;
      // Spreads the drop evenly over the added unit's production: a drop of 2 MW over 100 MW gives
      // 0.02, so at 40 MW the adjustment is 0.8 MW.
      const double a = pmax > kSmallest ? drop / pmax : 0.0;
      const int production = lp.find(lp_col::kGeneratorProduction, t, s, p, added_unit);
      if (a > kSmallest && production >= 0) {
        lp.add_element(ub, production, -a);
        lp.add_element(lb, production, -a);
      }
    }
    total_drop += std::max(0.0, largest);
    // From here on the generator stays in, in its last needle combination, and the baseline is
    // evaluated again to match.
    running.add(static_cast<int>(k), last_needle(added));
    before = production_in(running);
  }
  if (total_drop <= kSmallest) return;
  lp.set_bounds(adjust, 0.0, total_drop);
  lp.set_cost(adjust, 0.0);
  // With total drop D, the lower row becomes adjust - sum - D x on >= -D. Running (on = 1) it
  // demands at least the sum; standing still (on = 0) it demands the sum less D, which lets the
  // adjustment fall to 0 as long as the sum is at most D.
  lp.set_rhs(lb, -total_drop);
  const int on = lp_index_find_plant_var(&system, lp_col::kGenOnOff.number, &plant, unit, t, s);
  if (on >= 0) lp.add_element(lb, on, -total_drop);
}
