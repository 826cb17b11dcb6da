// Setting commands refuse a value outside the range of the setting it goes
// to: the command fails with error 3535 naming the setting and why, and
// every setting it would have written keeps its value. Every setting a
// command writes has its range.
#include <fmt/core.h>

#include <string>
#include <vector>

#include "commands/penalty_table.h"
#include "commands/setting_range_check.h"
#include "commands/setting_value_table.h"
#include "core/settings/setting_ranges.h"
#include "simulator/simulator_state.h"
#include "tests/commands/setting_command_fixture.h"

namespace {

using Ranges = SettingCommandTest;

// Each row is one command line that must be refused. The names in kept go to number(), which reads
// int and double settings by attribute name and fails the test on any other, and only the listed
// settings are compared before and after the command. A null text skips the wording check, so such
// a row still checks the failure, the kept values and the one new 3535 message.
struct RefusedCase {
  const char* line;
  std::vector<const char*> kept;  // settings the command would write
  const char* text;               // the error's text
};

// clang-format off
const RefusedCase kRefused[] = {
    {"set fcr_n_band -5", {"fcr_n_band"},
     "Command 'set fcr_n_band': the word '-5' is not above 0 for the setting fcr_n_band: a frequency band of no width "
     "leaves a unit no room for frequency reserves; the setting keeps its value.\n"},
    {"set fcr_d_band 0", {"fcr_d_band"}, nullptr},
    {"set reserve_slack_cost -1e6", {"reserve_group_slack_cost"},
     "Command 'set reserve_slack_cost': the word '-1e6' is below 0 for the setting reserve_group_slack_cost: a "
     "negative cost would pay the program to break the limit it guards; the setting keeps its value.\n"},
    {"set reserve_penalty_cost -3", {"reserve_group_penalty_cost"}, nullptr},
    {"set reserve_ramping_cost /all -5",
     {"fcr_n_ramping_cost", "fcr_d_ramping_cost", "frr_ramping_cost", "rr_ramping_cost", "gen_reserve_ramping_cost",
      "pump_reserve_ramping_cost"},
     "Command 'set reserve_ramping_cost': the word '-5' is below 0 for the setting fcr_n_ramping_cost: a negative "
     "cost would pay the program for what it should avoid; the settings keep their values.\n"},
    {"set reserve_ramping_cost /frr -5", {"frr_ramping_cost"}, nullptr},
    {"penalty cost /load -5000", {"load_penalty_cost"},
     "Command 'penalty cost': the word '-5000' is below 0 for the setting load_penalty_cost: a negative cost would "
     "pay the program to break the limit it guards; the settings keep their values.\n"},
    {"penalty cost /all -1",
     {"power_limit_penalty_cost", "load_penalty_cost", "rsv_penalty_cost", "overflow_cost", "plant_soft_q_penalty"},
     nullptr},
    {"penalty cost /reservoir /endpoint -2", {"rsv_penalty_cost"}, nullptr},
    {"set reserve_activation_factor /fcr_n /up 1.5", {"fcr_n_up_activation_factor"}, nullptr},
    {"set reserve_activation_time -1", {"fcr_n_up_activation_time", "rr_down_activation_time"}, nullptr},
    {"set reserve_activation_penalty_cost /rr -1", {"rr_up_activation_penalty_cost", "rr_down_activation_penalty_cost"},
     nullptr},
    {"set reserve_tactical_activation_cost_scaling -0.5", {"reserve_tactical_activation_cost_scaling"}, nullptr},
    {"set gravity 0", {"gravity"},
     "Command 'set gravity': the word '0' is not above 0 for the setting gravity: no head would give power; the "
     "setting keeps its value.\n"},
    {"set gravity -9.81", {"gravity"}, nullptr},
    {"set timelimit -1", {"timelimit"}, nullptr},
    {"set inteps 0.7", {"inteps"}, nullptr},
    {"set mipgap -0.01", {"mipgap_rel"}, nullptr},
    {"set mipgap -0.1 /absolute", {"mipgap_abs"}, nullptr},
    {"set mipprogress -1", {"mip_progress"}, nullptr},
    {"set ramp_scale_factor -1", {"ramp_scale_factor"}, nullptr},
    {"set gen_turn_off_limit 1.5", {"gen_turn_off_limit"}, nullptr},
    {"set reserve_min_capacity -0.1", {"gen_reserve_min_free_cap_factor"}, nullptr},
    {"set rsv_hard_limit_penalty_cost -1", {"rsv_hard_limit_penalty_cost"}, nullptr},
    {"set nseg -2 /all", {"n_seg_up", "n_seg_down"}, nullptr},
    {"set capacity -10 /all", {"gate_maxcap", "bypass_maxcap", "overflow_maxcap"}, nullptr},
    {"set max_num_threads -4", {"max_num_threads"}, nullptr},
};
// clang-format on

TEST_F(Ranges, AValueOutsideItsSettingsRangeFailsTheCommandAndChangesNothing) {
  // The rows share one handle, so the values to keep are read afresh for each row instead of being
  // compared with fixed defaults.
  for (const RefusedCase& c : kRefused) {
    SCOPED_TRACE(c.line);
    std::vector<double> before;
    for (const char* name : c.kept) before.push_back(number(name));
    // The printed texts pile up from row to row, so the count is taken before the command runs.
    // Exactly one more is expected even when a line aims at several settings: "set
    // reserve_ramping_cost /all -5" covers six costs and names just the first.
    const std::size_t errors = printed(3535).size();
    EXPECT_FALSE(execute(c.line));
    for (std::size_t i = 0; i < c.kept.size(); ++i) EXPECT_EQ(number(c.kept[i]), before[i]) << c.kept[i];
    // This has to be an ASSERT, because back() below needs at least one text in the list.
    ASSERT_EQ(printed(3535).size(), errors + 1);
    if (c.text != nullptr) {
      EXPECT_EQ(printed(3535).back(), c.text);
    }
  }
  EXPECT_TRUE(printed(3338).empty());
}

// The edges of the ranges are taken, and so is a setting's default, even
// where it lies outside the range (-1, "the solver's choice").
TEST_F(Ranges, TheEdgesAndTheDefaultsAreTaken) {
  // The order matters for the two activation lines: the one without a group writes 1 first, then
  // "/frr 0" changes its own group, so the checks below find fcr_n_up at 1 and frr_down at 0.
  for (const char* line : {"set reserve_slack_cost 0", "penalty cost /load 0", "set reserve_activation_factor 1",
                           "set reserve_activation_factor /frr 0", "set inteps 0.5", "set max_num_threads -1",
                           "set mipgap 0", "set fcr_n_band 1e-6", "set gen_turn_off_limit 1"}) {
    EXPECT_TRUE(execute(line)) << line;
  }
  // The refused lines above hold -4 for this same setting, so -1 passes as the default and not
  // because negative numbers are allowed.
  EXPECT_EQ(settings().max_num_threads, -1);
  EXPECT_EQ(settings().fcr_n_up_activation_factor, 1);
  EXPECT_EQ(settings().frr_down_activation_factor, 0);
  EXPECT_TRUE(printed(3535).empty());
}

// The simulator's sub-step: a millisecond at least; below that the command
// fails and the step stays, and the run answers with an error, never an
// exception, whatever step reaches it.
TEST_F(Ranges, TheSimulatorsSubStepIsAMillisecondAtLeast) {
  // A step of 30 is written first, so the check after the refused command compares with a known
  // value.
  ASSERT_TRUE(execute("set simtimestep 30"));
  EXPECT_FALSE(execute("set simtimestep 0.000000001"));
  // The step is read from the simulator's state because number() looks up global settings, and
  // simtimestep is one of the names the last test accepts without one.
  EXPECT_EQ(sys()->simulator_state->internal_step, 30);
  // The message repeats the word as it was typed, here '0.000000001', so a reformatted number such
  // as 1e-09 would not match.
  EXPECT_EQ(printed(3535).back(),
            "Command 'set simtimestep': the word '0.000000001' is below 0.001 for the setting simtimestep: a sub-step "
            "shorter than a millisecond cannot be laid out on the model's times; the setting keeps its value.\n");
  // The bound itself belongs to the range: only a value below 0.001 is refused.
  EXPECT_TRUE(execute("set simtimestep 0.001"));
}

// "individual penalty" and "individual endpenalty" hold a reservoir's
// penalties to the same range.
TEST_F(Ranges, AReservoirsOwnPenaltyIsNotNegative) {
  // The reservoir must exist before the commands below can name it, and a negative result here
  // would leave them nothing to act on.
  ASSERT_GE(TarqAddObject(lib_, "reservoir", "lake"), 0);
  EXPECT_FALSE(execute("individual penalty lake -5"));
  EXPECT_FALSE(execute("individual endpenalty lake -5 /up"));
  // Two commands have been refused by now, so front() picks the message of the first one. Its
  // wording differs from that of the other setting commands: it gives the penalty and the
  // reservoir instead of the quoted word.
  EXPECT_EQ(printed(3535).front(),
            "Command 'individual penalty': the penalty -5 of reservoir lake is below 0 for the setting "
            "rsv_ind_penalty: a negative cost would pay the program to break the limit it guards; the penalty keeps "
            "its value.\n");
  // The same line with 5 is taken, which shows that the sign caused the refusal and not the
  // command's form or the reservoir's name.
  EXPECT_TRUE(execute("individual penalty lake 5"));
}

// Every setting a value or cost command writes has a range, and every range
// belongs to a setting the library has.
TEST(SettingRanges, EverySettingCommandsTargetHasARange) {
  // The targets come from the command tables themselves, so a new row is covered without a change
  // here, while a new table needs its own loop.
  std::vector<SettingTarget> targets;
  for (const NumericValueRow& row : numeric_value_rows()) targets.push_back(row.target);
  for (const UpDownValueRow& row : up_down_value_rows()) {
    targets.push_back(row.up);
    targets.push_back(row.down);
  }
  for (const PenaltyCostRow& row : penalty_cost_rows()) {
    // A penalty row may have no cost setting, and then there is nothing to look up a range for.
    if (row.cost != nullptr) targets.emplace_back(row.cost);
  }
  for (const ReserveRampingCostRow& row : reserve_ramping_cost_rows()) targets.emplace_back(row.cost);
  // The costs that stand for all groups are a list of their own, so they are added beside the
  // single rows.
  for (const PenaltyCost cost : reserve_ramping_costs_of_all()) targets.emplace_back(cost);
  for (const ReserveActivationRow& row : reserve_activation_rows()) {
    for (const PenaltyCost cost : row.costs) targets.emplace_back(cost);
  }
  for (const SettingTarget& target : targets) {
    // Ranges are found by the setting's name, so each target must first yield a name that is not
    // empty.
    const std::string_view name = TARQ_setting_target_name(target);
    EXPECT_FALSE(name.empty());
    EXPECT_NE(TARQ_setting_range(name), nullptr) << name;
  }
  // The opposite direction catches a range whose name matches no setting, for example after a
  // rename. The three names spelled out are accepted without a global setting.
  for (const SettingRange& range : TARQ_setting_ranges()) {
    const bool known = TARQ_find_global_setting(range.name) != nullptr || range.name == "simtimestep" ||
                       range.name == "com_dec_period" || range.name == "old_market_price_factor";
    EXPECT_TRUE(known) << range.name;
  }
}

}  // namespace
