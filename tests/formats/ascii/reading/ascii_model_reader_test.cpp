// The ASCII model reader as a whole: a small model read from a file and as
// host text, errors located by file and line, the frame of keyword lines
// (quoted names, SIZE, /DATA, CONNECT and its retry, unknown keywords), and
// a section key that ends the read.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <fmt/core.h>

#include "core/connections/object_tables.h"
#include "core/settings/global_settings.h"
#include "core/values/time_series.h"
#include "core/values/xyn.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/reservoir/reservoir.h"
#include "tests/formats/ascii/ascii_test_support.h"

namespace {

std::string fixture(const char* name) { return tarq_test::read_file(std::string(TARQ_FIXTURE_DIR) + "/ascii/" + name); }

class AsciiModel : public AsciiReaderTest {
 protected:
  void expect_small_model() {
    ASSERT_NE(sys()->time_resolution, nullptr);
    EXPECT_EQ(sys()->time_resolution->step_count, 24);
    EXPECT_EQ(sys()->settings->volume_ramp_penalty_cost, 50.0);
    EXPECT_EQ(sys()->settings->level_ramp_penalty_cost, 50.0);
    ASSERT_TRUE(object("reservoir", "Lake"));
    EXPECT_EQ(double_value("reservoir", "Lake", "max_vol"), 120.5);
    auto* lake = dynamic_cast<tarq_reservoir*>(TARQ_find_object(sys(), "Lake", HKW_RESERVOIR)->object);
    ASSERT_NE(lake->inflow, nullptr);
    // Hold-previous from each point; the series is not periodic, so the
    // value holds up to its last point.
    for (int t = 0; t <= 6; ++t) EXPECT_EQ(lake->inflow->get_value(t, 0), t < 6 ? 10.0 : 20.0) << "step " << t;
    EXPECT_EQ(lake->start_head, 95.5);
    EXPECT_EQ(lake->startres_unit, "METER");
    EXPECT_EQ(double_value("generator", "P_G1", "p_max"), 50.0);
    auto* plant = dynamic_cast<tarq_plant*>(TARQ_find_object(sys(), "P", HKW_PLANT)->object);
    ASSERT_EQ(plant->generators.size(), 1u);
    EXPECT_EQ(plant->generators[0]->name, "P_G1");
    EXPECT_TRUE(printed(1241).empty()) << "objects named by attribute lines are made silently";
  }
};

TEST_F(AsciiModel, ReadModelCommandReadsTheSmallModel) {
  write_model("m1.ascii", fixture("m1.ascii"));
  EXPECT_TRUE(TarqExecuteCommand(lib, "read model m1"));
  EXPECT_EQ(sys()->model_read_ok, 1);
  EXPECT_EQ(printed(1000), std::vector<std::string>{"Reading data file m1.ascii\n"});
  expect_small_model();
}

TEST_F(AsciiModel, HostTextGivesTheSameModel) {
  EXPECT_TRUE(read_text(fixture("m1.ascii")));
  expect_small_model();
  EXPECT_EQ(sys()->model_text, "");
}

TEST_F(AsciiModel, ErrorsAreLocatedByFileAndLineAndTheReadStopsAtAnUndefinedObject) {
  write_model("bad.ascii", fixture("bad.ascii"));
  EXPECT_EQ(read_file("bad.ascii"), 5);
  EXPECT_EQ(errors_, 3);
  EXPECT_EQ(warnings_, 0);
  const std::string out = output();
  EXPECT_NE(out.find("DIAGNOSIS ERROR: 3437\nFile: bad.ascii, line 8\nXY function, T-vector not increasing.\n"
                     "Value no 2 (0.000000 -6.000000) is not increasing.\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("DIAGNOSIS ERROR: 3452\nFile: bad.ascii, line 10\nUnknown reservoir Lake_2 found in startres.\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("DIAGNOSIS ERROR: 3535\nFile: bad.ascii, line 11\nRESERVOIR Lake2 has not been properly defined "
                     "before attribute maxvol was read.\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(TARQ_mess_pending_number(sys()), 1434);
  EXPECT_STREQ(TARQ_mess_pending_text(sys()),
               "Reading file bad.ascii gave 3 errors, 0 warnings.\nThe first error: File: bad.ascii, line 8: XY "
               "function, T-vector not increasing.\nValue no 2 (0.000000 -6.000000) is not increasing.\n");
  EXPECT_EQ(sys()->input_location, "") << "no location once the file is read";
  // The refused series is not stored, and nothing after it was misread.
  EXPECT_TRUE(object("reservoir", "Lake"));
  EXPECT_FALSE(object("reservoir", "Lake2"));
}

// Through the interface the summary is printed, not left pending where a
// console user would never see it.
TEST_F(AsciiModel, ReadModelCommandReturnsTheFileStatusAndPrintsTheSummary) {
  write_model("bad.ascii", fixture("bad.ascii"));
  EXPECT_FALSE(TarqExecuteCommand(lib, "read model bad.ascii"));
  EXPECT_EQ(sys()->model_read_ok, 0);
  EXPECT_EQ(TARQ_mess_pending_number(sys()), 0);
  EXPECT_NE(output().find("ERROR: 1434\nReading file bad.ascii gave 3 errors, 0 warnings.\n"), std::string::npos)
      << output();
}

// Diagnoses go to the log and are shown where warnings and errors are too:
// while a model file is read, they are why the read failed.
TEST_F(AsciiModel, DiagnosesOfAFileReadAreShownOnTheConsoleAndLogged) {
  write_model("bad.ascii", fixture("bad.ascii"));
  const std::string console_path = dir_.file("console.txt");
  const std::string log_path = dir_.file("log.txt");
  std::FILE* console = std::fopen(console_path.c_str(), "w");
  std::FILE* log = std::fopen(log_path.c_str(), "w");
  auto& slots = sys()->output_channels.slots;
  for (std::size_t k : {1u, 2u, 4u, 6u}) slots[k] = log;
  for (std::size_t k : {0u, 3u, 5u}) slots[k] = console;
  EXPECT_FALSE(TarqExecuteCommand(lib, "read model bad.ascii"));
  EXPECT_EQ(slots[2], log) << "the channels are as they were after the read";
  EXPECT_EQ(slots[4], log);
  for (std::FILE*& slot : slots) slot = capture_;
  std::fclose(console);
  std::fclose(log);
  const std::string diagnosis = "DIAGNOSIS ERROR: 3535\nFile: bad.ascii, line 11\nRESERVOIR Lake2 has not been";
  EXPECT_NE(tarq_test::read_file(console_path).find(diagnosis), std::string::npos);
  EXPECT_NE(tarq_test::read_file(console_path).find("ERROR: 1434\n"), std::string::npos);
  EXPECT_NE(tarq_test::read_file(log_path).find(diagnosis), std::string::npos);
}

TEST_F(AsciiModel, HostTextErrorsHaveNoLocation) {
  EXPECT_FALSE(read_text(fixture("bad.ascii")));
  const std::string out = output();
  EXPECT_EQ(out.find("File:"), std::string::npos) << out;
  EXPECT_EQ(printed(3535).back(), "RESERVOIR Lake2 has not been properly defined before attribute maxvol was read.\n");
}

TEST_F(AsciiModel, EmptyFileReadsNothing) {
  write_model("empty.ascii", "");
  EXPECT_EQ(read_file("empty.ascii"), 0);
  EXPECT_EQ(printed(1000).size(), 1u);
}

TEST_F(AsciiModel, FrameOfKeywordLines) {
  ASSERT_TRUE(read_text(time_section() +
                        "RESERVOIR max_vol \"Lower lake\"\n10\n"
                        "RESERVOIR declaration \"Upper lake\"\nRESERVOIR max_vol \"Upper lake\"\n20\n"
                        "SIZE\nRESERVOIR declaration Dropped\n"
                        "PLANT declaration P\n"
                        "CONNECT RESERVOIR/PUMP \"Upper lake\" P\n"
                        "/DATA\nRESERVOIR declaration AfterData\n"));
  EXPECT_EQ(double_value("reservoir", "Lower_lake", "max_vol"), 10.0) << "made under the composed name";
  EXPECT_EQ(double_value("reservoir", "Upper lake", "max_vol"), 20.0) << "found under the declared name";
  EXPECT_FALSE(object("reservoir", "Dropped"));
  EXPECT_FALSE(object("reservoir", "AfterData"));
  const std::vector<size_t> outputs =
      lib->GetOutputRelationsOfKind(*object("plant", "P"), 0);
  ASSERT_EQ(outputs.size(), 1u) << "the failed pump try is retried as PLANT/RESERVOIR";
  EXPECT_EQ(lib->objects[outputs[0]]->name, "Upper lake");
}

TEST_F(AsciiModel, QuotedDeclarationKeepsItsBlanks) {
  ASSERT_TRUE(read_text("RESERVOIR declaration \"Upper lake\"\n"));
  EXPECT_TRUE(object("reservoir", "Upper lake"));
}

// A CONNECT that fails ends the read with a message that names its line and
// why it failed; what was read before it stays.
TEST_F(AsciiModel, AFailedConnectEndsTheReadWithItsLineAndReason) {
  // clang-format off
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"CONNECT RESERVOIR L L\n",
       "CONNECT RESERVOIR L L in line 3: the data code RESERVOIR is not two object kinds joined by '/'. "
       "The lines after it are not read.\n"},
      {"CONNECT RESERVOIR/PLANT L NoPlant\n",
       "CONNECT RESERVOIR/PLANT L NoPlant in line 3: there is no plant named NoPlant. "
       "The lines after it are not read.\n"},
      {"CONNECT RESERVOIR/SPILL L NoGate\n",
       "CONNECT RESERVOIR/SPILL L NoGate in line 3: there is no gate named NoGate. "
       "The lines after it are not read.\n"},
      {"CONNECT RESERVOIR/RESERVOIR L L\n",
       "CONNECT RESERVOIR/RESERVOIR L L in line 3: the connection from reservoir L to reservoir L was refused. "
       "The lines after it are not read.\n"},
  };
  // clang-format on
  for (const auto& c : cases) {
    write_model("connect.ascii", std::string("RESERVOIR declaration L\n# a comment line counts\n") + c.line +
                                     "PLANT declaration After\n");
    EXPECT_EQ(read_file("connect.ascii"), 5) << c.line;
    EXPECT_EQ(errors_, 1) << c.line;
    ASSERT_FALSE(printed(3535).empty()) << c.line;
    EXPECT_EQ(printed(3535).back(), c.message);
    EXPECT_NE(output().find("File: connect.ascii, line 3\n" + std::string(c.message)), std::string::npos) << c.line;
    EXPECT_TRUE(object("reservoir", "L")) << c.line;
    EXPECT_FALSE(object("plant", "After")) << c.line;
  }
}

// A plant that discharges into the reservoir it takes from is connected both
// ways; the second line is no duplicate of the first.
TEST_F(AsciiModel, APlantConnectsBackIntoItsOwnReservoir) {
  EXPECT_EQ(read("RESERVOIR declaration Lake\nPLANT declaration Plant\n"
                 "CONNECT RESERVOIR/PLANT Lake Plant\nCONNECT PLANT/RESERVOIR Plant Lake\nPLANT declaration After\n"),
            0);
  EXPECT_TRUE(printed(3336).empty());
  EXPECT_TRUE(object("plant", "After"));
  ObjectRecord* plant = TARQ_find_object(sys(), "Plant", HKW_PLANT);
  ObjectRecord* lake = TARQ_find_object(sys(), "Lake", HKW_RESERVOIR);
  EXPECT_EQ(plant->inputs[0], lake);
  EXPECT_EQ(plant->outputs[0], lake);
}

// A model read in again over itself (a patched copy of the same model)
// connects what is connected: the same connection changes nothing, is named
// in a warning and the read goes on (it ended the read as refused). A
// connection of another kind between the two stays refused.
TEST_F(AsciiModel, AConnectionMadeAlreadyIsReadAgainWithAWarning) {
  const std::string model = "RESERVOIR declaration Lake\nPLANT declaration Plant\nCONNECT RESERVOIR/PLANT Lake Plant\n";
  ASSERT_EQ(read(model), 0);
  EXPECT_EQ(read(model + "PLANT declaration After\n"), 2);
  EXPECT_EQ(printed(3336).back(), "The same connection between reservoir Lake and plant Plant has been added more than once.\n");
  EXPECT_TRUE(object("plant", "After"));
  EXPECT_EQ(TARQ_find_object(sys(), "Plant", HKW_PLANT)->inputs[1], nullptr) << "connected once";
  EXPECT_EQ(read("GATE declaration G\nCONNECT RESERVOIR/GATE Lake G\nCONNECT RESERVOIR/SPILL Lake G\nPLANT declaration Later\n"),
            5);
  EXPECT_FALSE(object("plant", "Later"));
}

// A file gives a family of curves whole: a model read in again over itself
// keeps its turbine curves once (each was added again, and a failed run
// then reordered them in the model), and a file with other curves of the
// family replaces them.
TEST_F(AsciiModel, AFileGivesAFamilyOfCurvesWhole) {
  const auto curve = [](int reference, int top) {
    return fmt::format("GENERATOR turb_eff_curves P_G1\n0 0 {:d} 2 M3/S %\n5 80\n20 {:d}\n", reference, top);
  };
  const auto curves = [&] {
    std::vector<std::pair<double, double>> held;  // reference, y at the second point
    bool found = false;
    const XYN* family = lib->GetXyArrayValue(*object("generator", "P_G1"), attribute("generator", "turb_eff_curves"), found);
    if (family == nullptr) return held;
    for (int32_t i = 0; i < family->size(); ++i) held.emplace_back(family->curve(i).reference_value(), family->curve(i).y()[1]);
    return held;
  };
  const std::string model = "PLANT declaration P\nGENERATOR declaration P_G1\n" + curve(90, 92) + curve(100, 93);
  ASSERT_EQ(read(model), 0);
  ASSERT_EQ(curves().size(), 2u);
  ASSERT_EQ(read(model), 0);
  EXPECT_EQ(curves(), (std::vector<std::pair<double, double>>{{90, 92}, {100, 93}}));
  ASSERT_EQ(read(curve(90, 94) + curve(110, 95)), 0);
  EXPECT_EQ(curves(), (std::vector<std::pair<double, double>>{{90, 94}, {110, 95}}));
}

TEST_F(AsciiModel, UnknownKeywordIsAWarningAndReadingGoesOn) {
  EXPECT_EQ(read("reservoir attributes Lake\nPLANT declaration P\n"), 3);
  EXPECT_EQ(warnings_, 1);
  EXPECT_EQ(printed(1218).back(), "Unknown data: reservoir attributes Lake.\n");
  EXPECT_TRUE(object("plant", "P"));
}

// A THERMAL_UNIT line names the unit by its second word: a key of a unit not
// named before ends the read, and nothing after it is made.
TEST_F(AsciiModel, AThermalUnitKeyBeforeItsNameEndsTheRead) {
  EXPECT_EQ(read("THERMAL_UNIT name T1\nPLANT declaration After\n"), 5);
  EXPECT_EQ(errors_, 1);
  EXPECT_EQ(printed(3535).back(), "THERMAL_UNIT name has not been properly defined before attribute T1 was read.\n");
  EXPECT_FALSE(object("plant", "After"));
}

TEST_F(AsciiModel, UnitLinesOfMissingPlantsAreDroppedSilently) {
  EXPECT_EQ(read("GENERATOR attributes Nowhere 1\nGENERATOR attributes Nowhere 0\nPLANT declaration P\n"), 0);
  EXPECT_EQ(errors_ + warnings_, 0);
  EXPECT_TRUE(object("plant", "P"));
}

TEST_F(AsciiModel, OverlongLinesAndNamesAreRefusedWhole) {
  const std::string long_name(108, 'n');
  const std::string long_line = "RESERVOIR declaration " + std::string(3100, 'x') + "\n";
  EXPECT_EQ(read("PLANT declaration " + long_name + "\n" + long_line + "PLANT declaration P\n"), 4);
  EXPECT_EQ(errors_, 2);
  EXPECT_FALSE(object("plant", long_name.c_str()));
  EXPECT_EQ(TARQ_get_n_reservoirs(sys()), 0);
  EXPECT_TRUE(object("plant", "P"));
  ASSERT_EQ(printed(3535).size(), 2u);
  EXPECT_EQ(printed(3535)[1].rfind("A line longer than 2999 characters is not read: RESERVOIR declaration xxx", 0), 0u);
}

// A refused line takes the place of one line and no more: the value it held
// is not read, the keyword line after it starts its own block, and the
// points of a series after a refused point line are still the series'.
TEST_F(AsciiModel, ARefusedValueLineConsumesOnlyItself) {
  const std::string long_line = std::string(3100, '7') + "\n";
  EXPECT_EQ(read(time_section() + "RESERVOIR max_vol Lake\n40\n" +
                 "RESERVOIR max_vol Lake\n" + long_line +
                 "RESERVOIR hrl Lake\n9\n"
                 "RESERVOIR inflow Lake\n0 0 20240101000000000 HOUR 0 -1 M3/S 3\n20240101000000000 10\n" +
                 long_line + "20240101060000000 20\n20240101120000000 30\n" +
                 "GLOBAL_SETTINGS solver_algorithm global_settings\n" + long_line + "PLANT declaration After\n"),
            4);
  EXPECT_EQ(errors_, 3);
  EXPECT_EQ(warnings_, 0);
  EXPECT_EQ(printed(3535).size(), 3u) << "one message for each refused line";
  EXPECT_EQ(double_value("reservoir", "Lake", "max_vol"), 40.0) << "the refused value leaves the value as it was";
  EXPECT_EQ(double_value("reservoir", "Lake", "hrl"), 9.0);
  auto* lake = dynamic_cast<tarq_reservoir*>(TARQ_find_object(sys(), "Lake", HKW_RESERVOIR)->object);
  ASSERT_NE(lake->inflow, nullptr);
  EXPECT_EQ(lake->inflow->get_value(5, 0), 10.0);
  EXPECT_EQ(lake->inflow->get_value(6, 0), 20.0);
  EXPECT_EQ(lake->inflow->get_value(12, 0), 30.0);
  EXPECT_EQ(sys()->settings->solver_algorithm, "DUAL") << "a refused text is no text";
  EXPECT_TRUE(object("plant", "After"));
}

// Whatever the refused line holds after its first piece (blanks, which the
// line reader would skip as a blank line, included), it consumes itself and
// no more, and messages name the lines of the file as they are numbered
// there.
TEST_F(AsciiModel, ARefusedLineOfAnyContentKeepsTheNextLineAndTheLineNumbers) {
  const std::string cases[] = {"5" + std::string(3100, ' '), std::string(3100, ' ') + "5",
                               "5" + std::string(3100, '\t'), std::string(3100, '7')};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const std::string lake = "Lake" + std::to_string(i);
    const std::string before = time_section() + "RESERVOIR max_vol " + lake + "\n40\nRESERVOIR max_vol " + lake + "\n";
    const int long_line_number = static_cast<int>(std::ranges::count(before, '\n')) + 1;
    const std::string file = "model" + std::to_string(i) + ".ascii";
    write_model(file, before + cases[i] + "\nRESERVOIR hrl " + lake + "\n9\nRESERVOIR declaration " + lake + "\n");
    EXPECT_EQ(read_file(file), 5);
    EXPECT_EQ(errors_, 1);
    EXPECT_EQ(warnings_, 0) << "a declaration's message is not counted";
    EXPECT_EQ(double_value("reservoir", lake.c_str(), "max_vol"), 40.0);
    EXPECT_EQ(double_value("reservoir", lake.c_str(), "hrl"), 9.0) << "the line after the refused one is read";
    const std::string text = output();
    EXPECT_NE(text.find("File: " + file + ", line " + std::to_string(long_line_number) +
                        "\nA line longer than 2999 characters is not read"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("File: " + file + ", line " + std::to_string(long_line_number + 3) + "\nreservoir " + lake +
                        " was not defined"),
              std::string::npos)
        << text;
  }
}

}  // namespace
