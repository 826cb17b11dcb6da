/*
 * Finds, for each junction, the way to the reservoir with the least summed loss, and gives the
 * flows at which junction losses are linearised. The search runs on one PathSearch: look_up and
 * look_down take a junction from its stack, push the neighbours they reach, and store a better
 * reservoir path as a list of step numbers. walk turns that list into records once the stack is
 * empty. junction_linearised_inflow sums what junction_input_flow returns, so both work with the
 * same adjusted flows.
 */
#include "objects/junction/junction_paths.h"

#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "core/connections/object_tables.h"
#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "lp/lp_build.h"
#include "records/junction/junction.h"
#include "records/object_ranges.h"

namespace {

// A path is stored only when its sum is below this.
constexpr double kNoPath = 1e41;
// Negative, so that walk can tell it from an input number, which is zero or more.
constexpr int kStepDown = -1;
constexpr double kSmallestShare = 0.1;  // of the estimate, below which a flow is taken at it
constexpr double kSmallestInflow = 1e-6;  // m3/s; below it a junction's inflow tells no shares
constexpr double kOneWay = 0.5;  // the inflow's least part of the inputs' flows summed without sign

const ObjectRecord* first_output(const ObjectRecord* record) {
  return record->n_outputs > 0 ? record->outputs[0] : nullptr;
}

double loss_factor(const ObjectRecord* record, int input) {
  const tarq_junction* junction = TARQ_junction_of(record);
  return junction != nullptr ? junction_loss_factor(*junction, input) : 0.0;
}

// The search from one junction: the junctions still to look at (last in,
// first out), with the loss and the steps that reached each. Each
// (junction, input) is passed once, so the search ends on any topology.
struct PathSearch {
  std::vector<const ObjectRecord*> work;
  std::map<const ObjectRecord*, double> loss;
  std::map<const ObjectRecord*, std::vector<int>> steps;
  std::set<std::pair<const ObjectRecord*, int>> visited;
  double best = kNoPath;
  std::vector<int> best_steps;

  // A junction reached again takes the sum and steps of the latest arrival and goes on the stack
  // once more.
  void reach(const ObjectRecord* junction, double sum, std::vector<int> way) {
    loss[junction] = sum;
    steps[junction] = std::move(way);
    work.push_back(junction);
  }
};

void look_up(PathSearch& search, const ObjectRecord* junction) {
  for (const JunctionInput& input : junction_inputs(*junction)) {
    // look_down marks the same pairs, so after climbing input 0 of a junction the search cannot
    // come back down through it.
    if (!search.visited.insert({junction, input.number}).second) continue;
    const double sum = search.loss[junction] + loss_factor(junction, input.number);
    std::vector<int> way = search.steps[junction];
    way.push_back(input.number);
    // A reservoir ends its branch whether or not it improves the best sum; only junctions go on
    // the stack.
    if (input.record->kind == HKW_RESERVOIR && sum < search.best) {
      search.best = sum;
      search.best_steps = std::move(way);
    } else if (input.record->kind == HKW_JUNCTION) {
      search.reach(input.record, sum, std::move(way));
    }
  }
}

void look_down(PathSearch& search, const ObjectRecord* junction) {
  const ObjectRecord* below = first_output(junction);
  if (below == nullptr || below->kind != HKW_JUNCTION) return;
  const int number = junction_input_number(*below, junction);
  if (number < 0 || !search.visited.insert({below, number}).second) return;
  std::vector<int> way = search.steps[junction];
  way.push_back(kStepDown);
  // The loss belongs to the input of the junction below, the same factor that look_up would charge
  // for passing it upwards.
  search.reach(below, search.loss[junction] + loss_factor(below, number), std::move(way));
}

// The path of the best steps, walked from the junction.
std::vector<JunctionPathStep> walk(ObjectRecord* start, const std::vector<int>& steps) {
  std::vector<JunctionPathStep> path;
  ObjectRecord* current = start;
  for (const int step : steps) {
    if (step >= 0) {
      // Both kinds of step name the junction whose input is passed: the one left when climbing,
      // the one entered when going down.
      path.push_back({current, step, 1});
      current = junction_input(*current, step);
    } else {
      // No null check is needed, as look_down records a step down only where this output exists.
      ObjectRecord* below = current->outputs[0];
      path.push_back({below, junction_input_number(*below, current), -1});
      current = below;
    }
  }
  return path;
}

std::vector<JunctionPathStep> governing_path(ObjectRecord* record) {
  PathSearch search;
  search.reach(record, 0.0, {});
  // Finding a reservoir does not stop the search, since a later one may have a smaller sum. The
  // junction below is pushed last and so looked at first.
  while (!search.work.empty()) {
    const ObjectRecord* next = search.work.back();
    search.work.pop_back();
    look_up(search, next);
    look_down(search, next);
  }
  return walk(record, search.best_steps);
}

}  // namespace

void find_junction_reservoirs(tarq_sys& system) {
  for (ObjectRecord* record : junction_records(&system)) {
    tarq_junction* junction = TARQ_junction_of(record);
    if (junction == nullptr) continue;
    TARQ_junction_complete_input_flows(system, *junction);
    junction->path = governing_path(record);
  }
}

double junction_input_flow(const tarq_sys& system, const tarq_junction& junction, int input, int t, int s) {
  if (input < 0 || input >= kJunctionMaxInputs) return 0.0;
  const auto i = static_cast<std::size_t>(input);
  const double estimate = lp_value_or(junction.input_flow_estimates[i].get(), t, s, 0.0);
  if (system.test_model != 0) return estimate;
  const double flow = lp_value_or(junction.input_flows[i].get(), t, s, 0.0);
  // The floor takes the sign of the estimate: at an estimate of 50, flows of 3 and -3 both become
  // 5, while 8 stays 8. At an estimate of 0 the flow is kept as it is.
  return std::abs(flow) < kSmallestShare * std::abs(estimate) ? kSmallestShare * estimate : flow;
}

const ObjectRecord* junction_feeding_plant(const ObjectRecord* junction) {
  std::set<const ObjectRecord*> seen;
  // The set ends the walk if the first outputs lead back to a junction already passed.
  while (junction != nullptr && junction->kind == HKW_JUNCTION && seen.insert(junction).second) {
    const ObjectRecord* below = first_output(junction);
    if (below != nullptr && below->kind == HKW_PLANT) return junction;
    junction = below;
  }
  return nullptr;
}

std::optional<double> junction_linearised_inflow(const tarq_sys& system, const tarq_junction& junction, int t,
                                                 int s) {
  if (junction.record == nullptr) return std::nullopt;
  double total = 0.0;
  double size = 0.0;
  for (const JunctionInput& input : junction_inputs(*junction.record)) {
    const double flow = junction_input_flow(system, junction, input.number, t, s);
    total += flow;
    size += std::abs(flow);
  }
  // Flows of 30 and -12 sum to 18, less than half of 42, and give none; 30 and -8 sum to 22, above
  // half of 38, and give 22.
  if (total <= kSmallestInflow || total < kOneWay * size) return std::nullopt;
  return total;
}
