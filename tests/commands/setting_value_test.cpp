// Value commands: in-place and temporary conversions with their start values
// and the values written without a word, text values, the commands whose
// options choose the target, and gravity, which is the handle's own.
#include <fmt/core.h>

#include <string>
#include <vector>

#include "commands/setting_value_table.h"
#include "core/values/gravity.h"
#include "simulator/simulator_state.h"
#include "tests/commands/setting_command_fixture.h"
#include "tests/support/locale_child.h"

namespace {

using Values = SettingCommandTest;

// One row of the table below: the command line, the name under which the setting is reached, the
// value put in first and the value expected afterwards. Command word and setting name may differ,
// as in "set dyn_flex_mip" and dyn_flex_mip_steps, so both are spelled out.
struct ValueCase {
  const char* line;
  const char* setting;
  // Differs from the expected value wherever the row expects a write, so a command that does
  // nothing cannot pass. Rows where the two are equal, such as "set timelimit soon" with 60 and
  // 60, state that the word is refused and the setting stays.
  double before;
  // Compared exactly, without a tolerance. The dyn_flex_mip rows show that C prefixes count: 0x10
  // gives 16 and 010 gives 8. A word that is no number has one of two results, depending on the
  // command: the setting keeps its value, or it takes a fixed one, such as -1 for
  // droop_cost_exponent, 1 for ramp_scale_factor and 0 for rsv_hard_limit_penalty_cost.
  double after;
};

// clang-format off
constexpr ValueCase kCases[] = {
    {"set timelimit",                                   "timelimit",                              60,     900},
    {"set timelimit 600",                               "timelimit",                              60,     600},
    {"set timelimit soon",                              "timelimit",                              60,     60},
    {"set nodelog",                                     "nodelog",                                7,      100},
    {"set nodelog 25",                                  "nodelog",                                7,      25},
    {"set inteps",                                      "inteps",                                 0.1,    0.00001},
    {"set max_num_threads 4",                           "max_num_threads",                        -1,     4},
    {"set gen_turn_off_limit 0.25",                     "gen_turn_off_limit",                     0.5,    0.25},
    {"set dyn_flex_mip",                                "dyn_flex_mip_steps",                     3,      -1},
    {"set dyn_flex_mip 0x10",                           "dyn_flex_mip_steps",                     3,      16},
    {"set dyn_flex_mip 010",                            "dyn_flex_mip_steps",                     3,      8},
    {"set dyn_flex_mip many",                           "dyn_flex_mip_steps",                     3,      -1},
    {"set headopt_feedback 0.3",                        "headopt_feedback_factor",                0,      0.3},
    {"set reserve_min_capacity 0.05",                   "gen_reserve_min_free_cap_factor",        0,      0.05},
    {"set fcr_n_band 0.2",                              "fcr_n_band",                             0,      0.2},
    {"set fcr_d_band 0.5",                              "fcr_d_band",                             0,      0.5},
    {"set reserve_schedule_penalty_cost 500",           "reserve_schedule_penalty_cost",          0,      500},
    {"set reserve_slack_cost 2",                        "reserve_group_slack_cost",               0,      2},
    {"set reserve_penalty_cost 3",                      "reserve_group_penalty_cost",             0,      3},
    {"set pump_turn_off_limit 0.4",                     "pump_turn_off_limit",                    0,      0.4},
    {"set droop_cost_exponent 2",                       "droop_cost_exponent",                    0,      2},
    {"set droop_cost_exponent steep",                   "droop_cost_exponent",                    0,      -1},
    {"set droop_ref_value x",                           "droop_ref_value",                        0,      -1},
    {"set ramp_scale_factor x",                         "ramp_scale_factor",                      0,      1},
    {"set rsv_hard_limit_penalty_cost x",               "rsv_hard_limit_penalty_cost",            7,      0},
    {"set reserve_tactical_activation_cost_scaling 4",  "reserve_tactical_activation_cost_scaling", 0,    4},
    {"set gen_turn_off_limit x",                        "gen_turn_off_limit",                     0.5,    0.5},
};
// clang-format on

TEST_F(Values, NumbersStartValuesAndValuesWithoutAWord) {
  // The rows share one system, so each puts its own start value in first. Without that, "set
  // timelimit soon" would find the 600 left by the row before it and not 60.
  for (const ValueCase& c : kCases) {
    set_number(c.setting, c.before);
    // True also for rows whose word is no number: an unusable word does not fail the command,
    // while a missing one without a documented value does, as kMissing shows.
    EXPECT_TRUE(execute(c.line)) << c.line;
    EXPECT_EQ(number(c.setting), c.after) << c.line;
  }
}

// These commands are started by their code, with their words in the third argument. The result is
// a status: 0 here, 3 after a refused word and 4 after a missing one in the tests further down.
TEST_F(Values, CodesOnlyDefinitionFilesGive) {
  // Needs no word: the command itself supplies the 0.00001, while the codes below take their
  // number from the list of words.
  EXPECT_EQ(run(1083, {}), 0);
  EXPECT_EQ(settings().tune_epsilon, 0.00001);
  EXPECT_EQ(run(1092, {}, {"0.5"}), 0);
  // The target is a member of the system object and not of the settings, so it is read through
  // sys().
  EXPECT_EQ(sys()->old_market_price_factor, 0.5);
  EXPECT_EQ(run(1094, {}, {"11"}), 0);
  EXPECT_EQ(settings().gen_reserve_commitment_cost, 11);
  EXPECT_EQ(run(1095, {}, {"12"}), 0);
  EXPECT_EQ(settings().gen_reserve_switch_cost, 12);
  // The fraction is cut off, not rounded: 7.9 is stored as 7 and not as 8.
  EXPECT_EQ(run(1119, {}, {"7.9"}), 0);
  EXPECT_EQ(settings().bp_min_points, 7);
  // 1e30 is far beyond the range of an int, and converting such a double is undefined in C++, so
  // the 7 of the step before has to stay. The status is still 0 here, unlike the 3 that code 1027
  // gives for a word it refuses.
  EXPECT_EQ(run(1119, {}, {"1e30"}), 0);
  EXPECT_EQ(settings().bp_min_points, 7);
  EXPECT_EQ(run(1120, {}, {"13"}), 0);
  EXPECT_EQ(settings().reserve_contribution_cost, 13);
}

// The number passes through a float on its way into a double: 12.3 becomes 12.3F, about
// 12.3000002. The second check proves that the two differ, so the first cannot pass with a plain
// double conversion. The float also explains why kRefusedWords has 1e39 out of range for this
// command, since a float ends near 3.4e38.
TEST_F(Values, SinglePrecisionWaterValue) {
  EXPECT_TRUE(execute("set water_value 12.3"));
  EXPECT_EQ(settings().default_water_value, static_cast<double>(12.3F));
  EXPECT_NE(settings().default_water_value, 12.3);
}

// One command with two targets: without an option, or with /relative, the number goes to
// mipgap_rel, and with /absolute to mipgap_abs.
TEST_F(Values, MipgapChoosesTheGapByOption) {
  // None of the commands below writes -1, so a target that was left alone can be told from one
  // that was written.
  settings().mipgap_rel = -1;
  settings().mipgap_abs = -1;
  EXPECT_TRUE(execute("set mipgap 0.01"));
  EXPECT_EQ(settings().mipgap_rel, 0.01);
  EXPECT_EQ(settings().mipgap_abs, -1);
  EXPECT_TRUE(execute("set mipgap 500 /absolute"));
  EXPECT_EQ(settings().mipgap_abs, 500);
  EXPECT_TRUE(execute("set mipgap 0.02 /relative"));
  EXPECT_EQ(settings().mipgap_rel, 0.02);
}

// The first word goes to mip_progress and the second to mip_progress_time. Only the second may be
// left out: "0.5" alone keeps the time at 2, "0.25 30" changes both, and no word at all is
// refused, as kMissing shows.
TEST_F(Values, MipprogressTakesTwoWords) {
  settings().mip_progress = 1;
  settings().mip_progress_time = 2;
  EXPECT_TRUE(execute("set mipprogress 0.5"));
  EXPECT_EQ(settings().mip_progress, 0.5);
  EXPECT_EQ(settings().mip_progress_time, 2);
  EXPECT_TRUE(execute("set mipprogress 0.25 30"));
  EXPECT_EQ(settings().mip_progress, 0.25);
  EXPECT_EQ(settings().mip_progress_time, 30);
}

// Gravity is the handle's own setting: another handle keeps 9.81, and no
// value outlives the command that put it in force on the thread.
TEST_F(Values, GravityIsTheHandlesOwn) {
  // This handle belongs to the test, which frees it on its last line. It is made before the
  // command runs, so a change that leaked from one handle to the other would show in its settings.
  TarqSystem* other = TarqInit(true, true);
  EXPECT_TRUE(execute("set gravity 9.82"));
  EXPECT_EQ(settings().gravity, 9.82);
  // Reads the value in force on the thread, not the one stored in the handle: it is the default
  // again although the handle now holds 9.82.
  EXPECT_EQ(TARQ_get_gravity(), kDefaultGravity);
  EXPECT_EQ(other->core->settings->gravity, 9.81);
  // The refused word leaves the 9.82 of the earlier command and does not fall back to the default.
  EXPECT_TRUE(execute("set gravity heavy"));
  EXPECT_EQ(settings().gravity, 9.82);
  TarqFree(other);
}

// The targets sit in the simulator's state and in the system object, so they are checked there
// directly and not through rows of kCases.
TEST_F(Values, MembersOutsideTheSettings) {
  EXPECT_TRUE(execute("set simtimestep 30"));
  EXPECT_EQ(sys()->simulator_state->internal_step, 30);
  // Put in first to show that the bare command sets the active flag but leaves the length of the
  // period: 4 stays, and only the form with a word replaces it by 6.
  sys()->common_decision_period = 4;
  EXPECT_TRUE(execute("set com_dec_period"));
  EXPECT_TRUE(sys()->common_decision_active);
  EXPECT_EQ(sys()->common_decision_period, 4);
  EXPECT_TRUE(execute("set com_dec_period 6"));
  EXPECT_EQ(sys()->common_decision_period, 6);
}

// The word is stored as it stands. What a missing word does depends on the command: "print model"
// and "save optbasis" leave an empty name, whereas "set time_delay_unit" and "set extra_file" are
// refused and keep the old text, as the test of missing values shows.
TEST_F(Values, TextValues) {
  EXPECT_TRUE(execute("print model lp_out"));
  EXPECT_EQ(settings().model_file_name, "lp_out");
  // Has to follow the command that stored "lp_out": if the name were empty beforehand, the check
  // could not tell clearing it from doing nothing.
  EXPECT_TRUE(execute("print model"));
  EXPECT_EQ(settings().model_file_name, "");
  EXPECT_TRUE(execute("read optbasis start.bas"));
  EXPECT_EQ(settings().input_basis_name, "start.bas");
  EXPECT_TRUE(execute("save optbasis"));
  EXPECT_EQ(settings().output_basis_name, "");
  EXPECT_TRUE(execute("set time_delay_unit minute"));
  EXPECT_EQ(settings().time_delay_unit, "minute");
  EXPECT_TRUE(execute("set extra_file more.ascii"));
  EXPECT_EQ(settings().extra_file_name, "more.ascii");
}

// A direction takes precedence over /all, and /up over /down. "/down /all" therefore changes the
// down count alone, and /all writes both counts only when it stands by itself.
TEST_F(Values, SegmentCountsByDirection) {
  settings().n_seg_up = 3;
  settings().n_seg_down = 3;
  EXPECT_TRUE(execute("set nseg 5 /down /all"));
  EXPECT_EQ(settings().n_seg_up, 3);
  EXPECT_EQ(settings().n_seg_down, 5);
  EXPECT_TRUE(execute("set nseg 6 /all"));
  EXPECT_EQ(settings().n_seg_up, 6);
  EXPECT_EQ(settings().n_seg_down, 6);
  // With both directions given, only the up count takes the 2. The second check holds only as long
  // as the down count does not start at 2.
  EXPECT_TRUE(execute("set mip_nseg 2 /up /down"));
  EXPECT_EQ(settings().n_mip_seg_up, 2);
  EXPECT_NE(settings().n_mip_seg_down, 2);
  // The word is no number, so the 6 from the "/all" command above has to survive.
  EXPECT_TRUE(execute("set nseg many /all"));
  EXPECT_EQ(settings().n_seg_up, 6);
}

// The rule is the one of the segment counts: /all writes one number to the gate, bypass and
// overflow capacities, but a named type beside it narrows the command to that type.
TEST_F(Values, GateCapacitiesByType) {
  std::vector<int> order;
  for (const GateCapacityOptionRow& row : gate_capacity_option_rows()) order.push_back(row.gate_type);
  // Pins the order of the option rows and not just their types. The order is not ascending, so
  // sorting the rows by gate type would fail here.
  EXPECT_EQ(order, (std::vector<int>{0, 2, 1}));
  EXPECT_TRUE(execute("set capacity 50 /all"));
  EXPECT_EQ(settings().gate_maxcap, 50);
  EXPECT_EQ(settings().bypass_maxcap, 50);
  EXPECT_EQ(settings().overflow_maxcap, 50);
  // Relies on the 50 that the command before wrote everywhere: the overflow capacity takes 20
  // while the gate capacity still shows 50.
  EXPECT_TRUE(execute("set capacity 20 /spill /all"));
  EXPECT_EQ(settings().overflow_maxcap, 20);
  EXPECT_EQ(settings().gate_maxcap, 50);
}

// A number is stored, a word that is no number gives -1, and /all gives 1e40 with or without a
// number beside it. With neither a number nor /all the command is refused, as kMissing shows.
TEST_F(Values, DroopDiscretizationLimit) {
  EXPECT_TRUE(execute("set droop_discretization_limit 0.5"));
  EXPECT_EQ(settings().droop_discretization_limit, 0.5);
  EXPECT_TRUE(execute("set droop_discretization_limit fine"));
  EXPECT_EQ(settings().droop_discretization_limit, -1);
  EXPECT_TRUE(execute("set droop_discretization_limit 0.5 /all"));
  EXPECT_EQ(settings().droop_discretization_limit, 1e40);
  // Replaces the 1e40 left by the command before, which would otherwise hide a bare "/all" that
  // writes nothing.
  settings().droop_discretization_limit = 2;
  EXPECT_TRUE(execute("set droop_discretization_limit /all"));
  EXPECT_EQ(settings().droop_discretization_limit, 1e40);
}

// A value command without its value, or without the option that says where
// the value goes, used to do nothing and say nothing (exit 0): each is now
// refused with a message that names what is missing, fails (the interface
// answers false) and changes no setting. Commands with a documented value
// for a missing word ("set timelimit" 900) keep it.
struct MissingCase {
  // Each line lacks just one thing, either the number or the option that picks the target, so the
  // message expected for it is unambiguous.
  const char* line;
  const char* setting;  // a setting the command would write
  // The number of the message: 3535 where the number is missing, 1406 where the number is there
  // but the option is not. "set capacity /all" is a case of the first and "set capacity 50" of the
  // second.
  int message;
  // The whole text with its line end, compared in full. The ending is not the same in every row:
  // "set gravity" says "the setting keeps its value", "penalty cost" says "the settings keep their
  // values".
  const char* text;
};

// clang-format off
constexpr MissingCase kMissing[] = {
    {"set gravity",                     "gravity",                    3535, "Command 'set gravity': a number is missing; the setting keeps its value.\n"},
    {"set water_value",                 "default_water_value",        3535, "Command 'set water_value': a number is missing; the setting keeps its value.\n"},
    {"set mipgap",                      "mipgap_rel",                 3535, "Command 'set mipgap': a number is missing; the setting keeps its value.\n"},
    {"set mipgap /absolute",            "mipgap_abs",                 3535, "Command 'set mipgap': a number is missing; the setting keeps its value.\n"},
    {"set mipprogress",                 "mip_progress",               3535, "Command 'set mipprogress': a number is missing; the setting keeps its value.\n"},
    {"set capacity /all",               "gate_maxcap",                3535, "Command 'set capacity': a number is missing; the setting keeps its value.\n"},
    {"set capacity 50",                 "gate_maxcap",                1406, "Command decode failed set capacity: the option /all, /gate, /bypass or /spill is missing error code 0\n"},
    {"set nseg /up",                    "n_seg_up",                   3535, "Command 'set nseg': a number is missing; the setting keeps its value.\n"},
    {"set mip_nseg 4",                  "n_mip_seg_up",               1406, "Command decode failed set mip_nseg: the option /up, /down or /all is missing error code 0\n"},
    {"set max_num_threads",             "max_num_threads",            3535, "Command 'set max_num_threads': a number is missing; the setting keeps its value.\n"},
    {"set reserve_min_capacity",        "gen_reserve_min_free_cap_factor", 3535, "Command 'set reserve_min_capacity': a number is missing; the setting keeps its value.\n"},
    {"set reserve_schedule_penalty_cost", "reserve_schedule_penalty_cost", 3535, "Command 'set reserve_schedule_penalty_cost': a number is missing; the setting keeps its value.\n"},
    {"set reserve_slack_cost",          "reserve_group_slack_cost",   3535, "Command 'set reserve_slack_cost': a number is missing; the setting keeps its value.\n"},
    {"set reserve_penalty_cost",        "reserve_group_penalty_cost", 3535, "Command 'set reserve_penalty_cost': a number is missing; the setting keeps its value.\n"},
    {"set reserve_tactical_activation_cost_scaling", "reserve_tactical_activation_cost_scaling", 3535, "Command 'set reserve_tactical_activation_cost_scaling': a number is missing; the setting keeps its value.\n"},
    {"set reserve_ramping_cost /fcr_n", "fcr_n_ramping_cost",         3535, "Command 'set reserve_ramping_cost': a number is missing; the settings keep their values.\n"},
    {"set reserve_activation_penalty_cost", "fcr_n_up_activation_penalty_cost", 3535, "Command 'set reserve_activation_penalty_cost': a number is missing; the settings keep their values.\n"},
    {"set reserve_activation_time /frr", "frr_up_activation_time",    3535, "Command 'set reserve_activation_time': a number is missing; the settings keep their values.\n"},
    {"set reserve_activation_factor",   "rr_down_activation_factor",  3535, "Command 'set reserve_activation_factor': a number is missing; the settings keep their values.\n"},
    {"set droop_discretization_limit",  "droop_discretization_limit", 3535, "Command 'set droop_discretization_limit': a number is missing; the setting keeps its value.\n"},
    {"set droop_cost_exponent",         "droop_cost_exponent",        3535, "Command 'set droop_cost_exponent': a number is missing; the setting keeps its value.\n"},
    {"set droop_ref_value",             "droop_ref_value",            3535, "Command 'set droop_ref_value': a number is missing; the setting keeps its value.\n"},
    {"penalty cost /load",              "load_penalty_cost",          3535, "Command 'penalty cost': a number is missing; the settings keep their values.\n"},
};
// clang-format on

TEST_F(Values, CommandsMissingTheirValueFailAndChangeNothing) {
  for (const MissingCase& c : kMissing) {
    // No command in the table carries this number, so a setting that still holds it was not
    // written.
    set_number(c.setting, 12345);
    // The gravity in force is held outside the handle's settings, so number() cannot vouch for it
    // and it is compared on its own.
    const double gravity = TARQ_get_gravity();
    // The result is dropped on purpose. Many rows share message 3535, and the comparison after the
    // command expects exactly one text, so the texts of earlier rows must not be among those it
    // gets.
    shown(c.message);
    EXPECT_FALSE(execute(c.line)) << c.line;
    EXPECT_EQ(number(c.setting), 12345) << c.line;
    EXPECT_EQ(TARQ_get_gravity(), gravity) << c.line;
    EXPECT_EQ(shown(c.message), std::vector<std::string>{c.text}) << c.line;
  }
  // The text settings, and the status through the executor: the refusal is
  // a diagnosis error, which fails the command.
  settings().time_delay_unit = "HOUR";
  settings().extra_file_name = "extra.ascii";
  // Both settings hold a text by now, so a command that stored an empty word would be noticed.
  EXPECT_FALSE(execute("set time_delay_unit"));
  EXPECT_FALSE(execute("set extra_file"));
  EXPECT_EQ(settings().time_delay_unit, "HOUR");
  EXPECT_EQ(settings().extra_file_name, "extra.ascii");
  // Code 1058 is "set gravity", as the message on the next line shows. A missing value gives
  // status 4, a word that cannot be used only 3.
  EXPECT_EQ(run(1058, {}), 4);
  EXPECT_EQ(printed(3535).back(), "Command 'set gravity': a number is missing; the setting keeps its value.\n");
}

// A word a value command cannot use leaves the setting as it was and a
// warning on the console names the command and the word: no number, a number the
// target cannot hold (it used to wrap), not finite, or outside what the
// setting means.
struct RefusedWordCase {
  // Unlike the rows of kMissing, these have their word, so the command still succeeds and the
  // trouble is reported by a warning alone.
  const char* line;
  const char* setting;
  // Chosen so that a wrapped number would show. 4294967298 is 2 to the power 32 plus 2 and would
  // wrap to 2 in 32 bits, so the row starts at 3; 0x1ffffffff would wrap to -1, which differs from
  // its 3 as well.
  double before;
  // Three kinds of refusal are told apart: no number ("abc", "12,5", and "1e3" where a whole
  // number is wanted), not finite ("inf", "nan"), and out of range ("1e999", which overflows a
  // double). The end of the text also decides which value the test expects.
  const char* warning;
};

// clang-format off
constexpr RefusedWordCase kRefusedWords[] = {
    {"set timelimit abc",            "timelimit",          60,   "Command 'set timelimit': the word 'abc' is not a number; the setting keeps its value.\n"},
    {"set timelimit 12,5",           "timelimit",          60,   "Command 'set timelimit': the word '12,5' is not a number; the setting keeps its value.\n"},
    {"set timelimit inf",            "timelimit",          60,   "Command 'set timelimit': the word 'inf' is not a finite number; the setting keeps its value.\n"},
    {"set timelimit 1e999",          "timelimit",          60,   "Command 'set timelimit': the word '1e999' is out of range; the setting keeps its value.\n"},
    {"set mipgap nan",               "mipgap_rel",         0.02, "Command 'set mipgap': the word 'nan' is not a finite number; the setting keeps its value.\n"},
    {"set nodelog 99999999999",      "nodelog",            7,    "Command 'set nodelog': the word '99999999999' is out of range; the setting keeps its value.\n"},
    {"set nseg 4294967298 /all",     "n_seg_up",           3,    "Command 'set nseg': the word '4294967298' is out of range; the setting keeps its value.\n"},
    {"set dyn_flex_mip 0x1ffffffff", "dyn_flex_mip_steps", 3,    "Command 'set dyn_flex_mip': the word '0x1ffffffff' is out of range; the setting keeps its value.\n"},
    {"set max_num_threads 1e3",      "max_num_threads",    2,    "Command 'set max_num_threads': the word '1e3' is not a number; the setting keeps its value.\n"},
    {"set water_value 1e39",         "default_water_value", 4,   "Command 'set water_value': the word '1e39' is out of range; the setting keeps its value.\n"},
    {"set droop_cost_exponent 1e999", "droop_cost_exponent", 2,  "Command 'set droop_cost_exponent': the word '1e999' is out of range; the setting keeps its value.\n"},
    {"set droop_cost_exponent steep", "droop_cost_exponent", 2,  "Command 'set droop_cost_exponent': the word 'steep' is not a number; the setting takes -1.\n"},
};
// clang-format on

TEST_F(Values, RefusedWordsKeepTheSettingWithAWarning) {
  for (const RefusedWordCase& c : kRefusedWords) {
    set_number(c.setting, c.before);
    const double gravity = TARQ_get_gravity();
    // Warnings pile up from row to row, so the count before the command is kept and exactly one
    // more is expected after it.
    const size_t warnings = printed(3338).size();
    EXPECT_TRUE(execute(c.line)) << c.line;
    // The expected value is read off the warning, so that the two cannot disagree within a row.
    // "steep" ends in "takes -1." and expects -1, while "1e999" for the same command is a number,
    // only too large, and expects the 2 it started with.
    const double expected = std::string(c.warning).ends_with("takes -1.\n") ? -1 : c.before;
    EXPECT_EQ(number(c.setting), expected) << c.line;
    // An assertion that ends the test, because back() on the next line is undefined for an empty
    // list.
    ASSERT_EQ(printed(3338).size(), warnings + 1) << c.line;
    EXPECT_EQ(printed(3338).back(), c.warning) << c.line;
    EXPECT_EQ(TARQ_get_gravity(), gravity) << c.line;
  }
  // Both directions of "set nseg /all" keep their counts.
  settings().n_seg_down = 4;
  // The table row for this command looks at n_seg_up only. The 4 in the down count differs from
  // the 2 that a wrapped number would leave.
  EXPECT_TRUE(execute("set nseg 4294967298 /all"));
  EXPECT_EQ(settings().n_seg_down, 4);
}

// execute() answers true for a refused word as well as for an accepted one. Only the status
// separates them: 3 for "abc", 0 for "0".
TEST_F(Values, RefusedWordThroughTheExecutorIsAWarningNoFailure) {
  settings().timelimit = 60;
  EXPECT_EQ(run(1027, {}, {"abc"}), 3);
  EXPECT_EQ(settings().timelimit, 60);
  EXPECT_EQ(run(1027, {}, {"0"}), 0);
  EXPECT_EQ(settings().timelimit, 0);  // no time at all is still a time limit
}

// Decimal values read with '.' whatever the host's locale; a host that
// switches to a decimal-comma locale used to store 0.01 as 0.
TEST(ValuesInALocale, DecimalPointIsReadUnderADecimalCommaLocale) {
  // The checks stand outside the function that runs under the other locale. It hands its values
  // back as one text, and two flags tell whether the locale could be set and whether the run came
  // to its end.
  const auto outcome = tarq_test::run_in_decimal_comma_locale([] {
    // The order of these two counts: cwd is built from the path of dir and, being declared later,
    // is destroyed before it.
    tarq_test::TempDir dir;
    tarq_test::ScopedCwd cwd(dir.path());
    TarqSystem* lib = TarqInit(true, true);
    for (const char* line : {"set mipgap 0.01", "set timelimit 12.5", "set gravity 9.82", "set water_value 12.3",
                             "set dyn_flex_mip 0x10"}) {
      TarqExecuteCommand(lib, line);
    }
    const tarq_global_settings& s = *lib->core->settings;
    // A plain {} in fmt does not consult the locale and writes the shortest digits that give the
    // same double back. The text therefore has decimal points even here, and a comma in it could
    // not come from the formatting.
    const std::string values =
        fmt::format("{} {} {} {} {}", s.mipgap_rel, s.timelimit, s.gravity, s.default_water_value, s.dyn_flex_mip_steps);
    // Must come after the formatting, since s refers to settings held by this handle.
    TarqFree(lib);
    return values;
  });
  // Both flags are asserted before the text is compared, so a host without such a locale, or a run
  // that broke off, is reported as that and not as wrong numbers.
  ASSERT_TRUE(outcome.locale_set) << outcome.text;
  ASSERT_TRUE(outcome.finished) << outcome.text;
  // The water value went through a float, so its digits are longer than 12.3. They are formatted
  // from 12.3F here rather than typed out.
  EXPECT_EQ(outcome.text, fmt::format("0.01 12.5 9.82 {} 16", static_cast<double>(12.3F)));
}

}  // namespace
