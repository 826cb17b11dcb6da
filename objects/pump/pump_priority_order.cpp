#include "objects/pump/pump_priority_order.h"

#include <algorithm>
#include <vector>

#include "objects/commitment/units_together.h"
#include "objects/head/best_point_with_losses.h"
#include "objects/plant/plant_state.h"
#include "objects/pump/pump_conversion.h"
#include "objects/pump/pump_limits.h"
#include "objects/pump/pump_state.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"

namespace {

constexpr PumpLimitMode kCombined{false, false, false, true};

// The placing of one call: the upflow assumed for every pump placed so far
// and the next free places from the front and from the back.
struct Placing {
  tarq_sys& system;
  tarq_plant& plant;
  int t;
  int s;
  double head;
  std::vector<double> upflows;
  std::vector<bool> placed;
  int front = 0;
  int back = 0;

  void place(std::size_t i, int rank, double upflow) {
    plant.pumps[i]->loading_rank = rank;
    placed[i] = true;
    upflows[i] = upflow;
  }
};

// The upflow a scheduled pump runs at: its upflow schedule, or the upflow
// of its consumption schedule at the head within its upflow limits.
double scheduled_upflow(Placing& p, const tarq_pump& pump) {
  int kind = 0;
  double value = 0.0;
  TARQ_pump_schedule(pump, p.t, p.s, &kind, &value);
  if (kind == kScheduleUpflow) return value;
  if (kind != kScheduleConsumption) return 0.0;
  double upflow = 0.0;
  TARQ_pump_q_from_p(&p.system, pump, &upflow, nullptr, p.head, value);
  double q_min = 0.0;
  double q_max = 0.0;
  pump_limits_at_head(&p.system, pump, p.t, p.s, nullptr, nullptr, p.head, &q_min, &q_max, kCombined);
  return std::clamp(upflow, q_min, std::max(q_min, q_max));
}

struct BestPoint {
  double upflow = 0.0;
  double consumption = 0.0;
};

BestPoint best_point(Placing& p, tarq_pump& pump) {
  BestPoint point;
  TARQ_pump_best_point_with_losses(&p.system, pump, p.t, p.s, &point.upflow, &point.consumption, p.head, p.upflows);
  return point;
}

// A free pump's standing in the last group.
struct Candidate {
  std::size_t index;
  BestPoint point;
  double ratio;
  double range;
  int shared;
};

Candidate candidate(Placing& p, std::size_t i) {
  tarq_pump& pump = *p.plant.pumps[i];
  Candidate c{i, best_point(p, pump), 0.0, 0.0, 0};
  c.ratio = c.point.upflow > 0.0 ? c.point.consumption / c.point.upflow : 0.0;
  double p_min = 0.0;
  double p_max = 0.0;
  pump_limits_at_head(&p.system, pump, p.t, p.s, &p_min, &p_max, p.head, nullptr, nullptr, kCombined);
  c.range = p_max - p_min;
  const int penstocks = static_cast<int>(p.plant.penstock_loss.size());
  for (const int conduit : {pump.penstock - 1, penstocks}) {
    if (TARQ_units_can_run_together(pump, &p.system, conduit, p.t, p.s)) ++c.shared;
  }
  return c;
}

// Whether a ranks before b, b being the best so far (earlier in plant order).
bool ranks_before(const Candidate& a, const Candidate& b) {
  const bool a_flows = a.point.upflow > 0.0;
  const bool b_flows = b.point.upflow > 0.0;
  if (a_flows != b_flows) return a_flows;
  if (!a_flows) return false;
  if (a.ratio != b.ratio) return a.ratio < b.ratio;
  if (a.range != b.range) return a.range > b.range;
  return a.shared < b.shared;
}

// Committed pumps not placed yet, in plant order, at their best points.
void place_committed(Placing& p) {
  for (std::size_t i = 0; i < p.plant.pumps.size(); ++i) {
    tarq_pump& pump = *p.plant.pumps[i];
    if (p.placed[i] || TARQ_pump_state(pump, p.t, p.s, false) != kUnitCommitted) continue;
    p.place(i, p.front++, best_point(p, pump).upflow);
  }
}

// One pass of the last group: the best of the pumps left takes the next
// place.
bool place_best_free(Placing& p) {
  bool found = false;
  Candidate best{};
  for (std::size_t i = 0; i < p.plant.pumps.size(); ++i) {
    if (p.placed[i]) continue;
    const Candidate c = candidate(p, i);
    if (!found || ranks_before(c, best)) best = c;
    found = true;
  }
  if (found) p.place(best.index, p.front++, best.point.upflow);
  return found;
}

}  // namespace

void plant_pump_priority_order(tarq_sys& system, tarq_plant& plant, int t, int s, double head) {
  if (TARQ_plant_state(plant, t, s, true) == kPlantUnavailable) return;
  const std::size_t n = plant.pumps.size();
  Placing p{system, plant, t, s, head, std::vector<double>(n, 0.0), std::vector<bool>(n, false), 0,
            static_cast<int>(n) - 1};
  // Unavailable and scheduled pumps in one pass, in plant order.
  for (std::size_t i = 0; i < n; ++i) {
    tarq_pump& pump = *plant.pumps[i];
    const int state = TARQ_pump_state(pump, t, s, false);
    if (state == kUnitOff) p.place(i, p.back--, 0.0);
    if (state == kUnitScheduled) p.place(i, p.front++, scheduled_upflow(p, pump));
  }
  place_committed(p);
  while (place_best_free(p)) {
  }
}
