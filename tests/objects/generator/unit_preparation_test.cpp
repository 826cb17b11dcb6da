// Preparation of the unit data: MW curves converted to discharge once,
// ownership scaling of flagged given values only and its one-time undo, and
// stop costs copied from start costs (absence copied as absence).
#include <gtest/gtest.h>

#include <vector>

#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "objects/generator/unit_preparation.h"
#include "records/pump/pump.h"
#include "tests/objects/unit_fixture.h"
#include "tests/support/thrown_text.h"

namespace {

class UnitPreparation : public UnitTest {
 protected:
  UnitPreparation() {
    file_plant();
    add_turbine_curve(100, {10, 20}, {80, 90});
    generator_.p_max = 50;
    generator_.max_p_constr = series({10, 20, kValueNotGiven});
    generator_.max_p_constr_flag = series({1, 0, 1});
    generator_.gen_eff_curve = std::make_unique<XY>(std::vector<double>{0, 40}, std::vector<double>{95, 97}, 104, 103);
  }
};

TEST_F(UnitPreparation, OwnershipScalesFlaggedGivenValuesOnlyWhileTheScopeLives) {
  plant_.ownership = 100.0000005;
  {
    const OwnershipScaledScope scaled(sys_.get());
    EXPECT_EQ(generator_.p_max, 50.0);
  }
  plant_.ownership = 30;  // a share whose scaling back would drift
  {
    const OwnershipScaledScope scaled(sys_.get());
    const OwnershipScaledScope nested(sys_.get());  // never scaled twice
    EXPECT_DOUBLE_EQ(generator_.p_max, 15.0);
    EXPECT_DOUBLE_EQ(generator_.max_p_constr->get_value(0, 0), 3.0);
    EXPECT_EQ(generator_.max_p_constr->get_value(1, 0), 20.0);  // flag off
    EXPECT_EQ(generator_.max_p_constr->get_value(2, 0), kValueNotGiven);
    EXPECT_DOUBLE_EQ(generator_.gen_eff_curve->x()[1], 40 * 0.3);
    EXPECT_DOUBLE_EQ(generator_.turb_eff_curves->curve(0).y()[1], 90 * 0.3);
    EXPECT_EQ(generator_.turb_eff_curves->curve(0).x()[1], 20.0);  // discharges stay
  }
  // The given values come back exactly.
  EXPECT_EQ(generator_.p_max, 50.0);
  EXPECT_EQ(generator_.max_p_constr->get_value(0, 0), 10.0);
  EXPECT_EQ(generator_.gen_eff_curve->x()[1], 40.0);
  EXPECT_EQ(generator_.turb_eff_curves->curve(0).y(), (std::vector<double>{80, 90}));
  EXPECT_FALSE(plant_.ownership_scaled);
}

// "reset ownership" after a run: the values are the given ones already, the
// ownership keeps its value and no later scope scales; before any run of
// the model as it stands every ownership becomes 100.
TEST_F(UnitPreparation, ResetOwnershipEndsTheScaling) {
  for (const int changed : {0, 1}) {
    SCOPED_TRACE(changed);
    plant_.ownership = 80;
    sys_->ownership_reset = false;
    sys_->model_changed = changed;
    TARQ_undo_ownership_scaling(sys_.get());
    sys_->ownership_reset = true;  // as the command does
    TARQ_undo_ownership_scaling(sys_.get());
    EXPECT_EQ(plant_.ownership, changed ? 100.0 : 80.0);
    const OwnershipScaledScope scaled(sys_.get());
    EXPECT_EQ(generator_.p_max, 50.0);
  }
}

TEST_F(UnitPreparation, MegawattCurvesAreConvertedOnceAndDischargeCurvesLeft) {
  generator_.turb_eff_curves = std::make_unique<XYN>();
  generator_.turb_eff_curves->add(std::make_unique<XY>(std::vector<double>{8, 18}, std::vector<double>{80, 90}, 104, 103, 100));
  add_turbine_curve(120, {10, 20}, {80, 90});
  tarq_pump pump("U1");
  pump.turb_eff_curves = std::make_unique<XYN>();
  pump.turb_eff_curves->add(std::make_unique<XY>(std::vector<double>{10}, std::vector<double>{80}, 104, 103, 50));
  plant_.pumps.push_back(&pump);

  TARQ_convert_unit_curves(sys_.get());
  TARQ_convert_unit_curves(sys_.get());
  const XY& converted = generator_.turb_eff_curves->curve(0);
  EXPECT_EQ(converted.x_unit(), 108);
  EXPECT_DOUBLE_EQ(converted.x()[0], 8 / (g() * 100 * 0.8));
  EXPECT_DOUBLE_EQ(converted.x()[1], 18 / (g() * 100 * 0.9));
  EXPECT_EQ(generator_.turb_eff_curves->curve(1).x(), (std::vector<double>{10, 20}));
  EXPECT_DOUBLE_EQ(pump.turb_eff_curves->curve(0).x()[0], 80 * 10 * 0.01 / (g() * 50));
  EXPECT_EQ(pump.turb_eff_curves->curve(0).x_unit(), 108);

  pump.turb_eff_curves->add(std::make_unique<XY>(std::vector<double>{10}, std::vector<double>{80}, 104, 103, 0));
  EXPECT_EQ(tarq_test::thrown_text([&] { TARQ_convert_unit_curves(sys_.get()); }),
            "Unit U1: the turbine curve at head 0.000000 cannot be converted to discharge at 10.000000 MW");
}

TEST_F(UnitPreparation, StopCostsCopyStartCostsIncludingTheirAbsence) {
  generator_.startcost = series({5, 6, 7});
  generator_.startcost_const = 3;
  tarq_pump pump("U1");
  pump.stopcost = series({9, 9, 9});
  pump.stopcost_const = 4;
  plant_.pumps.push_back(&pump);

  TARQ_copy_start_cost_to_stop_cost(sys_.get());  // the setting is off
  EXPECT_EQ(generator_.stopcost, nullptr);
  EXPECT_NE(pump.stopcost, nullptr);

  sys_->settings->stop_cost_from_start_cost = 1;
  TARQ_copy_start_cost_to_stop_cost(sys_.get());
  ASSERT_NE(generator_.stopcost, nullptr);
  EXPECT_NE(generator_.stopcost.get(), generator_.startcost.get());
  EXPECT_EQ(generator_.stopcost->get_value(1, 0), 6.0);
  EXPECT_EQ(generator_.stopcost_const, 3.0);
  EXPECT_EQ(pump.stopcost, nullptr);
  EXPECT_EQ(pump.stopcost_const, 0.0);
}

}  // namespace
