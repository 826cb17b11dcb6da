// Lines and contracts solved through the run driver and the real solver
// plug-in, on small models whose optima are worked out by hand: a DC link
// between a cheap and a dear busbar, with and without losses; the same link
// as an AC line under PTDF factors; a meshed three-busbar AC grid with and
// without a congested line; and a contract selling along its price curve,
// held by a hard or a penalised ramping limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "api/tarq_lib_system.h"
#include "core/lp_catalogue.h"
#include "core/tarq_sys.h"
#include "core/values/not_given.h"
#include "core/values/sy.h"
#include "core/values/xy.h"
#include "core/values/xyt.h"
#include "include/tarq_lib_interface.h"
#include "lp/lp_build.h"
#include "records/market/contract.h"
#include "records/market/market.h"
#include "records/power_system/ac_line.h"
#include "records/power_system/busbar.h"
#include "records/power_system/dc_line.h"
#include "run/run_capabilities.h"
#include "run/run_driver.h"
#include "tests/objects/market_fixture.h"
#include "tests/support/plugin_run.h"
#include "tests/support/temp_dir.h"

namespace {

using tarq_test::series_of;

class NetworkModel {
 public:
  explicit NetworkModel(int steps) : steps_(steps) { tarq_test::prepare_plugin_run(sys(), steps); }
  ~NetworkModel() {
    TARQ_remove_run_builders();
    TarqFree(lib_);
  }
  NetworkModel(const NetworkModel&) = delete;
  NetworkModel& operator=(const NetworkModel&) = delete;

  tarq_sys* sys() const { return lib_->core.get(); }
  template <typename T>
  T& create(const char* type, const std::string& name) {
    EXPECT_TRUE(lib_->CreateObject(type, name).has_value()) << type;
    return *static_cast<T*>(lib_->FindObject(type, name));
  }
  void relate(const char* from_type, const std::string& from, const char* to_type, const std::string& to) {
    const auto index = [&](const char* type, const std::string& name) {
      return *lib_->FindObjectIndex(*lib_->FindObjectTypeIndex(type), name);
    };
    EXPECT_EQ(lib_->AddStandardRelation(index(from_type, from), index(to_type, to)), 1) << from << " " << to;
  }
  std::unique_ptr<TimeSeries> every_step(double value) const {
    return series_of(std::vector<double>(static_cast<std::size_t>(steps_), value));
  }
  tarq_busbar& busbar(const std::string& name, double load = 0.0) {
    tarq_busbar& made = create<tarq_busbar>("busbar", name);
    if (load != 0.0) made.load = every_step(load);
    return made;
  }
  // A market at the busbar that sells it any amount at `price`.
  void buys_at(const std::string& busbar, double price) {
    create<TARQ_MULTI_MARKET>("market", "M" + busbar).buy_price = every_step(price);
    relate("market", "M" + busbar, "busbar", busbar);
  }
  template <typename Line>
  Line& line(const char* type, const std::string& name, const std::string& from, const std::string& to, double forward,
             double backward, double a = 0.0) {
    Line& made = create<Line>(type, name);
    made.max_forward_flow = every_step(forward);
    made.max_backward_flow = every_step(backward);
    made.loss_factor_linear = a;
    made.n_loss_segments = 1;
    relate("busbar", from, type, name);
    relate(type, name, "busbar", to);
    return made;
  }
  static void ptdf(tarq_busbar& busbar, const std::vector<std::pair<const char*, double>>& factors) {
    busbar.ptdf = std::make_unique<SY>();
    for (const auto& [line, factor] : factors) busbar.ptdf->add(line, factor);
  }

  bool run() { return TARQ_optimize(sys(), 0, 0, 0, 1); }
  double objective() const { return sys()->lp_problem->objective_value; }
  // The solved value of the column of `kind` with the tuple given.
  template <int N>
  double solved(LpColumnKind<N> kind, std::vector<std::int32_t> tuple) const {
    const LpCatalogue& catalogue = sys()->lp_catalogue;
    for (int n = 0; n < catalogue.column_capacity(); ++n) {
      const LpEntryInfo* entry = catalogue.recorded(true, n);
      if (entry == nullptr || entry->kind != kind.number) continue;
      const auto indices = catalogue.indices(*entry);
      if (std::equal(indices.begin(), indices.end(), tuple.begin(), tuple.end())) {
        return sys()->lp_problem->solution[static_cast<std::size_t>(n)];
      }
    }
    ADD_FAILURE() << "no column of kind " << kind.number;
    return 0.0;
  }
  // What the market at a busbar bought at step t.
  double bought(const tarq_busbar& busbar, int market, int t = 0) const {
    return solved(lp_col::kBuy, {t, 0, busbar.index, market});
  }

 private:
  int steps_;
  tarq_test::TempDir dir_;
  tarq_test::ScopedCwd cwd_{dir_.path()};
  TarqSystem* lib_ = TarqInit(true, true);
};

// A buys at 10; B holds 100 MW of load and buys at 40. The line carries
// its 60 MW from A, and with a = 0.02 loses 1.2 MW on the way, half drawn at
// each end: A buys 60.6, B 100 - 60 + 0.6.
struct LinkCase {
  const char* what;
  double a;
  double loss;
  double objective;
};
constexpr LinkCase kLinkCases[] = {
    {"lossy", 0.02, 1.2, 60.6 * 10.0 + 40.6 * 40.0},
    {"lossless", 0.0, 0.0, 60.0 * 10.0 + 40.0 * 40.0},
};

template <typename Line>
void expect_link(NetworkModel& model, const LinkCase& c, const Line& line) {
  ASSERT_TRUE(model.run()) << c.what;
  const tarq_busbar& a = *model.sys()->busbars[0];
  const tarq_busbar& b = *model.sys()->busbars[1];
  EXPECT_NEAR(model.objective(), c.objective, 1e-6) << c.what;
  EXPECT_NEAR(line.flow->get_value(0, 0), 60.0, 1e-9) << c.what;
  EXPECT_NEAR(model.bought(a, 0), 60.0 + c.loss / 2.0, 1e-9) << c.what;
  EXPECT_NEAR(model.bought(b, 1), 40.0 + c.loss / 2.0, 1e-9) << c.what;
  if (c.loss > 0.0) {
    EXPECT_NEAR(line.forward_loss->get_value(0, 0), c.loss, 1e-9) << c.what;
  }
  EXPECT_NEAR(a.energy_price->get_value(0, 0), 10.0, 1e-9) << c.what;
  EXPECT_NEAR(b.energy_price->get_value(0, 0), 40.0, 1e-9) << c.what;
}

TEST(NetworkSolved, DcLinkFromTheCheapBusbar) {
  for (const LinkCase& c : kLinkCases) {
    NetworkModel model(1);
    model.busbar("A");
    model.busbar("B", 100.0);
    model.buys_at("A", 10.0);
    model.buys_at("B", 40.0);
    tarq_dc_line& line = model.line<tarq_dc_line>("dc_line", "L", "A", "B", 60.0, 0.0, c.a);
    expect_link(model, c, line);
  }
}

// The same link as an AC line whose flow follows A's injection (factor 1;
// B is the reference). The PTDF row takes no loss terms: with them the
// lossy line would be held at 0 and B would buy all its load at 40.
TEST(NetworkSolved, AcLinkUnderPtdfCarriesItsLossesOnce) {
  for (const LinkCase& c : kLinkCases) {
    NetworkModel model(1);
    NetworkModel::ptdf(model.busbar("A"), {{"L", 1.0}});
    NetworkModel::ptdf(model.busbar("B", 100.0), {{"L", 0.0}});
    model.buys_at("A", 10.0);
    model.buys_at("B", 40.0);
    tarq_ac_line& line = model.line<tarq_ac_line>("ac_line", "L", "A", "B", 60.0, 60.0, c.a);
    expect_link(model, c, line);
  }
}

// Busbars 1, 2, 3 joined by lossless lines 1->2, 2->3 and 1->3; bus 3 is
// the reference and holds the load of 90, bus 1 buys at 10, bus 2 at 20.
// Unlimited, all comes from bus 1 and splits 45/45 over the two paths. With
// l13 held to 40, 0.5 g1 + 0.25 g2 = 40 and g1 + g2 = 90 give g1 = 70 and
// g2 = 20; a further MW at bus 3 takes 69 and 22 from them, 30 more.
TEST(NetworkSolved, MeshedGridFollowsItsDistributionFactors) {
  struct Case {
    double l13_limit;
    double objective;
    double flows[3];  // l12, l23, l13
    double bought[2];
    double prices[3];
  };
  const Case cases[] = {
      {40.0, 1100.0, {30.0, 50.0, 40.0}, {70.0, 20.0}, {10.0, 20.0, 30.0}},
      {100.0, 900.0, {45.0, 45.0, 45.0}, {90.0, 0.0}, {10.0, 10.0, 10.0}},
  };
  for (const Case& c : cases) {
    NetworkModel model(1);
    NetworkModel::ptdf(model.busbar("1"), {{"l12", 0.5}, {"l23", 0.5}, {"l13", 0.5}});
    NetworkModel::ptdf(model.busbar("2"), {{"l12", -0.25}, {"l23", 0.75}, {"l13", 0.25}});
    model.busbar("3", 90.0);
    model.buys_at("1", 10.0);
    model.buys_at("2", 20.0);
    const tarq_ac_line* lines[] = {
        &model.line<tarq_ac_line>("ac_line", "l12", "1", "2", 100.0, 100.0),
        &model.line<tarq_ac_line>("ac_line", "l23", "2", "3", 100.0, 100.0),
        &model.line<tarq_ac_line>("ac_line", "l13", "1", "3", c.l13_limit, c.l13_limit),
    };
    ASSERT_TRUE(model.run()) << c.l13_limit;
    EXPECT_NEAR(model.objective(), c.objective, 1e-6) << c.l13_limit;
    for (int l = 0; l < 3; ++l) EXPECT_NEAR(lines[l]->flow->get_value(0, 0), c.flows[l], 1e-6) << l;
    for (int b = 0; b < 2; ++b) EXPECT_NEAR(model.bought(*model.sys()->busbars[b], b), c.bought[b], 1e-6) << b;
    for (int b = 0; b < 3; ++b) {
      EXPECT_NEAR(model.sys()->busbars[b]->energy_price->get_value(0, 0), c.prices[b], 1e-6) << c.l13_limit << " " << b;
    }
  }
}

// The busbar buys at 22 and the contract takes sales at 25 for its first
// 50 MW and at 20 beyond: selling 50 earns 3 per MWh, 150 per hour.
// From a trade of 0 with 20 MW/h of downward ramping, the hard limit gives
// -20, -40, -50; at a penalty of 1 per MW the 30 MW beyond the limit at
// step 0 cost 30 and the sale stays at 50 throughout.
TEST(NetworkSolved, ContractSellsAlongItsCurveWithinItsRamping) {
  struct Case {
    const char* what;
    double initial_trade;
    double penalty_cost;
    double trade[3];
    double objective;
    double penalty_at_0;
  };
  const Case cases[] = {
      {"free", kValueNotGiven, kValueNotGiven, {-50.0, -50.0, -50.0}, -450.0, 0.0},
      {"hard ramping", 0.0, kValueNotGiven, {-20.0, -40.0, -50.0}, -330.0, 0.0},
      {"penalised ramping", 0.0, 1.0, {-50.0, -50.0, -50.0}, -420.0, 30.0},
  };
  for (const Case& c : cases) {
    NetworkModel model(3);
    model.busbar("B");
    model.buys_at("B", 22.0);
    tarq_contract& contract = model.create<tarq_contract>("contract", "C");
    contract.trade_curve = std::make_unique<XYT>();
    contract.trade_curve->add_at_step(
        model.sys(), std::make_unique<XY>(std::vector<std::pair<double, double>>{{-100.0, 20.0}, {-50.0, 25.0},
                                                                                  {50.0, 30.0}, {100.0, 35.0}},
                                          104, 128),
        0);
    contract.initial_trade = c.initial_trade;
    if (is_given(c.initial_trade)) contract.ramping_down = model.every_step(20.0);
    if (is_given(c.penalty_cost)) contract.ramping_down_penalty_cost = model.every_step(c.penalty_cost);
    model.relate("contract", "C", "busbar", "B");
    ASSERT_TRUE(model.run()) << c.what;
    EXPECT_NEAR(model.objective(), c.objective, 1e-6) << c.what;
    for (int t = 0; t < 3; ++t) EXPECT_NEAR(contract.trade->get_value(t, 0), c.trade[t], 1e-6) << c.what << " " << t;
    if (is_given(c.penalty_cost)) {
      EXPECT_NEAR(contract.ramping_down_penalty->get_value(0, 0), c.penalty_at_0, 1e-6) << c.what;
    }
  }
}

}  // namespace
