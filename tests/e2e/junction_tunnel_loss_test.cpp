// The tunnel losses of a junction ("save tunnelloss"): after a run each
// tunnel's loss is its loss factor times its flow times the flow's size at
// every step, on the junction and in the series file's "tunnel_loss"
// sections; without the setting the series file is the one a run with it
// writes less those sections, and "save tunnelloss" given between runs takes
// effect in the next one.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "records/junction/junction.h"
#include "tests/e2e/example_run.h"
#include "tests/support/series_file_sections.h"
#include "tests/support/temp_dir.h"

namespace junction_tunnel_loss_test {

constexpr int kModelSteps = 3;
// The tunnels' loss factors of the model (s2/m5).
constexpr double kLossFactors[] = {0.002, 0.001};

class JunctionTunnelLoss : public e2e::ExampleRun {
 protected:
  JunctionTunnelLoss() : cwd_(folder_.path()) { load_model(); }

  void load_model() { load_path(std::string(TARQ_FIXTURE_DIR) + "/e2e/junction_tunnels.yaml"); }
  // The model loaded anew into a fresh handle.
  void reload() {
    TarqFree(lib);
    lib = TarqInit(true, true);
    load_model();
  }

  const tarq_junction& junction() const { return object<tarq_junction>("junction", "J"); }

  // The series file of the last run, written under `stem`.
  std::string series_file(const std::string& stem) {
    EXPECT_TRUE(command(("save series " + stem).c_str()));
    return tarq_test::read_file(stem + ".ser");
  }

  tarq_test::TempDir folder_;
  tarq_test::ScopedCwd cwd_;
};

// The file's text less its "tunnel_loss" sections (each from the blank
// lines before its header to the end of its last value line).
std::string without_loss_sections(const std::string& text) {
  std::string kept;
  std::size_t at = 0;
  for (;;) {
    const std::size_t header = text.find("\n\nJUNCTION;tunnel_loss;", at);
    if (header == std::string::npos) return kept + text.substr(at);
    kept += text.substr(at, header - at);
    const std::size_t next = text.find("\n\n", header + 2);
    at = next == std::string::npos ? text.size() : next + 1;
  }
}

TEST_F(JunctionTunnelLoss, EachTunnelLosesFactorTimesFlowTimesItsSize) {
  ASSERT_TRUE(command("start sim 1"));
  ASSERT_TRUE(sys().last_run_ok);
  EXPECT_TRUE(junction().tunnel_loss_series.empty());
  const std::string plain = series_file("plain");
  EXPECT_EQ(plain.find("tunnel_loss"), std::string::npos);

  reload();
  ASSERT_TRUE(command("save tunnelloss"));
  ASSERT_TRUE(command("start sim 1"));
  ASSERT_TRUE(sys().last_run_ok);
  const std::string with_losses = series_file("losses");
  const auto sections = tarq_test::series_sections(with_losses);
  ASSERT_EQ(junction().tunnel_loss_series.size(), 2u);
  bool flowed = false;
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE("tunnel " + std::to_string(i + 1));
    const std::vector<double>& flows = sections.at("JUNCTION;tunnel_flow;J;" + std::to_string(i + 1) + ";");
    const std::vector<double>& losses = sections.at("JUNCTION;tunnel_loss;J;" + std::to_string(i + 1) + ";");
    ASSERT_GE(flows.size(), static_cast<std::size_t>(kModelSteps));
    ASSERT_EQ(losses.size(), static_cast<std::size_t>(kModelSteps));
    for (int t = 0; t < kModelSteps; ++t) {
      const double q = junction().input_flows[static_cast<std::size_t>(i)]->get_value(t, 0);
      EXPECT_NEAR(flows[static_cast<std::size_t>(t)], q, 1e-6) << t;
      const double loss = kLossFactors[i] * q * std::fabs(q);
      EXPECT_NEAR(junction().tunnel_loss_series[static_cast<std::size_t>(i)]->get_value(t, 0), loss, 1e-9) << t;
      EXPECT_NEAR(losses[static_cast<std::size_t>(t)], loss, 1e-6) << t;
      flowed = flowed || std::fabs(q) > 1.0;
    }
  }
  EXPECT_TRUE(flowed);  // the plan runs water through the tunnels
  // The same plan: the file differs only by the loss sections.
  EXPECT_EQ(without_loss_sections(with_losses), plain);
}

// Given between runs the setting takes effect in the next run; switched off
// again, the next run drops the losses from the junction and its files.
TEST_F(JunctionTunnelLoss, TheSettingTakesEffectInTheNextRun) {
  ASSERT_TRUE(command("start sim 1"));
  ASSERT_TRUE(command("save tunnelloss"));
  ASSERT_TRUE(command("start sim 1"));
  EXPECT_EQ(junction().tunnel_loss_series.size(), 2u);
  EXPECT_NE(series_file("on").find("JUNCTION;tunnel_loss;J;2;"), std::string::npos);
  sys().settings->print_loss = 0;
  ASSERT_TRUE(command("start sim 1"));
  EXPECT_TRUE(junction().tunnel_loss_series.empty());
  EXPECT_EQ(series_file("off").find("tunnel_loss"), std::string::npos);
}

}  // namespace junction_tunnel_loss_test
