// Each scenario's own best-profit curves on the two-unit plant: three
// scenarios at three gross heads (125, 100 and 80 m) running different units,
// whose mc_ files and unit-combination objects hold only the combinations
// computed for that scenario and step, and a unit put in maintenance whose
// combinations leave the curves of the steps computed again.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "commands/command_executor.h"
#include "commands/command_record.h"
#include "core/settings/global_settings.h"
#include "core/values/xyt.h"
#include "bidding/best_profit/mccurves_file.h"
#include "records/commitment/unit_combination.h"
#include "records/scenario.h"
#include "tests/support/best_profit_plant.h"
#include "tests/support/temp_dir.h"

namespace bp_scenario_curves_test {

constexpr int kPrintBpCurves = 1109;
constexpr int kCreateBpCurves = 1155;

std::vector<double> six(double value) { return std::vector<double>(6, value); }

// Per step of an mc_ file, its combinations as "G1" or "G1+G2" with the
// efficiency of their first point, apart by ", "; steps apart by " | ".
std::string combinations_in(const std::string& file) {
  std::string text;
  std::size_t at = 0;
  while ((at = file.find("<curves>", at)) != std::string::npos) {
    const std::size_t step_end = file.find("</curves>", at);
    std::string step;
    std::size_t curve = at;
    while ((curve = file.find("<Comb_units>", curve)) != std::string::npos && curve < step_end) {
      const std::size_t units_end = file.find("</Comb_units>", curve);
      std::string units;
      for (std::size_t name = file.find("<Name>", curve); name < units_end; name = file.find("<Name>", name + 1)) {
        units += (units.empty() ? "" : "+") + file.substr(name + 6, file.find("</Name>", name) - name - 6);
      }
      const std::size_t eff = file.find("<eff>", units_end);
      step += fmt::format("{:s}{:s} {:.1f}", step.empty() ? "" : ", ", units,
                          std::stod(file.substr(eff + 5, file.find("</eff>", eff) - eff - 5)));
      curve = units_end;
    }
    text += (text.empty() ? "" : " | ") + step;
    at = step_end;
  }
  return text;
}

// Costed by a feeding fee of 5 alone. At head H, G1 gives 0.008 H MW and G2
// 0.0064 H MW per m3/s (80 and 64 % at gravity 10), whatever the scenario,
// so that a combination's efficiency in a file shows whether its points
// were computed at that file's head: 80 for G1, 64 for G2, between for both.
class BpScenarioCurves : public tarq_test::BestProfitPlant {
 protected:
  BpScenarioCurves() : cwd(folder.path()) {
    sys.results_valid = true;  // the results below stand for a solved run
    if (!sys.settings) sys.settings = std::make_unique<tarq_global_settings>();
    sys.settings->gravity = 10.0;
    sys.settings->bp_min_points = 3;
    if (sys.scenarios.empty()) sys.scenarios.push_back(std::make_unique<tarq_scenario>("S1", 1));
    station_plant().feeding_fee = series({5, 5, 5, 5, 5, 5});
  }

  // Scenario S1 at 125 m runs G1 at 12 MW (12 m3/s), S2 at 100 m G2 at 6.4
  // MW (10 m3/s), S3 at 80 m both, G1 at 12.8 MW (20 m3/s) and G2 at 5.12 MW
  // (10 m3/s).
  void three_scenarios() {
    for (int n = 2; n <= 3; ++n) sys.scenarios.push_back(std::make_unique<tarq_scenario>(fmt::format("S{:d}", n), n));
    sys.n_scenarios = static_cast<int>(sys.scenarios.size());
    station_plant().gross_head = tarq_test::scenario_series({six(125), six(100), six(80)}, 102);
    unit_at(0).production = tarq_test::scenario_series({six(12), six(0), six(12.8)}, 104);
    unit_at(0).discharge = tarq_test::scenario_series({six(12), six(0), six(20)}, 108);
    unit_at(1).production = tarq_test::scenario_series({six(0), six(6.4), six(5.12)}, 104);
    unit_at(1).discharge = tarq_test::scenario_series({six(0), six(10), six(10)}, 108);
  }

  int run(int id, std::vector<std::string> words) {
    CommandRecord record(id, {}, std::move(words));
    int quit = 0;
    return TARQ_execute_command(&sys, nullptr, &quit, 0, 0, 0, &record);
  }
  std::string mc_file(const std::string& name) { return combinations_in(tarq_test::read_file(folder.file(name))); }
  // The names of the plant's combination objects with a curve at step t.
  std::string objects_with_curves(int t) {
    std::string names;
    for (const BP::TARQ_UNIT_COMBINATION* object : station_plant().unit_combinations) {
      if (object->marginal_cost == nullptr || object->marginal_cost->find_time_index(t) == nullptr) continue;
      if (object->discharge->find_time_index(t) == nullptr || object->average_cost->find_time_index(t) == nullptr) {
        continue;
      }
      names += (names.empty() ? "" : " ") + object->name;
    }
    return names;
  }

  tarq_test::TempDir folder;
  tarq_test::ScopedCwd cwd;
};

// "create bp_curves" keeps the last scenario's curves; "print bp_curves"
// computes each scenario's before writing its files. Each file holds the
// combinations of its own scenario at its own head (steps 0 and 1, the one
// holding hour 1), and the objects keep the last scenario's alone.
TEST_F(BpScenarioCurves, EachScenarioFileHoldsItsOwnCombinations) {
  three_scenarios();
  ASSERT_EQ(run(kCreateBpCurves, {"0", "0"}), 0);
  ASSERT_EQ(run(kPrintBpCurves, {"0", "0"}), 0);
  EXPECT_TRUE(printed(3535).empty());
  const std::string s1 = "G1 80.0, G1+G2 74.7";
  const std::string s2 = "G2 64.0, G1+G2 74.7";
  const std::string s3 = "G1 80.0, G1+G2 74.7";
  EXPECT_EQ(mc_file("mc_Station_0001.xml"), s1 + " | " + s1);
  EXPECT_EQ(mc_file("mc_Station_0002.xml"), s2 + " | " + s2);
  EXPECT_EQ(mc_file("mc_Station_0003.xml"), s3 + " | " + s3);
  for (const int t : {0, 1}) EXPECT_EQ(objects_with_curves(t), "Station_offline Station_G1 Station_G1_G2") << t;
  EXPECT_EQ(objects_with_curves(2), "");
}

// G1 runs at 12 MW; once G2 is in maintenance the steps computed again hold
// no combination with G2, and the step not computed again keeps its curves.
TEST_F(BpScenarioCurves, AUnitInMaintenanceLeavesTheCombinationsOfTheStepsComputedAgain) {
  unit_at(0).production = series({12, 12, 12, 12, 12, 12});
  unit_at(0).discharge = series({12, 12, 12, 12, 12, 12});
  unit_at(1).production = series({0, 0, 0, 0, 0, 0});
  unit_at(1).discharge = series({0, 0, 0, 0, 0, 0});
  ASSERT_EQ(run(kCreateBpCurves, {"0", "2"}), 0);
  EXPECT_EQ(objects_with_curves(0), "Station_offline Station_G1 Station_G1_G2");
  unit_at(1).maintenance_flag = series({1, 1, 1, 1, 1, 1});
  ASSERT_EQ(run(kCreateBpCurves, {"0", "1"}), 0);
  for (const int t : {0, 1, 2}) EXPECT_EQ(objects_with_curves(t), "Station_offline Station_G1") << t;
  EXPECT_EQ(objects_with_curves(3), "Station_offline Station_G1 Station_G1_G2");
  ASSERT_EQ(run(kPrintBpCurves, {"0", "1"}), 0);
  EXPECT_EQ(mc_file("mc_Station.xml"), "G1 80.0 | G1 80.0 | G1 80.0");
}

// G1 as a Pelton unit of two needle combinations at 125 m: the first from 10
// to 20 m3/s at 80 % (10 to 20 MW), the second from 20 to 50 m3/s at 90 %
// (22.5 to 56.25 MW); G2, no Pelton unit, has 0. The MCcurves file names the needle combination of the
// planned production, as the bp_ file runs the unit: the flagged schedule,
// else the optimised production, else the reference production. No
// reference production is given, and a report warns of nothing (1233).
TEST_F(BpScenarioCurves, TheMcCurvesFileTakesThePeltonNeedlesOfThePlannedProduction) {
  tarq_generator& pelton = pelton_g1();
  unit_at(1).production = series({0, 0, 0, 0, 0, 0});
  unit_at(1).discharge = series({0, 0, 0, 0, 0, 0});
  struct Case {
    const char* name;
    std::vector<double> production, schedule, flag;
    const char* needles;
  };
  const std::vector<Case> cases = {
      {"the optimised production, 30 MW", {30}, {}, {}, "1"},
      {"the optimised production, 15 MW", {15}, {}, {}, "0"},
      {"a flagged schedule of 15 MW over 30 MW produced", {30}, {15}, {1}, "0"},
      {"a schedule not flagged", {30}, {15}, {0}, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pelton.production = series({c.production[0], c.production[0], c.production[0], 0, 0, 0});
    pelton.discharge = series({20, 20, 20, 0, 0, 0});
    pelton.production_schedule.reset();
    pelton.production_schedule_flag.reset();
    if (!c.schedule.empty()) {
      // A schedule the unit may deviate from, so that the file has curves.
      pelton.production_schedule = series({c.schedule[0], c.schedule[0], c.schedule[0], 0, 0, 0});
      pelton.production_schedule_flag = series({c.flag[0], c.flag[0], c.flag[0], 0, 0, 0});
      pelton.schedule_deviation_flag = series({1, 1, 1, 1, 1, 1});
    }
    ASSERT_EQ(write_mccurves_xml(&sys, folder.file("mc.xml"), 0, 0, 0, false), 0);
    const std::string file = tarq_test::read_file(folder.file("mc.xml"));
    // G1's entry of every combination holding it ({G1}, {G1, G2}).
    const std::string entry = "<GeneratorName>G1</GeneratorName>\n<NumberofRunningNeedles>";
    std::vector<std::string> needles;
    for (std::size_t at = file.find(entry); at != std::string::npos; at = file.find(entry, at + 1)) {
      const std::size_t value = at + entry.size();
      needles.push_back(file.substr(value, file.find("</NumberofRunningNeedles>", value) - value));
    }
    EXPECT_EQ(needles, (std::vector<std::string>{c.needles, c.needles})) << file;
  }
  EXPECT_TRUE(printed(1233).empty());
}

}  // namespace bp_scenario_curves_test
