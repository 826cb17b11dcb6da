// The PQ-curve file of a run ("print pqcurves"): one XML file per iteration,
// full and incremental, that parses; every curve in it is the curve the unit
// keeps ("save pq_curves"), and every Final curve is the one in the program
// (its segment widths and the slopes of the unit's P-Q relation row). Each
// print switch writes its own stage alone; a file that cannot be opened or
// written fails the run with message 3460.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/messages/message_type_descriptor.h"
#include "core/messages/messages.h"
#include "core/values/xyt.h"
#include "tests/e2e/example_run.h"
#include "tests/support/temp_dir.h"

namespace pq_curve_file_test {

constexpr int kModelSteps = 4;
constexpr double kWritten = 1e-6;  // the file writes "%11.6f"
constexpr double kMm3PerStep = 0.0036;  // one hour of 1 m3/s

// One UNIT_PQ_CURVES element: its fields and its points (Q, P, dPdQ,
// Energy_Equivalent).
struct CurveRecord {
  std::map<std::string, std::string> fields;
  std::vector<std::array<double, 4>> points;
  int step() const { return std::stoi(fields.at("Time_period")) - 1; }
  std::string unit() const { return fields.at("Unit_type") + fields.at("Unit_no"); }
  const std::string& kind() const { return fields.at("PQ_curve_type"); }
};

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \n") - first + 1);
}

// The name="value" attributes of a start tag after its name; a test failure
// for anything else there.
std::map<std::string, std::string> tag_attributes(const std::string& rest) {
  static const std::regex attribute(R"re(\s+([A-Za-z_]+)="([^"<>&]*)")re");
  std::map<std::string, std::string> attributes;
  std::size_t consumed = 0;
  for (auto it = std::sregex_iterator(rest.begin(), rest.end(), attribute); it != std::sregex_iterator(); ++it) {
    EXPECT_EQ(static_cast<std::size_t>(it->position()), consumed) << rest;
    consumed = static_cast<std::size_t>(it->position() + it->length());
    attributes[(*it)[1]] = (*it)[2];
  }
  EXPECT_EQ(consumed, rest.size()) << rest;
  return attributes;
}

// Reads the file as XML, failing the test on a malformed piece: the
// declaration first, tags that close in the order they opened under the one
// root "PQ_curves", text only inside the fields of a curve.
std::vector<CurveRecord> read_pq_curve_file(const std::string& path) {
  const std::string text = tarq_test::read_file(path);
  const std::string declaration = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n";
  EXPECT_EQ(text.rfind(declaration, 0), 0u) << path;
  std::vector<CurveRecord> records;
  std::vector<std::string> open;
  int roots = 0;
  std::string content;
  std::size_t at = declaration.size();
  for (;;) {
    const std::size_t lt = text.find('<', at);
    content += text.substr(at, lt == std::string::npos ? std::string::npos : lt - at);
    if (lt == std::string::npos) break;
    const std::size_t gt = text.find('>', lt);
    if (gt == std::string::npos) {
      ADD_FAILURE() << "a tag without its end in " << path;
      return records;
    }
    const std::string tag = text.substr(lt + 1, gt - lt - 1);
    at = gt + 1;
    const bool field = open.size() == 3 && open[1] == "UNIT_PQ_CURVES" && open[2] != "step_i";
    if (tag.starts_with('/')) {
      if (open.empty() || open.back() != tag.substr(1)) {
        ADD_FAILURE() << "<" << tag << "> closes " << (open.empty() ? "nothing" : open.back());
        return records;
      }
      if (field) {
        records.back().fields[open.back()] = trimmed(content);
      } else {
        EXPECT_EQ(trimmed(content), "") << "text in <" << open.back() << ">";
      }
      content.clear();
      open.pop_back();
      continue;
    }
    EXPECT_EQ(trimmed(content), "") << "text before <" << tag << ">";
    content.clear();
    const std::size_t name_end = tag.find(' ');
    const std::string name = tag.substr(0, name_end);
    const auto attributes = tag_attributes(name_end == std::string::npos ? "" : tag.substr(name_end));
    if (open.empty()) {
      ++roots;
      EXPECT_EQ(name, "PQ_curves");
    }
    if (name == "UNIT_PQ_CURVES") records.emplace_back();
    if (name == "step_i") {
      EXPECT_EQ(attributes.size(), 4u);
      records.back().points.push_back({std::stod(attributes.at("Q")), std::stod(attributes.at("P")),
                                       std::stod(attributes.at("dPdQ")), std::stod(attributes.at("Energy_Equivalent"))});
    }
    open.push_back(name);
  }
  EXPECT_TRUE(open.empty()) << path;
  EXPECT_EQ(roots, 1) << path;
  EXPECT_EQ(trimmed(content), "");
  return records;
}

class PqCurveFile : public e2e::ExampleRun {
 protected:
  PqCurveFile() : cwd_(folder_.path()) {
    load_model();
    record_messages();
  }

  void load_model() { load_path(std::string(TARQ_FIXTURE_DIR) + "/e2e/two_generators_pump.yaml"); }
  void reload() {
    TarqFree(lib);
    lib = TarqInit(true, true);
    load_model();
  }

  const tarq_generator& generator(int g) const {
    return object<tarq_generator>("generator", g == 0 ? "Station_G1" : "Station_G2");
  }
  const tarq_pump& pump() const { return object<tarq_pump>("pump", "Station_P1"); }

  // The curve set a record's unit keeps for its stage.
  const XYT* stored_set(const CurveRecord& record) const {
    const std::string& kind = record.kind();
    const auto pick = [&](const auto& unit) {
      return kind == "Original" ? unit.original_pq_curves.get()
             : kind == "Convex" ? unit.convex_pq_curves.get()
                                : unit.final_pq_curves.get();
    };
    if (record.unit() == "PUMP1") return pick(pump());
    return pick(generator(std::stoi(record.fields.at("Unit_no")) - 1));
  }

  int entry(bool is_var, int kind, const std::vector<int>& tuple) const {
    return tarq_test::catalogue_number(sys(), is_var, kind, tuple);
  }

  // Every record is the curve its unit keeps for the step, its slopes and
  // energy equivalents are those of its points, and a Final curve is the
  // program's: each segment's width is the discharge step (in Mm3 over the
  // step for the pump) and its coefficient in the P-Q relation row the slope.
  void expect_file_is_the_kept_and_built_curves(const std::vector<CurveRecord>& records) const {
    for (const CurveRecord& record : records) {
      SCOPED_TRACE(record.unit() + " " + record.kind() + " step " + std::to_string(record.step()));
      EXPECT_EQ(record.fields.at("Plant_name"), "Station");
      EXPECT_EQ(record.fields.at("Needle_comb_no"), "1");
      EXPECT_EQ(record.fields.at("Date"), "2024 3/4 0" + std::to_string(record.step()) + ":00");
      const XYT* set = stored_set(record);
      ASSERT_NE(set, nullptr);
      const XY* kept = set->find_time_index(record.step());
      ASSERT_NE(kept, nullptr);
      ASSERT_EQ(static_cast<std::size_t>(kept->point_count()), record.points.size());
      for (std::size_t i = 0; i < record.points.size(); ++i) {
        const auto& [q, p, slope, equivalent] = record.points[i];
        EXPECT_NEAR(q, kept->x()[i], kWritten);
        EXPECT_NEAR(p, kept->y()[i], kWritten);
        const double dq = i == 0 ? 0.0 : kept->x()[i] - kept->x()[i - 1];
        EXPECT_NEAR(slope, i == 0 || std::fabs(dq) <= 1e-5 ? 0.0 : (kept->y()[i] - kept->y()[i - 1]) / dq, kWritten);
        EXPECT_NEAR(equivalent, kept->x()[i] > 0.0 ? kept->y()[i] / (3.6 * kept->x()[i]) : 0.0, kWritten);
      }
      if (record.kind() == "Final") expect_in_program(record, *kept);
    }
  }

  void expect_in_program(const CurveRecord& record, const XY& final_curve) const {
    const bool is_pump = record.unit() == "PUMP1";
    const int u = std::stoi(record.fields.at("Unit_no")) - 1;
    const int t = record.step();
    const double scale = is_pump ? kMm3PerStep : 1.0;
    const int row = entry(false, is_pump ? lp_row::kPumpPQ.number : lp_row::kPQRelation.number, {t, 0, 0, u});
    ASSERT_GE(row, 0);
    const LpProblemData& lp = *sys().lp_problem;
    for (int i = 0; i + 1 < final_curve.point_count(); ++i) {
      SCOPED_TRACE("segment " + std::to_string(i));
      const int segment = entry(true, is_pump ? lp_col::kPumpDischargeSegment.number
                                               : lp_col::kGeneratorDischargeSegment.number,
                                {t, 0, 0, u, i});
      ASSERT_GE(segment, 0);
      const double width = (final_curve.x()[i + 1] - final_curve.x()[i]) * scale;
      EXPECT_NEAR(lp.upper_bounds[static_cast<std::size_t>(segment)], width, 1e-9);
      EXPECT_NEAR(coefficient(row, segment), (final_curve.y()[i + 1] - final_curve.y()[i]) / width, 1e-6);
    }
  }

  tarq_test::TempDir folder_;
  tarq_test::ScopedCwd cwd_;
};

// Two full iterations and an incremental one: a file for each, named by
// description and iteration, each its iteration's curves of all three units
// (after each run the units keep the curves of its last iteration).
TEST_F(PqCurveFile, EveryIterationWritesItsCurvesAsTheUnitsKeepThemAndTheProgramUsesThem) {
  ASSERT_TRUE(command("save pq_curves /on"));
  ASSERT_TRUE(command("print pqcurves /all"));
  ASSERT_TRUE(command("set code /full"));
  for (const int iteration : {1, 2}) {
    SCOPED_TRACE(iteration);
    ASSERT_TRUE(command("start sim 1"));
    ASSERT_TRUE(sys().last_run_ok);
    const std::vector<CurveRecord> records =
        read_pq_curve_file("pq_curves_full_mode_iter" + std::to_string(iteration) + ".xml");
    // In the full description every unit is built at every step.
    std::set<std::string> written;
    for (const CurveRecord& record : records) written.insert(record.unit() + record.kind() + std::to_string(record.step()));
    EXPECT_EQ(records.size(), 3u * 3u * kModelSteps);
    EXPECT_EQ(written.size(), records.size());
    expect_file_is_the_kept_and_built_curves(records);
  }
  ASSERT_TRUE(command("set code /incremental"));
  ASSERT_TRUE(command("start sim 1"));
  ASSERT_TRUE(sys().last_run_ok);
  // The incremental iterations are counted anew.
  const std::vector<CurveRecord> incremental = read_pq_curve_file("pq_curves_incr_mode_iter1.xml");
  EXPECT_FALSE(incremental.empty());
  expect_file_is_the_kept_and_built_curves(incremental);
  EXPECT_TRUE(std::filesystem::exists("pq_curves_full_mode_iter1.xml"));
}

// Each switch writes its stage alone, also while the units keep all three;
// a name of its own gets ".xml" and is written anew by every iteration.
TEST_F(PqCurveFile, EachSwitchWritesItsOwnStage) {
  ASSERT_TRUE(command("save pq_curves /on"));
  for (const char* stage : {"original", "convex", "final"}) {
    SCOPED_TRACE(stage);
    sys().settings->print_original_pq_curves = 0;
    sys().settings->print_convex_pq_curves = 0;
    sys().settings->print_final_pq_curves = 0;
    ASSERT_TRUE(command((std::string("print pqcurves stage_") + stage + " /" + stage).c_str()));
    ASSERT_TRUE(command("start sim 1"));
    const std::vector<CurveRecord> records = read_pq_curve_file(std::string("stage_") + stage + ".xml");
    ASSERT_EQ(records.size(), 3u * kModelSteps);
    std::string kind = stage;
    kind[0] = static_cast<char>(std::toupper(kind[0]));
    for (const CurveRecord& record : records) EXPECT_EQ(record.kind(), kind);
    expect_file_is_the_kept_and_built_curves(records);
  }
}

// Without a switch no file is written; the run and its plan are those of a
// run that writes the curves.
TEST_F(PqCurveFile, WithoutASwitchNothingIsWrittenAndThePlanIsTheSame) {
  ASSERT_TRUE(command("start sim 1"));
  const auto& station = object<tarq_plant>("plant", "Station");
  std::vector<double> plan;
  for (int t = 0; t < kModelSteps; ++t) plan.push_back(at(station.production, t));
  EXPECT_FALSE(std::filesystem::exists("pq_curves_full_mode_iter1.xml"));
  reload();
  ASSERT_TRUE(command("print pqcurves /all"));
  ASSERT_TRUE(command("start sim 1"));
  const auto& printed = object<tarq_plant>("plant", "Station");
  for (int t = 0; t < kModelSteps; ++t) EXPECT_EQ(at(printed.production, t), plan[static_cast<std::size_t>(t)]) << t;
}

// With three scenarios the file of an iteration holds every scenario's
// curves, scenario after scenario, each of them all units at all steps; the
// units keep the last scenario's.
TEST(PqCurveFileOfScenarios, HoldsEveryScenarioInTurn) {
  tarq_test::TempDir folder;
  tarq_test::ScopedCwd cwd(folder.path());
  TarqSystem* lib = TarqInit(true, true);
  TarqAddDllPath(lib, std::filesystem::path(TARQ_CPLEX_PLUGIN).parent_path().string().c_str());
  TarqYaml::LoadFromFile(lib, (std::string(TARQ_EXAMPLES_DIR) + "/scenarios.yaml").c_str(), false);
  ASSERT_TRUE(TarqExecuteCommand(lib, "save pq_curves /on"));
  ASSERT_TRUE(TarqExecuteCommand(lib, "print pqcurves /final"));
  ASSERT_TRUE(TarqExecuteCommand(lib, "start sim 1"));
  const std::vector<CurveRecord> records = read_pq_curve_file("pq_curves_full_mode_iter1.xml");
  constexpr std::size_t kScenarios = 3;
  ASSERT_EQ(records.size() % kScenarios, 0u);
  const std::size_t per_scenario = records.size() / kScenarios;
  ASSERT_EQ(per_scenario, 2u * e2e::kSteps);  // two generators
  for (std::size_t s = 0; s < kScenarios; ++s) {
    SCOPED_TRACE(s);
    std::set<std::string> units_and_steps;
    for (std::size_t i = s * per_scenario; i < (s + 1) * per_scenario; ++i) {
      units_and_steps.insert(records[i].unit() + "/" + std::to_string(records[i].step()));
    }
    EXPECT_EQ(units_and_steps.size(), per_scenario);
  }
  const auto& g1 = *static_cast<tarq_generator*>(lib->FindObject("generator", "Plant_G1"));
  for (std::size_t i = 2 * per_scenario; i < records.size(); ++i) {
    if (records[i].unit() != "GEN1") continue;
    const XY* kept = g1.final_pq_curves->find_time_index(records[i].step());
    ASSERT_NE(kept, nullptr);
    ASSERT_EQ(static_cast<std::size_t>(kept->point_count()), records[i].points.size());
    for (std::size_t k = 0; k < records[i].points.size(); ++k) {
      EXPECT_NEAR(records[i].points[k][1], kept->y()[k], kWritten);
    }
  }
  TarqFree(lib);
}

// A file that cannot be opened (no such folder) or written (a full disk)
// fails the run with message 3460 and the system's reason.
TEST_F(PqCurveFile, AFileThatCannotBeWrittenFailsTheRun) {
  std::filesystem::create_symlink("/dev/full", "full.xml");
  const struct {
    const char* word;
    const char* file;
    const char* reason;
  } cases[] = {{"no_such_folder/curves", "no_such_folder/curves.xml", "Reason: No such file or directory"},
               {"full", "full.xml", "Reason: No space left on device"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // A failed run refuses the next one: each case has a model of its own.
    reload();
    record_messages();
    messages.clear();
    ASSERT_TRUE(command((std::string("print pqcurves ") + c.word + " /final").c_str()));
    EXPECT_FALSE(command("start sim 1"));
    EXPECT_FALSE(sys().last_run_ok);
    const MessageTypeDescriptor* locked = TARQ_mess_find_type(&sys(), 3460);
    ASSERT_FALSE(locked->printed_texts.empty());
    EXPECT_EQ(locked->printed_texts.back(), std::string("File ") + c.file + " is locked for read and write file access.\n");
    bool reason_given = false;
    for (const std::string& text : messages) reason_given = reason_given || text.find(c.reason) != std::string::npos;
    EXPECT_TRUE(reason_given);
  }
}

}  // namespace pq_curve_file_test
