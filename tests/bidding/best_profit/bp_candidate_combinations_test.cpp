// The candidate unit combinations of a plant at a step: classification of
// the generators, their merit order, the chain of combinations, the point
// counts, the needle assignments and the switching costs.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bidding/best_profit/bp_combination_steps.h"
#include "records/needle/needle_combination.h"
#include "tests/support/best_profit_plant.h"

namespace bp_candidate_combinations_test {

using tarq_test::series;

// Checks how bp_build_candidate_combinations turns the state of a plant's generators at one step
// into an ordered chain of unit sets with their point counts, needle assignments and switching
// costs. Tests change fields of the generators through unit_at, call build for a new BpPlantStep
// and read the chain through sets and counts. In the chains expected here, each set holds the one
// before it plus one more unit. Generator fields last from one build to the next within a test, so
// a test with several cases has to put back what an earlier case changed.
class BpCandidateCombinations : public tarq_test::BestProfitPlant {
 protected:
  BpCandidateCombinations() {
    for (int i = 0; i < 2; ++i) run(i, 0.0);
  }

  // Discharge alone decides here whether a unit counts as running; production is left untouched.
  void run(int i, double discharge) { unit_at(i).discharge = one(discharge); }
  static std::unique_ptr<TimeSeries> one(double value) { return series({value, value, value, value, value, value}); }

  BpPlantStep build(int points = 3, bool widen = true) {
    BpPlantStep step;
    bp_build_candidate_combinations(station, step, 0, 0, points, widen);
    return step;
  }

  // The sets as strings of member flags, e.g. "10" for G1 alone.
  static std::vector<std::string> sets(const BpPlantStep& step) {
    std::vector<std::string> out;
    for (const BpCombination& c : step.combinations) {
      std::string flags;
      // Flags stand in the plant's generator order, not in merit order, so "01" is G2 alone even
      // when G2 comes first in the chain.
      for (bool member : c.generators) flags += member ? '1' : '0';
      out.push_back(flags);
    }
    return out;
  }
  static std::vector<int> counts(const BpPlantStep& step) {
    std::vector<int> out;
    for (const BpCombination& c : step.combinations) out.push_back(c.point_count);
    return out;
  }
};

// G1 is the more efficient unit (80 % against 64 %), so it comes first
// wherever start costs and ranks are equal.
TEST_F(BpCandidateCombinations, GeneratorStatesShapeTheChain) {
  struct Case {
    const char* what;
    std::function<void()> set;
    std::vector<std::string> sets;
    // Index in sets of the combination now running. It is -1 when no unit runs, even though "00"
    // is in the chain, and when the only running unit is barred from the step.
    int running;
    std::vector<int> counts;
  };
  // Three effects shape the chains. A unit barred by a zero schedule, a zero limit or maintenance
  // is in no set. A unit that must run is in every set, so "00" drops out. Among the others, a
  // unit already running or cheaper to start precedes a more efficient one.
  const Case cases[] = {
      {"nothing runs", [] {}, {"00", "10", "11"}, -1, {2, 100, 100}},
      {"all run", [this] { run(0, 5); run(1, 5); }, {"00", "10", "11"}, 2, {2, 100, 100}},
      {"only G2 runs, G1 off", [this] { run(1, 5); }, {"00", "01", "11"}, 1, {2, 100, 100}},
      {"G1 starts dearer", [this] { unit_at(0).startcost_const = 1.0; },
       {"00", "01", "11"}, -1, {2, 100, 100}},
      {"G2 scheduled at 0", [this] {
         // Both units run, but the barred G2 is left out of the match, so the running set is "10"
         // at index 1.
         run(0, 5); run(1, 5);
         unit_at(1).production_schedule = one(0.0);
       }, {"00", "10"}, 1, {2, 100}},
      {"G2 scheduled at 5", [this] {
         // A schedule above 0 forces G2 into every set although it stands still, and with nothing
         // running the index stays -1.
         unit_at(1).production_schedule = one(5.0);
       }, {"01", "11"}, -1, {100, 100}},
      {"G2's schedule ignored under the deviation flag", [this] {
         run(1, 5);
         unit_at(1).production_schedule = one(0.0);
         unit_at(1).schedule_deviation_flag = one(1.0);
       }, {"00", "01", "11"}, 1, {2, 100, 100}},
      {"max_p_constr 0 while running", [this] {
         run(0, 5);
         unit_at(0).max_p_constr = one(0.0);
       }, {"00", "01"}, -1, {2, 100}},
      {"maintenance", [this] { unit_at(0).maintenance_flag = one(1.0); },
       {"00", "01"}, -1, {2, 100}},
      {"G2 must run by committed_in", [this] {
         run(0, 5); run(1, 5);
         unit_at(1).committed_in = one(1.0);
       }, {"01", "11"}, 1, {100, 100}},
      {"G2 must run by a reserve schedule", [this] {
         run(0, 5); run(1, 5);
         unit_at(1).frr_down_schedule = one(2.0);
       }, {"01", "11"}, 1, {100, 100}},
      {"a reserve schedule of 1e30 is none", [this] {
         run(0, 5); run(1, 5);
         unit_at(1).frr_down_schedule = one(1e30);
       }, {"00", "10", "11"}, 2, {2, 100, 100}},
  };
  for (const Case& c : cases) {
    // All cases share one fixture, so each field a case may set is put back first. A new case that
    // touches another field needs its reset here, or the setting leaks into the cases after it.
    for (int i = 0; i < 2; ++i) {
      tarq_generator& g = unit_at(i);
      run(i, 0.0);
      g.startcost_const = 0.0;
      g.production_schedule.reset();
      g.schedule_deviation_flag.reset();
      g.max_p_constr.reset();
      g.maintenance_flag.reset();
      g.committed_in.reset();
      g.frr_down_schedule.reset();
    }
    c.set();
    const BpPlantStep step = build();
    EXPECT_EQ(sets(step), c.sets) << c.what;
    EXPECT_EQ(step.running_combination, c.running) << c.what;
    EXPECT_EQ(counts(step), c.counts) << c.what;
  }
}

// The hand case's costs: G1 stops for 100, G2 starts for 50.
TEST_F(BpCandidateCombinations, SwitchingCostsAreThoseOfTheNeighbours) {
  run(0, 12.0);
  unit_at(0).stopcost_const = 100.0;
  unit_at(1).startcost_const = 50.0;
  const BpPlantStep step = build();
  ASSERT_EQ(sets(step), (std::vector<std::string>{"00", "10", "11"}));
  EXPECT_EQ(step.running_combination, 1);
  // From {G1}, the step up starts G2 for 50 and the step down stops G1 for 100. The last set has
  // no step up and the empty set nothing to stop; the remaining zeros are G1's start and G2's
  // stop, which cost nothing.
  const double up[] = {0.0, 50.0, 0.0};
  const double down[] = {0.0, 100.0, 0.0};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(step.combinations[static_cast<std::size_t>(k)].start_cost_up, up[k]) << k;
    EXPECT_EQ(step.combinations[static_cast<std::size_t>(k)].stop_cost_down, down[k]) << k;
  }
  // The first combination stops all it runs.
  unit_at(1).production_schedule = one(5.0);
  // The schedule of 5 makes {G2} the first set, so stopping all of it costs G2's 7.
  unit_at(1).stopcost_const = 7.0;
  EXPECT_EQ(build().combinations[0].stop_cost_down, 7.0);
}

TEST_F(BpCandidateCombinations, ThePointCountGrowsWithTheProductionRange) {
  // With G2 out, the chain is "00" and "10": the empty set keeps its 2 points and only G1's range
  // matters.
  unit_at(1).maintenance_flag = one(1.0);
  struct Case {
    double p_max;
    bool widen;
    int requested, count;
  };
  // At 9.9 the requested 3 stays, at 10.0 it rises to 100, and at 250.7 to the whole part, 250. A
  // larger request of 300 stands, and so does a request of 2 or any request without widening.
  const Case cases[] = {{9.9, true, 3, 3},    {10.0, true, 3, 100}, {250.7, true, 3, 250},
                        {250.7, true, 300, 300}, {250.7, false, 3, 3}, {250.7, true, 2, 2}};
  for (const Case& c : cases) {
    unit_at(0).p_max = c.p_max;
    EXPECT_EQ(counts(build(c.requested, c.widen)), (std::vector<int>{2, c.count})) << c.p_max << " " << c.requested;
  }
}

TEST_F(BpCandidateCombinations, EqualKeysKeepGeneratorOrderAndRanksCanBeatMustRun) {
  // G2 as efficient as G1, listed first by order alone.
  station_plant().generators[1]->turb_eff_curves = std::move(unit_at(0).turb_eff_curves);
  // The move left G1 without curves, so it gets a flat 80 % curve that ties with the one G2 now
  // holds.
  unit_at(0).turb_eff_curves = std::make_unique<XYN>();
  unit_at(0).turb_eff_curves->add(std::make_unique<XY>(std::vector<double>{10.0, 50.0},
                                                       std::vector<double>{80.0, 80.0}, 108, 103, kGrossHead));
  EXPECT_EQ(sets(build()), (std::vector<std::string>{"00", "10", "11"}));
  // G2 must run, yet G1 ranked first of ten generators gets 100000 more.
  run(0, 5);
  run(1, 5);
  unit_at(1).committed_in = one(1.0);
  // Eight units under maintenance bring the plant to ten generators without entering any set; they
  // only lengthen the flag strings.
  for (int i = 2; i < 10; ++i) {
    unit(i, ("Station_G" + std::to_string(i + 1)).c_str(), 10.0, 50.0);
    unit_at(i).maintenance_flag = one(1.0);
  }
  EXPECT_EQ(sets(build()), (std::vector<std::string>{"0100000000", "1100000000"}));
  station_plant().gen_priority = {1};
  // The first set still holds one unit, as one must run, but the rank now puts G1 there instead of
  // G2.
  EXPECT_EQ(sets(build()), (std::vector<std::string>{"1000000000", "1100000000"}));
  // A generator number outside the plant gives no rank (and no read past it).
  unit_at(0).gen_number = 0;
  EXPECT_EQ(sets(build()), (std::vector<std::string>{"0100000000", "1100000000"}));
}

TEST_F(BpCandidateCombinations, NeedleAssignmentsVaryTheLowestNumberedGeneratorFastest) {
  std::vector<std::unique_ptr<tarq_needle_comb>> needles;
  // Two needle combinations on G1 and three on G2 give 2 * 3 = 6 assignments for the set of both.
  const int counts_of[] = {2, 3};
  for (int i = 0; i < 2; ++i) {
    tarq_generator& g = unit_at(i);
    g.type = kPeltonGeneratorType;
    for (int k = 0; k < counts_of[i]; ++k) {
      needles.push_back(std::make_unique<tarq_needle_comb>("n" + std::to_string(i) + std::to_string(k)));
      needles.back()->p_min = 1.0 + k;
      needles.back()->p_max = 2.0 + k;
      g.needle_combs.push_back(needles.back().get());
    }
  }
  const BpPlantStep step = build(3, true);
  const BpCombination& both = step.combinations.back();
  ASSERT_EQ(sets(step).back(), "11");
  EXPECT_TRUE(both.has_needle_generators);
  std::vector<int> first, second;
  // Each assignment holds one needle index per unit. Assignment n pairs n % 2 for G1 with n / 2
  // for G2, so number 3 is (1, 1).
  for (const std::vector<int>& a : both.needle_assignments) {
    first.push_back(a[0]);
    second.push_back(a[1]);
  }
  EXPECT_EQ(first, (std::vector<int>{0, 1, 0, 1, 0, 1}));
  EXPECT_EQ(second, (std::vector<int>{0, 0, 1, 1, 2, 2}));
  EXPECT_FALSE(step.combinations[0].has_needle_generators);
  // A set without needle units still has one assignment, so a loop over assignments runs once for
  // it.
  EXPECT_EQ(step.combinations[0].needle_assignments.size(), 1u);
  // Ranges from the first needle combination's p_min to the last's p_max:
  // 2 - 1 and 4 - 1, below 10, so the count stays.
  EXPECT_EQ(counts(step), (std::vector<int>{2, 3, 3}));
  // The generators hold plain pointers into needles, which is destroyed at the end of this test
  // body, before the fixture; clearing the lists leaves no dangling pointers behind.
  for (int i = 0; i < 2; ++i) unit_at(i).needle_combs.clear();
}

}  // namespace bp_candidate_combinations_test
