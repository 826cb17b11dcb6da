// The writers of the market, contract, network and restriction sections:
// what they write reads back into a fresh model as the same values.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/values/time_series.h"
#include "core/values/xyt.h"
#include "formats/ascii/sections/ascii_market_sections.h"
#include "formats/ascii/sections/ascii_restriction_sections.h"
#include "formats/ascii/writing/ascii_section_writer.h"
#include "records/groups/multi_object_restriction.h"
#include "records/groups/named_object_list.h"
#include "records/market/contract.h"
#include "records/market/market.h"
#include "records/power_system/network_area_table.h"
#include "tests/formats/ascii/ascii_test_support.h"

namespace {

// Runs the section writers against the reader. The round-trip tests read a model text into the
// fixture's first system, let one writer add its sections to a file that already holds the
// definitions, and load that file into the second handle, `copy`. They then compare the objects in
// `copy` with literal numbers or with the first system. The two systems are separate, so what
// stands in `copy` can only have come through the written file. One test stops at a refused read,
// and the last one uses the whole-case and list writers, which name their own files.
class SectionWriters : public AsciiReaderTest {
 protected:
  // `copy` is made for each test, used or not, so it is released here; an assertion that leaves a
  // test early still frees it.
  ~SectionWriters() override { TarqFree(copy); }

  // Reads `model` here, writes it with `write` after the model text into a
  // file and reads that file into the fresh handle `copy`; the file's text.
  template <typename Write>
  std::string round_trip(const std::string& model, Write write) {
    // A result up to 2 is let through for the model text, while the written file below must read
    // with 0 and without an error or a warning. The checks here are EXPECT because ASSERT can't be
    // used in a function that returns a value.
    EXPECT_LE(read(model), 2) << output();
    const std::string path = dir_.file("written.ascii");
    std::FILE* file = std::fopen(path.c_str(), "w");
    // The definitions stand ahead of the sections, so the objects named there are declared by the
    // time the reader meets them.
    std::fputs(definitions_.c_str(), file);
    write(file);
    // Closing flushes the buffered text; the reader opens the same path next and would otherwise
    // find the file empty or cut short.
    std::fclose(file);
    int errors = 0;
    int warnings = 0;
    EXPECT_EQ(TARQ_read_model_file(copy->core.get(), path, errors, warnings), 0) << tarq_test::read_file(path);
    EXPECT_EQ(errors + warnings, 0);
    return tarq_test::read_file(path);
  }
  tarq_sys* copy_sys() const { return copy->core.get(); }

  // Collects row 0 only, so comparisons made with it say nothing about other scenarios or about
  // the times of the points. A different number of points does show, as a different length.
  static std::vector<double> values(const TimeSeries& series) {
    std::vector<double> all;
    for (int i = 0; i < series.point_count(); ++i) all.push_back(series.get_value(i, 0));
    return all;
  }

  // The objects both models are given before their sections.
  std::string definitions_ = time_section() + "PLANT declaration P1\nPLANT declaration P2\n";
  TarqSystem* copy = TarqInit(true, false);
};

// The model calls the list `pair` and the restriction `cap`. In the copy the list is called `cap`
// too, with P1 and P2 still its members, so a check for the name `pair` would fail here.
TEST_F(SectionWriters, RestrictionReadsBackWithItsListNamedAfterIt) {
  const std::string model = definitions_ +
                            "OBJECT_LIST pair\nPLANT P1\nPLANT P2\n/OBJECT_LIST\n"
                            "MULTI_OBJECT_DATA sum_production_time_step L cap\nOBJECT_LIST_NAME pair\n"
                            "TIME_INTERVAL\n20240101000000000 20240101060000000\n/TIME_INTERVAL\n"
                            "DATA_VALUE\n80 MW\n/DATA_VALUE\nPENALTY_COST\nUP 500 NOK/MWH\nCAPACITY_DOWN 20 MW\n"
                            "TYPE_UP SOFT\n/PENALTY_COST\nINITIAL_ACCUM_VALUE\n3 MWH\n/INITIAL_ACCUM_VALUE\n"
                            "/MULTI_OBJECT_DATA\n";
  const std::string text = round_trip(model, [&](std::FILE* file) {
    TARQ_write_multi_object_data(sys(), file, " ", 0);
  });
  // The model gives 3 and the text must say 3.000000, so this pins the six decimals as well as the
  // place of the closing word.
  EXPECT_NE(text.find("\n3.000000 MWH \n/INITIAL_ACCUM_VALUE \n"), std::string::npos) << text;
  ASSERT_EQ(copy_sys()->multi_object_restrictions.size(), 1u);
  const MultiObjectRestriction& cap = *copy_sys()->multi_object_restrictions[0];
  EXPECT_EQ(cap.name, "cap");
  EXPECT_EQ(cap.kind, 254);
  EXPECT_EQ(cap.sense, 'L');
  EXPECT_EQ(cap.ramping_mode, 0);
  EXPECT_EQ(cap.value.constant, 80.0);
  EXPECT_EQ(cap.value.unit, 104);
  // ASSERT rather than EXPECT wherever a pointer is followed: the test ends here instead of
  // dereferencing null in the lines below.
  ASSERT_NE(cap.penalty, nullptr);
  EXPECT_EQ(cap.penalty->slots[kPenaltyUp].constant, 500.0);
  EXPECT_EQ(cap.penalty->slots[kPenaltyUp].unit, 128);
  EXPECT_EQ(cap.penalty->slots[kCapacityDown].constant, 20.0);
  EXPECT_EQ(cap.penalty->type_up, 0);
  // The model has a TYPE_UP line but none for the other direction; the value 1 has to come back
  // although no word in the model gave it.
  EXPECT_EQ(cap.penalty->type_down, 1);
  ASSERT_NE(cap.intervals, nullptr);
  EXPECT_EQ(cap.intervals->ends, std::vector<std::string>{"20240101060000000"});
  ASSERT_NE(cap.initial_accumulated, nullptr);
  EXPECT_EQ(cap.initial_accumulated->constant, 3.0);
  // The restriction holds its list as a position in `named_object_lists`, so it is looked up in
  // the copy's own table, not in that of the first system.
  const NamedObjectList& list = *copy_sys()->named_object_lists[static_cast<size_t>(cap.object_list)];
  EXPECT_EQ(list.name, "cap");
  ASSERT_EQ(list.members.size(), 2u);
  EXPECT_STREQ(list.members[1]->name, "P2");
}

// A storage ramping restriction over a list keeps its amplitude or
// non-sequential mode; the step-by-step one is the kind's default and
// writes none.
TEST_F(SectionWriters, ARampingModeReadsBack) {
  // Lake is added to `definitions_` and not just to `model`, because `round_trip` puts only
  // `definitions_` in front of the written sections.
  definitions_ += "RESERVOIR declaration Lake\n";
  std::string model = definitions_;
  for (const int mode : {8, 9, 10}) {
    // For mode 8 the model has no block at all, and 8 is still expected in the copy; 9 and 10 are
    // given explicitly.
    const std::string mode_block = mode == 8 ? "" : "RAMPING_MODE\n" + std::to_string(mode) + "\n/RAMPING_MODE\n";
    model += "MULTI_OBJECT_DATA storage_ramping G fall" + std::to_string(mode) +
             "\nOBJECT_LIST\nRESERVOIR Lake\n/OBJECT_LIST\nDATA_VALUE\n0.5 MM3\n/DATA_VALUE\n" + mode_block +
             "/MULTI_OBJECT_DATA\n";
  }
  const std::string text = round_trip(model, [&](std::FILE* file) {
    TARQ_write_multi_object_data(sys(), file, " ", 0);
  });
  ASSERT_EQ(copy_sys()->multi_object_restrictions.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    // The restrictions keep the order of the file, so positions 0, 1 and 2 must hold the modes 8,
    // 9 and 10.
    EXPECT_EQ(copy_sys()->multi_object_restrictions[i]->ramping_mode, static_cast<int>(8 + i)) << i;
  }
  // A written block with 8 would read back as the same mode and pass the loop above, so its
  // absence has to be checked in the text.
  EXPECT_EQ(text.find("RAMPING_MODE \n8"), std::string::npos) << text;
}

// A mode that is none of the known ones is refused with its reason.
TEST_F(SectionWriters, AnUnknownRampingModeIsRefused) {
  // The model follows the pattern of the test above with 7 as its mode, and the read must end with
  // 4.
  EXPECT_EQ(read(definitions_ + "RESERVOIR declaration Lake\nMULTI_OBJECT_DATA storage_ramping G fall\nOBJECT_LIST\n"
                                "RESERVOIR Lake\n/OBJECT_LIST\nDATA_VALUE\n0.5 MM3\n/DATA_VALUE\nRAMPING_MODE\n7\n"
                                "/RAMPING_MODE\n/MULTI_OBJECT_DATA\n"),
            4);
  EXPECT_NE(output().find("Multi object restriction of name fall: ramping mode 7 is none of 8 (sequential), 9 "
                          "(amplitude) and 10 (non-sequential)."),
            std::string::npos)
      << output();
}

// The second point, at 03:00, is NaN. NaN is unequal to itself, so the comparison of the values
// can hold only if an ordinary number is stored there; that the point was not given is then told
// by the flags, which are compared separately.
TEST_F(SectionWriters, SeriesRestrictionReadsBackWithItsFlags) {
  const std::string model = definitions_ +
                            "MULTI_OBJECT_DATA sum_discharge G flow\nOBJECT_LIST\nPLANT P1\n/OBJECT_LIST\n"
                            "TXY_SERIES_VALUE\n0 0 20240101000000000 HOUR 0 -1 M3/S 2\n20240101000000000 5\n"
                            "20240101030000000 NaN\n/TXY_SERIES_VALUE\n/MULTI_OBJECT_DATA\n";
  round_trip(model, [&](std::FILE* file) { TARQ_write_multi_object_data(sys(), file, " ", 0); });
  ASSERT_EQ(copy_sys()->multi_object_restrictions.size(), 1u);
  const MultiObjectValue& original = sys()->multi_object_restrictions[0]->value;
  const MultiObjectValue& read_back = copy_sys()->multi_object_restrictions[0]->value;
  // The type is asserted first, since `series` is followed on the next line.
  ASSERT_EQ(read_back.type, kMultiObjectSeriesValue);
  EXPECT_EQ(values(*read_back.series->values), values(*original.series->values));
  ASSERT_NE(read_back.series->flags, nullptr);
  EXPECT_EQ(values(*read_back.series->flags), values(*original.series->flags));
}

// Two markets result: one from the numbered section with its curve, one declared by name with a
// blank in it and given a sale price series.
TEST_F(SectionWriters, MarketSeriesGoBackToTheNamedMarket) {
  const std::string model = definitions_ +
                            "MARKET 2\n1\n20240101000000000\n0 0 0 2 MW NOK\n-50 20\n100 40\n"
                            "MARKET declaration \"Day ahead\"\nMARKET sale_price \"Day ahead\"\n"
                            "0 0 20240101000000000 HOUR 0 -1 NOK/MWH 1\n20240101000000000 33\n";
  const std::string text = round_trip(model, [&](std::FILE* file) { TARQ_write_market_series(sys(), file, " ", 0); });
  EXPECT_NE(text.find("\nMULTI_MARKET declaration \"Day ahead\" \n"), std::string::npos) << text;
  // A series the same in every scenario is written without a scenario word.
  EXPECT_NE(text.find("\nMULTI_MARKET price_sale \"Day ahead\" \n"), std::string::npos) << text;
  ASSERT_EQ(copy_sys()->markets.size(), 2u);
  for (size_t m = 0; m < 2; ++m) {
    const TARQ_MULTI_MARKET& original = *sys()->markets[m];
    const TARQ_MULTI_MARKET& read_back = *copy_sys()->markets[m];
    // The declaration keeps the blanks of the name.
    EXPECT_EQ(read_back.name, original.name);
    for (auto series : {&TARQ_MULTI_MARKET::max_sale, &TARQ_MULTI_MARKET::sale_price, &TARQ_MULTI_MARKET::max_buy,
                        &TARQ_MULTI_MARKET::buy_price}) {
      // Both sides must agree on which series exist. One that is null in both is passed over; one
      // that is null on a single side stops the test before it is dereferenced.
      ASSERT_EQ(read_back.*series == nullptr, original.*series == nullptr) << original.name;
      if (original.*series) {
        EXPECT_EQ(values(*(read_back.*series)), values(*(original.*series))) << original.name;
      }
    }
  }
}

// The two curves have different lengths, two points and one, so a writer that used one count for
// both steps would be caught.
TEST_F(SectionWriters, ContractTradeCurvesKeepTheirSteps) {
  const std::string model = definitions_ +
                            "CONTRACT definition K\n2\n20240101000000000\n0 0 0 2 MW NOK/MWH\n-10 30\n10 40\n"
                            "20240101060000000\n0 0 0 1 MW NOK/MWH\n5 35\n";
  round_trip(model, [&](std::FILE* file) { TARQ_write_contract_curves(sys(), file, " "); });
  ASSERT_EQ(copy_sys()->contracts.size(), 1u);
  const XYT& read_back = *copy_sys()->contracts[0]->trade_curve;
  ASSERT_EQ(read_back.size(), 2);
  EXPECT_EQ(read_back.time_index_at(0), 0);
  // The second curve starts at 06:00, six hourly steps after the start, hence index 6.
  EXPECT_EQ(read_back.time_index_at(1), 6);
  EXPECT_EQ(read_back.curve_at(0).points(), (std::vector<std::pair<double, double>>{{-10, 30}, {10, 40}}));
  EXPECT_EQ(read_back.curve_at(1).points(), (std::vector<std::pair<double, double>>{{5, 35}}));
}

// The areas get 10, 20 and 30 at 00:00. At 05:00 area 1 gets 5 while areas 2 and 3 get NaN, so
// loads with and without a missing value go through the same writer call.
TEST_F(SectionWriters, NetworkLoadsAndEveryLoadFlagReadBack) {
  definitions_ += "MARKET declaration M\nMARKET prod_area M\n3\n";
  std::string model = definitions_;
  for (int area : {1, 2, 3}) {
    model += "NETWORK " + std::to_string(area) + " load\n0 0 20240101000000000 HOUR 0 -1 MW 2\n20240101000000000 " +
             std::to_string(10 * area) + "\n20240101050000000 " + (area == 1 ? std::string("5") : "NaN") + "\n";
  }
  round_trip(model, [&](std::FILE* file) {
    TARQ_write_network_sections(sys(), sys()->network_areas.get(), file, " ", 0);
  });
  const NetworkAreaTable& original = *sys()->network_areas;
  const NetworkAreaTable& read_back = *copy_sys()->network_areas;
  for (size_t slot = 0; slot < 3; ++slot) {
    EXPECT_EQ(read_back.area_numbers[slot], original.area_numbers[slot]);
    EXPECT_EQ(values(*read_back.loads[slot]), values(*original.loads[slot])) << slot;
    // Whether an area has flags at all must survive too; the values are compared only where the
    // first system has them.
    ASSERT_EQ(read_back.load_flags[slot] == nullptr, original.load_flags[slot] == nullptr) << slot;
    if (original.load_flags[slot]) {
      EXPECT_EQ(values(*read_back.load_flags[slot]), values(*original.load_flags[slot])) << slot;
    }
  }
}

TEST_F(SectionWriters, SaveCaseWritesRestrictionsMarketsContractsAndLoads) {
  // Replaces the fixture's definitions, plants included. `round_trip` is not used here: the case
  // writer makes the whole file itself and adds `.dat` to the name given.
  definitions_ = time_section() + "RESERVOIR attributes Lake\n3 2 1 120.5 90 100\n";
  const std::string model = definitions_ +
                            "MULTI_OBJECT_DATA storage_ramping L rr\nOBJECT_LIST\nRESERVOIR Lake\n/OBJECT_LIST\n"
                            "DATA_VALUE\n2 MM3\n/DATA_VALUE\n/MULTI_OBJECT_DATA\n"
                            "MARKET 1\n1\n20240101000000000\n0 0 0 2 MW NOK\n-50 20\n100 40\n"
                            "CONTRACT definition K\n1\n20240101000000000\n0 0 0 1 MW NOK\n5 35\n"
                            "NETWORK 1 load\n0 0 20240101000000000 HOUR 0 -1 MW 1\n20240101000000000 10\n";
  ASSERT_LE(read(model), 2) << output();
  ASSERT_EQ(TARQ_write_ascii_model_sections(sys(), "case1", 0), 0);
  int errors = 0;
  int warnings = 0;
  // A result up to 3 is accepted and the warnings are not looked at, but the error count must be
  // 0.
  EXPECT_LE(TARQ_read_model_file(copy_sys(), "case1.dat", errors, warnings), 3) << tarq_test::read_file("case1.dat");
  EXPECT_EQ(errors, 0);
  ASSERT_EQ(copy_sys()->multi_object_restrictions.size(), 1u);
  EXPECT_EQ(copy_sys()->multi_object_restrictions[0]->value.constant, 2.0);
  ASSERT_EQ(copy_sys()->markets.size(), 1u);
  EXPECT_EQ(values(*copy_sys()->markets[0]->buy_price), values(*sys()->markets[0]->buy_price));
  ASSERT_EQ(copy_sys()->contracts.size(), 1u);
  EXPECT_EQ(copy_sys()->contracts[0]->trade_curve->curve_at(0).y(), std::vector<double>{35});
  ASSERT_NE(copy_sys()->network_areas, nullptr);
  EXPECT_EQ(values(*copy_sys()->network_areas->loads[0]), values(*sys()->network_areas->loads[0]));
  // The list form adds the list itself.
  ASSERT_EQ(TARQ_write_ascii_list_sections(sys(), *sys()->named_object_lists[0], 0), 0);
  // The file is named after the list. The model gave that list inline without a name, so it
  // carries the name of its restriction, `rr`.
  const std::string list_file = tarq_test::read_file("rr.dat");
  EXPECT_NE(list_file.find("\nOBJECT_LIST rr \nRESERVOIR  Lake  \n/OBJECT_LIST \n"), std::string::npos) << list_file;
  // The market that the model knows only by the number 1 is written under the name `old_market_1`.
  EXPECT_NE(list_file.find("\nMULTI_MARKET price_buy old_market_1 \n"), std::string::npos);
}

}  // namespace
