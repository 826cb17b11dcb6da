// The power a plant loses in the tunnels between the junction above it and
// the plant, in its main-tunnel segments: the cubic loss of the plant's own
// flow, with static junction losses as with dynamic ones. One generator of up to 50 m3/s at a head of 100 m (g = 9.81),
// no loss factor of its own main tunnel, below a junction whose tunnel from
// reservoir R has the loss factor 0.002 and carried 20 m3/s.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "api/record_links.h"
#include "core/connections/object_tables.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "lp/lp_build.h"
#include "objects/junction/junction_paths.h"
#include "objects/plant/plant_power_loss_rows.h"
#include "records/junction/junction.h"
#include "records/reservoir/reservoir.h"
#include "tests/objects/unit_fixture.h"
#include "tests/support/fresh_program.h"

namespace {

constexpr double kLossPerFlowAndHead = 0.0009 * 9.81;  // MW per m3/s and metre

class JunctionPowerLoss : public UnitTest {
 protected:
  JunctionPowerLoss() {
    add_turbine_curve(100, {10, 50}, {90, 90});
    plant_.gross_head = series({100, 100, 100});
    file_plant();
    ObjectRecord* made = TARQ_junction_create("J");
    junction_ = TARQ_junction_of(made);
    TARQ_free_object(made);  // filed anew, as the object factory files it
    junction_->record = TARQ_file_object_record(sys_.get(), HKW_JUNCTION, "J", junction_);
    TARQ_link_objects(TARQ_reservoir_create(*sys_, "R"), junction_->record);
    record_->inputs[0] = junction_->record;
    record_->n_inputs = 1;
    junction_->loss_factors[0] = 0.002;
    junction_->num_inputs = 1;
    TARQ_junction_make_input_flows(*sys_, *junction_);
    junction_->input_flows[0]->set_value(0, 0, 20.0);
    find_junction_reservoirs(*sys_);
    tarq_test::fresh_program(*sys_);
  }
  ~JunctionPowerLoss() override { record_->inputs[0] = nullptr; }

  std::vector<double> main_tunnel_slopes() {
    plant_penstock_loss_rows(*sys_, plant_, 0, 0, 0, 0);
    LpBuilder lp(*sys_);
    std::vector<double> slopes;
    for (int i = 0; i < 10; ++i) {
      const int segment = lp.find(lp_col::kPlantPenstockDischargeSegment, 0, 0, 0, 0, i);
      slopes.push_back(-lp.find_element(lp.find(lp_row::kPlantPowerLoss, 0, 0, 0), segment));
    }
    return slopes;
  }

  tarq_junction* junction_ = nullptr;
};

TEST_F(JunctionPowerLoss, AnInactiveJunctionLosesNothing) {
  for (const double slope : main_tunnel_slopes()) EXPECT_EQ(slope, 0.0);
}

// 0.002 x q x |q| at the plant's flow q: segments of 5 m3/s of the cubic.
// Static, the tunnel carries the share of the plant's flow it carried in
// the last solution (all of it: it is the junction's only input), so its
// loss grows with the plant's flow as the dynamic loss does; a loss fixed
// at that solution's 20 m3/s (0.8 m at any flow) would let the plant's
// rows reach for flows whose loss they do not see.
TEST_F(JunctionPowerLoss, LossFollowsThePlantFlow) {
  junction_->active = 1;
  for (const int dynamic : {0, 1}) {
    SCOPED_TRACE(dynamic);
    sys_->settings->dynamic_junction_loss = dynamic;
    tarq_test::fresh_program(*sys_);
    const std::vector<double> slopes = main_tunnel_slopes();
    for (int i = 0; i < 10; ++i) {
      const double cubes = (i + 1.0) * (i + 1.0) * (i + 1.0) - 1.0 * i * i * i;
      EXPECT_NEAR(slopes[static_cast<std::size_t>(i)], kLossPerFlowAndHead * 0.002 * cubes * 25.0, 1e-12) << i;
    }
  }
}

}  // namespace
