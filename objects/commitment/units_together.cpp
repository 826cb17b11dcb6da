// Whether units of a plant can run together.
#include "objects/commitment/units_together.h"

#include <algorithm>
#include <cmath>

#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "objects/generator/generator_schedule.h"
#include "objects/generator/generator_state.h"
#include "objects/pump/pump_state.h"
#include "records/commitment/commit_group.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"

namespace {

// Counts the generators and pumps of a plant, or of one penstock, and decides from the counts
// whether at least two of them could run in the same step. The pump and generator questions both
// end in the plant test: the first just passes its plant on, the second first rules out conduits
// without loss. The counts are made afresh for each question. Commitment groups matter only when
// both kinds of unit are present.
struct UnitCounts {
  int considered = 0;
  int off = 0;
  int scheduled = 0;
  int generators = 0;
  int pumps = 0;
};

bool has_members(const tarq_commit_group& group) { return !group.generators.empty() || !group.pumps.empty(); }

// Compares pointers, so group members that belong to another plant do not count.
template <typename Unit>
int members_of(const std::vector<Unit*>& plant_units, const std::vector<Unit*>& group_units) {
  return static_cast<int>(std::count_if(plant_units.begin(), plant_units.end(), [&](Unit* unit) {
    return std::find(group_units.begin(), group_units.end(), unit) != group_units.end();
  }));
}

UnitCounts count_units(tarq_sys* sys, const tarq_plant& plant, bool whole_plant, int penstock, int t, int s) {
  UnitCounts counts;
  const double head = get_series_value_raw(plant.gross_head.get(), t, s);
  for (tarq_generator* generator : plant.generators) {
    // Units number their penstocks from 1 while the argument counts from 0: argument 0 picks the
    // units on penstock 1.
    if (!whole_plant && generator->penstock != penstock + 1) continue;
    ++counts.considered;
    ++counts.generators;
    if (TARQ_generator_state(*generator, t, s, false) == kUnitOff) ++counts.off;
    int kind = kScheduleNone;
    double value = 0.0;
    TARQ_generator_schedule(sys, *generator, t, s, &kind, &value, head);
    if (kind != kScheduleNone) ++counts.scheduled;
  }
  for (const tarq_pump* pump : plant.pumps) {
    if (!whole_plant && pump->penstock != penstock + 1) continue;
    ++counts.considered;
    ++counts.pumps;
    // Before step 0 a pump is not counted as off, whatever its state.
    if (t >= 0 && TARQ_pump_state(*pump, t, s, false) == kUnitOff) ++counts.off;
    int kind = 0;
    TARQ_pump_schedule(*pump, t, s, &kind, nullptr);
    if (kind != 0) ++counts.scheduled;
  }
  return counts;
}

}  // namespace

bool TARQ_units_can_run_together(const tarq_pump& pump, tarq_sys* sys, int penstock, int t, int s) {
  return pump.plant != nullptr && TARQ_plant_units_can_run_together(*pump.plant, sys, penstock, t, s);
}

bool TARQ_conduit_has_free_units(const tarq_generator& generator, tarq_sys* sys, int conduit, int t, int s) {
  if (generator.plant == nullptr || conduit < 0) return false;
  const tarq_plant& plant = *generator.plant;
  const auto penstocks = static_cast<int>(plant.penstock_loss.size());
  if (conduit > penstocks) return false;
  // The index one past the last penstock means the main tunnel; a missing main loss counts as 0
  // and so ends in false.
  const double loss = conduit == penstocks ? (plant.main_loss.empty() ? 0.0 : plant.main_loss[0])
                                           : plant.penstock_loss[static_cast<std::size_t>(conduit)];
  if (loss == 0.0) return false;
  return TARQ_plant_units_can_run_together(plant, sys, conduit, t, s);
}

bool TARQ_plant_units_can_run_together(const tarq_plant& plant, tarq_sys* sys, int penstock, int t, int s) {
  const bool whole_plant = penstock == static_cast<int>(plant.penstock_loss.size());
  const UnitCounts c = count_units(sys, plant, whole_plant, penstock, t, s);
  // With 3 units of which 2 are off, 3 - 2 = 1 is left and the answer is false.
  if (c.considered < 2 || c.scheduled == c.considered || c.considered - c.off < 2) return false;
  if (c.generators == 0 || c.pumps == 0) return true;
  if (sys->commit_groups.empty()) return true;
  int paired = 0;
  for (const auto& group : sys->commit_groups) {
    if (!has_members(*group) || group->linked_group == nullptr || !has_members(*group->linked_group)) continue;
    paired += members_of(plant.generators, group->generators) + members_of(plant.pumps, group->pumps);
  }
  // Two groups linked to each other are both met in the loop, so their members are halved into
  // pairs. One generator and one pump in such groups give 2 - 2 / 2 = 1, hence false; a third unit
  // in no group gives 3 - 1 = 2, hence true.
  return c.considered - paired / 2 > 1;
}
