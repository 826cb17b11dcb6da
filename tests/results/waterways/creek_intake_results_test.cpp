// The report of non-physical spill at creek intakes after a solve: creek
// intake C feeds junction J (tunnel 2) beside reservoir A (tunnel 1), and J
// feeds plant P.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "api/record_links.h"
#include "records/junction/creek_intake.h"
#include "records/junction/junction.h"
#include "records/plant/plant.h"
#include "records/reservoir/reservoir.h"
#include "results/waterways/overflow_report.h"
#include "tests/results/result_pass_fixture.h"

namespace {

// Builds a small junction model, writes its flows by hand instead of solving, and checks the count
// and the texts that the spill report derives from them. The fixture links the waterway, creates
// the output series and gives every step the same flows. Each test then adds cost columns and,
// where spill is wanted, flags before it calls the report for scenario 0.
constexpr int kSpillColumn = 60;

class CreekIntakeReport : public tarq_test::ResultPassModel {
 protected:
  void SetUp() override {
    ResultPassModel::SetUp();
    tarq_reservoir& a = create<tarq_reservoir>("reservoir", "A");
    creek = &create<tarq_creek_intake>("creek_intake", "C");
    junction = &create<tarq_junction>("junction", "J");
    plant = &create<tarq_plant>("plant", "P");
    // The link order numbers the tunnels: A comes first and the creek second, so the creek's flow
    // is input_flows[1].
    TARQ_link_objects(a.record, junction->record);
    TARQ_link_objects(creek->record, junction->record);
    TARQ_link_objects(junction->record, plant->record);
    // The discharge and tunnel flow series written below are made here, so this must come before
    // the loop.
    start_program();
    creek->inflow = std::make_unique<TimeSeries>(1, 0, 0, "20260301000000000", 4, 0, 0, -1, kSteps, false);
    for (int t = 0; t < kSteps; ++t) {
      creek->inflow->set_value(t, 0, 10.0);
      plant->discharge->set_value(t, 0, 20.0);
      junction->input_flows[1]->set_value(t, 0, 4.0);
    }
  }
  tarq_creek_intake* creek = nullptr;
  tarq_junction* junction = nullptr;
  tarq_plant* plant = nullptr;
};

// Loss-free tunnels split the plant's 20 m3/s evenly: the creek's tunnel
// could have taken 10 of its 10 m3/s inflow, it took 4.
TEST_F(CreekIntakeReport, SpillWhileTheTunnelCouldTakeMoreIsReportedWithItsCost) {
  // The solution value is 0, so only the cost counts: 6 m3/s over an hour is 0.0216 Mm3, times
  // 60000 gives 1296.
  column(0.0, 60000.0, kSpillColumn, 1, 0, 0, 0);
  column(0.0, 70000.0, kSpillColumn, 2, 0, 0, 0);
  creek->non_physical_overflow_flag->set_value(1, 0, 1.0);
  creek->non_physical_overflow_flag->set_value(2, 0, 1.0);
  // Leaves 10 - 9 = 1 m3/s at step 2, which is 0.0036 Mm3 and costs 252 at 70000.
  junction->input_flows[1]->set_value(2, 0, 9.0);
  EXPECT_EQ(TARQ_creek_intake_spill_report(sys(), 0), 2);
  EXPECT_EQ(printed(3332),
            (std::vector<std::string>{
                "Nonphysical gate spill at creek intake C at time 1/3 01:00 and flowrate 6.00 [m^3/s] at the cost 1296.00\n",
                "Nonphysical gate spill at creek intake C at time 1/3 02:00 and flowrate 1.00 [m^3/s] at the cost 252.00\n"}));
  EXPECT_EQ(printed(3333), (std::vector<std::string>{"Nonphysical gate spill at creek intake C at a total of 2 times "
                                                     "and at the unit cost 70000.00\n"}));
}

// The flows still leave 6 m3/s of unused tunnel capacity and the cost column exists, so the unset
// flag alone keeps the report silent.
TEST_F(CreekIntakeReport, NothingIsReportedWithoutTheFlag) {
  column(0.0, 60000.0, kSpillColumn, 1, 0, 0, 0);
  EXPECT_EQ(TARQ_creek_intake_spill_report(sys(), 0), 0);
  EXPECT_TRUE(printed(3332).empty());
  EXPECT_TRUE(printed(3333).empty());
}

}  // namespace
