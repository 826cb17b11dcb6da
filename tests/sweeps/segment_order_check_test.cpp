// The warning of segments filled out of order, judged on a document written
// by hand: one plant of one unit over two hours, and the warning's two
// console lines. The program fills segments out of order only where the
// plant's power is worth less than its water, so the warning stands as a
// fault unless something in the model holds the plant's power down.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/sweeps/hourly_document.h"
#include "tests/sweeps/results_document.h"
#include "tests/sweeps/segment_order_check.h"

namespace {

// `extra_model` adds objects under "model", `extra_connections` connections,
// `tail` top-level sections after the connections.
std::string document(const std::string& extra_model, const std::string& extra_connections,
                     const std::string& tail) {
  return sweeps::hourly_until("2026-01-01 02:00:00") + R"(  reservoir:
    Lake:
      max_vol: 12
  plant:
    Plant:
      production:
        2026-01-01 00:00:00: 17
  generator:
    Plant_G1:
      p_max: 20
)" + extra_model +
         R"(connections:
  - {from: Lake, to: Plant}
  - {from: Plant, to: Plant_G1}
)" + extra_connections +
         tail;
}

// A restriction of the kind and unit over the plant (and another).
std::string restriction(const std::string& kind, const std::string& unit) {
  return "multi_object_restrictions:\n  - kind: " + kind +
         "\n    sense: L\n    name: limit1\n    objects:\n      - {type: plant, name: Other}\n"
         "      - {type: plant, name: Plant}\n    value: {constant: 45, unit: " +
         unit + "}\n";
}

const std::string kCappingGroup = R"(  production_group:
    Group:
      max_p_limit:
        2026-01-01 00:00:00: 15
)";

const std::vector<std::string> kWarned = {
    "WARNING: 1231",
    "Incorrect PQ curve uploading from optimization occurs 2 times at plant Plant starting at 2026 1/1 00:00.",
    "Check plant production unbalance and restrictions on bypass gates or reservoirs."};

TEST(SegmentOrderCheck, AWarningStandsOnlyWhereThePlantsPowerIsHeldDown) {
  struct Case {
    const char* what;
    std::string document;
    const char* limit;  // part of the limit found, or "" where none is
  };
  const std::string up_reserve = R"(  reserve_group:
    Reserves:
      fcr_n_up_obligation:
        2026-01-01 00:00:00: 0
        2026-01-01 01:00:00: 12
)";
  const std::string down_reserve = R"(  reserve_group:
    Reserves:
      fcr_n_down_obligation:
        2026-01-01 00:00:00: 12
      fcr_n_up_obligation:
        2026-01-01 00:00:00: 0
)";
  const std::string serves = "  - {from: Plant_G1, to: Reserves}\n";
  const std::string grid = R"(  busbar:
    Near: {}
    Far: {}
  ac_line:
    Line:
      max_forward_flow:
        2026-01-01 00:00:00: 10
  market:
    Spot: {}
)";
  const std::string behind_line =
      "  - {from: Plant_G1, to: Near}\n  - {from: Near, to: Line}\n  - {from: Line, to: Far}\n"
      "  - {from: Spot, to: Far}\n";
  const std::string at_market = "  - {from: Plant_G1, to: Far}\n  - {from: Near, to: Line}\n  - {from: Line, to: Far}\n"
                                "  - {from: Spot, to: Far}\n";
  const Case cases[] = {
      {"nothing holds it", document("", "", ""), ""},
      {"its unit keeps room for an upward reserve", document(up_reserve, serves, ""),
       "its unit Plant_G1 keeps room for the upward reserve of Reserves"},
      {"a downward reserve only", document(down_reserve, serves, ""), ""},
      {"an upward reserve its unit does not serve", document(up_reserve, "", ""), ""},
      {"a production group's cap", document(kCappingGroup, "  - {from: Group, to: Plant}\n", ""),
       "production group Group caps its power"},
      {"a production group without a cap", document("  production_group:\n    Group: {}\n",
                                                    "  - {from: Group, to: Plant}\n", ""),
       ""},
      {"a sum of production", document("", "", restriction("sum_production_time_step", "MW")), "restriction limit1 caps its power"},
      {"a busbar behind a line", document(grid, behind_line, ""),
       "its unit Plant_G1 feeds busbar Near, whose power reaches a market only over lines"},
      {"a busbar with the market", document(grid, at_market, ""), ""},
      {"a sum of discharge", document("", "", restriction("sum_discharge", "M3/S")), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const sweeps::ResultsDocument doc = sweeps::ResultsDocument::from_text(c.document);
    const std::string limit = sweeps::power_limit_of(doc, "Plant");
    const sweeps::SweepFaults faults = sweeps::segment_order_faults(doc, kWarned);
    if (std::string(c.limit).empty()) {
      EXPECT_EQ(limit, "");
      ASSERT_EQ(faults.size(), 1u);
      EXPECT_NE(faults[0].find("WARNING: 1231 Incorrect PQ curve uploading"), std::string::npos) << faults[0];
    } else {
      EXPECT_NE(limit.find(c.limit), std::string::npos) << limit;
      EXPECT_TRUE(faults.empty());
    }
  }
}

TEST(SegmentOrderCheck, AWarningWithoutItsTextStands) {
  const sweeps::ResultsDocument doc = sweeps::ResultsDocument::from_text(
      document(kCappingGroup, "  - {from: Group, to: Plant}\n", ""));
  EXPECT_EQ(sweeps::segment_order_faults(doc, {"WARNING: 1231"}).size(), 1u);
  EXPECT_TRUE(sweeps::segment_order_faults(doc, {"WARNING: 1232", "Incorrect"}).empty());
}

}  // namespace
