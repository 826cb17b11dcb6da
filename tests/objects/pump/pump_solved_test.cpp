// A pumped-storage plant solved through the run driver and the real solver
// plug-in: a one-pump plant between two reservoirs, its power bought from a
// market and its lift valued by the upper reservoir's water value, over a
// table of heads. The solved consumption and upflow lie on the pump's final
// curve, and the upflow leaves the lower and enters the upper reservoir.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "api/tarq_lib_system.h"
#include "core/lp_catalogue.h"
#include "core/settings/global_settings.h"
#include "core/settings/solver_records.h"
#include "core/tarq_sys.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "core/values/xyt.h"
#include "include/tarq_lib_interface.h"
#include "lp/lp_build.h"
#include "records/market/market.h"
#include "records/plant/plant.h"
#include "records/power_system/busbar.h"
#include "records/pump/pump.h"
#include "records/reservoir/reservoir.h"
#include "run/run_capabilities.h"
#include "run/run_driver.h"
#include "tests/objects/market_fixture.h"
#include "tests/support/plugin_run.h"
#include "tests/support/temp_dir.h"
#include "tests/support/watercourse_fixture.h"

namespace {

using tarq_test::series_of;

// One plant with one pump lifting from "Lower" (level 0.5 m) to "Upper",
// whose level sets the head; power at 30 per MWh, lifted water worth 100000
// per Mm3, so that the pump runs at the top of its curve.
class PumpedStorage {
 public:
  explicit PumpedStorage(double upper_level) {
    tarq_test::prepare_plugin_run(sys(), 1);
    sys()->time_resolution->basic_interval = 60;
    sys()->settings->time_delay_unit = "HOUR";
    sys()->settings->save_pq_curves = 1;
    tarq_reservoir& upper = create<tarq_reservoir>("reservoir", "Upper");
    level_curve(upper, upper_level);
    upper.water_value_input = tarq_test::curves_of({{{0.0, 100000.0}}});
    tarq_reservoir& lower = create<tarq_reservoir>("reservoir", "Lower");
    level_curve(lower, 0.0);
    lower.water_value_input = tarq_test::curves_of({{{0.0, 0.0}}});
    create<tarq_plant>("plant", "Station").penstock_loss = {0.0};  // one penstock, the pump's
    pump_ = &create<tarq_pump>("pump", "Lift");
    pump_->penstock = 1;
    pump_->turb_eff_curves = std::make_unique<XYN>();
    for (const double head : {30.0, 100.0}) {
      pump_->turb_eff_curves->add(std::make_unique<XY>(std::vector<double>{4, 7, 10},
                                                       std::vector<double>{80, 86, 82}, 108, 103, head));
    }
    pump_->p_max = 100.0;
    create<tarq_busbar>("busbar", "B");
    create<TARQ_MULTI_MARKET>("market", "M").buy_price = series_of({30.0});
    relate("reservoir", "Upper", "plant", "Station");
    relate("plant", "Station", "reservoir", "Lower");
    relate("plant", "Station", "pump", "Lift");
    relate("market", "M", "busbar", "B");
  }
  ~PumpedStorage() {
    TARQ_remove_run_builders();
    TarqFree(lib_);
  }
  PumpedStorage(const PumpedStorage&) = delete;
  PumpedStorage& operator=(const PumpedStorage&) = delete;

  bool run() { return TARQ_optimize(sys(), 0, 0, 0, 1); }
  double solved(int column) const { return sys()->lp_problem->solution[static_cast<std::size_t>(column)]; }
  // The solved value of the column of `kind` with the tuple given, found
  // in the catalogue of the last program.
  template <int N>
  double solved(LpColumnKind<N> kind, std::vector<std::int32_t> tuple) const {
    const LpCatalogue& catalogue = sys()->lp_catalogue;
    for (int n = 0; n < catalogue.column_capacity(); ++n) {
      const LpEntryInfo* entry = catalogue.recorded(true, n);
      if (entry == nullptr || entry->kind != kind.number) continue;
      const auto indices = catalogue.indices(*entry);
      if (std::equal(indices.begin(), indices.end(), tuple.begin(), tuple.end())) return solved(n);
    }
    ADD_FAILURE() << "no column of kind " << kind.number;
    return 0.0;
  }
  const tarq_pump& pump() const { return *pump_; }

 private:
  tarq_sys* sys() const { return lib_->core.get(); }
  template <typename T>
  T& create(const char* type, const char* name) {
    EXPECT_TRUE(lib_->CreateObject(type, name).has_value()) << type;
    return *static_cast<T*>(lib_->FindObject(type, name));
  }
  void relate(const char* from_type, const char* from, const char* to_type, const char* to) {
    const auto index = [&](const char* type, const char* name) {
      return *lib_->FindObjectIndex(*lib_->FindObjectTypeIndex(type), name);
    };
    EXPECT_EQ(lib_->AddStandardRelation(index(from_type, from), index(to_type, to)), 1) << from << " " << to;
  }
  // Level `base` + 0.1 m per Mm3; 5 Mm3 at the start.
  static void level_curve(tarq_reservoir& reservoir, double base) {
    reservoir.vol_head = std::make_unique<XY>(std::vector<double>{0.0, 100.0}, std::vector<double>{base, base + 10.0},
                                              101, 102);
    reservoir.lrl = base;
    reservoir.hrl = base + 10.0;
    reservoir.max_vol = 100.0;
    reservoir.start_vol = 5.0;
  }

  tarq_test::TempDir dir_;
  tarq_test::ScopedCwd cwd_{dir_.path()};
  TarqSystem* lib_ = TarqInit(true, true);
  tarq_pump* pump_ = nullptr;
};

TEST(PumpedStorageSolved, ConsumptionAndUpflowLieOnTheFinalCurve) {
  for (const double level : {40.0, 60.0, 85.0}) {
    PumpedStorage model(level);
    ASSERT_TRUE(model.run()) << level;
    const double consumption = model.solved(lp_col::kPumpProduction, {0, 0, 0, 0});
    const double upflow = model.solved(lp_col::kPumpSumDischarge, {0, 0, 0, 0});
    EXPECT_GT(upflow, 0.0) << level;
    ASSERT_NE(model.pump().final_pq_curves, nullptr);
    const XY& final_curve = model.pump().final_pq_curves->curve_at(0);
    EXPECT_NEAR(consumption, final_curve.y_at(false, upflow), 1e-6) << level;
    const double lifted = 0.0036 * upflow;
    EXPECT_NEAR(model.solved(lp_col::kReservoirStorage, {0, 0, 0}), 5.0 + lifted, 1e-9) << level;
    EXPECT_NEAR(model.solved(lp_col::kReservoirStorage, {0, 0, 1}), 5.0 - lifted, 1e-9) << level;
  }
}

}  // namespace
