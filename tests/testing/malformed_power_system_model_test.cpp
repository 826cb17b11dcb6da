// Malformed power systems, one fault per row in the clean model with a
// busbar "B": thermal units, lines, batteries, wind units and reserve groups
// whose values the program would take wrongly without a word, each told by
// its message with the status and counts of the model test.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "objects/market/markets.h"
#include "objects/power_system/thermal_units.h"
#include "records/power_system/ac_line.h"
#include "records/power_system/battery.h"
#include "records/power_system/busbar.h"
#include "records/power_system/dc_line.h"
#include "records/power_system/thermal.h"
#include "records/power_system/solar.h"
#include "records/power_system/wind.h"
#include "core/values/sy.h"
#include "core/values/xy.h"
#include "core/values/xyt.h"
#include "objects/market/contracts.h"
#include "records/market/contract.h"
#include "records/market/market.h"
#include "records/reserve/gen_reserve_capability.h"
#include "records/reserve/reserve_group.h"
#include "records/scenario.h"
#include "tests/testing/malformed_model.h"

namespace {

using tarq_test::MalformedModel;
using tarq_test::MalformedRow;
using tarq_test::expect_each_fault_told;

// Makes B at the first call and gives the same one back afterwards, so a row may call it as often
// as it likes. It returns the front of the list, and so B must be the first busbar added.
tarq_busbar& busbar(MalformedModel& m) {
  if (m.sys.busbars.empty()) m.sys.busbars.push_back(std::make_unique<tarq_busbar>("B"));
  return *m.sys.busbars.front();
}

// Thermal unit U on busbar B, min 10 and max 50, fuel cost 20.
tarq_thermal_unit& thermal(MalformedModel& m) {
  // The limits and the fuel cost are given at every step, so that a row can spoil one of them and
  // have nothing else told. A row calls this once and changes the unit through the reference it
  // returns.
  tarq_thermal_unit& unit = *TARQ_thermal_create(&m.sys, "U");
  unit.busbar = &busbar(m);
  unit.min_prod = MalformedModel::constant(10.0);
  unit.max_prod = MalformedModel::constant(50.0);
  unit.fuel_cost = MalformedModel::constant(20.0);
  return unit;
}

tarq_busbar& second_busbar(MalformedModel& m, const std::string& name) {
  // Puts B at the front before another busbar is added; otherwise a later busbar(m) would return
  // the new one as B.
  busbar(m);
  m.sys.busbars.push_back(std::make_unique<tarq_busbar>(name));
  // The index is the place in the list, counted after the push: with B already there, B3 gets 2 -
  // 1 = 1.
  m.sys.busbars.back()->index = static_cast<int>(m.sys.busbars.size()) - 1;
  return *m.sys.busbars.back();
}

// AC line `name` from `from` to `to`.
tarq_ac_line& ac_line(MalformedModel& m, const std::string& name, tarq_busbar& from, tarq_busbar& to) {
  m.sys.ac_lines.push_back(std::make_unique<tarq_ac_line>(name));
  tarq_ac_line& line = *m.sys.ac_lines.back();
  // Set from the place in the list, as for a busbar.
  line.index = static_cast<int>(m.sys.ac_lines.size()) - 1;
  // Plain pointers to busbars the system owns; they stay good while more busbars are added, since
  // the list holds unique_ptrs. Both ends may be the same busbar, as in the loss factor rows.
  line.from_busbar = &from;
  line.to_busbar = &to;
  return line;
}

// Adds another battery at each call, unlike busbar, so a row calls it once.
tarq_battery& battery(MalformedModel& m) {
  m.sys.batteries.push_back(std::make_unique<tarq_battery>("Bat"));
  m.sys.batteries.back()->busbar = &busbar(m);
  return *m.sys.batteries.back();
}

// A constant series with no number at step 3.
std::unique_ptr<TimeSeries> not_given_at_3(double value) {
  auto series = MalformedModel::constant(value);
  // 1e40 stands for a value not given. The other points keep their value, so the first time that
  // can be told is 03:00, as in kAtStep3.
  series->set_value(3, 0, 1e40);
  return series;
}

// The reserve types in the order the messages list them; the texts are compared whole, so order
// and commas count. The market messages put ENERGY before them.
const std::string kTypes = "FCR_N_UP, FCR_N_DOWN, FCR_D_UP, FCR_D_DOWN, FRR_UP, FRR_DOWN, RR_UP, RR_DOWN";
// The end of the text for a series from not_given_at_3. It follows straight after the attribute's
// name, hence the leading space.
const std::string kAtStep3 = " is not given at 1/1 03:00; a value is needed at every step of the run.\n";

// A row for a fault that prints one text of message 3535 and nothing else: status 4 and one error.
// A fault that also sets off another message needs a row written out in full.
MalformedRow error_row(const char* tn, std::function<void(MalformedModel&)> fault, std::string text) {
  return {tn, std::move(fault), 3535, {std::move(text)}, {3535}, 4, 1, 0};
}

// The same for a single warning, told by message 3338 with status 3.
MalformedRow warning_row(const char* tn, std::function<void(MalformedModel&)> fault, std::string text) {
  return {tn, std::move(fault), 3338, {std::move(text)}, {3338}, 3, 0, 1};
}

// Each fault is made on a fresh model, so names such as L, G or W can be used again from row to
// row. Where a unit could also be told for lacking a busbar, the row gives it one, to keep that
// warning out of the result.
std::vector<MalformedRow> power_system_rows() {
  return {
      {"a clean thermal unit and battery, no ramping limit given",
       [](MalformedModel& m) {
         // Shows that the two helpers bring no message of their own, on which the thermal and
         // battery rows below depend. Three segments and an efficiency of 0.9 lie within the
         // ranges the later rows step out of.
         thermal(m).n_segments = 3;
         battery(m).charge_efficiency = 0.9;
       },
       3535, {}, {}, 0, 0, 0},
      // Without it the unit would burn fuel for nothing at that step.
      error_row("thermal fuel cost NaN at step 3",
                [](MalformedModel& m) { thermal(m).fuel_cost = not_given_at_3(20.0); },
                "thermal unit U: the attribute fuel_cost" + kAtStep3),
      error_row("thermal max_prod NaN at step 3",
                [](MalformedModel& m) { thermal(m).max_prod = not_given_at_3(50.0); },
                "thermal unit U: the attribute max_prod" + kAtStep3),
      error_row("thermal n_segments -1", [](MalformedModel& m) { thermal(m).n_segments = -1; },
                "thermal unit U: the attribute n_segments is -1; it must lie between 0 and 1000.\n"),
      error_row("thermal n_segments 100000", [](MalformedModel& m) { thermal(m).n_segments = 100000; },
                "thermal unit U: the attribute n_segments is 100000; it must lie between 0 and 1000.\n"),
      error_row("thermal ramping up -5", [](MalformedModel& m) { thermal(m).max_ramping_up_mw = -5.0; },
                "thermal unit U: the attribute max_ramping_up_mw is -5; a ramping limit must be 0 or more (leave "
                "it out for no limit).\n"),
      error_row("thermal ramping down NaN", [](MalformedModel& m) { thermal(m).max_ramping_down_mw = std::nan(""); },
                "thermal unit U: the attribute max_ramping_down_mw is nan; a ramping limit must be 0 or more "
                "(leave it out for no limit).\n"),
      warning_row("thermal unit without a busbar", [](MalformedModel& m) { thermal(m).busbar = nullptr; },
                  "thermal unit U is connected to no busbar: it feeds the balance of the first busbar.\n"),
      error_row("ac line of 100000 loss segments",
                [](MalformedModel& m) {
                  // Added directly and not through ac_line, so the line has no busbars set; the
                  // row still expects the segment count to be the one thing told.
                  m.sys.ac_lines.push_back(std::make_unique<tarq_ac_line>("L"));
                  m.sys.ac_lines.back()->n_loss_segments = 100000;
                },
                "ac_line L: the attribute n_loss_segments is 100000; it must lie between 0 and 1000.\n"),
      error_row("dc line limit NaN at step 3",
                [](MalformedModel& m) {
                  m.sys.dc_lines.push_back(std::make_unique<tarq_dc_line>("D"));
                  // One direction is enough: the limit for the other is left as the record makes
                  // it.
                  m.sys.dc_lines.back()->max_forward_flow = not_given_at_3(100.0);
                },
                "dc_line D: the attribute max_forward_flow" + kAtStep3),
      // Above 1 a cycle of charge and discharge would create energy.
      error_row("battery charge efficiency 1.2", [](MalformedModel& m) { battery(m).charge_efficiency = 1.2; },
                "battery Bat: the attribute charge_efficiency is 1.2; an efficiency must lie above 0 and at most 1 "
                "(above 1 the battery would create energy).\n"),
      error_row("battery discharge efficiency 0", [](MalformedModel& m) { battery(m).discharge_efficiency = 0.0; },
                "battery Bat: the attribute discharge_efficiency is 0; an efficiency must lie above 0 and at most 1 "
                "(above 1 the battery would create energy).\n"),
      warning_row("battery without a busbar", [](MalformedModel& m) { battery(m).busbar = nullptr; },
                  "battery Bat is connected to no busbar: it feeds the balance of the first busbar.\n"),
      warning_row("wind unit without a busbar",
                  [](MalformedModel& m) { m.sys.wind_units.push_back(std::make_unique<tarq_wind>("W")); },
                  "wind W is connected to no busbar: it feeds the balance of the first busbar.\n"),
      error_row("reserve obligation NaN at step 3",
                [](MalformedModel& m) {
                  m.sys.reserve_groups.push_back(std::make_unique<tarq_reserve_group>("G"));
                  // The obligation is 0 at the other steps, so it is the missing number that is
                  // told and not the size of a demand.
                  m.sys.reserve_groups.back()->frr_down_obligation = not_given_at_3(0.0);
                },
                "reserve_group G: the attribute frr_down_obligation" + kAtStep3),
      error_row("reserve penalty NaN at step 3",
                [](MalformedModel& m) {
                  m.sys.reserve_groups.push_back(std::make_unique<tarq_reserve_group>("G"));
                  m.sys.reserve_groups.back()->fcr_d_penalty_cost = not_given_at_3(500.0);
                },
                "reserve_group G: the attribute fcr_d_penalty_cost" + kAtStep3),
      // Taken as an energy market, it would trade energy at the reserve price.
      error_row("market of an unknown type",
                [](MalformedModel& m) { TARQ_market_create(&m.sys, "M")->market_type = "FCR_X"; },
                "market M: the attribute market_type is 'FCR_X', which names no market type (ENERGY, " + kTypes +
                    ").\n"),
      // A run resolves the markets before it tests the model; the type it
      // does not know stays as written, to be refused all the same.
      error_row("market of an unknown type, resolved as a run does",
                [](MalformedModel& m) {
                  // The row above leaves out the resolving step; here it comes before the test,
                  // and the text must still quote the name as it was written.
                  TARQ_MULTI_MARKET* market = TARQ_market_create(&m.sys, "M");
                  market->market_type = "spot";
                  // Called by hand, because the model's test() goes straight to the model test and
                  // would not resolve the type.
                  TARQ_market_resolve_type(market);
                },
                "market M: the attribute market_type is 'spot', which names no market type (ENERGY, " + kTypes +
                    ").\n"),
      error_row("reserve capability of an unknown type",
                [](MalformedModel& m) {
                  m.sys.gen_reserve_capabilities.push_back(std::make_unique<tarq_gen_reserve_capability>("C"));
                  // Quoted in the text in its own lower case. The list that follows has no ENERGY,
                  // since a capability names a reserve type.
                  m.sys.gen_reserve_capabilities.back()->reserve_type_name = "fcr_z";
                },
                "gen_reserve_capability C: the attribute reserve_type_name is 'fcr_z', which names no reserve type (" +
                    kTypes + ").\n"),
      // The load would vanish at that step, the forecast deliver nothing.
      error_row("busbar load NaN at step 3", [](MalformedModel& m) { busbar(m).load = not_given_at_3(40.0); },
                "busbar B: the attribute load" + kAtStep3),
      error_row("wind forecast NaN at step 3",
                [](MalformedModel& m) {
                  m.sys.wind_units.push_back(std::make_unique<tarq_wind>("W"));
                  // Without this the unit would also be told for having no busbar, as in the wind
                  // row further up, and the single error expected here would not be all.
                  m.sys.wind_units.back()->busbar = &busbar(m);
                  m.sys.wind_units.back()->power_forecast = not_given_at_3(12.0);
                },
                "wind W: the attribute power_forecast" + kAtStep3),
      error_row("contract with an empty trade curve",
                [](MalformedModel& m) {
                  tarq_contract& contract = *TARQ_contract_create(&m.sys, "C");
                  contract.busbar = &busbar(m);
                  // A table with no curve for any step. The next row has a curve without points,
                  // and both must give the same text.
                  contract.trade_curve = std::make_unique<XYT>();
                },
                "contract C: the attribute trade_curve holds no curve with points at 1/1 00:00; the contract would "
                "trade nothing.\n"),
      error_row("contract whose trade curve has no points",
                [](MalformedModel& m) {
                  tarq_contract& contract = *TARQ_contract_create(&m.sys, "C");
                  contract.busbar = &busbar(m);
                  contract.trade_curve = std::make_unique<XYT>();
                  // The curve stands at step 0 but has no points, so a check that only asked
                  // whether a curve exists would let it through.
                  contract.trade_curve->add_at_step(&m.sys, std::make_unique<XY>(0, 104, 128), 0);
                },
                "contract C: the attribute trade_curve holds no curve with points at 1/1 00:00; the contract would "
                "trade nothing.\n"),
      // Below 0 the line would create power, above 1 lose more than it carries.
      error_row("ac line loss factor -0.02",
                [](MalformedModel& m) { ac_line(m, "L", busbar(m), busbar(m)).loss_factor_linear = -0.02; },
                "ac_line L: the attribute loss_factor_linear is -0.02; a loss factor must lie between 0 and 1 (below "
                "0 the line would create power).\n"),
      error_row("dc line loss factor 1.5",
                [](MalformedModel& m) {
                  m.sys.dc_lines.push_back(std::make_unique<tarq_dc_line>("D"));
                  // Breaks the upper bound of 1; the row before breaks the lower bound of 0 and
                  // the next one gives no number at all.
                  m.sys.dc_lines.back()->loss_factor_linear = 1.5;
                },
                "dc_line D: the attribute loss_factor_linear is 1.5; a loss factor must lie between 0 and 1 (below 0 "
                "the line would create power).\n"),
      error_row("ac line quadratic loss factor NaN",
                [](MalformedModel& m) { ac_line(m, "L", busbar(m), busbar(m)).loss_factor_quadratic = std::nan(""); },
                "ac_line L: the attribute loss_factor_quadratic is nan; a loss factor must lie between 0 and 1 (below "
                "0 the line would create power).\n"),
      error_row("reserve obligation -5 at step 3",
                [](MalformedModel& m) {
                  m.sys.reserve_groups.push_back(std::make_unique<tarq_reserve_group>("G"));
                  auto obligation = MalformedModel::constant(0.0);
                  // A number is given here, so it is its sign that is told. The zeros at the other
                  // steps are allowed: the bound is 0 itself.
                  obligation->set_value(3, 0, -5.0);
                  m.sys.reserve_groups.back()->fcr_n_up_obligation = std::move(obligation);
                },
                "reserve_group G: the attribute fcr_n_up_obligation is -5 at 1/1 03:00; an obligation cannot lie "
                "below 0.\n"),
      // The state before the run: the unit max_prod is 50.
      error_row("thermal initial production NaN",
                [](MalformedModel& m) { thermal(m).initial_production_mw = std::nan(""); },
                "thermal unit U: the attribute initial_production_mw is not a number.\n"),
      error_row("thermal initial production -3", [](MalformedModel& m) { thermal(m).initial_production_mw = -3.0; },
                "thermal unit U: the attribute initial_production_mw is -3; a production before the run cannot lie "
                "below 0.\n"),
      error_row("thermal initial production 60 above max_prod 50",
                [](MalformedModel& m) { thermal(m).initial_production_mw = 60.0; },
                "thermal unit U: the attribute initial_production_mw is 60, above the unit's max_prod 50 at 1/1 "
                "00:00.\n"),
      error_row("thermal minutes since startup -30", [](MalformedModel& m) { thermal(m).minutes_since_startup = -30; },
                "thermal unit U: the attribute minutes_since_startup is -30; a number of minutes cannot lie below "
                "0.\n"),
      error_row("thermal minutes since stop -1", [](MalformedModel& m) { thermal(m).minutes_since_stop = -1; },
                "thermal unit U: the attribute minutes_since_stop is -1; a number of minutes cannot lie below 0.\n"),
      // A key for L13 written L31 would leave L13 without the factor.
      error_row("ptdf key naming no ac line",
                [](MalformedModel& m) {
                  tarq_busbar& b1 = busbar(m);
                  // second_busbar keeps B in front, so b1 and b3 are two different busbars and the
                  // line runs between them.
                  tarq_busbar& b3 = second_busbar(m, "B3");
                  ac_line(m, "L13", b1, b3);
                  b1.ptdf = std::make_unique<SY>();
                  // This key names the line rightly, so that B3's L31 is the one finding.
                  b1.ptdf->add("L13", 0.5);
                  b3.ptdf = std::make_unique<SY>();
                  b3.ptdf->add("L31", -0.5);
                },
                "busbar B3: the attribute ptdf has the key 'L31', which names no ac_line.\n"),
      warning_row("ac line without a ptdf factor in a network with factors",
                  [](MalformedModel& m) {
                    // The chain B - B2 - B3 makes one network of both lines, joined at B2. That
                    // matters, because a line is held against the other lines of its own network.
                    tarq_busbar& b1 = busbar(m);
                    tarq_busbar& b2 = second_busbar(m, "B2");
                    tarq_busbar& b3 = second_busbar(m, "B3");
                    ac_line(m, "L12", b1, b2);
                    ac_line(m, "L23", b2, b3);
                    b1.ptdf = std::make_unique<SY>();
                    // One factor in one busbar is enough to make this a network with factors. L12
                    // has it, and L23 is named by no busbar, so the warning falls on L23 alone.
                    b1.ptdf->add("L12", 0.5);
                  },
                  "ac_line L23 has no PTDF factor in any busbar's ptdf while other lines of its network have: it "
                  "carries no power.\n"),
  };
}

TEST(MalformedPowerSystemModels, EachFaultIsToldByItsMessage) { expect_each_fault_told(power_system_rows()); }

// A run tests every scenario: a fault is told once for the scenarios that
// share it (a series of one row, a PTDF key), and a fault of a later
// scenario's own row names that scenario.
TEST(MalformedPowerSystemModels, AFaultIsToldOnceForTheScenariosSharingIt) {
  MalformedModel m;
  // Brings the model to two scenarios; both are tested below.
  TARQ_get_scenario(&m.sys, 2);
  // Two scenarios at 0.5 each add up to 1.
  for (const auto& scenario : m.sys.scenarios) scenario->probability = MalformedModel::constant(0.5);
  // A series of one row, which both scenarios read: its gap at step 3 is met in both tests and
  // must be told in one of them only.
  busbar(m).load = not_given_at_3(40.0);
  busbar(m).ptdf = std::make_unique<SY>();
  // The model has no ac_line at all, so any key is unknown. Like the load, it is shared by the
  // scenarios.
  busbar(m).ptdf->add("L31", 1.0);
  // Built by hand, because constant() makes a series of one row and this one needs a row for each
  // scenario.
  auto own = std::make_unique<TimeSeries>(2, 0, 0, MalformedModel::kStart, 4, 0, kInterpolateHoldPrevious, 104,
                                          MalformedModel::kSteps + 1, true);
  // Runs to kSteps inclusive: 25 points for 24 steps, the length given above.
  for (int t = 0; t <= MalformedModel::kSteps; ++t) {
    own->set_offset(t, t);
    own->set_value(t, 0, 10.0);
    // Row 0 is whole and row 1 lacks its value at step 5, so the fault belongs to the second
    // scenario and the text names 05:00 and S2.
    own->set_value(t, 1, t == 5 ? 1e40 : 10.0);
  }
  second_busbar(m, "B2").load = std::move(own);
  int errors = 0;
  // test() covers scenario 0 alone, so the model test is called here for both. Each must return 4:
  // the first for the two shared faults, the second for its own row.
  for (int s = 0; s < 2; ++s) {
    // Counted from zero for each scenario and added up below, so the sum shows how often a fault
    // was told over both.
    int e = 0;
    int w = 0;
    EXPECT_EQ(TARQ_test_model(&m.sys, s, e, w), 4) << s;
    errors += e;
  }
  // Two shared faults and one of S2's own make 3; telling the shared ones again for the second
  // scenario would make 5.
  EXPECT_EQ(errors, 3);
  // The order is that of the telling: the shared faults of B from the first scenario, then B2's
  // from the second. The shared texts name no scenario.
  EXPECT_EQ(m.printed(3535),
            (std::vector<std::string>{
                "busbar B: the attribute load" + kAtStep3,
                "busbar B: the attribute ptdf has the key 'L31', which names no ac_line.\n",
                "busbar B2: the attribute load is not given at 1/1 05:00 in scenario S2; a value is needed at every "
                "step of the run.\n"}));
}

}  // namespace
