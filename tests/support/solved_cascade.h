// A cascade of reservoirs, each above a plant of generators whose water
// flows on to the next reservoir, selling to one market over hourly steps,
// built through a handle as a host builds it and solved through the run
// driver and the solver plug-in built with the library (TARQ_CPLEX_PLUGIN).
// For the tests and benchmarks of what follows a solve.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "api/tarq_lib_system.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "include/tarq_lib_interface.h"
#include "records/generator/generator.h"
#include "records/market/market.h"
#include "records/plant/plant.h"
#include "records/reservoir/reservoir.h"
#include "run/run_capabilities.h"
#include "run/run_driver.h"
#include "tests/support/hourly_axis.h"

namespace tarq_test {

class SolvedCascade {
 public:
  SolvedCascade(int reservoirs, int generators, int steps) : steps_(steps) {
    tarq_sys& sys = *lib_->core;
    sys.time_resolution = hourly_axis(steps);
    sys.time_resolution->basic_interval = 1;
    sys.dll_path = std::filesystem::path(TARQ_CPLEX_PLUGIN).parent_path().string();
    sys.settings->solver_log_name.clear();
    sys.settings->full_iter = 100;
    auto& market = create<TARQ_MULTI_MARKET>("market", "Spot");
    market.sale_price = flat_series(40.0);
    market.buy_price = flat_series(40.01);
    for (int r = 0; r < reservoirs; ++r) add_stage(r, reservoirs, generators);
  }
  ~SolvedCascade() {
    TARQ_remove_run_builders();
    TarqFree(lib_);
  }
  SolvedCascade(const SolvedCascade&) = delete;
  SolvedCascade& operator=(const SolvedCascade&) = delete;

  // One iteration through the run driver; whether it succeeded.
  bool solve() { return TARQ_optimize(system(), 0, 0, 0, 1); }
  tarq_sys* system() const { return lib_->core.get(); }

  // The value at every step.
  std::unique_ptr<TimeSeries> flat_series(double value) const {
    auto series = std::make_unique<TimeSeries>(1, 0, 0, "20260301000000000", 4, 0, kInterpolateHoldPrevious, -1,
                                               steps_, false);
    for (int t = 0; t < steps_; ++t) {
      series->set_offset(t, t);
      series->set_value(t, 0, value);
    }
    return series;
  }

 private:
  template <typename T>
  T& create(const char* type, const std::string& name) {
    lib_->CreateObject(type, name);
    return *static_cast<T*>(lib_->FindObject(type, name));
  }
  void relate(const char* from_type, const std::string& from, const char* to_type, const std::string& to) {
    const auto index = [&](const char* type, const std::string& name) {
      return *lib_->FindObjectIndex(*lib_->FindObjectTypeIndex(type), name);
    };
    lib_->AddStandardRelation(index(from_type, from), index(to_type, to));
  }

  // Reservoir r above plant r, whose water flows on to reservoir r + 1.
  void add_stage(int r, int reservoirs, int generators) {
    const std::string name = std::to_string(r);
    const double level = 100.0 * (reservoirs - r);
    auto& reservoir = create<tarq_reservoir>("reservoir", "R" + name);
    reservoir.max_vol = 100.0;
    reservoir.lrl = level;
    reservoir.hrl = level + 10.0;
    reservoir.vol_head =
        std::make_unique<XY>(std::vector<double>{0.0, 100.0}, std::vector<double>{level, level + 10.0}, 101, 102);
    reservoir.start_vol = 5.0;
    reservoir.inflow = flat_series(20.0 + r);
    reservoir.water_value_input = std::make_unique<XYN>();
    reservoir.water_value_input->add(
        std::make_unique<XY>(std::vector<double>{0.0}, std::vector<double>{8000.0 - 100.0 * r}, 101, 132));
    create<tarq_plant>("plant", "P" + name).penstock_loss = {0.0};  // one penstock for all units
    relate("reservoir", "R" + name, "plant", "P" + name);
    if (r > 0) relate("plant", "P" + std::to_string(r - 1), "reservoir", "R" + name);
    for (int g = 0; g < generators; ++g) {
      const std::string unit_name = "G" + name + "_" + std::to_string(g);
      auto& unit = create<tarq_generator>("generator", unit_name);
      unit.penstock = 1;
      relate("plant", "P" + name, "generator", unit_name);
      unit.turb_eff_curves = std::make_unique<XYN>();
      unit.turb_eff_curves->add(
          std::make_unique<XY>(std::vector<double>{10, 20, 30}, std::vector<double>{80, 90, 85}, 108, 103, 100));
      unit.gen_eff_curve = std::make_unique<XY>(std::vector<double>{0, 50}, std::vector<double>{98, 98}, 104, 103);
      unit.p_min = 1.0;
      unit.p_max = 50.0;
      unit.p_nom = 50.0;
      unit.startcost_const = 500.0;
    }
  }

  int steps_;
  TarqSystem* lib_ = TarqInit(true, true);
};

}  // namespace tarq_test
