// The mc_, bp_ and MCcurves files of the one-unit plant, byte for byte, the
// steps and points they leave out, and what they do with plant names that
// are no file names or no XML text and with files that cannot be written.
#include "bidding/best_profit/bp_curve_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "bidding/best_profit/bp_curve_run.h"
#include "bidding/best_profit/mccurves_file.h"
#include "records/commitment/unit_combination.h"
#include "tests/support/one_unit_bp_plant.h"
#include "tests/support/temp_dir.h"

namespace bp_curve_files_test {

using tarq_test::masked_creation_time;
using tarq_test::read_file;

const char* const kMcFileOfP =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<plant>\n"
    "<created>…</created>\n"
    "\t<id>0</id>\n"
    "\t<name>P</name>\n"
    "<curves>\n"
    "\t<tarqtime>2024-01-01T00:00:00</tarqtime>\n"
    "\t<curve>\n"
    "\t\t<Comb_units>\n"
    "\t\t\t<Name>G1</Name>\n"
    "\t\t</Comb_units>\n"
    "\t\t<step>\n"
    "\t\t\t<p>10.000000</p>\n"
    "\t\t\t<q>10.000000</q>\n"
    "\t\t\t<eff>80.000000</eff>\n"
    "\t\t\t<mc>36.000000</mc>\n"
    "\t\t\t<ac>36.000000</ac>\n"
    "\t\t\t<en_eqv>0.277778</en_eqv>\n"
    "\t\t</step>\n"
    "\t</curve>\n"
    "</curves>\n"
    "</plant>\n";

// The bp_ file with or without the discharge elements.
std::string bp_file_of_p(bool discharge) {
  const auto point = [&](const char* price, const char* ac, const char* q) {
    std::string line = "\t\t\t\t<point><price>" + std::string(price) + "</price><ac>" + ac + "</ac><sumdischarge>" +
                       q + "</sumdischarge><sumprod>" + q + "</sumprod>";
    if (discharge) line += "<sumdischarge>" + std::string(q) + "</sumdischarge>";
    line += "<gen nr=\"1\">" + std::string(q) + "</gen>";
    if (discharge) line += "<gen_discharge nr=\"1\">" + std::string(q) + "</gen_discharge>";
    return line + "</point>\n";
  };
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<plant>\n"
      "\t<id>0</id>\n"
      "\t<name>P</name>\n"
      "\t<created>…</created>\n"
      "\t<curves>\n"
      "\t\t<curve>\n"
      "\t\t\t<tarqtime>2024-01-01T00:00:00</tarqtime>\n"
      "\t\t\t<runningCombination>\n"
      "\t\t\t\t<gen nr=\"1\">\n"
      "\t\t\t\t<running>10.000000</running>\n";
  if (discharge) text += "\t\t\t\t<discharge>10.000000</discharge>\n";
  for (const char* reserve : {"fcr_n_up", "fcr_n_down", "fcr_d_up", "fcr_d_down", "frr_up", "frr_down", "rr_up",
                              "rr_down"}) {
    text += "\t\t\t\t<" + std::string(reserve) + ">0.000000</" + reserve + ">\n";
  }
  text +=
      "\t\t\t\t</gen>\n"
      "\t\t\t</runningCombination>\n"
      "\t\t\t<points>\n";
  text += point("26.000000", "0.000000", "0.000000");
  text += point("26.000000", "36.000000", "10.000000");
  text += point("36.000000", "36.000000", "10.000000");
  text +=
      "\t\t\t</points>\n"
      "\t\t</curve>\n"
      "\t</curves>\n"
      "</plant>\n";
  return text;
}

class BpCurveFiles : public tarq_test::OneUnitBpPlant {
 protected:
  explicit BpCurveFiles(int steps = 1) : OneUnitBpPlant(steps), cwd(folder.path()) {}

  // A plant without generators, with the head a run leaves.
  void plant_without_units(const char* name) { plant_of(plant(name)).gross_head = flat(kGrossHead); }
  void compute() { bp_compute_all_plants(&sys, 0, 0, 0, 3); }
  void write_both() {
    write_mc_curves_xml(&sys, 0, 0, 0);
    write_bp_curves_xml(&sys, 0, 0, 0);
  }
  std::string file(const std::string& name) { return masked_creation_time(read_file(folder.file(name))); }
  bool exists(const std::string& name) { return std::filesystem::exists(folder.file(name)); }

  tarq_test::TempDir folder;
  tarq_test::ScopedCwd cwd;
};

TEST_F(BpCurveFiles, TheFilesOfTheOneUnitPlant) {
  compute();
  write_both();
  EXPECT_EQ(file("mc_P.xml"), kMcFileOfP);
  EXPECT_EQ(file("bp_P.xml"), bp_file_of_p(false));
  sys.settings->bp_print_discharge = 1;
  write_bp_curves_xml(&sys, 0, 0, 0);
  EXPECT_EQ(file("bp_P.xml"), bp_file_of_p(true));
}

// A range of hours past the horizon leaves the header lines and the closing
// lines; a plant without unit combinations (none computed) gets a bp_ file
// only.
TEST_F(BpCurveFiles, StepsWithoutCurvesAndPlantsWithoutCombinationsAddNothing) {
  compute();
  plant_without_units("Empty");
  write_mc_curves_xml(&sys, 5, 6, 0);
  write_bp_curves_xml(&sys, 5, 6, 0);
  EXPECT_EQ(file("mc_P.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plant>\n<created>…</created>\n\t<id>0</id>\n"
            "\t<name>P</name>\n</plant>\n");
  EXPECT_EQ(file("bp_P.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plant>\n\t<id>0</id>\n\t<name>P</name>\n"
            "\t<created>…</created>\n\t<curves>\n\t</curves>\n</plant>\n");
  EXPECT_FALSE(exists("mc_Empty.xml"));
  EXPECT_NE(file("bp_Empty.xml").find("\t<curves>\n\t</curves>\n"), std::string::npos);
}

// G1's stored combination curve at step 0 replaced by three points: one at
// a marginal cost of 1e20 (left out), one without discharge and with costs
// that are no number (written as 0 and set to 0 on the model), one plain.
TEST_F(BpCurveFiles, TheMcFileLeavesOutUnreachablePointsAndZeroesMissingValues) {
  compute();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  BP::TARQ_UNIT_COMBINATION& g1_only = *plant_p().unit_combinations.back();
  ASSERT_EQ(g1_only.n_units, 1);
  g1_only.marginal_cost->find_time_index(0)->set_xy({10.0, 5.0, 8.0}, {1e20, nan, 40.0});
  g1_only.average_cost->find_time_index(0)->set_xy({10.0, 5.0, 8.0}, {36.0, nan, 38.0});
  g1_only.discharge->find_time_index(0)->set_xy({10.0, 5.0, 8.0}, {10.0, 0.0, 8.0});
  std::string block;
  write_mc_curve_step_xml(&sys, block, station, 0, 0);
  EXPECT_EQ(block,
            "\t<tarqtime>2024-01-01T00:00:00</tarqtime>\n\t<curve>\n\t\t<Comb_units>\n\t\t\t<Name>G1</Name>\n"
            "\t\t</Comb_units>\n"
            "\t\t<step>\n\t\t\t<p>5.000000</p>\n\t\t\t<q>0.000000</q>\n\t\t\t<eff>0.000000</eff>\n"
            "\t\t\t<mc>0.000000</mc>\n\t\t\t<ac>0.000000</ac>\n\t\t\t<en_eqv>0.000000</en_eqv>\n\t\t</step>\n"
            "\t\t<step>\n\t\t\t<p>8.000000</p>\n\t\t\t<q>8.000000</q>\n\t\t\t<eff>80.000000</eff>\n"
            "\t\t\t<mc>40.000000</mc>\n\t\t\t<ac>38.000000</ac>\n\t\t\t<en_eqv>0.277778</en_eqv>\n\t\t</step>\n"
            "\t</curve>\n");
  EXPECT_EQ(g1_only.marginal_cost->find_time_index(0)->y()[1], 0.0);
  EXPECT_EQ(g1_only.average_cost->find_time_index(0)->y()[1], 0.0);
}

// The running production and the reserves of a generator block: schedules
// where given, deliveries otherwise, no FCR or FRR on a stopped generator,
// and values above 1e30 written as 0.
TEST_F(BpCurveFiles, TheRunningBlockTakesSchedulesAndDeliveries) {
  compute();
  tarq_generator& g = g1();
  for (auto* delivery : {&g.fcr_n_up_delivery, &g.fcr_n_down_delivery, &g.fcr_d_up_delivery, &g.fcr_d_down_delivery,
                         &g.frr_up_delivery, &g.frr_down_delivery, &g.rr_up_delivery, &g.rr_down_delivery}) {
    *delivery = flat(5.0);
  }
  g.rr_down_delivery = flat(2e30);
  const auto running_block = [&] {
    std::string block;
    write_bp_curve_step_xml(&sys, block, station, 0, 0);
    const std::size_t from = block.find("\t\t\t\t<running>");
    return block.substr(from, block.find("\t\t\t\t</gen>") - from);
  };
  const auto expected = [](const char* running, const char* fcr_n_up, const char* others, const char* rr_up) {
    std::string text = "\t\t\t\t<running>" + std::string(running) + "</running>\n";
    text += "\t\t\t\t<fcr_n_up>" + std::string(fcr_n_up) + "</fcr_n_up>\n";
    for (const char* tag : {"fcr_n_down", "fcr_d_up", "fcr_d_down", "frr_up", "frr_down"}) {
      text += "\t\t\t\t<" + std::string(tag) + ">" + others + "</" + tag + ">\n";
    }
    return text + "\t\t\t\t<rr_up>" + rr_up + "</rr_up>\n\t\t\t\t<rr_down>0.000000</rr_down>\n";
  };
  EXPECT_EQ(running_block(), expected("10.000000", "5.000000", "5.000000", "5.000000"));
  g.production = flat(0.0);
  EXPECT_EQ(running_block(), expected("0.000000", "0.000000", "0.000000", "5.000000"));
  g.fcr_n_up_schedule = flat(7.0);
  g.production_schedule = flat(4.0);
  g.production_schedule_flag = flat(1.0);
  EXPECT_EQ(running_block(), expected("4.000000", "7.000000", "5.000000", "5.000000"));
  g.production_schedule = flat(2e10);
  g.ref_production = flat(3.0);
  EXPECT_EQ(running_block(), expected("3.000000", "7.000000", "5.000000", "5.000000"));
}

// A name that could reach outside the working folder gets no file; one with
// XML metacharacters or letters outside ASCII is escaped and converted to
// the UTF-8 the header declares; a file that cannot be made is reported and
// the other plants still get theirs.
TEST_F(BpCurveFiles, PlantNamesAndUnwritableFiles) {
  for (const char* name : {"x/y", "a\\b", "..up", "A&B<\xC4>"}) plant_without_units(name);
  std::filesystem::create_directory(folder.file("mc_P.xml"));
  compute();
  write_both();
  for (const char* name : {"x/y", "a\\b", "..up"}) {
    const std::string reason = "Skipping command print bp_curves because: the plant name " + std::string(name) +
                               " cannot be part of a file name.";
    EXPECT_NE(std::find_if(printed(3331).begin(), printed(3331).end(),
                           [&](const std::string& text) { return text.find(reason) != std::string::npos; }),
              printed(3331).end())
        << name;
  }
  EXPECT_EQ(printed(3331).size(), 6u);  // once for each file
  EXPECT_FALSE(exists("bp_x")) << "no folder is entered";
  EXPECT_FALSE(exists("bp_..up.xml"));
  EXPECT_NE(file("bp_A&B<\xC4>.xml").find("\t<name>A&amp;B&lt;\xC3\x84&gt;</name>\n"), std::string::npos);
  ASSERT_EQ(printed(3460).size(), 1u);
  EXPECT_NE(printed(3460)[0].find("File mc_P.xml is locked for read and write file access."), std::string::npos);
  EXPECT_EQ(file("bp_P.xml"), bp_file_of_p(false));
}

const char* const kMcCurvesOfP =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
    "<MCcurves>\n"
    "<Plant>\n<Plant_name>\nP\n</Plant_name>\n"
    "<Date>\n2024 1/1 00:00\n</Date>\n"
    "<Plant_head>\n 125.00\n</Plant_head>\n"
    "<Water_value>\n<MWH>\n  36.00\n</MWH>\n<MM3>\n  10000\n</MM3>\n</Water_value>\n"
    "<Generators>\n<Generator>\n<Name>\nG1\n</Name>\n<Start_cost>\n      0\n</Start_cost>\n"
    "<Stop_cost>\n    100\n</Stop_cost>\n</Generator>\n</Generators>\n"
    "<Running_generators>\n<Running_generator>\n<Name>\nG1</Name>\n<Data>\n"
    "<step>\n<P>\n  10.000000\n</P>\n<Q>\n  10.000000\n</Q>\n</step>\n"
    "<Convex>\nYes\n</Convex>\n</Data>\n</Running_generator>\n\n</Running_generators>\n"
    "</Plant>\n"
    "</MCcurves>\n";

TEST_F(BpCurveFiles, TheMcCurvesFileOfTheOneUnitPlant) {
  plant_without_units("Empty");
  EXPECT_EQ(write_mccurves_xml(&sys, "mc.xml", 0, 0, 0, false), 0);
  EXPECT_EQ(read_file(folder.file("mc.xml")), kMcCurvesOfP);
  // The stored best-profit curves are neither made nor used.
  EXPECT_EQ(plant_p().best_profit_mc, nullptr);
  EXPECT_TRUE(plant_p().unit_combinations.empty());
  std::filesystem::create_directory(folder.file("taken"));
  EXPECT_EQ(write_mccurves_xml(&sys, "taken", 0, 0, 0, false), 4);
  ASSERT_EQ(printed(3460).size(), 1u);
  EXPECT_NE(printed(3460)[0].find("File taken is locked for read and write file access."), std::string::npos);
}

class BpCurveFilesThreeSteps : public BpCurveFiles {
 protected:
  BpCurveFilesThreeSteps() : BpCurveFiles(3) {}
};

// Step indices are clamped to the horizon; a start above the end writes the
// end step; every step holds a block of every plant with generators.
TEST_F(BpCurveFilesThreeSteps, TheMcCurvesRangeIsClampedToTheHorizon) {
  struct Case {
    int start, end;
    std::vector<std::string> dates;
  };
  const Case cases[] = {
      {0, 10, {"2024 1/1 00:00", "2024 1/1 01:00", "2024 1/1 02:00"}},
      {-4, 0, {"2024 1/1 00:00"}},
      {2, 1, {"2024 1/1 01:00"}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(write_mccurves_xml(&sys, "mc.xml", c.start, c.end, 0, false), 0);
    const std::string text = read_file(folder.file("mc.xml"));
    std::vector<std::string> dates;
    for (std::size_t at = text.find("<Date>\n"); at != std::string::npos; at = text.find("<Date>\n", at + 1)) {
      dates.push_back(text.substr(at + 7, text.find('\n', at + 7) - at - 7));
    }
    EXPECT_EQ(dates, c.dates) << c.start << ".." << c.end;
  }
}

}  // namespace bp_curve_files_test
