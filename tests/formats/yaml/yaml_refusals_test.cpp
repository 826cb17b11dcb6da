// What "read yaml" refuses: every value, key and text of a document it
// cannot read as written gives numbered error 3540 naming the key, the
// object and the line, and the model stays as it was; a point off the step
// grid is read with a warning of where its value went.
#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <string>
#include <vector>

#include "include/tarq_lib_interface.h"
#include "include/tarq_yaml.h"
#include "tests/support/temp_dir.h"

namespace {

// A model of one day in hours: a reservoir, a plant of one generator, a
// gate and a busbar.
constexpr const char* kRefusalsModel = R"(time:
  starttime: "2024-01-01 00:00:00"
  endtime: "2024-01-02 00:00:00"
  timeunit: hour
model:
  reservoir:
    R1:
      max_vol: 10
      vol_head: {ref: 0, x: [0, 10], y: [90, 100]}
      inflow: {"2024-01-01 00:00:00": 5}
  plant:
    P1:
      main_loss: [0.001]
  generator:
    P1_G1: {p_max: 20}
  gate:
    G1: {}
  busbar:
    B1: {}
connections:
  - {from: R1, to: P1}
  - {from: P1, to: P1_G1}
  - {from: R1, to: G1}
)";

// Each test starts from the model above, loaded into its own handle, then calls read() with a
// document and checks what that call left in refusals, warnings and messages. Members are built in
// the order they are declared, so dir has to stand before cwd, which takes its path.
class YamlRefusals : public ::testing::Test {
 protected:
  void SetUp() override {
    // The callback writes into this fixture, so the handle must not outlive it: TearDown frees the
    // handle while messages still exists. The level put in front of the text is what
    // holding("ERROR: ") and holding("WARN: ") look for later.
    TarqRegisterPythonCallback(
        lib,
        [this](const std::string& text, const std::string& level, const std::string&) {
          messages.push_back(level + ": " + text);
        },
        "");
    tarq_test::write_file("model.yaml", kRefusalsModel);
    // If this fails, GoogleTest skips the test body but still runs TearDown, so the handle is
    // freed either way.
    ASSERT_TRUE(TarqExecuteCommand(lib, "read yaml model.yaml"));
    messages.clear();
  }
  void TearDown() override { TarqFree(lib); }

  // The model as one string, taken before and after a read to show whether anything changed. The
  // last three flags stay off here; the scenario test turns on the first of them to get the
  // columns of a series in one value.
  std::string model_text() { return TarqYaml::EmitToString(lib, true, false, false, false, false); }
  // Reads the text as a file with "read yaml"; whether it worked. Counts
  // the numbered errors 3540 and warnings 3338 it printed.
  bool read(const std::string& text) {
    tarq_test::write_file("case.yaml", text);
    messages.clear();
    // The counts are taken as differences because one handle serves several reads in a test, and
    // the numbers printed by earlier reads must not be counted again.
    const int errors_before = TarqGetMessageCallCount(lib, 3540);
    const int warnings_before = TarqGetMessageCallCount(lib, 3338);
    // The result is kept rather than returned at once, since the two counts can be taken only
    // after the command has run.
    const bool ok = TarqExecuteCommand(lib, "read yaml case.yaml");
    refusals = TarqGetMessageCallCount(lib, 3540) - errors_before;
    warnings = TarqGetMessageCallCount(lib, 3338) - warnings_before;
    return ok;
  }
  // The messages that hold the text.
  std::vector<std::string> holding(const std::string& text) const {
    // A plain substring search that returns copies in the order the messages came, and an empty
    // list when none matches. The text may stand anywhere in a message, not just at its start.
    std::vector<std::string> found;
    for (const std::string& message : messages) {
      if (message.find(text) != std::string::npos) found.push_back(message);
    }
    return found;
  }

  tarq_test::TempDir dir;
  tarq_test::ScopedCwd cwd{dir.path()};
  // GoogleTest builds a new fixture for each test, so each test has a fresh handle and no model
  // carries over from one test to the next.
  TarqSystem* lib = TarqInit(true, true);
  std::vector<std::string> messages;  // "level: text"
  // Both counts describe the latest read() and are overwritten by the next one.
  int refusals = 0;
  int warnings = 0;
};

struct RefusalCase {
  const char* what;
  std::string text;                  // the document
  std::vector<std::string> named;    // what the error names, the place among them
};

std::string refused_reservoir_lines(const std::string& lines) { return "model:\n  reservoir:\n    R1:\n" + lines; }

// The cases run one after another on the same handle, so a case that did change the model would
// also make the comparisons of the cases after it fail.
TEST_F(YamlRefusals, EachRefusalNamesTheKeyTheObjectAndThePlaceAndChangesNothing) {
  const std::vector<RefusalCase> cases = {
      {"an extra key in a curve", refused_reservoir_lines("      vol_head: {ref: 0, x: [0, 10], y: [90, 100], z: 1}\n"),
       {"z", "vol_head", "R1", "line 4, column 7"}},
      {"a series time without seconds",
       refused_reservoir_lines("      max_vol: 12\n      inflow: {\"2024-01-01 00:00\": 7}\n"),
       {"\"2024-01-01 00:00\"", "\"inflow\" of reservoir \"R1\"", "line 5, column 16"}},
      {"an ISO time", refused_reservoir_lines("      inflow:\n        \"2024-01-01T00:00:00\": 7\n"),
       {"\"2024-01-01T00:00:00\"", "\"inflow\" of reservoir \"R1\"", "line 5, column 9"}},
      {"a scenario header without its blanks",
       refused_reservoir_lines("      inflow:\n        \"Scenario #\": \"1\"\n        \"2024-01-01 00:00:00\": \"7\"\n"),
       {"\"Scenario #\"", "\"inflow\" of reservoir \"R1\"", "line 5, column 9"}},
      {"a number followed by letters in a series",
       refused_reservoir_lines("      inflow:\n        \"2024-01-01 00:00:00\": 7\n        \"2024-01-01 06:00:00\": 12abc\n"),
       {"12abc", "\"inflow\"", "R1", "line 6"}},
      {"a decimal comma in a series", refused_reservoir_lines("      inflow: {\"2024-01-01 00:00:00\": \"35,5\"}\n"),
       {"35,5", "\"inflow\"", "R1", "line 4"}},
      {"a number followed by letters", refused_reservoir_lines("      max_vol: 30x\n"), {"30x", "max_vol", "R1", "line 4"}},
      {"a header naming a scenario twice",
       refused_reservoir_lines("      inflow:\n        \"         Scenario #\": \"1 1\"\n"
                       "        \"2024-01-01 00:00:00\": \"7 8\"\n"),
       {"\"1 1\"", "\"inflow\" of reservoir \"R1\"", "line 5"}},
      {"an unknown connection type", "connections:\n  - {from: R1, to: G1, connection_type: spil}\n",
       {"\"spil\"", "R1", "G1", "line 2, column 5"}},
      {"an unknown key in a connection", "connections:\n  - {from: R1, to: G1, kind: spill}\n",
       {"kind", "line 2, column 5"}},
      {"an unknown key in a restriction's penalty",
       "multi_object_restrictions:\n  - kind: sum_production_time_step\n    sense: L\n    name: cap\n"
       "    objects: [{type: plant, name: P1}]\n    value: {constant: 20, unit: MW}\n"
       "    penalty: {up: {constant: 500, unit: NOK/MWH}, cost: 3}\n",
       {"cost", "penalty", "cap", "line 7"}},
      {"lists of an sy value of different lengths",
       "model:\n  busbar:\n    B1:\n      ptdf: {s: [L1, L2], y: [0.5]}\n", {"\"s\"", "ptdf", "B1", "line 4"}},
      {"lists of a curve of different lengths", refused_reservoir_lines("      vol_head: {ref: 0, x: [0, 10, 12], y: [90, 100]}\n"),
       {"\"y\"", "vol_head", "R1", "line 4"}},
      {"a second document", "model:\n  reservoir:\n    R1: {max_vol: 12}\n---\nmodel:\n  reservoir:\n    R2: {}\n",
       {"second document", "line 5"}},
      {"a text beyond Latin-1", "model:\n  plant:\n    P1:\n      ramping_steps_direction: \"UP\xE6\xB0\xB4\"\n",
       {"UP\\u6C34", "ramping_steps_direction", "P1", "line 4"}},
      {"a value the setter refuses", "model:\n  plant:\n    P1:\n      main_loss: []\n",
       {"Unable to set attribute main_loss for plant P1: the value is empty", "line 4"}},
      {"an unknown attribute", refused_reservoir_lines("      max_height: 3\n"), {"max_height", "R1", "line 4, column 7"}},
  };
  const std::string before = model_text();
  for (const RefusalCase& refusal : cases) {
    SCOPED_TRACE(refusal.what);
    EXPECT_FALSE(read(refusal.text));
    // The counter and the printed messages are checked separately: one error 3540, and no second
    // error of another number beside it.
    EXPECT_EQ(refusals, 1);
    const std::vector<std::string> errors = holding("ERROR: ");
    // This has to be an ASSERT, because errors[0] is read next. When it fails the whole test ends,
    // and the last message printed, if there is one, is shown as a hint.
    ASSERT_EQ(errors.size(), 1u) << (messages.empty() ? "" : messages.back());
    for (const std::string& named : refusal.named) EXPECT_NE(errors[0].find(named), std::string::npos) << named;
    EXPECT_TRUE(holding("Program aborted").empty());
    EXPECT_EQ(model_text(), before) << "the model is as it was";
  }
}

// A document that fails after a part of it would have been applied (the
// time axis, new objects, values of existing ones, connections) changes
// nothing: it is applied whole or not at all, and its commands do not run.
TEST_F(YamlRefusals, AFailedReadChangesNothing) {
  const std::string before = model_text();
  // The one fault is the very last connection, to an object that neither document defines.
  // Everything before it is valid, so a loader that applied parts as it went would leave the new
  // axis, R9 or the max_vol of 99 behind.
  EXPECT_FALSE(read("time: {starttime: \"2024-02-01 00:00:00\", endtime: \"2024-02-03 00:00:00\", timeunit: hour}\n"
                    "model:\n  reservoir:\n    R1: {max_vol: 99}\n    R9: {max_vol: 3}\n"
                    "connections:\n  - {from: R9, to: G1}\n  - {from: R1, to: nowhere}\n"
                    "commands: [set timelimit 5]\n"));
  EXPECT_EQ(model_text(), before);
  // R9 is asked for directly as well, so that the check does not rest on the written text alone.
  EXPECT_FALSE(TarqObjectIsDefined(lib, "reservoir", "R9"));
  // The same document without its fault is applied whole.
  EXPECT_TRUE(read("model:\n  reservoir:\n    R1: {max_vol: 99}\n    R9: {max_vol: 3}\n"
                   "connections:\n  - {from: R9, to: G1}\n"));
  // Success on the same handle also shows that the failed read left nothing behind that stands in
  // the way of making R9 now.
  EXPECT_TRUE(TarqObjectIsDefined(lib, "reservoir", "R9"));
  // This guards the comparison above: model_text() does react to such a change, so its equality
  // after the failed read means something.
  EXPECT_NE(model_text(), before);
}

// The columns of a scenario table go to the scenarios its header names.
TEST_F(YamlRefusals, ScenarioColumnsFollowTheHeader) {
  // The header order 3 1 2 pairs 30 with scenario 3, 10 with scenario 1 and 20 with scenario 2. S2
  // and S3 are created by the same document that already uses their numbers in the header.
  ASSERT_TRUE(read("model:\n  scenario:\n    S2: {scenario_id: 2}\n    S3: {scenario_id: 3}\n"
                   "  reservoir:\n    R1:\n      inflow:\n        \"         Scenario #\": \"3 1 2\"\n"
                   "        \"2024-01-01 00:00:00\": \"30 10 20\"\n"));
  const YAML::Node written = YAML::Load(TarqYaml::EmitToString(lib, true, false, true, false, false));
  // Written back, the values stand in the order of scenarios 1, 2, 3. Had the columns been taken
  // by position, the text would hold 30 10 20. The leading blank is part of the value.
  EXPECT_EQ(written["model"]["reservoir"]["R1"]["inflow"]["2024-01-01 00:00:00"].as<std::string>(), " 10 20 30");
}

struct OffGridCase {
  const char* what;
  std::string text;
  std::vector<std::string> warned;  // empty: no warning
};

// Each case brings its own time section, so the step grid it is judged by does not depend on the
// case before it.
TEST_F(YamlRefusals, PointsOffTheStepGridAreReadWithAWarningOfWhereTheyWent) {
  // Steps of two hours: a point at an odd hour lies between two step starts.
  const std::string two_hours =
      "time:\n  starttime: \"2024-01-01 00:00:00\"\n  endtime: \"2024-01-02 00:00:00\"\n  timeunit: hour\n"
      "  timeresolution: {\"2024-01-01 00:00:00\": 2}\n";
  const auto inflow = [&](const std::string& points) {
    return two_hours + "model:\n  reservoir:\n    R1:\n      inflow: " + points + "\n";
  };
  // Steps start at 00:00, 02:00 and so on to 22:00. A point at 03:00 lies inside the step from
  // 02:00 and takes effect at 04:00, unless a point given at 04:00 replaces it. After 22:00 no
  // start follows, so a point at 23:00 has no step to go to. The time 04:00:30 is cut to 04:00:00,
  // which is a step start, so it gives one warning and not two.
  const std::vector<OffGridCase> cases = {
      {"on the grid", inflow("{\"2024-01-01 00:00:00\": 5, \"2024-01-01 04:00:00\": 7}"), {}},
      {"between two step starts", inflow("{\"2024-01-01 00:00:00\": 5, \"2024-01-01 03:00:00\": 7}"),
       {"\"2024-01-01 03:00:00\"", "\"inflow\" of reservoir \"R1\"", "line 9",
        "the step from 2024-01-01 02:00:00 to 2024-01-01 04:00:00",
        "counts from the step starting at 2024-01-01 04:00:00"}},
      {"replaced before a step starts",
       inflow("{\"2024-01-01 00:00:00\": 5, \"2024-01-01 03:00:00\": 7, \"2024-01-01 04:00:00\": 8}"),
       {"\"2024-01-01 03:00:00\"", "the point at 2024-01-01 04:00:00 replaces it"}},
      {"after the last step start", inflow("{\"2024-01-01 00:00:00\": 5, \"2024-01-01 23:00:00\": 7}"),
       {"\"2024-01-01 23:00:00\"", "no step starts after it"}},
      {"not whole hours after the first",
       inflow("{\"2024-01-01 00:00:00\": 5, \"2024-01-01 04:00:30\": 7}"),
       {"\"2024-01-01 04:00:30\"", "read at 2024-01-01 04:00:00"}},
      {"a step-length change off the hour",
       "time:\n  starttime: \"2024-01-01 00:00:00\"\n  endtime: \"2024-01-02 00:00:00\"\n  timeunit: hour\n"
       "  timeresolution: {\"2024-01-01 00:00:00\": 1, \"2024-01-01 06:30:00\": 2}\n",
       {"\"2024-01-01 06:30:00\"", "timeresolution", "line 5", "read at 2024-01-01 06:00:00"}},
  };
  for (const OffGridCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(read(c.text)) << (messages.empty() ? "" : messages.back());
    const std::vector<std::string> warned = holding("WARN: ");
    // The counter of warning 3338 has to match the warnings printed, so a warning of another
    // number would show up here.
    EXPECT_EQ(warnings, static_cast<int>(warned.size()));
    if (c.warned.empty()) {
      EXPECT_TRUE(warned.empty()) << warned.front();
      // Without this the case on the grid would go on to the check for exactly one warning and
      // fail.
      continue;
    }
    ASSERT_EQ(warned.size(), 1u);
    for (const std::string& text : c.warned) EXPECT_NE(warned[0].find(text), std::string::npos) << text;
  }
}

// Results in a document (one written with them) are not read; one warning
// says so, naming the first.
TEST_F(YamlRefusals, ResultsInADocumentArePassedOverWithOneWarning) {
  EXPECT_TRUE(read(refused_reservoir_lines("      storage: {\"2024-01-01 00:00:00\": 3}\n      head: {\"2024-01-01 00:00:00\": 95}\n")));
  const std::vector<std::string> warned = holding("WARN: ");
  ASSERT_EQ(warned.size(), 1u);
  EXPECT_EQ(warnings, 1);
  for (const char* text : {"2 values of output attributes", "\"storage\" of reservoir \"R1\"", "line 4, column 7"}) {
    EXPECT_NE(warned[0].find(text), std::string::npos) << text;
  }
}

}  // namespace
