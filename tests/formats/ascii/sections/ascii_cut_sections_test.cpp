// The water-value cut sections: old-format cut sets, the cut order and
// extended cuts, read from model text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/values/xyn.h"
#include "records/cut/cut_group.h"
#include "records/cut/cut_order_table.h"
#include "records/cut/inflow_series.h"
#include "records/reservoir/reservoir.h"
#include "tests/formats/ascii/ascii_test_support.h"

namespace {

// Feeds cut sections to the model reader as text and checks the cut groups, reservoir curves and
// series it leaves in the system. The text comes from two builders: one gives three reservoirs
// with their module numbers, the other an old-format cut set that refers to those modules, so the
// reservoirs have to stand first in the text. Several tests call read more than once: the model
// stays between the calls, while the error and warning counts start again. Most expected values
// are the numbers of the text after scaling.
class CutSections : public AsciiReaderTest {
 protected:
  // R1 (100 Mm3) and R2 (200 Mm3) are module 1, R3 module 2.
  static std::string three_reservoirs() {
    // R1 and R2 get different maximum volumes so that a volume given in percent yields a different
    // number for each of them. The -1 closes the NAMELIST lines.
    return "RESERVOIR declaration R1\nRESERVOIR max_vol R1\n100\nRESERVOIR declaration R2\nRESERVOIR max_vol R2\n200\n"
           "RESERVOIR declaration R3\nNAMELIST\nR1 1\nR2 1\nR3 2\n-1\n";
  }
  // One cut set of two cuts over module 1.
  static std::string old_cuts() { return "TARQ_WATER_VALUES\n2 1\n1 -5\n0.3\n50\n2 -6\n0.4\n100\n0\n1\n-1\n"; }

  tarq_reservoir* reservoir(const char* name) { return dynamic_cast<tarq_reservoir*>(lib->FindObject("reservoir", name)); }
  const std::vector<std::unique_ptr<cut_group>>& groups() const { return sys()->cut_groups; }

  static std::vector<std::pair<double, double>> points(const XY& curve) { return curve.points(); }
};

// The set covers module 1 only, so R3 of module 2 is left without cuts and causes the single
// warning. The plant declared after the cuts shows that the section stops exactly at its own end.
TEST_F(CutSections, OldFormatGivesEveryReservoirOfTheModuleTheCuts) {
  EXPECT_EQ(read(three_reservoirs() + old_cuts() + "PLANT declaration After\n"), 2);
  EXPECT_EQ(warnings_, 1);
  EXPECT_EQ(printed(3238), std::vector<std::string>{"Cut coeffs not read for reservoir R3.\n"});
  ASSERT_EQ(groups().size(), 1u);
  const cut_group& group = *groups()[0];
  EXPECT_EQ(group.name, "1");
  ASSERT_EQ(group.rhs->size(), 1);
  // Both points have x 0, and the right-hand sides -5 and -6 are stored a thousand times larger,
  // as -5000 and -6000.
  EXPECT_EQ(points(group.rhs->curve(0)), (std::vector<std::pair<double, double>>{{0, -5000}, {0, -6000}}));
  EXPECT_EQ(group.rhs->curve(0).y_unit(), 126);
  EXPECT_EQ(group.reservoirs, (std::vector<tarq_reservoir*>{reservoir("R1"), reservoir("R2")}));
  // The cut's volume is a percentage of the reservoir's own maximum: 50 gives 50 for R1 but 100
  // for R2. The coefficient 0.3 is stored as 3000 for both.
  for (const auto& [name, volume] : {std::pair{"R1", 100.0}, std::pair{"R2", 200.0}}) {
    tarq_reservoir* r = reservoir(name);
    EXPECT_EQ(r->cuts, &group);
    ASSERT_EQ(r->water_value_input->size(), 1);
    EXPECT_EQ(points(r->water_value_input->curve(0)),
              (std::vector<std::pair<double, double>>{{0.5 * volume, 3000}, {1.0 * volume, 4000}}))
        << name;
  }
  EXPECT_EQ(reservoir("R3")->water_value_input, nullptr);
  EXPECT_TRUE(sys()->cut_input_flag);
  EXPECT_TRUE(object("plant", "After"));
}

// Without a NAMELIST the modules have no reservoirs to refer to, so the read ends with status 5
// and leaves its message pending. A set that breaks off before its last numbers ends the same way
// under another number, and no half-read group is kept.
TEST_F(CutSections, OldFormatNeedsTheNameListAndItsClosingNumber) {
  EXPECT_EQ(read("RESERVOIR declaration R1\n" + old_cuts()), 5);
  EXPECT_EQ(sys()->message_state.pending_number, 1411);
  EXPECT_STREQ(sys()->message_state.pending_text,
               "Error reading model file: \nCode word NAMELIST must be read before code word TARQ_WATER_VALUES.\n");
  // Clears what the first read left pending, so that the number checked below comes from the
  // second read.
  sys()->message_state = MessageState{};
  EXPECT_EQ(read(three_reservoirs() + "TARQ_WATER_VALUES\n2 1\n1 -5\n0.3\n"), 5);
  EXPECT_EQ(sys()->message_state.pending_number, 1412);
  EXPECT_TRUE(groups().empty());
}

TEST_F(CutSections, OldFormatCountsOutOfRangeAreRefused) {
  for (const char* header : {"2 501", "1 -2"}) {
    EXPECT_EQ(read(three_reservoirs() + "TARQ_WATER_VALUES\n" + header + "\n1 -5\n0.3\n-1\nPLANT declaration After\n"),
              4)
        << header;
    // A result of 0 from rfind with start 0 means that the message begins with this text; the
    // rest, which varies with the header, is not compared.
    EXPECT_EQ(printed(3535).back().rfind("TARQ_WATER_VALUES: a cut set of", 0), 0u);
    EXPECT_EQ(errors_, 1);
    EXPECT_EQ(warnings_, 0) << "the number lines are passed over";
    EXPECT_TRUE(object("plant", "After")) << header;
    EXPECT_TRUE(sys()->cut_groups.empty());
  }
}

// A row whose first number is 0 is dropped, so the third line of the text, 2 5 0 7, becomes
// rows[1].
TEST_F(CutSections, CutOrderKeepsRowsWithATerm) {
  EXPECT_EQ(read("CUTORDER\n1 4 1 0\n0 9 9 9\n2 5 0 7\n"), 0);
  ASSERT_NE(sys()->cut_order, nullptr);
  const std::vector<CutOrderRow>& rows = sys()->cut_order->rows;
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].term, 2);
  EXPECT_EQ(rows[1].module, 5);
  EXPECT_EQ(rows[1].unused, 7);
}

// Lines with the same first number share a curve: the two with 0.1 form curve 0 with reference
// value 1.0, and the one with 0.2 forms curve 1 with 2.0. The module comes from the cut order,
// which therefore has to be read before the cuts.
TEST_F(CutSections, ExtendedCutsMakeOneSetPerReferenceValue) {
  ASSERT_EQ(read(three_reservoirs() + "CUTORDER\n1 1 1 0\n"), 0);
  EXPECT_EQ(read("TARQ_EXT_WATER_VALUES\n0.1 -5 1 0.3 50 1 0.2\n0.1 -6 1 0.4 100 1 0.1\n0.2 -7 1 0.5 60 1 0.0\n"), 0);
  ASSERT_EQ(groups().size(), 1u);
  const cut_group& group = *groups()[0];
  EXPECT_EQ(group.name, "1");
  ASSERT_EQ(group.rhs->size(), 2);
  EXPECT_EQ(group.rhs->curve(0).reference_value(), 1.0);
  EXPECT_EQ(group.rhs->curve(0).y(), (std::vector<double>{-5000, -6000}));
  EXPECT_EQ(group.rhs->curve(1).reference_value(), 2.0);
  EXPECT_EQ(group.rhs->curve(1).y(), std::vector<double>{-7000});
  EXPECT_EQ(group.reservoirs, (std::vector<tarq_reservoir*>{reservoir("R1"), reservoir("R2")}));
  const XYN& r2 = *reservoir("R2")->water_value_input;
  ASSERT_EQ(r2.size(), 2);
  // R2 holds 200, so the percentages 50, 100 and 60 become 100, 200 and 120; the last belongs to
  // the second reference value and lands in the second curve.
  EXPECT_EQ(points(r2.curve(0)), (std::vector<std::pair<double, double>>{{100, 3000}, {200, 4000}}));
  EXPECT_EQ(points(r2.curve(1)), (std::vector<std::pair<double, double>>{{120, 5000}}));
  ASSERT_EQ(group.inflow_series.size(), 1u);
  const cut_inflow_series& series = *group.inflow_series[0];
  EXPECT_EQ(series.name, "group_1_series_1");
  EXPECT_EQ(series.groups, std::vector<cut_group*>{groups()[0].get()});
  // The last number of each cut line is the series coefficient, scaled like the water values: 0.2
  // becomes 2000 and 0.1 becomes 1000. A coefficient of 0.0 still gets its point.
  EXPECT_EQ(series.cut_coeffs->curve(0).y(), (std::vector<double>{2000, 1000}));
  EXPECT_EQ(series.cut_coeffs->curve(1).y(), std::vector<double>{0});
}

// The old cuts lie on module 1 and the new ones on module 2, so anything left on R1 would be a
// leftover of the replaced set. The new group takes over the name 1, and the old entry is renamed
// to make room for it.
TEST_F(CutSections, ExtendedCutsReplaceOldFormatCuts) {
  ASSERT_EQ(read(three_reservoirs() + old_cuts() + "CUTORDER\n1 2 0 0\n"), 2);
  EXPECT_EQ(read("TARQ_EXT_WATER_VALUES\n0.1 -5 1 0.3 50 0\n"), 0);
  ASSERT_EQ(groups().size(), 1u);
  EXPECT_EQ(groups()[0]->name, "1");
  EXPECT_EQ(groups()[0]->reservoirs, std::vector<tarq_reservoir*>{reservoir("R3")});
  EXPECT_EQ(reservoir("R1")->cuts, nullptr);
  EXPECT_EQ(reservoir("R1")->water_value_input, nullptr);
  EXPECT_FALSE(sys()->cut_input_flag);
  EXPECT_EQ(lib->FindObject("cut_group", "1"), groups()[0].get());
  ASSERT_TRUE(object("cut_group", "1_deprecated"));
  EXPECT_EQ(lib->FindObject("cut_group", "1_deprecated"), nullptr) << "the old entry keeps no object";
}

TEST_F(CutSections, ExtendedCutsNeedTheNameListAndWholeLines) {
  EXPECT_EQ(read("RESERVOIR declaration R1\nTARQ_EXT_WATER_VALUES\n0.1 -5 1 0.3 50 0\n"), 4);
  EXPECT_EQ(printed(3535).back(), "TARQ_EXT_WATER_VALUES: the reservoir numbering (NAMELIST) must be read before the "
                                  "cuts; the cuts are not read.\n");
  EXPECT_TRUE(groups().empty());
  ASSERT_EQ(read(three_reservoirs() + "CUTORDER\n1 1 0 0\n"), 0);
  // The first line has a negative count and the second promises three terms but gives one, so each
  // counts an error. The third is whole and still makes the group, with -6 stored as -6000.
  EXPECT_EQ(read("TARQ_EXT_WATER_VALUES\n0.1 -5 -1 0\n0.1 -5 3 0.3 50\n0.1 -6 1 0.4 100 0\n"), 4);
  EXPECT_EQ(errors_, 2);
  EXPECT_EQ(printed(3535).back().rfind("TARQ_EXT_WATER_VALUES: the cut line 0.1 -5 3 0.3 50 does not hold", 0), 0u);
  ASSERT_EQ(groups().size(), 1u);
  EXPECT_EQ(groups()[0]->rhs->curve(0).y(), std::vector<double>{-6000});
}

}  // namespace
