// The RESERVOIR section: the attributes line with its repairs, curves,
// constraint and ramping series with their units, the cut correction, unknown
// data codes and the time axis it needs first.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>

#include "core/connections/object_tables.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "objects/multi_object/multi_object_restrictions.h"
#include "objects/groups/named_object_lists.h"
#include "records/groups/named_object_list.h"
#include "records/reservoir/cut_correction.h"
#include "records/reservoir/reservoir.h"
#include "tests/formats/ascii/ascii_test_support.h"

namespace {

// State lives on between reads within one test: a second read finds Lake and the time axis left by
// the first, so later texts can omit both.
class ReservoirSection : public AsciiReaderTest {
 protected:
  // The lookup runs anew on each call, so the result follows whatever the latest read did to the
  // system. It is null when Lake does not exist or its object is not a reservoir, which is why
  // tests assert on it before going deeper.
  tarq_reservoir* lake() {
    ObjectRecord* record = TARQ_find_object(sys(), "Lake", HKW_RESERVOIR);
    return record != nullptr ? dynamic_cast<tarq_reservoir*>(record->object) : nullptr;
  }
  // Reads the time section, a reservoir Lake and the text after it.
  int read_lake(const std::string& text) {
    // The attributes line is one that reads without messages (volume 100, levels 90 and 100), so a
    // nonzero result or a message comes from the text the caller appends.
    return read(time_section() + "RESERVOIR attributes Lake\n1 1 0 100 90 100\n" + text);
  }
};

// A maximum volume of 0 and two equal levels of 300 would give a volume-head line with no extent.
// Volume is raised to 0.00001 and the upper level to 300 + 0.01, and the line is then built from
// the repaired values: (0, 300) to (0.00001, 300.01).
TEST_F(ReservoirSection, AttributesLineRepairsVolumeAndLevelsAndMakesTheVolumeHeadLine) {
  EXPECT_EQ(read(time_section() + "RESERVOIR attributes Lake\n1 1 0 0 300 300\n"), 2);
  EXPECT_EQ(warnings_, 2);
  EXPECT_EQ(errors_, 0);
  EXPECT_EQ(printed(3201), (std::vector<std::string>{
                               "Reservoir Lake: Read invalid data maxvol.\nValue read 0.000000, replaced with 0.000010\n",
                               "Reservoir Lake: Read invalid data hlr.\nValue read 300.000000, replaced with 300.010000\n"}));
  ASSERT_NE(lake(), nullptr);
  EXPECT_EQ(lake()->max_vol, 1e-5);
  // The upper level comes from an addition, so it is compared with rounding tolerance. The curve
  // check below compares with the stored field instead, which must match exactly.
  EXPECT_DOUBLE_EQ(lake()->hrl, 300.01);
  ASSERT_NE(lake()->vol_head, nullptr);
  EXPECT_EQ(lake()->vol_head->x(), (std::vector<double>{0.0, 1e-5}));
  EXPECT_EQ(lake()->vol_head->y(), (std::vector<double>{300.0, lake()->hrl}));
  EXPECT_EQ(lake()->vol_head->x_unit(), 101);
  EXPECT_EQ(lake()->vol_head->y_unit(), 102);
}

// The order of sections decides which curve wins. Attributes make a two-point line and the later
// vol_head section replaces it with its three points; reading attributes again brings the count
// back to two.
TEST_F(ReservoirSection, AttributesAfterACurveReplaceItAndACurveAfterThemIsKept) {
  const std::string curve = "RESERVOIR vol_head Lake\n0 0 0.0 3 MM3 METER\n0 90\n50 96\n100 100\n";
  EXPECT_EQ(read(time_section() + "RESERVOIR attributes Lake\n1 1 0 100 90 100\n" + curve), 0);
  EXPECT_EQ(lake()->vol_head->point_count(), 3);
  EXPECT_EQ(read("RESERVOIR attributes Lake\n1 1 0 100 90 100\n"), 0);
  EXPECT_EQ(lake()->vol_head->point_count(), 2);
}

// The result 4 is a severity, not a count, since only one error is counted. The curve is stored
// under the units the code requires, 101 and 132, and not under the M3 and NOK/MWH that were
// given.
TEST_F(ReservoirSection, WaterValueCurveInWrongUnitsIsReportedAndStillUsed) {
  EXPECT_EQ(read_lake("RESERVOIR watervalue_desc Lake\n0 0 0.0 2 M3 NOK/MWH\n0 90\n100 10\n"), 4);
  EXPECT_EQ(errors_, 1);
  EXPECT_EQ(printed(3435), std::vector<std::string>{
                               "Reservoir Lake: Function XY of type Watervalue description wrong unit(s). \n"
                               "Given x_unit = M3 y_unit = NOK/MWH \nValid x unit(s): MM3, valid y unit(s): NOK/MM3.\n"});
  ASSERT_NE(lake()->water_value_input, nullptr);
  EXPECT_EQ(lake()->water_value_input->curve(0).x_unit(), 101);
  EXPECT_EQ(lake()->water_value_input->curve(0).y_unit(), 132);
}

// The section name is the same for both limits; METER sends the series to the head constraint and
// leaves the volume constraint null. A percentage fits neither, so it is refused.
TEST_F(ReservoirSection, MaxConstraintGoesByItsUnit) {
  const std::string head = "RESERVOIR max_constr Lake\n0 0 20240101000000000 HOUR 0 -1 METER 2\n"
                           "20240101000000000 95\n20240101050000000 NaN\n";
  EXPECT_EQ(read_lake(head), 0);
  ASSERT_NE(lake()->max_head_constr, nullptr);
  EXPECT_EQ(lake()->max_vol_constr, nullptr);
  ASSERT_NE(lake()->max_head_constr_flag, nullptr) << "a NaN point brings a flag series";
  // The first point has a number, 95, so the constraint is active there and its flag is 1.
  EXPECT_EQ(lake()->max_head_constr_flag->get_value(0, 0), 1.0);
  // The NaN at 05:00 must switch the constraint off with a 0 flag. Searching the whole scenario
  // avoids tying the test to the position that hour gets in the series.
  const std::span<const double> flags = lake()->max_head_constr_flag->scenario_values(0);
  EXPECT_NE(std::find(flags.begin(), flags.end(), 0.0), flags.end());

  const std::string percent = "RESERVOIR max_constr Lake\n0 0 20240101000000000 HOUR 0 -1 % 1\n20240101000000000 95\n";
  // The refused series has a data line of its own. The declaration after it is only found if that
  // line is consumed along with the header.
  EXPECT_EQ(read(percent + "RESERVOIR declaration After\n"), 4);
  EXPECT_EQ(errors_, 1);
  EXPECT_EQ(printed(3535), std::vector<std::string>{"Unexpected unit for max_constr on reservoir Lake\n"});
  EXPECT_EQ(lake()->max_vol_constr, nullptr);
  EXPECT_TRUE(object("reservoir", "After")) << "reading goes on";
}

// A flag series carries NO_UNIT, so nothing tells whether it is meant for volume or level. Both
// flags are therefore set, even though no constraint series has been read yet.
TEST_F(ReservoirSection, ConstraintFlagServesVolumeAndLevel) {
  EXPECT_EQ(read_lake("RESERVOIR min_constr_flag Lake\n0 0 20240101000000000 HOUR 0 -1 NO_UNIT 1\n"
                      "20240101000000000 1\n"),
            0);
  ASSERT_NE(lake()->min_vol_constr_flag, nullptr);
  ASSERT_NE(lake()->min_head_constr_flag, nullptr);
  // The two flags are separate objects with equal contents, so changing one later leaves the other
  // alone.
  EXPECT_NE(lake()->min_vol_constr_flag.get(), lake()->min_head_constr_flag.get());
  EXPECT_TRUE(lake()->min_vol_constr_flag->equals(*lake()->min_head_constr_flag));
}

// The y unit picks the meaning. With NOK/MWH only the first y value, 35.5, is kept as a single
// energy value; with NOK/MM3 the whole curve is stored, both 35.5 and 20. The null check between
// the reads shows that the curve comes from the second one.
TEST_F(ReservoirSection, EndpointDescriptionIsEnergyValueOrWaterValueCurve) {
  EXPECT_EQ(read_lake("RESERVOIR endpoint_desc Lake\n0 0 0.0 2 MM3 NOK/MWH\n0 35.5\n100 20\n"), 0);
  EXPECT_EQ(lake()->energy_value_input, 35.5);
  EXPECT_EQ(lake()->water_value_input, nullptr);
  EXPECT_EQ(read("RESERVOIR endpoint_desc Lake\n0 0 0.0 2 MM3 NOK/MM3\n0 35.5\n100 20\n"), 0);
  ASSERT_NE(lake()->water_value_input, nullptr);
  ASSERT_EQ(lake()->water_value_input->size(), 1);
  EXPECT_EQ(lake()->water_value_input->curve(0).y(), (std::vector<double>{35.5, 20.0}));
}

// A code without a direction fills both the up and the down series, each with its own copy, while
// ramping_up fills one. The unit again chooses between volume and level: MM3 for the first read,
// METER/HOUR for the second.
TEST_F(ReservoirSection, RampingInVolumeSetsBothVolumeLimits) {
  EXPECT_EQ(read_lake("RESERVOIR ramping Lake\n0 0 20240101000000000 HOUR 0 -1 MM3 1\n20240101000000000 2.5\n"), 0);
  ASSERT_NE(lake()->volume_ramping_up, nullptr);
  ASSERT_NE(lake()->volume_ramping_down, nullptr);
  EXPECT_NE(lake()->volume_ramping_up.get(), lake()->volume_ramping_down.get());
  EXPECT_TRUE(lake()->volume_ramping_up->equals(*lake()->volume_ramping_down));
  EXPECT_EQ(lake()->level_ramping_up, nullptr);
  EXPECT_EQ(read("RESERVOIR ramping_up Lake\n0 0 20240101000000000 HOUR 0 -1 METER/HOUR 1\n20240101000000000 0.1\n"),
            0);
  ASSERT_NE(lake()->level_ramping_up, nullptr);
  EXPECT_EQ(lake()->level_ramping_down, nullptr);
}

// A wrong unit is reported but still stored: after the second read the correction holds 104, the
// code for MW, in place of the 128 set by NOK/MWH.
TEST_F(ReservoirSection, CutCorrectionUnitIsChecked) {
  EXPECT_EQ(read_lake("RESERVOIR cut_corr Lake\nNOK/MWH\n12.5\n"), 0);
  ASSERT_NE(lake()->cut_correction, nullptr);
  EXPECT_EQ(lake()->cut_correction->value, 12.5);
  EXPECT_EQ(lake()->cut_correction->unit, 128);
  EXPECT_EQ(read("RESERVOIR cut_corr Lake\nMW\n3\n"), 4);
  EXPECT_EQ(errors_, 1);
  EXPECT_EQ(printed(3459).size(), 1u);
  EXPECT_EQ(lake()->cut_correction->unit, 104);
}

// The line after the unknown code is itself a section header. If the reader skipped one line as
// presumed data, the reservoir After would be lost. The single warning gives result 3, higher than
// the 2 of the repair warnings.
TEST_F(ReservoirSection, UnknownDataCodeReadsNoLine) {
  EXPECT_EQ(read_lake("RESERVOIR foo Lake\nRESERVOIR declaration After\n"), 3);
  EXPECT_EQ(warnings_, 1);
  EXPECT_EQ(printed(1218), std::vector<std::string>{"Unknown data: Reservoir Lake foo.\n"});
  EXPECT_TRUE(object("reservoir", "After"));
}

// The attributes line is valid in itself, so the missing time section is the one reason for the
// error. Lake must not be left behind half made.
TEST_F(ReservoirSection, NothingIsReadBeforeTheTimeAxis) {
  EXPECT_EQ(read("RESERVOIR attributes Lake\n1 1 0 100 90 100\n"), 4);
  EXPECT_EQ(errors_, 1);
  EXPECT_EQ(printed(3493).size(), 1u);
  EXPECT_FALSE(object("reservoir", "Lake"));
}

// An attributes section creates its reservoir, but endpoint_desc needs one that exists already.
// The message names both the reservoir and the data code.
TEST_F(ReservoirSection, SectionOfAnUndefinedReservoirEndsTheRead) {
  EXPECT_EQ(read(time_section() + "RESERVOIR endpoint_desc Nowhere\n0 0 0.0 1 MM3 METER\n0 1\n"), 4);
  EXPECT_EQ(printed(3535), std::vector<std::string>{
                               "RESERVOIR Nowhere has not been properly defined before attribute endpoint_desc was read.\n"});
}

// Sense 'L' selects the upward restrictions and 'G' the downward ones. Call it again after each
// read, because a read can replace restrictions and leave earlier pointers stale.
std::vector<MultiObjectRestriction*> storage_ramping(tarq_sys* sys, char sense) {
  return TARQ_multi_object_list_filter(sys, {}, sense, -1, 268);
}

// The leading 5 is the block id, by which later sections find these restrictions again. Each row
// holds a start, an end and a value, and the second period starts where the first ends.
constexpr const char* kTwoPeriods =
    "RESERVOIR amplitude_ramping Lake\n5 0 20240101000000000 HOUR 0 -1 MM3 2\n"
    "20240101000000000 20240101060000000 3.0\n20240101060000000 20240101120000000 4.0\n";

// A ramping flag has no place of its own to be stored; it is attached to a restriction that must
// have been read before it. With none present the series is dropped with a warning, not an error.
TEST_F(ReservoirSection, FlagBeforeAnyRestrictionIsIgnoredWithAWarning) {
  EXPECT_EQ(read_lake("RESERVOIR ramping_up_flag Lake\n0 0 20240101000000000 HOUR 0 -1 NO_UNIT 1\n"
                      "20240101000000000 1\n"),
            3);
  EXPECT_EQ(warnings_, 1);
  EXPECT_EQ(printed(1221), std::vector<std::string>{
                               "Reservoir Lake: Main restriction for ramping_up_flag not found. Data ignored. \n"});
}

// One section without a direction yields two restrictions, equal in mode, name, intervals and
// values and different only in sense. The block id 5 ends up as the id of the value series.
TEST_F(ReservoirSection, AmplitudeRampingMakesAnUpwardAndADownwardRestriction) {
  EXPECT_EQ(read_lake(kTwoPeriods), 0);
  const auto up = storage_ramping(sys(), 'L');
  const auto down = storage_ramping(sys(), 'G');
  ASSERT_EQ(up.size(), 1u);
  ASSERT_EQ(down.size(), 1u);
  for (const MultiObjectRestriction* item : {up[0], down[0]}) {
    EXPECT_EQ(item->ramping_mode, 9);
    EXPECT_EQ(item->name, "Lake");
    ASSERT_NE(item->intervals, nullptr);
    EXPECT_EQ(item->intervals->starts, (std::vector<std::string>{"20240101000000000", "20240101060000000"}));
    EXPECT_EQ(item->intervals->ends, (std::vector<std::string>{"20240101060000000", "20240101120000000"}));
    ASSERT_NE(item->value.series->values, nullptr);
    EXPECT_EQ(item->value.series->values->id, 5);
  }
  EXPECT_TRUE(up[0]->value.series->values->equals(*down[0]->value.series->values)) << "one series for both";
  // The restriction refers to its objects by the index of a named list, and that list is made for
  // it under the reservoir's name.
  EXPECT_EQ(TARQ_object_list_at(sys(), up[0]->object_list)->name, "Lake");

  // Reading the same block id again must replace the pair. If it were added instead, each sense
  // would hold two restrictions.
  EXPECT_EQ(read(kTwoPeriods), 0) << "the replacement is reported, not counted";
  EXPECT_EQ(printed(3317).size(), 2u) << "both restrictions of the block id are replaced";
  EXPECT_EQ(storage_ramping(sys(), 'L').size(), 1u);
  EXPECT_EQ(storage_ramping(sys(), 'G').size(), 1u);
}

// The flag section says ramping_flag while the restrictions came from amplitude_ramping; they meet
// through the shared block id 5. The first read is asserted because the lines below index the
// filtered lists directly.
TEST_F(ReservoirSection, FlagOfARampingRestrictionServesBothSenses) {
  ASSERT_EQ(read_lake(kTwoPeriods), 0);
  EXPECT_EQ(read("RESERVOIR ramping_flag Lake\n5 0 20240101000000000 HOUR 0 -1 NO_UNIT 1\n20240101000000000 1\n"), 0);
  EXPECT_NE(storage_ramping(sys(), 'L')[0]->value.series->flags, nullptr);
  EXPECT_NE(storage_ramping(sys(), 'G')[0]->value.series->flags, nullptr);
}

// Both rows start at the same hour, so the second time is 0 after 0. Equal counts as not
// increasing, and the message numbers rows from 1. Only an 'L' restriction results, as the code
// names the upward direction alone.
TEST_F(ReservoirSection, PeriodRowsOutOfOrderAreCountedAndKept) {
  EXPECT_EQ(read_lake("RESERVOIR nonseq_ramping_up Lake\n1 0 20240101000000000 HOUR 0 -1 MM3 2\n"
                      "20240101000000000 20240101060000000 3.0\n20240101000000000 20240101030000000 4.0\n"),
            4);
  EXPECT_GE(errors_, 1);
  const std::vector<std::string> order = printed(3437);
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(order.front(), "XY function, T-vector not increasing.\nValue no 2 (0.000000 0.000000) is not increasing.\n");
  EXPECT_EQ(storage_ramping(sys(), 'L').size(), 1u);
  EXPECT_EQ(storage_ramping(sys(), 'G').size(), 0u);
}

// MW is neither a volume nor a level, so the unit is an error, but the error does not stop the
// downward restriction from being built.
TEST_F(ReservoirSection, RampingPeriodsInAnotherUnitAreReported) {
  EXPECT_EQ(read_lake("RESERVOIR amplitude_ramping_down Lake\n1 0 20240101000000000 HOUR 0 -1 MW 1\n"
                      "20240101000000000 20240101060000000 3.0\n"),
            4);
  EXPECT_EQ(printed(3490), std::vector<std::string>{"Reservoir Lake: Function of type amplitude_ramping_down wrong "
                                                    "unit. \nGiven y_unit = MW. \nValid y unit(s): MM3, METER.\n"});
  EXPECT_EQ(storage_ramping(sys(), 'G').size(), 1u) << "the restriction is kept";
}

}  // namespace
