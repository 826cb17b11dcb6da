// Small models solved through the run driver and the real solver plug-in,
// with optima worked out by hand: a busbar's load bought from the market
// connected to it, a reservoir whose end volume fills the segments of its
// water-value curve in order, and a reservoir without outlet storing its
// inflow through its own builder, and a plant between two reservoirs whose
// generator runs on its final PQ curve; production blocks hold its production
// equal within each block. Rivers carry water between two reservoirs, over
// the crest of their bed, through a gate the plan moves, by delta-head curves
// and over a submerged weir. Tunnels: a tunnel carries the plant's discharge,
// a gated tunnel's state is chosen against its adjustment cost, a tunnel's
// flow limit holds the plant behind it, and an interlock keeps the plant
// stopped after a switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "api/tarq_lib_system.h"
#include "core/lp_catalogue.h"
#include "core/settings/global_settings.h"
#include "core/settings/solver_records.h"
#include "core/tarq_sys.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "include/tarq_lib_interface.h"
#include "lp/lp_build.h"
#include "lp/lp_matrix.h"
#include "objects/generator/unit_production.h"
#include "objects/river/river_hydraulics.h"
#include "records/commitment/commit_group.h"
#include "records/gate/gate.h"
#include "records/generator/generator.h"
#include "records/market/market.h"
#include "records/object_ranges.h"
#include "records/plant/plant.h"
#include "records/power_system/busbar.h"
#include "records/reservoir/reservoir.h"
#include "records/river/river.h"
#include "records/tunnel/interlock_constraint.h"
#include "records/tunnel/tunnel.h"
#include "run/run_capabilities.h"
#include "run/run_driver.h"
#include "tests/objects/market_fixture.h"
#include "tests/support/catalogue_entry.h"
#include "tests/support/plugin_run.h"
#include "tests/support/temp_dir.h"
#include "tests/support/watercourse_fixture.h"

namespace {

using tarq_test::series_of;

class Solved : public testing::Test {
 protected:
  void SetUp() override {
    tarq_test::prepare_plugin_run(sys(), 3);
  }
  void TearDown() override {
    TARQ_remove_run_builders();
    TarqFree(lib);
  }
  // A new handle for the next case of a table, ready for runs over `steps`
  // hourly steps.
  void restart(int steps) {
    TARQ_remove_run_builders();
    TarqFree(lib);
    lib = TarqInit(true, true);
    tarq_test::prepare_plugin_run(sys(), steps);
  }
  tarq_sys* sys() const { return lib->core.get(); }
  template <typename T>
  T& create(const char* type, const char* name) {
    const auto index = lib->CreateObject(type, name);
    EXPECT_TRUE(index.has_value()) << type;
    return *static_cast<T*>(lib->FindObject(type, name));
  }
  // Water (or power) flows from the object `from` to `to`.
  void relate(const char* from_type, const char* from, const char* to_type, const char* to) {
    const auto index = [&](const char* type, const char* name) {
      return *lib->FindObjectIndex(*lib->FindObjectTypeIndex(type), name);
    };
    ASSERT_EQ(lib->AddStandardRelation(index(from_type, from), index(to_type, to)), 1) << from << " " << to;
  }
  // The number of the column (or row) of a kind and tuple in the program
  // of the last iteration; -1 when none was made.
  int recorded(bool is_var, int kind, const std::vector<int>& tuple) const {
    return tarq_test::catalogue_number(*sys(), is_var, kind, tuple);
  }
  // A reservoir of `max_vol` Mm3 between the levels 0 and 10 m, as model
  // testing asks a reservoir to describe itself.
  static void give_levels(tarq_reservoir& reservoir, double max_vol) {
    reservoir.max_vol = max_vol;
    reservoir.lrl = 0.0;
    reservoir.hrl = 10.0;
    reservoir.vol_head =
        std::make_unique<XY>(std::vector<double>{0.0, max_vol}, std::vector<double>{0.0, 10.0}, 101, 102);
  }
  // A reservoir flat at `level` m (10 Mm3 over 1 cm: its level hardly moves)
  // holding `start` Mm3, its end water worth `water_value` per Mm3.
  static void flat(tarq_reservoir& reservoir, double level, double start, double water_value) {
    reservoir.max_vol = 10.0;
    reservoir.lrl = level;
    reservoir.hrl = level + 0.01;
    reservoir.vol_head =
        std::make_unique<XY>(std::vector<double>{0.0, 10.0}, std::vector<double>{level, level + 0.01}, 101, 102);
    reservoir.start_vol = start;
    reservoir.water_value_input = tarq_test::curves_of({{{0.0, water_value}}});
  }
  // A tunnel from `start` m down to `end` m with the loss factor given.
  tarq_tunnel& tunnel(const char* name, double start, double end, double loss_factor) {
    tarq_tunnel& made = create<tarq_tunnel>("tunnel", name);
    made.start_height = start;
    made.end_height = end;
    made.loss_factor = loss_factor;
    return made;
  }
  // Gate positions 0 (closed) and 1 (open).
  static std::unique_ptr<XY> closed_or_open() {
    return std::make_unique<XY>(std::vector<double>{0.0, 1.0}, std::vector<double>{0.0, 1.0}, 0, 0);
  }
  // Reservoirs "Upper" (flat at `head` m, 5 Mm3 at the start, worth just
  // below the market price of the plant's production) and "Lower" (flat at
  // 0 m) with plant "P" between them, whose generator "G" sells to market
  // "M" at 100; returns the generator. With `tunnels` P takes its water
  // from Upper through each of them, side by side.
  tarq_generator& one_generator_plant(double head, const std::vector<const char*>& tunnels = {}) {
    tarq_reservoir& upper = create<tarq_reservoir>("reservoir", "Upper");
    tarq_reservoir& lower = create<tarq_reservoir>("reservoir", "Lower");
    create<tarq_plant>("plant", "P").penstock_loss = {0.0};  // one penstock, the unit's
    tarq_generator& unit = create<tarq_generator>("generator", "G");
    unit.penstock = 1;
    TARQ_MULTI_MARKET& market = create<TARQ_MULTI_MARKET>("market", "M");
    for (const char* name : tunnels) {
      tunnel(name, head - 20.0, head - 30.0, 0.001);
      relate("reservoir", "Upper", "tunnel", name);
      relate("tunnel", name, "plant", "P");
    }
    if (tunnels.empty()) relate("reservoir", "Upper", "plant", "P");
    relate("plant", "P", "reservoir", "Lower");
    relate("plant", "P", "generator", "G");
    flat(upper, head, 5.0, 85.0 * head / 100.0 / 0.0036);
    flat(lower, 0.0, 0.0, 0.0);
    unit.turb_eff_curves = std::make_unique<XYN>();
    unit.turb_eff_curves->add(
        std::make_unique<XY>(std::vector<double>{10, 20, 30}, std::vector<double>{80, 90, 85}, 108, 103, 100));
    unit.gen_eff_curve = std::make_unique<XY>(std::vector<double>{0, 50}, std::vector<double>{98, 98}, 104, 103);
    unit.p_min = 1.0;
    unit.p_max = 0.3 * head;
    unit.p_nom = unit.p_max;
    market.sale_price = series_of(std::vector<double>(static_cast<std::size_t>(sys()->time_resolution->step_count), 100.0));
    return unit;
  }
  tarq_tunnel& tunnel_named(const char* name) { return *static_cast<tarq_tunnel*>(lib->FindObject("tunnel", name)); }
  // The solution value of the column of a kind and tuple; the test fails
  // when the program has no such column.
  double solved(int kind, const std::vector<int>& tuple) const {
    const int column = recorded(true, kind, tuple);
    EXPECT_GE(column, 0) << kind;
    return column < 0 ? 0.0 : solution(column);
  }
  bool run() { return TARQ_optimize(sys(), 0, 0, 0, 1); }
  double objective() const { return sys()->lp_problem->objective_value; }
  double solution(int column) const { return sys()->lp_problem->solution[static_cast<std::size_t>(column)]; }

  tarq_test::TempDir dir;
  tarq_test::ScopedCwd cwd{dir.path()};
  TarqSystem* lib = TarqInit(true, true);
};

// 10 MW at the busbar in each of three hourly steps, bought at 30 per MWh.
TEST_F(Solved, BusbarLoadBoughtFromItsMarket) {
  tarq_busbar& busbar = create<tarq_busbar>("busbar", "B");
  TARQ_MULTI_MARKET& market = create<TARQ_MULTI_MARKET>("market", "M");
  busbar.load = series_of({10.0, 10.0, 10.0});
  market.buy_price = series_of({30.0, 30.0, 30.0});
  ASSERT_EQ(lib->AddStandardRelation(*lib->FindObjectIndex(*lib->FindObjectTypeIndex("market"), "M"),
                                     *lib->FindObjectIndex(*lib->FindObjectTypeIndex("busbar"), "B")),
            1);
  ASSERT_EQ(market.busbar, &busbar);
  ASSERT_TRUE(run());
  EXPECT_EQ(market.market_kind, 0);  // resolved by the model preparation
  EXPECT_DOUBLE_EQ(objective(), 900.0);
  // The busbar stage makes the three balances with their excess and deficit
  // columns (0 to 5); the market stage a buy column per step (6 to 8).
  for (int t = 0; t < 3; ++t) {
    EXPECT_DOUBLE_EQ(solution(6 + t), 10.0) << t;
    EXPECT_DOUBLE_EQ(solution(2 * t), 0.0) << t;
    EXPECT_DOUBLE_EQ(solution(2 * t + 1), 0.0) << t;
  }
}

// The storage of every step in its balance (out of it into the next, or the
// end balance after the last step), bounded by "max_vol".
int stand_in_reservoirs(const LpBuildCall& call) {
  LpBuilder lp(*call.system);
  const int t = call.step;
  const int s = call.scenario;
  for (const auto& [r, record, reservoir] : entries_of<const tarq_reservoir>(call.system->object_tables.reservoirs)) {
    const int storage = lp.find_or_add(lp_col::kReservoirStorage, t, s, r);
    lp.set_bounds(storage, 0.0, reservoir.max_vol);
    lp.add_element(lp.find(lp_row::kReservoirStorage, t, s, r), storage, 1.0);
    const int next = t + 1 < lp.step_count() ? lp.find(lp_row::kReservoirStorage, t + 1, s, r)
                                             : lp.find(lp_row::kReservoirEndBalance, s, r);
    lp.add_element(next, storage, -1.0);
  }
  return 0;
}

// 10 m3/s for three hours fills 0.108 Mm3. Water values 50 up to 0.05 Mm3,
// 30 up to 0.1 and 10 beyond: the end volume fills the first two segments
// and 0.008 of the last, worth 0.05 x 50 + 0.05 x 30 + 0.008 x 10.
TEST_F(Solved, EndVolumeFillsTheWaterValueSegmentsInOrder) {
  TARQ_install_run_builder("The reservoir LP", stand_in_reservoirs);
  sys()->settings->disable_rsv_penalties = 1;
  tarq_reservoir& reservoir = create<tarq_reservoir>("reservoir", "R");
  give_levels(reservoir, 1.0);
  reservoir.inflow = series_of({10.0, 10.0, 10.0});
  reservoir.water_value_input = tarq_test::curves_of({{{0.0, 50.0}, {0.05, 30.0}, {0.1, 10.0}}});
  ASSERT_TRUE(run());
  EXPECT_NEAR(objective(), -(0.05 * 50.0 + 0.05 * 30.0 + 0.008 * 10.0), 1e-9);
}

// A reservoir with 10 m3/s inflow and no outlet, built by the reservoir's own
// builder: the storage of each hourly step rises by 10 x 1 h x 0.0036 Mm3
// while it stays below "max_vol", and the water value keeps it.
TEST_F(Solved, ReservoirWithoutOutletStoresItsInflow) {
  tarq_reservoir& reservoir = create<tarq_reservoir>("reservoir", "R");
  give_levels(reservoir, 1.0);
  reservoir.inflow = series_of({10.0, 10.0, 10.0});
  reservoir.water_value_input = tarq_test::curves_of({{{0.0, 20.0}}});
  ASSERT_TRUE(run());
  // The default busbar's balances come first with their excess and deficit
  // columns (0 to 5), then the storage of each step (6 to 8) and the end
  // volume (9).
  for (int t = 0; t < 3; ++t) EXPECT_NEAR(solution(6 + t), 0.036 * (t + 1), 1e-9) << t;
  EXPECT_NEAR(solution(9), 0.108, 1e-9);
  EXPECT_NEAR(objective(), -0.108 * 20.0, 1e-9);
}

// A plant with one generator between two reservoirs sells to one energy
// market at 100 with binary commitment. Water left in the upper reservoir is
// worth 85 x H / 100 per m3/s and hour at head H, between the marginal
// production of the final curve below and above its best-efficiency point
// (20 m3/s), so the unit runs there. At each head of the table (the upper
// reservoir's level over the lower one's) the solved production and
// discharge of every step lie on the unit's final curve of the step, and
// the water leaves the upper reservoir (+c in its balance) and arrives in
// the lower one (-c): their storages move by the same volume in opposite
// directions.
TEST_F(Solved, OneGeneratorPlantRunsOnItsFinalCurve) {
  for (const double head : {60.0, 100.0, 140.0}) {
    SCOPED_TRACE(head);
    restart(3);
    sys()->time_resolution->basic_interval = 1;
    sys()->settings->universal_mip = 1;
    sys()->settings->save_pq_curves = 1;
    tarq_generator& unit = one_generator_plant(head);
    ASSERT_TRUE(run());

    double released = 0.0;  // Mm3 since the start
    for (int t = 0; t < 3; ++t) {
      SCOPED_TRACE(t);
      const int sum = recorded(true, lp_col::kGeneratorSumDischarge.number, {t, 0, 0, 0});
      const int production = recorded(true, lp_col::kGeneratorProduction.number, {t, 0, 0, 0});
      ASSERT_GE(sum, 0);
      ASSERT_GE(production, 0);
      const XY* final_curve = unit.final_pq_curves ? unit.final_pq_curves->curve_at_step(t) : nullptr;
      ASSERT_NE(final_curve, nullptr);
      const double q = solution(sum);
      EXPECT_NEAR(q, 20.0, 1e-6);
      EXPECT_NEAR(solution(production), final_curve->y_at(true, q), 1e-6);
      released += 0.0036 * q;
      EXPECT_NEAR(solution(recorded(true, lp_col::kReservoirStorage.number, {t, 0, 0})), 5.0 - released, 1e-9);
      EXPECT_NEAR(solution(recorded(true, lp_col::kReservoirStorage.number, {t, 0, 1})), released, 1e-9);
    }
  }
}

// Two generators of one plant, each worth running at every step under
// binary commitment (as in the case above), are members of two linked
// commitment groups: at most one of them runs at each step, except at step 1,
// where the second group's flag switches the exclusion off.
TEST_F(Solved, LinkedCommitmentGroupsKeepTheirGeneratorsApart) {
  sys()->time_resolution->basic_interval = 1;
  sys()->settings->universal_mip = 1;
  tarq_generator& first = one_generator_plant(100.0);
  tarq_generator& second = create<tarq_generator>("generator", "G2");
  relate("plant", "P", "generator", "G2");
  second.penstock = 1;
  second.turb_eff_curves = std::make_unique<XYN>(*first.turb_eff_curves);
  second.gen_eff_curve = std::make_unique<XY>(*first.gen_eff_curve);
  second.p_min = first.p_min;
  second.p_max = first.p_max;
  second.p_nom = first.p_nom;
  create<tarq_commit_group>("commit_group", "A");
  create<tarq_commit_group>("commit_group", "B").deactivate_exclusion_flag = series_of({0.0, 1.0, 0.0});
  relate("commit_group", "A", "generator", "G");
  relate("commit_group", "B", "generator", "G2");
  relate("commit_group", "A", "commit_group", "B");
  ASSERT_TRUE(run());
  for (int t = 0; t < 3; ++t) {
    const double running = solved(lp_col::kGenOnOff.number, {t, 0, 0, 0}) + solved(lp_col::kGenOnOff.number, {t, 0, 0, 1});
    EXPECT_NEAR(running, t == 1 ? 2.0 : 1.0, 1e-9) << t;
  }
}

// After the solve the reservoir's results hold the solution: the storage
// after every step (the start volume stays at point 0) and the water value
// of every step and of the horizon's end. The water value is the dual of the
// balance row as the program gives it: what one more Mm3 of inflow changes
// in the minimised objective, here the end volume's value of 20 taken off.
TEST_F(Solved, TheReservoirResultsHoldTheSolution) {
  tarq_reservoir& reservoir = create<tarq_reservoir>("reservoir", "R");
  give_levels(reservoir, 1.0);
  reservoir.inflow = series_of({10.0, 10.0, 10.0});
  reservoir.water_value_input = tarq_test::curves_of({{{0.0, 20.0}}});
  ASSERT_TRUE(run());
  ASSERT_EQ(reservoir.storage->point_count(), 4);
  for (int t = 0; t < 3; ++t) EXPECT_NEAR(reservoir.storage->get_value(t + 1, 0), 0.036 * (t + 1), 1e-9) << t;
  EXPECT_DOUBLE_EQ(reservoir.storage->get_value(0, 0), 0.0);
  for (int t = 0; t <= 3; ++t) EXPECT_NEAR(reservoir.water_value_global_result->get_value(t, 0), -20.0, 1e-9) << t;
}

// After the solve the plant is recomputed at the real head: the flat
// reservoirs give a gross head of 100 m less the little the upper one
// falls, the discharge of 20 m3/s stays, the production is the turbine's at
// that head, and the solver's values are kept beside it. The segments were
// filled in order.
TEST_F(Solved, PlantIsRecomputedAtItsHead) {
  sys()->time_resolution->basic_interval = 1;
  sys()->settings->universal_mip = 1;
  tarq_generator& unit = one_generator_plant(100.0);
  auto& plant = *static_cast<tarq_plant*>(lib->FindObject("plant", "P"));
  ASSERT_TRUE(run());
  for (int t = 0; t < 3; ++t) {
    SCOPED_TRACE(t);
    const double head = plant.gross_head->get_value(t, 0);
    EXPECT_GT(head, 100.0);
    EXPECT_LT(head, 100.01);
    EXPECT_NEAR(plant.discharge->get_value(t, 0), 20.0, 1e-6);
    EXPECT_NEAR(plant.solver_discharge->get_value(t, 0), 20.0, 1e-6);
    EXPECT_EQ(unit.eff_head->get_value(t, 0), head);  // no losses
    EXPECT_NEAR(unit.production->get_value(t, 0),
                TARQ_generator_production_from_discharge(&unit, sys(), head, 20.0), 1e-9);
    EXPECT_NEAR(plant.solver_production->get_value(t, 0),
                solution(recorded(true, lp_col::kGeneratorProduction.number, {t, 0, 0, 0})), 1e-9);
    EXPECT_NEAR(plant.prod_unbalance->get_value(t, 0),
                plant.production->get_value(t, 0) - plant.solver_production->get_value(t, 0), 1e-12);
    EXPECT_EQ(unit.committed_out->get_value(t, 0), 1.0);
    EXPECT_NEAR(unit.solver_committed_fraction->get_value(t, 0), 1.0, 1e-9);
  }
  EXPECT_EQ(plant.times_of_wrong_pq_uploading, 0);
}

// The plant takes its water from the upper reservoir through a tunnel: the
// tunnel's flow in the program carries the plant's discharge out of the
// reservoir, and the network solved again with the solution's flows gives
// the same physical flow.
TEST_F(Solved, ATunnelCarriesThePlantsDischarge) {
  sys()->time_resolution->basic_interval = 1;
  sys()->settings->universal_mip = 1;
  one_generator_plant(100.0, {"T"});
  const tarq_tunnel* tunnel = &tunnel_named("T");
  auto& plant = *static_cast<tarq_plant*>(lib->FindObject("plant", "P"));
  ASSERT_TRUE(run());
  double released = 0.0;
  for (int t = 0; t < 3; ++t) {
    SCOPED_TRACE(t);
    const int flow = recorded(true, lp_col::kTunnelFlow.number, {t, 0, 0});
    const int sum = recorded(true, lp_col::kGeneratorSumDischarge.number, {t, 0, 0, 0});
    ASSERT_GE(flow, 0);
    ASSERT_GE(sum, 0);
    const double q = solution(sum);
    EXPECT_GT(q, 1.0);
    EXPECT_NEAR(solution(flow), q, 1e-6);
    EXPECT_NEAR(tunnel->flow->get_value(t, 0), q, 1e-6);
    EXPECT_NEAR(tunnel->physical_flow->get_value(t, 0), q, 1e-4);
    EXPECT_NEAR(plant.discharge->get_value(t, 0), q, 1e-6);
    released += 0.0036 * q;
    EXPECT_NEAR(solution(recorded(true, lp_col::kReservoirStorage.number, {t, 0, 0})), 5.0 - released, 1e-9);
  }
}

// Reservoir A (flat at 100 m, water worth 10 per Mm3) and reservoir B (flat
// at 50 m, worth 20) are joined by tunnel T (loss factor 0.005) whose gate
// is closed (position 0) or open (1), closed before the first step: the
// network has two states, a binary choice. Open, T carries
// sqrt(50 / 0.005) = 100 m3/s (the flat levels move by under a millimetre),
// 0.36 Mm3 an hour, which gains 0.36 x (20 - 10) = 3.6 per open hour.
// Moving the gate costs 100 per unit at step 0 and 5 after: opening at
// step 0 earns 10.8 - 100, at step 1 7.2 - 5 = 2.2, at step 2 3.6 - 5, and
// opening for one hour only pays twice. So the plan keeps the gate closed
// at step 0 and opens it at step 1 for the rest of the horizon; the
// objective is standing still's -10 x 5 - 20 x 5 = -150 less 2.2.
TEST_F(Solved, AGateOpensWhereItsWaterIsWorthTheAdjustmentCost) {
  tarq_reservoir& a = create<tarq_reservoir>("reservoir", "A");
  tarq_reservoir& b = create<tarq_reservoir>("reservoir", "B");
  flat(a, 100.0, 5.0, 10.0);
  flat(b, 50.0, 5.0, 20.0);
  tarq_tunnel& gated = tunnel("T", 40.0, 30.0, 0.005);
  gated.gate_opening_curve = closed_or_open();
  gated.initial_opening = 0.0;
  gated.gate_adjustment_cost = series_of({100.0, 5.0, 5.0});
  relate("reservoir", "A", "tunnel", "T");
  relate("tunnel", "T", "reservoir", "B");
  ASSERT_TRUE(run());
  EXPECT_NEAR(objective(), -152.2, 1e-3);
  const double open[] = {0.0, 1.0, 1.0};
  const double opened[] = {0.0, 1.0, 0.0};
  double moved = 0.0;  // Mm3 from A to B since the start
  for (int t = 0; t < 3; ++t) {
    SCOPED_TRACE(t);
    EXPECT_NEAR(solved(lp_col::kNetworkStateOnOff.number, {t, 0, 0, 1}), open[t], 1e-6);
    EXPECT_NEAR(solved(lp_col::kNetworkStateOnOff.number, {t, 0, 0, 0}), 1.0 - open[t], 1e-6);
    EXPECT_NEAR(solved(lp_col::kTunnelOpening.number, {t, 0, 0}), open[t], 1e-6);
    EXPECT_NEAR(solved(lp_col::kTunnelAdjustmentUp.number, {t, 0, 0}), opened[t], 1e-6);
    EXPECT_NEAR(solved(lp_col::kTunnelAdjustmentDown.number, {t, 0, 0}), 0.0, 1e-6);
    const double flow = solved(lp_col::kTunnelFlow.number, {t, 0, 0});
    EXPECT_NEAR(flow, 100.0 * open[t], 0.01);
    moved += 0.0036 * flow;
    EXPECT_NEAR(solved(lp_col::kReservoirStorage.number, {t, 0, 0}), 5.0 - moved, 1e-9);
    EXPECT_NEAR(solved(lp_col::kReservoirStorage.number, {t, 0, 1}), 5.0 + moved, 1e-9);
    EXPECT_NEAR(gated.gate_opening->get_value(t, 0), open[t], 1e-9);
  }
}

// The plant behind tunnel T runs at 20 m3/s when it is free to choose (see
// ATunnelCarriesThePlantsDischarge), and at the largest discharge of its
// turbine curve, 30, when its power sells at 1000. T carries exactly the
// plant's discharge, so a flow limit of T without a penalty cost is a hard
// limit on the plant: a minimum of 25 raises it to 25, a maximum of 22
// holds the dear hours at 22.
TEST_F(Solved, ATunnelsFlowLimitWithoutPenaltyHoldsThePlant) {
  struct Case {
    std::unique_ptr<TimeSeries> tarq_tunnel::*limit;
    double value;
    double price;
  };
  const Case cases[] = {{&tarq_tunnel::min_flow, 25.0, 100.0}, {&tarq_tunnel::max_flow, 22.0, 1000.0}};
  for (const Case& limited : cases) {
    SCOPED_TRACE(limited.value);
    restart(3);
    sys()->time_resolution->basic_interval = 1;
    sys()->settings->universal_mip = 1;
    one_generator_plant(100.0, {"T"});
    static_cast<TARQ_MULTI_MARKET*>(lib->FindObject("market", "M"))->sale_price =
        series_of({limited.price, limited.price, limited.price});
    tarq_tunnel& limited_tunnel = tunnel_named("T");
    limited_tunnel.*limited.limit = series_of({limited.value, limited.value, limited.value});
    ASSERT_TRUE(run());
    for (int t = 0; t < 3; ++t) {
      SCOPED_TRACE(t);
      EXPECT_NEAR(solved(lp_col::kGeneratorSumDischarge.number, {t, 0, 0, 0}), limited.value, 1e-6);
      EXPECT_NEAR(solved(lp_col::kTunnelFlow.number, {t, 0, 0}), limited.value, 1e-6);
      EXPECT_EQ(recorded(true, lp_col::kTunnelFlowPenalty.number, {t, 0, 0, 0}), -1);
      EXPECT_EQ(recorded(true, lp_col::kTunnelFlowPenalty.number, {t, 0, 0, 1}), -1);
    }
  }
}

// Plant P draws from Upper through gated tunnels T1 and T2 side by side,
// under interlock I: T1 (first group) open and T2 (second group) closed, or
// the other way round. T2 is open before the first step and T1 is scheduled
// to open at step 1. Unhindered the unit runs at 20 m3/s every hour; once
// T1 opens, `forward_switch_time` keeps the plant stopped over the window
// that starts at the opening step: 60 minutes of hourly steps stop it at
// step 1, 120 at steps 1 and 2, and it runs again after the window. A
// stopped plant makes nothing: its unit's production goes with its water.
TEST_F(Solved, AnInterlockKeepsThePlantStoppedAfterTheFirstGroupOpens) {
  struct Case {
    double switch_minutes;
    double discharge[4];
  };
  const Case cases[] = {{0.0, {20, 20, 20, 20}}, {60.0, {20, 0, 20, 20}}, {120.0, {20, 0, 0, 20}}};
  for (const Case& window : cases) {
    SCOPED_TRACE(window.switch_minutes);
    restart(4);
    sys()->time_resolution->basic_interval = 1;
    sys()->settings->universal_mip = 1;
    sys()->settings->start_time = "20260301000000000";
    sys()->settings->end_time = "20260301040000000";
    one_generator_plant(100.0, {"T1", "T2"});
    tarq_interlock_constraint& interlock = create<tarq_interlock_constraint>("interlock_constraint", "I");
    interlock.forward_switch_time = window.switch_minutes;
    relate("tunnel", "T1", "interlock_constraint", "I");
    relate("interlock_constraint", "I", "tunnel", "T2");
    for (const char* name : {"T1", "T2"}) tunnel_named(name).gate_opening_curve = closed_or_open();
    tunnel_named("T1").initial_opening = 0.0;
    tunnel_named("T1").gate_opening_schedule = series_of({0.0, 1.0, 1.0, 1.0});
    tunnel_named("T2").initial_opening = 1.0;
    ASSERT_TRUE(run());
    for (int t = 0; t < 4; ++t) {
      SCOPED_TRACE(t);
      const double q = window.discharge[t];
      EXPECT_NEAR(solved(lp_col::kGeneratorSumDischarge.number, {t, 0, 0, 0}), q, 1e-6);
      if (q == 0.0) {
        EXPECT_NEAR(solved(lp_col::kGeneratorProduction.number, {t, 0, 0, 0}), 0.0, 1e-6);
      }
      const bool first_open = t >= 1;
      EXPECT_NEAR(solved(lp_col::kTunnelFlow.number, {t, 0, 0}), first_open ? q : 0.0, 1e-6);
      EXPECT_NEAR(solved(lp_col::kTunnelFlow.number, {t, 0, 1}), first_open ? 0.0 : q, 1e-6);
    }
  }
}

// Plant P's only tunnel T has a gate, closed before the first step. Closed,
// T cuts P off from Upper, so P cannot run: its water would come from
// nowhere. Opening for free, the plan opens at step 0 and the unit runs at
// its best 20 m3/s every hour, the water leaving Upper; when opening costs
// more than the horizon's sales, T stays closed and P stands still, Upper
// keeping its 5 Mm3.
TEST_F(Solved, APlantCutOffByItsClosedTunnelStandsStill) {
  struct Case {
    double adjustment_cost;
    double discharge;
  };
  const Case cases[] = {{0.0, 20.0}, {1e6, 0.0}};
  for (const Case& gate : cases) {
    SCOPED_TRACE(gate.adjustment_cost);
    restart(3);
    sys()->time_resolution->basic_interval = 1;
    sys()->settings->universal_mip = 1;
    one_generator_plant(100.0, {"T"});
    tarq_tunnel& gated = tunnel_named("T");
    gated.gate_opening_curve = closed_or_open();
    gated.initial_opening = 0.0;
    gated.gate_adjustment_cost = series_of({gate.adjustment_cost, gate.adjustment_cost, gate.adjustment_cost});
    ASSERT_TRUE(run());
    double released = 0.0;
    for (int t = 0; t < 3; ++t) {
      SCOPED_TRACE(t);
      const double q = solved(lp_col::kGeneratorSumDischarge.number, {t, 0, 0, 0});
      EXPECT_NEAR(q, gate.discharge, 1e-6);
      EXPECT_NEAR(solved(lp_col::kTunnelFlow.number, {t, 0, 0}), q, 1e-6);
      EXPECT_NEAR(solved(lp_col::kNetworkStateOnOff.number, {t, 0, 0, 1}), gate.discharge > 0.0 ? 1.0 : 0.0, 1e-6);
      released += 0.0036 * q;
      EXPECT_NEAR(solved(lp_col::kReservoirStorage.number, {t, 0, 0}), 5.0 - released, 1e-9);
    }
  }
}

// Prices alternate 150 and 60 per MWh over four hours while the water is
// worth about 85: the unit alone runs in the dear hours only. Two 2-hour
// production blocks ("block_generation_mwh" 120 minutes) make it produce the
// same in both hours of each block, and running both beats standing still.
TEST_F(Solved, ProductionBlocksHoldProductionWithinEachBlock) {
  for (const bool blocks : {false, true}) {
    SCOPED_TRACE(blocks);
    restart(4);
    sys()->time_resolution->basic_interval = 1;
    sys()->settings->universal_mip = 1;
    sys()->settings->start_time = "20260301000000000";
    sys()->settings->end_time = "20260301040000000";
    one_generator_plant(100.0);
    static_cast<TARQ_MULTI_MARKET*>(lib->FindObject("market", "M"))->sale_price = series_of({150, 60, 150, 60});
    if (blocks) {
      auto minutes = std::make_unique<TimeSeries>(1, 0, 0, "20260301000000000", 3, 0, 0, -1, 1, false);
      minutes->set_first_row_value(0, 120.0);
      static_cast<tarq_plant*>(lib->FindObject("plant", "P"))->block_generation_mwh = std::move(minutes);
    }
    ASSERT_TRUE(run());
    double production[4] = {};
    for (int t = 0; t < 4; ++t) {
      const int column = recorded(true, lp_col::kGeneratorProduction.number, {t, 0, 0, 0});
      ASSERT_GE(column, 0) << t;
      production[t] = solution(column);
    }
    if (blocks) {
      EXPECT_GT(production[0], 1.0);
      EXPECT_NEAR(production[0], production[1], 1e-6);
      EXPECT_NEAR(production[2], production[3], 1e-6);
    } else {
      EXPECT_GT(production[0], production[1] + 1.0);
    }
  }
}

// A -> G -> B without delay, B's water worth 20 and A's 10: the gate runs
// at its 30 m3/s in every hourly step, and B gains the 0.108 Mm3 per step
// that A loses.
TEST_F(Solved, GateMovesWaterToTheMoreValuableReservoir) {
  tarq_reservoir& a = create<tarq_reservoir>("reservoir", "A");
  tarq_reservoir& b = create<tarq_reservoir>("reservoir", "B");
  tarq_gate& gate = create<tarq_gate>("gate", "G");
  for (tarq_reservoir* r : {&a, &b}) {
    give_levels(*r, 1.0);
    r->start_vol = 0.5;
  }
  a.water_value_input = tarq_test::curves_of({{{0.0, 10.0}}});
  b.water_value_input = tarq_test::curves_of({{{0.0, 20.0}}});
  gate.max_discharge = 30.0;
  sys()->time_resolution->basic_interval = 1;  // the slot of the gate's delay distribution
  relate("reservoir", "A", "gate", "G");
  relate("gate", "G", "reservoir", "B");
  ASSERT_TRUE(run());
  for (int t = 0; t < 3; ++t) {
    SCOPED_TRACE(t);
    double moved = 0.0;
    for (int k = 0; k < 3; ++k) {
      const int segment = recorded(true, lp_col::kGateDischarge.number, {t, 0, 0, k});
      ASSERT_GE(segment, 0);
      moved += solution(segment);
    }
    EXPECT_NEAR(moved, 30.0 * 0.0036, 1e-9);
    EXPECT_NEAR(solution(recorded(true, lp_col::kReservoirStorage.number, {t, 0, 0})), 0.5 - 0.108 * (t + 1), 1e-9);
    EXPECT_NEAR(solution(recorded(true, lp_col::kReservoirStorage.number, {t, 0, 1})), 0.5 + 0.108 * (t + 1), 1e-9);
  }
}

// A 10 MW unit sells at 300 per MWh in the first hour, -200 in the second
// and 50 after: it stops for the second hour and, with "min_downtime" 180
// under binary commitment, stays off for three hours before it starts again
// (4000 earned instead of 5000 with a quick restart).
int unit_on_off[6] = {};

int stand_in_unit(const LpBuildCall& call) {
  constexpr double kPrices[] = {300.0, -200.0, 50.0, 50.0, 50.0, 50.0};
  LpBuilder lp(*call.system);
  const int t = call.step;
  const int s = call.scenario;
  const int on = lp.add(lp_col::kGenOnOff, t, s, 0, 0);
  lp.set_bounds(on, 0.0, 1.0);
  lp.set_binary(on);
  unit_on_off[t] = on;
  const int production = lp.add(lp_col::kGeneratorProduction, t, s, 0, 0);
  lp.set_column(production, -kPrices[t], 10.0, 0.0);
  const int limit = lp.add(lp_row::kGeneratorProductionMaximum, t, s, 0, 0);
  lp.set_sense(limit, 'E');  // a running unit gives its 10 MW
  lp.add_element(limit, production, 1.0);
  lp.add_element(limit, on, -10.0);
  return 0;
}

TEST_F(Solved, MinimumDownTimeKeepsAStoppedUnitOff) {
  sys()->time_resolution = tarq_test::hourly_axis(6);
  sys()->settings->universal_mip = 1;
  TARQ_install_run_builder("The plant LP", stand_in_unit);
  create<tarq_plant>("plant", "P").penstock_loss = {0.0};  // one penstock, the unit's
  tarq_generator& unit = create<tarq_generator>("generator", "G");
  unit.penstock = 1;
  unit.min_downtime = 180;
  unit.turb_eff_curves = std::make_unique<XYN>();
  unit.turb_eff_curves->add(std::make_unique<XY>(std::vector<double>{10, 20}, std::vector<double>{90, 90}, 108, 103, 100));
  ASSERT_EQ(lib->AddStandardRelation(*lib->FindObjectIndex(*lib->FindObjectTypeIndex("plant"), "P"),
                                     *lib->FindObjectIndex(*lib->FindObjectTypeIndex("generator"), "G")),
            1);
  ASSERT_TRUE(run());
  EXPECT_NEAR(objective(), -4000.0, 1e-6);
  const double expected[] = {1, 0, 0, 0, 1, 1};
  for (int t = 0; t < 6; ++t) EXPECT_NEAR(solution(unit_on_off[t]), expected[t], 1e-9) << t;
}


// The incremental iterations hold the commitment prepared once: the first
// one after the full iterations makes the units' working series, a second
// incremental iteration keeps them as they are (the mark set on them in
// between survives) and solves on them.
TEST_F(Solved, ASecondIncrementalIterationPreparesNothing) {
  sys()->time_resolution->basic_interval = 1;
  sys()->settings->universal_mip = 1;
  tarq_generator& unit = one_generator_plant(100.0);
  ASSERT_TRUE(run());
  sys()->settings->plant_code = 2;
  ASSERT_TRUE(run());
  ASSERT_NE(unit.committed_work, nullptr);
  EXPECT_EQ(unit.committed_work->number, 10000);
  for (int t = 0; t < 3; ++t) EXPECT_EQ(unit.committed_work->get_value(t, 0), 1.0) << t;
  const TimeSeries* prepared = unit.committed_work.get();
  unit.committed_work->number = 4242;
  ASSERT_TRUE(run());
  EXPECT_EQ(unit.committed_work.get(), prepared);
  EXPECT_EQ(unit.committed_work->number, 4242);
}

// Two rivers, each from its own small reservoir (A1, A2) that must pass on
// most of its inflow, into reservoir B: one delayed 1.5 h, one by a delay
// curve spreading each step's flow over the two steps after it. Every m3
// released into a river in the horizon arrives in B within it or is the
// river's delayed water: sum v_t u(t) = sum v_t d(t) + w. The river results
// hold the solution: `flow` is u, `downstream_flow` is d,
// `delayed_water_vol` is w (there was no water in transit at the start), and
// `physical_flow` is the flow itself for rivers without a flow description.
TEST_F(Solved, RiverWaterArrivesDownstreamOrIsDelayed) {
  tarq_reservoir& below = create<tarq_reservoir>("reservoir", "B");
  give_levels(below, 10.0);
  below.water_value_input = tarq_test::curves_of({{{0.0, 20.0}}});
  for (const char* name : {"A1", "A2"}) {
    tarq_reservoir& above = create<tarq_reservoir>("reservoir", name);
    give_levels(above, 0.01);
    above.inflow = series_of({10.0, 10.0, 10.0});
    above.water_value_input = tarq_test::curves_of({{{0.0, 5.0}}});
  }
  tarq_river& constant = create<tarq_river>("river", "R1");
  tarq_river& curve = create<tarq_river>("river", "R2");
  constant.time_delay_const = 1.5;
  curve.time_delay_curve = tarq_test::curves_of({{{1.0, 0.5}, {2.0, 0.5}, {3.0, 0.0}}});
  for (tarq_river* river : {&constant, &curve}) {
    river->delayed_water_value = 1.0;
    relate("reservoir", river == &constant ? "A1" : "A2", "river", river->name.c_str());
    relate("river", river->name.c_str(), "reservoir", "B");
  }
  ASSERT_TRUE(run());
  for (const tarq_river* river : {&constant, &curve}) {
    SCOPED_TRACE(river->name);
    const int r = river->index;
    double released = 0.0;
    double arrived = 0.0;
    for (int t = 0; t < 3; ++t) {
      const double u = solution(recorded(true, lp_col::kRiverUpstreamFlow.number, {t, 0, r}));
      const double d = solution(recorded(true, lp_col::kRiverDownstreamFlow.number, {t, 0, r}));
      released += 0.0036 * u;
      arrived += 0.0036 * d;
      EXPECT_DOUBLE_EQ(river->flow->get_value(t, 0), u) << t;
      EXPECT_DOUBLE_EQ(river->downstream_flow->get_value(t, 0), d) << t;
      EXPECT_DOUBLE_EQ(river->physical_flow->get_value(t, 0), u) << t;
    }
    const double delayed = solution(recorded(true, lp_col::kRiverDelayedWater.number, {0, r}));
    EXPECT_GT(arrived, 0.0);
    EXPECT_GT(delayed, 0.0);
    EXPECT_NEAR(released, arrived + delayed, 1e-9);
    EXPECT_DOUBLE_EQ(river->delayed_water_vol, delayed);
  }
}

// River R from reservoir A into reservoir B, both 20 Mm3 between 90 and
// 100 m (0.5 m per Mm3), starting at the volumes given and worth the water
// values given per Mm3 of end volume. R's bottom, its crest without a gate,
// lies at 94 m.
class SolvedRiver : public Solved {
 protected:
  tarq_river& river_between_lakes(double start_above, double start_below, double value_above, double value_below) {
    const auto lake = [&](const char* name, double start, double value) {
      tarq_reservoir& lake = create<tarq_reservoir>("reservoir", name);
      lake.max_vol = 20.0;
      lake.lrl = 90.0;
      lake.hrl = 100.0;
      lake.vol_head = std::make_unique<XY>(std::vector<double>{0.0, 20.0}, std::vector<double>{90.0, 100.0}, 101, 102);
      lake.start_vol = start;
      lake.water_value_input = tarq_test::curves_of({{{0.0, value}}});
    };
    lake("A", start_above, value_above);
    lake("B", start_below, value_below);
    tarq_river& river = create<tarq_river>("river", "R");
    river.upstream_elevation = 94.0;
    relate("reservoir", "A", "river", "R");
    relate("river", "R", "reservoir", "B");
    return river;
  }
  // The solved storage of A (0) or B (1) at the end of step t.
  double storage(int t, int reservoir) const { return solved(lp_col::kReservoirStorage.number, {t, 0, reservoir}); }
};

// River R leaves reservoir A over the crest of its bed at 94 m. A starts at
// 93 m (or at the start volume given) without inflow, and the reservoir
// below is worth far more than A, so the plan would like to send A's water
// down. The binary of the height above the crest (integer by
// `universal_river_mip` 1) lets no water pass while A lies below the crest.
class SolvedRiverCrest : public SolvedRiver {
 protected:
  tarq_river& river_over_bed(int universal_mip, double start_volume = 6.0) {
    sys()->settings->universal_river_mip = universal_mip;
    tarq_river& river = river_between_lakes(start_volume, start_volume, 1.0, 1000.0);  // 93 m by default
    river.width_depth_curve =
        std::make_unique<XY>(std::vector<double>{10.0, 20.0}, std::vector<double>{0.0, 2.0}, 102, 102);
    return river;
  }
};

// Nothing beyond the solver's integer tolerance passes.
TEST_F(SolvedRiverCrest, ReservoirBelowTheCrestReleasesNothingWithIntegerBinaries) {
  tarq_river& river = river_over_bed(1);
  ASSERT_TRUE(run());
  for (int t = 0; t < 3; ++t) {
    EXPECT_NEAR(river.flow->get_value(t, 0), 0.0, 1e-5) << t;
    EXPECT_NEAR(solution(recorded(true, lp_col::kRiverBinary.number, {t, 0, 0})), 0.0, 1e-5) << t;
  }
}

// Continuous, the binary takes a share that lets a great flow pass below
// the crest.
TEST_F(SolvedRiverCrest, ContinuousBinariesLetTheRelaxationReleaseBelowTheCrest) {
  tarq_river& river = river_over_bed(0);
  ASSERT_TRUE(run());
  EXPECT_GT(river.flow->get_value(0, 0), 100.0);
  EXPECT_GT(solution(recorded(true, lp_col::kRiverBinary.number, {0, 0, 0})), 0.0);
}

// Over a linear submerged weir both A and B start at 93 m, below the crest:
// neither side passes water however much more B is worth, and the program
// stays feasible. Starting at 95 m A drains over the weir, its up side
// following its storage above the crest.
TEST_F(SolvedRiverCrest, LinearWeirPassesNothingWhileBothReservoirsLieBelowTheCrest) {
  tarq_river& river = river_over_bed(1);
  river.submerged_weir = 1;
  river.linear_submerged_weir_flow = 1;
  river.linear_ref_flow = 30.0;
  ASSERT_TRUE(run());
  for (int t = 0; t < 3; ++t) {
    EXPECT_NEAR(river.flow->get_value(t, 0), 0.0, 1e-6) << t;
    EXPECT_NEAR(solution(recorded(true, lp_col::kRiverUpRsvFlow.number, {t, 0, 0})), 0.0, 1e-6) << t;
    EXPECT_NEAR(river.upstream_reservoir->storage->get_value(t + 1, 0), 6.0, 1e-6) << t;
  }
}

TEST_F(SolvedRiverCrest, LinearWeirDrainsAReservoirAboveTheCrest) {
  tarq_river& river = river_over_bed(1);
  river.submerged_weir = 1;
  river.linear_submerged_weir_flow = 1;
  river.linear_ref_flow = 30.0;
  river.upstream_reservoir->start_vol = 10.0;  // 95 m, 2 Mm3 above the crest
  ASSERT_TRUE(run());
  // The up side passes 30 m3/s at the level z where the free weir does:
  // gu = 30 / (volume at z - 8) per Mm3 above the crest.
  double low = 94.0;
  double high = 100.0;
  for (int i = 0; i < 60; ++i) {
    const double mid = 0.5 * (low + high);
    (river_submerged_weir_flow(river, mid, 94.0, 94.0) < 30.0 ? low : high) = mid;
  }
  const double gu = 30.0 / (2.0 * (low - 90.0) - 8.0);
  for (int t = 0; t < 3; ++t) {
    SCOPED_TRACE(t);
    const double y = solution(recorded(true, lp_col::kRiverUpRsvFlow.number, {t, 0, 0}));
    const double above_crest = solution(recorded(true, lp_col::kReservoirStorage.number, {t, 0, 0})) - 8.0;
    EXPECT_GT(above_crest, 0.0);
    EXPECT_NEAR(y, gu * above_crest, 1e-3 * y);
    EXPECT_NEAR(solution(recorded(true, lp_col::kRiverWeirFlowSlack.number, {t, 0, 0})), 1.0, 1e-6);
  }
}

// Above the crest the river's results follow the solution: `flow` and
// `downstream_flow` are its flow columns, `physical_flow` is the bed's
// flow over the crest by Simpson's rule over the levels of A at the start,
// middle and end of each step, and `delayed_water_vol` adds to the delayed
// water of the horizon what was already in transit: 10 m3/s released in the
// hour before the start, delayed 3.5 h, half of it after the last step.
TEST_F(SolvedRiverCrest, RiverResultsOfALevelFlow) {
  tarq_river& river = river_over_bed(1, 10.0);  // 95 m
  river.time_delay_const = 3.5;
  river.past_upstream_flow = std::make_unique<TimeSeries>(1, 0, 0, "20260301000000000", 4, 0, 0, -1, 1, false);
  river.past_upstream_flow->set_history({-60}, {10.0});
  ASSERT_TRUE(run());
  const tarq_reservoir& above = *river.upstream_reservoir;
  for (int t = 0; t < 3; ++t) {
    SCOPED_TRACE(t);
    EXPECT_DOUBLE_EQ(river.flow->get_value(t, 0), solution(recorded(true, lp_col::kRiverUpstreamFlow.number, {t, 0, 0})));
    EXPECT_DOUBLE_EQ(river.downstream_flow->get_value(t, 0),
                     solution(recorded(true, lp_col::kRiverDownstreamFlow.number, {t, 0, 0})));
    const double start = above.head->get_value(t, 0);
    const double end = above.head->get_value(t + 1, 0);
    const double simpson = (river_flow_from_levels(river, start, 94.0) +
                            4.0 * river_flow_from_levels(river, 0.5 * (start + end), 94.0) +
                            river_flow_from_levels(river, end, 94.0)) / 6.0;
    EXPECT_GT(simpson, 0.0);
    EXPECT_NEAR(river.physical_flow->get_value(t, 0), simpson, 1e-9);
  }
  EXPECT_NEAR(river.delayed_water_vol_from_historic_flow, 0.5 * 3600.0 * 10.0 * 1e-6, 1e-12);
  EXPECT_NEAR(river.delayed_water_vol,
              solution(recorded(true, lp_col::kRiverDelayedWater.number, {0, 0})) + 0.018, 1e-12);
}


// A family of curves, each {reference value, points}.
std::unique_ptr<XYN> curve_family(
    std::initializer_list<std::pair<double, std::vector<std::pair<double, double>>>> curves) {
  auto family = std::make_unique<XYN>();
  for (const auto& [reference, points] : curves) {
    auto curve = std::make_unique<XY>(points, -1, -1);
    curve->set_reference_value(reference);
    family->add(std::move(curve));
  }
  return family;
}

// R leaves A (95 m at the start) through a gate the plan moves. Its up-head
// curves give, with the gate open (position 0, its top at the bed's 94 m),
// a flow rising from none at 94 m to 10 m3/s at 94.5 m and held above, and
// none with the gate shut (position 1, top at 98 m). The envelopes are
// (94, 0), (94.5, 10), (100, 10) above and 0 below, so the flow q(t) at each
// of the four time points lies in [0, 10] (q <= 10 b and q <= 20 dh, the
// second slack while A stays near 95 m), and the flow of step t is the mean
// of q(t) and q(t + 1). The gate height of a step runs linearly from 94 m at
// the open gate's flow at 95 m (10 m3/s) to 98 m at none: gh(t) = 98 -
// 0.4 u(t). Moving the gate from its initial opening costs
// `gate_adjustment_cost` per metre, and opening or shutting it moves it 4 m:
//  - open, B worth 1000 per Mm3 and A 1: it stays open, 10 m3/s throughout;
//  - open, A worth 1000 and B 1: the 0.108 Mm3 it would pass are worth
//    107.9 more kept in A, more than the 20 of shutting it (4 m x 5): it
//    shuts in step 0;
//  - shut, B worth 100 more than A: the 0.108 Mm3 gain 10.8, less than the
//    200 of opening it (4 m x 50): it stays shut;
//  - shut, B worth 999 more: the 107.9 pay for opening it at 4 m x 5.
// Open, A falls by 0.036 Mm3 (0.018 m) a step. The objective takes off the
// end volumes' value and adds the adjustment cost and 1e-4 per metre of
// height above the crest at the four points: 1 + 0.982 + 0.964 + 0.946 m
// open, 4 m shut.
TEST_F(SolvedRiver, OptimizableGateOpensOrShutsByWaterValuesAndAdjustmentCost) {
  struct Case {
    double initial_opening;
    double value_above;
    double value_below;
    double adjustment_cost;
    bool open;
  };
  for (const Case c : {Case{0.0, 1.0, 1000.0, 5.0, true}, Case{0.0, 1000.0, 1.0, 5.0, false},
                       Case{1.0, 1.0, 101.0, 50.0, false}, Case{1.0, 1.0, 1000.0, 5.0, true}}) {
    SCOPED_TRACE(testing::Message() << "opening " << c.initial_opening << ", B worth " << c.value_below);
    restart(3);
    sys()->settings->universal_river_mip = 1;
    tarq_river& river = river_between_lakes(10.0, 6.0, c.value_above, c.value_below);
    river.gate_opening_curve =
        std::make_unique<XY>(std::vector<double>{0.0, 1.0}, std::vector<double>{0.0, 4.0}, -1, -1);
    river.up_head_flow_curve =
        curve_family({{0.0, {{94.0, 0.0}, {94.5, 10.0}, {100.0, 10.0}}}, {1.0, {{94.0, 0.0}, {100.0, 0.0}}}});
    river.initial_gate_opening = c.initial_opening;
    river.gate_adjustment_cost = series_of({c.adjustment_cost, c.adjustment_cost, c.adjustment_cost});
    ASSERT_TRUE(run());

    const double flow = c.open ? 10.0 : 0.0;
    const double height = c.open ? 94.0 : 98.0;
    const double moved = std::fabs(height - (94.0 + 4.0 * c.initial_opening));
    for (int t = 0; t <= 3; ++t) {
      EXPECT_NEAR(solved(lp_col::kRiverControlledInstantFlow.number, {t, 0, 0}), flow, 1e-6) << t;
    }
    for (int t = 0; t < 3; ++t) {
      SCOPED_TRACE(t);
      EXPECT_NEAR(river.flow->get_value(t, 0), flow, 1e-6);
      EXPECT_NEAR(river.solver_gate_height->get_value(t, 0), height, 1e-6);
      EXPECT_NEAR(river.gate_adjustment_penalty->get_value(t, 0), t == 0 ? c.adjustment_cost * moved : 0.0, 1e-6);
      EXPECT_NEAR(storage(t, 0), 10.0 - 0.0036 * flow * (t + 1), 1e-9);
      EXPECT_NEAR(storage(t, 1), 6.0 + 0.0036 * flow * (t + 1), 1e-9);
    }
    const double passed = 0.0036 * flow * 3.0;
    EXPECT_NEAR(objective(),
                -c.value_above * (10.0 - passed) - c.value_below * (6.0 + passed) + c.adjustment_cost * moved +
                    1e-4 * (c.open ? 3.892 : 4.0),
                1e-6);
  }
}

// The flow of R between A and B, fixed by their storages, as a table case:
// A's and B's start volumes, `implicit_factor`, and what the first program
// solves of the flow at the start levels and how fast it falls per Mm3
// moved from A to B.
struct StorageDrivenFlow {
  double start_above;
  double start_below;
  double implicit_factor;
  double start_flow;     // F (m3/s)
  double fall_per_mm3;   // k (m3/s per Mm3)
};

// With S(t) the volume moved from A to B by the end of step t, a flow that
// is F - k S at storages S away from the start and is weighed over step t
// with `weight` of its end gives u(t) = F - k ((1 - weight) S(t - 1) +
// weight S(t)), that is u(t) = (F - k S(t - 1)) / (1 + 0.0036 k weight).
// Returns u(t) and S(t) of the three steps.
struct FlowAndMoved {
  double flow;
  double moved;
};
std::vector<FlowAndMoved> storage_driven_steps(double start_flow, double fall_per_mm3, double step0_weight,
                                               double weight) {
  std::vector<FlowAndMoved> steps;
  double moved = 0.0;
  for (int t = 0; t < 3; ++t) {
    const double w = t == 0 ? step0_weight : weight;
    const double flow = (start_flow - fall_per_mm3 * moved) / (1.0 + 0.0036 * fall_per_mm3 * w);
    moved += 0.0036 * flow;
    steps.push_back({flow, moved});
  }
  return steps;
}

// R carries water either way between A and B by one delta-head curve,
// 10 m3/s per metre of A's level above B's: 5 m3/s per Mm3 on either side,
// so the linearisation is exact, k = 10, and the storages fix the flow
// whatever the water values (A 1, B 2 per Mm3) would like. The flow at the
// end of step t is x(t) = F - 10 S(t), the flow of the step, with theta the
// river's `implicit_factor`, u(t) = theta x(t) + (1 - theta) x(t - 1) with
// x(-1) = F: u(t) = (F - 10 S(t - 1)) / (1 + 0.036 theta).
//  - A at 95 m over B at 93 m, theta 0.5: F = 20, u = 19.6464, 18.9516,
//    18.2814, x(0) = 19.2927;
//  - B at 96 m over A at 94 m: the same flows run back up into A;
//  - theta 1: u = x = 19.3050, 18.6342, 17.9867.
// The objective takes off the end volumes' value.
TEST_F(SolvedRiver, DeltaHeadFlowRunsFromTheHigherLevelAsTheStoragesFixIt) {
  for (const StorageDrivenFlow c : {StorageDrivenFlow{10.0, 6.0, 0.5, 20.0, 10.0},
                                    StorageDrivenFlow{8.0, 12.0, 0.5, -20.0, 10.0},
                                    StorageDrivenFlow{10.0, 6.0, 1.0, 20.0, 10.0}}) {
    SCOPED_TRACE(testing::Message() << c.start_above << " " << c.start_below << " " << c.implicit_factor);
    restart(3);
    tarq_river& river = river_between_lakes(c.start_above, c.start_below, 1.0, 2.0);
    river.implicit_factor = c.implicit_factor;
    river.delta_head_ref_up_flow_curve = curve_family({{95.0, {{-1.0, -10.0}, {1.0, 10.0}}}});
    ASSERT_TRUE(run());
    const std::vector<FlowAndMoved> steps =
        storage_driven_steps(c.start_flow, c.fall_per_mm3, c.implicit_factor, c.implicit_factor);
    for (int t = 0; t < 3; ++t) {
      SCOPED_TRACE(t);
      EXPECT_NEAR(river.flow->get_value(t, 0), steps[t].flow, 1e-6);
      EXPECT_NEAR(solved(lp_col::kRiverDeltaRsvFlow.number, {t, 0, 0}), c.start_flow - 10.0 * steps[t].moved, 1e-6);
      EXPECT_NEAR(storage(t, 0), c.start_above - steps[t].moved, 1e-9);
      EXPECT_NEAR(storage(t, 1), c.start_below + steps[t].moved, 1e-9);
    }
    const double moved = steps.back().moved;
    EXPECT_NEAR(objective(), -(c.start_above - moved) - 2.0 * (c.start_below + moved), 1e-9);
  }
}

// R's rectangular bed, 10 m wide, has its crest at 94 m and is a submerged
// weir between A and B, linearised around the first program's storages,
// the start volumes. With h the depth of the higher level over the crest,
// the flow is 10 sqrt(g) h^1.5 from the higher side while the lower lies
// at or below the crest, less by (1 - (h_low / h)^1.5)^0.385 while both
// lie above it. The storages fix the flow: x(t) = F - k ((1 - theta)
// S(t - 1) + theta S(t)), theta being `implicit_factor` but 0.5 in step 0,
// and the storages move it as storage_driven_steps says.
//  - A at 95 m, B at 93 m below the crest: F = 10 sqrt(9.81) = 31.3209, the
//    secant to A's level at the crest (8 Mm3, no flow) gives k = F / 2 =
//    15.6605; x = 30.4622, 28.7919, 27.2132;
//  - B at 96 m over A at 95 m: F = -10 sqrt(9.81) 2^1.5 (1 - 0.5^1.5)^0.385 =
//    -74.8919 runs back up; the secants to equal levels (no flow), 2 Mm3
//    away on either side, give k = -F; x = -65.9953, -50.3159, -38.3617;
//  - the first case with theta 1: step 0 still weighs the ends alike, the
//    later steps their ends: x = 30.4622, 28.0236, 26.5280.
// The objective takes off the end volumes' value (A 1, B 2 per Mm3).
TEST_F(SolvedRiver, LinearisedSubmergedWeirRunsFromTheHigherLevelAsTheStoragesFixIt) {
  const double free = 10.0 * std::sqrt(9.81);
  const double back = -10.0 * std::sqrt(9.81) * std::pow(2.0, 1.5) * std::pow(1.0 - std::pow(0.5, 1.5), 0.385);
  for (const StorageDrivenFlow c : {StorageDrivenFlow{10.0, 6.0, 0.5, free, free / 2.0},
                                    StorageDrivenFlow{10.0, 12.0, 0.5, back, -back},
                                    StorageDrivenFlow{10.0, 6.0, 1.0, free, free / 2.0}}) {
    SCOPED_TRACE(testing::Message() << c.start_above << " " << c.start_below << " " << c.implicit_factor);
    restart(3);
    tarq_river& river = river_between_lakes(c.start_above, c.start_below, 1.0, 2.0);
    river.implicit_factor = c.implicit_factor;
    river.submerged_weir = 1;
    river.width_depth_curve =
        std::make_unique<XY>(std::vector<double>{10.0, 10.0}, std::vector<double>{0.0, 2.0}, 102, 102);
    ASSERT_TRUE(run());
    const std::vector<FlowAndMoved> steps =
        storage_driven_steps(c.start_flow, c.fall_per_mm3, 0.5, c.implicit_factor);
    for (int t = 0; t < 3; ++t) {
      SCOPED_TRACE(t);
      EXPECT_NEAR(river.flow->get_value(t, 0), steps[t].flow, 1e-6);
      EXPECT_NEAR(solved(lp_col::kRiverDeltaRsvFlow.number, {t, 0, 0}), steps[t].flow, 1e-6);
      EXPECT_NEAR(storage(t, 0), c.start_above - steps[t].moved, 1e-9);
      EXPECT_NEAR(storage(t, 1), c.start_below + steps[t].moved, 1e-9);
    }
    const double moved = steps.back().moved;
    EXPECT_NEAR(objective(), -(c.start_above - moved) - 2.0 * (c.start_below + moved), 1e-9);
  }
}

}  // namespace
