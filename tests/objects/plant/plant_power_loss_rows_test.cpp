// Power lost in a shared penstock and in the main tunnel: ten segments of
// the cubic loss, the power-loss column and its busbar term, on two
// generators of up to 50 m3/s each at a head of 100 m (g = 9.81).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/tarq_sys.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "lp/lp_build.h"
#include "lp/lp_matrix.h"
#include "objects/plant/plant_power_loss_rows.h"
#include "tests/objects/unit_fixture.h"
#include "tests/support/fresh_program.h"
#include "tests/support/thrown_text.h"

namespace {

// 0.0009 x 9.81 x 0.001 x ((i + 1)^3 - i^3) x 1000 / 10 for i = 0 .. 9.
constexpr double kPenstockSlopes[] = {0.0008829, 0.0061803, 0.0167751, 0.0326673, 0.0538569,
                                      0.0803439, 0.1121283, 0.1492101, 0.1915893, 0.2392659};

class PlantPowerLoss : public UnitTest {
 protected:
  PlantPowerLoss() : second_("G2") {
    second_.gen_number = 2;
    second_.plant = &plant_;
    second_.turb_eff_curves = std::make_unique<XYN>();
    plant_.generators.push_back(&second_);
    plant_.num_gen = 2;
    for (tarq_generator* unit : {&generator_, &second_}) {
      unit->turb_eff_curves->add(
          std::make_unique<XY>(std::vector<double>{10, 50}, std::vector<double>{90, 90}, 108, 103, 100));
      unit->penstock = 1;
    }
    plant_.penstock_loss = {0.001};
    plant_.main_loss = {0.0005};
    plant_.gross_head = series({100, 100, 100});
    file_plant();
    tarq_test::fresh_program(*sys_);
  }

  LpBuilder lp() const { return LpBuilder(*sys_); }
  int segment(int k, int i) const { return lp().find(lp_col::kPlantPenstockDischargeSegment, 0, 0, 0, k, i); }
  double slope(int k, int i) const {
    return -lp().find_element(lp().find(lp_row::kPlantPowerLoss, 0, 0, 0), segment(k, i));
  }

  tarq_generator second_;
};

TEST_F(PlantPowerLoss, PenstockSegmentsFollowTheCubicLoss) {
  plant_penstock_loss_rows(*sys_, plant_, 0, 0, 0, 0);
  const int flow = lp().find(lp_row::kPlantPenstockFlow, 0, 0, 0, 0);
  ASSERT_GE(flow, 0);
  EXPECT_EQ(sys_->lp_matrix->get_row_sense(flow), 'E');
  EXPECT_EQ(sys_->lp_matrix->get_row_sense(lp().find(lp_row::kPlantPowerLoss, 0, 0, 0)), 'E');
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    const int column = segment(0, i);
    EXPECT_EQ(lp().find_element(flow, column), 1.0);
    EXPECT_NEAR(slope(0, i), kPenstockSlopes[i], 1e-12);
    EXPECT_NEAR(lp().get_cost(column), 0.001 * i, 1e-15);
    EXPECT_EQ(lp().get_lb(column), 0.0);
    EXPECT_EQ(lp().get_ub(column), i < 9 ? 10.0 : 1e20);
  }
  EXPECT_EQ(segment(0, 10), -1);
}

// The main tunnel carries every generator at half the factor; the column
// collects the loss and leaves the busbar of the plant's area.
TEST_F(PlantPowerLoss, MainTunnelColumnAndBusbarTerm) {
  const int balance = lp().add(lp_row::kBusbarPowerBalance, 0, 0, 0);
  plant_power_loss_to_busbar(*sys_, 0, 0, 0, 0);
  plant_power_loss_column(*sys_, 0, 0, 0);
  EXPECT_EQ(lp().find(lp_col::kPlantPowerLoss, 0, 0, 0), -1) << "no loss row, no column";
  plant_penstock_loss_rows(*sys_, plant_, 0, 0, 0, 1);
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(slope(1, i), kPenstockSlopes[i] / 2, 1e-12);
  plant_power_loss_column(*sys_, 0, 0, 0);
  plant_power_loss_to_busbar(*sys_, 0, 0, 0, 0);
  const int column = lp().find(lp_col::kPlantPowerLoss, 0, 0, 0);
  ASSERT_GE(column, 0);
  EXPECT_EQ(lp().get_ub(column), 1e20);
  EXPECT_EQ(lp().find_element(lp().find(lp_row::kPlantPowerLoss, 0, 0, 0), column), 1.0);
  EXPECT_EQ(lp().find_element(balance, column), -1.0);
}

// Generators in maintenance discharge nothing: no rows. A conduit beyond the
// main tunnel does not exist.
TEST_F(PlantPowerLoss, ConduitWithoutRunningGeneratorsGetsNoRows) {
  for (tarq_generator* unit : {&generator_, &second_}) unit->maintenance_flag = series({1, 1, 1});
  plant_penstock_loss_rows(*sys_, plant_, 0, 0, 0, 0);
  plant_penstock_loss_rows(*sys_, plant_, 0, 0, 0, 1);
  EXPECT_EQ(lp().find(lp_row::kPlantPenstockFlow, 0, 0, 0, 0), -1);
  EXPECT_EQ(lp().find(lp_row::kPlantPowerLoss, 0, 0, 0), -1);
  EXPECT_EQ(tarq_test::thrown_text([&] { plant_penstock_loss_rows(*sys_, plant_, 0, 0, 0, 2); }),
            "Plant P1 has no penstock number 3");
}

// An intake loss of 0.5 m at the previous discharge of 50 m3/s adds
// 0.0009 x 9.81 x 0.5 MW per m3/s to every main-tunnel segment, not to the
// penstock's.
TEST_F(PlantPowerLoss, IntakeLossAddsAConstantSlopeToTheMainTunnel) {
  plant_.intake_loss = std::make_unique<XYN>();
  plant_.intake_loss->add(std::make_unique<XY>(std::vector<double>{0, 100}, std::vector<double>{0, 1}, 108, 102));
  plant_.discharge = series({50, 50, 50});
  plant_penstock_loss_rows(*sys_, plant_, 0, 0, 0, 0);
  plant_penstock_loss_rows(*sys_, plant_, 0, 0, 0, 1);
  for (int i = 0; i < 10; ++i) {
    EXPECT_NEAR(slope(0, i), kPenstockSlopes[i], 1e-12);
    EXPECT_NEAR(slope(1, i), kPenstockSlopes[i] / 2 + 0.008829 * 0.5, 1e-12);
  }
}

}  // namespace
