// Penalty flags and costs chosen by option combinations, the reserve ramping
// costs and the reserve-activation settings by type and direction.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/commands/setting_command_fixture.h"

namespace {

// The flags `/all` writes. They must stay in the order used here, because one test compares this
// list directly with the result of `changed`, which follows `all_penalty_settings()`.
const std::vector<std::string> kFlagsOfAll = {
    "gate_ramp_penalty_flag",   "load_penalty_flag",        "rsv_penalty_flag",         "volume_ramp_penalty_flag",
    "production_ramp_penalty_flag", "level_ramp_penalty_flag", "power_limit_penalty_flag", "plant_min_q_penalty_flag",
    "plant_min_p_penalty_flag", "plant_max_q_penalty_flag", "plant_max_p_penalty_flag", "gate_min_q_penalty_flag",
    "gate_max_q_penalty_flag",  "plant_schedule_penalty_flag"};

// Flags that `/all` must not touch. They are marked and checked with the rest, so a stray write to
// one of them shows up as an extra name.
const std::vector<std::string> kFlagsLeftAlone = {
    "gen_discharge_schedule_penalty_flag", "pump_schedule_penalty_flag", "plant_min_consumption_penalty_flag",
    "plant_max_consumption_penalty_flag",  "plant_min_upflow_penalty_flag", "plant_max_upflow_penalty_flag"};

// The costs `/all` writes. `overflow_cost_time_factor` is not among them: it has an option of its
// own, `/overflow_time_adjust`.
const std::vector<std::string> kCostsOfAll = {
    "power_limit_penalty_cost",     "load_penalty_cost",       "rsv_penalty_cost",
    "volume_ramp_penalty_cost",     "level_ramp_penalty_cost", "gate_ramp_penalty_cost",
    "production_ramp_penalty_cost", "plant_discharge_ramp_penalty_cost", "overflow_cost",
    "reserve_penalty",              "plant_soft_p_penalty",    "plant_soft_q_penalty"};

// Joins the three lists and the time factor into 33 names (14 + 6 + 12 + 1). This order is the
// reference for every comparison of changed settings, so a new setting has to be added to one of
// the lists to be watched at all.
std::vector<std::string> all_penalty_settings() {
  std::vector<std::string> names = kFlagsOfAll;
  names.insert(names.end(), kFlagsLeftAlone.begin(), kFlagsLeftAlone.end());
  names.insert(names.end(), kCostsOfAll.begin(), kCostsOfAll.end());
  names.emplace_back("overflow_cost_time_factor");
  return names;
}

// The names of `set`, in the order of all_penalty_settings().
std::vector<std::string> in_setting_order(const std::vector<std::string>& set) {
  std::vector<std::string> ordered;
  for (const std::string& name : all_penalty_settings()) {
    // Lets a case list its names in any order: rsv before load comes out as load before rsv. A
    // name that is not among the known settings is dropped silently, so a misspelt one shortens
    // the expected list instead of raising an error of its own.
    if (std::find(set.begin(), set.end(), name) != set.end()) ordered.push_back(name);
  }
  return ordered;
}

// A command line and the settings it alone changes.
struct PenaltyCase {
  const char* line;
  // Empty when the command must change nothing.
  std::vector<std::string> set;
};

// Tests mark every setting with a value the command does not write, run it, and ask which settings
// lost the marker. That catches both a missing write and one too many.
class Penalties : public SettingCommandTest {
 protected:
  // Every penalty flag and cost the commands can touch, set to a marker.
  void mark(double marker) {
    // The marker must differ from what the command writes, or the write goes unseen. The tests use
    // 7 against written values such as 0, 1 and 1000.
    for (const std::string& name : all_penalty_settings()) set_number(name.c_str(), marker);
  }

  // The names among `names` whose value is not `marker`.
  std::vector<std::string> changed(const std::vector<std::string>& names, double marker) {
    std::vector<std::string> result;
    for (const std::string& name : names) {
      // Exact comparison is fine here: the markers used, 7 and 0.75, have exact binary forms.
      if (number(name.c_str()) != marker) result.push_back(name);
    }
    return result;
  }
};

TEST_F(Penalties, FlagOffForAllSetsExactlyTheListedFlags) {
  mark(7);
  EXPECT_TRUE(execute("penalty flag /off /all"));
  EXPECT_EQ(changed(all_penalty_settings(), 7), kFlagsOfAll);
  for (const std::string& name : kFlagsOfAll) EXPECT_EQ(number(name.c_str()), 0) << name;
  // Without `/off` the command writes 1. It runs on flags the first command left at 0, so each one
  // has to be written again to pass.
  EXPECT_TRUE(execute("penalty flag /all"));
  for (const std::string& name : kFlagsOfAll) EXPECT_EQ(number(name.c_str()), 1) << name;
}

TEST_F(Penalties, FlagCombinations) {
  // An owner and a kind combine: `/reservoir /ramping` gives the volume and level ramp flags, and
  // `/min_q_con` applies to both `/plant` and `/gate` when both are named. `/load`, `/powerlimit`
  // and `/discharge` need no second option.
  const std::vector<PenaltyCase> cases = {
      {"penalty flag /reservoir /ramping", {"volume_ramp_penalty_flag", "level_ramp_penalty_flag"}},
      {"penalty flag /reservoir /endpoint /load", {"load_penalty_flag", "rsv_penalty_flag"}},
      {"penalty flag /powerlimit /discharge", {"production_ramp_penalty_flag", "power_limit_penalty_flag"}},
      {"penalty flag /plant /gate /min_q_con", {"plant_min_q_penalty_flag", "gate_min_q_penalty_flag"}},
      {"penalty flag /plant /max_p_con /schedule", {"plant_max_p_penalty_flag", "plant_schedule_penalty_flag"}},
      {"penalty flag /gate /ramping /max_q_con", {"gate_ramp_penalty_flag", "gate_max_q_penalty_flag"}},
  };
  for (const PenaltyCase& c : cases) {
    // Marked afresh for each case; otherwise the flags of earlier cases would still count as
    // changed.
    mark(7);
    EXPECT_TRUE(execute(c.line)) << c.line;
    EXPECT_EQ(changed(all_penalty_settings(), 7), in_setting_order(c.set)) << c.line;
  }
}

// A ramping option with no owner fails with status 5 and message 1406. The refusal covers the
// whole command: with 106 added, which is neither `/reservoir` nor `/gate`, `load_penalty_flag`
// keeps its marker too. With 107, `/reservoir`, the same option is accepted.
TEST_F(Penalties, RampingFlagWithoutOwnerIsRefusedAndChangesNothing) {
  mark(7);
  EXPECT_EQ(run(1015, {64}), 5);
  EXPECT_EQ(pending_number(), 1406);
  EXPECT_EQ(pending_text(),
            "Command decode failed penalty flag: /ramping needs /reservoir or /gate to say whose ramping it is error "
            "code 0\n");
  EXPECT_TRUE(changed(all_penalty_settings(), 7).empty());
  TARQ_mess_flush(sys());
  EXPECT_EQ(run(1015, {64, 106}), 5);
  EXPECT_EQ(number("load_penalty_flag"), 7);
  // Clears the refusal, so that the 0 expected at the end speaks for the last command alone.
  TARQ_mess_flush(sys());
  EXPECT_EQ(run(1015, {64, 107}), 0);
  EXPECT_EQ(pending_number(), 0);
}

TEST_F(Penalties, CostCases) {
  // Costs do not all combine as flags do: `/load /powerlimit` writes only the load cost, while
  // `/powerlimit` alone writes its own. The last case has a word that is no number: the line still
  // counts as executed, but no cost changes, not even with `/all`.
  const std::vector<PenaltyCase> cases = {
      {"penalty cost 1000 /all", kCostsOfAll},
      {"penalty cost 1000 /reservoir /ramping", {"volume_ramp_penalty_cost", "level_ramp_penalty_cost"}},
      {"penalty cost 1000 /reservoir /endpoint", {"rsv_penalty_cost"}},
      {"penalty cost 1000 /gate /ramping", {"gate_ramp_penalty_cost"}},
      {"penalty cost 1000 /load /powerlimit", {"load_penalty_cost"}},
      {"penalty cost 1000 /powerlimit", {"power_limit_penalty_cost"}},
      {"penalty cost 1000 /discharge", {"production_ramp_penalty_cost", "plant_discharge_ramp_penalty_cost"}},
      {"penalty cost 1000 /overflow", {"overflow_cost"}},
      {"penalty cost 1000 /overflow_time_adjust", {"overflow_cost_time_factor"}},
      {"penalty cost 1000 /reserve", {"reserve_penalty"}},
      {"penalty cost 1000 /soft_p_penalty", {"plant_soft_p_penalty"}},
      {"penalty cost 1000 /soft_q_penalty", {"plant_soft_q_penalty"}},
      {"penalty cost much /all", {}},
  };
  for (const PenaltyCase& c : cases) {
    mark(7);
    EXPECT_TRUE(execute(c.line)) << c.line;
    EXPECT_EQ(changed(all_penalty_settings(), 7), in_setting_order(c.set)) << c.line;
    for (const std::string& name : c.set) EXPECT_EQ(number(name.c_str()), 1000) << c.line;
  }
}

TEST_F(Penalties, CostOfRampingOrEndpointWithoutOwnerIsRefused) {
  mark(7);
  EXPECT_EQ(run(1016, {64}, {"1000"}), 5);
  EXPECT_EQ(pending_number(), 1406);
  EXPECT_EQ(pending_text(),
            "Command decode failed penalty cost: /ramping needs /reservoir or /gate to say whose cost it is error code "
            "0\n");
  TARQ_mess_flush(sys());
  // `/endpoint` accepts only `/reservoir` as its owner, and its message says so, whereas
  // `/ramping` may also belong to `/gate`.
  EXPECT_EQ(run(1016, {108, 66}, {"1000"}), 5);
  EXPECT_EQ(pending_text(),
            "Command decode failed penalty cost: /endpoint needs /reservoir to say whose cost it is error code 0\n");
  EXPECT_TRUE(changed(all_penalty_settings(), 7).empty());
  TARQ_mess_flush(sys());
  EXPECT_EQ(run(1016, {144}, {"1000"}), 5);  // /plant names no cost
  EXPECT_EQ(pending_number(), 1406);
  EXPECT_TRUE(changed(all_penalty_settings(), 7).empty());
}

TEST_F(Penalties, ReserveRampingCosts) {
  // With no option the cost goes to all six settings, just as with `/all` further down.
  EXPECT_TRUE(execute("set reserve_ramping_cost 5"));
  EXPECT_EQ(settings().fcr_n_ramping_cost, 5);
  EXPECT_EQ(settings().fcr_d_ramping_cost, 5);
  EXPECT_EQ(settings().frr_ramping_cost, 5);
  EXPECT_EQ(settings().rr_ramping_cost, 5);
  EXPECT_EQ(settings().gen_reserve_ramping_cost, 5);
  EXPECT_EQ(settings().pump_reserve_ramping_cost, 5);
  // Only one type is served per command: FRR takes the 6 although `/rr` is typed first, and RR
  // keeps the 5 from before.
  EXPECT_TRUE(execute("set reserve_ramping_cost 6 /rr /frr"));
  EXPECT_EQ(settings().frr_ramping_cost, 6);
  EXPECT_EQ(settings().rr_ramping_cost, 5);
  EXPECT_TRUE(execute("set reserve_ramping_cost 8 /all"));
  EXPECT_EQ(settings().pump_reserve_ramping_cost, 8);
  EXPECT_FALSE(execute("set reserve_ramping_cost /fcr_n"));  // no cost given
  EXPECT_EQ(settings().fcr_n_ramping_cost, 8);
}

// A type with one direction writes one setting, and a type with no direction or with both writes
// the up and the down setting.
TEST_F(Penalties, ReserveActivationByTypeAndDirection) {
  const std::vector<std::string> times = {"fcr_n_up_activation_time", "fcr_n_down_activation_time",
                                          "fcr_d_up_activation_time", "fcr_d_down_activation_time",
                                          "frr_up_activation_time",   "frr_down_activation_time",
                                          "rr_up_activation_time",    "rr_down_activation_time"};
  for (const std::string& name : times) set_number(name.c_str(), 7);
  EXPECT_TRUE(execute("set reserve_activation_time 0.25 /frr /down"));
  EXPECT_EQ(changed(times, 7), std::vector<std::string>{"frr_down_activation_time"});
  EXPECT_EQ(settings().frr_down_activation_time, 0.25);
  EXPECT_TRUE(execute("set reserve_activation_time 0.5 /fcr_d"));
  EXPECT_EQ(settings().fcr_d_up_activation_time, 0.5);
  EXPECT_EQ(settings().fcr_d_down_activation_time, 0.5);
  // A direction without a type does not narrow anything: all eight times, the up ones included,
  // become 0.75.
  EXPECT_TRUE(execute("set reserve_activation_time 0.75 /down"));
  EXPECT_TRUE(changed(times, 0.75).empty());
  EXPECT_TRUE(execute("set reserve_activation_factor 0.5 /rr /up /down"));
  EXPECT_EQ(settings().rr_up_activation_factor, 0.5);
  EXPECT_EQ(settings().rr_down_activation_factor, 0.5);
  EXPECT_EQ(settings().frr_up_activation_factor, number("frr_up_activation_factor"));
  EXPECT_TRUE(execute("set reserve_activation_penalty_cost 9 /fcr_n /up"));
  EXPECT_EQ(settings().fcr_n_up_activation_penalty_cost, 9);
  EXPECT_NE(settings().fcr_n_down_activation_penalty_cost, 9);
}

}  // namespace
