// Loading YAML model documents into a handle: the faults of a document with
// their exact texts, the order in which sections and objects are applied,
// the connection rules, the commands section and what a failed load leaves
// behind.
#include <algorithm>
#include <filesystem>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <yaml-cpp/yaml.h>

#include "core/tarq_core_exception.h"
#include "formats/yaml/yaml_loader.h"
#include "formats/yaml/yaml_repeated_keys.h"
#include "formats/yaml/yaml_validation.h"
#include "include/tarq_lib_interface.h"
#include "include/tarq_yaml.h"
#include "tests/formats/yaml/yaml_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

// What a load ended with: the kind of exception and its text.
struct Outcome {
  // The name of the exception class as plain text, or "none" when the call returned normally.
  std::string kind;
  std::string text;
  // Both members must match, so comparing with {"none", ""} demands a load without an exception.
  bool operator==(const Outcome&) const = default;
};

// GoogleTest uses this operator to print a value, so a failed comparison shows the kind and the
// text.
std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
  return out << outcome.kind << ": " << outcome.text;
}

// Runs the call and turns the exceptions listed below into a value that tests can compare. The
// first clause that fits wins, so their order matters wherever one type derives from another. An
// exception of another type is not caught here and fails the test.
template <typename Call>
Outcome outcome_of(Call&& call) {
  try {
    call();
  } catch (const TarqYamlValidation::TarqYamlException& error) {
    return {"TarqYamlException", error.what()};
  } catch (const std::invalid_argument& error) {
    return {"invalid_argument", error.what()};
  } catch (const TarqCoreException& error) {
    return {"TarqCoreException", error.what()};
  } catch (const YAML::ParserException& error) {
    return {"YAML::ParserException", error.what()};
  } catch (const YAML::BadFile& error) {
    return {"YAML::BadFile", error.what()};
  }
  return {"none", ""};
}

class YamlLoaderTest : public ::testing::Test {
 protected:
  // Frees the handle the member holds at the end. A test that puts in a new handle must free the
  // old one itself before it does so.
  void TearDown() override { TarqFree(lib); }

  // Loads into the fixture's handle and hands back the result as a value, so a refused document
  // does not end the test.
  Outcome load(const std::string& text, bool skip_commands = false) {
    return outcome_of([&] { TarqYaml::LoadFromString(lib, text, skip_commands); });
  }
  bool defined(const char* type, const char* name) { return TarqObjectIsDefined(lib, type, name); }
  int index(const char* type, const char* name) { return TarqGetObjectIndex(lib, type, name); }
  std::vector<std::string> outputs(const char* type, const char* name, const char* relation) {
    return output_names(lib, type, name, relation);
  }
  // Reads the limit from the settings object, whose type and name are the same word. Tests use it
  // to see whether a command or an attribute took effect.
  double timelimit() {
    double seconds = 0;
    TarqGetDoubleAttribute(lib, index("global_settings", "global_settings"),
                           TarqGetAttributeIndex(lib, "global_settings", "timelimit"), seconds);
    return seconds;
  }
  std::vector<std::string> executed() {
    std::vector<std::string> lines;
    TarqGetExecutedCommands(lib, lines);
    return lines;
  }
  // Runs a "read yaml" that must fail, and gives the text of the numbered
  // error 3540 it printed (empty when it printed none).
  std::string refused(const std::string& line) {
    std::string text;
    TarqRegisterPythonCallback(
        lib,
        [&](const std::string& message, const std::string& level, const std::string&) {
          // Keeps the last error text without its closing newlines. For a message of newlines
          // alone the search gives npos, and adding 1 wraps it to 0, so the text becomes empty.
          if (level == "ERROR") text = message.substr(0, message.find_last_not_of('\n') + 1);
        },
        "");
    // The count from before the command is kept because a test may call this helper several times
    // on one handle.
    const int before = TarqGetMessageCallCount(lib, 3540);
    EXPECT_FALSE(TarqExecuteCommand(lib, line.c_str())) << line;
    // The callback refers to the local text, so it must be taken off the handle before this
    // function returns.
    TarqRegisterPythonCallback(lib, nullptr, "");
    // Error text captured from some other message is dropped unless the count of 3540 rose during
    // this command.
    return TarqGetMessageCallCount(lib, 3540) > before ? text : std::string();
  }

  // Built together with the fixture, so each test starts on a fresh handle.
  TarqSystem* lib = TarqInit(true, true);
};

// A fault's text without the place the loader adds at its end.
std::string without_place(const std::string& text) {
  static const std::regex kPlace(R"( \(line \d+, column \d+\)$)");
  return std::regex_replace(text, kPlace, "");
}

constexpr const char* kTime =
    "time: {starttime: \"2024-01-01 00:00:00\", endtime: \"2024-01-02 00:00:00\", timeunit: hour}\n";
// The objects that the connection cases refer to, on one line, with a closing newline so that a
// "connections" section can follow.
constexpr const char* kTwoReservoirsAndGate = "model: {reservoir: {R1: {}, R2: {}}, gate: {G1: {}}}\n";
const std::string kTextType = "a text";

// One row of a fault table: a label for failure output, the document to load and the outcome it
// must give.
struct FaultCase {
  const char* what;
  std::string document;
  // In the first table an empty text means that only the kind is compared, and the texts there
  // stand without their place. The table of repeated keys gives the full text with its places.
  Outcome expected;
};

// Each case loads one faulty document into a handle of its own. Some documents hold two faults and
// so fix which one is reported: an unknown time key comes before a missing start, and a missing
// start before a missing unit.
TEST_F(YamlLoaderTest, FaultsOfTheDocumentEndTheLoadWithTheirTexts) {
  // Two cases rest on numbers. Change points at 02:00 and 00:30 are 2 and 0.5 hours from the
  // start; 0.5 is cut to 0, so the second does not come after the first. A start in the year 224
  // gives 657,437 days up to 2024, times 24 hours 15,778,488 steps, above the limit of 10,000,000.
  const std::vector<FaultCase> cases = {
      {"empty text", "", {"TarqYamlException", "Input node was not a map"}},
      {"comment only", "# nothing here\n", {"TarqYamlException", "Input node was not a map"}},
      {"a list", "- time\n", {"TarqYamlException", "Input node was not a map"}},
      {"syntax error", "time: [\n", {"YAML::ParserException", ""}},
      {"unknown top-level keys", "foo: 1\ntime: {}\nbar: 2\n",
       {"TarqYamlException", "Found unexpected keys: { foo, bar }"}},
      {"empty time", "time:\n",
       {"TarqYamlException", R"(The upper level of "time" in the yaml string should be a "Map")"}},
      {"unknown time key before a missing start",
       "time: {zone: UTC, endtime: \"2024-01-02 00:00:00\"}\n",
       {"TarqYamlException", "Found unexpected keys: { zone }"}},
      {"missing start before missing unit", "time: {endtime: \"2024-01-02 00:00:00\"}\n",
       {"invalid_argument", R"(YAML model issue: Missing key "starttime")"}},
      {"missing unit",
       "time: {starttime: \"2024-01-01 00:00:00\", endtime: \"2024-01-02 00:00:00\"}\n",
       {"invalid_argument", R"(YAML model issue: Missing key "timeunit")"}},
      {"time resolution not a map",
       "time: {starttime: \"2024-01-01 00:00:00\", endtime: \"2024-01-02 00:00:00\", timeunit: hour, "
       "timeresolution: 1}\n",
       {"TarqYamlException", R"(The key "timeresolution" in the yaml string should contain a "Map")"}},
      {"time resolution length not a number",
       "time: {starttime: \"2024-01-01 00:00:00\", endtime: \"2024-01-02 00:00:00\", timeunit: hour, "
       "timeresolution: {\"2024-01-01 00:00:00\": [1, 2]}}\n",
       {"invalid_argument",
        "YAML model issue: Parsing error, in value of \"timeresolution\" should contain a number\n"
        "Found : \"{ 1, 2 }\""}},
      {"change points measured in whole hours, truncated toward zero",
       "time: {starttime: \"2024-01-01 00:00:00\", endtime: \"2024-01-02 00:00:00\", timeunit: hour, "
       "timeresolution: {\"2024-01-01 02:00:00\": 1, \"2024-01-01 00:30:00\": 1}}\n",
       {"TarqCoreException", "The time resolution's change point 1 at 0 does not come after change point 0 at 2"}},
      {"year mistyped: 1,800 years of hourly steps",
       "time: {starttime: \"224-01-01 00:00:00\", endtime: \"2024-01-01 00:00:00\", timeunit: hour}\n",
       {"TarqCoreException", "The time resolution from \"02240101000000000\" to \"20240101000000000\" would have "
                             "15778488 steps, more than the 10000000 a time axis may have"}},
      {"model not a map", "model: [reservoir]\n",
       {"TarqYamlException", R"(The upper level of "model" in the yaml string should be a "Map")"}},
      {"unknown object type", "model: {reservoir: {R1: {}}, castle: {C1: {}}}\n",
       {"TarqCoreException", R"(Invalid object type "castle" found in yaml model)"}},
      {"type entry not a map", "model: {reservoir: 5}\n",
       {"invalid_argument", R"(YAML model issue: Value unpacking error, key "reservoir" should contain a Map)"}},
      {"object entry not a map", "model: {reservoir: {R1: 5}}\n",
       {"invalid_argument",
        R"(YAML model issue: Value unpacking error, key "R1" under "reservoir" should contain a Map)"}},
      {"entry of a type that creates no objects not a map", "model: {objective: {extra: 5}}\n",
       {"invalid_argument",
        R"(YAML model issue: Value unpacking error, key "extra" under "objective" should contain a Map)"}},
      {"new scenario without id", "model: {scenario: {S2: {}}}\n",
       {"invalid_argument", R"(YAML model issue: Missing key "scenario_id" under "scenario"->"S2")"}},
      {"scenario id not an integer", "model: {scenario: {S2: {scenario_id: 1.5}}}\n",
       {"invalid_argument",
        "YAML model issue: Parsing error, in value of \"scenario_id\" under \"scenario\"->\"S2\" should contain "
        "a whole number\nFound : \"1.5\""}},
      {"scenario table whose header names no scenario",
       std::string(kTime) + "model:\n  reservoir:\n    R1:\n      inflow:\n        \"         Scenario #\": \" \"\n"
                            "        \"2024-01-01 00:00:00\": \"\"\n",
       {"invalid_argument",
        "YAML model issue: The scenario header \"         Scenario #\" of \"inflow\" of reservoir \"R1\" names no "
        "scenario: a stochastic time series needs one column per scenario"}},
      {"empty attribute name", "model: {reservoir: {R1: {\"\": 61.5}}}\n",
       {"TarqCoreException", R"(Unknown attribute: "" for object type "reservoir", given for reservoir "R1")"}},
      {"null object name", "model: {reservoir: {~: {}}}\n",
       {"TarqCoreException", R"(Object name null of type "reservoir" is refused: a name must be given)"}},
      {"empty object name", "model: {plant: {\"\": {}}}\n",
       {"TarqCoreException", R"(Object name "" of type "plant" is refused: a name must not be empty)"}},
      {"NUL inside an object name", "model: {gate: {\"G\\0one\": {}, \"G\\0two\": {}}}\n",
       {"TarqCoreException", R"(Object name "G\0one" of type "gate" is refused: a name must not hold a NUL character)"}},
      {"object name beyond Latin-1", "model: {reservoir: {\"\xE6\xB0\xB4\": {}, \"\xE7\x81\xAB\": {}}}\n",
       {"TarqCoreException",
        "Object name \"\xE6\xB0\xB4\" of type \"reservoir\" is refused: a name may only hold characters up to U+00FF"}},
      {"unknown attribute", "model: {reservoir: {R1: {max_height: 3}}}\n",
       {"TarqCoreException", R"(Unknown attribute: "max_height" for object type "reservoir", given for reservoir "R1")"}},
      {"over-long reservoir name", "model: {reservoir: {" + std::string(108, 'r') + ": {}}}\n",
       {"TarqCoreException", "Object name '" + std::string(108, 'r') +
                                 "' is too long: 108 characters, at most 107 are allowed"}},
      {"connections not a list", std::string(kTwoReservoirsAndGate) + "connections: {from: R1, to: G1}\n",
       {"TarqYamlException", R"(The upper level of "connections" should be a "Sequence")"}},
      {"connection without from", std::string(kTwoReservoirsAndGate) + "connections: [{to: G1}]\n",
       {"invalid_argument", R"(YAML model issue: Missing key "from")"}},
      {"connection without to", std::string(kTwoReservoirsAndGate) + "connections: [{from: R1}]\n",
       {"invalid_argument", R"(YAML model issue: Missing key "to")"}},
      {"unknown to name", std::string(kTwoReservoirsAndGate) + "connections: [{from: R1, to: Gx}]\n",
       {"TarqYamlException",
        R"(Unable to find the object named "Gx" to connect to (from "R1"). Please check its spelling.)"}},
      {"unknown from name", std::string(kTwoReservoirsAndGate) + "connections: [{from: Rx, to: G1}]\n",
       {"TarqYamlException",
        R"(Unable to find the object named "Rx" to establish a connection from (to "G1"). Please check its )"
        "spelling."}},
      {"unknown names", std::string(kTwoReservoirsAndGate) + "connections: [{from: Rx, to: Gx}]\n",
       {"TarqYamlException",
        R"(Unable to find the objects named "Rx" and "Gx" to connect. Please check the spelling of both.)"}},
      {"ambiguous name", "model: {reservoir: {R1: {}}, plant: {R1: {}}, gate: {G1: {}}}\n"
                         "connections: [{from: R1, to: G1}]\n",
       {"TarqYamlException",
        "You cannot provide connections in short format in yaml when refering to non-unique object names. "
        "Ambiguous name: \"R1\""}},
      {"type given that does not hold the name",
       std::string(kTwoReservoirsAndGate) + "connections: [{from: R1, from_type: plant, to: G1}]\n",
       {"TarqCoreException", R"(Unknown object: "R1" (type "plant"))"}},
      {"order not an integer", std::string(kTwoReservoirsAndGate) + "connections: [{from: R1, to: G1, order: first}]\n",
       {"invalid_argument",
        "YAML model issue: Parsing error, in value of \"order\" should contain a whole number\nFound : \"first\""}},
      {"commands not a list", "commands: set timelimit 60\n",
       {"TarqYamlException", R"(The upper level of "commands" should be a "List")"}},
      {"command element a list", "commands: [set timelimit 60, [a, b]]\n",
       {"invalid_argument", "YAML model issue: Parsing error, in value of \"1\" should contain " +
                                kTextType + "\nFound : \"{ a, b }\""}},
      {"unknown command", "commands: [make coffee]\n", {"TarqCoreException", ""}},
  };
  for (const FaultCase& fault : cases) {
    // A new handle per case keeps one document from affecting the next. The old one is freed
    // first, since the tear-down sees just the last.
    TarqFree(lib);
    lib = TarqInit(true, true);
    const Outcome outcome = load(fault.document);
    EXPECT_EQ(outcome.kind, fault.expected.kind) << fault.what << ": " << outcome;
    // The syntax error and the unknown command leave the text empty, as their wording is not fixed
    // here.
    if (!fault.expected.text.empty()) {
      // The place is cut off before the comparison, so the table needs no line and column numbers;
      // that a place is there is checked separately below.
      EXPECT_EQ(without_place(outcome.text), fault.expected.text) << fault.what;
    }
    // Every fault of the document says where it stands (yaml-cpp's own name
    // their place in their own words); the document is empty in a few.
    const bool placed = TarqYamlValidation::HasPlace(outcome.text) || outcome.kind == "YAML::ParserException";
    // Documents without a colon, such as the empty text or a lone comment, hold no key whose place
    // could be named, so they are passed over.
    if (!fault.document.empty() && fault.document.find(':') != std::string::npos && fault.what != std::string("a list")) {
      EXPECT_TRUE(placed) << fault.what << ": " << outcome;
    }
  }
}

// A key given twice in one map is refused before anything is applied, with
// the key path and both places; the parser would keep one of the two.
TEST_F(YamlLoaderTest, RepeatedKeysAreRefusedWithTheirPathAndPlaceAndNothingIsApplied) {
  const std::vector<FaultCase> cases = {
      {"attribute given twice",
       std::string(kTime) + "model:\n  reservoir:\n    R1:\n      max_vol: 12\n      max_vol: 15\n",
       {"TarqYamlException",
        "YAML model issue: The key \"max_vol\" under \"model\"->\"reservoir\"->\"R1\" is given twice (line 6, "
        "column 7, and before at line 5, column 7); a map may hold each key once"}},
      {"second plant block",
       std::string(kTime) + "model:\n  plant:\n    P1: {outlet_line: 10}\n  reservoir: {R1: {}}\n"
                            "  plant:\n    P1: {main_loss: [0.001]}\n",
       {"TarqYamlException",
        "YAML model issue: The key \"plant\" under \"model\" is given twice (line 6, column 3, and before at "
        "line 3, column 3); a map may hold each key once"}},
      {"object given twice in a flow map", "model: {gate: {G1: {}, G2: {}, G1: {}}}\n",
       {"TarqYamlException",
        "YAML model issue: The key \"G1\" under \"model\"->\"gate\" is given twice (line 1, column 32, and "
        "before at line 1, column 16); a map may hold each key once"}},
      {"top-level section twice", "model: {}\nmodel: {gate: {G1: {}}}\n",
       {"TarqYamlException",
        "YAML model issue: The key \"model\" is given twice (line 2, column 1, and before at line 1, column 1); "
        "a map may hold each key once"}},
      {"key inside a list element twice",
       std::string(kTwoReservoirsAndGate) + "connections:\n  - {from: R1, to: G1, to: R2}\n",
       {"TarqYamlException",
        "YAML model issue: The key \"to\" under \"connections\"->\"0\" is given twice (line 3, column 24, and "
        "before at line 3, column 16); a map may hold each key once"}},
  };
  for (const FaultCase& fault : cases) {
    TarqFree(lib);
    lib = TarqInit(true, true);
    // Here the whole text is compared, places included, because both positions are part of the
    // message.
    EXPECT_EQ(load(fault.document), fault.expected) << fault.what;
    // A time text has 17 digits, as in "20240101000000000", and the eighteenth character is the
    // terminator.
    char start[18] = "";
    char end[18] = "";
    char unit[18] = "";
    // The time section of the first two cases is valid and stands before the repeated key, so an
    // axis here would mean that part of the document had been applied.
    EXPECT_FALSE(TarqGetTimeResolution(lib, start, end, unit)) << fault.what << ": the time axis stays unset";
    EXPECT_FALSE(defined("reservoir", "R1")) << fault.what;
    EXPECT_FALSE(defined("gate", "G1")) << fault.what;
  }
  // The same key in different maps, and a map named again through an alias,
  // are no repetition; aliases are checked once, however often they are named.
  std::string laughs = "anchors:\n  - &a0 {k: 1, l: 2}\n";
  // Each list names the one before it twice, so the last, a23, would unfold to 2 to the power of
  // 23, or 8,388,608, copies of the first map. A check that followed each alias afresh would have
  // to visit them all.
  for (int level = 1; level < 24; ++level) {
    laughs += "  - &a" + std::to_string(level) + " [*a" + std::to_string(level - 1) + ", *a" +
              std::to_string(level - 1) + "]\n";
  }
  // The check runs directly on the parsed node, with no handle and no load involved.
  EXPECT_EQ(outcome_of([&] { TarqYamlValidation::CheckNoRepeatedKeys(YAML::Load(laughs)); }).kind, "none");
  // "max_vol" stands in two sister maps, which is allowed: a key has to be unique only within its
  // own map.
  EXPECT_EQ(load(std::string(kTime) + "model: {reservoir: {R1: {max_vol: 12}, R2: {max_vol: 12}}}\n").kind, "none");
}

// The start text lacks the seconds that the other documents give. The message comes from the time
// parser, so the test looks only for the quoted text in it and not for the full wording.
TEST_F(YamlLoaderTest, UnreadableTimeTextPassesThroughFromTheTimeParser) {
  const Outcome outcome =
      load("time: {starttime: \"2024-01-01 00:00\", endtime: \"2024-01-02 00:00:00\", timeunit: hour}\n");
  EXPECT_EQ(outcome.kind, "invalid_argument");
  EXPECT_NE(outcome.text.find("2024-01-01 00:00"), std::string::npos) << outcome;
  char start[18] = "";
  char end[18] = "";
  char unit[18] = "";
  EXPECT_FALSE(TarqGetTimeResolution(lib, start, end, unit)) << "the time axis stays unset";
}

TEST_F(YamlLoaderTest, SectionsApplyInTheirFixedOrderWhateverTheirOrderInTheText) {
  // The commands read the model and the connections need the objects; the
  // series needs the time axis.
  const Outcome outcome = load(
      "commands: [set timelimit 77]\n"
      "connections: [{from: R1, to: G1}]\n"
      "model: {reservoir: {R1: {inflow: {\"2024-01-01 00:00:00\": 20}}}, gate: {G1: {}}}\n" +
      std::string(kTime));
  // The checks below are of use only after a successful load, so a failure stops here and prints
  // the outcome.
  ASSERT_EQ(outcome.kind, "none") << outcome;
  EXPECT_EQ(outputs("reservoir", "R1", "connection_standard"), std::vector<std::string>{"G1"});
  EXPECT_EQ(executed(), std::vector<std::string>{"set timelimit 77"});
  const int inflow = TarqGetAttributeIndex(lib, "reservoir", "inflow");
  // The inflow no longer counts as default, so the series was stored although the time section
  // comes last in the text.
  EXPECT_FALSE(TarqAttributeIsDefault(lib, index("reservoir", "R1"), inflow));
  // The command was not merely recorded: its effect shows in the settings.
  EXPECT_EQ(timelimit(), 77.0);
}

// A document is applied whole or not at all: a fault in its connections
// leaves the time axis, the objects and the connections before it unmade,
// and its commands unrun.
TEST_F(YamlLoaderTest, FailedLoadChangesNothing) {
  // The first connection is valid and the second names an object that does not exist. All that
  // comes before the fault would be good on its own, which is what makes the checks for leftovers
  // meaningful.
  const Outcome outcome = load(std::string(kTime) + kTwoReservoirsAndGate +
                               "connections: [{from: R1, to: G1}, {from: R2, to: nowhere}]\n"
                               "commands: [set timelimit 77]\n");
  ASSERT_EQ(outcome.kind, "TarqYamlException") << outcome;
  char start[18] = "";
  char end[18] = "";
  char unit[18] = "";
  EXPECT_FALSE(TarqGetTimeResolution(lib, start, end, unit));
  EXPECT_FALSE(defined("reservoir", "R2"));
  EXPECT_FALSE(defined("gate", "G1"));
  EXPECT_TRUE(executed().empty());
  // The command follows the faulty section, so its limit must not be in force.
  EXPECT_NE(timelimit(), 77.0);
  // Into a model that holds something already: it stays as it was.
  ASSERT_EQ(load(std::string(kTime) + kTwoReservoirsAndGate + "connections: [{from: R1, to: G1}]\n").kind, "none");
  // The written inputs serve as a snapshot of the model. Comparing the text before and after the
  // failed load covers objects, values, connections and the time axis at once.
  const std::string before = TarqYaml::EmitToString(lib, true, false, false, false, false);
  // A changed volume, a new reservoir and a good connection precede the unknown "G9", so there are
  // three changes that must not remain.
  EXPECT_EQ(load("model: {reservoir: {R1: {max_vol: 5}, R3: {}}}\nconnections: [{from: R2, to: G1}, {from: R3, to: G9}]\n")
                .kind,
            "TarqYamlException");
  EXPECT_EQ(TarqYaml::EmitToString(lib, true, false, false, false, false), before);
}

// The second point lies 6 hours and 30 seconds after the start, or 360.5 minutes, and is cut to
// offset 360.
TEST_F(YamlLoaderTest, ChangePointsAreMeasuredFromTheStartInTheNewUnit) {
  ASSERT_EQ(load("time:\n"
                 "  starttime: \"2024-01-01 00:00:00\"\n"
                 "  endtime: \"2024-01-02 00:00:00\"\n"
                 "  timeunit: minute\n"
                 "  timeresolution: {\"2024-01-01 00:00:00\": 15, \"2024-01-01 06:00:30\": 60}\n"),
            (Outcome{"none", ""}));
  int points = 0;
  // The number of points is asked for first because the two arrays for the next call must be sized
  // by it.
  ASSERT_TRUE(GetTimeResolutionDimensions(lib, nullptr, points));
  char start[18] = "";
  char end[18] = "";
  char unit[18] = "";
  std::vector<int> offsets(points);
  std::vector<double> lengths(points);
  ASSERT_TRUE(TarqGetTimeResolution(lib, start, end, unit, points, offsets.data(), lengths.data()));
  EXPECT_STREQ(unit, "minute");
  // At least the two given points must come back. More are accepted, which is why the loop below
  // judges each length by its offset and not by its position.
  ASSERT_GE(points, 2);
  EXPECT_EQ(offsets[0], 0);
  EXPECT_EQ(lengths[0], 15.0);
  // Steps are 15 minutes long up to 6 hours (30 seconds are truncated away).
  for (int i = 0; i < points; ++i) {
    EXPECT_EQ(lengths[i], offsets[i] < 360 ? 15.0 : 60.0) << "at " << offsets[i];
  }
  // Offset 360 itself must be among the points; otherwise the loop could pass without showing
  // where the change takes place.
  EXPECT_NE(std::find(offsets.begin(), offsets.end(), 360), offsets.end());
}

// The text lists S3, Sb, S1 and Sa ahead of the reservoir. Expected is the reservoir first, then
// Sa and Sb with id 2, then S3 with id 3. S1 exists already in the handle, so it may come without
// an id.
TEST_F(YamlLoaderTest, NewScenariosComeLastInAscendingIdThenName) {
  ASSERT_EQ(load("model:\n"
                 "  scenario: {S3: {scenario_id: 3}, Sb: {scenario_id: 2}, S1: {}, Sa: {scenario_id: 2}}\n"
                 "  reservoir: {R1: {}}\n"),
            (Outcome{"none", ""}));
  // Object indices rise in the order of creation, so comparing them shows the order in which the
  // loader added the objects.
  const int reservoir = index("reservoir", "R1");
  const int sa = index("scenario", "Sa");
  const int sb = index("scenario", "Sb");
  const int s3 = index("scenario", "S3");
  EXPECT_LT(reservoir, sa) << "scenarios after every other new object";
  EXPECT_LT(sa, sb) << "equal ids in byte order of their names";
  EXPECT_LT(sb, s3);
}

// "R1" exists and is used again, the settings object exists from the start, and "extra" belongs to
// a type for which the loader creates nothing here. The load still succeeds, with "extra" passed
// over in silence.
TEST_F(YamlLoaderTest, ExistingObjectsAreReusedAndNonInputTypesNotCreated) {
  const int existing = TarqAddObject(lib, "reservoir", "R1");
  const int count = TarqGetObjectCount(lib);
  ASSERT_EQ(load("model:\n"
                 "  reservoir: {R1: {max_vol: 12}}\n"
                 "  objective: {extra: {}}\n"
                 "  global_settings: {global_settings: {timelimit: 60}}\n"),
            (Outcome{"none", ""}));
  // Neither a second "R1" nor the objective "extra" may raise the count.
  EXPECT_EQ(TarqGetObjectCount(lib), count) << "nothing created";
  double max_vol = 0;
  // Reading through the index taken before the load proves that the value reached the existing
  // object.
  ASSERT_TRUE(TarqGetDoubleAttribute(lib, existing, TarqGetAttributeIndex(lib, "reservoir", "max_vol"), max_vol));
  EXPECT_EQ(max_vol, 12.0);
  EXPECT_EQ(timelimit(), 60.0);
}

// The same document is loaded twice with only the online mode changed in between, so the mode
// alone explains why the object appears the second time.
TEST_F(YamlLoaderTest, OnlineOptimizationCreatesObjectsOfNonInputTypes) {
  const std::string document = "model: {unit_combination: {UC1: {}}}\n";
  ASSERT_EQ(load(document), (Outcome{"none", ""}));
  EXPECT_FALSE(defined("unit_combination", "UC1"));
  ASSERT_TRUE(TarqExecuteCommand(lib, "activate online_optimization /on"));
  ASSERT_EQ(load(document), (Outcome{"none", ""}));
  EXPECT_TRUE(defined("unit_combination", "UC1"));
}

// The two UTF-8 bytes C3 A5 in the document become the single Latin-1 byte E5 in the stored name,
// and the object must be looked up under that. The empty list of connections is accepted as well.
TEST_F(YamlLoaderTest, ObjectNamesAreConvertedFromUtf8) {
  ASSERT_EQ(load("model: {reservoir: {\"Bl\xC3\xA5vann\": {}}}\n"
                 "connections: []\n"),
            (Outcome{"none", ""}));
  EXPECT_TRUE(defined("reservoir", "Bl\xE5vann"));
}

// G2 has no order and comes first. G3 and G4 share order 1 and keep their order in the text, and
// G1 with order 2 comes last although it is written first.
TEST_F(YamlLoaderTest, OrderedConnectionsComeAfterTheOthersInAscendingOrder) {
  ASSERT_EQ(load("model: {reservoir: {R: {}}, gate: {G1: {}, G2: {}, G3: {}, G4: {}}}\n"
                 "connections:\n"
                 "  - {from: R, to: G1, order: 2}\n"
                 "  - {from: R, to: G2}\n"
                 "  - {from: R, to: G3, order: 1}\n"
                 "  - {from: R, to: G4, order: 1}\n"),
            (Outcome{"none", ""}));
  EXPECT_EQ(outputs("reservoir", "R", "connection_standard"), (std::vector<std::string>{"G2", "G3", "G4", "G1"}));
}

// The type may be given in its short or its full form: "spill" ends up as connection_spill. Each
// gate is looked for under the relation it should have.
TEST_F(YamlLoaderTest, ConnectionTypeCountsOnlyFromReservoirToGate) {
  ASSERT_EQ(load("model: {reservoir: {R: {}, Down: {}}, gate: {Spill: {}, Pass: {}}}\n"
                 "connections:\n"
                 "  - {from: R, to: Spill, connection_type: spill}\n"
                 "  - {from: R, to: Pass, connection_type: connection_bypass}\n"
                 "  - {from: Spill, to: Down, connection_type: connection_standard}\n"),
            (Outcome{"none", ""}));
  EXPECT_EQ(outputs("reservoir", "R", "connection_spill"), std::vector<std::string>{"Spill"});
  EXPECT_EQ(outputs("reservoir", "R", "connection_bypass"), std::vector<std::string>{"Pass"});
  EXPECT_EQ(outputs("gate", "Spill", "connection_standard"), std::vector<std::string>{"Down"});
  EXPECT_TRUE(outputs("gate", "Spill", "connection_bypass").empty());
  // A text that names no connection and a key that no entry has are
  // refused, naming the entry's place.
  const std::string objects = "model: {reservoir: {R: {}, Down: {}}, gate: {Spill: {}}}\n";
  // Each pair holds one connection entry and the message it must give, without the place.
  const std::vector<std::pair<std::string, std::string>> refused_entries = {
      {"{from: R, to: Spill, connection_type: spil}",
       "YAML model issue: The connection_type \"spil\" of the connection from \"R\" to \"Spill\" names no "
       "connection; it is one of { connection_standard, connection_spill, connection_bypass, spill, bypass }"},
      {"{from: Spill, to: Down, unknown_key: 1}", "Found unexpected keys: { unknown_key }"},
  };
  for (const auto& [entry, text] : refused_entries) {
    TarqFree(lib);
    lib = TarqInit(true, true);
    const Outcome outcome = load(objects + "connections:\n  - " + entry + "\n");
    EXPECT_EQ(outcome.text, text + " (line 3, column 5)") << entry;
  }
}

// The name "Twin" belongs to a reservoir and a plant, which without a type would be refused as
// ambiguous. Giving the type at the end concerned is enough; the gate's name is unique and needs
// none.
TEST_F(YamlLoaderTest, SharedNamesConnectByTheGivenType) {
  ASSERT_EQ(load("model: {reservoir: {Twin: {}}, plant: {Twin: {}}, gate: {G: {}}}\n"
                 "connections:\n"
                 "  - {from: Twin, from_type: reservoir, to: G}\n"
                 "  - {from: G, to: Twin, to_type: reservoir, order: 0}\n"),
            (Outcome{"none", ""}));
  EXPECT_EQ(outputs("reservoir", "Twin", "connection_standard"), std::vector<std::string>{"G"});
  // The plant of the same name must not have received the connection instead.
  EXPECT_TRUE(outputs("plant", "Twin", "connection_standard").empty());
}

// Unlike a faulty entry, a connection that the model itself turns down does not end the load, so
// the outcome is "none" and the two good connections are made.
TEST_F(YamlLoaderTest, RefusedConnectionIsLeftOutAndTheLoadGoesOn) {
  // An illegal pair, then a legal one, the water path back the other way
  // (a connection of its own), and the first path again: each refusal is
  // reported by its own message.
  ASSERT_EQ(load("model: {reservoir: {R: {}}, gate: {G: {}}, generator: {Gen: {}}}\n"
                 "connections:\n"
                 "  - {from: Gen, to: R}\n"
                 "  - {from: R, to: G}\n"
                 "  - {from: G, to: R}\n"
                 "  - {from: R, to: G, order: 1}\n"),
            (Outcome{"none", ""}));
  EXPECT_TRUE(outputs("generator", "Gen", "connection_standard").empty());
  // The gate is listed once although the path to it is given twice.
  EXPECT_EQ(outputs("reservoir", "R", "connection_standard"), std::vector<std::string>{"G"});
  EXPECT_EQ(outputs("gate", "G", "connection_standard"), std::vector<std::string>{"R"});
  // Two entries are turned down, the illegal pair and the repeated path, and each of the two
  // message codes is counted once.
  EXPECT_EQ(TarqGetMessageCallCount(lib, 3536), 1);
  EXPECT_EQ(TarqGetMessageCallCount(lib, 3336), 1);
}

// With commands skipped even "commands: 5" passes, which is otherwise refused for not being a
// list. The model section beside it is still applied.
TEST_F(YamlLoaderTest, SkippedCommandsAreNeitherExaminedNorRun) {
  EXPECT_EQ(load("model: {reservoir: {R1: {}}}\ncommands: 5\n", true), (Outcome{"none", ""}));
  EXPECT_TRUE(defined("reservoir", "R1"));
  // A well-formed list is not run either, as the empty record of executed commands shows.
  EXPECT_EQ(load("commands: [set timelimit 77]\n", true), (Outcome{"none", ""}));
  EXPECT_TRUE(executed().empty());
  EXPECT_EQ(load("commands: [set timelimit 77, \"SET MIPGAP 0.5\"]\n"), (Outcome{"none", ""}));
  // The command written in capitals is recorded in small letters.
  EXPECT_EQ(executed(), (std::vector<std::string>{"set timelimit 77", "set mipgap 0.5"}));
}

// The text ends at its first NUL; a text of several documents is refused,
// since only the first would be read.
TEST_F(YamlLoaderTest, TextEndsAtItsFirstNulAndASecondDocumentIsRefused) {
  // The length must be passed, because building the string from the literal alone would stop at
  // the NUL. The first document is 29 characters long and the NUL is the thirtieth, so text of the
  // second is really handed to the loader.
  const std::string with_nul("model: {reservoir: {R1: {}}}\n\0model: {reservoir: {R2: {}}}\n", 58);
  EXPECT_EQ(load(with_nul), (Outcome{"none", ""}));
  // The refusal covers the first document too: neither R3 nor R4 exists afterwards, so the search
  // for a second document happens before anything is applied.
  EXPECT_EQ(load("model: {reservoir: {R3: {}}}\n---\nmodel: {reservoir: {R4: {}}}\n"),
            (Outcome{"TarqYamlException",
                     "YAML model issue: The text holds a second document after a document marker (\"---\" or "
                     "\"...\") (line 3, column 1): a model is one document, and the second would not be read"}));
  // R1 comes from the text before the NUL, loaded in the first call.
  EXPECT_TRUE(defined("reservoir", "R1"));
  EXPECT_FALSE(defined("reservoir", "R2"));
  EXPECT_FALSE(defined("reservoir", "R3"));
  EXPECT_FALSE(defined("reservoir", "R4"));
  // A marker before the document, comments after its end and an empty
  // document after it are no second document.
  EXPECT_EQ(load("%YAML 1.2\n---\nmodel: {reservoir: {R5: {}}}\n...\n# the end\n---\n"), (Outcome{"none", ""}));
  EXPECT_TRUE(defined("reservoir", "R5"));
}

TEST_F(YamlLoaderTest, LoadFromFileReadsTheFileAndReportsOneItCannotRead) {
  tarq_test::write_file("model.yaml", "model: {reservoir: {R1: {}}}\n");
  EXPECT_EQ(outcome_of([&] { TarqYaml::LoadFromFile(lib, "model.yaml", false); }), (Outcome{"none", ""}));
  EXPECT_TRUE(defined("reservoir", "R1"));

  // A missing file, a folder, a file whose read fails once it is open (the
  // process's own memory file), a device without end and a pipe without a
  // writer are all files the loader cannot read; none of them holds the load.
  std::filesystem::create_directory("folder.yaml");
  // This link and the next give the two special files an ordinary name, so the loader has to judge
  // what the name leads to and not how it looks.
  std::filesystem::create_symlink("/proc/self/mem", "own_memory.yaml");
  std::filesystem::create_symlink("/dev/zero", "zero.yaml");
  // Opening a pipe for reading normally waits until a writer appears, and here none ever does, so
  // a loader that simply opened it would hang the test.
  ASSERT_EQ(::mkfifo("pipe.yaml", 0600), 0);
  // Each is refused with the reason, and nothing is printed beside it.
  const int count = TarqGetObjectCount(lib);
  // Each path stands with the reason that must close its message. The device is tried through the
  // link and directly, with the same result.
  const std::pair<const char*, const char*> cases[] = {
      {"missing.yaml", "it does not exist"},       {"folder.yaml", "it is a folder"},
      {"own_memory.yaml", "it cannot be read"},     {"zero.yaml", "it is not a regular file"},
      {"/dev/zero", "it is not a regular file"},    {"pipe.yaml", "it is not a regular file"},
  };
  for (const auto& [file, reason] : cases) {
    const char* path = file;  // a lambda may not capture a structured binding before C++20's clang 16
    // Output is captured afresh for each path and must be collected before the next round begins a
    // new capture.
    testing::internal::CaptureStdout();
    const Outcome unreadable = outcome_of([&] { TarqYaml::LoadFromFile(lib, path, false); });
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << path;
    EXPECT_EQ(unreadable, (Outcome{"TarqYamlException", "Could not read the YAML file \"" + std::string(path) +
                                                             "\": " + reason}));
  }
  // No failed read may have added an object; the count was taken after the good load above.
  EXPECT_EQ(TarqGetObjectCount(lib), count);
}

// The command that reads the file is recorded before the commands inside it. The capital letter of
// the file name is kept in the record.
TEST_F(YamlLoaderTest, ReadYamlLoadsTheFileWithItsCommands) {
  tarq_test::write_file("Model.yaml", "model: {reservoir: {R1: {}}}\ncommands: [set timelimit 77]\n");
  EXPECT_TRUE(TarqExecuteCommand(lib, "read yaml Model.yaml"));
  EXPECT_TRUE(defined("reservoir", "R1"));
  EXPECT_EQ(executed(), (std::vector<std::string>{"read yaml Model.yaml", "set timelimit 77"}));
}

// "read yaml" reports a file it cannot read, or a document it refuses, as
// numbered error 3540 and fails; the model stays as it was.
TEST_F(YamlLoaderTest, ReadYamlRefusesAMissingFileOrName) {
  const int count = TarqGetObjectCount(lib);
  // The helper also checks that the command returned false, so each of these lines tests both the
  // failure and its message.
  EXPECT_EQ(refused("read yaml missing.yaml"), R"(Could not read the YAML file "missing.yaml": it does not exist)");
  std::filesystem::create_directory("folder.yaml");
  EXPECT_EQ(refused("read yaml folder.yaml"), R"(Could not read the YAML file "folder.yaml": it is a folder)");
  // A file that opens but fails to read (the process's own memory file
  // answers every read at offset 0 with an input/output error).
  std::filesystem::create_symlink("/proc/self/mem", "memory.yaml");
  EXPECT_EQ(refused("read yaml memory.yaml"), R"(Could not read the YAML file "memory.yaml": it cannot be read)");
  // Devices and pipes never end or wait for a writer: refused before they
  // are opened. (A word beginning with '/' is an option, so the device is
  // named through a link.)
  std::filesystem::create_symlink("/dev/zero", "read_zero.yaml");
  // The pipe has no writer, so the test would hang here if the command tried to open it.
  ASSERT_EQ(::mkfifo("read_pipe.yaml", 0600), 0);
  for (const char* path : {"read_zero.yaml", "read_pipe.yaml"}) {
    EXPECT_EQ(refused("read yaml " + std::string(path)),
              "Could not read the YAML file \"" + std::string(path) + "\": it is not a regular file");
  }
  // Without a file name the command itself is at fault, but it is reported under the same number.
  EXPECT_EQ(refused("read yaml"), R"(The command "read yaml" needs the name of a YAML file)");
  EXPECT_EQ(TarqGetObjectCount(lib), count);
}

// A document whose commands read it again: the inner "read yaml" is refused
// (3540), and the outer one fails with its command, its document applied.
TEST_F(YamlLoaderTest, DocumentThatReadsItselfIsRefused) {
  // The inner command writes the path as "./self.yaml" while the outer one says "self.yaml". The
  // repetition must be found all the same, so comparing the two spellings would not be enough.
  tarq_test::write_file("self.yaml", "model: {reservoir: {R1: {}}}\ncommands: [read yaml ./self.yaml]\n");
  // The message quotes the path as the inner command wrote it.
  EXPECT_EQ(refused("read yaml self.yaml"),
            "The YAML file \"./self.yaml\" is already being loaded: a document may not read itself through its "
            "commands");
  // The model section is applied before the commands run, so R1 stays although the outer command
  // fails.
  EXPECT_TRUE(defined("reservoir", "R1"));
  // The guard is released: the file can be read again, and a chain of
  // different files is fine.
  tarq_test::write_file("first.yaml", "commands: [read yaml second.yaml]\n");
  // The second file ends the chain: it has a model and no commands.
  tarq_test::write_file("second.yaml", "model: {reservoir: {R2: {}}}\n");
  // This would fail if the refused load had left its mark behind on the handle.
  EXPECT_TRUE(TarqExecuteCommand(lib, "read yaml first.yaml"));
  EXPECT_TRUE(defined("reservoir", "R2"));
}

// Each file reads the next one through its commands, so every document is still loading while the
// following one begins.
TEST_F(YamlLoaderTest, ChainOfDocumentsHasABoundedDepth) {
  // One file more than the limit. The expected text puts the limit at 16, so chain0 to chain16 are
  // 17 documents and the last of them is one too many.
  const int files = TarqYaml::kMaxDocumentNesting + 1;
  for (int i = 0; i < files; ++i) {
    tarq_test::write_file("chain" + std::to_string(i) + ".yaml",
                          "commands: [read yaml chain" + std::to_string(i + 1) + ".yaml]\n");
  }
  // The end of the chain holds the only model, so the object "End" shows whether the chain got
  // that far.
  tarq_test::write_file("chain" + std::to_string(files) + ".yaml", "model: {reservoir: {End: {}}}\n");
  EXPECT_EQ(refused("read yaml chain0.yaml"),
            "YAML documents nest too deep: more than 16 documents loading at once through the commands of their "
            "documents");
  // The chain was stopped before its last file, so the object must be missing.
  EXPECT_FALSE(defined("reservoir", "End"));
  // A chain of two documents, far below the limit. It succeeds only if the failed chain has given
  // back all the levels it had counted.
  tarq_test::write_file("short.yaml", "commands: [read yaml chain" + std::to_string(files) + ".yaml]\n");
  EXPECT_TRUE(TarqExecuteCommand(lib, "read yaml short.yaml")) << "the depth count is released";
  EXPECT_TRUE(defined("reservoir", "End"));
}

}  // namespace
