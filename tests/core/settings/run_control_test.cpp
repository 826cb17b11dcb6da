// The run-control protocol over the settings: a run of full iterations that
// switches to incremental ones, a scaling retry, the save-case request and a
// failed run.
#include "core/settings/run_control.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/tarq_sys.h"

namespace {

TEST(RunControl, FullIterationsThenIncrementalUntilFinished) {
  tarq_sys sys(nullptr);
  tarq_global_settings& s = *sys.settings;
  s.full_iter = 3;
  TARQ_run_control_start(s, sys.iterations_done, 5);
  EXPECT_EQ(s.max_iter, 5);
  EXPECT_EQ(s.finished, 0);

  std::vector<int> plant_codes;
  int solves = 0;
  while (s.finished == 0 && solves < 10) {
    int iteration = ++sys.iterations_done;
    sys.current_iteration = iteration;
    TARQ_run_control_iteration(s);
    run_control_after_solution(s, iteration, sys.current_iteration);
    sys.iterations_done = sys.current_iteration;  // the solve step copies it back
    plant_codes.push_back(s.plant_code);
    ++solves;
  }
  // The third iteration switches to incremental ones, counted again from 1;
  // the second of them reaches the lowered max_iter.
  EXPECT_EQ(plant_codes, (std::vector<int>{0, 0, 2, 2, 2}));
  EXPECT_EQ(s.max_iter, 2);
  EXPECT_EQ(s.finished, 1);
}

TEST(RunControl, StartContinuesCountingFromIterationsDone) {
  tarq_global_settings s;
  s.finished = 1;
  TARQ_run_control_start(s, 4);
  EXPECT_EQ(s.max_iter, 5);
  EXPECT_EQ(s.finished, 0);
}

TEST(RunControl, ScalingRetryIsAskedForOnce) {
  tarq_global_settings s;
  s.scalemode = 0;
  TARQ_run_control_iteration(s);
  s.finished = 1;
  EXPECT_TRUE(run_control_request_scaling_retry(s));
  EXPECT_EQ(s.scalecount, 1);
  EXPECT_EQ(s.solve_again, 1);
  EXPECT_EQ(s.finished, 0);
  run_control_retry_done(s);
  EXPECT_EQ(s.solve_again, 0);
  EXPECT_FALSE(run_control_request_scaling_retry(s));
  EXPECT_EQ(s.scalecount, 1);
  s.scalemode = -1;  // the next iteration starts from the requested mode again
  TARQ_run_control_iteration(s);
  EXPECT_EQ(s.scalecount, -1);
}

TEST(RunControl, SaveCaseNextIsWrittenOnceUnlessTheWriteFails) {
  tarq_sys sys(nullptr);
  tarq_global_settings& s = *sys.settings;
  std::vector<std::string> written;
  int write_status = 5;
  const auto writer = [&](tarq_sys*, const std::string& name) {
    written.push_back(name);
    return write_status;
  };
  EXPECT_EQ(TARQ_run_save_case_next(&sys, writer), 0);  // nothing asked for
  EXPECT_TRUE(written.empty());

  s.save_case_next_flag = 1;
  s.save_case_next_name = "case.ascii";
  EXPECT_EQ(TARQ_run_save_case_next(&sys, writer), 5);  // failed write: the request stays
  EXPECT_EQ(s.save_case_next_flag, 1);
  write_status = 2;
  EXPECT_EQ(TARQ_run_save_case_next(&sys, writer), 2);
  EXPECT_EQ(s.save_case_next_flag, 0);
  EXPECT_TRUE(s.save_case_next_name.empty());
  EXPECT_EQ(written, (std::vector<std::string>{"case.ascii", "case.ascii"}));
}

TEST(RunControl, FailedRunRestoresTheChosenRunMode) {
  tarq_sys sys(nullptr);
  sys.saved_plant_code = 1;
  sys.iterations_done = 3;
  sys.settings->plant_code = 2;
  TARQ_run_control_fail(&sys);
  EXPECT_EQ(sys.settings->plant_code, 1);
  EXPECT_EQ(sys.iterations_done, 0);
  EXPECT_EQ(sys.settings->finished, 1);
}

}  // namespace
