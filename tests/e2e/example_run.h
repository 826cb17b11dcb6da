// A run of an example model through the exported interface and the real
// solver plug-in, and the checks every plan must pass: after each run every
// step keeps every reservoir's water balance and limits, every unit is off or
// between its limits, the plant produces and consumes what its units do, the
// market takes the difference, and the objective's parts add up to what the
// solution and the water-value curves say.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "api/tarq_lib_system.h"
#include "core/lp_catalogue.h"
#include "core/settings/solver_records.h"
#include "core/tarq_sys.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "include/tarq_lib_interface.h"
#include "include/tarq_yaml.h"
#include "lp/lp_build.h"
#include "lp/lp_kind_names.h"
#include "records/generator/generator.h"
#include "records/market/market.h"
#include "records/objective.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "records/reservoir/reservoir.h"
#include "tests/support/catalogue_entry.h"

namespace e2e {


constexpr double kMm3PerHour = 0.0036;  // Mm3 that 1 m3/s moves in an hour
constexpr int kSteps = 48;              // both examples: two days in hours

using FlowAt = std::function<double(int t)>;  // m3/s into a reservoir at step t

class ExampleRun : public testing::Test {
 protected:
  void TearDown() override { TarqFree(lib); }

  // An example by its file name, or any model file by its path.
  void load(const char* file) { load_path(std::string(TARQ_EXAMPLES_DIR) + "/" + file); }
  void load_path(const std::string& path) {
    use_plugin_folder();
    TarqYaml::LoadFromFile(lib, path.c_str(), false);
  }
  void use_plugin_folder() {
    TarqAddDllPath(lib, std::filesystem::path(TARQ_CPLEX_PLUGIN).parent_path().string().c_str());
  }
  // Three full iterations, checked, then two incremental ones, checked.
  // The reservoirs' balances are checked after every solve, the first full
  // iteration's too: `expect_balances` runs when a solve's figures are
  // printed, its plan written back.
  void run_full_then_incremental(const std::function<void(bool incremental)>& expect_consistent_plan,
                                 const std::function<void()>& expect_balances = nullptr) {
    int solve = 0;
    if (expect_balances) {
      record_messages();
      on_message = [&](const std::string& text) {
        if (text.rfind("Maximum unbalance", 0) != 0) return;
        SCOPED_TRACE("solve " + std::to_string(++solve));
        expect_balances();
      };
    }
    ASSERT_TRUE(command("start sim 3"));
    ASSERT_TRUE(sys().last_run_ok);
    {
      SCOPED_TRACE("full");
      expect_consistent_plan(false);
    }
    ASSERT_TRUE(command("set code /incremental"));
    ASSERT_TRUE(command("start sim 2"));
    ASSERT_TRUE(sys().last_run_ok);
    SCOPED_TRACE("incremental");
    expect_consistent_plan(true);
    on_message = nullptr;
    if (expect_balances) {
      EXPECT_EQ(solve, 5);
    }
  }

  bool command(const char* line) { return TarqExecuteCommand(lib, line); }
  // From now on every message's text is kept in `messages`, in printing
  // order, and handed to `on_message` while the run goes on.
  void record_messages() {
    TarqRegisterPythonCallback(
        lib,
        [this](const std::string& text, const std::string&, const std::string&) {
          messages.push_back(text);
          if (on_message) on_message(text);
        },
        "");
  }
  std::vector<std::string> messages;
  std::function<void(const std::string&)> on_message;
  tarq_sys& sys() const { return *lib->core; }
  template <typename T>
  T& object(const char* type, const char* name) const {
    return *static_cast<T*>(lib->FindObject(type, name));
  }
  static double at(const std::unique_ptr<TimeSeries>& series, int t) { return series->get_value(t, 0); }
  static double input(const std::unique_ptr<TimeSeries>& series, int t) { return lp_value_or(series.get(), t, 0, 0.0); }
  double objective_part(const char* name) const {
    return sys().average_objective->component_values[TARQ_objective_component_index(name)];
  }
  // The dual of the row, or the value of the column, of a kind and tuple in
  // the last solved program.
  double row_dual(int kind, const std::vector<int>& tuple) const {
    return solved_value(false, kind, tuple, sys().lp_problem->duals);
  }
  double column_value(int kind, const std::vector<int>& tuple) const {
    return solved_value(true, kind, tuple, sys().lp_problem->solution);
  }
  // The coefficient of a column in a row of the last solved program (0
  // when the cell is empty), by their numbers.
  double coefficient(int row, int column) const {
    const LpProblemData& lp = *sys().lp_problem;
    const auto c = static_cast<std::size_t>(column);
    for (int k = lp.column_starts[c]; k < lp.column_starts[c] + lp.column_counts[c]; ++k) {
      if (lp.element_rows[static_cast<std::size_t>(k)] == row) return lp.element_values[static_cast<std::size_t>(k)];
    }
    return 0.0;
  }
  double solved_value(bool is_var, int kind, const std::vector<int>& tuple, const std::vector<double>& values) const {
    const int number = tarq_test::catalogue_number(sys(), is_var, kind, tuple);
    if (number >= 0) return values[static_cast<std::size_t>(number)];
    ADD_FAILURE() << (is_var ? "no column" : "no row") << " of kind " << kind;
    return 0.0;
  }

  // storage(t + 1) = storage(t) + (inflow + what arrives - what leaves) x
  // hours x 0.0036, within the reservoir's limits (a reservoir that spills
  // over its crest rises above max_vol, at most to the top of its level
  // curve); its water values are the duals of its balance rows.
  void expect_reservoir(const tarq_reservoir& r, const FlowAt& arriving) const {
    SCOPED_TRACE(r.name);
    const bool overflows = r.flow_descr != nullptr && r.flow_descr->point_count() >= 2;
    const double highest = overflows ? r.vol_head->x().back() : r.max_vol;
    for (int t = 0; t < kSteps; ++t) {
      SCOPED_TRACE(t);
      const double moved = (input(r.inflow, t) + arriving(t)) * kMm3PerHour;
      EXPECT_NEAR(at(r.storage, t + 1), at(r.storage, t) + moved, 1e-6);
      EXPECT_GE(at(r.storage, t + 1), -1e-9);
      EXPECT_LE(at(r.storage, t + 1), highest + 1e-9);
      EXPECT_NEAR(at(r.water_value_global_result, t),
                  row_dual(lp_row::kReservoirStorage.number, {t, 0, r.reservoir_index}), 1e-6);
    }
  }
  // Every unit off or between its limits; the plant's production and
  // consumption are its units'; the market takes the difference (sales are
  // negative). In the full description the solver's values are checked, and
  // the balance holds only within the head optimisation's correction of the
  // production (0.01 MW here); the incremental description's values
  // recomputed at the real heads meet the limits and the market within
  // 1e-4 MW.
  void expect_plant_and_market(const tarq_plant& plant, const TARQ_MULTI_MARKET& market, bool incremental) const {
    expect_plants_and_market({&plant}, market, incremental);
  }
  void expect_plants_and_market(const std::vector<const tarq_plant*>& plants, const TARQ_MULTI_MARKET& market,
                                bool incremental) const {
    const double tolerance = incremental ? 1e-4 : 1e-2;
    for (int t = 0; t < kSteps; ++t) {
      SCOPED_TRACE(t);
      double net = 0.0;
      for (const tarq_plant* plant : plants) net += expect_plant(*plant, t, incremental);
      EXPECT_NEAR(net + at(market.sale, t) + at(market.buy, t), 0.0, tolerance);
    }
  }
  // The plant's production less its consumption at step t, its units
  // checked.
  double expect_plant(const tarq_plant& plant, int t, bool incremental) const {
    double produced = 0.0;
    double consumed = 0.0;
    for (const tarq_generator* g : plant.generators) {
      const double p = at(incremental ? g->production : g->solver_production, t);
      expect_off_or_within(p, g->p_min, g->p_max, g->name);
      produced += p;
    }
    for (const tarq_pump* u : plant.pumps) {
      const double p = at(incremental ? u->consumption : u->solver_consumption, t);
      expect_off_or_within(p, u->p_min, u->p_max, u->name);
      consumed += p;
    }
    EXPECT_NEAR(at(incremental ? plant.production : plant.solver_production, t), produced, 1e-6);
    if (!plant.pumps.empty()) {
      EXPECT_NEAR(at(incremental ? plant.consumption : plant.solver_consumption, t), consumed, 1e-6);
    }
    return produced - consumed;
  }
  static void expect_off_or_within(double p, double low, double high, const std::string& unit) {
    EXPECT_TRUE(p < 1e-6 || (p > low - 1e-4 && p < high + 1e-4)) << unit << " at " << p;
  }
  // "market_sale_buy" prices every hour's trade; "grand_total" is "total"
  // with the penalties; the end value is minus the area under each
  // reservoir's water-value steps up to its end volume.
  void expect_economics(const TARQ_MULTI_MARKET& market, const std::vector<const tarq_reservoir*>& reservoirs) const {
    double trade = 0.0;
    for (int t = 0; t < kSteps; ++t) {
      trade += input(market.sale_price, t) * at(market.sale, t) + input(market.buy_price, t) * at(market.buy, t);
    }
    EXPECT_NEAR(objective_part("market_sale_buy"), trade, 1e-4);
    const auto& objective = *sys().average_objective;
    EXPECT_NEAR(objective.grand_total, objective.total + objective.sum_penalties, 1e-6);
    double end_value = 0.0;
    for (const tarq_reservoir* r : reservoirs) end_value -= area_under_water_values(*r, at(r->storage, kSteps));
    EXPECT_NEAR(objective_part("rsv_end_value"), end_value, 1e-3);
  }
  static double area_under_water_values(const tarq_reservoir& r, double volume) {
    const XY& steps = r.water_value_input->curve(0);
    double area = 0.0;
    for (int i = 0; i < steps.point_count(); ++i) {
      const double from = steps.x()[static_cast<std::size_t>(i)];
      const double to = i + 1 < steps.point_count() ? steps.x()[static_cast<std::size_t>(i) + 1] : volume;
      area += steps.y()[static_cast<std::size_t>(i)] * std::max(0.0, std::min(volume, to) - from);
    }
    return area;
  }

  TarqSystem* lib = TarqInit(true, true);
};

}  // namespace e2e
