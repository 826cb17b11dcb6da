// Per-tunnel head losses of junctions and junction gates as result series,
// written when the setting "print_loss" is on.
#pragma once

#include <memory>
#include <vector>

class TimeSeries;
class tarq_junction;
class tarq_junction_gate;
class tarq_sys;
struct TimeResolution;

using TunnelLossSeries = std::vector<std::unique_ptr<TimeSeries>>;

// `count` loss series (m) on the time axis: one point per step at the
// step's offset, one row per scenario of the system, the axis' start time
// and time unit.
TunnelLossSeries tunnel_loss_series_set(const tarq_sys& system, int count, const TimeResolution& axis);

// Gives every junction a block of one loss series per input and every
// junction gate one for its two tunnels, when the setting "print_loss" is on
// and the run has a time axis; a block that no longer fits the axis or the
// scenarios is made anew, and one made before is dropped when the setting
// is off, so that results without the setting carry no tunnel losses.
void junction_tunnel_loss_series_prepare(tarq_sys& system);

// For each tunnel i of a junction that has its loss series: point t of
// series i in scenario s becomes lf_i q_i |q_i|, lf_i the junction's loss
// factor of input i and q_i its input flow at (t, s) (0 without one). A
// step outside the series is left alone.
void junction_tunnel_loss_results(tarq_sys& system, tarq_junction& junction, int t, int s);
// The same for the two tunnels of a junction gate, from its branch flows.
void junction_gate_tunnel_loss_results(tarq_sys& system, tarq_junction_gate& gate, int t, int s);
