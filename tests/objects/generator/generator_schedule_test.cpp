// The schedule that binds a generator, and the "Plant on off" terms a
// builder adds over a range of steps.
#include <gtest/gtest.h>

#include <string>

#include "core/lp_catalogue.h"
#include "lp/lp_build.h"
#include "lp/lp_check.h"
#include "lp/lp_index_registry.h"
#include "lp/lp_matrix.h"
#include "objects/commitment/plant_on_off_terms.h"
#include "objects/generator/generator_schedule.h"
#include "tests/objects/production_model.h"

namespace {

// Checks the schedule lookup of a generator and the on/off terms of a plant in the linear program.
// The first fixture builds a plant whose three unit limits sum to 60, and its tests read a kind
// and a value back after changing schedules and flags. The second gives each test a freshly sized
// matrix, in which the test adds its own columns and rows before calling the function and reading
// coefficients back.
class GeneratorSchedule : public ProductionModel {
 protected:
  // A plant of three generators with flagged "max_p_constr" 10, 20, 30.
  tarq_plant& three_units() {
    tarq_plant& p = plant("P");
    for (int i = 0; i < 3; ++i) {
      tarq_generator& g = generator("G" + std::to_string(i));
      g.max_p_constr = series({10.0 * (i + 1)});
      g.max_p_constr_flag = series({1.0});
      connect(p, g);
    }
    return p;
  }
  std::pair<int, double> schedule_of(tarq_generator& g, int t = 0) {
    // Both start at -1, which no test expects, so a call that leaves them unwritten fails the
    // comparison.
    int kind = -1;
    double value = -1.0;
    TARQ_generator_schedule(&sys, g, t, 0, &kind, &value, 100.0);
    return {kind, value};
  }
};

TEST_F(GeneratorSchedule, APlantScheduleAtTheSumOfTheLimitsSchedulesEachUnit) {
  tarq_plant& p = three_units();
  // The limits sum to 10 + 20 + 30 = 60. Step 0 is off by 0.0005 and still counts as equal, so
  // each unit gets its own limit; step 1 is off by 1 and schedules no unit.
  p.production_schedule = series({60.0005, 61.0});
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(schedule_of(*p.generators[static_cast<size_t>(i)], 0), (std::pair<int, double>{1, 10.0 * (i + 1)}));
    EXPECT_EQ(schedule_of(*p.generators[static_cast<size_t>(i)], 1), (std::pair<int, double>{0, 0.0}));
  }
  // A unit whose limit does not count leaves every unit unscheduled.
  p.generators[1]->max_p_constr_flag = series({0.0});
  EXPECT_EQ(schedule_of(*p.generators[0], 0).first, 0);
}

TEST_F(GeneratorSchedule, OwnSchedulesComeFirst) {
  tarq_plant& p = three_units();
  p.production_schedule = series({60.0});
  tarq_generator& g = *p.generators[0];
  g.discharge_schedule = series({4.0});
  EXPECT_EQ(schedule_of(g), (std::pair<int, double>{2, 4.0}));
  // With both own schedules present, production (kind 1) wins over discharge (kind 2).
  g.production_schedule = series({3.0});
  EXPECT_EQ(schedule_of(g), (std::pair<int, double>{1, 3.0}));
  // With both flags off the lookup falls through to the plant schedule. That 60 equals the sum of
  // the limits, so this unit gets its limit of 10.
  g.production_schedule_flag = series({0.0});
  g.discharge_schedule_flag = series({0.0});
  EXPECT_EQ(schedule_of(g), (std::pair<int, double>{1, 10.0}));
}

class PlantOnOffTerms : public ProductionModel {
 protected:
  void SetUp() override {
    lp_index_clear(&sys);
    lp_catalogue_clear(&sys);
    sys.lp_matrix = std::make_unique<LpMatrix>();
    // A fatal failure in SetUp keeps the test body from running, so no test adds columns to an
    // unsized matrix.
    ASSERT_EQ(TARQ_size_lp_matrix(*sys.lp_matrix, sys), 0);
  }
};

TEST_F(PlantOnOffTerms, StepsWithoutTheColumnAreSkipped) {
  tarq_plant& p = plant("P");
  LpBuilder lp(sys);
  // This plant has a column at steps 0 and 2 only. The column at step 1 belongs to the next plant
  // number, so a lookup by step alone would wrongly find it.
  const int on0 = lp.add(lp_col::kPlantOnOff, 0, 0, p.plant_number);
  const int on2 = lp.add(lp_col::kPlantOnOff, 2, 0, p.plant_number);
  const int other = lp.add(lp_col::kPlantOnOff, 1, 0, p.plant_number + 1);
  for (const int column : {on0, on2, other}) lp.set_bounds(column, 0.0, 1.0);
  const int up = lp.add(lp_row::kPlantStatusRow, 0, 0, p.plant_number, 1);
  const int down = lp.add(lp_row::kPlantStatusRow, 0, 0, p.plant_number, 0);
  lp.set_sense(up, 'L');
  lp.set_sense(down, 'G');
  lp.add_element(up, other, 1.0);
  lp.add_element(down, other, 1.0);
  TARQ_add_plant_on_off_terms(&sys, p, 0, 3, up, down, -2.0, 0);
  EXPECT_EQ(lp.find_element(up, on0), -2.0);
  EXPECT_EQ(lp.find_element(down, on2), -2.0);
  // The neighbour's coefficient keeps the 1.0 it was given above, so the gap at step 1 was skipped
  // and not filled from another plant.
  EXPECT_EQ(lp.find_element(up, other), 1.0);
  EXPECT_EQ(lp_check_program(sys), "");
  // Steps 0 and 2 lie outside [1, 2): nothing changes.
  TARQ_add_plant_on_off_terms(&sys, p, 0, 2, up, down, 5.0, 1);
  EXPECT_EQ(lp.find_element(up, on0), -2.0);
  EXPECT_EQ(lp.find_element(up, on2), -2.0);
}

}  // namespace
