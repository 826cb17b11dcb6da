// Gate, spill, volume-peak and water-value results: where peak costs are
// booked, when gate slack is reported, how spill splits into physical and
// non-physical, and the local water values of reservoirs and junctions.
#include <gtest/gtest.h>

#include "core/values/unit_codes.h"
#include "records/junction/junction.h"
#include "results/penalties/reservoir_volume_penalties.h"
#include "results/waterways/gate_results.h"
#include "results/waterways/local_water_values.h"
#include "results/waterways/overflow_report.h"
#include "tests/results/results_model.h"

namespace {

class WaterwayResults : public tarq_test::ResultsModel {};

// The whole peak cost is booked at the last step whose discharge is the
// peak within 1e-5, at the last step when none is.
TEST_F(WaterwayResults, GatePeakFlowCostAtThePeakStep) {
  struct Case {
    std::initializer_list<double> discharge;
    std::vector<double> booked;
  };
  const Case cases[] = {
      {{7.0, 9.999995, 9.0}, {0.0, 50.0, 0.0}},
      {{10.0, 3.0, 10.0}, {0.0, 0.0, 50.0}},
      {{9.99, 9.98, 1.0}, {0.0, 0.0, 50.0}},
  };
  for (const Case& c : cases) {
    fresh_program();
    tarq_gate& g = gate("G" + std::to_string(sys.object_tables.gates.count), 0);
    const int index = g.record->index;
    g.discharge = series(c.discharge);
    column(10.0, lp_col::kGatePeakFlow, 0, index);
    costed(2.0, 20.0, lp_col::kGatePeakFlowSegment, 0, index, 0);
    costed(1.0, 10.0, lp_col::kGatePeakFlowSegment, 0, index, 1);
    TARQ_gate_peak_flow_results(&sys, g.record, 0, x());
    EXPECT_EQ(values(g.peak_flow_penalty), c.booked) << *c.discharge.begin();
  }
}

// Slack is reported while the reservoir below holds water at the end of the
// step, and the storage printed is that end storage.
TEST_F(WaterwayResults, GateSlackReportedWhileTheReservoirHoldsWater) {
  tarq_reservoir& above = reservoir("Upper");
  tarq_reservoir& below = reservoir("Lower");
  tarq_gate& g = gate("Weir", 0);
  link(above, g);
  link(g, below);
  below.storage = series({5.0, 0.0, 2.5, 0.00005}, unit::MM3);
  for (int t = 0; t < 3; ++t) column(t == 0 ? 0.00005 : 3.0, lp_col::kGateSlack, t, 0, 0);
  EXPECT_EQ(TARQ_gate_slack_report(&sys, g.record, 0, x()), 3);
  EXPECT_EQ(printed(1217), (std::vector<std::string>{
                               "Gate Weir Time 1/3 01:00: Tunnel flow diverging from flow function without empty "
                               "reservoir.\nSlack 3.000000 Reservoir storage 2.50 MM3\n"}));
}

// Cost of the volume segments at the end of each step; the peak volume's
// cost at the last point whose storage is the peak within 1e-5.
TEST_F(WaterwayResults, FloodAndPeakVolumeCosts) {
  tarq_reservoir& lake = reservoir("Lake");
  lake.storage = series({1.0, 4.0, 3.0, 4.000001});
  for (int t = 0; t < 3; ++t) {
    costed(0.5, 2.0 * (t + 1), lp_col::kVolumeSegment, t, 0, 0, 0);
    costed(1.0, 1.0, lp_col::kVolumeSegment, t, 0, 0, 1);
  }
  column(4.0, lp_col::kPeakVolume, 0, 0);
  costed(4.0, 3.0, lp_col::kPeakVolumeSegment, 0, 0, 0);
  TARQ_reservoir_flood_volume_penalty(&sys, lake, 0, x());
  TARQ_reservoir_peak_volume_penalty(&sys, lake, 0, x());
  EXPECT_EQ(values(lake.flood_volume_penalty), (std::vector<double>{0.0, 2.0, 3.0, 4.0}));
  EXPECT_EQ(values(lake.peak_volume_penalty), (std::vector<double>{0.0, 0.0, 0.0, 12.0}));
}

class Spill : public WaterwayResults {
 protected:
  Spill() : lake(reservoir("Lake")), spill(gate("Spill", 1)) {
    link(lake, spill);
    lake.max_vol = 10.0;
    spill.spill_penalty = series({100.0, 100.0, 100.0});
  }
  tarq_reservoir& lake;
  tarq_gate& spill;
};

// Flows of 0.001 m3/s or less are no spill, so nothing is reported for
// them, but they add to the total, printed from 0.001 Mm3 on.
TEST_F(Spill, SmallFlowsAddToTheTotalOnly) {
  lake.storage = series({5.0, 5.0, 5.0, 5.0});
  spill.discharge = series({0.001, 0.001, 0.001});
  EXPECT_EQ(TARQ_overflow_report(&sys, 0), 0);
  EXPECT_TRUE(printed(3296).empty());
  EXPECT_TRUE(printed(1086).empty());  // 3 x 0.0000036 Mm3

  spill.discharge = series({0.001, 0.3, 0.0});  // 0.00108 Mm3, of which 0.00108 spill
  lake.storage = series({5.0, 5.0, 10.0, 10.0});
  EXPECT_EQ(TARQ_overflow_report(&sys, 0), 0);
  EXPECT_EQ(printed(1086), (std::vector<std::string>{"Total overflow in model is 0.001 Mm3 where 0.001 Mm3 is "
                                                     "physical and 0.000 Mm3 is non-physical\n\n"}));
  double costs[4];
  TARQ_reservoir_overflow_totals(&sys, 0, &costs[0], &costs[1], &costs[2], &costs[3]);
  EXPECT_DOUBLE_EQ(costs[0], 100.0);  // spill at storage exactly "max_vol" is physical
  EXPECT_NEAR(costs[1], 0.00108, 1e-12);
  EXPECT_EQ(costs[2], 0.0);
  EXPECT_EQ(costs[3], 0.0);
}

// Spill while the reservoir is not full is reported at its first step and
// in total, and makes the total a warning once it reaches 0.001 Mm3.
TEST_F(Spill, NonPhysicalSpillIsAWarning) {
  lake.storage = series({5.0, 5.0, 10.0, 9.0});
  spill.discharge = series({1.0, 2.0, 3.0});
  EXPECT_EQ(TARQ_overflow_report(&sys, 0), 2);
  EXPECT_EQ(printed(3296), (std::vector<std::string>{"Nonphysical gate spill at reservoir Lake at time 1/3 00:00 and "
                                                     "flowrate 1.00 [m^3/s] at the cost 100.00\n"}));
  EXPECT_EQ(printed(3297), (std::vector<std::string>{"Nonphysical gate spill at reservoir Lake at a total of 2 times "
                                                     "and at the total cost 200.00\n"}));
  EXPECT_EQ(printed(3336), (std::vector<std::string>{"Total overflow in model is 0.022 Mm3 where 0.007 Mm3 is "
                                                     "physical and 0.014 Mm3 is non-physical\n\n"}));
  EXPECT_TRUE(printed(1086).empty());
}

// A factor below 1e-5 in size gives local energy values of 0 and keeps the
// local water values; the reference is the water value below the plant the
// energy conversion ended at.
TEST_F(WaterwayResults, LocalWaterValues) {
  tarq_reservoir& upper = reservoir("Upper");
  tarq_reservoir& lower = reservoir("Lower");
  tarq_plant& station = plant("Station");
  link(upper, station);
  link(station, lower);
  upper.water_value_global_result = series({50.0, 40.0, 30.0, 20.0});
  lower.water_value_global_result = series({10.0, 10.0, 10.0, 5.0});
  upper.water_value_local_result = series({0, 0, 0, 0});
  upper.energy_value_local_result = series({0, 0, 0, 0});
  upper.plant_below = station.record;
  for (const auto& [factor, energy] : {std::pair{0.5, std::vector<double>{80.0, 60.0, 40.0, 30.0}},
                                       std::pair{-0.000009, std::vector<double>{0.0, 0.0, 0.0, 0.0}}}) {
    upper.energy_conversion_factor = factor;
    TARQ_reservoir_local_water_values(sys, upper.record, 0);
    EXPECT_EQ(values(upper.water_value_local_result), (std::vector<double>{40.0, 30.0, 20.0, 15.0})) << factor;
    EXPECT_EQ(values(upper.energy_value_local_result), energy) << factor;
  }
}

}  // namespace
