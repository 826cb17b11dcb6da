// Model testing of tunnels: the gate curves, the outlet heights of plants
// discharging into tunnels, pumps in networks with open-ended tunnels, and a
// refused topology reported as an error.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/connections/record_link_rules.h"
#include "core/values/xy.h"
#include "records/tunnel/tunnel.h"
#include "records/tunnel/tunnel_network.h"
#include "testing/waterways/tunnel_checks.h"
#include "tests/support/model_testing_fixture.h"

namespace tarq_test {
namespace {

// The tests build tunnels, plants and reservoirs, link them in the direction of flow and then run
// check(). The links matter as much as the fields, because the topology is judged along with the
// curves and heights.
class TunnelChecks : public ModelTesting {
 protected:
  // The heights and the loss factor are set so that a test has to state only what it is about. The
  // tunnel is not linked to anything yet; callers do that through its record.
  tarq_tunnel& tunnel(const std::string& name, double end_height = 40.0) {
    auto& t = *static_cast<tarq_tunnel*>(TARQ_tunnel_create(sys, name)->object);
    t.start_height = 80.0;
    t.end_height = end_height;
    t.loss_factor = 0.01;
    return t;
  }
  static std::unique_ptr<XY> curve(const std::vector<double>& x, const std::vector<double>& y) {
    return std::make_unique<XY>(x, y, 0, 0);
  }
  int check() { return TARQ_check_tunnels(&sys, errors, warnings); }
  // A tunnel fed by a reservoir of its own, so that it makes a sound network.
  tarq_tunnel& fed_tunnel(const std::string& name) {
    tarq_tunnel& t = tunnel(name);
    // A tunnel without input is refused as an invalid topology, which would add an error to the
    // curve faults. The open lower end is accepted, as there is no pump in this network.
    TARQ_link_by_rule(reservoir(name + "_lake"), t.record);
    return t;
  }

  int errors = 0;
  int warnings = 0;
};

// One gate_loss_factor_curve and the texts it should draw, in the order printed. An empty list
// means that the curve must pass.
struct LossCurveCase {
  std::vector<double> loss_x;
  std::vector<double> loss_y;
  bool with_opening_curve;
  std::vector<std::string> messages;
};

// Joins the helpers of the fixture with GetParam(), which TEST_P needs.
class TunnelLossCurveChecks : public TunnelChecks, public ::testing::WithParamInterface<LossCurveCase> {};

TEST_P(TunnelLossCurveChecks, ReportTheFaultOfTheCurve) {
  const LossCurveCase& c = GetParam();
  tarq_tunnel& t = fed_tunnel("T");
  // Openings from 0 to 2 are covered. The first case, with loss points up to 2, passes although
  // the y values here end at 1, so it is the x range that counts.
  if (c.with_opening_curve) t.gate_opening_curve = curve({0.0, 1.0, 2.0}, {0.0, 0.5, 1.0});
  t.gate_loss_factor_curve = curve(c.loss_x, c.loss_y);
  EXPECT_EQ(check(), c.messages.empty() ? 0 : 4);
  EXPECT_EQ(printed(3535), c.messages);
  // Each text stands for one error, so an error told under another number would show up here.
  EXPECT_EQ(errors, static_cast<int>(c.messages.size()));
}

// Along the curve x must not fall and y must not rise, and the index in the text counts from 0: in
// 3.0, 2.0, 2.5 the rise is at index 2. Faults add up, as the case without an opening curve shows
// with two texts. The last case reaches past 0 to 2 at both ends, and the upper end is told first.
INSTANTIATE_TEST_SUITE_P(
    Cases, TunnelLossCurveChecks,
    ::testing::Values(
        LossCurveCase{{0.0, 1.0, 2.0}, {3.0, 2.0, 0.0}, true, {}},
        LossCurveCase{{0.0, 1.0, 2.0}, {3.0, 2.0, 2.5}, true,
                      {"Tunnel T: The gate_loss_factor_curve has increasing y values starting at index 2\n"}},
        LossCurveCase{{0.0, 2.0, 1.0}, {3.0, 2.0, 1.0}, true,
                      {"Tunnel T: The gate_loss_factor_curve has decreasing x values starting at index 2\n"}},
        LossCurveCase{{0.0, 1.0}, {3.0, 4.0}, false,
                      {"Tunnel T: The gate_loss_factor_curve has increasing y values starting at index 1\n",
                       "Tunnel T: A gate_loss_factor_curve is defined, but no gate_opening_curve exists\n"}},
        LossCurveCase{{-1.0, 3.0}, {3.0, 1.0}, true,
                      {"Tunnel T: The gate_loss_factor_curve is defined for gate openings up to 3.000000, but the "
                       "gate_opening_curve does not cover this region\n",
                       "Tunnel T: The gate_loss_factor_curve is defined for gate openings down to -1.000000, but the "
                       "gate_opening_curve does not cover this region\n"}}));

TEST_F(TunnelChecks, AScheduleWithoutOpeningCurveIsAnError) {
  tarq_tunnel& t = fed_tunnel("T");
  // That a schedule is set at all is the point here, while gate_opening_curve stays unset.
  t.gate_opening_schedule = std::make_unique<TimeSeries>(1, 0, 0, "20260301000000000", 4, 0, 0, -1, 1, false);
  EXPECT_EQ(check(), 4);
  EXPECT_EQ(printed(3535),
            (std::vector<std::string>{"Tunnel T: A gate_opening_schedule is provided, but no gate_opening_curve\n"}));
}

TEST_F(TunnelChecks, ATunnelBelowAPlantEndingOffItsOutletLineIsAWarning) {
  ObjectRecord* a = reservoir("A");
  ObjectRecord* b = reservoir("B", 10.0, 20.0);
  ObjectRecord* p = plant("P");
  // The plant's 12 differs from the 15 at which the tunnel below it ends. Both lie within the 10
  // to 20 of reservoir B, so the mismatch between the two is what gets told.
  plant_of(p).outlet_line = 12.0;
  tarq_tunnel& t = tunnel("Tail", 15.0);
  TARQ_link_by_rule(a, p);
  TARQ_link_by_rule(p, t.record);
  TARQ_link_by_rule(t.record, b);
  EXPECT_EQ(check(), 2);
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(printed(3337), (std::vector<std::string>{"Tunnel Tail has outlet at height 15.00 while plant P has "
                                                     "outlet_line 12.00\nHeight is inconsistent and plant "
                                                     "outlet_line is ignored.\n"}));
}

TEST_F(TunnelChecks, APumpInANetworkWithAnOpenEndedTunnelIsAnError) {
  ObjectRecord* a = reservoir("A");
  ObjectRecord* p = plant("P");
  // The pump is what gives the plant its pumping capability; an open-ended tunnel alone is no
  // error.
  pump(p, "P1");
  tarq_tunnel& in = tunnel("In");
  tarq_tunnel& open = tunnel("Open");
  TARQ_link_by_rule(a, in.record);
  TARQ_link_by_rule(in.record, p);
  // Open hangs on the same reservoir as In, which puts it in one network with the plant. Nothing
  // is linked to its lower end.
  TARQ_link_by_rule(a, open.record);
  EXPECT_EQ(check(), 4);
  EXPECT_EQ(printed(3537), (std::vector<std::string>{"Plant P has pumping capability, but the tunnel Open in the same "
                                                     "network is not connected to anything downstream. This is not a "
                                                     "valid topology.\n"}));
}

TEST_F(TunnelChecks, ACleanNetworkPassesAndARefusedOneIsAnError) {
  ObjectRecord* a = reservoir("A");
  ObjectRecord* p = plant("P");
  tarq_tunnel& in = tunnel("In");
  TARQ_link_by_rule(a, in.record);
  TARQ_link_by_rule(in.record, p);
  EXPECT_EQ(check(), 0);
  EXPECT_EQ(sys.tunnel_networks.size(), 1u);

  // Empties the list before Dry joins, so the network counted above is not still in it when the
  // second check runs.
  sys.tunnel_networks.clear();
  tarq_tunnel& dry = tunnel("Dry");
  // Dry leads into the plant but nothing feeds it. The refusal has to come back as a counted error
  // with a text, even though In still supplies the same plant.
  TARQ_link_by_rule(dry.record, p);
  EXPECT_EQ(check(), 4);
  EXPECT_EQ(printed(3535), (std::vector<std::string>{"Invalid topology. Tunnel Dry has no input connections..\n"}));
}

}  // namespace
}  // namespace tarq_test
