// The attribute form writer ("print ascii"): number texts, value blocks, the
// object and connection lines, split files, and the round trip through the
// reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <sstream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "api/tarq_lib_system.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/settings/global_settings.h"
#include "formats/ascii/reading/ascii_model_file.h"
#include "formats/ascii/writing/ascii_model_writer.h"
#include "include/tarq_lib_interface.h"
#include "tests/formats/attribute_sample_values.h"
#include "tests/support/temp_dir.h"

namespace {

// Builds small models through the library calls, prints them and compares the text with expected
// pieces, or reads it into a second handle and prints again. The fixture sets a day of 24 hourly
// steps and works inside a temporary folder, so plain file names land there, and `printed`
// overwrites the same `model.ascii` on each call. The block writers are also called directly on a
// string where one block is enough. The round trips compare whole texts: if the second print
// equals the first, reader and writer agree without a check per attribute. The constant here is
// the head expected at the very start of a printed file.
constexpr const char* kTimeSectionStart =
    "OPTIMIZATION time\n#Start_time End_time Time_unit\n20240101000000000 20240102000000000 HOUR\n\n"
    "OPTIMIZATION time_resolution\n#Id Number Start_Time Time_unit Period Data_type Y_unit Pts\n"
    "0 0 20240101000000000 HOUR 876000000 -1 HOUR 1\n#time y_value\n20240101000000000 1\n";

// The lines of the text that begin with the keyword and a blank.
std::vector<std::string> keyword_lines(const std::string& text, const std::string& keyword) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // Matching at the start of the line keeps a plain `GLOBAL_SETTINGS` line apart from its
    // commented form `# GLOBAL_SETTINGS`. The added blank stops a keyword from matching a longer
    // one that begins with it.
    if (line.starts_with(keyword + " ")) lines.push_back(line);
  }
  return lines;
}

class PrintAscii : public ::testing::Test {
 protected:
  // The member initializers have run by now, so `lib` exists. The axis has 24 steps, and the tests
  // that pass 25 values rely on that number.
  PrintAscii() { EXPECT_TRUE(TarqSetTimeResolution(lib, "2024010100", "2024010200", "hour")); }
  ~PrintAscii() override { TarqFree(lib); }

  int attribute(const char* type, const char* name) { return TarqGetAttributeIndex(lib, type, name); }
  int add(const char* type, const char* name) { return TarqAddObject(lib, type, name); }

  // The text "print ascii" writes with the options given.
  std::string printed(const std::string& options = "") {
    // EXPECT and not ASSERT, since the function returns a value. After a failed command the text
    // of an earlier call may still be in the file, so the failure has to be reported here.
    EXPECT_TRUE(TarqExecuteCommand(lib, ("print ascii " + options + " model.ascii").c_str()));
    return tarq_test::read_file("model.ascii");
  }

  // A series of `values` at hourly points from the model start.
  static std::unique_ptr<TimeSeries> hourly(const std::vector<double>& values) {
    // Makes a single row with one point per value, point i at offset i. The number of values is
    // free: 25 of them reach one point past the last of the 24 steps.
    auto series = std::make_unique<TimeSeries>(1, 0, 0, "20240101000000000", 4, 0, -1, -1,
                                               static_cast<int32_t>(values.size()), false);
    std::vector<int32_t> offsets(values.size());
    for (size_t i = 0; i < values.size(); ++i) offsets[i] = static_cast<int32_t>(i);
    series->set_offsets(static_cast<int32_t>(values.size()), offsets.data());
    series->set_first_row_values(static_cast<int32_t>(values.size()), values.data());
    return series;
  }

  // The order of these members matters: `cwd` is built from `folder` and destroyed before it, so
  // the working directory guard is gone by the time the folder is removed. `lib` is freed in the
  // destructor's body, ahead of both.
  tarq_test::TempDir folder;
  tarq_test::ScopedCwd cwd{folder.path()};
  TarqSystem* lib = TarqInit(true, false);
};

// The last argument, 1e40, is the value that stands for not given, and it comes out as NaN just as
// a real NaN does. Fourteen counts significant digits, not decimals: 123456789012345678 is rounded
// to 1.2345678901235e+17. Only a true zero loses its sign; -1e-20 keeps it.
TEST(AsciiNumberText, GeneralFormWithFourteenDigitsNaNForNotGivenAndZeroUnsigned) {
  const std::pair<double, const char*> cases[] = {
      {120.5, "120.5"},        {100, "100"},     {1.0 / 3, "0.33333333333333"},
      {1e-5, "1e-05"},         {1e40, "NaN"},    {std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {123456789012345678.0, "1.2345678901235e+17"}, {-2.5, "-2.5"},
      {-0.0, "0"},             {-1e-20, "-1e-20"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(ascii_number_text(14, value, 1e40), text) << value;
}

TEST_F(PrintAscii, AReservoirGetsItsDeclarationAndItsOneChangedAttribute) {
  const int lake = add("reservoir", "Lake1");
  ASSERT_TRUE(TarqSetDoubleAttribute(lib, lake, attribute("reservoir", "max_vol"), 120.5));
  const std::string text = printed("/input_only");
  // `rfind` with position 0 can match only at the very start of the text, so this tests what the
  // file begins with.
  EXPECT_EQ(text.rfind(kTimeSectionStart, 0), 0u) << text;
  EXPECT_NE(text.find("\n\nRESERVOIR declaration Lake1\n\nRESERVOIR max_vol Lake1\n120.5\n\n"), std::string::npos);
  // Two lines, the declaration and `max_vol`: an attribute left as it was would show up here as a
  // third.
  EXPECT_EQ(keyword_lines(text, "RESERVOIR").size(), 2u);
}

// The system's own objects get no declaration; the settings are written
// under their keyword and name, only with values off their defaults, those
// the reader does not take (the run's own) as comment lines.
TEST_F(PrintAscii, BuiltInObjectsAloneGiveTheTimeSectionAndSettingsOnly) {
  const std::string text = printed();
  EXPECT_EQ(text.rfind(kTimeSectionStart, 0), 0u) << text;
  EXPECT_EQ(text.find(" declaration "), std::string::npos);
  EXPECT_EQ(text.find("CONNECT"), std::string::npos);
  // Nothing was changed in this handle, so no setting may appear as a plain line; the ones that
  // are printed must all be in the commented form checked next.
  EXPECT_TRUE(keyword_lines(text, "GLOBAL_SETTINGS").empty());
  const std::vector<std::string> settings = keyword_lines(text, "# GLOBAL_SETTINGS");
  EXPECT_FALSE(settings.empty());
  for (const std::string& line : settings) EXPECT_TRUE(line.ends_with(" global_settings")) << line;
  // The handle does have a scenario of its own, but alone it gives no line. Once a second one is
  // added, `scenario_id S1` is printed, as the test of the scenario rows shows.
  EXPECT_TRUE(keyword_lines(text, "SCENARIO").empty());
  EXPECT_TRUE(keyword_lines(text, "LP_MODEL").empty());
}

// An entry whose object was renamed away and cleared has nothing to write.
TEST_F(PrintAscii, EntriesWithoutTheirObjectAreSkipped) {
  // The entry is filed by hand with nothing but an index, a type and a name, so it has a place in
  // the object table but no object was set for it.
  auto entry = std::make_unique<ObjectEntry>();
  entry->index = lib->objects.size();
  entry->object_type = *lib->FindObjectTypeIndex("reservoir");
  entry->name = "Gone_deprecated";
  lib->FileEntry(std::move(entry));
  EXPECT_EQ(printed().find("Gone_deprecated"), std::string::npos);
}

TEST_F(PrintAscii, NamesWithBlanksAreWrittenWithUnderscoresAndReadBackSo) {
  const int lake = add("reservoir", "Upper lake");
  ASSERT_TRUE(TarqSetDoubleAttribute(lib, lake, attribute("reservoir", "max_vol"), 3));
  const std::string text = printed("/input_only");
  EXPECT_NE(text.find("RESERVOIR max_vol Upper_lake\n3\n"), std::string::npos) << text;

  // The blank is not restored: the second handle knows the reservoir as `Upper_lake`. A name that
  // is not found gives a negative index, hence the check against 0.
  TarqSystem* copy = TarqInit(true, false);
  ASSERT_TRUE(TarqExecuteCommand(copy, "read model model.ascii"));
  EXPECT_GE(TarqGetObjectIndex(copy, "reservoir", "Upper_lake"), 0);
  TarqFree(copy);
}

// Gate1 and Spill1 are both gates, so the type alone can't tell them apart and the relation's kind
// is written in its place. The standard relation shows the type of its target, PLANT. The lines
// follow the order in which the relations were added.
TEST_F(PrintAscii, ConnectionsNameBypassAndSpillByTheirKind) {
  const int lake = add("reservoir", "Lake1");
  const int gate = add("gate", "Gate1");
  const int spill = add("gate", "Spill1");
  const int plant = add("plant", "Plant1");
  TarqAddRelation(lib, lake, "connection_bypass", gate);
  TarqAddRelation(lib, lake, "connection_spill", spill);
  TarqAddRelation(lib, lake, "connection_standard", plant);
  const std::string text = printed();
  EXPECT_NE(text.find("# From_type/To_type from_name To_name\n"
                      "CONNECT RESERVOIR/BYPASS Lake1 Gate1\n"
                      "CONNECT RESERVOIR/SPILL Lake1 Spill1\n"
                      "CONNECT RESERVOIR/PLANT Lake1 Plant1\n\n"),
            std::string::npos)
      << text;
}

// The three curves share their points and differ only in the references 80, 90 and 100, so the
// header `0 0 90 2` singles out the second one. The contract has two times, but its second curve
// has no points and is left out, which makes the written count 1.
TEST_F(PrintAscii, CurveListsGiveOneLinePerCurveAndXytOnlyCurvesWithPoints) {
  const int generator = add("generator", "G");
  const double x[] = {10, 100};
  const double y[] = {80, 90};
  const double* xs[] = {x, x, x};
  const double* ys[] = {y, y, y};
  const double refs[] = {80, 90, 100};
  const int counts[] = {2, 2, 2};
  ASSERT_TRUE(TarqSetXyArrayAttribute(lib, generator, attribute("generator", "turb_eff_curves"), 3, refs, counts, xs,
                                      ys));
  const int contract = add("contract", "C");
  const char* times[] = {"20240101000000000", "20240101060000000"};
  const int xyt_counts[] = {2, 0};
  ASSERT_TRUE(TarqSetXytAttribute(lib, contract, attribute("contract", "trade_curve"), 2, times, xyt_counts, xs, ys));
  const std::string text = printed();
  size_t lines = 0;
  // The search goes on one character after each hit, so every repeat of the keyword line is
  // counted.
  for (size_t at = text.find("GENERATOR turb_eff_curves G\n"); at != std::string::npos;
       at = text.find("GENERATOR turb_eff_curves G\n", at + 1)) {
    ++lines;
  }
  EXPECT_EQ(lines, 3u);
  EXPECT_NE(text.find("GENERATOR turb_eff_curves G\n#Id Number Reference Pts X_unit Y_unit\n0 0 90 2 "),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("CONTRACT trade_curve C\n#nCurves\n1\n#Time\n20240101000000000\n#Id Number"),
            std::string::npos)
      << text;
}

// The widest x text, `100.25`, has six characters, so `1` and `7` are padded to six and one blank
// follows. The unit -1 is written as NO_UNIT.
TEST(AsciiXyBlock, YValuesStartInOneColumn) {
  const XY curve(std::vector<double>{1, 100.25, 7}, std::vector<double>{2, 3, 4}, -1, -1, 0.5);
  std::string text;
  write_ascii_xy_block(curve, text);
  EXPECT_EQ(text,
            "#Id Number Reference Pts X_unit Y_unit\n0 0 0.5 3 NO_UNIT NO_UNIT\n#x_values y_value\n"
            "1      2\n100.25 3\n7      4\n\n");
}

// With both flags off the repeats stay and the fifth point is left out, which gives 4 points. With
// both on, only the points where the value changes remain: 5 at 00:00 and 7 at 03:00. The fifth
// point is itself a repeat of 7, so the compressed text would look the same whether or not the
// last point is kept.
TEST_F(PrintAscii, TxyBlocksCompressRepeatsAndLeaveTheLastPointOfOrdinarySeries) {
  const std::unique_ptr<TimeSeries> series = hourly({5, 5, 5, 7, 7});
  std::string all;
  write_ascii_txy_block(*series, all, false, false);
  EXPECT_EQ(all,
            "#Id Number Start_Time Time_unit Period Data_type Y_unit Pts\n"
            "0 0 20240101000000000 HOUR 876000000 -1 NO_UNIT 4\n#time y_value\n"
            "20240101000000000 5\n20240101010000000 5\n20240101020000000 5\n20240101030000000 7\n\n");
  std::string compressed;
  write_ascii_txy_block(*series, compressed, true, true);
  EXPECT_EQ(compressed,
            "#Id Number Start_Time Time_unit Period Data_type Y_unit Pts\n"
            "0 0 20240101000000000 HOUR 876000000 -1 NO_UNIT 2\n#time y_value\n"
            "20240101000000000 5\n20240101030000000 7\n\n");
}

// The history offsets count minutes: -120 and -60 are 22:00 and 23:00 of the day before. The start
// time in the header moves back to the first of them, and the count covers both parts, 2 + 2 = 4.
TEST_F(PrintAscii, HistoryComesFirstAndGivesTheStartTime) {
  std::unique_ptr<TimeSeries> series = hourly({5, 6});
  series->set_history({-120, -60}, {3, 4});
  std::string text;
  write_ascii_txy_block(*series, text, true, true);
  EXPECT_EQ(text,
            "#Id Number Start_Time Time_unit Period Data_type Y_unit Pts\n"
            "0 0 20231231220000000 HOUR 876000000 -1 NO_UNIT 4\n#time y_value\n"
            "20231231220000000 3\n20231231230000000 4\n20240101000000000 5\n20240101010000000 6\n\n");
}

// Series of the horizon's steps leave the point past the horizon; end-state
// series (one point per step and one for the end) keep it.
TEST_F(PrintAscii, EndStateSeriesKeepTheirLastPoint) {
  const int lake = add("reservoir", "Lake1");
  // One value more than the 24 steps, and all of them different, so a missing point can't be put
  // down to dropped repeats.
  std::vector<double> values(25);
  for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<double>(i);
  for (const char* name : {"inflow", "storage"}) {
    // Each attribute gets a newly made series, because the call below is handed the owning pointer
    // itself.
    std::unique_ptr<TimeSeries> series = hourly(values);
    const auto index = static_cast<size_t>(attribute("reservoir", name));
    ASSERT_TRUE(lib->SetTxyValue(static_cast<size_t>(lake), index, series)) << name;
  }
  // The two counts below differ because of this property, so it is checked first; if it changed,
  // the test would stop here rather than at a wrong count.
  ASSERT_TRUE(lib->IsEndStateAttribute(static_cast<size_t>(attribute("reservoir", "storage"))));
  const std::string text = printed();
  EXPECT_NE(text.find("RESERVOIR inflow Lake1\n#Id Number Start_Time Time_unit Period Data_type Y_unit Pts\n"
                      "0 0 20240101000000000 HOUR 876000000 -1 NO_UNIT 24\n"),
            std::string::npos)
      << text;
  // In a commented block the keyword line and the value lines get `# ` in front. The `#Id` header
  // is a comment already and stays as it is.
  EXPECT_NE(text.find("# RESERVOIR storage Lake1\n#Id Number Start_Time Time_unit Period Data_type Y_unit Pts\n"
                      "# 0 0 20240101000000000 HOUR 876000000 -1 NO_UNIT 25\n"),
            std::string::npos)
      << text;
}

// Results and the run's own values are shown as comment lines: the reader
// takes input attributes only, so written plainly they gave warnings 1218
// and refusals, and the file could not be read back.
TEST_F(PrintAscii, AFileWithResultsReadsBackWithoutAWord) {
  const int lake = add("reservoir", "Lake1");
  ASSERT_TRUE(TarqSetDoubleAttribute(lib, lake, attribute("reservoir", "max_vol"), 12.5));
  std::vector<double> values(25, 3.5);
  std::unique_ptr<TimeSeries> storage = hourly(values);
  ASSERT_TRUE(lib->SetTxyValue(static_cast<size_t>(lake), static_cast<size_t>(attribute("reservoir", "storage")),
                               storage));
  // Set directly on the core settings, so that a setting is changed in the printed model. An
  // untouched handle gives no plain settings line, as the test of the built-in objects shows.
  lib->core->settings->max_iter = 7;
  const std::string written = printed();
  EXPECT_NE(written.find("\n# RESERVOIR storage Lake1\n"), std::string::npos) << written;
  for (const std::string& line : keyword_lines(written, "GLOBAL_SETTINGS")) {
    // Takes what stands between the first and the last blank, that is the attribute in
    // `GLOBAL_SETTINGS attribute global_settings`.
    const std::string name = line.substr(line.find(' ') + 1, line.rfind(' ') - line.find(' ') - 1);
    EXPECT_TRUE(TarqAttributeIsInput(lib, attribute("global_settings", name.c_str()))) << line;
  }
  TarqSystem* copy = TarqInit(true, false);
  int errors = 0;
  int warnings = 0;
  // The file is read through the core function and not by command, because it hands back the
  // numbers of errors and warnings, which must both be 0.
  EXPECT_EQ(TARQ_read_model_file(copy->core.get(), "model.ascii", errors, warnings), 0);
  EXPECT_EQ(errors + warnings, 0);
  ASSERT_TRUE(TarqExecuteCommand(copy, "print ascii /input_only again.ascii"));
  TarqFree(copy);
  // The copy has no storage series, since that was only a comment in its file, so the original is
  // printed with input only for the comparison. This overwrites `model.ascii`, which has been read
  // by then.
  EXPECT_EQ(tarq_test::read_file("again.ascii"), printed("/input_only"));
}

// A series that differs per scenario goes out as one line per scenario, its
// number after the name; one that does not, as one line without a number.
// The scenarios come first, so that the rows have their scenarios when read
// back, and the scenario every handle has is not declared again.
TEST_F(PrintAscii, EveryScenarioRowReadsBackIntoItsScenario) {
  const int s2 = add("scenario", "S2");
  ASSERT_TRUE(TarqSetIntAttribute(lib, s2, attribute("scenario", "scenario_id"), 2));
  const int lake = add("reservoir", "Lake1");
  const int market = add("market", "M");
  // Two rows of five points each, where `hourly` makes one row. The number written after the name
  // is the row counted from 0, so the row of S2 is marked 1 although its `scenario_id` is 2.
  auto inflow = std::make_unique<TimeSeries>(2, 0, 0, "20240101000000000", 4, 0, -1, -1, 5, true);
  const std::vector<int32_t> offsets{0, 1, 2, 3, 4};
  inflow->set_offsets(5, offsets.data());
  const std::vector<std::vector<double>> rows{{5, 5, 5, 7, 7}, {5, 6, 6, 6, 6}};
  for (int row = 0; row < 2; ++row) inflow->set_row_values(row, 5, rows[static_cast<size_t>(row)].data());
  ASSERT_TRUE(lib->SetTxyValue(static_cast<size_t>(lake), static_cast<size_t>(attribute("reservoir", "inflow")), inflow));
  std::unique_ptr<TimeSeries> price = hourly({30, 30, 40, 40, 40});
  ASSERT_TRUE(
      lib->SetTxyValue(static_cast<size_t>(market), static_cast<size_t>(attribute("market", "sale_price")), price));
  const std::string text = printed("/input_only /compress_txy");
  // S1 gets its `scenario_id` line but no declaration, since the handle that reads the file has it
  // from the start; S2 needs both.
  EXPECT_EQ(keyword_lines(text, "SCENARIO"),
            (std::vector<std::string>{"SCENARIO scenario_id S1", "SCENARIO declaration S2", "SCENARIO scenario_id S2"}));
  EXPECT_LT(text.find("SCENARIO declaration S2"), text.find("RESERVOIR declaration Lake1"));
  // Compressed, both rows keep the points where either changes: 0, 1 and 3.
  EXPECT_NE(text.find("RESERVOIR inflow Lake1 0\n#Id Number Start_Time Time_unit Period Data_type Y_unit Pts\n"
                      "0 0 20240101000000000 HOUR 876000000 -1 NO_UNIT 3\n#time y_value\n"
                      "20240101000000000 5\n20240101010000000 5\n20240101030000000 7\n\n"
                      "RESERVOIR inflow Lake1 1\n#Id Number Start_Time Time_unit Period Data_type Y_unit Pts\n"
                      "0 0 20240101000000000 HOUR 876000000 -1 NO_UNIT 3\n#time y_value\n"
                      "20240101000000000 5\n20240101010000000 6\n20240101030000000 6\n\n"),
            std::string::npos)
      << text;
  // The line ends right after the name: the price has one row for all scenarios, so no number
  // follows.
  EXPECT_NE(text.find("MARKET sale_price M\n"), std::string::npos) << text;

  TarqSystem* copy = TarqInit(true, false);
  int errors = 0;
  int warnings = 0;
  EXPECT_EQ(TARQ_read_model_file(copy->core.get(), "model.ascii", errors, warnings), 0);
  EXPECT_EQ(errors + warnings, 0);
  EXPECT_TRUE(TarqGetMessageCallCount(copy, 1241) == 0) << "the scenario every handle has is not made again";
  ASSERT_EQ(copy->core->n_scenarios, 2);
  bool found = false;
  const TimeSeries* read_inflow =
      copy->GetTxyValue(*copy->FindObjectIndex(*copy->FindObjectTypeIndex("reservoir"), "Lake1"),
                        static_cast<size_t>(attribute("reservoir", "inflow")), found);
  ASSERT_NE(read_inflow, nullptr);
  for (int row = 0; row < 2; ++row) {
    // Step 2 is not in the compressed file and must be filled in from the point before it: 5 in
    // row 0 and 6 in row 1. The fifth value, at the end of the horizon, is not compared.
    for (int t = 0; t < 4; ++t) {
      EXPECT_EQ(read_inflow->get_value(t, row), rows[static_cast<size_t>(row)][static_cast<size_t>(t)])
          << row << " " << t;
    }
  }
  const TimeSeries* read_price =
      copy->GetTxyValue(*copy->FindObjectIndex(*copy->FindObjectTypeIndex("market"), "M"),
                        static_cast<size_t>(attribute("market", "sale_price")), found);
  ASSERT_NE(read_price, nullptr);
  EXPECT_FALSE(read_price->scenario_dependent()) << "the same in every scenario";
  // Row 1 is asked of a series that was written once without a number, and it must give the shared
  // value, 40 at step 3.
  EXPECT_EQ(read_price->get_value(3, 1), 40.0);
  TarqFree(copy);
}

// Without a name the file is `tarq_model.ascii`, and a name without an extension gets `.ascii`.
// For split files the part goes in at the first dot of the file name, `model.full.txt` becoming
// `model_time.full.txt`; the dot in the folder `out.d` must not be taken for it.
TEST_F(PrintAscii, FileNamesGetTheExtensionAndSplitFilesTheirParts) {
  add("reservoir", "Lake1");
  ASSERT_TRUE(TarqExecuteCommand(lib, "print ascii"));
  EXPECT_TRUE(std::filesystem::exists("tarq_model.ascii"));
  ASSERT_TRUE(TarqExecuteCommand(lib, "print ascii mymodel"));
  EXPECT_TRUE(std::filesystem::exists("mymodel.ascii"));

  std::filesystem::create_directories("out.d");
  ASSERT_TRUE(TarqExecuteCommand(lib, "print ascii /multiple_files out.d/model.full.txt"));
  for (const char* name : {"out.d/model_time.full.txt", "out.d/model_reservoir.full.txt", "out.d/model_connect.full.txt"}) {
    EXPECT_TRUE(std::filesystem::exists(name)) << name;
  }
  // Splitting replaces the single file. A type without objects, such as gate, gets no file, while
  // the connections get one even when it stays empty.
  EXPECT_FALSE(std::filesystem::exists("out.d/model.full.txt"));
  EXPECT_FALSE(std::filesystem::exists("out.d/model_gate.full.txt"));
  EXPECT_EQ(tarq_test::read_file("out.d/model_connect.full.txt"), "");
  EXPECT_EQ(tarq_test::read_file("out.d/model_reservoir.full.txt"), "RESERVOIR declaration Lake1\n\n");
}

TEST_F(PrintAscii, AFileThatCannotBeOpenedGivesMessage3460AndItsKind) {
  // Called directly to see the result number 4; through the command a failure is visible only as
  // false.
  EXPECT_EQ(write_ascii_model(lib->core.get(), "no_such_folder/model.ascii", false, false), 4);
  EXPECT_EQ(TarqGetMessageCallCount(lib, 3460), 1);
  // The message count of the handle runs on, so the 4 expected below is the one from the direct
  // call plus three from this command.
  EXPECT_FALSE(TarqExecuteCommand(lib, "print ascii /multiple_files no_such_folder/model.ascii"));
  // Each of the three files is reported.
  EXPECT_EQ(TarqGetMessageCallCount(lib, 3460), 4);
}

}  // namespace

namespace {

using tarq_test::set_sample_value;

// Every input attribute of every object type holding a value: what the
// writer writes, the reader reads back to the same model, which is written
// to the same text again.
// A time axis given by the horizon line alone has a step-length series
// without a y unit, which the time-resolution reader gives the time unit:
// the writer writes that unit, so the first file is already the fixed point.
TEST(PrintAsciiOfAHorizonLine, TheFirstFileReadsBackToItself) {
  // Not a fixture test, because the fixture sets a time axis on its handle and here the axis has
  // to come from the file. The folder and the working directory are therefore set up again.
  tarq_test::TempDir folder;
  tarq_test::ScopedCwd cwd{folder.path()};
  tarq_test::write_file("horizon.ascii",
                        "OPTIMIZATION time\n20240101000000000 20240101060000000 MINUTE\n"
                        "RESERVOIR declaration Lake1\nRESERVOIR max_vol Lake1\n12.5\n");
  std::string texts[2];
  // The first pass reads `horizon.ascii` and writes `first.ascii`, the second reads that and
  // writes `second.ascii`. Each pass has its own handle, so nothing but the file carries over.
  for (const char* model : {"horizon.ascii", "first.ascii"}) {
    TarqSystem* lib = TarqInit(true, false);
    ASSERT_TRUE(TarqExecuteCommand(lib, (std::string("read model ") + model).c_str()));
    // One side is made a `std::string` so that the texts are compared and not the addresses of two
    // literals.
    const std::string written = model == std::string("horizon.ascii") ? "first.ascii" : "second.ascii";
    ASSERT_TRUE(TarqExecuteCommand(lib, ("print ascii /input_only " + written).c_str()));
    TarqFree(lib);
    texts[written == "first.ascii" ? 0 : 1] = tarq_test::read_file(written);
  }
  // MINUTE must appear twice in the line, as the time unit and as the y unit, already in the first
  // file.
  EXPECT_NE(texts[0].find("OPTIMIZATION time_resolution\n#Id Number Start_Time Time_unit Period Data_type Y_unit "
                          "Pts\n0 0 20240101000000000 MINUTE 876000000 -1 MINUTE 1\n"),
            std::string::npos)
      << texts[0];
  EXPECT_EQ(texts[1], texts[0]);
}

TEST_F(PrintAscii, EveryInputAttributeOfEveryTypeReadsBackToTheSameText) {
  // Sized by the number of attributes of all types together, so the list of one type fits
  // whichever it is.
  std::vector<int> attributes(static_cast<size_t>(TarqGetAttributeCount(lib)));
  for (int type = 0; type < TarqGetObjectTypeCount(lib); ++type) {
    const char* type_name = TarqGetObjectTypeName(lib, type);
    const int object = TarqAddObject(lib, type_name, (std::string("Sample_") + type_name).c_str());
    if (object < 0) continue;  // the types of which every model has its one object
    // The call takes the room in the vector through `count` and gives back the number of indices,
    // so `count` is set anew for each type.
    int count = static_cast<int>(attributes.size());
    ASSERT_TRUE(TarqGetObjectTypeAttributeIndices(lib, type_name, count, attributes.data()));
    for (int i = 0; i < count; ++i) {
      if (TarqAttributeIsInput(lib, attributes[static_cast<size_t>(i)])) {
        set_sample_value(lib, object, attributes[static_cast<size_t>(i)]);
      }
    }
  }
  const std::string written = printed("/input_only");
  TarqSystem* copy = TarqInit(true, false);
  ASSERT_TRUE(TarqExecuteCommand(copy, "read model model.ascii"));
  ASSERT_TRUE(TarqExecuteCommand(copy, "print ascii /input_only again.ascii"));
  TarqFree(copy);
  // Comparing the two texts covers every sampled attribute at once. `written` was taken before the
  // copy was made, and the copy prints to a file of its own.
  EXPECT_EQ(tarq_test::read_file("again.ascii"), written);
}

}  // namespace
