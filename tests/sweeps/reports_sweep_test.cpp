// The reports of whole models: every output command after an optimisation
// and a simulation agrees with the results document, prints no NaN, inf or
// -0, and fails with message 3460 on a full disk.
#include <gtest/gtest.h>

#include "tests/sweeps/example_models.h"
#include "tests/sweeps/reports_check.h"

TEST(Sweeps, Reports) {
  for (const sweeps::SweepModel& model : sweeps::example_sweep_models()) {
    for (const std::string& fault : sweeps::check_reports(model)) ADD_FAILURE() << "reports, " << fault;
  }
}
