// The Generated check finds what a user would see: a model that does not
// load, an object the loader left out, model testing's errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/sweeps/example_models.h"
#include "tests/sweeps/generated_check.h"
#include "tests/sweeps/model_generator.h"

namespace {

bool any_mentions(const sweeps::SweepFaults& faults, const std::string& part) {
  return std::any_of(faults.begin(), faults.end(), [&](const std::string& f) { return f.find(part) != std::string::npos; });
}

sweeps::SweepModel one_plant_model() {
  sweeps::SweepModel model;
  model.origin = "fixture";
  model.yaml = R"(time:
  starttime: "2024-01-01 00:00:00"
  endtime: "2024-01-01 06:00:00"
  timeunit: hour
model:
  reservoir:
    Lake:
      max_vol: 12
      lrl: 90
      hrl: 100
      vol_head: {ref: 0, x: [0, 12, 14], y: [90, 100, 101]}
      start_head: 95
      inflow: {"2024-01-01 00:00:00": 20}
      water_value_input:
        - {ref: 0, x: [0], y: [9000]}
  plant:
    Station:
      outlet_line: 0
      main_loss: [0.0002]
      penstock_loss: [0.0001]
  generator:
    Station_G1:
      penstock: 1
      p_min: 5
      p_max: 20
      p_nom: 20
      gen_eff_curve: {ref: 0, x: [0, 22], y: [95, 98]}
      turb_eff_curves:
        - {ref: 90, x: [6, 15, 25], y: [84, 92, 87]}
  market:
    Spot:
      sale_price: {"2024-01-01 00:00:00": 40}
      buy_price: {"2024-01-01 00:00:00": 40.1}
connections:
  - {from: Lake, to: Station}
  - {from: Station, to: Station_G1}
)";
  model.steps = 6;
  model.scenarios = {"S1"};
  model.objects = {{"reservoir", "Lake"}, {"plant", "Station"}, {"generator", "Station_G1"}, {"market", "Spot"}};
  return model;
}

TEST(GeneratedCheck, ASoundModelPasses) {
  const sweeps::SweepFaults faults = sweeps::check_generated(one_plant_model());
  EXPECT_TRUE(faults.empty()) << faults.front();
}

TEST(GeneratedCheck, AModelThatDoesNotLoadIsAFault) {
  sweeps::SweepModel model = one_plant_model();
  model.yaml.replace(model.yaml.find("max_vol: 12"), 11, "max_volume: 12");
  EXPECT_TRUE(any_mentions(sweeps::check_generated(model), "\"read yaml\" failed"));
}

TEST(GeneratedCheck, AnObjectMissingFromTheLoadedModelIsAFault) {
  sweeps::SweepModel model = one_plant_model();
  model.objects.push_back({"gate", "Lake_spill"});
  EXPECT_TRUE(any_mentions(sweeps::check_generated(model), "the gate Lake_spill is not in the loaded model"));
}

TEST(GeneratedCheck, ModelTestingsErrorsAreFaults) {
  sweeps::SweepModel model = one_plant_model();
  // A generator without efficiency curves fails model testing.
  const std::size_t from = model.yaml.find("      turb_eff_curves:");
  model.yaml.erase(from, model.yaml.find("  market:") - from);
  const sweeps::SweepFaults faults = sweeps::check_generated(model);
  EXPECT_TRUE(any_mentions(faults, "ERROR")) << (faults.empty() ? "no fault" : faults.front());
}

// Found by the sweep (seed 163): scenarios tied to one plan with a pump
// that runs in none of them stopped the incremental iterations, their
// programs built with different columns.
TEST(GeneratedCheck, TiedScenariosWithAPumpRunTheIncrementalIterations) {
  const sweeps::SweepModel model =
      sweeps::sweep_model_from_file(std::string(TARQ_FIXTURE_DIR) + "/sweeps/pump_tied_scenarios.yaml");
  const sweeps::SweepFaults faults = sweeps::check_generated(model);
  EXPECT_TRUE(faults.empty()) << faults.front();
}

// Found by the sweep (seed 82, and others at 15- and 30-minute steps): the
// solver's optimum of its scaled program left a discharge segment at -5e-6
// on its bound of 0, the answer failed its check and the run ended in
// solver error 1420 (code 6).
TEST(GeneratedCheck, ShortStepsEndWithoutSolverErrors) {
  const sweeps::SweepModel model =
      sweeps::sweep_model_from_file(std::string(TARQ_FIXTURE_DIR) + "/sweeps/short_steps_scaled_discharge.yaml");
  const sweeps::SweepFaults faults = sweeps::check_generated(model);
  EXPECT_TRUE(faults.empty()) << faults.front();
}

// Found by the sweep (seed 587): the first iteration's MIP has an integral
// root optimum, but the search with the solver's presolve on discarded it
// and ended with no solution, which the run reported as "Integer infeasible"
// (solver error 1420, code 103).
TEST(GeneratedCheck, AnIntegralRootOptimumIsKept) {
  const sweeps::SweepModel model =
      sweeps::sweep_model_from_file(std::string(TARQ_FIXTURE_DIR) + "/sweeps/mip_root_optimum_kept.yaml");
  const sweeps::SweepFaults faults = sweeps::check_generated(model);
  EXPECT_TRUE(faults.empty()) << faults.front();
}

}  // namespace
