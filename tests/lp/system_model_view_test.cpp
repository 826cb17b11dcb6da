// What the readable LP texts and the sizing of the matrix store read of the
// model: per-plant unit and penstock counts, needle combinations, cuts,
// ramping windows and period offsets, thermal segments and trade curves.
#include "lp/lp_system_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/connections/object_tables.h"
#include "core/tarq_sys.h"
#include "core/values/sy.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "core/values/xyt.h"
#include "lp/lp_matrix.h"
#include "records/cut/cut_group.h"
#include "records/generator/generator.h"
#include "records/market/contract.h"
#include "records/plant/plant.h"
#include "records/power_system/thermal.h"
#include "records/reservoir/reservoir.h"
#include "tests/support/hourly_axis.h"

namespace {

// Tests work on a bare system object and read it through one view. The view is built before any
// objects are added and still sees them, so it reads the system at each call. It must be declared
// after sys, from which it is initialised.
class SystemModelViewTest : public ::testing::Test {
 protected:
  SystemModelViewTest() { sys.time_resolution = tarq_test::hourly_axis(24); }

  // Files the object under its kind and name, then gives up ownership to the table; the returned
  // reference is for filling in the object, not for deleting it. The caller must pair the kind
  // with the matching type, as nothing here checks it.
  template <typename Object>
  Object& filed(HKW_HYDCO kind, const char* name) {
    auto object = std::make_unique<Object>(name);
    object->record = TARQ_file_object_record(&sys, kind, name, object.get());
    return *object.release();  // the table owns it now
  }
  tarq_plant& plant(const char* name, int generators, int pumps, int penstocks) {
    tarq_plant& p = filed<tarq_plant>(HKW_PLANT, name);
    // The generator and pump entries are null, so such a plant suits only code that looks at the
    // sizes of its lists.
    p.generators.assign(static_cast<std::size_t>(generators), nullptr);  // counted only
    p.pumps.assign(static_cast<std::size_t>(pumps), nullptr);
    p.penstock_loss.assign(static_cast<std::size_t>(penstocks), 0.0);
    return p;
  }
  // The tests put their data in the x values; every y is a filler of 1.0.
  static std::unique_ptr<XY> curve(std::vector<double> x) {
    const std::vector<double> y(x.size(), 1.0);
    return std::make_unique<XY>(x, y, 0, 0);
  }

  tarq_sys sys{nullptr};
  SystemModelView view{sys};
};

TEST_F(SystemModelViewTest, PlantCountsAreTheLargestOfAnyPlant) {
  EXPECT_EQ(view.max_generators_per_plant(), 0);
  plant("Small", 1, 2, 1);
  plant("Large", 3, 0, 2);
  EXPECT_EQ(view.max_generators_per_plant(), 3);
  EXPECT_EQ(view.max_pumps_per_plant(), 2);
  // Units are counted within one plant: 1 + 2 for Small and 3 + 0 for Large both give 3. Adding
  // the separate maxima, 3 generators and 2 pumps, would wrongly give 5.
  EXPECT_EQ(view.max_units_per_plant(), 3);
  EXPECT_EQ(view.max_penstocks_per_plant(), 2);
}

// The result is 1 with no generators at all, and otherwise the largest count found, wherever it
// stands in the list.
TEST_F(SystemModelViewTest, NeedleCombinationsAtLeastOne) {
  EXPECT_EQ(view.max_needle_combinations(), 1);
  for (int n : {0, 4, 2}) {
    sys.generators.push_back(std::make_unique<tarq_generator>("G" + std::to_string(n)));
    sys.generators.back()->num_needle_comb = n;
  }
  EXPECT_EQ(view.max_needle_combinations(), 4);
}

// The group without a curve is passed over, and the second curve's two points are not added: 7,
// not 9.
TEST_F(SystemModelViewTest, CutsArePointsOfTheFirstRhsCurve) {
  sys.cut_groups.push_back(std::make_unique<cut_group>("Empty"));
  sys.cut_groups.push_back(std::make_unique<cut_group>("Cuts"));
  sys.cut_groups.back()->rhs = std::make_unique<XYN>();
  sys.cut_groups.back()->rhs->add(curve({1, 2, 3, 4, 5, 6, 7}));
  sys.cut_groups.back()->rhs->add(curve({1, 2}));
  EXPECT_EQ(view.cut_count(), 7);
}

TEST_F(SystemModelViewTest, WindowsAndOffsetsOfReservoirsAndPlants) {
  auto& reservoir = filed<tarq_reservoir>(HKW_RESERVOIR, "Upper");
  reservoir.limit_level_rolling_ramping_up = std::make_unique<XYT>();
  reservoir.limit_level_rolling_ramping_up->add_at_step(&sys, curve({60.7, 180}), 0);
  reservoir.average_level_period_ramping_down_offset = std::make_unique<SY>();
  reservoir.average_level_period_ramping_down_offset->assign({"20260301020000000", "20260301003000000"}, {1, 1});
  tarq_plant& station = plant("Station", 1, 0, 0);
  station.average_discharge_period_ramping_up = std::make_unique<XYT>();
  // Filed at step 2, so windows must be gathered from later steps too, not just the first.
  station.average_discharge_period_ramping_up->add_at_step(&sys, curve({180, 30}), 2);
  station.limit_discharge_period_ramping_up_offset = std::make_unique<SY>();
  station.limit_discharge_period_ramping_up_offset->assign({"20260301020000000"}, {1});
  // Window lengths are the curves' x values cut to whole numbers, 60.7 to 60, then sorted with
  // duplicates merged: 180 occurs on both the reservoir and the plant but is listed once.
  EXPECT_EQ(view.window_sizes(), (std::vector<int>{30, 60, 180}));
  // The time stamps read 02:00 and 00:30, which become 120 and 30 minutes from midnight. They are
  // sorted, and the plant's second 02:00 adds nothing.
  EXPECT_EQ(view.start_time_offsets(), (std::vector<int>{30, 120}));
}

TEST_F(SystemModelViewTest, SizingReadsThermalSegmentsAndTradeCurves) {
  // With no contracts the size is still 1, not 0.
  EXPECT_EQ(lp_sizing_input(sys).trade_curve_points, 1);
  sys.thermal_units.push_back(std::make_unique<tarq_thermal_unit>("Coal"));
  sys.thermal_units.back()->n_segments = 4;
  sys.thermal_units.push_back(std::make_unique<tarq_thermal_unit>("Gas"));
  sys.thermal_units.back()->n_segments = 9;
  sys.contracts.push_back(std::make_unique<tarq_contract>("Plain"));
  sys.contracts.push_back(std::make_unique<tarq_contract>("Traded"));
  sys.contracts.back()->trade_curve = std::make_unique<XYT>();
  sys.contracts.back()->trade_curve->add_at_step(&sys, curve({1, 2, 3}), 0);
  sys.contracts.back()->trade_curve->add_at_step(&sys, curve({1, 2, 3, 4, 5}), 4);
  const LpSizingInput in = lp_sizing_input(sys);
  EXPECT_EQ(in.thermal_units, 2);
  EXPECT_EQ(in.thermal_segments, 4);  // the first unit's
  EXPECT_EQ(in.contracts, 2);
  // The longest curve over the steps counts: 5 points at step 4 against 3 at step 0. The contract
  // without a curve does not disturb this.
  EXPECT_EQ(in.trade_curve_points, 5);
}

}  // namespace
