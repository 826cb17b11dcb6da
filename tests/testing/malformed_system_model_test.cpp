// Malformed models, one fault per row in the clean model: scenario
// probabilities, commitment times, ramping-step direction, markets and
// rivers, each told by its message with the status and counts of the model
// test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/market/markets.h"
#include "records/market/market.h"
#include "records/river/river.h"
#include "records/scenario.h"
#include "tests/testing/malformed_model.h"

namespace {

using tarq_test::MalformedModel;
using tarq_test::MalformedRow;
using tarq_test::expect_each_fault_told;

// Two scenarios on a horizon of two steps, with these probabilities.
void probabilities(MalformedModel& m, double first, double second) {
  // The probability sum is checked at each step, so on this axis a wrong sum gives two texts, with
  // the steps numbered from 1.
  m.sys.time_resolution = tarq_test::uniform_axis(2, 4, 1, MalformedModel::kStart);
  // Scenario 2 has to exist before the lines below index entries 0 and 1.
  TARQ_get_scenario(&m.sys, 2);
  // Both series are constant, so the sum is the same at both steps: 0.5 + 0.6 = 1.1 is told twice,
  // while 0.5 + 0.50005 = 1.00005 is within the tolerance and passes.
  m.sys.scenarios[0]->probability = MalformedModel::constant(first);
  m.sys.scenarios[1]->probability = MalformedModel::constant(second);
}

// Some faults are paired with a near miss, whose row has empty lists and zeros; its number then
// names the message that must stay away. On hourly steps a min_uptime of 90 is 1.5 steps and is
// rounded up, while 120 is exactly 2. A status of 4 does not imply a counted error: the reserve
// market without a group expects 4 with both counts at 0.
std::vector<MalformedRow> system_rows() {
  return {
      {"probabilities 0.5 and 0.6",
       [](MalformedModel& m) { probabilities(m, 0.5, 0.6); },
       3535,
       {"The sum of the scenario probabilities sum up to 1.100000 at time step 1, they should sum up to 1\n",
        "The sum of the scenario probabilities sum up to 1.100000 at time step 2, they should sum up to 1\n"},
       {3535},
       4,
       2,
       0},
      {"probabilities 0.5 and 0.50005", [](MalformedModel& m) { probabilities(m, 0.5, 0.50005); }, 3535, {}, {}, 0,
       0, 0},
      {"generator min_uptime 90 on hourly steps",
       [](MalformedModel& m) { m.g1().min_uptime = 90; },
       1243,
       {"Minimum up-time values for generator 1 at plant P that are not divisible by the time resolution have been "
        "rounded up\n"},
       {1243, 3205},
       3,
       0,
       1},
      {"generator min_uptime 120 on hourly steps", [](MalformedModel& m) { m.g1().min_uptime = 120; }, 1243, {}, {},
       0, 0, 0},
      {"ramping_steps_direction in lower case",
       [](MalformedModel& m) {
         m.plant().ramping_steps = std::make_unique<XYN>();
         // The steps themselves are a plain flat curve, 5.0 from 0 to 50, so the direction set
         // below is the one error expected.
         m.plant().ramping_steps->add(
             std::make_unique<XY>(std::vector<double>{0.0, 50.0}, std::vector<double>{5.0, 5.0}, 104, 104));
         // The word is matched with its case: 'BOTH' is among the accepted values, 'both' is not.
         m.plant().ramping_steps_direction = "both";
       },
       3535,
       {"Plant P: The string ramping_steps_direction has the value 'both', but can only be 'UP', 'DOWN', or 'BOTH'\n"},
       {3205, 3535},
       4,
       1,
       0},
      {"reserve market without group",
       [](MalformedModel& m) { TARQ_market_create(&m.sys, "M")->market_type = "FCR_N_UP"; },
       3538,
       {"Market M is a reserve market, but has no reserve_group. Connect a reserve_group to the market.\n"},
       {3538},
       4,
       0,
       0},
      {"energy market before the model preparation", [](MalformedModel& m) { TARQ_market_create(&m.sys, "M"); }, 3538,
       {}, {}, 0, 0, 0},
      {"river connected to nothing",
       [](MalformedModel& m) { TARQ_river_create(&m.sys, "R"); },
       3336,
       {"RIVER R: There are no upstream or downstream connections to the river\n"},
       {3336},
       2,
       0,
       1},
  };
}

TEST(MalformedSystemModels, EachFaultIsToldByItsMessage) { expect_each_fault_told(system_rows()); }

}  // namespace
