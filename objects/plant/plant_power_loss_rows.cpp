/*
 * Turns the power lost in a shared conduit into LP rows and columns, approximating a cubic curve
 * by straight segments. plant_penstock_loss_rows handles one conduit: it samples the loss at
 * equally spaced flows and puts the slopes between them into a loss row that the plant's conduits
 * share. plant_power_loss_column then closes that row with one column, and
 * plant_power_loss_to_busbar charges the column to a busbar. The calls must come in this order,
 * because the later two look up what was added before and do nothing when it is absent.
 */
#include "objects/plant/plant_power_loss_rows.h"

#include <array>
#include <cstddef>
#include <numeric>

#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/values/gravity.h"
#include "lp/lp_build.h"
#include "objects/generator/generator_state.h"
#include "objects/generator/unit_limits.h"
#include "objects/head/plant_head_losses.h"
#include "objects/junction/junction_head_loss.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"

namespace {

constexpr int kSegments = 10;
constexpr double kSegmentCostStep = 0.001;
// Power per m3/s and metre of head at a fixed efficiency of 0.9, per unit
// of gravity (MW).
constexpr double kPowerPerFlowAndHead = 0.0009;
constexpr int kUnitOff = 1;

// The conduit a loss row describes.
struct Conduit {
  tarq_sys& system;
  const tarq_plant& plant;
  int t;
  int s;
  int k;
  bool main_tunnel;
  double c;  // MW per m3/s and metre
};

double loss_factor(const Conduit& conduit) {
  const tarq_plant& plant = conduit.plant;
  // For the main tunnel k equals the size of penstock_loss, so this test has to come before k is
  // used as an index.
  if (!conduit.main_tunnel) return plant.penstock_loss[static_cast<std::size_t>(conduit.k)];
  return std::accumulate(plant.main_loss.begin(), plant.main_loss.end(), 0.0);
}

// The largest discharge of the conduit's generators that are not off.
double largest_flow(const Conduit& conduit, double head) {
  double sum = 0.0;
  for (tarq_generator* generator : conduit.plant.generators) {
    // Generators number their penstocks from 1 while k counts from 0. The main tunnel skips this
    // test and sums over all generators of the plant.
    if (!conduit.main_tunnel && generator->penstock != conduit.k + 1) continue;
    if (TARQ_generator_state(*generator, conduit.t, conduit.s, false) == kUnitOff) continue;
    sum += TARQ_generator_max_discharge_at_head(generator, &conduit.system, conduit.t, conduit.s, false, head);
  }
  return sum;
}

// Power lost at flow q (MW).
double power_loss(const Conduit& conduit, double factor, double q) {
  // The head lost is factor * q * q, and c * q converts a head into power, which gives the cube.
  double loss = conduit.c * factor * q * q * q;
  if (conduit.main_tunnel && q != 0.0) {
    loss += conduit.c * q * junction_head_loss(conduit.system, conduit.plant.record, q, conduit.t, conduit.s);
  }
  return loss;
}

// Losses of the main waterway outside the tunnel, per m3/s at the previous
// discharge.
double constant_slope(const Conduit& conduit) {
  const tarq_plant& plant = conduit.plant;
  if (!conduit.main_tunnel) return 0.0;
  const double q0 = lp_value_or(plant.discharge.get(), conduit.t, conduit.s, 0.0);
  double head_loss = 0.0;
  if (plant.intake_loss != nullptr) head_loss += TARQ_plant_intake_loss(conduit.system, plant, conduit.t, conduit.s, q0);
  if (plant.tailrace_loss != nullptr) {
    head_loss += TARQ_plant_tailrace_loss(conduit.system, plant, conduit.t, conduit.s, q0);
  }
  if (plant.shared_outlet != nullptr) head_loss += TARQ_plant_shared_loss(plant, conduit.t, conduit.s, q0);
  return conduit.c * head_loss;
}

std::array<double, kSegments> segment_slopes(const Conduit& conduit, double width) {
  const double factor = loss_factor(conduit);
  std::array<double, kSegments> slopes{};
  double before = power_loss(conduit, factor, 0.0);
  for (int i = 0; i < kSegments; ++i) {
    const double after = power_loss(conduit, factor, (i + 1) * width);
    // Slope of the chord over segment i. For the cubic term alone the slopes are 1, 7, 19, ...
    // times c * factor * width * width, so they rise from segment to segment.
    slopes[static_cast<std::size_t>(i)] = (after - before) / width;
    before = after;
  }
  return slopes;
}

}  // namespace

void plant_penstock_loss_rows(tarq_sys& system, const tarq_plant& plant, int t, int s, int p, int k) {
  const int penstocks = static_cast<int>(plant.penstock_loss.size());
  if (k < 0 || k > penstocks) {
    throw TarqCoreException("Plant {:s} has no penstock number {:d}", plant.name, k + 1);
  }
  const bool main_tunnel = k == penstocks;
  const Conduit conduit{system, plant, t, s, k, main_tunnel, kPowerPerFlowAndHead * TARQ_get_gravity()};
  const double head = lp_value_or(plant.gross_head.get(), t, s, 0.0);
  const double top = largest_flow(conduit, head);
  // Leaving here avoids a division by a zero width and adds no empty rows.
  if (top == 0.0) return;
  const double width = top / kSegments;
  const std::array<double, kSegments> slopes = segment_slopes(conduit, width);
  const double extra = constant_slope(conduit);
  LpBuilder lp(system);
  const int flow = lp.add(lp_row::kPlantPenstockFlow, t, s, p, k);
  lp.set_sense(flow, 'E');
  lp.set_rhs(flow, 0.0);
  // The flow row belongs to this conduit alone, but the loss row may already exist from another
  // conduit of the plant, hence find_or_add.
  const int loss = lp.find_or_add(lp_row::kPlantPowerLoss, t, s, p);
  lp.set_sense(loss, 'E');
  for (int i = 0; i < kSegments; ++i) {
    const int segment = lp.add(lp_col::kPlantPenstockDischargeSegment, t, s, p, k, i);
    // The small cost rises from 0 to 0.009 over the ten segments, which favours filling them from
    // the lowest up. The open last segment keeps a flow above the computed top feasible.
    lp.set_column(segment, i * kSegmentCostStep, i + 1 == kSegments ? kLpInfinity : width, 0.0);
    lp.add_element(flow, segment, 1.0);
    // The slopes enter negative against the +1 of the loss column, so that column equals the
    // summed losses. Adding extra to each segment charges it on the whole flow.
    lp.add_element(loss, segment, -(slopes[static_cast<std::size_t>(i)] + extra));
  }
}

void plant_power_loss_column(tarq_sys& system, int t, int s, int p) {
  LpBuilder lp(system);
  const int row = lp.find(lp_row::kPlantPowerLoss, t, s, p);
  if (row < 0) return;
  const int column = lp.find_or_add(lp_col::kPlantPowerLoss, t, s, p);
  lp.set_column(column, 0.0, kLpInfinity, 0.0);
  lp.add_element(row, column, 1.0);
}

void plant_power_loss_to_busbar(tarq_sys& system, int t, int s, int p, int busbar) {
  LpBuilder lp(system);
  const int column = lp.find(lp_col::kPlantPowerLoss, t, s, p);
  const int row = lp.find(lp_row::kBusbarPowerBalance, t, s, busbar);
  if (column >= 0 && row >= 0) lp.add_element(row, column, -1.0);
}
