// Switch commands: every on/off and three-way command against the setting it
// names, the multi-valued switches, text switches, the test order of the
// options, and the refusals of a missing option.
#include <string>

#include "tests/commands/setting_command_fixture.h"

namespace {

using Switches = SettingCommandTest;

// Pairs a command, written without its option, with the attribute name of the setting it writes.
// The two can differ: "set safe_mode" writes add_universal_penalty_vars. The setting must be an
// int or a double, since the tests go through number() and set_number().
struct NamedSwitch {
  const char* command;
  const char* setting;
};

// clang-format off
constexpr NamedSwitch kOnOff[] = {
    {"set universal_affinity",                             "universal_affinity_flag"},
    {"set bypass_loss",                                    "bypass_loss"},
    {"set power_head_optimization",                        "power_head_optimization"},
    {"set fcr_n_equality_flag",                            "fcr_n_equality_flag"},
    {"set xml_system_name",                                "use_xml_system_name"},
    {"set duals_from_mip",                                 "get_duals_from_mip"},
    {"set safe_mode",                                      "add_universal_penalty_vars"},
    {"set ownership_scaling",                              "ownership_scaling"},
    {"set stop_cost_from_start_cost",                      "stop_cost_from_start_cost"},
    {"set simple_pq_recovery",                             "simple_pq_recovery"},
    {"set pump_head_optimization",                         "pump_head_optimization"},
    {"set dyn_juncloss",                                   "dynamic_junction_loss"},
    {"save pq_curves",                                     "save_pq_curves"},
    {"set overflow_cut_description",                       "overflow_cut_description"},
    {"set plant_unbalance_recommit",                       "plant_unbalance_recommit"},
    {"set build_original_pq_curves_by_discharge_limits",   "build_original_pq_curves_by_discharge_limits"},
    {"set rr_up_schedule_slack_flag",                      "rr_up_schedule_slack_flag"},
    {"set recommit",                                       "recommit"},
};

// These commands also take /not_set, which writes -1, so they are kept apart from the on/off rows
// and have a test of their own.
constexpr NamedSwitch kThreeWay[] = {
    {"set universal_mip",                                  "universal_mip"},
    {"set universal_overflow_mip",                         "universal_overflow_mip"},
    {"set universal_river_mip",                            "universal_river_mip"},
};
// clang-format on

TEST_F(Switches, OnOffSwitchesWriteTheirSettingAndFailWithoutAnOption) {
  for (const NamedSwitch& row : kOnOff) {
    const std::string command = row.command;
    // An on/off switch writes 1 or 0, so 7 is a marker: if it is still there after the bare
    // command, the refusal wrote nothing. A start value of 0 or 1 could hide a write.
    set_number(row.setting, 7);
    EXPECT_FALSE(execute(command.c_str()));
    EXPECT_EQ(number(row.setting), 7) << command;
    EXPECT_TRUE(execute((command + " /on").c_str()));
    EXPECT_EQ(number(row.setting), 1) << command;
    EXPECT_TRUE(execute((command + " /off").c_str()));
    EXPECT_EQ(number(row.setting), 0) << command;
  }
  // The code that only definition files give.
  EXPECT_EQ(run(1117, {85}), 0);
  // Code 1117 is run as a resolved record with option 85, past the command line. The executor's
  // answer 0 means the command was carried out; the refusals further down answer 5.
  EXPECT_EQ(number("fractional_start_perturbation"), 1);
}

TEST_F(Switches, ThreeWaySwitchesWriteMinusOneForNotSetAndFailWithoutAnOption) {
  for (const NamedSwitch& row : kThreeWay) {
    const std::string command = row.command;
    EXPECT_TRUE(execute((command + " /on").c_str()));
    EXPECT_EQ(number(row.setting), 1) << command;
    EXPECT_TRUE(execute((command + " /off").c_str()));
    EXPECT_EQ(number(row.setting), 0) << command;
    // The bare command comes right after /off, so the value it must leave alone is 0.
    EXPECT_FALSE(execute(command.c_str()));
    EXPECT_EQ(number(row.setting), 0) << command;
    // The setting is moved to 1 first, so that the -1 checked below can only come from /not_set.
    set_number(row.setting, 1);
    EXPECT_TRUE(execute((command + " /not_set").c_str()));
    EXPECT_EQ(number(row.setting), -1) << command;
  }
}

// These switches write members of the system object or of the handle, which number() cannot reach
// by attribute name, so the test reads them directly.
TEST_F(Switches, MembersOutsideTheSettings) {
  EXPECT_TRUE(execute("set mip_progress_log /on"));
  EXPECT_TRUE(sys()->mip_progress_log);
  EXPECT_TRUE(execute("set newgate /off"));
  // The stored flag is the reverse of the option: /off for the new format sets old_gate_format to
  // 1, and /on sets it to 0.
  EXPECT_EQ(sys()->old_gate_format, 1);
  EXPECT_TRUE(execute("set newgate /on"));
  EXPECT_EQ(sys()->old_gate_format, 0);
  EXPECT_TRUE(execute("activate online_optimization /on"));
  // This flag sits on the library handle itself, not on the system object that sys() returns.
  EXPECT_TRUE(lib_->online_optimization);
  EXPECT_TRUE(execute("activate online_optimization /off"));
  EXPECT_FALSE(lib_->online_optimization);
}

TEST_F(Switches, FirstOptionInTestOrderDecides) {
  // The order in which the options are typed does not count. /on is tested before /off, so "/off
  // /on" gives 1, and /off is tested before /request, so "/request /off" gives -1. Only /request
  // alone gives 0.
  EXPECT_TRUE(execute("set ramping /off /on"));
  EXPECT_EQ(settings().ramp_code, 1);
  EXPECT_TRUE(execute("set ramping /request /off"));
  EXPECT_EQ(settings().ramp_code, -1);
  EXPECT_TRUE(execute("set ramping /request"));
  EXPECT_EQ(settings().ramp_code, 0);
  // None of the options tried above writes 5, so it shows whether the refused command touched the
  // setting. "extra words" are plain words and do not stand in for an option.
  settings().ramp_code = 5;
  EXPECT_FALSE(execute("set ramping extra words"));
  EXPECT_EQ(settings().ramp_code, 5);
  EXPECT_TRUE(execute("set parallel_mode /deterministic /opportunistic"));
  EXPECT_EQ(settings().parallelmode, -1);
  EXPECT_TRUE(execute("set scale_mode /aggressive"));
  EXPECT_EQ(settings().scalemode, 1);
}

TEST_F(Switches, DefaultsWhenNoListedOptionIsGiven) {
  EXPECT_TRUE(execute("set test /off"));
  EXPECT_EQ(settings().run_test, 0);
  EXPECT_TRUE(execute("set test /on"));
  EXPECT_EQ(settings().run_test, 1);
  // The value is put back to 0 so that the bare "set test" visibly writes 1. Here a missing option
  // means the same as /on, unlike the on/off switches above, which refuse it.
  settings().run_test = 0;
  EXPECT_TRUE(execute("set test"));
  EXPECT_EQ(settings().run_test, 1);
  EXPECT_TRUE(execute("set optbasis /off"));
  EXPECT_EQ(settings().use_heuristic_basis, 0);
  EXPECT_TRUE(execute("set optbasis /on"));
  EXPECT_EQ(settings().use_heuristic_basis, 1);
  EXPECT_TRUE(execute("set contiffeassol /continue"));
  EXPECT_EQ(settings().cont_if_feas, 1);
  EXPECT_TRUE(execute("set contiffeassol /stop"));
  EXPECT_EQ(settings().cont_if_feas, 0);
  // Commands without options.
  EXPECT_TRUE(execute("save tunnelloss"));
  // The three commands write different settings, so they can all run before the first check.
  EXPECT_TRUE(execute("print result"));
  EXPECT_TRUE(execute("set prod_from_ref_prod"));
  EXPECT_EQ(settings().print_loss, 1);
  EXPECT_EQ(settings().print_result, 1);
  EXPECT_EQ(settings().prod_from_ref_prod, 1);
}

TEST_F(Switches, LinearStartupWithoutOptionFailsAndKeepsItsValue) {
  // The test starts from 1, so a bare command that fell back to 0 or to the -1 of /not_set would
  // be noticed.
  settings().linear_startup = 1;
  EXPECT_FALSE(execute("set linear_startup"));
  EXPECT_EQ(settings().linear_startup, 1);
  EXPECT_TRUE(execute("set linear_startup /not_set"));
  EXPECT_EQ(settings().linear_startup, -1);
  EXPECT_TRUE(execute("set bid_aggregation_level /plant"));
  EXPECT_EQ(settings().bid_aggregation_level, 1);
}

TEST_F(Switches, OptionsWritingSeveralSettings) {
  // 0.5 is a start value that differs from the 1e40 that /weak must write, so the check proves
  // that the option sets the epsilon along with the code and the mode.
  settings().tune_epsilon = 0.5;
  EXPECT_TRUE(execute("set tuning /weak"));
  EXPECT_EQ(settings().tuning_code, 1);
  EXPECT_EQ(settings().tuning_mode, -1);
  EXPECT_EQ(settings().tune_epsilon, 1e40);
  EXPECT_TRUE(execute("set tuning /aggressive"));
  EXPECT_EQ(settings().tuning_mode, 1);
  EXPECT_TRUE(execute("set tuning /off"));
  EXPECT_EQ(settings().tuning_code, 0);
  // /off clears only the code. The mode is still the 1 that /aggressive wrote before, so this
  // check depends on the order of the commands.
  EXPECT_EQ(settings().tuning_mode, 1);
  EXPECT_TRUE(execute("set dyn_seg /mip"));
  // /mip writes both flags, one to 0 and the other to 1; the later /on is checked only for turning
  // the first flag back to 1.
  EXPECT_EQ(settings().dyn_pq_seg_flag, 0);
  EXPECT_EQ(settings().dyn_mip_pq_seg_flag, 1);
  EXPECT_TRUE(execute("set dyn_seg /on"));
  EXPECT_EQ(settings().dyn_pq_seg_flag, 1);
  // "stop" is not registered for "set merge"; only a decoder definition gives it.
  EXPECT_EQ(run(1072, {156}), 0);
  // The record's option gives a third value, 2, beside the 1 that "set merge /on" writes in the
  // next test.
  EXPECT_EQ(settings().merge_blocks, 2);
}

TEST_F(Switches, ChoicesOfTheOtherSwitches) {
  // The rows run in order on one handle, so a pair checks that the second option replaces the
  // first: delay_valuation goes to 1 with /middle and back to 0 with /default. The value is a
  // double because number() returns int settings as doubles too.
  struct Case {
    const char* line;
    const char* setting;
    double value;
  };
  // clang-format off
  constexpr Case kCases[] = {
      {"set delay_valuation /middle",                "delay_valuation_mode",           1},
      {"set delay_valuation /default",               "delay_valuation_mode",           0},
      {"set startup_cost_printout /optimized",       "print_optimized_startup_costs",  1},
      {"set startup_cost_printout /default",         "print_optimized_startup_costs",  0},
      {"set plant_uploading /lp",                    "build_pq_curve_eff_order",       1},
      {"set lp_info /min",                           "min_lp_info",                    1},
      {"set sim_schedule_correction /gen",           "sim_gen_schedule_correction",    1},
      {"set initial_reservoir /head",                "prefer_start_vol",               0},
      {"set initial_reservoir /volume",              "prefer_start_vol",               1},
      {"set universal_strict_pq_uploading /not_set", "universal_strict_pq_uploading",  -1},
      {"set bid_aggregation_level /system",          "bid_aggregation_level",          0},
      {"set parallel_mode /auto",                    "parallelmode",                   0},
      {"set scale_mode /no_scale",                   "scalemode",                      -1},
      {"set merge /on",                              "merge_blocks",                   1},
  };
  // clang-format on
  for (const Case& c : kCases) {
    EXPECT_TRUE(execute(c.line)) << c.line;
    EXPECT_EQ(number(c.setting), c.value) << c.line;
  }
}

// These settings hold text, which number() cannot read. The stored word need not be the option's
// own: /hybbaropt stores BARRIER and /concurrent_lp stores CONCURRENT.
TEST_F(Switches, TextSwitches) {
  EXPECT_TRUE(execute("set method /hybbaropt"));
  EXPECT_EQ(settings().solver_algorithm, "BARRIER");
  EXPECT_TRUE(execute("set method /concurrent_lp"));
  EXPECT_EQ(settings().solver_algorithm, "CONCURRENT");
  EXPECT_TRUE(execute("set plant_max_prod_reserve_strategy /available"));
  EXPECT_EQ(settings().plant_max_prod_reserve_strategy, "AVAILABLE");
  EXPECT_TRUE(execute("set plant_min_prod_reserve_strategy /spinning"));
  EXPECT_EQ(settings().plant_min_prod_reserve_strategy, "SPINNING");
}

TEST_F(Switches, SetMethodWithoutAKnownOptionFails) {
  settings().solver_algorithm = "DUAL";
  // Two ways to miss the option are tried: none at all, and code 85, which this command does not
  // know. Both must end in the same refusal.
  for (const std::vector<int32_t>& options : {std::vector<int32_t>{}, std::vector<int32_t>{85}}) {
    EXPECT_EQ(run(1010, options), 5);
    EXPECT_EQ(pending_text(), "Command decode failed set method: the option /primal, /dual, /baropt, /hybbaropt, "
                              "/netprimal, /netdual or /concurrent_lp is missing error code 0\n");
    // The refusal is left pending, so it is flushed before the next round; each check of the
    // pending text then concerns its own command.
    TARQ_mess_flush(sys());
  }
  // Checked once after both rounds, since DUAL is set before the loop and neither refusal may
  // replace it.
  EXPECT_EQ(settings().solver_algorithm, "DUAL");
}

// The refusal names the command and the options it needs (it used to be
// "Command decode failed  error code 0", an empty text).
TEST_F(Switches, MissingOptionIsRefusedWith1406NamingTheOptions) {
  // The id selects the command for the executor, and the other two fields are the parts of the
  // expected message. For 1159 it reads "Command decode failed set
  // plant_min_prod_reserve_strategy: the option /off or /spinning is missing error code 0".
  struct Refused {
    int32_t id;
    const char* command;
    const char* options;
  };
  for (const Refused& command :
       {Refused{1158, "set plant_max_prod_reserve_strategy", "/off, /all, /available or /spinning"},
        Refused{1159, "set plant_min_prod_reserve_strategy", "/off or /spinning"},
        Refused{1160, "set universal_strict_pq_uploading", "/on, /off or /not_set"},
        Refused{1161, "activate online_optimization", "/on or /off"}}) {
    // Both settings are given known values for every row, not just for the command that owns them,
    // so a refusal that wrote to another command's setting would show as well.
    settings().plant_min_prod_reserve_strategy = "OFF";
    settings().universal_strict_pq_uploading = 1;
    EXPECT_EQ(run(command.id, {}), 5) << command.command;
    EXPECT_EQ(pending_number(), 1406) << command.command;
    EXPECT_EQ(pending_text(), std::string("Command decode failed ") + command.command + ": the option " +
                                  command.options + " is missing error code 0\n");
    EXPECT_EQ(settings().plant_min_prod_reserve_strategy, "OFF");
    EXPECT_EQ(settings().universal_strict_pq_uploading, 1);
    TARQ_mess_flush(sys());
  }
  // Through the interface the refusal is a failure.
  EXPECT_FALSE(execute("set plant_min_prod_reserve_strategy"));
}

}  // namespace
