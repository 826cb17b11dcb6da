// Interlock and flow constraints: finding and making them by name, their
// connections, the interlock rules on a network's states and the
// switching-time rows of the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/connections/relations.h"
#include "core/time/time_resolution.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "lp/lp_build.h"
#include "lp/lp_check.h"
#include "lp/lp_matrix.h"
#include "objects/tunnel/interlock_lp.h"
#include "objects/tunnel/tunnel_constraints.h"
#include "records/tunnel/flow_constraint.h"
#include "records/tunnel/interlock_constraint.h"
#include "tests/objects/tunnel/tunnel_program.h"
#include "tests/support/fresh_program.h"
#include "tests/support/thrown_text.h"

namespace tarq_test {
namespace {

// Builds small tunnel models in memory and checks interlock constraints as named objects with two
// tunnel groups, as limits on a network's gate states and as rows of the linear program. A
// relation between a tunnel and a constraint fills a group, and its direction picks which one. The
// row tests set the switch times, load the model, make the columns and only then call
// TARQ_interlock_lp, which needs those columns to exist. The window tests need no tunnels, just a
// time axis and an empty program.
bool relate(CoreObject& from, CoreObject& to) {
  ObjectRelation relation(0, &from, &to, RELATION_STANDARD);
  return from.connect(relation);
}

// ---- Objects ----

class TunnelConstraints : public TunnelModel {};

TEST_F(TunnelConstraints, ASecondCreateByNameReturnsTheFirst) {
  tarq_interlock_constraint* i = TARQ_interlock_constraint_create(sys, "I");
  tarq_flow_constraint* f = TARQ_flow_constraint_create(sys, "I");  // another kind, another list
  EXPECT_EQ(TARQ_interlock_constraint_create(sys, "I"), i);
  EXPECT_EQ(TARQ_flow_constraint_create(sys, "I"), f);
  tarq_interlock_constraint* j = TARQ_interlock_constraint_create(sys, "J");
  // The repeated create of "I" used up no index, so J comes directly after it.
  EXPECT_EQ(j->index, 1);
  EXPECT_EQ(j->forward_switch_time, 0.0);
  EXPECT_EQ(j->min_open, nullptr);
  EXPECT_EQ(TARQ_find_interlock_constraint(sys, "J"), j);
  // Names are matched with regard to case, and the lookup of an unknown name gives null without
  // creating anything.
  EXPECT_EQ(TARQ_find_interlock_constraint(sys, "j"), nullptr);
  EXPECT_EQ(TARQ_find_flow_constraint(sys, "J"), nullptr);
  EXPECT_EQ(sys.interlock_constraints.size(), 2u);
  EXPECT_EQ(sys.flow_constraints.size(), 1u);
  EXPECT_EQ(handle.FindObject("interlock_constraint", "J"), j) << "filed with the handle";
  EXPECT_EQ(handle.FindObject("flow_constraint", "I"), f);
}

TEST_F(TunnelConstraints, ConnectionsFillTheGroupsByDirectionAndAFlowConstraintTakesNone) {
  tarq_tunnel& t = tunnel("T");
  tarq_tunnel& u = tunnel("U");
  tarq_interlock_constraint& i = *TARQ_interlock_constraint_create(sys, "I");
  tarq_flow_constraint& f = *TARQ_flow_constraint_create(sys, "F");
  EXPECT_TRUE(relate(t, i));
  EXPECT_TRUE(relate(i, u));
  // A flow constraint is refused at either end of a relation, and the group checks below also show
  // that the refusals left nothing behind.
  EXPECT_FALSE(relate(i, f));
  EXPECT_FALSE(relate(f, t));
  EXPECT_FALSE(relate(f, i));
  EXPECT_EQ(i.first_group, (std::vector<tarq_tunnel*>{&t}));
  EXPECT_EQ(i.second_group, (std::vector<tarq_tunnel*>{&u}));
  EXPECT_EQ(u.interlock_constraints, (std::vector<tarq_interlock_constraint*>{&i}));
}

// ---- A network under an interlock ----

// Reservoir A feeds plant P (generators of 30 and 20 m3/s) through the
// gated tunnels T1 and T2 (positions closed and open); the interlock I has
// T1 in its first group and T2 in its second.
class Interlock : public TunnelProgram {
 protected:
  Interlock() {
    tarq_reservoir& a = half_full("A");
    p = &plant("P");
    // The last flow on each turbine curve is the generator's largest discharge. These add up to 50
    // m3/s for the plant, the amount per step behind the constants 50, 80 and 100 in the row
    // tests.
    for (double largest : {30.0, 20.0}) {
      auto curves = std::make_unique<XYN>();
      curves->add(std::make_unique<XY>(std::vector<double>{0.0, largest}, std::vector<double>{0.8, 0.9}, 0, 0, 40.0));
      generator(*p).turb_eff_curves = std::move(curves);
    }
    p->generators.front()->discharge = constant(10.0);
    for (const char* name : {"T1", "T2"}) tunnels.push_back(&gated_tunnel(name, a, *p));
    constraint = TARQ_interlock_constraint_create(sys, "I");
    // Tunnel to constraint puts T1 in the first group; the reversed relation on the next line puts
    // T2 in the second.
    relate(*tunnels[0], *constraint);
    relate(*constraint, *tunnels[1]);
  }

  tarq_reservoir& half_full(const char* name) {
    tarq_reservoir& r = reservoir(name);
    r.start_vol = 5.0;
    return r;
  }
  // A tunnel whose gate is closed or open.
  tarq_tunnel& gated_tunnel(const char* name, tarq_reservoir& from, tarq_plant& to) {
    tarq_tunnel& t = tunnel(name);
    // Position 0 is opening 0 (closed) and position 1 is opening 1, so each tunnel has two
    // positions and the pair has four states.
    t.gate_opening_curve = openings({0.0, 1.0});
    link(from, t);
    link(t, to);
    return t;
  }

  // An empty program with only the columns the rows address: the
  // generators' discharge (except those in `left_out`, given as {step,
  // generator}) and the tunnels' adjustment at every step.
  void bare_program(const std::vector<std::pair<int, int>>& left_out = {}) {
    load();
    fresh_program(sys);
    LpBuilder lp(sys);
    for (int t = 0; t < lp.step_count(); ++t) {
      for (int g = 0; g < 2; ++g) {
        // A pair that is left out gets no column at all, which differs from a column fixed at
        // zero: a lookup for it finds nothing.
        if (std::find(left_out.begin(), left_out.end(), std::pair{t, g}) != left_out.end()) continue;
        // The bound of 50 on each generator is not its largest discharge. A constant summed from
        // these bounds would be 100 per step, so the expected 50 shows that it comes from the
        // turbine curves.
        lp.set_bounds(lp.add(lp_col::kGeneratorSumDischarge, t, 0, p->plant_number, g), 0.0, 50.0);
      }
      for (const tarq_tunnel* tunnel : tunnels) {
        lp.set_bounds(lp.add(lp_col::kTunnelAdjustment, t, 0, tunnel->table_index), -1.0, 1.0);
      }
    }
  }
  // Here i is the step at which the switching window starts. The result is negative when the
  // constraint has no such row, which is how the tests check that a row is absent.
  int interlock_row(LpRowKind<3> kind, int i) { return LpBuilder(sys).find(kind, i, 0, constraint->index); }
  int discharge(int t, int g) { return LpBuilder(sys).find(lp_col::kGeneratorSumDischarge, t, 0, p->plant_number, g); }
  int adjustment(int t, const tarq_tunnel& tunnel) {
    return LpBuilder(sys).find(lp_col::kTunnelAdjustment, t, 0, tunnel.table_index);
  }
  // The state number reads the positions as digits in base two with T1 first: T1 open and T2
  // closed is 1 * 2 + 0 = 2, and both open is 3.
  bool allowed(int first, int second) { return tunnel_network_state_allowed(sys, 0, 0, network(), first * 2 + second); }

  tarq_plant* p = nullptr;
  std::vector<tarq_tunnel*> tunnels;
  tarq_interlock_constraint* constraint = nullptr;
};

TEST_F(Interlock, ForwardRowsStopThePlantOverTheWindowOnceTheFirstGroupOpens) {
  constraint->forward_switch_time = 120.0;  // two hourly steps
  constraint->backward_switch_time = 60.0;
  bare_program();
  TARQ_interlock_lp(sys, 0);
  EXPECT_EQ(lp_check_program(sys), "");
  for (int i = 0; i < 3; ++i) {
    const int r = interlock_row(lp_row::kTunnelInterlockForward, i);
    ASSERT_GE(r, 0) << i;
    EXPECT_EQ(matrix().get_row_sense(r), 'L');
    const int last = i < 2 ? i + 1 : i;  // the last window ends at the horizon
    // The row reads: discharge over the window + M * adjustment <= M. If T1 opens fully, the
    // adjustment is 1 and the discharge must be 0; if it stays put, the limit is M, the most the
    // units can discharge. M is 100 for the windows 0 to 1 and 1 to 2, and 50 for the cut window
    // at step 2.
    const double big_m = 50.0 * (last - i + 1);
    for (int k = 0; k < 3; ++k) {
      for (int g = 0; g < 2; ++g) EXPECT_EQ(coef(r, discharge(k, g)), k >= i && k <= last ? 1.0 : 0.0) << i << k;
    }
    EXPECT_EQ(coef(r, adjustment(i, *tunnels[0])), big_m) << i;
    EXPECT_EQ(matrix().get_rhs(r), big_m) << i;
    // Two discharges per step of the window and one adjustment: 5, 5 and 3 entries. The backward
    // time set above must not add anything to these rows.
    EXPECT_EQ(width(r), 2 * (last - i + 1) + 1) << "nothing else: " << i;
  }
}

TEST_F(Interlock, BackwardRowsWatchTheSecondGroupsFirstTunnel) {
  constraint->backward_switch_time = 60.0;
  bare_program();
  TARQ_interlock_lp(sys, 0);
  const int r = interlock_row(lp_row::kTunnelInterlockBackward, 1);
  ASSERT_GE(r, 0);
  // One step of window gives M = 50, and it sits on T2, the tunnel whose opening starts a backward
  // switch. T1 has no part in this row.
  EXPECT_EQ(coef(r, adjustment(1, *tunnels[1])), 50.0);
  EXPECT_EQ(coef(r, adjustment(1, *tunnels[0])), 0.0);
  EXPECT_EQ(coef(r, discharge(2, 0)), 0.0);
  // The forward switch time was left at 0, and a direction without a switch time gets no rows.
  EXPECT_LT(interlock_row(lp_row::kTunnelInterlockForward, 1), 0);
}

TEST_F(Interlock, AGeneratorOutOfTheProgramAtAStepAddsNothingToTheConstant) {
  constraint->forward_switch_time = 120.0;
  // Generator 1, the one of 20 m3/s, has no column at step 1. The window from step 0 then counts
  // 30 + 20 at step 0 and only 30 at step 1, so M is 80.
  bare_program({{1, 1}});
  TARQ_interlock_lp(sys, 0);
  const int r = interlock_row(lp_row::kTunnelInterlockForward, 0);
  EXPECT_EQ(coef(r, adjustment(0, *tunnels[0])), 50.0 + 30.0);
  EXPECT_EQ(matrix().get_rhs(r), 80.0);
}

TEST_F(Interlock, AnEmptySecondGroupOnlyBoundsTheOpenCount) {
  constraint->second_group.clear();
  // A connection is stored on both sides, so T2's own list has to be emptied along with the group.
  tunnels[1]->interlock_constraints.clear();
  constraint->forward_switch_time = 120.0;
  constraint->max_open = constant(0.0);
  bare_program();
  EXPECT_TRUE(allowed(0, 0)) << "both closed: no group rule";
  // T2 is open here, but it is not in the first group and so does not count towards max_open.
  EXPECT_TRUE(allowed(0, 1));
  EXPECT_FALSE(allowed(1, 0)) << "more first-group tunnels open than max_open";
  TARQ_interlock_lp(sys, 0);
  // The switch time alone is not enough: with no second group there is no switch to time and no
  // row.
  EXPECT_LT(interlock_row(lp_row::kTunnelInterlockForward, 0), 0);
}

TEST_F(Interlock, GroupsInTwoNetworksAreIgnored) {
  tarq_plant& q = plant("Q");
  generator(q).discharge = constant(5.0);
  // V joins reservoir B to plant Q, apart from A and P. The group is assigned directly, without a
  // relation, so the tunnels' own lists stay as they were.
  constraint->second_group = {&gated_tunnel("V", half_full("B"), q)};
  constraint->forward_switch_time = 120.0;
  constraint->max_open = constant(0.0);
  bare_program();
  EXPECT_TRUE(allowed(1, 1)) << "neither the group rule nor max_open applies";
  TARQ_interlock_lp(sys, 0);
  EXPECT_LT(interlock_row(lp_row::kTunnelInterlockForward, 0), 0);
}

// The same rows on the columns the tunnel program itself makes.
TEST_F(Interlock, RowsTakeTheTunnelProgramsOwnAdjustmentColumns) {
  constraint->forward_switch_time = 120.0;
  constraint->backward_switch_time = 120.0;
  load();
  program();
  // The tunnel program has to be built first, because the interlock rows look up its adjustment
  // columns and do not make them.
  build_all();
  TARQ_interlock_lp(sys, 0);
  EXPECT_EQ(lp_check_program(sys), "");
  for (const auto& [kind, opened] : {std::pair{lp_row::kTunnelInterlockForward, tunnels[0]},
                                     std::pair{lp_row::kTunnelInterlockBackward, tunnels[1]}}) {
    const int r = interlock_row(kind, 1);
    ASSERT_GE(r, 0);
    // The window from step 1 covers steps 1 and 2, so M is 2 * 50 = 100, and the row has four
    // discharges and one adjustment.
    EXPECT_EQ(coef(r, col(lp_col::kTunnelAdjustment, 1, 0, opened->table_index)), 100.0);
    EXPECT_EQ(matrix().get_rhs(r), 100.0);
    for (int g = 0; g < 2; ++g) {
      EXPECT_EQ(coef(r, discharge(1, g)), 1.0);
      EXPECT_EQ(coef(r, discharge(2, g)), 1.0);
    }
    EXPECT_EQ(width(r), 5);
  }
}

TEST_F(Interlock, AMissingAdjustmentColumnIsAModelBuildingError) {
  constraint->forward_switch_time = 60.0;
  load();
  fresh_program(sys);
  LpBuilder lp(sys);
  // Step 0 has a discharge column to restrict but no adjustment column for T1. The build must stop
  // with the names of the constraint, tunnel and step.
  lp.add(lp_col::kGeneratorSumDischarge, 0, 0, p->plant_number, 0);
  EXPECT_EQ(thrown_text([&] { TARQ_interlock_lp(sys, 0); }),
            "Interlock constraint I: tunnel T1 has no adjustment column at time step 0");
}

// ---- Switch windows ----

class SwitchWindow : public ::testing::Test {
 protected:
  tarq_lib_system handle;
  // The system takes the handle's address, so the handle must be declared first: members are
  // constructed in this order and destroyed in reverse.
  tarq_sys sys{&handle};
};

// Step lengths count in minutes whatever the axis' unit: a day step is 1440
// minutes, not 1.
TEST_F(SwitchWindow, LengthsCountInMinutesForEveryTimeUnit) {
  // Each case gives the axis, the window's length in minutes and its first step, then the last
  // step expected. Part of a step counts as a whole one: 121 minutes on hourly steps take three,
  // so a window from step 0 ends at step 2.
  const struct {
    int unit;
    int length;
    double minutes;
    int first;
    int last;
  } cases[] = {
      {4, 1, 120.0, 0, 1},    // hours: two steps
      {4, 1, 121.0, 0, 2},    // a minute more reaches into the third
      {4, 1, 60.0, 2, 2},     // one step
      {4, 2, 120.0, 0, 0},    // two-hour steps
      {4, 1, 600.0, 1, 3},    // past the horizon: to the last step
      {3, 30, 120.0, 0, 3},   // 30-minute steps
      {5, 1, 1440.0, 0, 0},   // a day is one day step
      {5, 1, 2880.0, 1, 2},
  };
  for (const auto& c : cases) {
    // The axis has four steps, so 3 is the last index a window can end at.
    sys.time_resolution = uniform_axis(4, c.unit, c.length);
    fresh_program(sys);
    EXPECT_EQ(interlock_window_end(LpBuilder(sys), c.first, c.minutes), c.last)
        << "unit " << c.unit << " length " << c.length << " minutes " << c.minutes;
  }
}

}  // namespace
}  // namespace tarq_test
