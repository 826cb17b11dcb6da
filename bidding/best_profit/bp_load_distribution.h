// The shares of a unit combination's generators in its total production at
// one time step t and scenario s: the per-generator production limits of
// each needle assignment, the distribution of an additional production over
// the running generators in small slices, each to the generator that needs
// the least water per MW (with the head the others lose made up), and the
// raise to a target total with its verification. Vectors run over the
// plant's generators in generator order.
#pragma once

#include <span>
#include <vector>

struct BpCombination;
struct ObjectRecord;
class tarq_sys;

// For each needle assignment of the combination, in order, its generators'
// smallest and largest productions (stored on the combination with the
// assignment's total interval) and the discharges of the smallest, which
// are returned. Afterwards the needle-combination generators of the set
// hold the needle combinations they held before.
std::vector<std::vector<double>> bp_comb_needle_limits(tarq_sys* system, BpCombination& combination,
                                                       const ObjectRecord* plant_record, int t, int s);

// Distributes the additional production R over the combination's
// generators within [lo, hi] from productions P at discharges q: the new
// productions into `raised`, the new discharges into q, each candidate's
// discharge per MW into `ratios` and the marginal discharge per MW of the
// last slice into `marginal`. P may move to an earlier operating point of
// the combination that needs less water per MW.
void bp_comb_distribute_load(tarq_sys* system, const ObjectRecord* plant_record, int t, int s,
                             const BpCombination& combination, std::span<double> P, double R, std::span<double> q,
                             std::span<double> ratios, std::span<double> raised, std::span<const int> needle_indexes,
                             std::span<const double> lo, std::span<const double> hi, double& marginal);

// Raises the combination to the target total production and verifies the
// result (the discharges for the new productions, within the combination's
// limits, unless the target is exactly the reference). On success P, q and
// the heads take the new operating point; on failure P and q are unchanged.
bool bp_comb_raise_production(tarq_sys* system, const ObjectRecord* plant_record, int t, int s,
                              const BpCombination& combination, std::span<double> P, double target, double reference,
                              std::span<const int> needle_indexes, std::span<double> q, std::span<double> heads,
                              std::span<double> ratios, std::span<const double> lo, std::span<const double> hi,
                              double& marginal);
