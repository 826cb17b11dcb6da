// The check of hard multi-object restrictions on a results document written
// by hand: a lake falling 0.12 then 0.18 Mm3 (0.06 then 0.09 m at 0.5 m per
// Mm3), a plant producing 20 then 26 MW from 25 then 30 m3/s beside a gate
// letting out 5 then 4. Each restriction is checked against what the
// library's rows compare (a ramping kind its first object's change, a sum
// its objects'); a soft one is left alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/sweeps/hourly_document.h"
#include "tests/sweeps/restriction_check.h"
#include "tests/sweeps/results_document.h"

namespace restriction_check_test {

std::string restricted_document(const std::string& restriction) {
  return sweeps::hourly_until("2026-01-01 02:00:00") + R"(  reservoir:
    Lake:
      vol_head: {ref: 0, x: [0, 40], y: [90, 110]}
      storage: {2026-01-01 00:00:00: 20, 2026-01-01 01:00:00: 19.88, 2026-01-01 02:00:00: 19.7}
  plant:
    Plant:
      solver_production: {2026-01-01 00:00:00: 20, 2026-01-01 01:00:00: 26}
      discharge: {2026-01-01 00:00:00: 25, 2026-01-01 01:00:00: 30}
  gate:
    Gate:
      discharge: {2026-01-01 00:00:00: 5, 2026-01-01 01:00:00: 4}
multi_object_restrictions:
  - name: R
)" + restriction;
}

TEST(RestrictionCheck, AHardRestrictionHoldsAtItsValueInEveryStep) {
  struct Case {
    const char* what;
    std::string restriction;  // the entry's further lines
    const char* named;        // a part of the one fault expected; empty when it holds
  };
  // The objects: the lake for its storage, the plant for its power or
  // discharge, the plant and the gate for a sum.
  const auto entry = [](const std::string& kind, const std::string& sense, const std::string& value,
                        const std::string& more = "") {
    const std::string objects = kind == "storage_ramping" ? "[{type: reservoir, name: Lake}]"
                                : kind.find("ramping") != std::string::npos
                                    ? "[{type: plant, name: Plant}]"
                                    : "[{type: plant, name: Plant}, {type: gate, name: Gate}]";
    return "    kind: " + kind + "\n    sense: " + sense + "\n    objects: " + objects + "\n    value: " + value +
           "\n" + more;
  };
  const Case cases[] = {
      {"storage falling 0.18 past 0.12", entry("storage_ramping", "G", "{constant: 0.12, unit: MM3}"),
       "restriction R (storage_ramping G) step 1 from 0: the change -0.18 below its value -0.12"},
      {"the same in metres", entry("storage_ramping", "G", "{constant: 0.06, unit: METER}"),
       "step 1 from 0: the change -0.09 below its value -0.06"},
      {"a series that allows it", entry("storage_ramping", "G",
                                         "{series: {\"2026-01-01 00:00:00\": 0.12, \"2026-01-01 01:00:00\": 0.2}, "
                                         "unit: MM3}"),
       ""},
      {"soft", entry("storage_ramping", "G", "{constant: 0.12, unit: MM3}",
                     "    penalty: {down: {constant: 100, unit: NOK/MM3}}\n"),
       ""},
      {"an amplitude window from the start", entry("storage_ramping", "G", "{constant: 0.25, unit: MM3}",
                                                    "    ramping_mode: 9\n"),
       "step 1 from -1: the change -0.3 below its value -0.25"},
      {"between the window's ends", entry("storage_ramping", "G", "{constant: 0.31, unit: MM3}",
                                          "    ramping_mode: 10\n"),
       ""},
      {"the plant's power rising 6 past 5", entry("power_ramping", "L", "{constant: 5, unit: MW}"),
       "step 1 from 0: the change 6 above its value 5"},
      {"the plant's discharge rising 5, within 5", entry("discharge_ramping", "L", "{constant: 5, unit: M3/S}"), ""},
      {"the production summed", entry("sum_production_time_step", "L", "{constant: 25, unit: MW}"),
       "step 1: the sum 26 above its value 25"},
      {"plant and gate summed, in the first interval alone",
       entry("sum_discharge", "L", "{constant: 30, unit: M3/S}",
             "    intervals: [{start: \"2026-01-01 00:00:00\", end: \"2026-01-01 01:00:00\"}]\n"),
       ""},
      {"the two hours' water", entry("average_discharge", "L", "{constant: 30, unit: M3/S}"),
       "interval 1: the total 0.2304 above its value 0.216"},
      {"the period's energy", entry("sum_production_time_period", "G", "{constant: 50, unit: MWH}"),
       "interval 1: the total 23 below its value 25"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const sweeps::ResultsDocument doc = sweeps::ResultsDocument::from_text(restricted_document(c.restriction));
    const std::vector<std::string> faults = sweeps::hard_restriction_faults(doc, 1);
    if (std::string(c.named).empty()) {
      EXPECT_TRUE(faults.empty()) << faults.front();
      continue;
    }
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find(c.named), std::string::npos) << faults[0];
  }
}

}  // namespace restriction_check_test
