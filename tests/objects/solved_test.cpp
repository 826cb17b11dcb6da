// Small models solved through the run driver and the real solver plug-in,
// with optima worked out by hand: a busbar's load bought from the market
// connected to it, a reservoir whose end volume fills the segments of its
// water-value curve in order, and a reservoir without outlet storing its
// inflow through its own builder.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "api/tarq_lib_system.h"
#include "core/global_settings.h"
#include "core/solver_records.h"
#include "core/tarq_sys.h"
#include "engine/lp_build.h"
#include "engine/lp_matrix.h"
#include "engine/run/run_capabilities.h"
#include "engine/run/run_driver.h"
#include "include/tarq_lib_interface.h"
#include "objects/market/busbar.h"
#include "objects/market/market.h"
#include "objects/waterways/reservoir.h"
#include "tests/engine/plugin_run.h"
#include "tests/objects/market_fixture.h"
#include "tests/objects/watercourse_fixture.h"
#include "tests/support/temp_dir.h"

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
  tarq_sys* sys() const { return lib->core.get(); }
  template <typename T>
  T& create(const char* type, const char* name) {
    const auto index = lib->CreateObject(type, name);
    EXPECT_TRUE(index.has_value()) << type;
    return *static_cast<T*>(lib->FindObject(type, name));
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
  for (int r = 0; r < call.system->object_tables.reservoirs.count; ++r) {
    const auto* reservoir = static_cast<const tarq_reservoir*>(call.system->object_tables.reservoirs.slots[r]->object);
    const int storage = lp.find_or_add(lp_col::kReservoirStorage, t, s, r);
    lp.set_bounds(storage, 0.0, reservoir->max_vol);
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
  reservoir.max_vol = 1.0;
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
  reservoir.max_vol = 1.0;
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

}  // namespace
