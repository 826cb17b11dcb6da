// Two handles on two threads, each running a command file with its message
// log on, one of them with a gravity of its own: in every repetition each
// gives the simulated objective it gives alone, and each writes a log of its
// own. The simulator needs no solver plug-in, so the thread-sanitizer build
// runs this as it is.
#include <gtest/gtest.h>

#include <latch>
#include <string>
#include <thread>

#include "api/tarq_lib_system.h"
#include "core/tarq_sys.h"
#include "include/tarq_command_file.h"
#include "include/tarq_lib_interface.h"
#include "records/objective.h"
#include "tests/support/temp_dir.h"

namespace two_handles_threads_test {

// A reservoir above a plant whose generator runs on a discharge schedule,
// selling to one market over six hours: what the simulated discharge
// produces, and so the simulated objective, grows with gravity.
constexpr const char* kModel = R"(time:
  starttime: "2024-01-01 00:00:00"
  endtime: "2024-01-01 06:00:00"
  timeunit: hour
model:
  reservoir:
    Upper: {max_vol: 12, lrl: 90, hrl: 100, vol_head: {ref: 0, x: [0, 12, 14], y: [90, 100, 101]}, start_head: 95,
            energy_value_input: 30, inflow: {"2024-01-01 00:00:00": 20}}
  plant:
    Station: {outlet_line: 10, main_loss: [0.0002], penstock_loss: [0.0001]}
  generator:
    Station_G1: {penstock: 1, p_min: 10, p_max: 60, p_nom: 60, gen_eff_curve: {ref: 0, x: [0, 60], y: [95, 98]},
                 turb_eff_curves: [{ref: 85, x: [10, 40, 70], y: [80, 93, 88]}],
                 discharge_schedule: {"2024-01-01 00:00:00": 30, "2024-01-01 03:00:00": 45}}
  market:
    Spot: {sale_price: {"2024-01-01 00:00:00": 40, "2024-01-01 03:00:00": 55}, buy_price: {"2024-01-01 00:00:00": 60}}
connections:
  - {from: Upper, to: Station}
  - {from: Station, to: Station_G1}
)";

struct HandleRun {
  int status = -1;
  double objective = 0.0;
  std::string log_name;
};

// A handle with its console quiet and its log on runs the file; with a
// latch, it waits there for the other handle before it lets go, so that both
// logs are open at once.
HandleRun run_file(const char* command_file, std::latch* both_ran = nullptr) {
  TarqSystem* lib = TarqInit(true, false);
  HandleRun run;
  run.status = TarqRunCommandFile(lib, command_file);
  run.objective = lib->core->average_objective->component_values[TARQ_objective_component_index("sim_grand_total")];
  run.log_name = lib->core->output_channels.log_name;
  if (both_ran != nullptr) both_ran->arrive_and_wait();
  TarqFree(lib);
  return run;
}

// The threads run first, so that the first of them also meets the other
// setting up the command definitions of the process.
TEST(TwoHandlesThreads, EachGivesWhatItGivesAloneAndWritesItsOwnLog) {
  const tarq_test::TempDir dir;
  const tarq_test::ScopedCwd cwd{dir.path()};
  tarq_test::write_file("model.yaml", kModel);
  tarq_test::write_file("heavy.cmd", "read yaml model.yaml\nset gravity 9.5\nstart tarqsim /gen_m3s_schedule\n");
  tarq_test::write_file("plain.cmd", "read yaml model.yaml\nstart tarqsim /gen_m3s_schedule\n");
  constexpr int kRepetitions = 3;
  HandleRun heavy_runs[kRepetitions];
  HandleRun plain_runs[kRepetitions];
  std::string heavy_logs[kRepetitions];
  std::string plain_logs[kRepetitions];
  for (int repetition = 0; repetition < kRepetitions; ++repetition) {
    std::latch both_ran(2);
    std::thread heavy_thread([&] { heavy_runs[repetition] = run_file("heavy.cmd", &both_ran); });
    std::thread plain_thread([&] { plain_runs[repetition] = run_file("plain.cmd", &both_ran); });
    heavy_thread.join();
    plain_thread.join();
    heavy_logs[repetition] = tarq_test::read_file(heavy_runs[repetition].log_name);
    plain_logs[repetition] = tarq_test::read_file(plain_runs[repetition].log_name);
  }
  const HandleRun heavy = run_file("heavy.cmd");
  const HandleRun plain = run_file("plain.cmd");
  ASSERT_EQ(heavy.status, 0);
  ASSERT_EQ(plain.status, 0);
  // 9.81 against 9.5: more power from the same water, and sales count
  // negative in the objective.
  ASSERT_LT(plain.objective, heavy.objective);

  for (int repetition = 0; repetition < kRepetitions; ++repetition) {
    SCOPED_TRACE(repetition);
    const HandleRun& first = heavy_runs[repetition];
    const HandleRun& second = plain_runs[repetition];
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(first.objective, heavy.objective);
    EXPECT_EQ(second.objective, plain.objective);
    // One log each, open at once, holding its own commands only.
    EXPECT_NE(first.log_name, second.log_name);
    EXPECT_TRUE(first.log_name == "tarq.log" || first.log_name == "tarq_2.log") << first.log_name;
    EXPECT_TRUE(second.log_name == "tarq.log" || second.log_name == "tarq_2.log") << second.log_name;
    EXPECT_NE(heavy_logs[repetition].find("Command: set gravity 9.5"), std::string::npos);
    EXPECT_EQ(plain_logs[repetition].find("set gravity"), std::string::npos);
    EXPECT_NE(plain_logs[repetition].find("Command: start tarqsim"), std::string::npos);
  }
}

}  // namespace two_handles_threads_test
