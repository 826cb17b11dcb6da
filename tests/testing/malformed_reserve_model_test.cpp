// Malformed models, continued: the rows of the reservoirs and the reserve
// input, in the same clean model and with the same columns as the rows of
// the plants.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/settings/global_settings.h"
#include "objects/market/markets.h"
#include "records/market/market.h"
#include "records/reserve/reserve_group.h"
#include "tests/testing/malformed_model.h"

namespace {

using tarq_test::reservoir_of;

using tarq_test::MalformedModel;
using tarq_test::MalformedRow;
using tarq_test::expect_each_fault_told;

// A row holds a label, the change that spoils the clean model, the message number looked for, its
// texts, the numbers printed altogether, then status, error count and warning count. Status does
// not follow from the counts: the droop row expects status 2 with no warning counted.
std::vector<MalformedRow> reservoir_and_reserve_rows() {
  return {
      {"lrl 101 above hrl 100",
       [](MalformedModel& m) { reservoir_of(m.up).lrl = 101.0; },
       3418,
       {"Reservoir Up: lrl = 101.00 is above hrl = 100.00.\n"},
       {3205, 3418},
       4,
       1,
       0},
      {"a clean reservoir without an end value",
       [](MalformedModel& m) { reservoir_of(m.up).energy_value_input = 0.0; },
       3336,
       {"Reservoir Up has a non-positive energy input value of 0.000000.\n"},
       {3205, 3336},
       2,
       0,
       1},
      {"inflow -2 at steps 3 and 5",
       [](MalformedModel& m) {
         auto inflow = MalformedModel::constant(4.0, 108);
         // Two negative steps but one expected text and one warning: the check reports step 3 and
         // skips the rest of this reservoir, so step 5 shows that it is not told again.
         inflow->set_value(3, 0, -2.0);
         inflow->set_value(5, 0, -2.0);
         reservoir_of(m.up).inflow = std::move(inflow);
       },
       3336,
       {"RESERVOIR Up: inflow is negative for time step 3: -2.000000. Further warnings for negative inflow in this "
        "reservoir are skipped.\n"},
       {3205, 3336},
       2,
       0,
       1},
      {"a reserve group on an energy market",
       [](MalformedModel& m) {
         // The system holds the group and the market only joins it, so the group goes into the
         // list first and is then reached through back().
         m.sys.reserve_groups.push_back(std::make_unique<tarq_reserve_group>("G"));
         // The market type stays as created, which the message prints as ENERGY. Joining a group
         // to it gives two errors under the same number: the type is no reserve type, and the
         // group has no obligation for it.
         TARQ_market_join_reserve_group(*TARQ_market_create(&m.sys, "M"), *m.sys.reserve_groups.back());
       },
       3535,
       {"Reserve_group G is connected to market M, but the market type is invalid or unknown for reserve markets: "
        "ENERGY.\n",
        "Reserve_group G connected to market M does not have any defined obligation of type UNKNOWN_RESERVE, even "
        "though the market is of type ENERGY. An obligation must be present (even if all values are zero).\n"},
       {3535},
       4,
       2,
       0},
      {"p_nom 100 without droop input and 20.5 MW of FCR-N up",
       [](MalformedModel& m) {
         m.g1().p_nom = 100.0;
         m.g1().fcr_n_up_schedule = MalformedModel::constant(0.0);
         // Only step 0 of scenario 0 differs from zero, so one message is expected, for t=0 s=0:
         // 20.5 MW against the limit of 20.00 MW at p_nom 100.
         m.g1().fcr_n_up_schedule->set_value(0, 0, 20.5);
       },
       3334,
       {"Possibly problematic reserve requirement found: Generator G1 is set to deliver 20.50MW fcr_n up, but can "
        "maximally deliver 20.00MW given the unit droop at t=0 s=0.\n"},
       {3334},
       2,
       0,
       0},
      {"a global activation factor of 1.00001",
       [](MalformedModel& m) { m.sys.settings->fcr_n_up_activation_factor = 1.00001; },
       3539,
       {"The global reserve activation factor for FCR-N up is 1.0000, but must be in the interval [0.0, 1.0]\n"},
       {3539},
       5,
       1,
       0},
      {"the global min strategy ALL",
       [](MalformedModel& m) { m.sys.settings->plant_min_prod_reserve_strategy = "ALL"; },
       3535,
       {"Unkonwn global plant_min_prod_reserve_strategy 'ALL'\n"},
       {3535},
       4,
       1,
       0},
  };
}

TEST(MalformedModels, EachReservoirAndReserveFaultIsToldByItsMessage) {
  expect_each_fault_told(reservoir_and_reserve_rows());
}

// What lies just inside the limits of those rows passes.
TEST(MalformedModels, ReserveInputJustInsideItsLimitsPasses) {
  // The near-limit values share one model, so a message about any of them fails the test.
  MalformedModel m;
  m.g1().p_nom = 100.0;
  // This is 0.005 MW over the 20.00 MW limit and still accepted, while 20.5 MW in the table is
  // reported: the tolerance lies between the two.
  m.g1().fcr_n_up_schedule = MalformedModel::constant(20.005);
  // Over 1.0 by 5e-13, which passes, whereas 1.00001 in the table is an error.
  m.sys.settings->fcr_n_up_activation_factor = 1.0000000000005;
  m.sys.settings->plant_min_prod_reserve_strategy = "SPINNING";
  m.plant().max_prod_reserve_strategy = "NOT SET";
  // The model test runs first, since the next line looks at what it printed.
  EXPECT_EQ(m.test(), 0);
  EXPECT_EQ(m.printed_numbers(), std::vector<int>{});
}

}  // namespace
