// Gate ramping over an hourly step followed by a 3-hour one, built through
// the gate builder: the row that splits the change of flow into up and
// down, the limits on it per hour of the preceding step, their penalties,
// and what the settings switch off.
#include "objects/gate/gate_ramping_rows.h"

#include <gtest/gtest.h>

#include "core/settings/global_settings.h"
#include "tests/objects/gate_fixture.h"

namespace {

constexpr int kBypassGate = 2;

class GateRamping : public tarq_test::GateProgram {
 protected:
  GateRamping() : a(reservoir("A")), g(gate("G", a, nullptr)) {
    TimeResolution& axis = *sys().time_resolution;
    axis.step_lengths = {1, 3};
    axis.total_length = 4;
    g.discharge = series({10, 4});
  }
  int column(LpColumnKind<3> kind, int t = 1) { return lp().find(kind, t, 0, 0); }
  int limit_row(int direction) { return lp().find(lp_row::kGateDischargeRamping, 1, 0, 0, direction); }
  int penalty(int direction) { return lp().find(lp_col::kGateRampingPenalty, 1, 0, 0, direction); }
  double at(int row, int col) { return lp().find_element(row, col); }

  tarq_reservoir& a;
  tarq_gate& g;
};

// -up + down + 92.593 ΣQ(1) - 277.778 ΣQ(0) = d(0) - d(1) over the
// segments of a regular gate's "Gate discharge" or a bypass gate's "Bypass
// discharge"; none at the first step.
TEST_F(GateRamping, AmountRowTurnsBothStepsVolumesIntoFlow) {
  g.ramping_up = series({10, 10});
  for (const int type : {0, kBypassGate}) {
    g.special_type = type;
    build();
    const LpColumnKind<4> kind = type == 0 ? lp_col::kGateDischarge : lp_col::kBypassDischarge;
    EXPECT_EQ(lp().find(lp_row::kGateRampingAmount, 0, 0, 0), -1);
    const int row = lp().find(lp_row::kGateRampingAmount, 1, 0, 0);
    ASSERT_GE(row, 0) << type;
    EXPECT_EQ(sys().lp_matrix->get_row_sense(row), 'E');
    EXPECT_DOUBLE_EQ(lp().get_rhs(row), 6.0);
    EXPECT_EQ(at(row, column(lp_col::kGateRampingUp)), -1.0);
    EXPECT_EQ(at(row, column(lp_col::kGateRampingDown)), 1.0);
    const auto segments = lp().query(kind, 1, 0, 0, kLpAny).count();
    ASSERT_GT(segments, 0) << type;
    for (int k = 0; k < segments; ++k) {
      EXPECT_NEAR(at(row, lp().find(kind, 1, 0, 0, k)), 1e6 / (3 * 3600.0), 1e-9) << type;
      EXPECT_NEAR(at(row, lp().find(kind, 0, 0, 0, k)), -1e6 / 3600.0, 1e-9) << type;
    }
    EXPECT_EQ(lp_check_program(sys()), "") << type;
  }
}

// 10 m3/s per hour up and 4 down, over the 1 hour of step 0:
// up - down - penalty(0) <= 10 and up - down + penalty(1) >= -4, at the
// gate's own penalty cost where given, else "gate_ramp_penalty_cost"; hard
// rows without penalty columns when "gate_ramp_penalty_flag" is 0.
TEST_F(GateRamping, LimitRowsUseTheHoursOfThePrecedingStep) {
  g.ramping_up = series({10, 10});
  g.ramping_down = series({4, 4});
  struct Case {
    const char* name;
    bool own_cost;
    int penalty_flag;
    double cost;
  };
  for (const Case& c : {Case{"setting", false, 1, 360.0}, Case{"own", true, 1, 25.0}, Case{"hard", false, 0, 0.0}}) {
    g.ramp_penalty_cost = c.own_cost ? series({25, 25}) : nullptr;
    sys().settings->gate_ramp_penalty_flag = c.penalty_flag;
    build();
    const int up = limit_row(kLpUp);
    const int down = limit_row(kLpDown);
    ASSERT_GE(up, 0) << c.name;
    ASSERT_GE(down, 0) << c.name;
    EXPECT_EQ(sys().lp_matrix->get_row_sense(up), 'L');
    EXPECT_EQ(sys().lp_matrix->get_row_sense(down), 'G');
    EXPECT_DOUBLE_EQ(lp().get_rhs(up), 10.0);
    EXPECT_DOUBLE_EQ(lp().get_rhs(down), -4.0);
    for (const int row : {up, down}) {
      EXPECT_EQ(at(row, column(lp_col::kGateRampingUp)), 1.0);
      EXPECT_EQ(at(row, column(lp_col::kGateRampingDown)), -1.0);
    }
    if (c.penalty_flag == 0) {
      EXPECT_EQ(penalty(kLpUp), -1) << c.name;
      EXPECT_EQ(penalty(kLpDown), -1) << c.name;
      continue;
    }
    // The upward row takes the penalty of direction 0.
    EXPECT_EQ(at(up, penalty(kLpDown)), -1.0) << c.name;
    EXPECT_EQ(at(down, penalty(kLpUp)), 1.0) << c.name;
    EXPECT_EQ(lp().get_cost(penalty(kLpDown)), c.cost) << c.name;
    EXPECT_EQ(lp().get_cost(penalty(kLpUp)), c.cost) << c.name;
  }
}

// A cost on every change without limit series builds the amount row alone,
// its two columns at that cost, also when "ramp_code" is -1; a limit
// flagged off at the step builds nothing; with "ramp_code" -1 a limit gives
// no row.
TEST_F(GateRamping, SettingsChooseWhatIsBuilt) {
  sys().settings->gate_ramp_cost = 5.0;
  for (const int code : {0, -1}) {
    sys().settings->ramp_code = code;
    build();
    EXPECT_GE(lp().find(lp_row::kGateRampingAmount, 1, 0, 0), 0) << code;
    EXPECT_EQ(lp().get_cost(column(lp_col::kGateRampingUp)), 5.0);
    EXPECT_EQ(lp().get_cost(column(lp_col::kGateRampingDown)), 5.0);
    EXPECT_EQ(limit_row(kLpUp), -1) << code;
  }
  g.ramping_up = series({10, 10});
  build();
  EXPECT_EQ(limit_row(kLpUp), -1);
  sys().settings->gate_ramp_cost = 0.0;
  sys().settings->ramp_code = 0;
  g.ramping_up_flag = series({1, 0});
  build();
  EXPECT_EQ(lp().find(lp_row::kGateRampingAmount, 1, 0, 0), -1);
  g.ramping_up_flag = series({0, 1});
  build();
  EXPECT_GE(limit_row(kLpUp), 0);
}

}  // namespace
