// The reserve checks: obligations no unit covers, the hints about what a
// generator or pump is scheduled to deliver (its droop capacity, its
// operating range, needle combinations), droop bounds, discrete droop
// values, strategy texts, activation settings, and reserve groups judged by
// the kind an unresolved market resolves to.
#include "testing/system/reserve_checks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/connections/relations.h"
#include "core/settings/global_settings.h"
#include "objects/market/markets.h"
#include "records/market/market.h"
#include "records/needle/needle_combination.h"
#include "records/power_system/battery.h"
#include "records/reserve/reserve_group.h"
#include "tests/testing/malformed_model.h"

namespace {

using tarq_test::MalformedModel;
using Texts = std::vector<std::string>;

// Each text expected under message 3334 begins with this prefix, so the tests below write out just
// the part that differs.
const std::string kHint = "Possibly problematic reserve requirement found: ";

// A model with one reserve group "G"; reserve checks of scenario 0.
struct ReserveModel {
  // The group starts without obligations or members; a test adds the ones it needs before it calls
  // a check. The nominal power of 100 MW feeds the droop capacity, so changing it shifts the
  // limits behind the expected hints.
  ReserveModel() {
    m.sys.reserve_groups.push_back(std::make_unique<tarq_reserve_group>("G"));
    m.g1().p_nom = 100.0;
  }
  tarq_reserve_group& group() { return *m.sys.reserve_groups.front(); }
  // Both counters are cleared first, so a test can call this repeatedly and read the counts of the
  // last call alone. The return value is a status and not a count: the tests here expect 0 for
  // nothing found, 2 for warnings or hints and 4 for an error.
  int check_groups() {
    errors = warnings = 0;
    return TARQ_check_reserve_groups(&m.sys, 0, errors, warnings);
  }
  // A schedule of `value` at step 0 only.
  static std::unique_ptr<TimeSeries> at_first_step(double value) {
    // The later steps hold 0 instead of being undefined. A reserve of 0 asks for nothing, which is
    // why the expected hints name t=0 and no other step.
    auto series = MalformedModel::constant(0.0);
    series->set_value(0, 0, value);
    return series;
  }

  MalformedModel m;
  int errors = 0;
  int warnings = 0;
};

// The status stays 2 however many steps are warned of; the number of warnings is in the counter.
// Both happen to be 2 here, one warning for each of steps 2 and 3.
TEST(ReserveGroups, AnObligationNoUnitServesIsWarnedOfAtEachStepItAsksForMore) {
  ReserveModel r;
  auto obligation = MalformedModel::constant(0.0);
  obligation->set_value(2, 0, 5.0);
  obligation->set_value(3, 0, 5.0);
  // A value of 1e40 counts as no obligation, although it is far above 0: step 4 must not add a
  // third text.
  obligation->set_value(4, 0, 1e40);
  r.group().fcr_n_up_obligation = std::move(obligation);
  EXPECT_EQ(r.check_groups(), 2);
  EXPECT_EQ(r.m.printed(3319),
            (Texts{"No generators or pumps to cover FCR_N_UP commitment (5.000000 MW) in reserve group 1 at 1/1 "
                   "02:00\n",
                   "No generators or pumps to cover FCR_N_UP commitment (5.000000 MW) in reserve group 1 at 1/1 "
                   "03:00\n"}));
  EXPECT_EQ(r.warnings, 2);
  EXPECT_EQ(r.errors, 0);
}

// A battery delivers reserve as a generator or pump does: a group whose only
// member of the type is a battery has its obligation covered, no warning.
TEST(ReserveGroups, ABatteryMemberCoversTheObligation) {
  ReserveModel r;
  r.group().fcr_n_up_obligation = MalformedModel::constant(5.0);
  tarq_battery battery("Bat");
  // The battery goes straight into the member list of type 0, FCR-N up, without joining through a
  // relation. The list holds a plain pointer, so the battery has to live until the check has run.
  // Without this member the obligation of 5 MW would be warned of.
  r.group().battery_members[0].push_back(&battery);
  EXPECT_EQ(r.check_groups(), 0);
  EXPECT_TRUE(r.m.printed(3319).empty());
  EXPECT_EQ(r.warnings, 0);
}

// A market not resolved yet is judged by the kind its type resolves to, and
// stays unresolved.
TEST(ReserveGroups, AnUnresolvedReserveMarketIsJudgedByItsType) {
  ReserveModel r;
  // Zeros are enough here: for a market in the group the obligation has to be defined, while its
  // size does not matter. With no unit in the group, a positive value would bring the warning
  // about uncovered commitments as well.
  r.group().fcr_n_up_obligation = MalformedModel::constant(0.0);
  TARQ_MULTI_MARKET& market = *TARQ_market_create(&r.m.sys, "M");
  market.market_type = "fcr_n_up";
  TARQ_market_join_reserve_group(market, r.group());
  EXPECT_EQ(r.check_groups(), 0);
  EXPECT_EQ(r.errors, 0);
  // The check works out the kind from the type text without storing it in the market. That is what
  // lets the next part change the text and have the same market judged anew.
  EXPECT_EQ(market.market_kind, kMarketUnresolved);

  // The group has an FCR-N up obligation but none for FRR down, so the same market now gives an
  // error, status 4.
  market.market_type = "FRR_DOWN";
  EXPECT_EQ(r.check_groups(), 4);
  EXPECT_EQ(r.m.printed(3535), Texts{"Reserve_group G connected to market M does not have any defined obligation of "
                                     "type FRR_DOWN, even though the market is of type FRR_DOWN. An obligation must "
                                     "be present (even if all values are zero).\n"});
}

// Generators and markets connected from the group's side join it as from
// theirs.
TEST(ReserveGroups, TheGroupConnectsUnitsAndMarkets) {
  ReserveModel r;
  // The obligation has to be in place before the generator connects, since the unit is entered
  // under the types the group has an obligation for. Here that is RR down, index 7, and list 0
  // stays empty.
  r.group().rr_down_obligation = MalformedModel::constant(1.0);
  TARQ_MULTI_MARKET& market = *TARQ_market_create(&r.m.sys, "M");
  ObjectRelation to_generator(0, &r.group(), &r.m.g1(), RELATION_STANDARD);
  ObjectRelation to_market(1, &r.group(), &market, RELATION_STANDARD);
  EXPECT_TRUE(r.group().connect(to_generator));
  EXPECT_TRUE(r.group().connect(to_market));
  // A connection is recorded on both sides: the group lists the generator and the market, and each
  // of them points back to the group. Code that undoes a connection has to clear both ends.
  EXPECT_EQ(r.group().generator_members[7], std::vector<tarq_generator*>{&r.m.g1()});
  EXPECT_TRUE(r.group().generator_members[0].empty());
  EXPECT_EQ(r.m.g1().reserve_groups[7], std::vector<tarq_reserve_group*>{&r.group()});
  EXPECT_EQ(market.reserve_group, &r.group());
  EXPECT_EQ(r.group().markets, std::vector<TARQ_MULTI_MARKET*>{&market});
  EXPECT_EQ(r.group().obligation_series(7), r.group().rr_down_obligation.get());
  // Index 8, one past RR down, gives null, so a caller has to test the result before using it.
  EXPECT_EQ(r.group().obligation_series(8), nullptr);
}

// ---- Hints about units ----

TEST(UnitReserveHints, TheDroopLeavesTheFcrCapacity) {
  // Capacity grows with nominal power and falls with droop. The generator's 5.00 MW is 100 / 4 *
  // 0.2 for FCR-N, and the pump's is 100 / 16 * 0.8 for FCR-D. The droops differ by a factor of
  // four so that both units end at the same limit, well below the 20.50 MW asked for.
  ReserveModel r;
  r.m.g1().fcr_n_up_schedule = ReserveModel::at_first_step(20.5);
  r.m.g1().fixed_droop = MalformedModel::constant(4.0);
  r.m.g1().fixed_droop_flag = MalformedModel::constant(1.0);
  tarq_pump& pump = r.m.add_pump("P1", 1);
  pump.p_nom = 100.0;
  pump.p_max = 100.0;
  pump.fcr_d_down_schedule = ReserveModel::at_first_step(20.5);
  pump.fixed_droop = MalformedModel::constant(16.0);
  pump.fixed_droop_flag = MalformedModel::constant(1.0);
  EXPECT_EQ(TARQ_check_unit_reserve_requirements(&r.m.sys, r.m.plant(), 0, 0), 2);
  EXPECT_EQ(r.m.printed(3334),
            (Texts{kHint + "Generator G1 is set to deliver 20.50MW fcr_n up, but can maximally deliver 5.00MW "
                           "given the unit droop at t=0 s=0.\n",
                   kHint + "Pump P1 is set to deliver 20.50MW fcr_d down, but can maximally deliver 5.00MW given the "
                           "unit droop at t=0 s=0.\n"}));
}

// A generator of needle combinations takes its range and nominal power
// from the combination that holds its schedule.
TEST(UnitReserveHints, ANeedleGeneratorUsesTheCombinationOfItsSchedule) {
  ReserveModel r;
  tarq_generator& g = r.m.g1();
  g.type = kPeltonGeneratorType;
  for (const auto& [name, low, high] : {std::tuple{"G1_N1", 0.0, 20.0}, std::tuple{"G1_N2", 20.0, 40.0}}) {
    // The system owns the combinations and the generator keeps plain pointers to them. Each one is
    // allocated separately, so those pointers stay valid when the system's vector grows in the
    // next round.
    r.m.sys.needle_combs.push_back(std::make_unique<tarq_needle_comb>(name));
    tarq_needle_comb& needle = *r.m.sys.needle_combs.back();
    needle.p_min = low;
    needle.p_max = high;
    needle.p_nom = high;
    g.needle_combs.push_back(&needle);
  }
  // A schedule of 30 MW lies inside the second combination, 20 to 40 MW, and away from the shared
  // bound at 20. Its p_max of 40 is exceeded by 30 + 12 = 42, and its nominal power of 40 gives
  // the 8.00 MW in the first hint. With the generator's own 100 MW the droop limit would be
  // higher.
  g.production_schedule = MalformedModel::constant(30.0);
  g.fcr_n_up_schedule = ReserveModel::at_first_step(12.0);
  TARQ_check_unit_reserve_requirements(&r.m.sys, r.m.plant(), 0, 0);
  EXPECT_EQ(r.m.printed(3334),
            (Texts{kHint + "Generator G1 is set to deliver 12.00MW fcr_n up, but can maximally deliver 8.00MW "
                           "given the unit droop at t=0 s=0.\n",
                   kHint + "Generator G1 with schedule 30.00MW and estimated p_max 40.00MW is required to deliver a "
                           "total of 12.00MW rotating and rr reserves up at t=0 s=0.\n"}));
}

// A unit that stands still can deliver RR up by starting, so that case is measured against p_max:
// 0 + 5 is more than 3. Rotating reserves need a running unit, so FCR-N up is reported as a
// conflict with the schedule itself.
TEST(UnitReserveHints, AGeneratorScheduledOff) {
  struct Case {
    const char* tn;
    // A pointer to member lets one loop fill a different reserve schedule of the generator in each
    // case.
    std::unique_ptr<TimeSeries> tarq_reserve_unit::*schedule;
    Texts hints;
  };
  const Case cases[] = {
      {"RR up beyond p_max", &tarq_reserve_unit::rr_up_schedule,
       {kHint + "Generator G1 with schedule 0.00MW and estimated p_max 3.00MW is required to deliver a total of "
                "5.00MW rr reserves up at t=0 s=0.\n"}},
      {"FCR-N up", &tarq_reserve_unit::fcr_n_up_schedule,
       {kHint + "Generator G1 is scheduled to be turned off, but is required to deliver 5.00MW rotatating reserves "
                "up, 0.00MW rotating reserves down and 0.00MW rr reserves down at t=0 s=0.\n"}},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh model, so neither the schedule nor the printed texts of the case
    // before carry over.
    ReserveModel r;
    r.m.g1().p_min = 0.0;
    r.m.g1().p_max = 3.0;
    r.m.g1().production_schedule = MalformedModel::constant(0.0);
    r.m.g1().*c.schedule = ReserveModel::at_first_step(5.0);
    TARQ_check_unit_reserve_requirements(&r.m.sys, r.m.plant(), 0, 0);
    EXPECT_EQ(r.m.printed(3334), c.hints) << c.tn;
  }
}

// Without a schedule there is no working point to add the reserve to, so the total is held against
// the whole range: 10 + 5 = 15 MW does not fit between 0 and 12 MW.
TEST(UnitReserveHints, APumpWithoutScheduleAskedForMoreThanItsRange) {
  ReserveModel r;
  tarq_pump& pump = r.m.add_pump("P1", 1);
  pump.p_max = 12.0;
  pump.frr_up_schedule = ReserveModel::at_first_step(10.0);
  pump.rr_up_schedule = ReserveModel::at_first_step(5.0);
  pump.maintenance_flag = MalformedModel::constant(0.0);
  EXPECT_EQ(TARQ_check_unit_reserve_requirements(&r.m.sys, r.m.plant(), 0, 0), 2);
  EXPECT_EQ(r.m.printed(3334), Texts{kHint + "Pump P1 with estimated p_min 0.00MW and p_max 12.00MW is required to "
                                             "deliver a total of 15.00MW rotating and rr reserves up at t=0 s=0.\n"});
  pump.maintenance_flag->set_value(0, 0, 1.0);
  TARQ_check_unit_reserve_requirements(&r.m.sys, r.m.plant(), 0, 0);
  // Texts of the first call are still in the list, so the last one is compared. Under maintenance
  // the hint gives the total without a direction or a range.
  EXPECT_EQ(r.m.printed(3334).back(), kHint + "Pump P1 has active maintenance, but is required to deliver a total of "
                                              "15.00MW rotating and rr reserves at t=0 s=0.\n");
}

// Hints raise the status of the group check but are not counted.
TEST(UnitReserveHints, HintsAreNotCounted) {
  // The generator has not joined the group, and the group has no obligation. Status 2 therefore
  // comes from the unit hints alone, which shows that the group check also runs over the plants'
  // units.
  ReserveModel r;
  r.m.g1().fcr_n_up_schedule = ReserveModel::at_first_step(50.0);
  EXPECT_EQ(r.check_groups(), 2);
  EXPECT_EQ(r.m.printed(3334).size(), 3u);
  EXPECT_EQ(r.errors, 0);
  EXPECT_EQ(r.warnings, 0);
}

// The bounds are crossed at step 0, with a minimum of 8 above a maximum of 4, yet they are ignored
// until the unit belongs to a group with an FCR obligation. At the later steps both bounds are 0
// and nothing is reported.
TEST(UnitReserveHints, CrossedDroopBoundsOfAUnitInAnFcrGroup) {
  ReserveModel r;
  r.m.g1().droop_min = ReserveModel::at_first_step(8.0);
  r.m.g1().droop_max = ReserveModel::at_first_step(4.0);
  EXPECT_EQ(TARQ_check_generator_droop_bounds(&r.m.sys, r.m.g1(), 0, 0), 0);
  r.group().fcr_d_down_obligation = MalformedModel::constant(1.0);
  // Joining comes after the obligation is set, because the obligation decides which reserve types
  // the unit is entered under.
  r.m.g1().join_reserve_group(r.group());
  EXPECT_EQ(TARQ_check_generator_droop_bounds(&r.m.sys, r.m.g1(), 0, 0), 2);
  EXPECT_EQ(r.m.printed(3335), Texts{"Invalid bounds for unit droop: Generator G1 has a unit droop upper bound of "
                                     "4.000 and a lower bound of 8.000 at t=0 s=0 for FCR_N_UP.\n"});
}

// ---- Droop values, strategies, activation ----

TEST(ReserveSettings, NegativeDiscreteDroopValuesAreOfTheMostSevereKind) {
  // The text counts values from 1, so -2.0 at index 1 is value number 2. The status is 5, above
  // the 4 that the group check gives for a missing obligation.
  MalformedModel m;
  m.g1().discrete_droop_values = {4.0, -2.0};
  EXPECT_EQ(TARQ_check_discrete_droop_values(&m.sys), 5);
  EXPECT_EQ(m.printed(1437), Texts{"Generator P 1: Read invalid discrete_droop_values data.\nvalue number 2 is "
                                   "-2.000000, but should have a non-negative value.\n"});
}

TEST(ReserveSettings, StrategyTextsAreComparedExactly) {
  MalformedModel m;
  m.sys.settings->plant_max_prod_reserve_strategy = "off";
  m.plant().max_prod_reserve_strategy = "ALL";
  // The same text passes for the maximum strategy and is refused for the minimum one, so the two
  // settings do not accept the same set of texts.
  m.plant().min_prod_reserve_strategy = "ALL";
  // Starting at -1 shows that the check sets both counters itself: adding two errors to -1 would
  // leave 1, not 2.
  int errors = -1;
  int warnings = -1;
  TARQ_check_reserve_strategies(&m.sys, errors, warnings);
  EXPECT_EQ(m.printed(3535), (Texts{"Unkonwn global plant_max_prod_reserve_strategy 'off'\n",
                                    "Plant P: Unkonwn min_prod_reserve_strategy 'ALL'\n"}));
  EXPECT_EQ(errors, 2);
  EXPECT_EQ(warnings, 0);
}

// Three settings are wrong, and each kind has its own message number: cost scaling 3541,
// activation time 3540 and activation factor 3539. All three add to one error count.
TEST(ReserveSettings, ActivationSettingsOutsideTheirRanges) {
  MalformedModel m;
  m.sys.settings->reserve_tactical_activation_cost_scaling = -1.0;
  m.sys.settings->frr_down_activation_time = -0.5;
  // The value 1e40 lies outside [0, 1] but counts as not given, so just the 1.5 at step 2 is
  // reported.
  m.plant().rr_down_activation_factor = MalformedModel::constant(1e40);
  m.plant().rr_down_activation_factor->set_value(2, 0, 1.5);
  int errors = 0;
  EXPECT_EQ(TARQ_check_reserve_activation(&m.sys, 0, errors), 5);
  EXPECT_EQ(errors, 3);
  EXPECT_EQ(m.printed(3541), Texts{"The global reserve_tactical_activation_cost_scaling factor is -1.0000, but must be "
                                   "non-negative\n"});
  EXPECT_EQ(m.printed(3540), Texts{"The global reserve activation time for FRR down is -0.5000, but must be "
                                   "non-negative\n"});
  EXPECT_EQ(m.printed(3539), Texts{"The reserve activation factor for RR down on plant P at time 2 is 1.5000, but "
                                   "must be in the interval [0.0, 1.0]\n"});
}

}  // namespace
