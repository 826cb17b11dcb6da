// The commitment held in the incremental description, from results written
// by hand: committed where the solution produced, then the plant's schedule,
// recommit and minimum rules for plants without binary commitment.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "objects/commitment/unit_commitment.h"
#include "objects/plant/plant_state.h"
#include "objects/reserve/reserve_rules.h"
#include "records/pump/pump.h"
#include "tests/objects/unit_fixture.h"

namespace {

class UnitCommitment : public UnitTest {
 protected:
  UnitCommitment() : second_("G2"), pump_("U1") {
    set_hourly_axis(2);
    sys_->n_scenarios = 1;
    // 40 and 60 MW units at the plant's 100 m.
    add_turbine_curve(100, {10, 50}, {90, 90});
    generator_.p_max = 40.0;
    second_.turb_eff_curves = std::make_unique<XYN>();
    second_.turb_eff_curves->add(std::make_unique<XY>(std::vector<double>{10, 80}, std::vector<double>{90, 90}, 108,
                                                      103, 100.0));
    second_.p_max = 60.0;
    second_.gen_number = 2;
    second_.plant = &plant_;
    plant_.generators.push_back(&second_);
    plant_.num_gen = 2;
    pump_.plant = &plant_;
    plant_.pumps.push_back(&pump_);
    plant_.num_pump = 1;
    plant_.gross_head = series({100, 100, 100});
    plant_.production = series({30, 30, 30});
    generator_.production = series({0.001, 0.001, 0.001});
    second_.production = series({0.0011, 0.0011, 0.0011});
    pump_.consumption = series({0, 5, 0});
    file_plant();
    tarq_global_settings& settings = *sys_->settings;
    settings.universal_mip = 0;
    settings.recommit = 0;
    settings.plant_unbalance_recommit = 0;
  }
  ~UnitCommitment() override {
    plant_.generators.resize(1);
    plant_.pumps.clear();
  }
  void prepare() { TARQ_prepare_unit_schedule_series(sys_.get()); }
  static double at(const tarq_reserve_unit& unit, int t) { return unit.committed_work->get_value(t, 0); }

  tarq_generator second_;
  tarq_pump pump_;
};

// Above 0.001 MW a unit counts as committed; a consuming pump too. The flag
// series become a constant 1, all marked with 10000.
TEST_F(UnitCommitment, SolutionDecidesAndWorkSeriesAreFresh) {
  prepare();
  for (int t = 0; t < 2; ++t) {
    EXPECT_EQ(at(generator_, t), 0.0) << t;
    EXPECT_EQ(at(second_, t), 1.0) << t;
  }
  EXPECT_EQ(at(pump_, 0), 0.0);
  EXPECT_EQ(at(pump_, 1), 1.0);
  for (const tarq_reserve_unit* unit : {static_cast<const tarq_reserve_unit*>(&generator_),
                                        static_cast<const tarq_reserve_unit*>(&pump_)}) {
    EXPECT_EQ(unit->committed_flag_work->get_value(1, 0), 1.0);
    EXPECT_EQ(unit->committed_flag_work->number, 10000);
    EXPECT_EQ(unit->committed_work->number, 10000);
    EXPECT_EQ(unit->committed_work->point_count(), 3);
  }
}

// A pump's consumption of rounding noise, as a solver leaves in one of two
// scenarios held to one plan, does not commit it: scenarios tied at a step
// must build the same columns there, and the generators' threshold of
// 0.001 MW holds for pumps too.
TEST_F(UnitCommitment, APumpConsumingRoundingNoiseStaysOff) {
  pump_.consumption = series({1e-10, 0.0011, 0});
  prepare();
  EXPECT_EQ(at(pump_, 0), 0.0);
  EXPECT_EQ(at(pump_, 1), 1.0);
}

// A plant schedule of 90 MW with 30 MW produced needs both units; one met
// within 0.01 MW changes nothing; with binary commitment the rule is off.
TEST_F(UnitCommitment, ScheduleRuleCommitsTheCombinationForTheSchedule) {
  plant_.production_schedule = series({90, 30.005, 90});
  prepare();
  EXPECT_EQ(at(generator_, 0), 1.0);
  EXPECT_EQ(at(second_, 0), 1.0);
  EXPECT_EQ(at(generator_, 1), 0.0);
  EXPECT_EQ(at(second_, 1), 1.0);

  sys_->settings->universal_mip = 1;
  prepare();
  EXPECT_EQ(at(generator_, 0), 0.0);
  EXPECT_EQ(at(second_, 0), 1.0);
  EXPECT_EQ(at(pump_, 1), 1.0);
}

// The minimum production rule of one scenario commits units for 30 MW
// where the solution ran none; with two scenarios it never commits.
TEST_F(UnitCommitment, MinimumProductionRuleOnlyWithOneScenario) {
  sys_->settings->recommit = 1;
  plant_.min_p_constr = series({30, 30, 30});
  plant_.production = series({0, 0, 0});
  second_.production = series({0, 0, 0});
  prepare();
  EXPECT_GE(at(generator_, 0) + at(second_, 0), 1.0);

  sys_->n_scenarios = 2;
  prepare();
  EXPECT_EQ(at(generator_, 0) + at(second_, 0), 0.0);
}

// The recommit rule follows the solver's discharge when the plant's result
// falls below it; a plant with pumps is left to the other rules.
TEST_F(UnitCommitment, RecommitFollowsTheSolversDischarge) {
  sys_->settings->plant_unbalance_recommit = 1;
  plant_.pumps.clear();
  plant_.solver_discharge = series({100, 100, 100});
  plant_.discharge = series({10, 10, 10});
  prepare();
  EXPECT_EQ(at(generator_, 0), 1.0);
  EXPECT_EQ(at(second_, 0), 1.0);
  plant_.discharge = series({100, 100, 100});
  prepare();
  EXPECT_EQ(at(generator_, 0), 0.0);
}

// A rule that finds no unit prints its message every time, naming the plant
// and the step's start.
TEST_F(UnitCommitment, RuleWithoutUnitsPrintsEveryTime) {
  generator_.committed_in = series({0, 0, 0});
  second_.committed_in = series({0, 0, 0});
  plant_.production_schedule = series({90, 1e40, 90});
  prepare();
  TARQ_plant_commit_units(sys_.get(), record_, 0, 0);
  const std::string text = messages();
  EXPECT_EQ(occurrences(text, "No units available in PLANT P1 at Time 1/1 00:00 to fulfill the plant production "
                              "schedule."),
            2);
  EXPECT_EQ(occurrences(text, "at Time 1/1 01:00"), 0);

  plant_.production_schedule = nullptr;
  sys_->settings->recommit = 1;
  plant_.min_q_constr = series({5, 5, 5});
  prepare();
  EXPECT_EQ(occurrences(messages(), "No units available in PLANT P1 at Time 1/1 01:00 to fulfill the plant minimum "
                                    "resctriction."),
            1);
}

// A Pelton generator that produced runs in the needle combination of its
// result when that is one of its combinations, else keeps its value; while
// it runs the plant's rules are skipped.
TEST_F(UnitCommitment, PeltonGeneratorTakesItsNeedleCombination) {
  prepare();
  generator_.type = 8;
  generator_.num_needle_comb = 3;
  generator_.production = series({20, 20, 20});
  generator_.committed_out = series({2, 5, 2});
  generator_.committed_work->set_value(1, 0, 3.0);
  TARQ_plant_commit_units(sys_.get(), record_, 0, 0);
  TARQ_plant_commit_units(sys_.get(), record_, 1, 0);
  EXPECT_EQ(at(generator_, 0), 2.0);
  EXPECT_EQ(at(generator_, 1), 3.0);
  generator_.type = 7;
  generator_.num_needle_comb = 0;
}

TEST_F(UnitCommitment, RecommitSettingsDecideInOrder) {
  plant_.plant_unbalance_recommit = series({1, 2, 0});
  EXPECT_TRUE(TARQ_plant_recommit_active(sys_.get(), plant_, 0, 0));
  EXPECT_FALSE(TARQ_plant_recommit_active(sys_.get(), plant_, 1, 0));
  sys_->settings->plant_unbalance_recommit = 1;
  EXPECT_TRUE(TARQ_plant_recommit_active(sys_.get(), plant_, 2, 0));
  sys_->settings->plant_unbalance_recommit = 2;
  EXPECT_FALSE(TARQ_plant_recommit_active(sys_.get(), plant_, 0, 0));
}

}  // namespace
