// The physics checks on a results document written by hand: one reservoir
// and one plant of one generator over two hours, whose figures agree; each
// case breaks one figure the way a faulty plan would and the check must
// name it, while the sound document passes every check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/sweeps/physics_check.h"
#include "tests/sweeps/results_document.h"

namespace {

// 100 m3/s flow in, the plant takes 20: the storage rises by 80 x 0.0036 =
// 0.288 Mm3 an hour. The turbine's efficiency is 90 % everywhere, so 20
// m3/s at 100 m give 0.001 x 9.81 x 20 x 100 x 0.9 = 17.658 MW.
struct Figures {
  std::string storage_end = "10.576";
  std::string p_max = "20";
  std::string p_min = "5";
  std::string production = "17.658";
  std::string plant_production = "17.658";
  std::string total = "-100";
  std::string max_vol = "12";
  std::string unbalance = "0";
  std::string discharge = "20";
  std::string head = "100";
  std::string head_loss = "0";
};

std::string document(const Figures& f) {
  return R"(time:
  starttime: 2026-01-01 00:00:00
  endtime: 2026-01-01 02:00:00
  timeunit: hour
  timeresolution:
    2026-01-01 00:00:00: 1
model:
  objective:
    average_objective:
      grand_total: )" + f.total + R"(
      total: )" + f.total + R"(
      rsv_end_value: -120
      market_sale_buy: 20
  reservoir:
    Lake:
      max_vol: )" + f.max_vol + R"(
      lrl: 90
      hrl: 100
      vol_head: {ref: 0, x: [0, 12], y: [90, 100]}
      inflow:
        2026-01-01 00:00:00: 100
      storage:
        2026-01-01 00:00:00: 10
        2026-01-01 01:00:00: 10.288
        2026-01-01 02:00:00: )" + f.storage_end + R"(
  plant:
    Plant:
      production:
        2026-01-01 00:00:00: )" + f.plant_production + R"(
      solver_production:
        2026-01-01 00:00:00: 17.658
      prod_unbalance:
        2026-01-01 00:00:00: )" + f.unbalance + R"(
      discharge:
        2026-01-01 00:00:00: 20
  generator:
    Plant_G1:
      p_min: )" + f.p_min + R"(
      p_max: )" + f.p_max + R"(
      turb_eff_curves:
        - {ref: 100, x: [10, 30], y: [90, 90]}
      production:
        2026-01-01 00:00:00: )" + f.production + R"(
      solver_production:
        2026-01-01 00:00:00: 17.658
      discharge:
        2026-01-01 00:00:00: )" + f.discharge + R"(
      eff_head:
        2026-01-01 00:00:00: )" + f.head + R"(
      head_loss:
        2026-01-01 00:00:00: )" + f.head_loss + R"(
connections:
  - {from: Lake, to: Plant}
  - {from: Plant, to: Plant_G1}
)";
}

sweeps::ResultsDocument document_of(const Figures& figures) {
  return sweeps::ResultsDocument::from_text(document(figures));
}

std::vector<std::string> all_faults(const Figures& figures) {
  const sweeps::ResultsDocument doc = sweeps::ResultsDocument::from_text(document(figures));
  std::vector<std::string> faults;
  for (const auto& part : {sweeps::water_balance_faults(doc, 1), sweeps::unit_limit_faults(doc, 1),
                           sweeps::reservoir_limit_faults(doc, 1), sweeps::power_physics_faults(doc, 1),
                           sweeps::objective_sum_faults(doc)}) {
    faults.insert(faults.end(), part.begin(), part.end());
  }
  return faults;
}

std::string joined(const std::vector<std::string>& faults) {
  std::string text;
  for (const std::string& f : faults) text += f + "\n";
  return text;
}

TEST(PhysicsCheck, ASoundPlanPasses) {
  EXPECT_EQ(joined(all_faults(Figures{})), "");
}

TEST(PhysicsCheck, EachBrokenFigureIsNamed) {
  struct Case {
    const char* what;
    Figures figures;
    const char* named;  // a part of the one fault expected
  };
  Figures lost_water;
  lost_water.storage_end = "10.58";
  Figures past_p_max;
  past_p_max.p_max = "17.6";
  Figures below_p_min;
  below_p_min.p_min = "17.7";
  Figures not_physics;
  not_physics.production = "17.7";
  not_physics.plant_production = "17.7";
  Figures plant_not_its_units;
  plant_not_its_units.plant_production = "17.9";
  Figures parts_off;
  parts_off.total = "-99";
  Figures above_max_vol;
  above_max_vol.max_vol = "10.5";
  const Case cases[] = {
      {"water lost", lost_water, "reservoir Lake step 1: storage changes by"},
      {"p_max", past_p_max, "generator Plant_G1 step 0: production 17.658 above its limit 17.6"},
      {"p_min", below_p_min, "generator Plant_G1 step 0: running with production 17.658 below its limit 17.7"},
      {"physics", not_physics, "generator Plant_G1 step 0: production 17.7 MW but discharge 20 m3/s"},
      {"plant sum", plant_not_its_units, "plant Plant step 0: production 17.9 but its generators give 17.658"},
      {"objective", parts_off, "objective average_objective: total -99 but its parts add up to -100"},
      {"max_vol", above_max_vol, "reservoir Lake end of step 1: storage 10.576 Mm3 outside 0 to 10.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> faults = all_faults(c.figures);
    const std::string text = joined(faults);
    EXPECT_NE(text.find(c.named), std::string::npos) << text;
  }
}

// The plan ran the generator at p_max 17 MW with 20 m3/s, which give
// 17.658 MW at the solution's head of 100 m: 17 MW come of 20 m3/s at
// 17 / (0.001 x 9.81 x 20 x 0.9) = 96.2741 m. The written p_max is sound
// only where the iteration before the last leaves room for an estimated
// head that low: its unit head, less the losses' growth from its discharge
// to 20 m3/s.
TEST(PhysicsCheck, ACappedProductionAnswersToTheHeadTheLastPlanEstimated) {
  Figures capped;
  capped.p_max = "17";
  capped.production = "17";
  capped.plant_production = "17";
  capped.unbalance = "-0.658";
  const sweeps::ResultsDocument doc = document_of(capped);
  struct Case {
    const char* what;
    const char* head;       // the unit's head in the iteration before
    const char* discharge;  // and its discharge
    const char* head_loss;  // and its head loss
    bool sound;
  };
  const Case cases[] = {
      {"an earlier head below the one of 17 MW", "96.2", "20", "0.5", true},
      {"an earlier head above it", "96.4", "20", "0.5", false},
      {"a head estimated above it, the losses grown by (20/10)^2", "96.5", "10", "0.1", true},
      {"the losses' growth too small to reach it", "96.5", "10", "0.05", false},
      {"the unit stood in the iteration before", "90", "0", "0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Figures earlier;
    earlier.head = c.head;
    earlier.discharge = c.discharge;
    earlier.head_loss = c.head_loss;
    const sweeps::ResultsDocument previous = document_of(earlier);
    const std::string text = joined(sweeps::power_physics_faults(doc, 1, &previous));
    if (c.sound) {
      EXPECT_EQ(text, "");
    } else {
      EXPECT_NE(text.find("generator Plant_G1 step 0: production 17 MW but discharge 20 m3/s at head 100 m gives 17.658"),
                std::string::npos)
          << text;
    }
  }
  EXPECT_NE(joined(sweeps::power_physics_faults(doc, 1)), "") << "no earlier iteration, no excuse";
}

}  // namespace
