// Commands chained as users chain them leave a consistent state: a model
// read in over another takes its own time axis, a read that reads nothing
// fails and keeps the model and its results, the bid made from curves needs
// results of the model now loaded, and a copy written by "print yaml
// /input_only" runs as the original did.
#include <gtest/gtest.h>

#include <yaml-cpp/yaml.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "api/tarq_lib_system.h"
#include "core/messages/message_state.h"
#include "core/messages/message_type_descriptor.h"
#include "core/messages/messages.h"
#include "core/settings/simulator_state.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/values/time_series.h"
#include "include/tarq_lib_interface.h"
#include "include/tarq_yaml.h"
#include "tests/e2e/fresh_handles.h"
#include "tests/support/first_program.h"
#include "tests/support/temp_dir.h"

namespace command_sequences_test {

using e2e::run;
using e2e::run_on_file;

std::string example(const char* file) { return std::string(TARQ_EXAMPLES_DIR) + "/" + file; }

// The command lines of an example's command file, comments left out.
std::vector<std::string> command_lines(const char* file) {
  std::vector<std::string> lines;
  std::istringstream text(tarq_test::read_file(example(file)));
  for (std::string line; std::getline(text, line);) {
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  }
  return lines;
}

class CommandSequences : public e2e::FreshHandles {
 protected:
  static const std::vector<std::string>& printed(TarqSystem* lib, int number) {
    static const std::vector<std::string> none;
    const MessageTypeDescriptor* type = TARQ_mess_find_type(lib->core.get(), number);
    return type == nullptr ? none : type->printed_texts;
  }
  static std::string document(TarqSystem* lib) { return TarqYaml::EmitToString(lib, false, false, false, false, false); }
};

// "read model" of a file whose horizon is one day after a model of two: the
// steps are those of the one day, and the runs plan and simulate it (the
// step list of two days stayed, and the simulator wrote a gate discharge of
// -57,510 m3/s).
TEST_F(CommandSequences, AModelReadInOverAnotherTakesItsTimeAxis) {
  TarqSystem* lib = fresh();
  ASSERT_TRUE(run_on_file(lib, "read model", example("one_plant.ascii")));
  ASSERT_EQ(lib->core->time_resolution->step_count, 48);
  // The copy ends a day earlier.
  std::string day = tarq_test::read_file(example("one_plant.ascii"));
  const std::size_t at = day.find("20240306000000000");
  ASSERT_NE(at, std::string::npos) << "the example's horizon ends on 6 March";
  day.replace(at, 17, "20240305000000000");
  tarq_test::write_file("one_day.ascii", day);
  ASSERT_TRUE(run(lib, "read model one_day.ascii"));
  ASSERT_EQ(lib->core->time_resolution->step_count, 24);
  EXPECT_EQ(TARQ_refuse_axis_short_of_horizon(lib->core.get(), "the optimisation"), 0);
  ASSERT_TRUE(run(lib, "start sim 1"));
  ASSERT_TRUE(run(lib, "start tarqsim /gen_m3s_result"));
  ASSERT_TRUE(run(lib, "print yaml day.yaml /output_only"));
  const YAML::Node results = YAML::LoadFile("day.yaml")["model"];
  for (const char* kind : {"gate", "generator", "plant"}) {
    for (const auto& object : results[kind]) {
      const YAML::Node simulated = object.second["sim_discharge"];
      if (!simulated) continue;
      for (const auto& point : simulated) {
        std::istringstream words(point.second.Scalar());
        for (double x = 0; words >> x;) EXPECT_GE(x, -1e-9) << kind << " " << object.first.Scalar();
      }
    }
  }
}

// The result series follow the axis: a run on the two days after one on
// one day writes every step into series of two days (it wrote beyond the
// one day's series, a heap overflow), and a run on one day after two leaves
// no results beyond its horizon.
TEST_F(CommandSequences, ResultSeriesFollowTheAxisOfTheModelReadIn) {
  std::string day = tarq_test::read_file(example("one_plant.yaml"));
  day.replace(day.find("2024-03-06 00:00:00"), 19, "2024-03-05 00:00:00");
  tarq_test::write_file("one_day.yaml", day);
  TarqSystem* lib = fresh();
  const auto points = [&](const char* attribute) {
    const int generator = TarqGetObjectIndex(lib, "generator", "Plant_G1");
    bool found = false;
    const TimeSeries* series =
        lib->GetTxyValue(generator, TarqGetAttributeIndex(lib, "generator", attribute), found);
    return series == nullptr ? -1 : series->point_count();
  };
  ASSERT_TRUE(run(lib, "read yaml one_day.yaml"));
  ASSERT_TRUE(run(lib, "start sim 1"));
  ASSERT_EQ(points("production"), 24);
  ASSERT_TRUE(run_on_file(lib, "read yaml", example("one_plant.yaml")));
  ASSERT_TRUE(run(lib, "start sim 1"));
  EXPECT_EQ(points("production"), 48);
  ASSERT_TRUE(run(lib, "read yaml one_day.yaml"));
  ASSERT_TRUE(run(lib, "start sim 1"));
  EXPECT_EQ(points("production"), 24);
}

// "read model" and "add model" of a folder, an empty folder or a file of
// blanks read nothing: each fails with 3540 naming it, and the model and
// the results of its run stay (they were dropped, and the read "succeeded").
TEST_F(CommandSequences, ReadsThatReadNothingFailAndKeepTheModelAndItsResults) {
  TarqSystem* lib = fresh();
  ASSERT_TRUE(run_on_file(lib, "read yaml", example("one_plant.yaml")));
  ASSERT_TRUE(run(lib, "start sim 1"));
  std::filesystem::create_directory("empty");
  tarq_test::write_file("blank.ascii", " \n\n\t\n");
  const std::string before = document(lib);
  for (const char* verb : {"read model", "add model"}) {
    for (const char* name : {".", "empty", "blank.ascii"}) {
      SCOPED_TRACE(std::string(verb) + " " + name);
      EXPECT_FALSE(run_on_file(lib, verb, name));
      const std::vector<std::string>& refusals = printed(lib, 3540);
      ASSERT_FALSE(refusals.empty());
      EXPECT_NE(refusals.back().find(std::string(name) + (name == std::string("blank.ascii") ? " holds no model"
                                                                                           : " is a folder")),
                std::string::npos)
          << refusals.back();
      EXPECT_EQ(document(lib), before);
    }
  }
  EXPECT_TRUE(run(lib, "save series kept")) << "the results stay";
}

// Input a run cannot use answers false with a numbered error, and the
// model and results stay as they were: an internal step of the simulator so
// short that its sub-steps outnumber what it counts ("set simtimestep
// 0.000000001" was taken, and "start tarqsim" threw out of the interface),
// and a reservoir read in again with its lowest level above its highest
// after a run (the program's building threw "UB lower than LB"; behind a
// junction gate it left the gate's loss factor on the plant's main
// waterway).
TEST_F(CommandSequences, InputARunCannotUseFailsTheRunWithoutThrowing) {
  // The model read in again with one of its texts replaced.
  const auto read_changed = [](const std::string& model, const char* from, const char* to) {
    return [=](TarqSystem* lib) {
      std::string text = tarq_test::read_file(model);
      text.replace(text.find(from), std::string(from).size(), to);
      tarq_test::write_file("changed.yaml", text);
      ASSERT_TRUE(run(lib, "read yaml changed.yaml"));
    };
  };
  const std::string gate = std::string(TARQ_FIXTURE_DIR) + "/e2e/junction_gate_intake.yaml";
  struct Case {
    std::string model;
    std::function<void(TarqSystem*)> change;  // after a first run
    const char* failing;
    int error;         // the numbered error that says why
    const char* says;  // in that error; none where model testing may name the fault first
  };
  const std::vector<Case> cases = {
      // However the step was given: the setting may refuse it when given.
      {example("cascade.yaml"), [](TarqSystem* lib) { lib->core->simulator_state->internal_step = 1e-9; },
       "start tarqsim", 3535, "sub-steps"},
      {example("one_plant.yaml"), read_changed(example("one_plant.yaml"), "lrl: 90", "lrl: 101"), "start sim 1",
       3541, nullptr},
      {gate, read_changed(gate, "lrl: 119", "lrl: 122"), "start sim 1", 3541, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model + ", " + c.failing);
    TarqSystem* lib = fresh();
    ASSERT_TRUE(run_on_file(lib, "read yaml", c.model));
    ASSERT_TRUE(run(lib, "start sim 1"));
    c.change(lib);
    const std::string before = document(lib);
    bool answered = true;
    EXPECT_NO_THROW(answered = run(lib, c.failing));
    EXPECT_FALSE(answered);
    if (c.says != nullptr) {
      ASSERT_FALSE(printed(lib, c.error).empty());
      EXPECT_NE(printed(lib, c.error).back().find(c.says), std::string::npos) << printed(lib, c.error).back();
    }
    EXPECT_EQ(document(lib), before);
  }
}

// After a run that failed, the bid made from best-profit curves is refused
// as the other bid commands are (it was built from the earlier run's
// curves), and nothing stored changes.
TEST_F(CommandSequences, TheBidFromCurvesNeedsResultsOfTheModelNowLoaded) {
  TarqSystem* lib = fresh();
  ASSERT_TRUE(run_on_file(lib, "read yaml", example("bids.yaml")));
  ASSERT_TRUE(run(lib, "start sim 2"));
  ASSERT_TRUE(run(lib, "create bp_curves 0 3"));
  ASSERT_TRUE(run(lib, "print bp_bid_matrix 0 3"));
  // The next run writes its PQ curves onto a full disk, and fails.
  std::filesystem::create_symlink("/dev/full", "full.xml");
  ASSERT_TRUE(run(lib, "print pqcurves full /all"));
  EXPECT_FALSE(run(lib, "start sim 1"));
  const std::string before = document(lib);
  for (const char* line : {"print bp_bid_matrix 0 3", "print bid_matrix", "create bp_curves 0 3"}) {
    SCOPED_TRACE(line);
    EXPECT_FALSE(run(lib, line));
    EXPECT_NE(printed(lib, 3541).back().find("there are no results to write; run an optimisation first"),
              std::string::npos);
    EXPECT_EQ(document(lib), before);
  }
}

// "print bp_curves" of several scenarios computes each scenario's curves
// for its files: the curves "create bp_curves" made stay as they were made
// (the last scenario's of the hours printed were left on the model).
TEST_F(CommandSequences, PrintingBestProfitCurvesKeepsTheCurvesCreated) {
  TarqSystem* lib = fresh();
  ASSERT_TRUE(run_on_file(lib, "read yaml", example("bids.yaml")));
  ASSERT_TRUE(run(lib, "start sim 1"));
  ASSERT_TRUE(run(lib, "create bp_curves 0 1"));
  const std::string created = document(lib);
  ASSERT_TRUE(run(lib, "print bp_curves 2 5"));
  EXPECT_TRUE(std::filesystem::exists("bp_Plant_0003.xml"));
  EXPECT_EQ(document(lib), created);
}

// A plant and step without a running point (the plan's reference lies
// between 0 and the unit's p_min) is reported with 3535: the command fails
// (it answered true under the error) and keeps the curves it could make.
TEST_F(CommandSequences, BestProfitCurvesWithAStepWithoutARunningPointFailAndKeepTheOthers) {
  std::string model = tarq_test::read_file(example("bids.yaml"));
  const std::string limits = "      p_min: 15\n      p_max: 45\n";
  ASSERT_NE(model.find(limits), std::string::npos);
  model.replace(model.find(limits), limits.size(),
                limits + "      production_schedule: {\"2024-03-04 00:00:00\": 10}\n"
                         "      production_schedule_flag: {\"2024-03-04 00:00:00\": 1}\n");
  tarq_test::write_file("scheduled.yaml", model);
  TarqSystem* lib = fresh();
  ASSERT_TRUE(run(lib, "read yaml scheduled.yaml"));
  ASSERT_TRUE(run(lib, "start sim 1"));
  for (const char* line : {"create bp_curves 0 1", "print bp_curves 0 1"}) {
    SCOPED_TRACE(line);
    const std::size_t reported = printed(lib, 3535).size();
    EXPECT_FALSE(run(lib, line));
    EXPECT_GT(printed(lib, 3535).size(), reported);
  }
  EXPECT_TRUE(lib->core->bp_curves_created);
  bool found = false;
  const XYT* curves = lib->GetXytValue(TarqGetObjectIndex(lib, "plant", "Plant"),
                                       TarqGetAttributeIndex(lib, "plant", "best_profit_mc"), found);
  ASSERT_NE(curves, nullptr);
  const XY* made = curves->find_time_index(0);
  const XY* reported = curves->find_time_index(1);
  ASSERT_NE(made, nullptr);
  ASSERT_NE(reported, nullptr);
  EXPECT_FALSE(made->x().empty());
  EXPECT_TRUE(reported->x().empty());
}

// The unit combinations best-profit curves make are the system's own and no
// model file declares them: the ASCII copies show their connections as
// comments, and read back (the reader stopped at the first connection, and
// the copy lost what followed).
TEST_F(CommandSequences, AsciiCopiesAfterBestProfitCurvesReadBack) {
  TarqSystem* lib = fresh();
  std::vector<double> original;
  tarq_test::collect_objectives(lib, original);
  ASSERT_TRUE(run_on_file(lib, "read yaml", example("bids.yaml")));
  ASSERT_TRUE(run(lib, "start sim 1"));
  TarqRegisterPythonCallback(lib, nullptr, "");
  ASSERT_TRUE(run(lib, "create bp_curves 0 3"));
  ASSERT_TRUE(run(lib, "print ascii copy"));
  ASSERT_TRUE(run(lib, "save case case"));
  EXPECT_NE(tarq_test::read_file("copy.ascii").find("# CONNECT PLANT/UNIT_COMBINATION Plant Plant_G1\n"),
            std::string::npos);
  for (const char* copy : {"copy.ascii", "case.dat"}) {
    SCOPED_TRACE(copy);
    TarqSystem* again = fresh();
    std::vector<double> copied;
    tarq_test::collect_objectives(again, copied);
    ASSERT_TRUE(run(again, std::string("read model ") + copy));
    ASSERT_TRUE(run(again, "start sim 1"));
    TarqRegisterPythonCallback(again, nullptr, "");
    ASSERT_EQ(copied.size(), original.size());
    EXPECT_NEAR(copied.back(), original.back(), 1e-7 * std::abs(original.back()));
  }
}

// "test case" changes no result: after a model of a shorter horizon was read
// in over a run's results, its preparation cut the result series to the new
// axis (and a test that failed left them so).
TEST_F(CommandSequences, ATestOfTheModelChangesNoResult) {
  std::string day = tarq_test::read_file(example("one_plant.yaml"));
  day.replace(day.find("2024-03-06 00:00:00"), 19, "2024-03-05 00:00:00");
  tarq_test::write_file("one_day.yaml", day);
  TarqSystem* lib = fresh();
  ASSERT_TRUE(run_on_file(lib, "read yaml", example("one_plant.yaml")));
  ASSERT_TRUE(run(lib, "start sim 1"));
  ASSERT_TRUE(run(lib, "read yaml one_day.yaml"));
  const std::string before = TarqYaml::EmitToString(lib, false, true, false, false, false);
  run(lib, "test case");
  EXPECT_EQ(TarqYaml::EmitToString(lib, false, true, false, false, false), before);
}

// The series files number their case by the iteration whose results they
// write: "set code" restarting the count after the run leaves the files of
// the same results the same (the case number became 0).
TEST_F(CommandSequences, SeriesFilesOfTheSameResultsStayTheSameWhenTheCountRestarts) {
  TarqSystem* lib = fresh();
  ASSERT_TRUE(run_on_file(lib, "read yaml", example("one_plant.yaml")));
  ASSERT_TRUE(run(lib, "start sim 3"));
  ASSERT_TRUE(run(lib, "save xmlseries before"));
  ASSERT_TRUE(run(lib, "save series before"));
  ASSERT_TRUE(run(lib, "set code /incremental"));
  ASSERT_TRUE(run(lib, "save xmlseries after"));
  ASSERT_TRUE(run(lib, "save series after"));
  EXPECT_EQ(tarq_test::read_file("after.xml"), tarq_test::read_file("before.xml"));
  EXPECT_EQ(tarq_test::read_file("after.ser"), tarq_test::read_file("before.ser"));
  ASSERT_TRUE(run(lib, "start sim 2"));
  ASSERT_TRUE(run(lib, "save xmlseries incremental"));
  EXPECT_NE(tarq_test::read_file("incremental.xml").find("<ObjectNumber>\n2\n</ObjectNumber>"), std::string::npos);
}

// Best-profit curves make unit combinations named after their units
// ("Plant_G1" of generator Plant_G1 alone): the model's document loaded
// again still connects its objects by name (the name was ambiguous, and
// "read yaml" threw out of the interface half applied).
TEST_F(CommandSequences, TheModelLoadedAgainAfterBestProfitCurvesConnectsByName) {
  TarqSystem* lib = fresh();
  ASSERT_TRUE(run_on_file(lib, "read yaml", example("bids.yaml")));
  ASSERT_TRUE(run(lib, "start sim 1"));
  ASSERT_TRUE(run(lib, "create bp_curves 0 3"));
  ASSERT_GE(TarqGetObjectIndex(lib, "unit_combination", "Plant_G1"), 0);
  EXPECT_TRUE(run_on_file(lib, "read yaml", example("bids.yaml")));
  EXPECT_TRUE(run(lib, "start sim 1"));
}

// The copy "print yaml /input_only" writes after a run loads without
// running and, run with the original's command file, gives the original's
// objectives (it ran the five iterations of its commands by itself on
// loading, and five more with the command file).
TEST_F(CommandSequences, ACopyWrittenAfterARunRunsAsTheOriginal) {
  for (const char* name : {"one_plant", "scenarios"}) {
    SCOPED_TRACE(name);
    const std::vector<std::string> lines = command_lines((std::string(name) + ".cmd").c_str());
    std::vector<double> original;
    TarqSystem* lib = fresh();
    tarq_test::collect_objectives(lib, original);
    ASSERT_TRUE(run_on_file(lib, "read yaml", example((std::string(name) + ".yaml").c_str())));
    ASSERT_TRUE(run(lib, "set mipgap 0.0001"));
    for (const std::string& line : lines) ASSERT_TRUE(run(lib, line)) << line;
    ASSERT_TRUE(run(lib, "print yaml copy.yaml /input_only"));
    TarqRegisterPythonCallback(lib, nullptr, "");

    std::vector<double> copied;
    TarqSystem* copy = fresh();
    tarq_test::collect_objectives(copy, copied);
    ASSERT_TRUE(run(copy, "read yaml copy.yaml"));
    EXPECT_TRUE(copied.empty()) << "loading the copy ran " << copied.size() << " solves";
    EXPECT_DOUBLE_EQ(copy->core->settings->mipgap_rel, 0.0001) << "the session's setting reaches the copy";
    for (const std::string& line : lines) ASSERT_TRUE(run(copy, line)) << line;
    TarqRegisterPythonCallback(copy, nullptr, "");
    ASSERT_EQ(copied.size(), original.size());
    for (std::size_t i = 0; i < copied.size(); ++i) EXPECT_NEAR(copied[i], original[i], 1e-7 * std::abs(original[i]));
  }
}

}  // namespace command_sequences_test
