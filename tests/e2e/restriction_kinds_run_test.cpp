// Every kind of multi-object restriction on one small model, worked by
// hand, through three full and two incremental iterations: each binds at the
// value written after every solve that builds it (ramping rows from the
// second, as "set ramping /request" asks), and a soft one pays for its
// excess alone.
//
// The model: the lake holds 40 Mm3 between 90 and 110 m (0.5 m per Mm3),
// starts at 20 Mm3 (100 m) and values its water at 10,000 per Mm3; one
// unit of 10-30 MW, 90 % at every discharge up to 40 m3/s, lets out to 0 m
// and sells at the hour's price: about 245 MWh per Mm3, so the water is
// worth about 40.8 per MWh. At 100 it runs at its 30 MW (about 34 m3/s, 0.122
// Mm3 an hour); at 5 or 10 it stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/values/time_series.h"
#include "include/tarq_yaml.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/reservoir/reservoir.h"
#include "tests/e2e/example_run.h"

namespace restriction_kinds_run_test {

constexpr double kMm3 = 0.0036;  // Mm3 of 1 m3/s over an hour

std::string hour_text(int hour) {
  char text[32];
  std::snprintf(text, sizeof text, "\"2024-01-01 %02d:00:00\"", hour);
  return text;
}

std::string series(const std::vector<double>& values, double plus = 0.0) {
  std::string text = "{";
  for (std::size_t h = 0; h < values.size(); ++h) {
    text += (h ? ", " : "") + hour_text(static_cast<int>(h)) + ": " + std::to_string(values[h] + plus);
  }
  return text + "}";
}

// The lake model over one hour per price, with the restriction entry's
// lines (each under "  - ").
std::string lake_model(double inflow, const std::vector<double>& prices, const std::string& restriction) {
  const int hours = static_cast<int>(prices.size());
  return "time:\n  starttime: \"2024-01-01 00:00:00\"\n  endtime: " + hour_text(hours) +
         "\n  timeunit: hour\nmodel:\n  reservoir:\n    Lake:\n      max_vol: 40\n      lrl: 90\n      hrl: 110\n"
         "      vol_head: {ref: 0, x: [0, 40], y: [90, 110]}\n      start_head: 100\n"
         "      inflow: {\"2024-01-01 00:00:00\": " +
         std::to_string(inflow) +
         "}\n      water_value_input:\n        - {ref: 0, x: [0, 40], y: [10000, 10000]}\n"
         "  plant:\n    Plant:\n      outlet_line: 0\n      main_loss: [0]\n      penstock_loss: [0]\n"
         "  generator:\n    Plant_G1:\n      penstock: 1\n      p_min: 10\n      p_max: 30\n      p_nom: 30\n"
         "      gen_eff_curve: {ref: 0, x: [0, 50], y: [100, 100]}\n"
         "      turb_eff_curves:\n        - {ref: 100, x: [10, 40], y: [90, 90]}\n"
         "  market:\n    Spot:\n      sale_price: " +
         series(prices) + "\n      buy_price: " + series(prices, 0.1) +
         "\nconnections:\n  - {from: Lake, to: Plant}\n  - {from: Plant, to: Plant_G1}\n"
         "multi_object_restrictions:\n  - " +
         restriction + "\n";
}

// What a case looks at after a solve.
struct Plan {
  std::vector<double> storage;     // at the start, then at the end of each step
  std::vector<double> discharge;   // per step, m3/s
  std::vector<double> production;  // planned, MW
};

using Expectation = std::function<void(const Plan&)>;

Expectation storage_is(std::vector<double> expected) {
  return [expected](const Plan& plan) {
    for (std::size_t t = 0; t < expected.size(); ++t) {
      if (!std::isnan(expected[t])) {
        EXPECT_NEAR(plan.storage[t], expected[t], 1e-7) << "storage point " << t;
      }
    }
  };
}
Expectation production_is(std::vector<double> expected) {
  return [expected](const Plan& plan) {
    for (std::size_t t = 0; t < expected.size(); ++t) EXPECT_NEAR(plan.production[t], expected[t], 1e-6) << t;
  };
}
Expectation discharge_is(std::vector<double> expected) {
  return [expected](const Plan& plan) {
    for (std::size_t t = 0; t < expected.size(); ++t) EXPECT_NEAR(plan.discharge[t], expected[t], 1e-6) << t;
  };
}
// The change of a figure from step `from` to step `to`.
Expectation change_is(std::vector<double> Plan::*figure, int from, int to, double change) {
  return [=](const Plan& plan) {
    EXPECT_NEAR((plan.*figure)[static_cast<std::size_t>(to)] - (plan.*figure)[static_cast<std::size_t>(from)], change,
                1e-6);
  };
}
Expectation sum_is(std::vector<double> Plan::*figure, double sum) {
  return [=](const Plan& plan) {
    double total = 0.0;
    for (double v : plan.*figure) total += v;
    EXPECT_NEAR(total, sum, 1e-6);
  };
}

struct Case {
  const char* what;
  double inflow;
  std::vector<double> prices;
  std::string restriction;
  Expectation expect;
  bool ramping;                  // built from the second solve on
  const char* penalty = nullptr;  // the objective's part that pays a soft one's excess
  double paid = 0.0;
};

class RestrictionKinds : public e2e::ExampleRun {
 protected:
  Plan plan() {
    const auto& lake = object<tarq_reservoir>("reservoir", "Lake");
    const auto& plant = object<tarq_plant>("plant", "Plant");
    Plan p;
    const int steps = sys().time_resolution->step_count;
    for (int t = 0; t <= steps; ++t) p.storage.push_back(at(lake.storage, t));
    for (int t = 0; t < steps; ++t) {
      p.discharge.push_back(at(plant.discharge, t));
      p.production.push_back(at(plant.solver_production, t));
    }
    return p;
  }
  // Loads the case, runs it and checks it after each solve that builds
  // its rows; the number of solves checked.
  int run_case(const Case& c, const char* ramping = "set ramping /request") {
    TarqFree(lib);
    lib = TarqInit(true, true);
    messages.clear();
    use_plugin_folder();
    TarqYaml::LoadFromString(lib, lake_model(c.inflow, c.prices, c.restriction), false);
    record_messages();
    int solve = 0;
    int checked = 0;
    const bool from_first = !c.ramping || std::string(ramping) == "set ramping /on";
    on_message = [&](const std::string& text) {
      if (text.rfind("Maximum unbalance", 0) != 0) return;
      ++solve;
      if (solve == 1 && !from_first) return;
      SCOPED_TRACE("solve " + std::to_string(solve));
      c.expect(plan());
      ++checked;
    };
    EXPECT_TRUE(command(ramping));
    EXPECT_TRUE(command("start sim 3"));
    EXPECT_TRUE(command("set code /incremental"));
    EXPECT_TRUE(command("start sim 2"));
    on_message = nullptr;
    EXPECT_TRUE(sys().last_run_ok);
    for (const std::string& text : messages) {
      EXPECT_EQ(text.find("ERROR"), std::string::npos) << text;
    }
    if (c.penalty != nullptr) {
      EXPECT_NEAR(objective_part(c.penalty), c.paid, 1e-4) << c.penalty;
    }
    return checked;
  }
};

const std::vector<double> kTwoHours100 = {100, 100};
const std::vector<double> kTwoHours10 = {10, 10};
// Dear, cheap, dear: each ramping limit binds on the way down and up again.
const std::vector<double> kDip = {100, 10, 100};
// Cheap, dear, cheap, dear, with an inflow of 20 m3/s (0.072 Mm3 an hour):
// the windows from hour 1 to 4.
const std::vector<double> kWindows = {5, 100, 5, 99};

std::string storage_ramping(const char* sense, const std::string& value, const std::string& more = "") {
  return std::string("kind: storage_ramping\n    sense: ") + sense +
         "\n    objects: [{type: reservoir, name: Lake}]\n    value: " + value + more;
}
std::string over_plant(const char* kind, const char* sense, const std::string& value, const std::string& more = "") {
  return std::string("kind: ") + kind + "\n    sense: " + sense + "\n    objects: [{type: plant, name: Plant}]\n    value: " +
         value + more;
}
const std::string kWindow = "\n    intervals: [{start: \"2024-01-01 01:00:00\", end: \"2024-01-01 04:00:00\"}]";

TEST_F(RestrictionKinds, EachKindBindsAtItsValueInEveryIteration) {
  const std::vector<Case> cases = {
      // The storage falls at most 0.12 Mm3 an hour: 33.33 m3/s, where the
      // unit would run at 30 MW; 20, 19.88, 19.76 (no penalty, no water
      // raised without inflow).
      {"storage G, Mm3", 0, kTwoHours100, storage_ramping("G", "{constant: 0.12, unit: MM3}"),
       storage_is({20, 19.88, 19.76}), true},
      // The same fall as 0.06 m an hour at 0.5 m per Mm3.
      {"storage G, metres", 0, kTwoHours100, storage_ramping("G", "{constant: 0.06, unit: METER}"),
       storage_is({20, 19.88, 19.76}), true},
      // A series: 0.12, then 0.06 Mm3 (33.33, then 16.67 m3/s).
      {"storage G, series", 0, kTwoHours100,
       storage_ramping("G", "{series: {\"2024-01-01 00:00:00\": 0.12, \"2024-01-01 01:00:00\": 0.06}, unit: MM3}"),
       storage_is({20, 19.88, 19.82}), true},
      // 50 m3/s flow in (0.18 Mm3 an hour) while water sells for less than
      // it is worth: the lake may rise 0.1 Mm3 an hour, so the unit lets
      // out 0.08 (22.22 m3/s) and no more.
      {"storage L, Mm3", 50, kTwoHours10, storage_ramping("L", "{constant: 0.1, unit: MM3}"),
       [](const Plan& p) {
         storage_is({20, 20.1, 20.2})(p);
         discharge_is({0.08 / kMm3, 0.08 / kMm3})(p);
       },
       true},
      // Amplitude from hour 1: each storage of the window at most 0.02
      // below the one at its start, 20.072: hour 1 lets out 0.092 (hour 2
      // stands), hour 3 runs at its 30 MW.
      {"storage G, amplitude window", 20, kWindows, storage_ramping("G", "{constant: 0.02, unit: MM3}", kWindow + "\n    ramping_mode: 9"),
       storage_is({20, 20.072, 20.052, 20.124, NAN}), true},
      // Between the window's ends alone: hour 1 runs at 30 MW, hour 3 lets
      // out what leaves the lake 0.02 below 20.072 at the end.
      {"storage G, non-sequential window", 20, kWindows,
       storage_ramping("G", "{constant: 0.02, unit: MM3}", kWindow + "\n    ramping_mode: 10"),
       [](const Plan& p) {
         storage_is({20, 20.072, NAN, NAN, 20.052})(p);
         EXPECT_LT(p.storage[2], 20.052 - 1e-3) << "hour 1 at full load";
       },
       true},
      // The unit rises at most 15 MW an hour: after the cheap hour it
      // stands at 15 to reach its 30 again; falling at most 15, it cannot
      // stop in the cheap hour either.
      {"power ramping L", 0, kDip, over_plant("power_ramping", "L", "{constant: 15, unit: MW}"),
       production_is({30, 15, 30}), true},
      {"power ramping G", 0, kDip, over_plant("power_ramping", "G", "{constant: 15, unit: MW}"),
       production_is({30, 15, 30}), true},
      {"discharge ramping L", 0, kDip, over_plant("discharge_ramping", "L", "{constant: 15, unit: M3/S}"),
       change_is(&Plan::discharge, 1, 2, 15), true},
      {"discharge ramping G", 0, kDip, over_plant("discharge_ramping", "G", "{constant: 15, unit: M3/S}"),
       change_is(&Plan::discharge, 0, 1, -15), true},
      {"sum of production L", 0, kTwoHours100,
       over_plant("sum_production_time_step", "L", "{constant: 25, unit: MW}"), production_is({25, 25}), false},
      {"sum of production G", 0, kTwoHours10,
       over_plant("sum_production_time_step", "G", "{constant: 20, unit: MW}"), production_is({20, 20}), false},
      // A contract's volume: a plant gives it nothing, so it holds nothing.
      {"contract volume", 0, kTwoHours100,
       over_plant("contract_volume_time_step", "L", "{constant: 5, unit: MW}"), production_is({30, 30}), false},
      // 40 MWh over the two hours: 30 in the dearer one, 10 (its p_min) in
      // the other; the same as an average of 20 MW.
      {"period production in MWh", 0, {100, 90},
       over_plant("sum_production_time_period", "L", "{constant: 40, unit: MWH}"), production_is({30, 10}), false},
      {"period production in MW", 0, {100, 90},
       over_plant("sum_production_time_period", "L", "{constant: 20, unit: MW}"), production_is({30, 10}), false},
      {"sum of discharge", 0, kTwoHours100, over_plant("sum_discharge", "L", "{constant: 20, unit: M3/S}"),
       discharge_is({20, 20}), false},
      {"absolute sum of discharge", 0, kTwoHours100,
       over_plant("abs_sum_discharge", "L", "{constant: 20, unit: M3/S}"), discharge_is({20, 20}), false},
      // 25 m3/s on average over the two hours, 0.18 Mm3: all of it, the
      // dearer hour first.
      {"average discharge in m3/s", 0, {100, 90},
       over_plant("average_discharge", "L", "{constant: 25, unit: M3/S}"), sum_is(&Plan::discharge, 50), false},
      {"average discharge in Mm3", 0, {100, 90},
       over_plant("average_discharge", "L", "{constant: 0.18, unit: MM3}"), sum_is(&Plan::discharge, 50), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(run_case(c), c.ramping ? 4 : 5);
  }
}

// Soft limits pay for their excess alone. Beyond the storage floor the
// unit gains about 14,500 per Mm3 (its sale less the water), more than
// 5,000: it runs at 30 MW (0.1223 Mm3 an hour at the falling head) and pays
// for what passes 0.1 each hour; below the ceiling with 50 m3/s flowing in
// at 10 it stands (letting water out loses about 7,500 per Mm3) and pays
// 5,000 for each of the 0.08 Mm3 an hour the lake rises beyond it. A cap of
// 25 MW priced 30 per MWh is passed (the unit gains 59.2), priced 80 it
// holds.
TEST_F(RestrictionKinds, ASoftLimitPaysForItsExcessAlone) {
  const std::string soft_down = "\n    penalty: {down: {constant: 5000, unit: NOK/MM3}}";
  const std::string soft_up = "\n    penalty: {up: {constant: 5000, unit: NOK/MM3}}";
  const auto excess_paid = [](const Plan& p) {
    // What the lake fell beyond 0.1 Mm3 an hour, at 5,000 per Mm3.
    return 5000 * ((p.storage[0] - p.storage[1] - 0.1) + (p.storage[1] - p.storage[2] - 0.1));
  };
  Plan last;
  const Case floor{"storage G soft", 0, kTwoHours100, storage_ramping("G", "{constant: 0.1, unit: MM3}", soft_down),
                   [&](const Plan& p) {
                     production_is({30, 30})(p);
                     last = p;
                   },
                   true};
  EXPECT_EQ(run_case(floor), 4);
  EXPECT_NEAR(objective_part("group_ramping_penalty"), excess_paid(last), 1e-6);
  EXPECT_GT(excess_paid(last), 200.0);
  const Case ceiling{"storage L soft", 50, kTwoHours10, storage_ramping("L", "{constant: 0.1, unit: MM3}", soft_up),
                     storage_is({20, 20.18, 20.36}), true, "group_ramping_penalty", 5000 * 0.08 * 2};
  EXPECT_EQ(run_case(ceiling), 4);
  // In the window modes the unit runs at 30 MW in the dear hours 1 and 3
  // (0.05 Mm3 net out of the lake each) and pays for each storage more than
  // 0.02 below the window's start, 20.072: 0.0303 and 0.0085 in mode 9 (each
  // storage of the window), 0.0085 in mode 10 (its end alone).
  for (const int mode : {9, 10}) {
    SCOPED_TRACE(mode);
    const Case window{"storage G soft window", 20, kWindows,
                      storage_ramping("G", "{constant: 0.02, unit: MM3}",
                                      kWindow + "\n    ramping_mode: " + std::to_string(mode) + soft_down),
                      [&](const Plan& p) {
                        EXPECT_NEAR(p.production[1], 30, 1e-6);
                        EXPECT_NEAR(p.production[3], 30, 1e-6);
                        last = p;
                      },
                      true};
    EXPECT_EQ(run_case(window), 4);
    double excess = 0.0;
    for (std::size_t t = mode == 9 ? 2 : 4; t <= 4; ++t) excess += std::max(0.0, last.storage[1] - 0.02 - last.storage[t]);
    EXPECT_GT(excess, 0.008);
    EXPECT_NEAR(objective_part("group_ramping_penalty"), 5000 * excess, 1e-6);
  }
  for (const double price : {30.0, 80.0}) {
    SCOPED_TRACE(price);
    const bool passed = price < 59;
    const Case cap{"sum of production L soft", 0, kTwoHours100,
                   over_plant("sum_production_time_step", "L", "{constant: 25, unit: MW}",
                              "\n    penalty: {up: {constant: " + std::to_string(price) + ", unit: NOK/MWH}}"),
                   production_is(passed ? std::vector<double>{30, 30} : std::vector<double>{25, 25}), false,
                   "group_time_step_penalty", passed ? price * 5 * 2 : 0.0};
    EXPECT_EQ(run_case(cap), 5);
  }
}

// With the ramping rows on from the first iteration, the first plan keeps
// them too, and the incremental iterations after it.
TEST_F(RestrictionKinds, RampingRowsOnHoldFromTheFirstIteration) {
  const Case c{"storage G, on", 0, kTwoHours100, storage_ramping("G", "{constant: 0.12, unit: MM3}"),
               storage_is({20, 19.88, 19.76}), true, "rsv_penalty", 0.0};
  EXPECT_EQ(run_case(c, "set ramping /on"), 5);
}

// A restriction model testing refuses fails the run and is left out of it,
// yet the input keeps it, in its place among the others, whatever its kind:
// the input document is the same after the failed run, and model testing
// and the simulator after it refuse it again rather than run without it.
TEST_F(RestrictionKinds, ARefusedRestrictionFailsEveryRunAndStaysInTheInput) {
  // The second interval ends after the two hours of the run.
  const std::string off_steps =
      "\n    intervals: [{start: \"2024-01-01 00:00:00\", end: \"2024-01-01 01:00:00\"},"
      " {start: \"2024-01-01 01:00:00\", end: \"2024-01-01 05:00:00\"}]";
  const std::string kept = over_plant("sum_production_time_step", "L", "{constant: 25, unit: MW}");
  for (const std::string& refused :
       {storage_ramping("G", "{constant: 0.12, unit: MM3}", off_steps),
        over_plant("sum_production_time_step", "G", "{constant: 12, unit: MW}", off_steps),
        over_plant("sum_production_time_period", "L", "{constant: 40, unit: MWH}", off_steps)}) {
    SCOPED_TRACE(refused);
    TarqFree(lib);
    lib = TarqInit(true, true);
    use_plugin_folder();
    // The refused restriction between two kept ones.
    TarqYaml::LoadFromString(
        lib, lake_model(0, kTwoHours100, kept + "\n    name: first\n  - " + refused + "\n    name: refused\n  - " + kept +
                                            "\n    name: last"),
        false);
    record_messages();
    const std::string before = TarqYaml::EmitToString(lib, false, false, false, false, false);
    ASSERT_NE(before.find("name: refused"), std::string::npos);
    for (const char* line : {"start sim 1", "test case", "start tarqsim"}) {
      SCOPED_TRACE(line);
      messages.clear();
      EXPECT_FALSE(command(line));
      EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                              [](const std::string& text) {
                                return text.rfind("Multi object restriction refused: the interval", 0) == 0;
                              }),
                1);
      EXPECT_EQ(TarqYaml::EmitToString(lib, false, false, false, false, false), before);
    }
  }
}

}  // namespace restriction_kinds_run_test
