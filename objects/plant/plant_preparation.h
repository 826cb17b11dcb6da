// What the run prepares on every plant once per optimisation run, in this
// order: P1 sorting the efficiency curves, P2 the working commitment copies,
// P3 the block and commitment-period series with the plant's own time axis,
// P4 the tailrace-bypass lists and P5 the intake-bypass lists. Repeating
// them keeps earlier working copies and rebuilds the lists.
#pragma once

#include <memory>

class TimeSeries;
class tarq_plant;
class tarq_sys;
struct TimeResolution;

// P1: sorts every efficiency-curve list of more than one curve by ascending
// reference head: each needle combination's of a Pelton generator, every
// other generator's and every pump's.
void TARQ_plant_sort_efficiency_curves(tarq_plant& plant);
// P2: for every unit without them, the working copies of "committed_in" and
// "committed_flag"; a Pelton generator's copy holds -1 where the first
// scenario row of "committed_in" holds exactly 1.
void TARQ_plant_init_commitment_series(tarq_plant& plant);
// Drops every unit's working commitment series, so that the next run
// preparation copies them afresh from the inputs: a return from the
// incremental to the full description must not keep the commitment the
// incremental iterations were given.
void TARQ_plant_drop_commitment_series(tarq_plant& plant);
// P3: "block_generation_mwh" and "block_generation_m3s" without repeated
// values and with offsets in minutes; "mip_length" without repeated values,
// completed against the model's axis where it holds 1e40, and the plant's
// own time axis built from it.
void TARQ_plant_adapt_series_to_time(tarq_plant& plant, tarq_sys* sys);
// The plant's own time axis from its "mip_length" series as P3 builds it:
// the series loses repeated values and is completed against the model's
// axis where it holds 1e40 (in place; a copy leaves the plant unchanged).
// Null without a series or when no axis can be built from it.
std::unique_ptr<TimeResolution> TARQ_plant_period_axis(tarq_sys* sys, std::unique_ptr<TimeSeries>& mip_length);
// P4: the tailrace-bypass gates and rivers, when the plant has
// "tailrace_loss" and "tailrace_loss_from_bypass_flag" is given or the
// switch (the global "bypass_loss") is set.
void TARQ_plant_prepare_bypass_tailrace_loss(tarq_plant& plant, bool bypass_switch);
// P5: the intake-bypass rivers and gates of the reservoir above, when both
// "intake_loss" and "intake_loss_from_bypass_flag" are given.
void TARQ_plant_prepare_bypass_intake_loss(tarq_plant& plant);
// P1 to P5 on every plant of the plant table, in table order.
void TARQ_prepare_plants(tarq_sys* sys);
