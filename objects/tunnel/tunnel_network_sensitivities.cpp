// Difference quotients of a tunnel network: each solves with the current
// inputs, changes one input, solves again and restores the input.
#include <algorithm>
#include <cstdio>
#include <memory>

#include "core/tarq_core_exception.h"
#include "core/size_index.h"
#include "core/tarq_sys.h"
#include "core/values/printed_figure.h"
#include "core/values/time_series.h"
#include "objects/generator/unit_limits.h"
#include "objects/pump/pump_limits.h"
#include "objects/reservoir/reservoir_levels.h"
#include "objects/tunnel/tunnel_network_solve.h"
#include "objects/tunnel/tunnel_solve_workspace.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "records/reservoir/reservoir.h"
#include "records/tunnel/tunnel.h"
#include "records/tunnel/tunnel_network.h"

namespace {

// With a step of 1 the quotient equals the plain difference of the two solves.
constexpr double kPlantFlowStep = 1.0;      // m3/s
constexpr double kVolumeSensitivityStep = 0.01;  // m3/s

// Turns a plant into its position in the network's plant arrays. Throwing on an unknown plant
// keeps a negative position from being used as an index.
int plant_in(const TunnelNetwork& net, const tarq_plant& plant) {
  const int k = net.plant_position(&plant);
  if (k < 0) throw TarqCoreException("Plant {:s} is not in tunnel network {:d}", plant.name, net.number);
  return k;
}

// Also refuses a maximum volume of 0 or less, because the callers derive their volume step from it
// and divide by that step.
int reservoir_in(const TunnelNetwork& net, const tarq_reservoir& reservoir) {
  const int r = net.reservoir_position(&reservoir);
  if (r < 0 || reservoir.max_vol <= 0.0) {
    throw TarqCoreException("Reservoir {:s} is not a reservoir with volume in tunnel network {:d}", reservoir.name,
                            net.number);
  }
  return r;
}

// Reads the latest solve, so it is only meaningful right after one; the next solve replaces the
// pressures.
double start_pressure(const TunnelNetwork& net, const tarq_tunnel& tunnel) {
  return net.result_pressures[at(net.start_node[at(tunnel.network_position)])];
}

double inlet_pressure(const TunnelNetwork& net, const tarq_plant& plant) {
  return net.result_pressures[at(net.plant_node[at(plant_in(net, plant))])];
}

// What one solve reports of the tunnel: its flow and its start pressure.
struct TunnelResult {
  double flow;
  double pressure;
};

// Returns copies of the two figures, so a caller can hold the result of one solve while it runs
// the next.
TunnelResult solve_for(tarq_sys& system, TunnelNetwork& net, const tarq_tunnel& tunnel) {
  TARQ_solve_tunnel_network(system, net);
  return {net.result_flows[at(tunnel.network_position)], start_pressure(net, tunnel)};
}

// The reservoir's volume (and level) raised by `step` for one solve.
TunnelResult solve_with_volume(tarq_sys& system, TunnelNetwork& net, int r, double step, const tarq_tunnel* tunnel,
                               const tarq_plant* plant) {
  const tarq_reservoir& reservoir = *net.reservoirs[at(r)];
  const double volume = net.reservoir_volume[at(r)];
  const double level = net.reservoir_level[at(r)];
  // Volume and level describe the same water and have to move together; the level is derived anew
  // from the raised volume.
  net.reservoir_volume[at(r)] = volume + step;
  net.reservoir_level[at(r)] = reservoir_level_from_volume(reservoir, volume + step);
  TARQ_solve_tunnel_network(system, net);
  // The inputs go back before the results are read, which works because the solve reports into
  // separate result arrays. Those arrays still describe the raised volume on return.
  net.reservoir_volume[at(r)] = volume;
  net.reservoir_level[at(r)] = level;
  // Exactly one of `tunnel` and `plant` is needed: with a tunnel both figures are filled, without
  // one the plant's inlet pressure is returned and the flow is just 0.
  if (tunnel != nullptr) return {net.result_flows[at(tunnel->network_position)], start_pressure(net, *tunnel)};
  return {0.0, inlet_pressure(net, *plant)};
}

// One thousandth of the maximum volume, or a tenth of it where that would fall below 0.01, so that
// small reservoirs still get a noticeable change. A maximum of 50 gives 0.05; a maximum of 5 would
// give 0.005 and therefore gets 0.5.
double volume_step(const tarq_reservoir& reservoir) {
  const double step = 0.001 * reservoir.max_vol;
  return step < 0.01 ? 0.1 * reservoir.max_vol : step;
}

// The summed discharge limits of the plant's generators (and pumps) at its
// gross head at (t, s).
struct UnitLimits {
  double smin = 0.0;
  double smax = 0.0;
};

// Minimum and maximum are summed over the units separately, so the pair describes the plant with
// all its units taken together. With `with_pumps` the pump limits are added to the same sums,
// without a change of sign.
UnitLimits unit_limits(tarq_sys& system, int t, int s, const tarq_plant& plant, bool with_pumps) {
  const double head = get_series_value(plant.gross_head, t, s);
  UnitLimits limits;
  for (tarq_generator* g : plant.generators) {
    limits.smin += TARQ_generator_min_discharge_at_head(g, &system, t, s, false, head);
    limits.smax += TARQ_generator_max_discharge_at_head(g, &system, t, s, false, head);
  }
  if (!with_pumps) return limits;
  for (const tarq_pump* p : plant.pumps) {
    double q_min = 0.0;
    double q_max = 0.0;
    pump_limits_at_head(&system, *p, t, s, nullptr, nullptr, head, &q_min, &q_max, PumpLimitMode{});
    limits.smin += q_min;
    limits.smax += q_max;
  }
  return limits;
}

// The opening of a gated tunnel as the solve reads it: the current opening
// of a continuous gate, else its entry in the selected state's row.
double& opening_slot(TunnelNetwork& net, const tarq_tunnel& gated) {
  // Returns a reference into the network, so writing to it changes what the next solve reads and
  // the caller has to put the old value back. A negative selected state, meaning none chosen,
  // falls back to the first row.
  const int j = gated.network_position;
  if (gated.continuous_gate != 0) return net.current_opening[at(j)];
  const int state = std::max(net.selected_state, 0);
  return net.state_openings[at(state)][at(j)];
}

struct OpeningRange {
  double low;
  double high;
};

// The ends of the opening curve; for a continuous gate no further than
// `reach` from the current opening.
OpeningRange opening_range(TunnelNetwork& net, const tarq_tunnel& gated, double reach) {
  const XY& curve = *gated.gate_opening_curve;
  // Takes the first and last y of the curve as low and high, which presumes openings that rise
  // along the curve.
  OpeningRange range{curve.y().front(), curve.y().back()};
  if (gated.continuous_gate != 0) {
    const double current = net.current_opening[at(gated.network_position)];
    // The range is cut at the curve's ends and can be lopsided. On a curve from 0 to 1 with a
    // reach of 0.1, a current opening of 0.5 gives 0.4 to 0.6, while 0.95 gives 0.85 to 1.
    range.low = std::max(range.low, current - reach);
    range.high = std::min(range.high, current + reach);
  }
  return range;
}

// Solves at the low and the high opening; `before_low` and `before_high`
// adjust other inputs for each solve.
template <typename Before, typename After>
double gate_quotient(tarq_sys& system, TunnelNetwork& net, const tarq_tunnel& tunnel, const tarq_tunnel& gated,
                     double reach, bool pressure, Before before_low, After before_high) {
  // A tunnel without a usable curve, or one in another network, cannot influence this tunnel, so
  // its quotient is 0. This returns before either hook has run, which leaves the caller's inputs
  // unchanged.
  if (gated.gate_opening_curve == nullptr || gated.gate_opening_curve->empty() || gated.network != &net) return 0.0;
  const OpeningRange range = opening_range(net, gated, reach);
  // A curve with a single opening leaves nothing to vary, and the division below would be by zero.
  if (range.high == range.low) return 0.0;
  double& slot = opening_slot(net, gated);
  const double kept = slot;
  slot = range.low;
  // Each hook runs just before its own solve, the second one after the low solve has finished. A
  // caller can therefore apply a change in the first and take it back in the second.
  before_low();
  const TunnelResult low = solve_for(system, net, tunnel);
  slot = range.high;
  before_high();
  const TunnelResult high = solve_for(system, net, tunnel);
  slot = kept;
  // Divides by the distance actually covered, which may be shorter than twice the reach. The
  // result is per unit of opening, not per gate position.
  return ((pressure ? high.pressure : high.flow) - (pressure ? low.pressure : low.flow)) / (range.high - range.low);
}

}  // namespace

// Solves once as is and once with the plant's flow raised, then takes the raise off again. The
// network's results are left as the second solve made them, so a caller that needs the unchanged
// state has to solve again.
double tunnel_flow_per_plant_flow(tarq_sys& system, const tarq_tunnel& tunnel, const tarq_plant& plant) {
  TunnelNetwork& net = tunnel_network_of(tunnel);
  const int k = plant_in(net, plant);
  const double before = solve_for(system, net, tunnel).flow;
  net.plant_flows[at(k)] += kPlantFlowStep;
  const double after = solve_for(system, net, tunnel).flow;
  net.plant_flows[at(k)] -= kPlantFlowStep;
  return (after - before) / kPlantFlowStep;
}

// One pair of solves yields both the flow and the pressure quotient. The pressure goes to
// whichever output pointers are given, the same value to both; either may be null.
double tunnel_flow_per_reservoir_volume(tarq_sys& system, const tarq_tunnel& tunnel, const tarq_reservoir& reservoir,
                                        double* pressure_out1, double* pressure_out2) {
  TunnelNetwork& net = tunnel_network_of(tunnel);
  const int r = reservoir_in(net, reservoir);
  const double step = volume_step(reservoir);
  const TunnelResult before = solve_for(system, net, tunnel);
  const TunnelResult after = solve_with_volume(system, net, r, step, &tunnel, nullptr);
  const double pressure = (after.pressure - before.pressure) / step;
  if (pressure_out1 != nullptr) *pressure_out1 = pressure;
  if (pressure_out2 != nullptr) *pressure_out2 = pressure;
  return (after.flow - before.flow) / step;
}

double tunnel_pressure_per_reservoir_volume(tarq_sys& system, const tarq_tunnel& tunnel,
                                            const tarq_reservoir& reservoir) {
  // Takes the pressure from the shared pair of solves and drops the flow quotient, so step size
  // and checks stay the same for both figures.
  double pressure = 0.0;
  tunnel_flow_per_reservoir_volume(system, tunnel, reservoir, &pressure, nullptr);
  return pressure;
}

double plant_pressure_per_reservoir_volume(tarq_sys& system, const tarq_plant& plant,
                                           const tarq_reservoir& reservoir) {
  // The network is found through the reservoir; the plant is checked against it only when its
  // inlet pressure is read, which throws if it belongs elsewhere.
  TunnelNetwork* network = tunnel_network_of_reservoir(system, reservoir);
  if (network == nullptr) throw TarqCoreException("Reservoir {:s} belongs to no tunnel network", reservoir.name);
  TunnelNetwork& net = *network;
  const int r = reservoir_in(net, reservoir);
  // Uses one thousandth of the maximum volume for every size, without the larger step that
  // volume_step takes for small reservoirs. The two volume quotients can thus rest on different
  // steps.
  const double step = 0.001 * reservoir.max_vol;
  TARQ_solve_tunnel_network(system, net);
  const double before = inlet_pressure(net, plant);
  const double after = solve_with_volume(system, net, r, step, nullptr, &plant).pressure;
  return (after - before) / step;
}

void TARQ_tunnel_volume_sensitivity(tarq_sys& system, TunnelNetwork& network, const tarq_plant& plant, double* out) {
  const int k = plant_in(network, plant);
  TARQ_solve_tunnel_network(system, network);
  // A copy is needed, since the second solve overwrites the result levels.
  const std::vector<double> before = network.result_levels;
  network.plant_flows[at(k)] += kVolumeSensitivityStep;
  TARQ_solve_tunnel_network(system, network);
  network.plant_flows[at(k)] -= kVolumeSensitivityStep;
  // The water between the two levels, not the difference of two volumes:
  // a reservoir drawn below its lowest volume has both volumes at 0, yet
  // the plant's flow still moves its level and its water.
  for (int r = 0; r < network.n_reservoirs; ++r) {
    const tarq_reservoir& reservoir = *network.reservoirs[at(r)];
    const double moved = reservoir_volume_between_levels(reservoir, before[at(r)], network.result_levels[at(r)]);
    // `out` is indexed by the reservoir's own index, not its position in the network. It must be
    // large enough for the highest such index, and entries of reservoirs outside this network are
    // not written.
    out[reservoir.reservoir_index] = moved / kVolumeSensitivityStep;
  }
}

double tunnel_pressure_per_plant_flow(tarq_sys& system, int t, int s, const tarq_plant& plant,
                                      const tarq_tunnel& tunnel) {
  TunnelNetwork& net = tunnel_network_of(tunnel);
  const int k = plant_in(net, plant);
  const double q = get_series_value(plant.discharge, t, s);
  const UnitLimits limits = unit_limits(system, t, s, plant, true);
  double step = 1.0;
  // Normally the step is the capacity left above the present discharge: a maximum of 100 at 60
  // gives 40. When less than 1 is left but the range is wider than 1, as at 99.5 with limits 20
  // and 100, it stays at 1 to avoid a tiny divisor. With a narrow range of 0.2 to 0.8 at 0.5, the
  // remaining 0.3 is used. With nothing left it is 1 as well, so the step is positive in each
  // case.
  if (!(limits.smax - q < 1.0 && limits.smax - limits.smin > 1.0) && limits.smax - q > 0.0) step = limits.smax - q;
  const double before = solve_for(system, net, tunnel).pressure;
  net.plant_flows[at(k)] += step;
  const double after = solve_for(system, net, tunnel).pressure;
  net.plant_flows[at(k)] -= step;
  return (after - before) / step;
}

// Before the low solve every inlet plant draws its remaining generator
// capacity more (1 m3/s when less remains but its range is wider), so that
// the low opening is probed under load; the draw is taken off again before
// the high solve.
double tunnel_pressure_per_gate_opening(tarq_sys& system, int t, int s, const tarq_tunnel& tunnel,
                                        const tarq_tunnel& gated) {
  TunnelNetwork& net = tunnel_network_of(tunnel);
  // A scratch array in the network's workspace, cleared first because plants skipped below must
  // add nothing. It has to keep its values through the low solve, as the same amounts are
  // subtracted afterwards.
  std::vector<double>& extra = net.workspace->plant_extra;
  std::fill(extra.begin(), extra.end(), 0.0);
  for (int p = 0; p < net.n_plants && at(p) < extra.size(); ++p) {
    // Only plants with a negative direction, those that draw from the network at their inlet, are
    // loaded; the others keep an extra of 0.
    if (net.plant_direction[at(p)] >= 0.0) continue;
    const tarq_plant& plant = *net.plants[at(p)];
    const double q = get_series_value(plant.discharge, t, s);
    const UnitLimits limits = unit_limits(system, t, s, plant, false);
    const double room = limits.smax - q;
    // With 30 left the plant draws 30 more; with 0.4 left of a range of 80 it draws 1; with 0.2
    // left of a range of 0.6 it draws 0.2.
    extra[at(p)] = room < 1.0 && limits.smax - limits.smin > 1.0 ? 1.0 : room;
  }
  const auto shift = [&](double sign) {
    for (int p = 0; p < net.n_plants && at(p) < extra.size(); ++p) net.plant_flows[at(p)] += sign * extra[at(p)];
  };
  // The two shifts must stay a pair, as they alone bring the plant flows back. If gate_quotient
  // returns early neither runs, so the flows still balance.
  return gate_quotient(system, net, tunnel, gated, 1.0, true, [&] { shift(+1.0); }, [&] { shift(-1.0); });
}

double tunnel_flow_per_gate_opening(tarq_sys& system, const tarq_tunnel& tunnel, const tarq_tunnel& gated) {
  TunnelNetwork& net = tunnel_network_of(tunnel);
  // Uses a tenth of the reach that the pressure quotient takes, which keeps a continuous gate's
  // flow quotient close to its current opening. The plant flows stay untouched, so both hooks are
  // empty.
  return gate_quotient(system, net, tunnel, gated, 0.1, false, [] {}, [] {});
}

double plant_pressure_per_state(tarq_sys& system, TunnelNetwork& network, const tarq_plant& plant, int state) {
  // The state picks a row of the network's state openings, so it is checked before any solve.
  if (state < 0 || state >= network.state_count) {
    throw TarqCoreException("State {:d} is not a state of tunnel network {:d}", state, network.number);
  }
  TARQ_solve_tunnel_network(system, network);
  const double current = inlet_pressure(network, plant);
  const int kept = network.selected_state;
  network.selected_state = state;
  TARQ_solve_tunnel_network(system, network);
  network.selected_state = kept;
  // A plain pressure difference against the currently selected state, not a quotient. The
  // selection is already restored here, but the pressures read are still those of the requested
  // state.
  return inlet_pressure(network, plant) - current;
}

// Writes the matrix, right-hand side and unknowns as the workspace holds them, so it belongs after
// a solve. False means only that the file could not be opened; failed writes are not reported.
bool tunnel_network_dump(const TunnelNetwork& network, const char* file_name) {
  // The file is closed on every way out; the deleter does not run for a null pointer, so a failed
  // open needs no extra care.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(file_name, "w"), &std::fclose);
  if (!file) return false;
  const TunnelSolveWorkspace& w = *network.workspace;
  const auto rows = w.matrix.rows();
  std::fputs("A:\n", file.get());
  for (Eigen::Index i = 0; i < rows; ++i) {
    // The matrix is square, one column per unknown, so the row count bounds both loops as well as
    // the two vectors below.
    for (Eigen::Index j = 0; j < rows; ++j) TARQ_fprintf(file.get(), "%g ", w.matrix(i, j));
    std::fputs("\n", file.get());
  }
  std::fputs("\nb:\n", file.get());
  for (Eigen::Index i = 0; i < rows; ++i) TARQ_fprintf(file.get(), "%g\n", w.rhs[i]);
  std::fputs("\nx:\n", file.get());
  for (Eigen::Index i = 0; i < rows; ++i) TARQ_fprintf(file.get(), "%g\n", w.unknowns[i]);
  std::fputs("\n", file.get());
  return true;
}
