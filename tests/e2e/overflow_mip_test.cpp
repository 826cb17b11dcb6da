// The binaries that keep a reservoir from spilling below its crest ("set
// universal_overflow_mip /on") make the cascade example a MIP. Its plan is
// the one the example finds without them, in every iteration: the
// relaxation's optimum spills only over the crests, and the search starts
// from its binaries rounded.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "records/object_ranges.h"
#include "tests/e2e/example_run.h"

namespace {

using e2e::kSteps;

using OverflowMip = e2e::ExampleRun;

// Every reservoir's storage and every unit's discharge, step by step.
std::map<std::string, std::vector<double>> plan_of(tarq_sys& sys) {
  std::map<std::string, std::vector<double>> plan;
  for (const tarq_reservoir& r : reservoirs_of(&sys)) {
    for (int t = 0; t <= kSteps; ++t) plan["storage " + r.name].push_back(r.storage->get_value(t, 0));
  }
  for (const tarq_plant& p : plants_of(&sys)) {
    for (const tarq_generator* g : p.generators) {
      for (int t = 0; t < kSteps; ++t) plan["discharge " + g->name].push_back(g->discharge->get_value(t, 0));
    }
  }
  return plan;
}

TEST_F(OverflowMip, TheCascadeKeepsItsPlanWithTheOverflowBinaries) {
  std::vector<std::map<std::string, std::vector<double>>> plans;
  std::vector<double> objectives;
  for (const bool binaries : {false, true}) {
    SCOPED_TRACE(binaries);
    TarqFree(lib);
    lib = TarqInit(true, true);
    load("cascade.yaml");
    if (binaries) {
      ASSERT_TRUE(command("set universal_overflow_mip /on"));
    }
    for (const char* line : {"start sim 3", "set code /incremental", "start sim 2"}) {
      ASSERT_TRUE(command(line)) << line;
    }
    ASSERT_TRUE(sys().last_run_ok);
    plans.push_back(plan_of(sys()));
    objectives.push_back(sys().average_objective->grand_total);
  }
  EXPECT_NEAR(objectives[1], objectives[0], 1e-6 * std::abs(objectives[0]));
  for (const auto& [what, figures] : plans[0]) {
    for (std::size_t t = 0; t < figures.size(); ++t) {
      EXPECT_NEAR(plans[1].at(what)[t], figures[t], 1e-6) << what << " at " << t;
    }
  }
}

}  // namespace
