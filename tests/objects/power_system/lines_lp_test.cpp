// DC and AC lines: connect, the flow, loss and segment terms of one step,
// the PTDF row, and what the builders refuse.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/connections/relations.h"
#include "core/values/sy.h"
#include "lp/lp_build.h"
#include "lp/lp_check.h"
#include "lp/lp_matrix.h"
#include "objects/power_system/busbar_lp.h"
#include "objects/power_system/line_flow_lp.h"
#include "objects/power_system/lines_lp.h"
#include "records/market/market.h"
#include "records/power_system/ac_line.h"
#include "records/power_system/busbar.h"
#include "records/power_system/dc_line.h"
#include "records/power_system/segment_count.h"
#include "tests/objects/market_fixture.h"
#include "tests/support/thrown_text.h"

namespace {

using tarq_test::series_of;

// ---- Connect ----

template <typename Line>
void check_line_connect(std::vector<Line*> tarq_busbar::*incoming) {
  tarq_busbar from("A");
  tarq_busbar to("B");
  Line line("L");
  // The two ends are joined by different objects: the busbar's connect sets the from-end, the
  // line's connect sets the to-end. Both calls are needed for a complete line.
  ObjectRelation outgoing(0, &from, &line, RELATION_STANDARD);
  ObjectRelation entering(1, &line, &to, RELATION_STANDARD);
  EXPECT_TRUE(from.connect(outgoing));
  EXPECT_TRUE(line.connect(entering));
  EXPECT_EQ(line.from_busbar, &from);
  EXPECT_EQ(line.to_busbar, &to);
  // The member pointer picks the AC or the DC list, so one check serves both line types. The line
  // must be listed once at its to-end and not as incoming at its from-end.
  EXPECT_EQ(to.*incoming, std::vector<Line*>{&line});
  EXPECT_TRUE((from.*incoming).empty());
  // Only a busbar can be the to-end.
  TARQ_MULTI_MARKET market("M");
  // A line without a to-end is used, so that the null pointers afterwards show that a refused
  // relation changed neither side.
  Line other("L2");
  ObjectRelation refused(2, &other, &market, RELATION_STANDARD);
  EXPECT_FALSE(other.connect(refused));
  EXPECT_EQ(other.to_busbar, nullptr);
  EXPECT_EQ(market.busbar, nullptr);
}

TEST(LineConnect, ABusbarBecomesTheToEndAndListsTheLineAsIncoming) {
  check_line_connect<tarq_ac_line>(&tarq_busbar::ac_lines_in);
  check_line_connect<tarq_dc_line>(&tarq_busbar::dc_lines_in);
}

// ---- Rows ----

class LineLp : public tarq_test::SystemFixture {
 protected:
  // One step is enough, as a line builder handles the single step named in its call. All lookups
  // below use step 0.
  LineLp() : SystemFixture(1, 1) {}

  // The index must match the position in sys.busbars, since balance(), ac_balance() and
  // injection() look rows and columns up by it.
  tarq_busbar& busbar(const std::string& name) {
    sys.busbars.push_back(std::make_unique<tarq_busbar>(name));
    sys.busbars.back()->index = static_cast<int>(sys.busbars.size()) - 1;
    return *sys.busbars.back();
  }
  // A line made as the factory makes it, joined to its ends through connect.
  template <typename Line>
  Line& line(std::vector<std::unique_ptr<Line>>& list, const std::string& name, tarq_busbar* from, tarq_busbar* to) {
    list.push_back(std::make_unique<Line>(name));
    Line& made = *list.back();
    // Lines are found in the matrix by this index as well. DC and AC lines count separately, so
    // the first of each kind has index 0.
    made.index = static_cast<int>(list.size()) - 1;
    // A null end is simply not connected, which is how a test gets a line with an open end. The
    // from-end goes through the busbar's connect and the to-end through the line's.
    if (from != nullptr) {
      relations.push_back(std::make_unique<ObjectRelation>(relations.size(), from, &made, RELATION_STANDARD));
      EXPECT_TRUE(from->connect(*relations.back()));
    }
    if (to != nullptr) {
      relations.push_back(std::make_unique<ObjectRelation>(relations.size(), &made, to, RELATION_STANDARD));
      EXPECT_TRUE(made.connect(*relations.back()));
    }
    return made;
  }
  tarq_dc_line& dc(const std::string& name, tarq_busbar* from, tarq_busbar* to) {
    return line(sys.dc_lines, name, from, to);
  }
  tarq_ac_line& ac(const std::string& name, tarq_busbar* from, tarq_busbar* to) {
    return line(sys.ac_lines, name, from, to);
  }
  // The loss of a flow f is a f + b f^2, spread over n segments in each direction. Both limits are
  // given as positive amounts, the backward one too.
  template <typename Line>
  static void limits(Line& line, double forward, double backward, int n, double a, double b) {
    line.max_forward_flow = series_of({forward});
    line.max_backward_flow = series_of({backward});
    line.n_loss_segments = n;
    line.loss_factor_linear = a;
    line.loss_factor_quadratic = b;
  }
  // The busbars come first because the line builders add their terms to the balance rows and, for
  // AC lines, to the injection columns made there. Lines must be connected before this call: a
  // busbar gets its AC balance and injection only if it already lists an AC line.
  void build(LpBuilderFunction lines) {
    LpBuildCall call;
    call.system = &sys;
    ASSERT_EQ(TARQ_busbars_build_lp(call), 0);
    call.step = 0;
    ASSERT_EQ(lines(call), 0);
  }
  int balance(const tarq_busbar& b) const { return lp().find(lp_row::kBusbarPowerBalance, 0, 0, b.index); }
  int ac_balance(const tarq_busbar& b) const { return lp().find(lp_row::kBusbarAcBalance, 0, 0, b.index); }
  int injection(const tarq_busbar& b) const { return lp().find(lp_col::kBusbarPowerBalance, 0, 0, b.index); }
  // LpBuilder takes a system that is not const, while the helpers using it are const and only read
  // from the matrix.
  LpBuilder lp() const { return LpBuilder(const_cast<tarq_sys&>(sys)); }
  // Counts the elements stored in the row. Together with checks of the single elements, this shows
  // that no further column slipped in.
  int row_terms(int row) {
    int count = 0;
    lp_matrix_row_columns(*sys.lp_matrix, row, &count);
    return count;
  }
  // Expects a column in [0, upper] at cost 0.
  void expect_free_of_cost(int column, double upper) const {
    // Ends the helper for a missing column, before -1 is used to read bounds. The upper bound is
    // compared with a tolerance, as it may come from dividing a limit by the segment count.
    ASSERT_GE(column, 0);
    EXPECT_EQ(lp().get_lb(column), 0.0);
    EXPECT_DOUBLE_EQ(lp().get_ub(column), upper);
    EXPECT_EQ(lp().get_cost(column), 0.0);
  }

  // Owns the relations, so that each outlives the connect call it is passed to.
  std::vector<std::unique_ptr<ObjectRelation>> relations;
};

// The slope is the loss per unit of flow within the segment.
struct Segment {
  double width;
  double slope;
};

// Follows one line from its flow columns through the segments to the losses at both ends. The
// limits differ by direction, so a swap of forward and backward would show in the widths and
// slopes.
TEST_F(LineLp, DcLineFlowsLossesAndSegments) {
  tarq_busbar& a = busbar("A");
  tarq_busbar& b = busbar("B");
  limits(dc("L", &a, &b), 90.0, 30.0, 3, 0.01, 0.0001);
  build(TARQ_dc_lines_build_lp);
  const LpBuilder lp = this->lp();
  const int forward = lp.find(lp_col::kDcLineSumFlow, 0, 0, 0, kLpUp);
  const int backward = lp.find(lp_col::kDcLineSumFlow, 0, 0, 0, kLpDown);
  expect_free_of_cost(forward, 90.0);
  expect_free_of_cost(backward, 30.0);
  // Forward flow leaves A and arrives at B, so it has opposite signs in the two balance rows;
  // backward flow reverses both.
  EXPECT_EQ(lp.find_element(balance(a), forward), -1.0);
  EXPECT_EQ(lp.find_element(balance(a), backward), 1.0);
  EXPECT_EQ(lp.find_element(balance(b), forward), 1.0);
  EXPECT_EQ(lp.find_element(balance(b), backward), -1.0);
  struct Direction {
    int index;
    int flow;
    double limit;
    std::vector<Segment> segments;
  };
  // A segment is limit / n wide and its slope is a + b w (2k + 1). Forward: w = 90 / 3 = 30, so
  // the slopes are 0.01 + 0.003 x 1, 3 and 5. Backward: w = 30 / 3 = 10 gives 0.01 + 0.001 x 1, 3
  // and 5. The slopes rise with k, so a solution that gains from lower losses fills the segments
  // in order without any extra condition.
  const Direction directions[] = {
      {kLpUp, forward, 90.0, {{30.0, 0.013}, {30.0, 0.019}, {30.0, 0.025}}},
      {kLpDown, backward, 30.0, {{10.0, 0.011}, {10.0, 0.013}, {10.0, 0.015}}},
  };
  for (const Direction& dir : directions) {
    // Each direction has two rows: one ties the flow to the sum of its segments, the other ties
    // the loss to the segments weighted by their slopes.
    const int flow_row = lp.find(lp_row::kDcLineSumFlow, 0, 0, 0, dir.index);
    const int loss_row = lp.find(lp_row::kDcLineSumLoss, 0, 0, 0, dir.index);
    const int loss = lp.find(lp_col::kDcLineSumLoss, 0, 0, 0, dir.index);
    ASSERT_GE(flow_row, 0);
    ASSERT_GE(loss_row, 0);
    expect_free_of_cost(loss, dir.limit);
    EXPECT_EQ(lp.find_element(flow_row, dir.flow), -1.0);
    EXPECT_EQ(lp.find_element(loss_row, loss), -1.0);
    // The loss is drawn half from each end, whichever way the power flows. A full forward flow of
    // 90 loses 30 x (0.013 + 0.019 + 0.025) = 1.71, so 0.855 is taken at A and 0.855 at B.
    EXPECT_EQ(lp.find_element(balance(a), loss), -0.5);
    EXPECT_EQ(lp.find_element(balance(b), loss), -0.5);
    for (int k = 0; k < 3; ++k) {
      const int segment = lp.find(lp_col::kDcLineSegFlow, 0, 0, 0, dir.index, k);
      expect_free_of_cost(segment, dir.segments[k].width);
      EXPECT_NEAR(lp.find_element(loss_row, segment), dir.segments[k].slope, 1e-12) << dir.index << " " << k;
      EXPECT_EQ(lp.find_element(flow_row, segment), 1.0);
    }
    // Three segments and the one column they add up to.
    EXPECT_EQ(row_terms(flow_row), 4);
    EXPECT_EQ(row_terms(loss_row), 4);
  }
  // Segments count from 0, so three of them end at index 2.
  EXPECT_EQ(lp.find(lp_col::kDcLineSegFlow, 0, 0, 0, kLpUp, 3), -1);
  EXPECT_EQ(lp_check_program(sys), "");
}

// What the loss factors and the segment count leave of a DC line of limits
// 90 and 30.
TEST_F(LineLp, DcLineLossVariants) {
  struct Case {
    const char* what;
    int n;
    double a;
    double b;
    // Whether the line gets its flow row and its loss column at all.
    bool loss_rows;
    int segments;  // per direction
    int n_after;   // the line's own count stays as given
  };
  // With both factors 0 the segment count of 3 has no effect and the flows stand alone. A count of
  // 0 is built as one segment as wide as the whole limit, but this is not written back to the
  // line.
  const Case cases[] = {
      {"lossless", 3, 0.0, 0.0, false, 0, 3},
      {"n = 0", 0, 0.01, 0.0, true, 1, 0},
  };
  for (const Case& c : cases) {
    fresh_program();
    sys.busbars.clear();
    sys.dc_lines.clear();
    tarq_busbar& a = busbar("A");
    tarq_busbar& b = busbar("B");
    tarq_dc_line& line = dc("L", &a, &b);
    limits(line, 90.0, 30.0, c.n, c.a, c.b);
    build(TARQ_dc_lines_build_lp);
    const LpBuilder lp = this->lp();
    EXPECT_EQ(line.n_loss_segments, c.n_after) << c.what;
    EXPECT_EQ(lp.find(lp_row::kDcLineSumFlow, 0, 0, 0, kLpUp) >= 0, c.loss_rows) << c.what;
    EXPECT_EQ(lp.find(lp_col::kDcLineSumLoss, 0, 0, 0, kLpDown) >= 0, c.loss_rows) << c.what;
    // kLpAny leaves the segment key open, so the query counts all segments of the direction.
    EXPECT_EQ(lp.query(lp_col::kDcLineSegFlow, 0, 0, 0, kLpUp, kLpAny).count(), c.segments) << c.what;
    EXPECT_EQ(lp.query(lp_col::kDcLineSegFlow, 0, 0, 0, kLpDown, kLpAny).count(), c.segments) << c.what;
    if (c.segments == 1) {
      EXPECT_EQ(lp.get_ub(lp.find(lp_col::kDcLineSegFlow, 0, 0, 0, kLpUp, 0)), 90.0);
      EXPECT_EQ(lp.get_ub(lp.find(lp_col::kDcLineSegFlow, 0, 0, 0, kLpDown, 0)), 30.0);
    }
    if (!c.loss_rows) {
      // The two flow columns and their four balance terms only.
      EXPECT_EQ(sys.lp_matrix->columns, 4 + 2) << c.what;  // after the busbars' penalty pairs
      // Excess and deficit of the busbar, then the two flows. A DC line does not put its busbars
      // on the AC network, so there is no injection term.
      EXPECT_EQ(row_terms(balance(a)), 2 + 2);
      EXPECT_EQ(row_terms(balance(b)), 2 + 2);
    }
    EXPECT_EQ(lp_check_program(sys), "") << c.what;
  }
}

// AC lines differ from DC lines in three ways here: the flows go into the AC balance, the loss has
// no upper bound, and the segments are built even though no loss factor is set.
TEST_F(LineLp, AcLineFlowsEnterTheAcBalanceAndKeepSegmentsWithoutLosses) {
  tarq_busbar& a = busbar("A");
  tarq_busbar& b = busbar("B");
  tarq_ac_line& line = ac("L", &a, &b);
  line.max_backward_flow = series_of({30.0});  // no forward limit: no forward flow
  line.n_loss_segments = 2;
  build(TARQ_ac_lines_build_lp);
  const LpBuilder lp = this->lp();
  const int forward = lp.find(lp_col::kAcLineSumFlow, 0, 0, 0, kLpUp);
  const int backward = lp.find(lp_col::kAcLineSumFlow, 0, 0, 0, kLpDown);
  expect_free_of_cost(forward, 0.0);
  expect_free_of_cost(backward, 30.0);
  EXPECT_EQ(lp.find_element(ac_balance(a), forward), -1.0);
  EXPECT_EQ(lp.find_element(ac_balance(a), backward), 1.0);
  EXPECT_EQ(lp.find_element(ac_balance(b), forward), 1.0);
  EXPECT_EQ(lp.find_element(ac_balance(b), backward), -1.0);
  // The flow reaches the power balance only through the injection; a direct term would count it
  // twice. A missing element reads as 0.
  EXPECT_EQ(lp.find_element(balance(a), forward), 0.0);
  for (const int dir : {kLpUp, kLpDown}) {
    const int loss = lp.find(lp_col::kAcLineSumLoss, 0, 0, 0, dir);
    expect_free_of_cost(loss, kLpInfinity);
    EXPECT_EQ(lp.find_element(balance(a), loss), -0.5);
    EXPECT_EQ(lp.find_element(balance(b), loss), -0.5);
    const int loss_row = lp.find(lp_row::kAcLineSumLoss, 0, 0, 0, dir);
    for (int k = 0; k < 2; ++k) {
      const int segment = lp.find(lp_col::kAcLineSegFlow, 0, 0, 0, dir, k);
      // The backward limit of 30 is split into 30 / 2 = 15 for each segment, the missing forward
      // limit into segments of width 0.
      expect_free_of_cost(segment, dir == kLpUp ? 0.0 : 15.0);
      // The value alone cannot tell a stored 0 from a missing element, so the element id is
      // checked as well.
      EXPECT_GE(lp.find_element_id(loss_row, segment), 0);
      EXPECT_EQ(lp.find_element(loss_row, segment), 0.0);  // slope 0
    }
  }
  EXPECT_EQ(lp_check_program(sys), "");
}

// The row says that the net forward flow is the sum of factor x injection over the busbars. For L
// this is 0.5 x A - 0.25 x B: injections of 40 at A and -40 at B give 20 + 10 = 30.
TEST_F(LineLp, PtdfRowTakesTheFactorsOfTheBusbarsAndNoLosses) {
  tarq_busbar& a = busbar("A");
  tarq_busbar& b = busbar("B");
  tarq_busbar& c = busbar("C");
  tarq_ac_line& line = ac("L", &a, &b);
  ac("M", &b, &c);  // puts C on the AC network
  // A loss factor above 0 is set so that the count of terms below can show that losses stay out of
  // the row.
  limits(line, 60.0, 60.0, 1, 0.02, 0.0);
  a.ptdf = std::make_unique<SY>();
  a.ptdf->add("L", 0.5);
  a.ptdf->add("L", 7.0);  // a repeated key: the first counts
  b.ptdf = std::make_unique<SY>();
  b.ptdf->add("M", 0.3);
  b.ptdf->add("L", -0.25);
  c.ptdf = std::make_unique<SY>();
  c.ptdf->add("L", 0.0);
  build(TARQ_ac_lines_build_lp);
  const LpBuilder lp = this->lp();
  const int row = lp.find(lp_row::kAcLinePtdf, 0, 0, line.index);
  ASSERT_GE(row, 0);
  EXPECT_EQ(sys.lp_matrix->get_row_sense(row), 'E');
  EXPECT_EQ(lp.get_rhs(row), 0.0);
  EXPECT_EQ(lp.find_element(row, lp.find(lp_col::kAcLineSumFlow, 0, 0, 0, kLpUp)), -1.0);
  EXPECT_EQ(lp.find_element(row, lp.find(lp_col::kAcLineSumFlow, 0, 0, 0, kLpDown)), 1.0);
  EXPECT_EQ(lp.find_element(row, injection(a)), 0.5);
  EXPECT_EQ(lp.find_element(row, injection(b)), -0.25);
  // A factor of 0 stores no element, unlike the zero slopes in the loss row.
  EXPECT_EQ(lp.find_element_id(row, injection(c)), -1);
  // Two flows and the injections of A and B.
  EXPECT_EQ(row_terms(row), 4);  // no loss column
  // M's row takes B's factor for M only.
  const int other = lp.find(lp_row::kAcLinePtdf, 0, 0, 1);
  EXPECT_EQ(lp.find_element(other, injection(b)), 0.3);
  // The two flows of M and the injection of B. A and C have no factor for M and so add nothing.
  EXPECT_EQ(row_terms(other), 3);
  EXPECT_EQ(lp_check_program(sys), "");
}

// D lacks its to-end and L its from-end, so both kinds of open end are covered. A line is built
// only when both busbars are known, even if it has limits and loss factors.
TEST_F(LineLp, LinesWithAnOpenEndAddNothing) {
  tarq_busbar& a = busbar("A");
  limits(dc("D", &a, nullptr), 10.0, 10.0, 1, 0.01, 0.0);
  limits(ac("L", nullptr, &a), 10.0, 10.0, 1, 0.01, 0.0);
  build(TARQ_dc_lines_build_lp);
  // Called directly because build() would make the busbar rows a second time.
  ASSERT_EQ(TARQ_ac_lines_build_lp(LpBuildCall{&sys, 0, 0, 0}), 0);
  EXPECT_EQ(lp().query(lp_col::kDcLineSumFlow, kLpAny, kLpAny, kLpAny, kLpAny).count(), 0);
  EXPECT_EQ(lp().query(lp_col::kAcLineSumFlow, kLpAny, kLpAny, kLpAny, kLpAny).count(), 0);
  EXPECT_EQ(lp().find(lp_row::kAcLinePtdf, 0, 0, 0), -1);
}

// A busbar off the AC network has no net injection for the PTDF row to take.
TEST_F(LineLp, FactorOfABusbarWithoutAcLinesIsRefusedByName) {
  tarq_busbar& a = busbar("A");
  tarq_busbar& b = busbar("B");
  tarq_busbar& off = busbar("OFF");
  ac("L", &a, &b);
  // OFF lists no AC line and so has no injection column, yet its factor of 0.4 asks for a term in
  // the row of L. Leaving the term out would change the flow silently, so the builder throws and
  // names both objects.
  off.ptdf = std::make_unique<SY>();
  off.ptdf->add("L", 0.4);
  LpBuildCall call;
  call.system = &sys;
  ASSERT_EQ(TARQ_busbars_build_lp(call), 0);
  call.step = 0;
  EXPECT_EQ(tarq_test::thrown_text([&] { TARQ_ac_lines_build_lp(call); }),
            "Busbar OFF has a ptdf factor for the AC line L but no AC line of its own");
  // A factor 0 adds nothing and is no fault.
  off.ptdf = std::make_unique<SY>();
  off.ptdf->add("L", 0.0);
  // The busbar rows are built again below, so the matrix must start empty, without anything from
  // the refused attempt.
  fresh_program();
  ASSERT_EQ(TARQ_busbars_build_lp(call), 0);
  // This text is what thrown_text returns when the call ends normally.
  EXPECT_EQ(tarq_test::thrown_text([&] { TARQ_ac_lines_build_lp(call); }), "no exception");
}

// A loss segment count below 0 (which left the line without segments, its
// flows held at 0) or beyond the largest (which would exhaust time or
// memory) is refused by name, for DC and AC lines alike.
TEST_F(LineLp, AnAbsurdLossSegmentCountIsRefusedByName) {
  // One value below the accepted counts and one just above them. A count of 0 is not among them,
  // since DcLineLossVariants shows it built as a single segment.
  for (const int n : {-1, kMaxLinearSegments + 1}) {
    // Adds the count to any failure message, as both rounds run the same checks.
    SCOPED_TRACE(n);
    fresh_program();
    sys.busbars.clear();
    sys.dc_lines.clear();
    sys.ac_lines.clear();
    tarq_busbar& a = busbar("A");
    tarq_busbar& b = busbar("B");
    // The linear factor keeps the DC line from being treated as lossless, a case in which its
    // segment count has no effect.
    limits(dc("D", &a, &b), 90.0, 30.0, n, 0.01, 0.0);
    limits(ac("L", &a, &b), 90.0, 30.0, n, 0.01, 0.0);
    LpBuildCall call;
    call.system = &sys;
    ASSERT_EQ(TARQ_busbars_build_lp(call), 0);
    call.step = 0;
    const std::string tail = " is outside 1 to " + std::to_string(kMaxLinearSegments) + ".";
    // The builders are called one by one on the same busbars, so each must refuse its own line and
    // name it.
    EXPECT_EQ(tarq_test::thrown_text([&] { TARQ_dc_lines_build_lp(call); }),
              "Line D: n_loss_segments " + std::to_string(n) + tail);
    EXPECT_EQ(tarq_test::thrown_text([&] { TARQ_ac_lines_build_lp(call); }),
              "Line L: n_loss_segments " + std::to_string(n) + tail);
  }
}

TEST(LineLoss, SecantSlopesOfTheQuadraticLoss) {
  // Over [k w, (k + 1) w] the loss a f + b f^2 grows by w (a + b w (2k + 1)).
  const double a = 0.01;
  const double b = 0.0001;
  const double w = 30.0;
  const auto loss = [&](double f) { return a * f + b * f * f; };
  for (int k = 0; k < 3; ++k) {
    // For k = 1 the loss grows from 0.39 at a flow of 30 to 0.96 at 60, which is 0.57 = 30 x
    // 0.019. The segments thus meet the curve exactly at their ends, and these are the forward
    // slopes expected in DcLineFlowsLossesAndSegments.
    EXPECT_NEAR(line_loss_slope(a, b, w, k) * w, loss((k + 1) * w) - loss(k * w), 1e-12) << k;
  }
}

}  // namespace
