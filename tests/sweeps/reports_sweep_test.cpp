// The reports of whole models: every output command after an optimisation
// and a simulation agrees with the results document, prints no NaN, inf or
// -0, and fails with message 3460 on a full disk.
#include <gtest/gtest.h>

#include "tests/sweeps/reports_check.h"
#include "tests/sweeps/sweep_harness.h"

TEST(Sweeps, Reports) { sweeps::run_sweep("reports", sweeps::check_reports, {80, 81}); }
