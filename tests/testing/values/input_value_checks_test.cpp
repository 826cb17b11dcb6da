// Impossible input values, one per row in a small clean model loaded as a
// user loads it: each is told by a numbered model-testing message naming
// the object and the attribute (and, for a series, the step), and the run
// ("start sim 1") fails where no sound plan can come of the value, or goes
// on with what is assumed.
#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <filesystem>
#include <string>
#include <vector>

#include "api/tarq_lib_system.h"
#include "core/messages/message_numbers.h"
#include "core/messages/message_type_descriptor.h"
#include "core/messages/messages.h"
#include "core/tarq_sys.h"
#include "include/tarq_lib_interface.h"
#include "include/tarq_yaml.h"
#include "records/groups/multi_object_restriction.h"
#include "tests/support/temp_dir.h"

namespace {

// Lake feeds Plant (one generator) selling to Spot over three hours; a
// busbar Grid carries the market and a battery, a thermal unit, a
// production group and a discharge group hold Plant.
constexpr const char* kModel = R"(
time: {starttime: "2024-01-01 00:00:00", endtime: "2024-01-01 03:00:00", timeunit: hour}
model:
  reservoir:
    Lake:
      max_vol: 40
      lrl: 90
      hrl: 100
      vol_head: {ref: 0, x: [0, 40], y: [90, 100]}
      start_vol: 20
      inflow: {"2024-01-01 00:00:00": 30}
      energy_value_input: 30
  plant:
    Plant: {outlet_line: 0, main_loss: [0.0002], penstock_loss: [0.0001]}
  generator:
    Plant_G1:
      penstock: 1
      p_min: 3
      p_max: 18
      p_nom: 18
      gen_eff_curve: {ref: 0, x: [0, 20], y: [97, 98]}
      turb_eff_curves:
        - {ref: 90, x: [6, 15, 25], y: [84, 92, 87]}
        - {ref: 100, x: [6, 15, 25], y: [85, 93, 88]}
  busbar:
    Grid: {}
  market:
    Spot:
      sale_price: {"2024-01-01 00:00:00": 30}
      buy_price: {"2024-01-01 00:00:00": 31}
      max_sale: {"2024-01-01 00:00:00": 100}
      max_buy: {"2024-01-01 00:00:00": 100}
  battery:
    Store: {max_charge_power: 5, max_discharge_power: 5, max_energy: 10, initial_energy: 2, charge_efficiency: 0.9,
            discharge_efficiency: 0.9}
  thermal:
    Gas:
      fuel_cost: {"2024-01-01 00:00:00": 80}
      min_prod: {"2024-01-01 00:00:00": 0}
      max_prod: {"2024-01-01 00:00:00": 10}
  production_group:
    Output: {energy_target: 10, energy_penalty_cost_up: 100, energy_penalty_cost_down: 100}
  discharge_group:
    Flow: {}
connections:
  - {from: Lake, to: Plant}
  - {from: Plant, to: Plant_G1}
  - {from: Spot, to: Grid}
  - {from: Plant_G1, to: Grid}
  - {from: Store, to: Grid}
  - {from: Gas, to: Grid}
  - {from: Output, to: Plant}
  - {from: Flow, to: Plant}
)";

// The clean model with one attribute of one object given another value
// (a null value leaves the attribute out).
std::string model_with(const std::string& type, const std::string& object, const std::string& attribute,
                       const std::string& value) {
  YAML::Node document = YAML::Load(kModel);
  const YAML::Node given = YAML::Load(value);
  if (given.IsNull()) {
    document["model"][type][object].remove(attribute);
  } else {
    document["model"][type][object][attribute] = given;
  }
  YAML::Emitter out;
  out << document;
  return out.c_str();
}

class ImpossibleValues : public ::testing::Test {
 protected:
  ImpossibleValues() : cwd_(dir_.path()) {}
  ~ImpossibleValues() override { TarqFree(lib_); }

  void load(const std::string& document) {
    TarqFree(lib_);
    lib_ = TarqInit(true, true);
    TarqAddDllPath(lib_, std::filesystem::path(TARQ_CPLEX_PLUGIN).parent_path().string().c_str());
    TarqYaml::LoadFromString(lib_, document, true);
  }
  bool run(const char* command) { return TarqExecuteCommand(lib_, command); }
  const std::vector<std::string>& printed(int number) {
    return TARQ_mess_find_type(lib_->core.get(), number)->printed_texts;
  }

  tarq_test::TempDir dir_;
  tarq_test::ScopedCwd cwd_;
  TarqSystem* lib_ = nullptr;
};

struct Row {
  const char* type;
  const char* object;
  const char* attribute;
  const char* value;
  int message;
  const char* text;  // printed by that message, without the line end
  bool runs;         // whether "start sim 1" goes on
};

// clang-format off
const Row kRows[] = {
    // A reservoir that starts empty because its start was left out.
    {"reservoir", "Lake", "start_vol", "~", 3336,
     "RESERVOIR Lake: neither start_vol nor start_head is given; the reservoir is treated as empty at the start", true},
    {"reservoir", "Lake", "start_vol", ".nan", 3336,
     "RESERVOIR Lake: start_vol is not a number; the reservoir is treated as empty at the start", true},
    {"reservoir", "Lake", "start_vol", "-5", 3336,
     "RESERVOIR Lake: start_vol -5.000000 is below 0; the reservoir is treated as empty at the start", true},
    {"reservoir", "Lake", "start_vol", "0", 1086, "RESERVOIR Lake is initially empty", true},
    // Efficiencies, losses and powers.
    {"generator", "Plant_G1", "gen_eff_curve", "{ref: 0, x: [0, 20], y: [97, 250]}", 3535,
     "generator Plant_G1: the attribute gen_eff_curve is 250 at point 2 (y); it must lie above 0 and at most 100: "
     "an efficiency lies above 0 % and at most 100 %.", false},
    {"generator", "Plant_G1", "turb_eff_curves", "[{ref: 90, x: [6, 15, 25], y: [84, -92, 87]}]", 3535,
     "generator Plant_G1: the attribute turb_eff_curves is -92 at curve 1 point 2 (y); it must lie above 0 and at "
     "most 100: an efficiency lies above 0 % and at most 100 %.", false},
    // A curve the run cannot prepare stops it with an error, not an
    // exception out of the interface.
    {"generator", "Plant_G1", "turb_eff_curves", "~", 3535,
     "Generator Plant_G1 has no turb_eff_curves; the run does not start", false},
    {"plant", "Plant", "main_loss", "[-0.0002]", 3535,
     "plant Plant: the attribute main_loss is -0.0002 at entry 1; it must be 0 or more: a negative loss would give "
     "the water head as it flows.", false},
    {"plant", "Plant", "penstock_loss", "[-0.0001]", 3535,
     "plant Plant: the attribute penstock_loss is -0.0001 at entry 1; it must be 0 or more: a negative loss would "
     "give the water head as it flows.", false},
    {"generator", "Plant_G1", "p_nom", "-18", 3535,
     "generator Plant_G1: the attribute p_nom is -18; it must be 0 or more: a unit cannot produce or consume less "
     "than nothing.", false},
    {"battery", "Store", "initial_energy", "-2", 3535,
     "battery Store: the attribute initial_energy is -2; it must be 0 or more: a store cannot hold less than "
     "nothing.", false},
    {"battery", "Store", "initial_energy", ".nan", 3535,
     "battery Store: the attribute initial_energy is not given (NaN); the program needs a number there.", false},
    {"production_group", "Output", "energy_target", "-10", 3535,
     "production_group Output: the attribute energy_target is -10; it must be 0 or more: a plant group cannot be "
     "held to produce less than nothing.", false},
    // Windows of average discharge: no length, no number, beyond a count.
    {"discharge_group", "Flow", "max_average_discharge", "[{time: \"2024-01-01 00:00:00\", x: [0], y: [10]}]", 3535,
     "discharge_group Flow: the attribute max_average_discharge is 0 at curve 1 point 1 (x); it must lie above 0 "
     "and at most 1e8 minutes: a window or period is a number of minutes above 0 that the program can count.",
     false},
    {"discharge_group", "Flow", "max_average_discharge", "[{time: \"2024-01-01 00:00:00\", x: [1e12], y: [10]}]",
     3535,
     "discharge_group Flow: the attribute max_average_discharge is 1e+12 at curve 1 point 1 (x); it must lie above "
     "0 and at most 1e8 minutes: a window or period is a number of minutes above 0 that the program can count.",
     false},
    {"discharge_group", "Flow", "max_average_discharge", "[{time: \"2024-01-01 00:00:00\", x: [60], y: [.nan]}]",
     3535,
     "discharge_group Flow: the attribute max_average_discharge is not given (NaN) at curve 1 point 1 (y); the "
     "program needs a number there.", false},
    // Penalty and start costs below 0 are set to 0.
    {"production_group", "Output", "energy_penalty_cost_up", "-100", 3272,
     "production_group Output energy_penalty_cost_up: Negative penalty cost    -100.00.\nPenalty cost set to zero.",
     true},
    {"discharge_group", "Flow", "max_average_discharge_penalty_cost", "-5", 3272,
     "discharge_group Flow max_average_discharge_penalty_cost: Negative penalty cost      -5.00.\nPenalty cost set "
     "to zero.", true},
    {"thermal", "Gas", "startcost", "{\"2024-01-01 00:00:00\": -100}", 3272,
     "thermal Gas startcost at 1/1 00:00: Negative penalty cost    -100.00.\nPenalty cost set to zero.", true},
    {"global_settings", "global_settings", "load_penalty_cost", "-5000", 3272,
     "global_settings load_penalty_cost: Negative penalty cost   -5000.00.\nPenalty cost set to zero.", true},
    // Settings given as attributes.
    {"global_settings", "global_settings", "gravity", "0", 3535,
     "global_settings: the attribute gravity is 0; it is not above 0: no head would give power.", false},
    {"global_settings", "global_settings", "fcr_n_band", "-5", 3535,
     "global_settings: the attribute fcr_n_band is -5; it is not above 0: a frequency band of no width leaves a "
     "unit no room for frequency reserves.", false},
    // Numbers no program can carry, named where they stand.
    {"market", "Spot", "sale_price", "{\"2024-01-01 00:00:00\": 30, \"2024-01-01 01:00:00\": 1e300}", 3535,
     "market Spot: the attribute sale_price is 1e+300 at 1/1 01:00; a number of 1e20 or more is no value the "
     "program can carry.", false},
    {"reservoir", "Lake", "vol_head", "{ref: 0, x: [0, 1e20], y: [90, 100]}", 3535,
     "reservoir Lake: the attribute vol_head is 1e+20 at point 2 (x); a number of 1e20 or more is no value the "
     "program can carry.", false},
    // A series point not given where the program takes every point as a
    // number (a level, a cost without a fallback); elsewhere it leaves the
    // step without a value.
    {"plant", "Plant", "intake_line", "{\"2024-01-01 00:00:00\": .nan}", 3535,
     "plant Plant: the attribute intake_line is not given (NaN) at 1/1 00:00; the program needs a number there.",
     false},
    {"generator", "Plant_G1", "droop_cost", "{\"2024-01-01 00:00:00\": 10, \"2024-01-01 01:00:00\": .nan}", 3535,
     "generator Plant_G1: the attribute droop_cost is not given (NaN) at 1/1 01:00; the program needs a number "
     "there.", false},
    {"generator", "Plant_G1", "startcost",
     "{\"2024-01-01 00:00:00\": 100, \"2024-01-01 01:00:00\": .nan, \"2024-01-01 02:00:00\": 100}", 3535,
     "generator Plant_G1: the attribute startcost is not given (NaN) at 1/1 01:00; the program needs a number there.",
     false},
    // A historical series may leave a step of the run without a value, not
    // the history the run starts from.
    {"reservoir", "Lake", "historical_level", "{\"2023-12-31 23:00:00\": .nan, \"2024-01-01 00:00:00\": 95}", 3535,
     "reservoir Lake: the attribute historical_level is not given (NaN) at the history at minute -60; the program "
     "needs a number there.", false},
    {"plant", "Plant", "n_seg_up", "{\"2024-01-01 00:00:00\": 1e12}", 3535,
     "plant Plant: the attribute n_seg_up is 1e+12 at 1/1 00:00; it must be a whole number from 0 to 1e6: a curve "
     "has a whole number of segments.", false},
};
// clang-format on

TEST_F(ImpossibleValues, EachIsNamedAndTheRunFailsOrSaysWhatItAssumes) {
  load(kModel);
  ASSERT_TRUE(run("start sim 1")) << "the clean model runs";
  ASSERT_EQ(TARQ_mess_errors_printed(lib_->core.get()), 0);
  ASSERT_TRUE(printed(3338).empty()) << ::testing::PrintToString(printed(3338));
  for (const Row& row : kRows) {
    SCOPED_TRACE(std::string(row.type) + " " + row.attribute + ": " + row.value);
    load(model_with(row.type, row.object, row.attribute, row.value));
    EXPECT_EQ(run("start sim 1"), row.runs);
    const std::vector<std::string>& texts = printed(row.message);
    EXPECT_NE(std::find(texts.begin(), texts.end(), std::string(row.text) + "\n"), texts.end())
        << ::testing::PrintToString(texts);
  }
}

// A price changed by "read yaml" after a run that succeeded is tested
// before the next run, in the incremental description too: the run fails
// naming the market, the attribute and the step, and no solver is called.
TEST_F(ImpossibleValues, APatchReadAfterARunIsTestedBeforeTheNextOne) {
  load(kModel);
  ASSERT_TRUE(run("start sim 1"));
  ASSERT_TRUE(run("set code /incremental"));
  tarq_test::write_file("patch.yaml", R"(
time: {starttime: "2024-01-01 00:00:00", endtime: "2024-01-01 03:00:00", timeunit: hour}
model:
  market:
    Spot:
      sale_price: {"2024-01-01 00:00:00": 30, "2024-01-01 02:00:00": 1e30}
)");
  ASSERT_TRUE(run("read yaml patch.yaml"));
  const int solves = TARQ_mess_find_type(lib_->core.get(), kMessageTimeUsedIn)->use_count;
  EXPECT_FALSE(run("start sim 1"));
  EXPECT_EQ(TARQ_mess_find_type(lib_->core.get(), kMessageTimeUsedIn)->use_count, solves);
  EXPECT_EQ(printed(3535).back(),
            "market Spot: the attribute sale_price is 1e+30 at 1/1 02:00; a number of 1e20 or more is no value the "
            "program can carry.\n");
}

// A market that trades without a limit at a price beyond the load penalty
// would make the program unbounded: an error names the market, the price
// and the cost, and the run fails before any solve. With the default
// penalty the same market runs.
TEST_F(ImpossibleValues, AMarketWithoutALimitBeyondTheLoadPenaltyIsNamed) {
  YAML::Node document = YAML::Load(model_with("market", "Spot", "max_sale", "~"));
  const auto load_document = [&] {
    YAML::Emitter out;
    out << document;
    load(out.c_str());
  };
  const auto unbounded_at = [](const std::string& step) {
    return std::vector<std::string>{"market Spot sells without a limit (no max_sale) at 30 at " + step +
                                    ", above the load penalty 10 (global_settings load_penalty_cost): the program "
                                    "would sell power it does not have without end.\n"};
  };
  load_document();
  ASSERT_TRUE(run("start sim 1"));
  document["model"]["global_settings"]["global_settings"]["load_penalty_cost"] = 10;
  load_document();
  EXPECT_FALSE(run("start sim 1"));
  EXPECT_EQ(printed(3535), unbounded_at("1/1 00:00"));
  EXPECT_EQ(TARQ_mess_find_type(lib_->core.get(), kMessageTimeUsedIn)->use_count, 0);
  // A limit that leaves one step without a value leaves the trade there
  // without a bound too.
  document["model"]["market"]["Spot"]["max_sale"] =
      YAML::Load("{\"2024-01-01 00:00:00\": 100, \"2024-01-01 01:00:00\": .nan, \"2024-01-01 02:00:00\": 100}");
  load_document();
  EXPECT_FALSE(run("start sim 1"));
  EXPECT_EQ(printed(3535), unbounded_at("1/1 01:00"));
}

// A reserve market balances its group's obligation of its type, which the
// program may miss either way at the group's penalty (500 here): a trade
// without a limit priced beyond it, or a sale dearer than an unlimited buy,
// would make the program unbounded and is named before any solve. A
// negative limit trades nothing that way (warning 3339), as an energy
// market's does, and the run goes on.
TEST_F(ImpossibleValues, AReserveMarketWithoutALimitBeyondItsGroupsPenaltyIsNamed) {
  struct Case {
    const char* market;  // the market's prices and limits
    const char* fault;   // what follows "market Fcr " in the error, or "" when the run goes on
  };
  const Case cases[] = {
      {"{sale_price: 400, buy_price: 300, max_sale: 5, max_buy: .nan}", ""},
      {"{sale_price: 400, buy_price: 300, max_sale: 5, max_buy: -5}", ""},
      {"{sale_price: 600, buy_price: 700, max_sale: .nan, max_buy: 5}",
       "sells without a limit (no max_sale) at 600 at 1/1 00:00, above the penalty 500 of reserve_group Reserves for "
       "FCR_N_UP: the program would sell reserve it does not have without end."},
      {"{sale_price: -700, buy_price: -600, max_sale: 5, max_buy: .nan}",
       "buys without a limit (no max_buy) at -600 at 1/1 00:00, below minus the penalty 500 of reserve_group Reserves "
       "for FCR_N_UP: the program would be paid to take reserve without end."},
      {"{sale_price: 400, buy_price: 300, max_sale: .nan, max_buy: .nan}",
       "sells without a limit (no max_sale) at 400 at 1/1 00:00, above what it buys at without a limit (300): the "
       "program would buy and sell without end."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.market);
    YAML::Node document = YAML::Load(kModel);
    document["model"]["reserve_group"]["Reserves"] =
        YAML::Load("{fcr_n_up_obligation: {\"2024-01-01 00:00:00\": 2}, fcr_n_penalty_cost: {\"2024-01-01 00:00:00\": 500}}");
    YAML::Node market = YAML::Load(c.market);
    YAML::Node fcr;
    fcr["market_type"] = "FCR_N_UP";
    for (const auto& entry : market) {
      fcr[entry.first.Scalar()] = YAML::Load("{\"2024-01-01 00:00:00\": " + entry.second.Scalar() + "}");
    }
    document["model"]["market"]["Fcr"] = fcr;
    document["connections"].push_back(YAML::Load("{from: Plant_G1, to: Reserves}"));
    document["connections"].push_back(YAML::Load("{from: Fcr, to: Reserves}"));
    YAML::Emitter out;
    out << document;
    load(out.c_str());
    const bool ran = run("start sim 1");
    if (*c.fault == '\0') {
      EXPECT_TRUE(ran);
      EXPECT_TRUE(printed(3535).empty());
      EXPECT_EQ(printed(3541), std::vector<std::string>{}) << "no text of the program's build";
    } else {
      EXPECT_FALSE(ran);
      EXPECT_EQ(printed(3535), std::vector<std::string>{"market Fcr " + std::string(c.fault) + "\n"});
    }
  }
}

// A multi-object restriction's numbers are judged as an attribute's: a
// value no program can carry fails the run naming the restriction, a
// penalty below 0 is set to 0.
TEST_F(ImpossibleValues, ARestrictionsValueAndPenaltiesAreJudged) {
  const auto with_restriction = [](const std::string& value, const std::string& penalty) {
    return std::string(kModel) + "multi_object_restrictions:\n  - kind: sum_production_time_step\n    sense: L\n"
                                 "    name: cap\n    objects: [{type: plant, name: Plant}]\n    value: {constant: " +
           value + ", unit: MW}\n    penalty:\n      up: {constant: " + penalty + ", unit: NOK/MWH}\n      type_up: soft\n";
  };
  // The document refuses a negative penalty; a model file gives it as it
  // is, as here.
  load(with_restriction("15", "500"));
  lib_->core->multi_object_restrictions.front()->penalty->slots[kPenaltyUp].constant = -500;
  EXPECT_TRUE(run("start sim 1"));
  EXPECT_EQ(lib_->core->multi_object_restrictions.front()->penalty->slots[kPenaltyUp].constant, 0);
  EXPECT_EQ(printed(3272), std::vector<std::string>{"multi_object restriction cap penalty up: Negative penalty cost    "
                                                    "-500.00.\nPenalty cost set to zero.\n"});
  load(with_restriction("1e30", "500"));
  EXPECT_FALSE(run("start sim 1"));
  EXPECT_EQ(printed(3535), std::vector<std::string>{"multi_object restriction cap: the attribute value is 1e+30; a "
                                                    "number of 1e20 or more is no value the program can carry.\n"});
}

// A cost set to 0 stays 0: the run that goes on plans with it, and a second
// test finds nothing left to tell.
TEST_F(ImpossibleValues, ACostSetToZeroIsToldOnce) {
  load(model_with("production_group", "Output", "energy_penalty_cost_up", "-100"));
  ASSERT_TRUE(run("test case"));
  ASSERT_TRUE(run("test case"));
  EXPECT_EQ(printed(3272).size(), 1u);
}

// "test case" tells each scenario's series by its own row: a price no
// program can carry in the second scenario only is named with it.
TEST_F(ImpossibleValues, AScenariosOwnRowIsNamedWithTheScenario) {
  YAML::Node document = YAML::Load(kModel);
  document["model"]["scenario"]["S1"]["probability"] = YAML::Load("{\"2024-01-01 00:00:00\": 0.5}");
  document["model"]["scenario"]["Wet"]["scenario_id"] = 2;
  document["model"]["scenario"]["Wet"]["probability"] = YAML::Load("{\"2024-01-01 00:00:00\": 0.5}");
  document["model"]["market"]["Spot"]["sale_price"] =
      YAML::Load("{\"         Scenario #\": \"     1     2\", \"2024-01-01 00:00:00\": \"    30  1e25\"}");
  YAML::Emitter out;
  out << document;
  load(out.c_str());
  EXPECT_FALSE(run("test case"));
  EXPECT_EQ(printed(3535), std::vector<std::string>{"market Spot: the attribute sale_price is 1e+25 at 1/1 00:00 in "
                                                    "scenario Wet; a number of 1e20 or more is no value the program "
                                                    "can carry.\n"});
}

}  // namespace
