// The physics checks on a results document written by hand: one reservoir
// and one plant of one generator over two hours, whose figures agree; each
// case breaks one figure the way a faulty plan would and the check must
// name it, while the sound document passes every check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/sweeps/hourly_document.h"
#include "tests/sweeps/physics_check.h"
#include "tests/sweeps/results_document.h"

namespace {

using sweeps::hourly_until;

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
  return hourly_until("2026-01-01 02:00:00") + R"(  objective:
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

// Reservoirs A and B feed plant P through junction gate JG, whose branch
// flows the document does not give: the two are balanced together, 10
// m3/s in and P's 20 out, -0.036 Mm3 an hour between them. Reservoir C
// feeds plant Q through tunnel T, whose flow the balance reads: 5 in, 15
// out. Each case moves one reservoir's last storage by 0.01 Mm3.
std::string coupled_document(const std::string& b_end, const std::string& c_end) {
  return hourly_until("2026-01-01 02:00:00") + R"(  reservoir:
    A:
      inflow: {2026-01-01 00:00:00: 10}
      storage: {2026-01-01 00:00:00: 5, 2026-01-01 01:00:00: 4.98, 2026-01-01 02:00:00: 4.96}
    B:
      storage: {2026-01-01 00:00:00: 3, 2026-01-01 01:00:00: 2.984, 2026-01-01 02:00:00: )" + b_end + R"(}
    C:
      inflow: {2026-01-01 00:00:00: 5}
      storage: {2026-01-01 00:00:00: 8, 2026-01-01 01:00:00: 7.964, 2026-01-01 02:00:00: )" + c_end + R"(}
  junction_gate:
    JG: {}
  tunnel:
    T:
      flow: {2026-01-01 00:00:00: 15}
  plant:
    P:
      discharge: {2026-01-01 00:00:00: 20}
    Q:
      discharge: {2026-01-01 00:00:00: 15}
connections:
  - {from: A, to: JG}
  - {from: B, to: JG}
  - {from: JG, to: P}
  - {from: C, to: T}
  - {from: T, to: Q}
)";
}

TEST(PhysicsCheck, BalancesReservoirsBehindAJunctionGateTogetherAndReadsTunnelFlows) {
  struct Case {
    const char* what;
    const char* b_end;
    const char* c_end;
    const char* named;  // null: no fault
  };
  const Case cases[] = {
      {"sound", "2.968", "7.928", nullptr},
      {"water lost behind the junction gate", "2.958", "7.928", "reservoir A+B step 1: storage changes by"},
      {"water lost past the tunnel", "2.968", "7.918", "reservoir C step 1: storage changes by"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> faults =
        sweeps::water_balance_faults(sweeps::ResultsDocument::from_text(coupled_document(c.b_end, c.c_end)), 1);
    if (c.named == nullptr) {
      EXPECT_TRUE(faults.empty()) << joined(faults);
      continue;
    }
    ASSERT_EQ(faults.size(), 1u) << joined(faults);
    EXPECT_EQ(faults[0].rfind(c.named, 0), 0u) << faults[0];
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

// A reservoir over its crest at 10 Mm3 (level 100 m) whose overflow
// description gives 50 m3/s a metre, 2 Mm3, higher: 25 m3/s for each Mm3
// over the crest, up to the top at 1.5 x 12 Mm3 = 18 Mm3, so 200 m3/s; a
// spill gate without its own limit carries at most 40 m3/s.
struct Spill {
  std::string storage_end = "11.6";
  std::string penalty = "0.05";
  std::string discharge = "40";
  std::string flow_descr = "\n      flow_descr: {ref: 0, x: [100, 101], y: [0, 50]}";
  std::string gate_limit = "";  // a line of the gate's own
};

std::string spill_document(const Spill& f) {
  return hourly_until("2026-01-01 01:00:00") + R"(  reservoir:
    Lake:
      max_vol: 10
      vol_head: {ref: 0, x: [0, 10, 12], y: [90, 100, 101]})" + f.flow_descr + R"(
      storage:
        2026-01-01 00:00:00: 11
        2026-01-01 01:00:00: )" + f.storage_end + R"(
      penalty:
        2026-01-01 00:00:00: )" + f.penalty + R"(
  gate:
    Spill:)" + f.gate_limit + R"(
      discharge:
        2026-01-01 00:00:00: )" + f.discharge + R"(
connections:
  - {from: Lake, to: Spill, connection_type: connection_spill}
)";
}

TEST(PhysicsCheck, APenaltyPaidWhileASpillGateHasRoomIsNamed) {
  struct Case {
    const char* what;
    Spill figures;
    const char* named;  // empty when the plan is sound
  };
  const std::string max_flow = "\n      max_flow: {\"2026-01-01 00:00:00\": 30}";
  const Case cases[] = {
      {"at its capacity", Spill{}, ""},
      {"below its capacity", Spill{.discharge = "30"},
       "reservoir Lake step 0: penalty 0.05 Mm3 paid at storage 11.6 Mm3 (crest 10) while spill gate Spill "
       "carries 30 m3/s of the 40 it could"},
      {"held at the crest", Spill{.storage_end = "10", .discharge = "0"}, "carries 0 m3/s of the 40 it could"},
      {"at its hard max_flow", Spill{.discharge = "30", .gate_limit = max_flow}, ""},
      {"below its max_discharge", Spill{.discharge = "30", .gate_limit = "\n      max_discharge: 35"},
       "carries 30 m3/s of the 35 it could"},
      {"without a penalty", Spill{.penalty = "0", .discharge = "30"}, ""},
      {"below the crest", Spill{.storage_end = "9", .discharge = "0"}, ""},
      {"without an overflow description the gate carries nothing", Spill{.discharge = "0", .flow_descr = ""}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const sweeps::ResultsDocument doc = sweeps::ResultsDocument::from_text(spill_document(c.figures));
    const std::string text = joined(sweeps::spill_gate_faults(doc, 1, 40.0));
    if (std::string(c.named).empty()) {
      EXPECT_EQ(text, "");
    } else {
      EXPECT_NE(text.find(c.named), std::string::npos) << text;
    }
  }
}

// A Pelton unit's production is its running needle combination's physics
// ("committed_out" numbers it): 6 m3/s at 100 m give 0.981 x 6 x 0.9 =
// 5.2974 MW by N1 (1 to 10 m3/s, 90 %) and 4.7088 MW by N2 (5 to 20 m3/s,
// 80 %). A pump's consumption is its upflow's: 20 m3/s lifted 100 m at 80 %
// take 24.525 MW.
std::string pelton_and_pump_document(const std::string& production, const std::string& running,
                                     const std::string& discharge, const std::string& consumption) {
  return hourly_until("2026-01-01 02:00:00") + R"(  generator:
    G:
      type: 8
      production: {2026-01-01 00:00:00: 5.2974, 2026-01-01 01:00:00: )" + production + R"(}
      solver_production: {2026-01-01 00:00:00: 5.2974, 2026-01-01 01:00:00: )" + production + R"(}
      discharge: {2026-01-01 00:00:00: 6, 2026-01-01 01:00:00: )" + discharge + R"(}
      eff_head: {2026-01-01 00:00:00: 100}
      committed_out: {2026-01-01 00:00:00: 1, 2026-01-01 01:00:00: )" + running + R"(}
  needle_combination:
    N1: {p_min: 1, p_max: 8, turb_eff_curves: [{ref: 100, x: [1, 10], y: [90, 90]}]}
    N2: {p_min: 3, p_max: 15, turb_eff_curves: [{ref: 100, x: [5, 20], y: [80, 80]}]}
  pump:
    U:
      turb_eff_curves: [{ref: 100, x: [10, 30], y: [80, 80]}]
      upflow: {2026-01-01 00:00:00: 20}
      eff_head: {2026-01-01 00:00:00: 100}
      consumption: {2026-01-01 00:00:00: )" + consumption + R"(}
connections:
  - {from: G, to: N1}
  - {from: G, to: N2}
)";
}

TEST(PhysicsCheck, PeltonUnitsAndPumpsFollowTheirCurves) {
  struct Case {
    const char* what;
    const char* production;  // of step 1
    const char* running;
    const char* discharge;
    const char* consumption;
    const char* named;  // empty when sound
  };
  const Case cases[] = {
      {"sound", "4.7088", "2", "6", "24.525", ""},
      {"N1's power while N2 runs", "5.2974", "2", "6", "24.525",
       "generator G step 1: production 5.2974 MW but discharge 6 m3/s at head 100 m gives 4.7088 MW"},
      {"water without a needle combination", "4.7088", "0", "6", "24.525",
       "generator G step 1: discharge 6 with no needle combination running"},
      {"beyond N1's range", "9.81", "1", "11.1111", "24.525", "discharge 11.1111 outside N1's range 1 to 10"},
      {"a pump's power off its upflow", "4.7088", "2", "6", "24.6",
       "pump U step 0: consumption 24.6 MW but upflow 20 m3/s at head 100 m takes 24.525 MW"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const sweeps::ResultsDocument doc = sweeps::ResultsDocument::from_text(
        pelton_and_pump_document(c.production, c.running, c.discharge, c.consumption));
    std::vector<std::string> faults = sweeps::power_physics_faults(doc, 1);
    const std::vector<std::string> limits = sweeps::unit_limit_faults(doc, 1);
    faults.insert(faults.end(), limits.begin(), limits.end());
    const std::string text = joined(faults);
    if (std::string(c.named).empty()) {
      EXPECT_EQ(text, "");
    } else {
      EXPECT_NE(text.find(c.named), std::string::npos) << text;
    }
  }
}

// A battery of 10 MW each way may not discharge in hour 0: its up-reserve
// there is what it charges (2), in hour 1 its 10 less the 3 it discharges.
TEST(PhysicsCheck, ABatteryHoldsReserveWithinTheStepsLimits) {
  for (const char* held : {"2", "3"}) {
    SCOPED_TRACE(held);
    const sweeps::ResultsDocument doc = sweeps::ResultsDocument::from_text(hourly_until("2026-01-01 02:00:00") + R"(  battery:
    B:
      max_charge_power: 10
      max_discharge_power: 10
      max_discharge_power_constraint: {2026-01-01 00:00:00: 0, 2026-01-01 01:00:00: 10}
      power_charge: {2026-01-01 00:00:00: 2, 2026-01-01 01:00:00: 0}
      power_discharge: {2026-01-01 00:00:00: 0, 2026-01-01 01:00:00: 3}
      fcr_n_up_delivery: {2026-01-01 00:00:00: )" + held + R"(, 2026-01-01 01:00:00: 7}
)");
    const std::string text = joined(sweeps::battery_reserve_faults(doc, 1));
    if (std::string(held) == "2") {
      EXPECT_EQ(text, "");
    } else {
      EXPECT_EQ(text, "battery B step 0: holds 3 MW of up-reserve with room for 2\n");
    }
  }
}

// Reserve group G asks 5 MW of FCR-N up, which unit U and market M serve
// together, and 10 MW of FRR up, which U alone serves by G's own row. A
// market's violation is its deviation either way; the own row's is the
// shortfall and its slack the surplus.
TEST(PhysicsCheck, AReserveGroupsObligationIsMetButForWhatItReportsShort) {
  struct Case {
    const char* market_buy;
    const char* frr_delivery;
    const char* expected;
  };
  const Case cases[] = {
      {"2", "10", ""},
      {"1", "10",
       "reserve_group G step 1: fcr_n_up obligation 5 MW, its members and markets give 4, violation 0, slack 0\n"},
      {"2", "9", "reserve_group G step 1: frr_up obligation 10 MW, its members give 9, violation 0, slack 0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    const sweeps::ResultsDocument doc = sweeps::ResultsDocument::from_text(hourly_until("2026-01-01 02:00:00") + R"(  generator:
    U:
      fcr_n_up_delivery: {2026-01-01 00:00:00: 3, 2026-01-01 01:00:00: 3}
      frr_up_delivery: {2026-01-01 00:00:00: 11, 2026-01-01 01:00:00: )" + c.frr_delivery + R"(}
  market:
    M:
      market_type: FCR_N_UP
      buy: {2026-01-01 00:00:00: 1, 2026-01-01 01:00:00: )" + c.market_buy + R"(}
      sale: {2026-01-01 00:00:00: 0, 2026-01-01 01:00:00: 0}
  reserve_group:
    G:
      fcr_n_up_obligation: {2026-01-01 00:00:00: 5}
      frr_up_obligation: {2026-01-01 00:00:00: 10}
      fcr_n_up_violation: {2026-01-01 00:00:00: 1, 2026-01-01 01:00:00: 0}
      frr_up_slack: {2026-01-01 00:00:00: 1, 2026-01-01 01:00:00: 0}
connections:
  - {from: U, to: G}
  - {from: M, to: G}
)");
    EXPECT_EQ(joined(sweeps::reserve_obligation_faults(doc, 1)), c.expected);
  }
}

// A thermal unit of least production 10 MW rising at most 15 MW an hour
// (a start may jump by its 10) that runs at least two hours once started.
TEST(PhysicsCheck, AThermalUnitKeepsItsRampingAndMinimumTimes) {
  struct Case {
    const char* production;
    const char* named;
  };
  const Case cases[] = {
      {"0, 2026-01-01 01:00:00: 20, 2026-01-01 03:00:00: 0", ""},
      {"0, 2026-01-01 01:00:00: 30, 2026-01-01 03:00:00: 0", "thermal T step 1: production changes by 20 MW"},
      {"0, 2026-01-01 01:00:00: 20, 2026-01-01 02:00:00: 0", "thermal T step 2: stops after 60 minutes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.production);
    const sweeps::ResultsDocument doc = sweeps::ResultsDocument::from_text(hourly_until("2026-01-01 04:00:00") + R"(  thermal:
    T:
      min_prod: {2026-01-01 00:00:00: 10}
      max_ramping_up_mw: 15
      min_uptime_minutes: 120
      minutes_since_stop: 60
      production: {2026-01-01 00:00:00: )" + c.production + R"(}
)");
    const std::string text = joined(sweeps::thermal_faults(doc, 1));
    if (std::string(c.named).empty()) {
      EXPECT_EQ(text, "");
    } else {
      EXPECT_NE(text.find(c.named), std::string::npos) << text;
    }
  }
}

}  // namespace
