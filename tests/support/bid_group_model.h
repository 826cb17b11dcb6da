// A model for the bid-group tests: hourly steps, scenarios, the energy
// market "M" with bid flags and sale prices, plants with production results
// per scenario and bid groups joined to them; the tiny model of three
// scenarios has group "G" of plant "P".
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "api/tarq_lib_system.h"
#include "core/messages/message_type_descriptor.h"
#include "core/messages/messages.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "include/tarq_lib_interface.h"
#include "lp/lp_matrix.h"
#include "objects/market/bid_groups.h"
#include "objects/market/markets.h"
#include "records/market/bid_group.h"
#include "records/market/market.h"
#include "records/plant/plant.h"
#include "records/scenario.h"
#include "tests/support/hourly_axis.h"
#include "tests/support/temp_dir.h"

namespace tarq_test {

// A series with one row per scenario, one point per step.
// A series with one row per scenario, one point per step.
inline std::unique_ptr<TimeSeries> bid_scenario_rows(const std::vector<std::vector<double>>& rows) {
  const auto points = static_cast<int32_t>(rows.front().size());
  auto series = std::make_unique<TimeSeries>(static_cast<int32_t>(rows.size()), 0, 0, "20260301000000000", 4, 0, 0,
                                             -1, points, true);
  for (std::size_t s = 0; s < rows.size(); ++s) series->set_row_values(static_cast<int32_t>(s), points, rows[s].data());
  return series;
}

// The tiny model: steps of one hour, scenarios, the energy market "M" with
// bid flags and sale prices, the plants named with their production.
class BidGroupModel : public testing::Test {
 public:
  using Rows = std::vector<std::vector<double>>;

 protected:
  void TearDown() override { TarqFree(lib); }

  void model(int steps, int scenarios, const std::vector<double>& flags, const Rows& prices) {
    sys()->time_resolution = tarq_test::hourly_axis(steps);
    for (int n = 2; n <= scenarios; ++n) TARQ_get_scenario(sys(), n);
    ASSERT_TRUE(lib->CreateObject("market", "M").has_value());
    TARQ_MULTI_MARKET& market = *static_cast<TARQ_MULTI_MARKET*>(lib->FindObject("market", "M"));
    market.market_kind = kEnergyMarket;
    market.bid_flag = bid_scenario_rows({flags});
    market.sale_price = bid_scenario_rows(prices);
    sys()->lp_matrix = std::make_unique<LpMatrix>();
    ASSERT_EQ(TARQ_size_lp_matrix(*sys()->lp_matrix, *sys()), 0);
  }
  tarq_plant& plant(const char* name, const Rows& production) {
    if (lib->FindObject("plant", name) == nullptr) {
      EXPECT_TRUE(lib->CreateObject("plant", name).has_value());
    }
    auto& p = *static_cast<tarq_plant*>(lib->FindObject("plant", name));
    p.production = bid_scenario_rows(production);
    return p;
  }
  tarq_bid_group& group(const char* name) {
    if (lib->FindObject("bid_group", name) == nullptr) {
      EXPECT_TRUE(lib->CreateObject("bid_group", name).has_value());
    }
    return *static_cast<tarq_bid_group*>(lib->FindObject("bid_group", name));
  }
  void join(const char* group_name, const char* plant_name) {
    group(group_name);
    const auto index = [&](const char* t, const char* n) {
      return *lib->FindObjectIndex(*lib->FindObjectTypeIndex(t), n);
    };
    ASSERT_EQ(lib->AddStandardRelation(index("bid_group", group_name), index("plant", plant_name)), 1);
  }
  // The tiny model of three scenarios and two flagged steps with group "G"
  // of plant "P".
  void three_scenarios() {
    model(2, 3, {1, 1}, {{10, 20}, {30, 40}, {20, 30}});
    plant("P", {{0, 10}, {50, 60}, {20, 40}});
    join("G", "P");
  }
  // The groups' curves after a solve: the production results stand for a
  // solved run.
  void build_curves() {
    sys()->results_valid = true;
    TARQ_prepare_bid_groups(sys());
    for (const auto& g : sys()->bid_groups) {
      bid_group_reset_curves(sys(), *g);
      bid_group_build_bid_curves(sys(), *g);
    }
  }
  int printed(int number) const { return TARQ_mess_find_type(sys(), number)->use_count; }
  std::string text_of(int number) const { return TARQ_mess_find_type(sys(), number)->printed_texts.at(0); }
  tarq_sys* sys() const { return lib->core.get(); }

  tarq_test::TempDir dir;
  tarq_test::ScopedCwd cwd{dir.path()};
  TarqSystem* lib = TarqInit(true, true);
};

}  // namespace tarq_test
