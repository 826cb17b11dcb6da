// The work records of the best-profit computation: one plant at one time
// step, one candidate unit combination at that step, and one curve point.
// A step record owns everything it holds and lives for one plant and step.
#pragma once

#include <vector>

// One point of a curve; copied by value wherever a curve takes over a point.
struct BpPoint {
  int index = -1;        // place in the combination list it was added to; -1 for a price-step point
  int combination = -1;  // its combination in the step record
  double production = 0.0;       // plant production, MW
  double discharge = 0.0;        // plant discharge, m3/s
  double average_cost = 0.0;     // cost of water and fees per MWh at the point
  double marginal_cost = 0.0;    // marginal cost; on the plant curve the price that reaches the point
  double commitment_cost = 0.0;  // start and stop costs on the way from the running combination
  std::vector<double> generator_productions;  // per generator of the plant, MW
  std::vector<double> generator_discharges;   // per generator, m3/s
  std::vector<double> generator_dqdp;         // per generator
  std::vector<int> needle_combinations;       // per generator its needle combination from 1; 0 without
};

// One candidate unit combination of the plant at the step.
struct BpCombination {
  std::vector<bool> generators;  // one flag per generator of the plant, in generator order
  int running_point = -1;        // index in best_profit_points; -1 none
  int point_count = 0;           // requested number of points
  std::vector<BpPoint> all_points;           // every operating point, in the order computed
  std::vector<BpPoint> best_profit_points;   // the combination's best-profit points
  double start_cost_up = 0.0;
  double stop_cost_down = 0.0;
  bool has_needle_generators = false;
  // Per needle assignment: one needle-combination index per generator, the
  // lowest and highest total production, and per generator its lowest and
  // highest production (0 outside the set).
  std::vector<std::vector<int>> needle_assignments;
  std::vector<double> assignment_min_production;
  std::vector<double> assignment_max_production;
  std::vector<std::vector<double>> generator_min_production;
  std::vector<std::vector<double>> generator_max_production;

  bool runs(int i) const {
    return i >= 0 && i < static_cast<int>(generators.size()) && generators[static_cast<std::size_t>(i)];
  }
};

// One plant at one time step.
struct BpPlantStep {
  int running_combination = -1;             // the combination the plant runs in now; -1 until found
  // The running combination as the classification of the generators chose
  // it; the operating points may move running_combination away from it.
  int classified_running_combination = -1;
  std::vector<BpCombination> combinations;  // in the order they were built
  std::vector<BpPoint> plant_points;        // the plant's best-profit curve, in the order appended
};
