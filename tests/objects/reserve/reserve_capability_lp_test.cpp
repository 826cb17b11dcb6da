// Reserve capabilities: creation by name and connect from the capability's
// end, and their program terms on a tiny model of 15-minute steps. Plant 0
// holds generators A (generator 1) and A2 (generator 2), plant 1 the Pelton
// generator B (generator 1, needle combinations N0 and N1) and pump C
// (pump 1). The units' delivery columns and reserve rows are made by hand,
// as the unit builders leave them; the capability rows are read back term by
// term, and one case is solved to the optimum worked out by hand.
#include "core/values/not_given.h"
#include "objects/reserve/reserve_capability_lp.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "api/tarq_lib_system.h"
#include "core/settings/global_settings.h"
#include "include/tarq_lib_interface.h"
#include "lp/lp_build.h"
#include "lp/lp_check.h"
#include "lp/lp_matrix.h"
#include "objects/needle/needle_comb_units.h"
#include "objects/reserve/reserve_capabilities.h"
#include "records/reserve/gen_reserve_capability.h"
#include "records/reserve/needle_comb_reserve_capability.h"
#include "records/reserve/plant_reserve_capability.h"
#include "records/reserve/pump_reserve_capability.h"
#include "records/reserve/reserve_type_names.h"
#include "tests/objects/plugin_solve.h"
#include "tests/objects/production_model.h"
#include "tests/support/fresh_program.h"
#include "tests/support/row_terms.h"

namespace reserve_capability_lp_test {

using tarq_test::expect_row_terms;
using tarq_test::RowTerms;

constexpr double kShortfallCost = 2500.0;  // 10000 per MWh over a quarter hour

// ---- Creation and connect ----

TEST(ReserveCapabilityObjects, EachKindIsFoundByNameOrMadeRegisteredAndAppended) {
  TarqSystem* lib = TarqInit(true, true);
  tarq_sys& sys = *lib->core;
  tarq_pump_reserve_capability* first = TARQ_pump_reserve_capability_create(&sys, "K");
  tarq_pump_reserve_capability* second = TARQ_pump_reserve_capability_create(&sys, "L");
  EXPECT_EQ(TARQ_pump_reserve_capability_create(&sys, "K"), first);
  EXPECT_NE(TARQ_pump_reserve_capability_create(&sys, "k"), first);
  EXPECT_EQ(sys.pump_reserve_capabilities.size(), 3u);
  EXPECT_EQ(second->capability_index, 1);
  EXPECT_EQ(second->reserve_type_name, "not_set");
  EXPECT_EQ(second->reserve_type, -1);
  EXPECT_FALSE(second->is_up);
  EXPECT_EQ(second->schedule, nullptr);
  EXPECT_EQ(lib->FindObject("pump_reserve_capability", "L"), second);
  // The other kinds keep lists of their own; a name may recur across kinds.
  EXPECT_EQ(TARQ_gen_reserve_capability_create(&sys, "K")->capability_index, 0);
  EXPECT_EQ(TARQ_plant_reserve_capability_create(&sys, "K")->capability_index, 0);
  EXPECT_EQ(TARQ_needle_comb_reserve_capability_create(&sys, "K")->capability_index, 0);
  EXPECT_EQ(lib->FindObject("needle_comb_reserve_capability", "K"), sys.needle_comb_reserve_capabilities[0].get());
  TarqFree(lib);
}

// ---- Program terms ----

class ReserveCapabilityRows : public ProductionModel {
 protected:
  ReserveCapabilityRows()
      : p0_(plant("P0")),
        p1_(plant("P1")),
        a_(generator("A")),
        a2_(generator("A2")),
        b_(generator("B")),
        c_(pump("C")) {
    sys.time_resolution->time_unit = 3;  // minutes
    sys.time_resolution->step_lengths.assign(kSteps, 15);
    sys.time_resolution->total_length = 15 * kSteps;
    connect(p0_, a_);
    connect(p0_, a2_);
    connect(p1_, b_);
    connect(p1_, c_);
    for (const char* name : {"N0", "N1"}) connect(b_, needle_comb(name));
    TARQ_build_needle_comb_unit_table(&sys);
    tarq_test::fresh_program(sys);
  }

  // A capability of the kind in its system list, of type k, on `unit`.
  template <typename Capability>
  Capability& capability(OwnedList<Capability>& list, CoreObject& unit, int k) {
    list.push_back(std::make_unique<Capability>("K" + std::to_string(list.size())));
    Capability& made = *list.back();
    made.reserve_type = k;
    made.is_up = k % 2 == 0;
    EXPECT_TRUE(connect(made, unit));
    return made;
  }
  tarq_gen_reserve_capability& gen_capability(tarq_generator& unit, int k) {
    return capability(sys.gen_reserve_capabilities, unit, k);
  }
  tarq_pump_reserve_capability& pump_capability(int k) { return capability(sys.pump_reserve_capabilities, c_, k); }
  tarq_plant_reserve_capability& plant_capability(tarq_plant& unit, int k) {
    return capability(sys.plant_reserve_capabilities, unit, k);
  }

  LpBuilder lp() { return LpBuilder(sys); }
  // Unit columns carry a cost, as their builders give them, so that one in
  // no capability row still passes the program check.
  int priced(int column) {
    lp().set_column(column, 1.0, 100.0, 0.0);
    return column;
  }
  int d_a(int t, int k, const tarq_generator& unit) {
    return priced(lp().add(lp_col::kReserveGeneratorDelivery, t, 0, 0, unit.gen_number - 1, 0, k));
  }
  int d_b(int t, int j, int k) { return priced(lp().add(lp_col::kReserveGeneratorDelivery, t, 0, 1, 0, j, k)); }
  int e_c(int t, int k) { return priced(lp().add(lp_col::kPumpReserveDelivery, t, 0, 1, 0, k)); }
  int on_off(LpColumnKind<4> kind, int t, int p, int unit) { return priced(lp().add(kind, t, 0, p, unit)); }
  // A unit's reserve row as its builder leaves it, over one column.
  template <int N, typename... Index>
  int unit_row(LpRowKind<N> kind, int column, Index... index) {
    const int row = lp().add(kind, index...);
    lp().set_sense(row, 'L');
    lp().set_rhs(row, 100.0);
    lp().add_element(row, column, 1.0);
    return row;
  }

  tarq_plant& p0_;
  tarq_plant& p1_;
  tarq_generator& a_;
  tarq_generator& a2_;
  tarq_generator& b_;
  tarq_pump& c_;
};

// Relations given from the capability's end: its one unit type links both
// ways, any other type is refused and changes nothing.
TEST_F(ReserveCapabilityRows, ACapabilityTakesItsOwnUnitTypeOnly) {
  tarq_gen_reserve_capability gen("KG");
  tarq_pump_reserve_capability pump("KU");
  tarq_plant_reserve_capability plant("KP");
  tarq_needle_comb_reserve_capability needle("KN");
  tarq_needle_comb& n0 = *b_.needle_combs[0];
  EXPECT_FALSE(connect(gen, c_));
  EXPECT_FALSE(connect(pump, a_));
  EXPECT_FALSE(connect(plant, a_));
  EXPECT_FALSE(connect(needle, b_));
  EXPECT_EQ(gen.unit, nullptr);
  EXPECT_EQ(pump.unit, nullptr);
  EXPECT_EQ(plant.plant, nullptr);
  EXPECT_EQ(needle.needle_comb, nullptr);
  EXPECT_TRUE(c_.reserve_capabilities.empty() && a_.reserve_capabilities.empty() && b_.reserve_capabilities.empty());

  EXPECT_TRUE(connect(gen, a_));
  EXPECT_TRUE(connect(pump, c_));
  EXPECT_TRUE(connect(plant, p0_));
  EXPECT_TRUE(connect(needle, n0));
  EXPECT_EQ(gen.unit, &a_);
  EXPECT_EQ(a_.reserve_capabilities, std::vector<tarq_gen_reserve_capability*>{&gen});
  EXPECT_EQ(pump.unit, &c_);
  EXPECT_EQ(c_.reserve_capabilities, std::vector<tarq_pump_reserve_capability*>{&pump});
  EXPECT_EQ(plant.plant, &p0_);
  EXPECT_EQ(p0_.reserve_capabilities, std::vector<tarq_plant_reserve_capability*>{&plant});
  EXPECT_EQ(needle.needle_comb, &n0);
  EXPECT_EQ(n0.reserve_capabilities, std::vector<tarq_needle_comb_reserve_capability*>{&needle});
}

// A generator capability's schedule sums B's two needle combinations; the
// generator's own schedule row, a later capability of the type, a step
// without a schedule or without deliveries add nothing.
TEST_F(ReserveCapabilityRows, AGeneratorScheduleFixesItsDeliveriesWhereNoScheduleStandsYet) {
  gen_capability(b_, kFcrNUp).schedule = series({5.0, 5.0, kValueNotGiven, 5.0});
  gen_capability(b_, kFcrNUp).schedule = series({9.0, 9.0, 9.0, kValueNotGiven});
  const int db0 = d_b(0, 0, kFcrNUp), db1 = d_b(0, 1, kFcrNUp);
  const int own = unit_row(lp_row::kReserveGeneratorSchedule, d_b(1, 0, kFcrNUp), 1, 0, 1, 0, kFcrNUp);
  const int db_2 = d_b(2, 0, kFcrNUp);
  TARQ_gen_reserve_capability_schedule_rows(sys, b_, 0);

  const int shortfall = lp().find(lp_col::kReserveSchedulePenalty, 0, 0, 1, 7, 0, kFcrNUp);
  expect_row_terms(sys, lp().find(lp_row::kReserveGeneratorSchedule, 0, 0, 1, 0, kFcrNUp), 'E', 5.0,
                   {{db0, 1.0}, {db1, 1.0}, {shortfall, 1.0}}, 0.0);
  EXPECT_DOUBLE_EQ(lp().get_cost(shortfall), kShortfallCost);
  EXPECT_EQ(lp().get_ub(shortfall), kLpInfinity);
  expect_row_terms(sys, own, 'L', 100.0, {{lp().find(lp_col::kReserveGeneratorDelivery, 1, 0, 1, 0, 0, kFcrNUp), 1.0}},
                   0.0);
  EXPECT_LT(lp().find(lp_col::kReserveSchedulePenalty, 1, 0, 1, 7, 0, kFcrNUp), 0);
  // Where the earlier capability's schedule is not given the later one's
  // holds.
  expect_row_terms(sys, lp().find(lp_row::kReserveGeneratorSchedule, 2, 0, 1, 0, kFcrNUp), 'E', 9.0,
                   {{db_2, 1.0}, {lp().find(lp_col::kReserveSchedulePenalty, 2, 0, 1, 7, 0, kFcrNUp), 1.0}}, 0.0);
  for (int t = 3; t < kSteps; ++t) EXPECT_LT(lp().find(lp_row::kReserveGeneratorSchedule, t, 0, 1, 0, kFcrNUp), 0);
  EXPECT_EQ(lp_check_program(sys), "");
}

TEST_F(ReserveCapabilityRows, APumpScheduleFixesItsDeliveryWhereNoScheduleStandsYet) {
  pump_capability(kFrrUp).schedule = series({5.0, kValueNotGiven});
  pump_capability(kFrrUp).schedule = series({9.0, 9.0, kValueNotGiven});
  const int e0 = e_c(0, kFrrUp), e1 = e_c(1, kFrrUp);
  e_c(2, kFrrUp);
  TARQ_pump_reserve_capability_schedule_rows(sys, c_, 0);
  const int shortfall = lp().find(lp_col::kReserveSchedulePenalty, 0, 0, 1, 10, 0, kFrrUp);
  expect_row_terms(sys, lp().find(lp_row::kPumpReserveSchedule, 0, 0, 1, 0, kFrrUp), 'E', 5.0,
                   {{e0, 1.0}, {shortfall, 1.0}}, 0.0);
  EXPECT_DOUBLE_EQ(lp().get_cost(shortfall), kShortfallCost);
  expect_row_terms(sys, lp().find(lp_row::kPumpReserveSchedule, 1, 0, 1, 0, kFrrUp), 'E', 9.0,
                   {{e1, 1.0}, {lp().find(lp_col::kReserveSchedulePenalty, 1, 0, 1, 10, 0, kFrrUp), 1.0}}, 0.0);
  EXPECT_LT(lp().find(lp_row::kPumpReserveSchedule, 2, 0, 1, 0, kFrrUp), 0);
  EXPECT_EQ(lp_check_program(sys), "");
}

// Two plant capabilities of one type with a schedule at the same step: the
// earlier one's row stands, the later one adds nothing.
TEST_F(ReserveCapabilityRows, APlantScheduleSumsEveryDeliveryOfItsTypeAndTheEarlierCapabilityStands) {
  plant_capability(p1_, kFcrNUp).schedule = series({6.0});
  plant_capability(p1_, kFcrNUp).schedule = series({9.0});
  const int db0 = d_b(0, 0, kFcrNUp), db1 = d_b(0, 1, kFcrNUp), ec = e_c(0, kFcrNUp);
  d_a(0, kFcrNUp, a_);  // plant 0's
  d_b(0, 0, kFrrUp);    // another type
  TARQ_plant_reserve_capability_schedule_rows(sys, p1_, 0);
  const int shortfall = lp().find(lp_col::kReservePlantSchedulePenalty, 0, 0, 1, kFcrNUp);
  expect_row_terms(sys, lp().find(lp_row::kReservePlantSchedule, 0, 0, 1, kFcrNUp), 'E', 6.0,
                   {{db0, 1.0}, {db1, 1.0}, {ec, 1.0}, {shortfall, 1.0}}, 0.0);
  EXPECT_DOUBLE_EQ(lp().get_cost(shortfall), kShortfallCost);
  EXPECT_LT(lp().find(lp_row::kReservePlantSchedule, 1, 0, 1, kFcrNUp), 0);
  EXPECT_EQ(lp_check_program(sys), "");
}

// FCR_N_UP extended to 110 MW over a maximum of 100: d = 10. Step 0 has the
// unit's on-off column and its RR_UP maximum row, step 1 neither; at step 2
// the extended limit is not beyond the maximum, at step 3 the unit's own
// limits made the extra column already. RR_UP needs its maximum row.
TEST_F(ReserveCapabilityRows, AGeneratorsExtendedLimitRelaxesItsUpRowsByAtMostTheRoomBeyondItsMaximum) {
  a_.max_prod_individual = series({100.0});
  gen_capability(a_, kFcrNUp).p_extended = series({110.0, 110.0, 100.0, 110.0, kValueNotGiven});
  gen_capability(a_, kRrUp).p_extended = series({120.0});
  const auto up_row = [&](int t, int column) {
    return unit_row(lp_row::kReserveGenerator, column, t, 0, 0, 0, 0, kLpUp);
  };
  const int d0 = d_a(0, kFcrNUp, a_), rr0 = d_a(0, kRrUp, a_);
  const int side0 = up_row(0, d0);
  const int rr_max = unit_row(lp_row::kReserveGeneratorRrUpMax, rr0, 0, 0, 0, 0, 0);
  const int on = on_off(lp_col::kGenOnOff, 0, 0, 0);
  const int d1 = d_a(1, kFcrNUp, a_);
  d_a(1, kRrUp, a_);
  const int side1 = up_row(1, d1);
  for (int t = 2; t < 5; ++t) up_row(t, d_a(t, kFcrNUp, a_));
  priced(lp().add(lp_col::kReserveGeneratorExtra, 3, 0, 0, 0, 0, kFcrNUp));
  TARQ_gen_reserve_capability_extended_rows(sys, p0_, a_, 0);

  const int x0 = lp().find(lp_col::kReserveGeneratorExtra, 0, 0, 0, 0, 0, kFcrNUp);
  const int x_rr = lp().find(lp_col::kReserveGeneratorExtra, 0, 0, 0, 0, 0, kRrUp);
  EXPECT_EQ(lp().get_ub(x0), kLpInfinity);
  EXPECT_EQ(lp().get_cost(x0), 0.0);
  expect_row_terms(sys, side0, 'L', 100.0, {{d0, 1.0}, {x0, -1.0}}, 0.0);
  expect_row_terms(sys, rr_max, 'L', 100.0, {{rr0, 1.0}, {x0, -1.0}, {x_rr, -1.0}}, 0.0);
  expect_row_terms(sys, lp().find(lp_row::kReserveGeneratorExtraLimit, 0, 0, 0, 0, 0, kFcrNUp), 'L', 0.0,
                   {{x0, 1.0}, {on, -10.0}}, 1e-12);
  expect_row_terms(sys, lp().find(lp_row::kReserveGeneratorExtraCommitment, 0, 0, 0, 0, 0, kFcrNUp), 'L', 0.0,
                   {{x0, 1.0}, {d0, -1.0}}, 0.0);
  expect_row_terms(sys, lp().find(lp_row::kReserveGeneratorExtraLimit, 0, 0, 0, 0, 0, kRrUp), 'L', 0.0,
                   {{x_rr, 1.0}, {on, -20.0}}, 1e-12);

  const int x1 = lp().find(lp_col::kReserveGeneratorExtra, 1, 0, 0, 0, 0, kFcrNUp);
  expect_row_terms(sys, side1, 'L', 100.0, {{d1, 1.0}, {x1, -1.0}}, 0.0);
  expect_row_terms(sys, lp().find(lp_row::kReserveGeneratorExtraLimit, 1, 0, 0, 0, 0, kFcrNUp), 'L', 10.0, {{x1, 1.0}},
                   0.0);
  EXPECT_LT(lp().find(lp_col::kReserveGeneratorExtra, 1, 0, 0, 0, 0, kRrUp), 0);
  for (int t = 2; t < 5; ++t) EXPECT_LT(lp().find(lp_row::kReserveGeneratorExtraLimit, t, 0, 0, 0, 0, kFcrNUp), 0) << t;
  EXPECT_EQ(lp_check_program(sys), "");
}

// FRR_UP extended down to 2 MW of consumption with "min_cons" 5: d = 3.
// RR_DOWN beyond "max_cons" needs the pump's RR_DOWN maximum row (step 1),
// which its extra enters in place of the pump's down row.
TEST_F(ReserveCapabilityRows, APumpsExtendedLimitRelaxesItsRowsByAtMostTheRoomBelowItsLeastConsumption) {
  c_.min_cons = series({5.0});
  c_.max_cons = series({20.0});
  pump_capability(kFrrUp).p_extended = series({2.0});
  pump_capability(kRrDown).p_extended = series({25.0});
  const int e0 = e_c(0, kFrrUp), rr0 = e_c(0, kRrDown), rr1 = e_c(1, kRrDown);
  const int up0 = unit_row(lp_row::kReservePump, e0, 0, 0, 1, 0, kLpUp);
  unit_row(lp_row::kReservePump, rr0, 0, 0, 1, 0, kLpDown);
  const int down1 = unit_row(lp_row::kReservePump, rr1, 1, 0, 1, 0, kLpDown);
  const int rr_max = unit_row(lp_row::kReservePumpRrDownMax, rr1, 1, 0, 1, 0);
  const int on = on_off(lp_col::kPumpOnOff, 0, 1, 0);
  TARQ_pump_reserve_capability_extended_rows(sys, p1_, c_, 0);

  const int x = lp().find(lp_col::kPumpReserveExtra, 0, 0, 1, 0, kFrrUp);
  expect_row_terms(sys, up0, 'L', 100.0, {{e0, 1.0}, {x, -1.0}}, 0.0);
  expect_row_terms(sys, lp().find(lp_row::kReservePumpExtraLimit, 0, 0, 1, 0, kFrrUp), 'L', 0.0, {{x, 1.0}, {on, -3.0}},
                   1e-12);
  expect_row_terms(sys, lp().find(lp_row::kReservePumpExtraCommitment, 0, 0, 1, 0, kFrrUp), 'L', 0.0,
                   {{x, 1.0}, {e0, -1.0}}, 0.0);
  EXPECT_LT(lp().find(lp_col::kPumpReserveExtra, 0, 0, 1, 0, kRrDown), 0);
  const int x_rr = lp().find(lp_col::kPumpReserveExtra, 1, 0, 1, 0, kRrDown);
  expect_row_terms(sys, rr_max, 'L', 100.0, {{rr1, 1.0}, {x_rr, -1.0}}, 0.0);
  expect_row_terms(sys, down1, 'L', 100.0, {{rr1, 1.0}}, 0.0);
  expect_row_terms(sys, lp().find(lp_row::kReservePumpExtraLimit, 1, 0, 1, 0, kRrDown), 'L', 5.0, {{x_rr, 1.0}}, 0.0);
  EXPECT_EQ(lp_check_program(sys), "");
}

// A generator's RR_DOWN stop leaves its tie row of the type (the part taken
// down to zero at most the delivery) without an extra column: an RR_DOWN
// extended limit joins that row instead of making it a second time.
TEST_F(ReserveCapabilityRows, AnRrDownExtraJoinsTheTieTheUnitsStopMade) {
  a_.min_prod_individual = series({20.0});
  gen_capability(a_, kRrDown).p_extended = series({15.0});
  const int d = d_a(0, kRrDown, a_);
  unit_row(lp_row::kReserveGenerator, d, 0, 0, 0, 0, 0, kLpDown);
  const int to_zero = priced(lp().add(lp_col::kReserveGeneratorRrDownToZero, 0, 0, 0, 0, 0));
  const int tie = unit_row(lp_row::kReserveGeneratorExtraCommitment, to_zero, 0, 0, 0, 0, 0, kRrDown);
  lp().set_rhs(tie, 0.0);
  lp().add_element(tie, d, -1.0);
  TARQ_gen_reserve_capability_extended_rows(sys, p0_, a_, 0);
  const int x = lp().find(lp_col::kReserveGeneratorExtra, 0, 0, 0, 0, 0, kRrDown);
  expect_row_terms(sys, tie, 'L', 0.0, {{to_zero, 1.0}, {d, -1.0}, {x, 1.0}}, 0.0);
  expect_row_terms(sys, lp().find(lp_row::kReserveGeneratorExtraLimit, 0, 0, 0, 0, 0, kRrDown), 'L', 5.0, {{x, 1.0}},
                   0.0);
  EXPECT_EQ(lp_check_program(sys), "");
}

// Plant 0's generators extend FCR_N_UP to 110 MW each over maxima of 100;
// the plant's extended limit of 230 leaves 30 over their 200, one of 190
// nothing. Plant 1's pump extends FRR_UP to 2 MW below "min_cons" 5; the
// plant's limit of 4 leaves 1 MW below. A second plant capability of a
// type with the same limit leaves the earlier one's row standing.
TEST_F(ReserveCapabilityRows, APlantsExtendedLimitHoldsItsUnitsExtrasAndTheEarlierCapabilityStands) {
  for (tarq_generator* unit : {&a_, &a2_}) {
    unit->max_prod_individual = series({100.0});
    gen_capability(*unit, kFcrNUp).p_extended = series({110.0});
    for (int t = 0; t < 2; ++t) {
      unit_row(lp_row::kReserveGenerator, d_a(t, kFcrNUp, *unit), t, 0, 0, unit->gen_number - 1, 0, kLpUp);
    }
  }
  plant_capability(p0_, kFcrNUp).p_gen_extended = series({230.0, 190.0});
  plant_capability(p0_, kFcrNUp).p_gen_extended = series({500.0});
  c_.min_cons = series({5.0});
  c_.max_cons = series({20.0});
  pump_capability(kFrrUp).p_extended = series({2.0});
  unit_row(lp_row::kReservePump, e_c(0, kFrrUp), 0, 0, 1, 0, kLpUp);
  plant_capability(p1_, kFrrUp).p_pump_extended = series({4.0});
  plant_capability(p1_, kFrrUp).p_pump_extended = series({0.0});
  TARQ_reserve_capability_build_lp(sys, 0);

  for (const auto& [t, rhs] : {std::pair{0, 30.0}, std::pair{1, 0.0}}) {
    const RowTerms extras{{lp().find(lp_col::kReserveGeneratorExtra, t, 0, 0, 0, 0, kFcrNUp), 1.0},
                          {lp().find(lp_col::kReserveGeneratorExtra, t, 0, 0, 1, 0, kFcrNUp), 1.0}};
    expect_row_terms(sys, lp().find(lp_row::kReservePlantExtraLimit, t, 0, 0, 7, kFcrNUp), 'L', rhs, extras, 0.0);
  }
  expect_row_terms(sys, lp().find(lp_row::kReservePlantExtraLimit, 0, 0, 1, 10, kFrrUp), 'L', 1.0,
                   {{lp().find(lp_col::kPumpReserveExtra, 0, 0, 1, 0, kFrrUp), 1.0}}, 0.0);
  EXPECT_LT(lp().find(lp_row::kReservePlantExtraLimit, 1, 0, 1, 10, kFrrUp), 0);
  EXPECT_EQ(lp_check_program(sys), "");
}

// N1's capability replaces B's extended limit for combination 1 only, and
// only once B has a capability of its own: a model whose capabilities are
// all on needle combinations builds nothing.
TEST_F(ReserveCapabilityRows, ANeedleCombinationsExtendedLimitCountsThroughItsGeneratorsCapability) {
  for (tarq_needle_comb* needle : b_.needle_combs) needle->max_prod = series({50.0});
  capability(sys.needle_comb_reserve_capabilities, *b_.needle_combs[1], kFcrNUp).p_extended = series({70.0});
  int on[2];
  for (int j = 0; j < 2; ++j) {
    unit_row(lp_row::kReserveGenerator, d_b(0, j, kFcrNUp), 0, 0, 1, 0, j, kLpUp);
    on[j] = on_off(lp_col::kGenOnOff, 0, 1, TARQ_needle_comb_unit_index(&sys, 1, 0, j));
  }
  TARQ_reserve_capability_build_lp(sys, 0);
  EXPECT_TRUE(lp().query(lp_col::kReserveGeneratorExtra, kLpAny, 0, kLpAny, kLpAny, kLpAny, kLpAny).empty());

  gen_capability(b_, kFcrNUp).p_extended = series({60.0});
  TARQ_reserve_capability_build_lp(sys, 0);
  for (const auto& [j, room] : {std::pair{0, 10.0}, std::pair{1, 20.0}}) {
    const int x = lp().find(lp_col::kReserveGeneratorExtra, 0, 0, 1, 0, j, kFcrNUp);
    expect_row_terms(sys, lp().find(lp_row::kReserveGeneratorExtraLimit, 0, 0, 1, 0, j, kFcrNUp), 'L', 0.0,
                     {{x, 1.0}, {on[j], -room}}, 1e-12);
  }
  EXPECT_EQ(lp_check_program(sys), "");
}

// Generator S (plant 0, generator 1) kept out of its plant's unit list, so
// that the solve writes nothing back into units: production P and FCR_N_UP
// delivery D share its 100 MW without a commitment column (P + D - X <=
// 100), P earns 30 per MWh (-7.5 over the quarter hour), a capability's
// schedule holds D at 15 (shortfall 2500 per MW). Extended to 110 MW, X <=
// 10 and X <= D: D = 15, X = 10, P = 95, objective -712.5. Not beyond the
// maximum (100): no extra, P = 85, objective -637.5.
class ReserveCapabilitySolved : public ProductionModel {
 protected:
  ReserveCapabilitySolved() {
    sys.time_resolution->time_unit = 3;  // minutes
    sys.time_resolution->step_lengths.assign(kSteps, 15);
    sys.time_resolution->total_length = 15 * kSteps;
    unit_.plant_number = 0;
    unit_.gen_number = 1;
    unit_.max_prod_individual = series({100.0});
  }

  tarq_generator unit_{"S"};
  tarq_plant& plant_ = plant("P");
};

TEST_F(ReserveCapabilitySolved, AnExtendedLimitFreesProductionBesideTheScheduledReserve) {
  struct Case {
    double extended;
    double production;
    double extra;
    double objective;
  };
  for (const Case c : {Case{110.0, 95.0, 10.0, -712.5}, Case{100.0, 85.0, 0.0, -637.5}}) {
    SCOPED_TRACE(c.extended);
    tarq_test::fresh_program(sys);
    tarq_gen_reserve_capability capability("K");
    capability.reserve_type = kFcrNUp;
    capability.is_up = true;
    capability.p_extended = series({c.extended, kValueNotGiven});
    capability.schedule = series({15.0, kValueNotGiven});
    unit_.reserve_capabilities = {&capability};
    LpBuilder lp(sys);
    const int d = lp.add(lp_col::kReserveGeneratorDelivery, 0, 0, 0, 0, 0, kFcrNUp);
    lp.set_column(d, 0.0, 20.0, 0.0);
    const int p = lp.add(lp_col::kGeneratorProduction, 0, 0, 0, 0);
    lp.set_column(p, -7.5, 100.0, 0.0);
    const int up = lp.add(lp_row::kReserveGenerator, 0, 0, 0, 0, 0, kLpUp);
    lp.set_sense(up, 'L');
    lp.set_rhs(up, 100.0);
    lp.add_element(up, p, 1.0);
    lp.add_element(up, d, 1.0);
    TARQ_gen_reserve_capability_schedule_rows(sys, unit_, 0);
    TARQ_gen_reserve_capability_extended_rows(sys, plant_, unit_, 0);
    EXPECT_EQ(lp_check_program(sys), "");
    ASSERT_LE(tarq_test::solve_by_plugin(sys), 3);
    EXPECT_NEAR(tarq_test::solved(sys, d), 15.0, 1e-6);
    EXPECT_NEAR(tarq_test::solved(sys, p), c.production, 1e-6);
    const int x = lp.find(lp_col::kReserveGeneratorExtra, 0, 0, 0, 0, 0, kFcrNUp);
    EXPECT_NEAR(x >= 0 ? tarq_test::solved(sys, x) : 0.0, c.extra, 1e-6);
    EXPECT_NEAR(sys.lp_problem->objective_value, c.objective, 1e-6);
  }
  unit_.reserve_capabilities.clear();
}

}  // namespace reserve_capability_lp_test
