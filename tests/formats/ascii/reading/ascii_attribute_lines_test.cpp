// Lines of the attribute form and the settings sections: object keywords and
// unit names, declarations, attribute lines with the value layout of each
// data type, the OPTIMIZATION, SIMULATION and STARTRES sections, and the
// ignored-data filter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/connections/object_tables.h"
#include "core/settings/global_settings.h"
#include "core/values/sy.h"
#include "core/values/time_series.h"
#include "core/values/xyn.h"
#include "formats/ascii/reading/ascii_model_reader.h"
#include "formats/ascii/reading/ascii_object_names.h"
#include "records/power_system/busbar.h"
#include "records/reservoir/reservoir.h"
#include "records/scenario.h"
#include "tests/formats/ascii/ascii_test_support.h"

namespace {

// Each row pairs a keyword as written in a model with the type name expected for it. Case is
// folded, a trailing _PARAM is dropped just once (A_PARAM_PARAM gives a_param), and some words map
// to another type. PLANT_GROUP and PLANT_GROUPS differ only by the last letter but name different
// types, so a prefix match would break them. A word with no mapping, such as FOO, comes back in
// lower case instead of failing.
TEST(AsciiObjectNames, TypeNamesOfKeywords) {
  // clang-format off
  const struct {
    const char* keyword;
    const char* type;
  } cases[] = {
      {"RESERVOIR_PARAM",    "reservoir"},
      {"Reservoir",          "reservoir"},
      {"OPTIMIZATION",       "global_settings"},
      {"OPTIMIZATION_PARAM", "global_settings"},
      {"PLANT_GROUP",        "production_group"},
      {"PLANT_GROUPS",       "plant_groups"},
      {"ZONE",               "needle_combination"},
      {"NEEDLE_COMB",        "needle_combination"},
      {"MULTI_MARKET",       "market"},
      {"MARKET",             "market"},
      {"A_PARAM_PARAM",      "a_param"},
      {"FOO",                "foo"},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(ascii_type_name(c.keyword), c.type) << c.keyword;
}

// A generator or pump name is the plant name plus _G or _P and the number word, which is kept as
// text: 02 gives Upper_G02, not Upper_G2. Without a number the name is taken as already complete.
// Blanks become underscores for types that take no number too, and the settings object has one
// fixed name whatever the line says.
TEST(AsciiObjectNames, UnitNamesOfPlantsAndNumbers) {
  // clang-format off
  const struct {
    const char* name;
    const char* type;
    // The fourth word of a keyword line, such as the 2 in "GENERATOR p_max Upper 2". It counts
    // only for types that have numbered units; the reservoir row ignores it.
    const char* word4;
    // The needle number of a needle combination. Both numbers are needed to build a name: with 1
    // and an empty word the plant name stays as it is.
    const char* word5;
    const char* result;
  } cases[] = {
      {"Upper",      "generator",          "2",  "",  "Upper_G2"},
      {"Upper",      "generator",          "02", "",  "Upper_G02"},
      {"Upper_G2",   "generator",          "",   "",  "Upper_G2"},
      {"Upper",      "pump",               "1",  "",  "Upper_P1"},
      {"Upper",      "needle_combination", "1",  "2", "Upper_G1_N2"},
      {"Upper",      "needle_combination", "1",  "",  "Upper"},
      {"anything",   "global_settings",    "",   "",  "global_settings"},
      {"",           "global_settings",    "",   "",  "global_settings"},
      {"Upper lake", "generator",          "1",  "",  "Upper_lake_G1"},
      {"Upper lake", "reservoir",          "1",  "",  "Upper_lake"},
  };
  // clang-format on
  for (const auto& c : cases) {
    EXPECT_EQ(ascii_sub_object_name(c.name, c.type, c.word4, c.word5), c.result) << c.name << " " << c.type;
  }
}

class AsciiLines : public AsciiReaderTest {
 protected:
  // Looks the record up through the core rather than the handle, to reach fields the tests compare
  // directly. The result is null both for an unknown name and for a record whose object is of
  // another class.
  tarq_reservoir* reservoir(const char* name) {
    ObjectRecord* record = TARQ_find_object(sys(), name, HKW_RESERVOIR);
    return record == nullptr ? nullptr : dynamic_cast<tarq_reservoir*>(record->object);
  }
};

TEST_F(AsciiLines, DeclarationsAndAttributeWords) {
  // The attribute line comes before the declaration on purpose: it creates Lake1, and the later
  // declaration must accept the existing object. The 99 on the keyword line must not be taken for
  // the value.
  EXPECT_EQ(read("RESERVOIR max_vol Lake1 99\n120.5\nRESERVOIR declaration Lake1\nreservoir lrl Lake1\n90\n"), 0);
  EXPECT_EQ(double_value("reservoir", "Lake1", "max_vol"), 120.5) << "the value is on the next line";
  EXPECT_EQ(double_value("reservoir", "Lake1", "lrl"), 90.0) << "the keyword is taken in any case";
  // The whole list is compared, so the notice has to appear exactly once: neither the declaration
  // nor the second attribute line may repeat it.
  EXPECT_EQ(printed(1241), std::vector<std::string>{"reservoir Lake1 was not defined before the first input attribute "
                                                    "was specified. The object has been created\n"});
  // The attribute word is case-sensitive: the line goes to the section table.
  // The reservoir section, without a time axis, reads nothing.
  EXPECT_EQ(read("RESERVOIR MAX_VOL Lake1\n5\n"), 4);
  EXPECT_EQ(printed(3493).size(), 1u);
  // The system is kept between the two reads, so this shows that the refused line left the earlier
  // 120.5 alone and did not store its 5.
  EXPECT_EQ(double_value("reservoir", "Lake1", "max_vol"), 120.5);
}

// A busbar's transfer factors are keyed by line names: each "name number"
// line is an entry, up to the next keyword line, which is read as one.
TEST_F(AsciiLines, SyEntriesKeyedByNamesEndAtTheNextKeywordLine) {
  EXPECT_EQ(read("BUSBAR declaration B\nBUSBAR ptdf B\n#string y_value\nL1 0.5\nLine_2 -0.25\n"
                 "20240101000000000 3\nSCENARIO 1\nBUSBAR declaration After\n"),
            0);
  EXPECT_EQ(errors_ + warnings_, 0) << "SCENARIO 1 is a keyword line, not an entry";
  const auto* busbar = dynamic_cast<const tarq_busbar*>(lib->FindObject("busbar", "B"));
  ASSERT_NE(busbar, nullptr);
  ASSERT_NE(busbar->ptdf, nullptr);
  // The line starting with # is passed over, and three entries remain. The last has a key made of
  // digits only, which must stay a name and not be taken for a time.
  ASSERT_EQ(busbar->ptdf->size(), 3);
  EXPECT_EQ(busbar->ptdf->key_at(0), "L1");
  EXPECT_EQ(busbar->ptdf->value_at(0), 0.5);
  EXPECT_EQ(busbar->ptdf->key_at(1), "Line_2");
  EXPECT_EQ(busbar->ptdf->value_at(1), -0.25);
  EXPECT_EQ(busbar->ptdf->key_at(2), "20240101000000000");
  EXPECT_TRUE(object("busbar", "After"));
}

TEST_F(AsciiLines, GeneratorsNamedByPlantAndNumber) {
  // "Upper 2" and "Upper_G2" must lead to the same generator, so both limits are looked up under
  // one name. For the settings the object word has no effect: x and global_settings reach the same
  // object.
  EXPECT_EQ(read("GENERATOR p_max Upper 2\n40\nGENERATOR p_min Upper_G2\n5\nOPTIMIZATION timelimit x\n300\n"
                 "GLOBAL_SETTINGS mipgap_rel global_settings\n0.01\n"),
            0);
  EXPECT_EQ(double_value("generator", "Upper_G2", "p_max"), 40.0);
  EXPECT_EQ(double_value("generator", "Upper_G2", "p_min"), 5.0);
  EXPECT_EQ(sys()->settings->timelimit, 300.0);
  EXPECT_EQ(sys()->settings->mipgap_rel, 0.01);
}

TEST_F(AsciiLines, ArrayValues) {
  // The two layouts treat a word that is no number differently. The int array has a count, 3, so x
  // still fills its place and becomes 0, giving 5, 6, 0. The double array has no count and ends at
  // the first such word, so the 4 after abc is dropped. Neither case makes the read fail.
  EXPECT_EQ(read("PLANT gen_priority P\n3\n5\n6\nx\nPLANT main_loss P\n1 2 abc 4\n"), 0);
  const size_t plant = *object("plant", "P");
  const auto priority = lib->GetIntArrayValue(plant, attribute("plant", "gen_priority"));
  ASSERT_TRUE(priority);
  EXPECT_EQ(std::vector<int>(priority->begin(), priority->end()), (std::vector<int>{5, 6, 0}));
  const auto loss = lib->GetDoubleArrayValue(plant, attribute("plant", "main_loss"));
  ASSERT_TRUE(loss);
  EXPECT_EQ(std::vector<double>(loss->begin(), loss->end()), (std::vector<double>{1, 2}));
}

TEST_F(AsciiLines, TwoCurveLinesGiveTwoCurves) {
  // The 2 in the header line is the number of point lines that follow. Reading the same text twice
  // must append a second curve, not replace the first.
  const std::string curve = "GENERATOR turb_eff_curves G\n0 0 85 2 M3/S %\n12 80\n40 92\n";
  EXPECT_EQ(read(curve + curve), 0);
  bool found = false;
  const XYN* curves = lib->GetXyArrayValue(*object("generator", "G"), attribute("generator", "turb_eff_curves"), found);
  ASSERT_NE(curves, nullptr);
  EXPECT_EQ(curves->size(), 2);
}

TEST_F(AsciiLines, BadCountsAndScenarioWordsAreRefusedAndReadingGoesOn) {
  // clang-format off
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"PLANT gen_priority P\n-2\n",
       "gen_priority: the count -2 of an int_array value is negative.\n"},
      {"RESERVOIR inflow Lake x\n0 0 20240101000000000 HOUR 0 -1 M3/S 1\n20240101000000000 10\n",
       "RESERVOIR inflow Lake: the scenario word x is not a number.\n"},
      {"RESERVOIR inflow Lake 3\n0 0 20240101000000000 HOUR 0 -1 M3/S 1\n20240101000000000 10\n",
       "The values of scenario 3 have no series to go to: the model has 1 scenario(s) and the series is not given.\n"},
  };
  // clang-format on
  ASSERT_EQ(read(time_section()), 0);
  for (const auto& c : cases) {
    // The declaration after each block is the probe: it is read only if the reader found the end
    // of the refused block.
    EXPECT_EQ(read(std::string(c.text) + "PLANT declaration After\n"), 4) << c.text;
    // The handle is shared by the cases, yet one error is expected each time, so the counts must
    // be those of the latest read and not a running sum.
    EXPECT_EQ(errors_, 1) << c.text;
    EXPECT_EQ(printed(3535).back(), c.message);
    EXPECT_TRUE(object("plant", "After")) << c.text;
    EXPECT_EQ(warnings_, 0) << "no value line was read as a keyword line: " << c.text;
  }
}

TEST_F(AsciiLines, ScenarioRowOfAnExistingSeries) {
  // The first inflow line has no scenario word and fills both scenarios with 10. The second has
  // scenario word 1, which counts from zero and so replaces the row of the second scenario only.
  // The single value given at time 0 also holds at step 3.
  ASSERT_EQ(read(time_section() + "SCENARIO x 2\nRESERVOIR inflow Lake\n0 0 MIDNIGHT HOUR 0 -1 M3/S 1\n0 10\n"
                 "RESERVOIR inflow Lake 1\n0 0 MIDNIGHT HOUR 0 -1 M3/S 1\n0 30\n"),
            0);
  bool found = false;
  const TimeSeries* inflow = lib->GetTxyValue(*object("reservoir", "Lake"), attribute("reservoir", "inflow"), found);
  ASSERT_NE(inflow, nullptr);
  EXPECT_TRUE(inflow->scenario_dependent());
  EXPECT_EQ(inflow->get_value(3, 0), 10.0);
  EXPECT_EQ(inflow->get_value(3, 1), 30.0);
}

// A scenario the model declares and numbers 1 is the model's first: it takes
// the place of "S1" with what was given to it, whether its number comes right
// after the declaration (as the writers write it) or after its probability. A
// scenario declared beside "S1" under another number stays beside it.
TEST_F(AsciiLines, AScenarioNumberedFirstTakesThePlaceOfS1) {
  const std::string probability = "0 0 20240101000000000 HOUR 876000000 -1 NO_UNIT 1\n20240101000000000 0.4\n";
  struct Case {
    std::string text;
    // The scenario names expected after the read, in model order.
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"SCENARIO declaration Dry\nSCENARIO scenario_id Dry\n1\nSCENARIO probability Dry\n" + probability, {"Dry"}},
      {"SCENARIO declaration Dry\nSCENARIO probability Dry\n" + probability + "SCENARIO scenario_id Dry\n1\n", {"Dry"}},
      {"SCENARIO declaration S2\nSCENARIO scenario_id S2\n2\nSCENARIO probability S1\n" + probability,
       {"S1", "S2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(TarqFlushObjects(lib));  // a model of its own, with its "S1"
    ASSERT_EQ(read(time_section() + c.text), 0);
    std::vector<std::string> names;
    for (const auto& scenario : sys()->scenarios) names.push_back(scenario->name);
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(sys()->n_scenarios, static_cast<int>(c.names.size()));
    // Stops here on a missing series, since the next line dereferences it. The 0.4 must survive
    // the replacement of "S1", whichever line came first.
    ASSERT_TRUE(sys()->scenarios.front()->probability);
    EXPECT_EQ(sys()->scenarios.front()->probability->get_value(0, 0), 0.4);
    // Lookup by name has to agree with the scenario list: once Dry has taken the first place, "S1"
    // must no longer be found.
    EXPECT_EQ(object("scenario", "S1").has_value(), c.names.front() == "S1");
  }
}

// The unit word is taken in any case. DAY and an empty word both fall back to the hour, without an
// error.
TEST_F(AsciiLines, HorizonUnitWords) {
  // clang-format off
  const struct {
    const char* word;
    int code;
    const char* text;
  } cases[] = {
      {"MINUTE", 3, "minute"},
      {"minute", 3, "minute"},
      {"SECOND", 2, "second"},
      {"HOUR",   4, "hour"},
      {"DAY",    4, "hour"},
      {"",       4, "hour"},
  };
  // clang-format on
  for (const auto& c : cases) {
    // Drops the resolution of the previous case, so the unit checked below must come from this
    // read.
    sys()->settings->time_resolution.reset();
    ASSERT_EQ(read(std::string("OPTIMIZATION time\n20240101000000000 20240102000000000 ") + c.word + "\n"), 0);
    EXPECT_EQ(sys()->settings->time_resolution->time_unit, c.code) << c.word;
    EXPECT_EQ(lib->time_unit, c.text) << c.word;
    EXPECT_EQ(sys()->settings->start_time, "20240101000000000");
  }
}

TEST_F(AsciiLines, OptimizationSettings) {
  // A known starting value, so that the 2 expected below can only come from the read.
  sys()->settings->full_iter = 1;
  ASSERT_EQ(read("OPTIMIZATION time\n20240101000000000 20240102000000000\n"
                 "OPTIMIZATION 5 0.25\n0 0 20240101000000000 HOUR 0 -1 HOUR 1\n20240101000000000 1\n"
                 "OPTIMIZATION optimize_method x\nDUAL\nOPTIMIZATION discharge_ramp_penalty x\n7\n"
                 "OPTIMIZATION presim x\n"),
            0);
  EXPECT_EQ(sys()->settings->accuracy, 0.25);
  EXPECT_EQ(sys()->settings->full_iter, 2);
  EXPECT_EQ(sys()->settings->solver_algorithm, "DUAL") << "no line end kept";
  EXPECT_EQ(sys()->settings->plant_discharge_ramp_penalty_cost, 7.0);
  // One ramp penalty line sets two costs, the discharge one and the production one.
  EXPECT_EQ(sys()->settings->production_ramp_penalty_cost, 7.0);
  EXPECT_EQ(read("OPTIMIZATION -1 x\n"), 3);
  EXPECT_EQ(printed(1218).back(), "Unknown data: System object -1.\n");
}

TEST_F(AsciiLines, PenaltyListCutShort) {
  // The count and the number of reservoirs are both 3, but two values follow. Those two are
  // stored, the third entry holds 1e40, and the read ends with status 5.
  EXPECT_EQ(read("RESERVOIR declaration A\nRESERVOIR declaration B\nRESERVOIR declaration C\n"
                 "OPTIMIZATION rsv_ind_penalty x\n3\n10\n20\n"),
            5);
  EXPECT_EQ(sys()->settings->rsv_ind_penalty, (std::vector<double>{10, 20, 1e40}));
  EXPECT_EQ(printed(3400).back(), "Reading System object. Out of data.\n");
}

TEST_F(AsciiLines, SimulationOutputStepsWithNaNAreNotKept) {
  // A NaN step does not fail the read: the status is 0, a message is printed, and the whole series
  // is dropped, leaving a null pointer.
  ASSERT_EQ(read(time_section() + "SIMULATION output_time_resolution\n0 0 MIDNIGHT HOUR 0 -1 HOUR 1\n0 NaN\n"), 0);
  EXPECT_EQ(printed(3467).back(),
            "output_time_resolution: can not take NaN values.\nThe time series will not be used in the calculation.\n");
  EXPECT_EQ(sys()->sim_output_time_resolution, nullptr);
}

TEST_F(AsciiLines, StartStateOfReservoirs) {
  // The unknown name costs one error and status 4, but the lines after it are still read. Quotes
  // keep "Upper lake" one word, so 60 is its volume. The last line has a count of 0 and must
  // change nothing: the unit stays MM3, not METER.
  EXPECT_EQ(read("STARTRES 1 MM3\nEarly 5\nRESERVOIR declaration \"Upper lake\"\nRESERVOIR declaration Low\n"
                 "STARTRES 2 MM3\n\"Upper lake\" 60\nLow 40\nSTARTRES 0 METER\n"),
            4);
  EXPECT_EQ(errors_, 1) << "a STARTRES line before any reservoir names an unknown reservoir";
  EXPECT_EQ(printed(3452).back(), "Unknown reservoir Early found in startres.\n");
  EXPECT_EQ(reservoir("Upper lake")->start_vol, 60.0);
  EXPECT_EQ(reservoir("Low")->start_vol, 40.0);
  EXPECT_EQ(reservoir("Low")->startres_unit, "MM3");
}

TEST_F(AsciiLines, IgnoredDataAndItsValueLines) {
  // clang-format off
  const struct {
    // The words put after "ignore data": type, data code, object and second object, in that order.
    // Fewer words make a wider filter, and each width has its own message number.
    std::vector<std::string> words;
    int message;
    const char* text;
  } cases[] = {
      {{"RESERVOIR"},                          1081, "Ignored data with data code RESERVOIR"},
      {{"RESERVOIR", "*"},                     1082, "Ignored data with object type RESERVOIR and data code inflow\n"},
      {{"RESERVOIR", "inflow", "*"},           1083, "Ignored data with object type RESERVOIR, data code inflow and object name Lake\n"},
      {{"RESERVOIR", "inflow", "Lake", "Sea"}, 1084, "Ignored data with object type RESERVOIR, data code inflow, object name Lake and to object Sea\n"},
  };
  // clang-format on
  ASSERT_EQ(read(time_section()), 0);
  for (const auto& c : cases) {
    // The filters add up on the system, so a wider one left from an earlier round would also match
    // this line.
    sys()->ignore_data_list.clear();
    std::string command = "ignore data";
    for (const std::string& word : c.words) command += " " + word;
    ASSERT_TRUE(TarqExecuteCommand(lib, command.c_str()));
    EXPECT_EQ(read("RESERVOIR inflow Lake Sea\n0 0 20240101000000000 HOUR 0 -1 M3/S 1\n20240101000000000 10\n"
                   "PLANT declaration P\n"),
              0)
        << command;
    EXPECT_EQ(printed(c.message).back(), c.text);
    EXPECT_EQ(warnings_, 0) << "the value lines are passed over with the line";
    EXPECT_FALSE(object("reservoir", "Lake"));
  }
  // A connected object matches only that second name.
  sys()->ignore_data_list.clear();
  ASSERT_TRUE(TarqExecuteCommand(lib, "ignore data RESERVOIR max_vol Lake Sea"));
  // Both lines set the same attribute, so a filter that missed the second would leave 7, and one
  // that ignored the second name would store nothing.
  EXPECT_EQ(read("RESERVOIR max_vol Lake Other\n5\nRESERVOIR max_vol Lake Sea\n7\n"), 0);
  EXPECT_EQ(double_value("reservoir", "Lake", "max_vol"), 5.0);
}

TEST_F(AsciiLines, IgnoredSectionsArePassedOverToTheirEnd) {
  ASSERT_TRUE(TarqExecuteCommand(lib, "ignore data OBJECT_LIST"));
  ASSERT_TRUE(TarqExecuteCommand(lib, "ignore data MARKET"));
  // The lines inside the list start with PLANT like real keyword lines, so the skipping has to run
  // to /OBJECT_LIST. The market block has no end mark and ends at the next keyword line.
  EXPECT_EQ(read("OBJECT_LIST x L\nPLANT P1\nPLANT P2\n/OBJECT_LIST\nMARKET 1 x\n1 2 3\n4 5\nPLANT declaration Q\n"), 0);
  EXPECT_EQ(errors_ + warnings_, 0);
  EXPECT_TRUE(object("plant", "Q"));
}

}  // namespace
