// The per-step settings of a plant's ramping steps: which method series the
// full and the incremental description read, and what missing and unset
// values read as.
#include "objects/plant/plant_ramping_steps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "api/tarq_lib_system.h"
#include "core/tarq_sys.h"
#include "objects/plant/plant_records.h"
#include "records/plant/plant.h"
#include "tests/support/reservoir_model.h"

namespace {

class PlantRampingSteps : public ::testing::Test {
 protected:
  PlantRampingSteps() { plant = static_cast<tarq_plant*>(TARQ_plant_create(&sys, "P")->object); }

  tarq_lib_system handle;
  tarq_sys sys{&handle};
  tarq_plant* plant = nullptr;
};

TEST_F(PlantRampingSteps, TheMethodOfTheDescriptionInUse) {
  EXPECT_EQ(TARQ_plant_ramp_step_method(&sys, 0, 0, 0), 1);
  plant->ramp_step_method = tarq_test::series({2.7, kValueNotGiven, -1.0});
  plant->ramp_step_method_inc = tarq_test::series({0.0});
  sys.settings->plant_code = 1;
  EXPECT_EQ(TARQ_plant_ramp_step_method(&sys, 0, 0, 0), 2);
  EXPECT_EQ(TARQ_plant_ramp_step_method(&sys, 1, 0, 0), 0);
  EXPECT_EQ(TARQ_plant_ramp_step_method(&sys, 2, 0, 0), -1);
  // Beyond its points a series holds its last value.
  EXPECT_EQ(TARQ_plant_ramp_step_method(&sys, 5, 0, 0), -1);
  sys.settings->plant_code = 2;
  EXPECT_EQ(TARQ_plant_ramp_step_method(&sys, 2, 0, 0), 0);
  plant->ramp_step_method_inc.reset();
  EXPECT_EQ(TARQ_plant_ramp_step_method(&sys, 2, 0, 0), 1);
}

// Values no int holds read as an invalid code or as unset, never as
// whatever the conversion gives.
TEST_F(PlantRampingSteps, WildValuesStayWithinTheIntRange) {
  plant->ramp_step_method = tarq_test::series({1e30, std::nan("")});
  EXPECT_EQ(TARQ_plant_ramp_step_method(&sys, 0, 0, 0), std::numeric_limits<int>::max());
  EXPECT_EQ(TARQ_plant_ramp_step_method(&sys, 1, 0, 0), 0);
}

TEST_F(PlantRampingSteps, ExemptionsOnShutdownAndStartup) {
  EXPECT_EQ(TARQ_plant_relax_ramping_steps_on_shutdown(&sys, 0, 0, 0), 0);
  EXPECT_EQ(TARQ_plant_relax_ramping_steps_on_startup(&sys, 0, 0, 0), 0);
  plant->relax_ramping_steps_on_shutdown = tarq_test::series({2.0, kValueNotGiven});
  plant->relax_ramping_steps_on_startup = tarq_test::series({1.5});
  EXPECT_EQ(TARQ_plant_relax_ramping_steps_on_shutdown(&sys, 0, 0, 0), 2);
  EXPECT_EQ(TARQ_plant_relax_ramping_steps_on_shutdown(&sys, 1, 0, 0), 0);
  EXPECT_EQ(TARQ_plant_relax_ramping_steps_on_startup(&sys, 0, 0, 0), 1);
}

}  // namespace
