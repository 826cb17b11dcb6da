// Series blocks read straight from the text: a document loads to the same
// model, the same message and the same partial model whether its blocks are
// read from the text or through yaml-cpp's tree, and only blocks of the
// writer's exact form are read from the text.
#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <chrono>
#include <exception>
#include <optional>
#include <string>
#include <typeinfo>

#include "formats/yaml/yaml_loader.h"
#include "core/time/time_detail.h"
#include "formats/yaml/yaml_series_scan.h"
#include "formats/yaml/yaml_written_time.h"
#include "include/tarq_lib_interface.h"
#include "include/tarq_yaml.h"

namespace yaml_series_scan_test {

// What a load leaves: the fault's type and text (empty without one) and the
// model the handle writes afterwards.
struct LoadOutcome {
  std::string fault;
  std::string model;
};

template <typename Load>
LoadOutcome outcome_of(const Load& load) {
  // Every load gets a fresh handle, so nothing from one way of reading can reach the other's
  // model.
  TarqSystem* lib = TarqInit(true, true);
  LoadOutcome outcome;
  try {
    load(lib);
  } catch (const std::exception& e) {
    // The exception's type is part of the text, so the same words thrown as another class count as
    // a difference.
    outcome.fault = std::string(typeid(e).name()) + ": " + e.what();
  }
  // Stands after the try block so that it also runs when the load failed: what was set before the
  // fault is then compared too.
  outcome.model = TarqYaml::EmitToString(lib, false, false, false, false, false);
  TarqFree(lib);
  return outcome;
}

// Whether the loader reads blocks of the text from the text.
bool read_from_text(const std::string& text) {
  TarqSystem* lib = TarqInit(true, true);
  // Only the presence of a result matters here. An empty optional means that the document as a
  // whole is left to the tree.
  const bool read = TarqYaml::SeriesScan::Read(lib, text).has_value();
  TarqFree(lib);
  return read;
}

// One day in hourly steps, put before every layout. It ends inside the time section, so a layout
// that begins with two spaces, such as the one with timeresolution, carries that section on.
constexpr const char* kTime =
    "time:\n  starttime: 2024-01-01 00:00:00\n  endtime: 2024-01-02 00:00:00\n  timeunit: hour\n";
// Indented to follow a "model:" line directly. The ids 1 and 2 are the ones the scenario table
// headers name.
constexpr const char* kScenarios = "  scenario:\n    S1:\n      scenario_id: 1\n    S2:\n      scenario_id: 2\n";

struct Layout {
  const char* name;
  std::string model;  // the text after the time section
  // What read_from_text must return, not whether the load succeeds: "object given twice after a
  // block" is listed among the faults and still expects true.
  bool from_text;
};

// Three hourly points, the last one .nan, each line ending in a line break. The caller chooses the
// indent, so the same series can stand at different depths.
std::string series(const char* indent) {
  const std::string i(indent);
  return i + "2024-01-01 00:00:00: 1.5\n" + i + "2024-01-01 01:00:00: -2\n" + i + "2024-01-01 02:00:00: .nan\n";
}

// Flow maps, comments at a block, anchors, quoted time keys, carriage returns and keys that do not
// rise are expected to send the document to the tree. Deeper indents, blank lines, a missing final
// line break and a literal text that merely looks like a series are not. The round trip test picks
// entries 0 and 2 by position, so new layouts belong after them.
const Layout kLayouts[] = {
    {"writer's layout", "model:\n  reservoir:\n    R1:\n      inflow:\n" + series("        ") + "      max_vol: 5\n",
     true},
    {"deeper entries, blank lines, no line end at the end",
     "model:\n  reservoir:\n    R1:\n      max_vol: 5\n      inflow:\n" + series("            ") + "\n\n" +
         "    R2:\n      inflow:\n        2024-01-01 00:00:00: 3",
     true},
    {"scenario table",
     std::string("model:\n") + kScenarios +
         "  reservoir:\n    R1:\n      inflow:\n        \"         Scenario #\": \"   1   2\"\n"
         "        2024-01-01 00:00:00: \"  10  20\"\n        2024-01-01 03:00:00: \"  11  21\"\n",
     true},
    {"block followed by the sections after the model",
     "model:\n  reservoir:\n    R1:\n      inflow:\n" + series("        ") +
         "connections:\n  - from: R1\n    to: R1\n    from_type: reservoir\n    to_type: reservoir\n",
     true},
    {"flow map", "model: {reservoir: {R1: {inflow: {2024-01-01 00:00:00: 1.5, 2024-01-01 01:00:00: 2}}}}\n", false},
    {"flow map over lines",
     "model:\n  reservoir: {R1: {\n    inflow:\n      2024-01-01 00:00:00: 1.5\n    }}\n", false},
    {"comment in the block",
     "model:\n  reservoir:\n    R1:\n      inflow:\n        2024-01-01 00:00:00: 1\n        # more\n"
     "        2024-01-01 01:00:00: 2\n",
     false},
    {"comment after the block, then more entries",
     "model:\n  reservoir:\n    R1:\n      inflow:\n        2024-01-01 00:00:00: 1\n# note\n"
     "        2024-01-01 01:00:00: 2\n",
     false},
    {"comment after a value", "model:\n  reservoir:\n    R1:\n      inflow:\n        2024-01-01 00:00:00: 1 # one\n",
     false},
    {"quoted keys, single-quoted values",
     "model:\n  reservoir:\n    R1:\n      inflow:\n        \"2024-01-01 00:00:00\": '1'\n", false},
    {"anchor and alias",
     "model:\n  reservoir:\n    R1: &r\n      inflow:\n" + series("        ") + "    R2: *r\n", false},
    {"anchored series", "model:\n  reservoir:\n    R1:\n      inflow: &s\n" + series("        ") +
                            "    R2:\n      inflow: *s\n",
     false},
    {"Windows line ends",
     "model:\r\n  reservoir:\r\n    R1:\r\n      inflow:\r\n        2024-01-01 00:00:00: 1\r\n", false},
    {"series-like time resolution, series in the model",
     "  timeresolution:\n    2024-01-01 00:00:00: 1\n    2024-01-01 12:00:00: 2\nmodel:\n  reservoir:\n    R1:\n"
     "      inflow:\n" + series("        "),
     true},
    {"series inside a literal text",
     "model:\n  reservoir:\n    R1:\n      inflow:\n" + series("        ") +
         "commands: |\n  inflow:\n    2024-01-01 00:00:00: 1\n",
     true},
    {"placeholder word in the document",
     "model:\n  reservoir:\n    TarqSeriesText0:\n      inflow:\n" + series("        "), false},
    // Faults: the same message and the same partial model either way.
    {"keys out of order",
     "model:\n  reservoir:\n    R1:\n      inflow:\n        2024-01-01 01:00:00: 1\n"
     "        2024-01-01 00:00:00: 2\n",
     false},
    {"key given twice",
     "model:\n  reservoir:\n    R1:\n      inflow:\n        2024-01-01 00:00:00: 1\n"
     "        2024-01-01 00:00:00: 2\n",
     false},
    {"series on a number attribute", "model:\n  reservoir:\n    R1:\n      max_vol:\n" + series("        "), false},
    {"series on an unknown attribute", "model:\n  reservoir:\n    R1:\n      inflow_x:\n" + series("        "), false},
    {"unreadable value", "model:\n  reservoir:\n    R1:\n      inflow:\n        2024-01-01 00:00:00: 1.5x\n", false},
    {"unclosed flow list after a block",
     "model:\n  reservoir:\n    R1:\n      inflow:\n" + series("        ") + "connections: [\n", false},
    {"object given twice after a block",
     "model:\n  reservoir:\n    R1:\n      inflow:\n" + series("        ") + "    R1:\n      max_vol: 3\n", true},
    {"time between steps",
     "model:\n  reservoir:\n    R0:\n      max_vol: 7\n    R1:\n      inflow:\n"
     "        2024-01-01 00:00:00: 1\n        2024-01-01 00:30:00: 2\n",
     true},
    {"no such date: not a series map, passed over",
     "model:\n  reservoir:\n    R1:\n      inflow:\n        2024-13-01 00:00:00: 1\n", true},
    {"scenario header naming no scenario",
     std::string("model:\n") + kScenarios +
         "  reservoir:\n    R1:\n      inflow:\n        \"         Scenario #\": \"   \"\n"
         "        2024-01-01 00:00:00: \"  10  20\"\n",
     true},
    {"row with a column missing",
     std::string("model:\n") + kScenarios +
         "  reservoir:\n    R0:\n      inflow:\n" + series("        ") +
         "    R1:\n      inflow:\n        \"         Scenario #\": \"   1   2\"\n"
         "        2024-01-01 00:00:00: \"  10  20\"\n        2024-01-01 01:00:00: \"  10\"\n",
     true},
};

TEST(YamlSeriesScanTest, EveryLayoutLoadsAsThroughTheTreeAlone) {
  for (const Layout& layout : kLayouts) {
    // Adds the layout's name to each failure in this pass of the loop.
    SCOPED_TRACE(layout.name);
    const std::string text = kTime + layout.model;
    // Without this check a layout that quietly fell back to the tree would compare the tree with
    // itself and still pass.
    EXPECT_EQ(read_from_text(text), layout.from_text);
    const LoadOutcome fast = outcome_of([&](TarqSystem* lib) { TarqYaml::LoadFromString(lib, text, true); });
    // YAML::Load runs inside the lambda, so a syntax error such as the unclosed flow list is
    // thrown within outcome_of's try block and recorded as a fault.
    const LoadOutcome tree =
        outcome_of([&](TarqSystem* lib) { TarqYaml::LoadDocument(lib, YAML::Load(text), true); });
    EXPECT_EQ(fast.fault, tree.fault);
    EXPECT_EQ(fast.model, tree.model);
  }
}

// The model the writer writes comes back through the text reader whole: a
// series, a scenario table, a compressed series.
TEST(YamlSeriesScanTest, WrittenModelsComeBackThroughTheText) {
  TarqSystem* lib = TarqInit(true, true);
  // Both documents go into one handle, the second load on top of what the first one left.
  for (const Layout& layout : {kLayouts[0], kLayouts[2]}) TarqYaml::LoadFromString(lib, kTime + layout.model, true);
  // The step from 2 to 5 leaves a gap between given points, and the values start with 4 twice, so
  // the compressed pass has a repeat. 1e-300 and 0.1 + 0.2 would show lost digits.
  const int offsets[] = {0, 1, 2, 5, 6};
  const double values[] = {4, 4, 1e-300, -1.5e40, 0.1 + 0.2};
  const double* rows[] = {values};
  const int r3 = TarqAddObject(lib, "reservoir", "R3");
  ASSERT_TRUE(TarqSetTxyAttribute(lib, r3, TarqGetAttributeIndex(lib, "reservoir", "inflow"), "20240101", 5, 1,
                                  offsets, rows));
  for (const bool compress : {false, true}) {
    // compress is the third flag. The same value is used when the reloaded model is written, since
    // the two texts are compared as a whole.
    const std::string written = TarqYaml::EmitToString(lib, false, false, compress, false, false);
    // Ensures that the round trip below really uses the text reader, and stops before the load if
    // the writer's form is no longer recognised.
    ASSERT_TRUE(read_from_text(written)) << written;
    TarqSystem* again = TarqInit(true, true);
    TarqYaml::LoadFromString(again, written, true);
    // Comparing written text with written text covers the whole model: a value lost or altered in
    // loading makes the second text differ.
    EXPECT_EQ(TarqYaml::EmitToString(again, false, false, compress, false, false), written);
    TarqFree(again);
  }
  TarqFree(lib);
}

}  // namespace yaml_series_scan_test

namespace yaml_series_scan_test {

// A time read without the parser is the time the parser reads; a text
// whose fields leave their ranges is left to the parser.
TEST(YamlSeriesScanTest, WrittenTimesReadAsTheParserReadsThem) {
  const auto parsed = [](const std::string& text) { return TarqTimeDetail::parse_yaml_timeformat(text); };
  // Edges of the accepted range: 2024 is a leap year, 2000 is one because 400 divides it, and 1000
  // and 9999 are the first and last years with four digits and no leading zero.
  for (const char* text : {"2024-02-29 23:59:59", "2000-02-29 00:00:00", "2023-12-31 23:00:00", "1000-01-01 00:00:00",
                           "9999-12-31 23:59:59"}) {
    const auto written = TarqYaml::WrittenYamlTime(text);
    // Checked with ASSERT because the next line reads the optional's value.
    ASSERT_TRUE(written.has_value()) << text;
    EXPECT_EQ(*written, parsed(text)) << text;
  }
  // Each text breaks one rule. 2023 is no leap year, 2100 is none because 100 divides it and 400
  // does not, and April has 30 days. Then come month and day zero, hour 24, minute and second 60,
  // a year below 1000, a fraction, a one-digit month, a T as separator and a letter in the
  // seconds.
  for (const char* text : {"2023-02-29 00:00:00", "2100-02-29 00:00:00", "2024-04-31 00:00:00", "2024-00-10 00:00:00",
                           "2024-01-00 00:00:00", "2024-01-01 24:00:00", "2024-01-01 00:60:00", "2024-01-01 00:00:60",
                           "0999-01-01 00:00:00", "2024-01-01 00:00:00.250", "2024-1-01 00:00:00", "2024-01-01T00:00:00",
                           "2024-01-01 00:00:0x"}) {
    EXPECT_FALSE(TarqYaml::WrittenYamlTime(text).has_value()) << text;
  }
  // Every hour of a common and a leap year.
  TarqTimeDetail::TimePoint time = parsed("2023-01-01 00:00:00");
  // 17544 is (365 + 366) * 24, so the loop runs from 2023-01-01 00:00 to 2024-12-31 23:00 and
  // crosses every month end, 29 February 2024 included.
  for (int hour = 0; hour < 17544; ++hour, time += std::chrono::hours{1}) {
    const std::string text = TarqTimeDetail::to_yaml_timeformat(time);
    const auto written = TarqYaml::WrittenYamlTime(text);
    ASSERT_TRUE(written.has_value()) << text;
    // ASSERT ends the test at the first wrong hour, where EXPECT could report thousands of lines
    // for one cause.
    ASSERT_EQ(*written, parsed(text)) << text;
  }
}

}  // namespace yaml_series_scan_test
