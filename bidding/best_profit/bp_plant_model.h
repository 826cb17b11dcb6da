// The plant model the best-profit computation rests on, at one time step t
// and scenario s: the head losses, the net head of every generator for a
// trial set of discharges, the productions at those heads and the reverse,
// the discharge limits of a unit combination, the effect of a small
// discharge step and a generator's best efficiency. Vectors run over the
// plant's generators in generator order. Nothing changes on the model except
// that the combination limits select needle combinations.
#pragma once

#include <span>
#include <vector>

struct BpCombination;
struct ObjectRecord;
class LentNeedleCombs;
class tarq_generator;
class tarq_plant;
class tarq_sys;

// Lends needle combination i to a generator that has needle combinations
// (i one of them). A Pelton generator running on its own turbine curves,
// without needle combinations, has nothing to lend: it keeps its curves and
// its limits.
void bp_select_needle_comb(tarq_generator& generator, int i);
// True for a Pelton generator that has needle combinations to choose from.
bool bp_has_needle_combinations(const tarq_generator& generator);

// Has the guard give back every needle combination the plant's generators
// with needle combinations are lent while a step is computed, also when the
// computation throws.
void bp_give_back_needle_combs(LentNeedleCombs& lent, tarq_plant& plant);
// Has the guard save the selection of the combination's generators that
// have needle combinations, put back when it goes.
void bp_save_needle_selection(LentNeedleCombs& lent, const tarq_plant& plant, const BpCombination& combination);

// The bypass flows that pass the plant's tailrace and intake losses (m3/s);
// 0 unless the plant has the loss curve and its bypass flag is set (any
// non-zero value for the tailrace, above 0.5 for the intake).
double bp_tailrace_bypass_flow(const ObjectRecord* plant_record, int t, int s);
double bp_intake_bypass_flow(const ObjectRecord* plant_record, int t, int s);

// Head losses (m) at a plant flow: tailrace and intake curves (read at the
// level below or above the plant when there are several), and the outlet
// sections the plant shares with others.
double bp_tailrace_loss(tarq_sys* system, const ObjectRecord* plant_record, int t, int s, double flow);
double bp_intake_loss(tarq_sys* system, const ObjectRecord* plant_record, int t, int s, double flow);
double bp_shared_section_loss(const ObjectRecord* plant_record, int t, int s, double flow);

// The net head of every generator at discharges q: the gross head less the
// losses common to the plant and the loss in the generator's penstock.
void bp_unit_heads(tarq_sys* system, const ObjectRecord* plant_record, int t, int s, std::span<const double> q,
                   std::span<double> heads);

// The production (MW) of every generator at discharges q, and the heads.
void bp_unit_productions(tarq_sys* system, const ObjectRecord* plant_record, int t, int s,
                         std::span<const double> q, std::span<double> productions, std::span<double> heads);

// The discharges that give the target productions, from `start`, with the
// heads they make; false when a turbine cannot deliver its target or 20
// passes do not settle the discharges to 0.001 m3/s.
bool bp_unit_discharges_for_productions(tarq_sys* system, const ObjectRecord* plant_record, int t, int s,
                                        std::span<const double> targets, std::span<const double> start,
                                        std::span<double> q, std::span<double> heads);

// The combination's generators at their smallest (largest) discharge at the
// heads those discharges make; 0 for the others. Needle-combination
// generators keep the needle combination of their index selected.
std::vector<double> bp_comb_min_discharges(tarq_sys* system, const ObjectRecord* plant_record,
                                           const BpCombination& combination, int t, int s,
                                           std::span<const int> needle_indexes);
std::vector<double> bp_comb_max_discharges(tarq_sys* system, const ObjectRecord* plant_record,
                                           const BpCombination& combination, int t, int s,
                                           std::span<const int> needle_indexes);

// Raising generator k's discharge by dq from (q, P): the marginal discharge
// per MW of the combination (what the others lose through the heads
// included), the average discharge per MW after the step, each member's
// production change, and the heads after the step.
double bp_comb_marginal_step(tarq_sys* system, const ObjectRecord* plant_record, int k, int t, int s,
                             const BpCombination& combination, double dq, std::span<const double> q,
                             std::span<const double> productions, double& average, std::span<double> deltas,
                             std::span<double> heads);

// The best turbine efficiency times the best generator efficiency (fraction).
double bp_unit_best_efficiency(const tarq_generator& generator);
