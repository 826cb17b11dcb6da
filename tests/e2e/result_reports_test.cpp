// The result reports of whole runs of the examples: a report switch changes
// nothing of the run, and after an optimisation every output command writes
// its files, which read back where the library has a reader for them (the
// YAML loader, the ASCII model reader) and otherwise through the small
// parsers below.
#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "api/tarq_lib_system.h"
#include "core/connections/object_tables.h"
#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "formats/ascii/reading/ascii_model_file.h"
#include "include/tarq_lib_interface.h"
#include "include/tarq_yaml.h"
#include "records/generator/generator.h"
#include "records/object_ranges.h"
#include "records/objective.h"
#include "records/plant/plant.h"
#include "records/reservoir/reservoir.h"
#include "tests/support/file_reasons.h"
#include "tests/support/series_file_sections.h"
#include "tests/support/stream_redirect.h"
#include "tests/support/temp_dir.h"

namespace result_reports_test {

using tarq_test::series_sections;

const char* const kExamples[] = {"one_plant.yaml", "cascade.yaml", "pumped_storage.yaml"};

std::string text_of(const std::string& name) {
  std::ifstream file(name);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// A whole run of an example through the exported interface, in a scratch
// folder of its own.
class ExampleReports : public testing::Test {
 protected:
  ~ExampleReports() override {
    if (lib != nullptr) TarqFree(lib);
  }
  // An example by its file name, or any model file by its path.
  void load(const std::string& example) { load_path(std::string(TARQ_EXAMPLES_DIR) + "/" + example); }
  void load_path(const std::string& path) {
    if (lib != nullptr) TarqFree(lib);
    lib = TarqInit(true, true);
    TarqAddDllPath(lib, std::filesystem::path(TARQ_CPLEX_PLUGIN).parent_path().string().c_str());
    TarqYaml::LoadFromFile(lib, path.c_str(), false);
  }
  // The example's command file: three full iterations, two incremental.
  void optimise() {
    ASSERT_TRUE(command("start sim 3"));
    ASSERT_TRUE(command("set code /incremental"));
    ASSERT_TRUE(command("start sim 2"));
    ASSERT_TRUE(sys().last_run_ok);
  }
  bool command(const std::string& line) { return TarqExecuteCommand(lib, line.c_str()); }
  tarq_sys& sys() const { return *lib->core; }
  template <typename T>
  std::vector<T*> objects(const ObjectRecordTable& table) const {
    std::vector<T*> found;
    for (T& object : objects_of<T>(table)) found.push_back(&object);
    return found;
  }

  tarq_test::TempDir folder;
  tarq_test::ScopedCwd cwd{folder.path()};
  TarqSystem* lib = nullptr;
};

// "print result" writes the result tables after every solve; the run, its
// solves and its objective are the same with it as without.
TEST_F(ExampleReports, PrintResultChangesNothingOfTheRun) {
  for (const char* example : kExamples) {
    SCOPED_TRACE(example);
    struct Figures {
      int solves = 0;
      int iterations = 0;
      double objective = 0.0;
    };
    Figures figures[2];
    for (int with_tables = 0; with_tables < 2; ++with_tables) {
      load(example);
      if (with_tables == 1) {
        ASSERT_TRUE(command("print result"));
      }
      optimise();
      figures[with_tables] = {sys().solve_count, sys().iterations_done, sys().average_objective->grand_total};
    }
    EXPECT_TRUE(std::filesystem::exists("result.tmp"));
    EXPECT_EQ(figures[1].solves, 5);
    EXPECT_EQ(figures[1].solves, figures[0].solves);
    EXPECT_EQ(figures[1].iterations, figures[0].iterations);
    EXPECT_DOUBLE_EQ(figures[1].objective, figures[0].objective);
  }
}

// Before the optimisation the result writers refuse; after it every output
// command writes its files, each of which reads back.
TEST_F(ExampleReports, EveryOutputCommandWritesFilesThatReadBack) {
  for (const char* example : kExamples) {
    SCOPED_TRACE(example);
    const std::string stem = std::filesystem::path(example).stem().string();
    load(example);
    for (const char* early : {"save tables early /all", "save series early", "print mc_curves early.xml 0 23"}) {
      EXPECT_FALSE(command(early)) << early;
    }
    EXPECT_FALSE(std::filesystem::exists("early.ser") || std::filesystem::exists("early.rsv"));
    optimise();
    const std::vector<std::string> lines = {
        "save tables " + stem + " /all /dp",
        "return simres " + stem,
        "set rsv_storage " + stem + ".startres",
        "save series " + stem,
        "save xmlseries " + stem + "_x",
        "save optres_for_tarqsim " + stem + "_plan",
        "return scenario_result_table " + stem + "_scenarios",
        "print yaml " + stem + "_results.yaml /output_only",
        "create bp_curves 0 23",
        "print bp_curves 0 23",
        "print mc_curves " + stem + "_mc.xml 0 23",
        "start tarqsim /gen_m3s_result",
        "return tarqsimres " + stem + "_sim",
        "save tarqsimseries " + stem + "_sim",
        "save xmltarqsimseries " + stem + "_simx",
    };
    for (const std::string& line : lines) EXPECT_TRUE(command(line)) << line;

    const auto reservoirs = objects<tarq_reservoir>(sys().object_tables.reservoirs);
    const auto plants = objects<tarq_plant>(sys().object_tables.plants);

    // The series file holds every reservoir's storage as the results do.
    const auto sections = series_sections(text_of(stem + ".ser"));
    for (const tarq_reservoir* r : reservoirs) {
      SCOPED_TRACE(r->name);
      const auto found = sections.find("RESERVOIR;volume;" + r->name + ";");
      ASSERT_NE(found, sections.end());
      ASSERT_EQ(static_cast<int>(found->second.size()), r->storage->point_count());
      for (int t = 0; t < r->storage->point_count(); ++t) {
        EXPECT_NEAR(found->second[static_cast<std::size_t>(t)], r->storage->get_value(t, 0), 5e-10);
      }
    }
    for (const std::string& file : {stem + "_x.xml", stem + "_simx.xml"}) {
      const std::string xml = text_of(file);
      EXPECT_EQ(xml.rfind("<?xml", 0), 0u) << file;
      EXPECT_TRUE(xml.ends_with("</TXY>\n")) << file;
    }
    EXPECT_FALSE(series_sections(text_of(stem + "_sim.ser")).empty());

    // The start-reservoir file: each reservoir's storage one step before the end.
    std::istringstream startres(text_of(stem + ".startres"));
    std::string word;
    int count = 0;
    startres >> word >> count >> word;
    ASSERT_EQ(count, static_cast<int>(reservoirs.size()));
    for (const tarq_reservoir* r : reservoirs) {
      std::string name;
      double storage = 0.0;
      startres >> name >> storage;
      EXPECT_EQ(name, r->name);
      EXPECT_NEAR(storage, r->storage->get_value(r->storage->point_count() - 2, 0), 0.005);
    }

    // The tables: every file written, the market's income valued at its
    // prices, no figure printed as "-0.00".
    for (const char* suffix : {".rsv", ".gen", ".rap", ".exc", ".eco", ".ifl", ".dp", ".result"}) {
      EXPECT_FALSE(text_of(stem + suffix).empty()) << suffix;
    }
    EXPECT_EQ(text_of(stem + ".gfl").empty(), sys().object_tables.gates.count == 0);
    const std::string economy = text_of(stem + ".eco");
    const std::size_t income = economy.find("Total income");
    ASSERT_NE(income, std::string::npos);
    EXPECT_NE(std::strtod(economy.c_str() + economy.find_first_of("-0123456789", income), nullptr), 0.0) << economy;
    for (const std::string& file : {stem + ".eco", stem + ".rap", stem + ".exc", stem + ".ser", stem + "_x.xml"}) {
      EXPECT_FALSE(std::regex_search(text_of(file), std::regex("-0\\.0+[^0-9]"))) << file;
    }
    EXPECT_FALSE(text_of(stem + "_scenarios.txt").empty());
    EXPECT_FALSE(text_of(stem + "_sim.result").empty());

    // The curve files of every plant and the MCcurves file.
    for (const tarq_plant* plant : plants) {
      SCOPED_TRACE(plant->name);
      const std::string bp = text_of("bp_" + plant->name + ".xml");
      EXPECT_NE(bp.find("<point><price>"), std::string::npos);
      EXPECT_TRUE(bp.ends_with("</plant>\n"));
      EXPECT_TRUE(text_of("mc_" + plant->name + ".xml").ends_with("</plant>\n"));
    }
    EXPECT_TRUE(text_of(stem + "_mc.xml").ends_with("</MCcurves>\n"));

    // The schedule file reads back as the generators' schedules.
    int errors = 0;
    int warnings = 0;
    EXPECT_EQ(TARQ_read_model_file(&sys(), stem + "_plan.ascii", errors, warnings), 0);
    EXPECT_EQ(errors, 0);
    for (const tarq_plant* plant : plants) {
      for (const tarq_generator* g : plant->generators) {
        SCOPED_TRACE(g->name);
        ASSERT_NE(g->production_schedule, nullptr);
        for (int t = 0; t < g->production->point_count(); ++t) {
          EXPECT_NEAR(g->production_schedule->get_value(t, 0), g->production->get_value(t, 0), 1e-9);
        }
      }
    }

    // The results document parses and holds every reservoir's storage.
    const YAML::Node results = YAML::LoadFile(stem + "_results.yaml");
    for (const tarq_reservoir* r : reservoirs) {
      const YAML::Node storage = results["model"]["reservoir"][r->name]["storage"];
      ASSERT_TRUE(storage.IsMap()) << r->name;
      EXPECT_EQ(static_cast<int>(storage.size()), r->storage->point_count()) << r->name;
    }
  }
}

// U lets its water down only by the river R into L, above plant P
// (tests/fixtures/e2e/river_between_reservoirs.yaml): the economic and
// series files value U's water against L's and are written whole.
TEST_F(ExampleReports, AModelWithARiverBetweenReservoirsWritesItsEconomyAndSeries) {
  load_path(TARQ_FIXTURE_DIR "/e2e/river_between_reservoirs.yaml");
  optimise();
  for (const char* line : {"save tables river /all", "save series river", "save xmlseries river_x"}) {
    EXPECT_TRUE(command(line)) << line;
  }
  const std::string economy = text_of("river.eco");
  EXPECT_NE(economy.find("\n               U"), std::string::npos) << economy;
  EXPECT_NE(economy.find("\n               L"), std::string::npos) << economy;
  const auto sections = series_sections(text_of("river.ser"));
  EXPECT_EQ(sections.count("RESERVOIR;volume;U;"), 1u);
  EXPECT_EQ(sections.count("PLANT;operation_cost;P;"), 1u);
  EXPECT_TRUE(text_of("river_x.xml").ends_with("</TXY>\n"));
}

// The power-system example has no reservoir: "save tables" writes its
// market balance and exchange, whose figures are worked out by hand from the
// example's plan. Hours 1 and 2: the south's load of 39.5 MW and 10 MW of
// charging take 50 MW over the AC line, which loses 1 MW; the north buys
// 40.5 MW beside 10 MW of wind. Hours 3 and 4: both lines full (1 + 2 MW
// lost), the north buys 91.5 MW, the battery gives 10 MW, the contract 10 MW
// and the gas unit 20 MW for a load of 138.5 MW. Every source and sink
// counted, each hour balances, as the console's largest unbalance says.
TEST_F(ExampleReports, ThePowerSystemBalanceCountsEverySourceAndSink) {
  load("power_system.yaml");
  ASSERT_TRUE(command("start sim 1"));
  ASSERT_TRUE(command("save tables power /all"));
  for (const char* written : {"power.rap", "power.exc", "power.eco"}) {
    EXPECT_TRUE(std::filesystem::exists(written)) << written;
  }
  for (const char* absent : {"power.rsv", "power.gfl", "power.gen", "power.ifl"}) {
    EXPECT_FALSE(std::filesystem::exists(absent)) << absent;
  }
  // Load, buy, sale, contracts, total production, total consumption,
  // increment cost (the first busbar's price) and balance.
  const std::vector<std::vector<double>> expected = {{39.5, 40.5, 0, 0, 10, 11, 20, 0},
                                                     {39.5, 40.5, 0, 0, 10, 11, 20, 0},
                                                     {138.5, 91.5, 0, 10, 40, 3, 20, 0},
                                                     {138.5, 91.5, 0, 10, 40, 3, 20, 0}};
  const std::string table = text_of("power.rap");
  std::vector<std::vector<double>> rows;
  std::istringstream lines(table);
  for (std::string line; std::getline(lines, line);) {
    if (line.size() < 5 || line[4] != ';' || line.find_first_not_of(" 0123456789") != 4) continue;
    std::vector<double> row;
    std::istringstream fields(line.substr(5));
    for (std::string field; std::getline(fields, field, ';');) {
      if (field.find_first_not_of(' ') != std::string::npos) row.push_back(std::stod(field));
    }
    rows.push_back(row);
  }
  EXPECT_EQ(rows, expected) << table;
  EXPECT_NE(table.find("Max. unbalance       0.00 MW"), std::string::npos) << table;
  EXPECT_DOUBLE_EQ(sys().average_objective->grand_total, 7080.0);
  EXPECT_EQ(text_of("power.exc"), "     40.50;\n     40.50;\n     91.50;\n     91.50;\n");
  // "return simres" holds the same balance.
  ASSERT_TRUE(command("return simres power_all"));
  EXPECT_NE(text_of("power_all.result").find("Max. unbalance       0.00 MW"), std::string::npos);
  // The series file holds the markets' and the objective's sections; the
  // busbars, lines, battery and units have none.
  ASSERT_TRUE(command("save series power"));
  const auto sections = series_sections(text_of("power.ser"));
  EXPECT_EQ(sections.count("CASE;buy;"), 1u);
  for (const auto& [header, values] : sections) {
    for (const char* kind : {"BUSBAR", "AC_LINE", "DC_LINE", "BATTERY", "THERMAL", "WIND"}) {
      EXPECT_FALSE(header.starts_with(kind)) << header;
    }
  }
}

// "print model" after a solve writes that solve's program, the same text the
// solver plug-in writes for a name given before the solve.
TEST_F(ExampleReports, PrintModelWritesTheProgramOfTheLastSolve) {
  load("one_plant.yaml");
  ASSERT_TRUE(command("print model before.mps"));
  EXPECT_FALSE(std::filesystem::exists("before.mps"));
  ASSERT_TRUE(command("start sim 1"));
  ASSERT_TRUE(std::filesystem::exists("before.mps"));
  ASSERT_TRUE(command("print model after.mps"));
  const std::string program = text_of("after.mps");
  EXPECT_EQ(program, text_of("before.mps"));
  EXPECT_TRUE(program.starts_with("NAME Hydro_system FREE\nROWS\n N obj\n")) << program.substr(0, 200);
  EXPECT_TRUE(program.ends_with("ENDATA\n"));
  // A file that cannot be written fails the command with message 3460; a
  // name given before the solve that the solve cannot write is reported by
  // the same error.
  EXPECT_FALSE(command("print model no_such_folder/after.mps"));
  EXPECT_EQ(TarqGetMessageCallCount(lib, 3460), 1);
  load("one_plant.yaml");
  ASSERT_TRUE(command("print model no_such_folder/before.mps"));
  command("start sim 1");
  EXPECT_EQ(TarqGetMessageCallCount(lib, 3460), 1);
}

// Each model writer and "print model" report a file they cannot write,
// whether it cannot be opened or a write fails (a full disk), by message
// 3460 with the system's reason on the console, and fail the command.
TEST_F(ExampleReports, AModelFileThatCannotBeWrittenGivesTheReason) {
  lib = TarqInit(false, true);
  TarqAddDllPath(lib, std::filesystem::path(TARQ_CPLEX_PLUGIN).parent_path().string().c_str());
  TarqYaml::LoadFromFile(lib, TARQ_EXAMPLES_DIR "/one_plant.yaml", false);
  {
    const tarq_test::ScopedStreamRedirect out(stdout, "solve_out.txt", "w");
    ASSERT_TRUE(command("start sim 1"));
  }
  struct Case {
    const char* line;
    const char* file;
    const char* reason;
  };
  constexpr const char* kMissing = tarq_test::kMissingFolderReason;
  constexpr const char* kFull = tarq_test::kFullDiskReason;
  const Case cases[] = {
      {"print yaml no_such_folder/m.yaml", "no_such_folder/m.yaml", kMissing},
      {"print yaml full.yaml", "full.yaml", kFull},
      {"print ascii no_such_folder/m", "no_such_folder/m.ascii", kMissing},
      {"print ascii full.ascii", "full.ascii", kFull},
      {"save case no_such_folder/m", "no_such_folder/m.dat", kMissing},
      {"save case full.dat", "full.dat", kFull},
      {"print model no_such_folder/m.mps", "no_such_folder/m.mps", kMissing},
      {"print model full.mps", "full.mps", kFull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    if (c.reason == kFull) std::filesystem::create_symlink("/dev/full", c.file);
    {
      const tarq_test::ScopedStreamRedirect err(stderr, "console.txt", "w");
      EXPECT_FALSE(command(c.line));
    }
    EXPECT_NE(text_of("console.txt")
                  .find(std::string("DIAGNOSIS ERROR: 3460\nFile ") + c.file +
                        " is locked for read and write file access.\nReason: " + c.reason + "\n"),
              std::string::npos)
        << text_of("console.txt");
  }
}

// A value that was never given (a thermal unit's ramping limits, a
// discharge group's penalty costs) is left out of every written model, not
// written as NaN, and the model reads back.
TEST_F(ExampleReports, AWrittenModelHoldsNoNaN) {
  std::ofstream("power.yaml") << R"(time:
  starttime: "2024-03-04 00:00:00"
  endtime: "2024-03-04 04:00:00"
  timeunit: hour
model:
  busbar:
    South:
      load: {"2024-03-04 00:00:00": 20}
  thermal:
    Gas:
      fuel_cost: {"2024-03-04 00:00:00": 30}
      max_prod: {"2024-03-04 00:00:00": 50}
  discharge_group:
    Group: {}
connections:
  - {from: Gas, to: South}
)";
  load_path("power.yaml");
  for (const char* line : {"print yaml out.yaml", "print ascii out.ascii", "save case out.dat"}) {
    ASSERT_TRUE(command(line)) << line;
  }
  for (const char* file : {"out.yaml", "out.ascii", "out.dat"}) {
    std::string text = text_of(file);
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_EQ(text.find("nan"), std::string::npos) << file << "\n" << text;
  }
  load_path("out.yaml");
  ASSERT_TRUE(command("print yaml again.yaml"));
  EXPECT_EQ(text_of("again.yaml"), text_of("out.yaml"));
}

// "save xmlseries /compress" leaves out the points that repeat the one
// before, and /start and /end keep the second day alone.
TEST_F(ExampleReports, XmlSeriesTakeTheirRangeAndCompression) {
  load("one_plant.yaml");
  ASSERT_TRUE(command("start sim 1"));
  const auto points = [](const std::string& xml) {
    int n = 0;
    for (std::size_t at = xml.find("<ty tval"); at != std::string::npos; at = xml.find("<ty tval", at + 1)) ++n;
    return n;
  };
  ASSERT_TRUE(command("save xmlseries whole"));
  ASSERT_TRUE(command("save xmlseries compressed /compress"));
  ASSERT_TRUE(command("save xmlseries day2 /start 24 /end 48"));
  const std::string whole = text_of("whole.xml");
  EXPECT_LT(points(text_of("compressed.xml")), points(whole));
  const std::string day2 = text_of("day2.xml");
  EXPECT_LT(points(day2), points(whole));
  const std::size_t gate = day2.find("<Object>\nPLANT\n</Object>");
  ASSERT_NE(gate, std::string::npos);
  const std::size_t first_point = day2.find("<ty tval=\"", gate);
  EXPECT_EQ(day2.substr(first_point, 27), "<ty tval=\"20240305000000000") << day2.substr(gate, 600);
}

}  // namespace result_reports_test
