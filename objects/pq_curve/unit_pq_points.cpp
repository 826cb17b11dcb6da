/*
 * Builds the PQ curve of one generator or pump at a time step in two stages. First the positions
 * are chosen: a generator tries its stored set, then a single point when scheduled, then the base
 * layout, and hands the result back to the store; a pump skips the store. Then the curve builder
 * walks the positions and computes the points still unknown. Positions and points are parallel
 * arrays, so an insertion into one needs the same insertion into the other.
 */
#include "objects/pq_curve/unit_pq_points.h"

#include <algorithm>
#include <cmath>

#include "core/messages/message_numbers.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "objects/commitment/unit_combination_table.h"
#include "objects/generator/generator_schedule.h"
#include "objects/generator/report_once.h"
#include "objects/generator/unit_operating_point.h"
#include "objects/pq_curve/dynamic_pq_segmentation.h"
#include "objects/pq_curve/pq_curve_processing.h"
#include "objects/pump/pump_state.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"

namespace {

constexpr double kSameDischarge = 0.001;  // m3/s: limits this close are one point
constexpr double kSamePosition = 0.001;

// The points of one unit at one step, all computed the same way.
struct UnitAtStep {
  tarq_sys* system;
  tarq_plant& plant;
  int32_t t;
  int32_t s;
  int32_t unit;
  int32_t kind;

  UnitPoint point(int32_t point_kind, double q = 0.0) const {
    const bool use_limits = !TARQ_plant_pq_by_discharge_limits(system, &plant, t, s);
    return TARQ_unit_point(system, plant, t, s, unit, kind, q, point_kind, use_limits, true);
  }
};

// With lo and hi equal, discharge_at gives the point's discharge at position 1, and pq_points_add
// and insert_last_discharge leave such a set as it is.
std::unique_ptr<UnitPqPoints> single_point(const UnitPoint& point) {
  auto result = std::make_unique<UnitPqPoints>();
  result->positions.positions = {1.0};
  result->positions.lo = point.discharge;
  result->positions.hi = point.discharge;
  result->points = {point};
  return result;
}

// Inserts the last solution's discharge as a point of its own when it lies
// in the range and no position is within 0.001 of it.
void insert_last_discharge(const UnitAtStep& unit, UnitPqPoints& result, double x) {
  PqPointArray& array = result.positions;
  // The first test also keeps the division below from a zero range. An x outside the range is
  // dropped here, whereas pq_points_add clamps it to an end.
  if (!(array.hi > array.lo) || x < array.lo || x > array.hi) return;
  const double r = (x - array.lo) / (array.hi - array.lo);
  std::vector<double>& p = array.positions;
  if (std::any_of(p.begin(), p.end(), [&](double v) { return std::fabs(v - r) < kSamePosition; })) return;
  const auto at = std::lower_bound(p.begin(), p.end(), r) - p.begin();
  p.insert(p.begin() + at, r);
  // Uses the index found before the position went in, so both arrays stay in step.
  result.points.insert(result.points.begin() + at, unit.point(kPointGiven, x));
}

// The unit's last solution's discharge: a generator's result when it is a
// Pelton generator or ran in this needle combination, a pump's upflow.
double last_discharge(const tarq_plant& plant, int32_t t, int32_t s, int32_t unit, int32_t needle, bool pump) {
  if (pump) return TARQ_unit_result_at(plant.pumps[static_cast<size_t>(unit)]->upflow, t, s);
  const tarq_generator& generator = *plant.generators[static_cast<size_t>(unit)];
  // committed_out counts needle combinations from 1, so needle 2 is matched by the value 3. A
  // non-Pelton generator without that series gets 0.
  const bool ran = generator.type == kPeltonGeneratorType ||
                   (generator.committed_out && generator.committed_out->get_value(t, s) == needle + 1);
  return ran ? TARQ_unit_result_at(generator.discharge, t, s) : 0.0;
}

bool pump_single_point(const tarq_pump& pump, int32_t t, int32_t s) {
  int kind = kScheduleNone;
  // The kind of schedule alone decides, so its value is not asked for.
  TARQ_pump_schedule(pump, t, s, &kind, nullptr);
  return kind != kScheduleNone || TARQ_pump_has_single_point_curve(pump);
}

bool generator_scheduled(tarq_sys* system, tarq_plant& plant, tarq_generator& generator, int32_t t, int32_t s) {
  int kind = kScheduleNone;
  double value = 0.0;
  TARQ_generator_schedule(system, generator, t, s, &kind, &value, TARQ_plant_gross_head_at(plant, t, s));
  return kind != kScheduleNone;
}

// The stored positions with x added, every point still to be computed.
std::unique_ptr<UnitPqPoints> reused_points(PqPointArray stored, double x) {
  auto result = std::make_unique<UnitPqPoints>();
  result->positions = std::move(stored);
  // Adding x can also split the gaps around it, so the points are sized from the count afterwards.
  pq_points_add(result->positions, x);
  result->points.assign(static_cast<size_t>(result->positions.count()), UnitPoint{});
  return result;
}

std::unique_ptr<UnitPqPoints> generator_points(tarq_sys* system, tarq_plant& plant, int32_t t, int32_t s,
                                               int32_t unit, int32_t needle, int32_t n_below, int32_t n_above) {
  tarq_generator& generator = *plant.generators[static_cast<size_t>(unit)];
  const double x = last_discharge(plant, t, s, unit, needle, false);
  PqPointArray stored;
  std::unique_ptr<UnitPqPoints> result;
  // The order matters: when reuse is allowed, stored positions are taken even for a scheduled
  // unit.
  if (TARQ_reusable_pq_points(system, plant, t, s, generator, needle, &stored)) {
    result = reused_points(std::move(stored), x);
  } else if (generator_scheduled(system, plant, generator, t, s)) {
    result = single_point(UnitAtStep{system, plant, t, s, unit, kPointGenerator}.point(kPointMaximum));
  } else {
    result = TARQ_unit_base_pq_points(system, plant, t, s, unit, kPointGenerator, n_below, n_above, x);
  }
  // A scheduled unit's single position is kept too; a null result stores nothing.
  if (result) TARQ_keep_pq_points(system, generator, needle, t, s, result->positions);
  return result;
}

}  // namespace

std::unique_ptr<UnitPqPoints> TARQ_unit_base_pq_points(tarq_sys* system, tarq_plant& plant, int32_t t, int32_t s,
                                                       int32_t unit, int32_t kind, int32_t n_below, int32_t n_above,
                                                       double x) {
  const UnitAtStep at{system, plant, t, s, unit, kind};
  const int32_t h = n_below + n_above;
  if (h <= 0) return single_point(at.point(kPointMaximum));
  const UnitPoint minimum = at.point(kPointMinimum);
  const UnitPoint maximum = at.point(kPointMaximum);
  // Tested before the crossing check, so a maximum less than 0.001 below the minimum still counts
  // as one point and prints no message.
  if (std::fabs(maximum.discharge - minimum.discharge) < kSameDischarge) return single_point(minimum);
  if (maximum.discharge < minimum.discharge) {
    TARQ_print_once(system, system->report_counters.pq_limits_crossed_3533, kMessageMaxDischargeBelowMinimum,
                    plant.name.c_str(), unit + 1, maximum.discharge, minimum.discharge);
    return nullptr;
  }
  auto result = std::make_unique<UnitPqPoints>();
  result->positions.lo = minimum.discharge;
  result->positions.hi = maximum.discharge;
  // Inner points stay unknown until TARQ_unit_pq_curve_at_step computes them; the two limits are
  // already at hand and are put in now.
  result->points.assign(static_cast<size_t>(h + 1), UnitPoint{});
  result->points.front() = minimum;
  result->points.back() = maximum;
  // The best point needs a place of its own strictly inside the range;
  // otherwise the positions are evenly spaced.
  const UnitPoint best = at.point(kPointBestEfficiency);
  int32_t b = n_below;
  // c is the position passed on as best. With b = 0, the value 0 makes the upper spacing i / h;
  // with all segments below, the value 1 does the same for the lower spacing.
  double c = b == 0 ? 0.0 : 1.0;
  // Minimum 20, maximum 60 and best 44 with two segments on each side give c = 0.6, positions 0,
  // 0.3, 0.6, 0.8, 1 and discharges 20, 32, 44, 52, 60. With the best point at 60, b becomes 4 and
  // the discharges are 20, 30, 40, 50, 60.
  if (best.discharge > minimum.discharge && best.discharge < maximum.discharge && b > 0 && b < h) {
    c = (best.discharge - minimum.discharge) / (maximum.discharge - minimum.discharge);
    result->points[static_cast<size_t>(b)] = best;
  } else if (b > 0) {
    b = h;
  }
  result->positions.positions = pq_base_positions(b, h - b, c);
  // Comes last because it needs the finished positions and shifts the indices behind the new
  // point, b possibly among them.
  insert_last_discharge(at, *result, x);
  return result;
}

std::unique_ptr<UnitPqPoints> TARQ_unit_pq_points(tarq_sys* system, tarq_plant& plant, int32_t t, int32_t s,
                                                  int32_t unit, int32_t needle, int32_t kind, int32_t n_below,
                                                  int32_t n_above) {
  // Has to come before the indexing of plant.generators and plant.pumps, which checks no range
  // itself.
  TARQ_check_plant_unit(plant, kind, unit);
  if (kind != kPointPump) return generator_points(system, plant, t, s, unit, needle, n_below, n_above);
  const tarq_pump& pump = *plant.pumps[static_cast<size_t>(unit)];
  const UnitAtStep at{system, plant, t, s, unit, kind};
  if (pump_single_point(pump, t, s)) return single_point(at.point(kPointMaximum));
  return TARQ_unit_base_pq_points(system, plant, t, s, unit, kind, n_below, n_above,
                                  last_discharge(plant, t, s, unit, needle, true));
}

std::unique_ptr<UnitCombinationTable> TARQ_unit_pq_curve_at_step(tarq_sys* system, tarq_plant& plant, int32_t t,
                                                                 int32_t s, int32_t unit, int32_t needle,
                                                                 int32_t kind, int32_t n_below, int32_t n_above) {
  std::unique_ptr<UnitPqPoints> points = TARQ_unit_pq_points(system, plant, t, s, unit, needle, kind, n_below, n_above);
  if (!points) return nullptr;
  const UnitAtStep at{system, plant, t, s, unit, kind};
  const int n = points->positions.count();
  auto table = std::make_unique<UnitCombinationTable>(1, n);
  table->name = plant.name;
  table->head = TARQ_plant_gross_head_at(plant, t, s);
  if (kind != kPointPump) {
    const bool pelton = plant.generators[static_cast<size_t>(unit)]->type == kPeltonGeneratorType;
    const int number = unit + 1;
    // A Pelton generator names its needle combination, other generators carry -1. For a pump the
    // combination entry stays as the table's constructor left it.
    const int needle_index = pelton ? needle : -1;
    TARQ_set_unit_combination(table->combinations[0], 1, &number, &needle_index);
  }
  for (int i = 0; i < n; ++i) {
    const auto k = static_cast<size_t>(i);
    UnitPoint& point = points->points[k];
    // point is a reference, so the result replaces the unknown entry. Points computed during the
    // base layout are used as they are; after a reuse of stored positions they are all computed
    // here.
    if (!point.known()) point = at.point(kPointGiven, points->positions.discharge_at(points->positions.positions[k]));
    table->discharge[k] = point.discharge;
    table->production[k] = point.production;
    table->point_head[k] = point.head;
    table->efficiency[k] = point.efficiency;
  }
  return table;
}
