// The section form writer ("save case" and its list form): file names and
// the head of the file, the status of the commands, and the round trip of the
// sections it writes (settings, reservoirs, plants and their units, gates,
// junctions, junction gates, connections, start state) through "read model"
// into a fresh handle.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "api/connect.h"
#include "commands/command_executor.h"
#include "commands/command_record.h"
#include "core/connections/object_tables.h"
#include "core/messages/messages.h"
#include "core/settings/global_settings.h"
#include "core/values/time_series.h"
#include "formats/ascii/writing/ascii_model_writer.h"
#include "formats/ascii/writing/ascii_reservoir_writer.h"
#include "objects/groups/named_object_lists.h"
#include "objects/reservoir/reservoir_levels.h"
#include "records/market/market.h"
#include "records/plant/plant.h"
#include "records/power_system/thermal.h"
#include "records/reservoir/reservoir.h"
#include "include/tarq_yaml.h"
#include "objects/multi_object/multi_object_kinds.h"
#include "records/groups/multi_object_restriction.h"
#include "tests/formats/ascii/ascii_test_support.h"
#include "tests/support/yaml_model_data.h"

namespace {

constexpr int kSaveCase = 1021;
constexpr int kSaveList = 1045;

// Two reservoirs with every kind of value the reservoir writer writes: the
// attributes line, curves, constraint series with a not-given value and
// their flags, the inflow, tactical and overflow series, water values and an
// energy value; settings of the three readers; a start volume each.
constexpr const char* kModelBody = R"(GLOBAL_SETTINGS timelimit global_settings
300
GLOBAL_SETTINGS mipgap_rel global_settings
0.0001
GLOBAL_SETTINGS ramp_code global_settings
2
GLOBAL_SETTINGS dyn_pq_seg_flag global_settings
1
OPTIMIZATION load_penalty
1234.5
OPTIMIZATION rsv_ramp_penalty
55
OPTIMIZATION optimize_method
PRIMAL
RESERVOIR attributes Lake
3 2 1 120.5 90 100
RESERVOIR vol_head Lake
0 0 0 3 MM3 METER
0 90
40 95.25
120.5 100
RESERVOIR flow_descr Lake
0 0 0 2 METER M3/S
100 0
101 50
RESERVOIR max_constr Lake
7 0 20240101000000000 HOUR 0 -1 MM3 2
20240101000000000 110
20240101120000000 NaN
RESERVOIR min_constr Lake
0 0 20240101000000000 HOUR 0 -1 MM3 1
20240101000000000 5
RESERVOIR min_constr_flag Lake
0 0 20240101000000000 HOUR 0 -1 NO_UNIT 2
20240101000000000 1
20240101060000000 0
RESERVOIR schedule Lake
0 0 20240101000000000 HOUR 0 -1 MM3 1
20240101000000000 70
RESERVOIR inflow Lake
0 0 20240101000000000 HOUR 0 -1 M3/S 3
20240101000000000 12.5
20240101010000000 20
20240101020000000 7.125
RESERVOIR tactical_cost_max Lake
0 0 20240101000000000 HOUR 0 -1 NOK/MM3 1
20240101000000000 99
RESERVOIR water_value_input Lake
0 0 0 2 MM3 NOK/MM3
0 50
120 10
RESERVOIR overflow_cost Lake
0 0 20240101000000000 HOUR 0 -1 NOK/MM3 1
20240101000000000 1000
RESERVOIR attributes Lake2
4 2 0 10 50 60
RESERVOIR energy_value_input Lake2
30.5
OPTIMIZATION rsv_ind_penalty
2
11
22
STARTRES 2 MM3
Lake 60
Lake2 7.5
)";

class SaveCase : public AsciiReaderTest {
 protected:
  ~SaveCase() override { TarqFree(copy); }

  // The source model; its status.
  int read_source(const std::string& body = kModelBody) { return read(time_section() + body); }

  // Runs a resolved command on the source handle; its status.
  int run(int32_t id, std::vector<std::string> words = {}) {
    CommandRecord record(id, {}, std::move(words));
    int quit = 0;
    return TARQ_execute_command(sys(), nullptr, &quit, 0, 0, 0, &record);
  }

  // Reads a written file into the copy handle; its status.
  int read_copy(const std::string& file) {
    int errors = 0;
    int warnings = 0;
    const int status = TARQ_read_model_file(copy->core.get(), file, errors, warnings);
    copy_errors = errors;
    copy_warnings = warnings;
    return status;
  }

  // The input of a handle as "print yaml /input_only" writes it, as data.
  static std::string model_data(TarqSystem* handle) {
    return tarq_test::yaml_model_data(TarqYaml::EmitToString(handle, true, false, false, false, false));
  }

  // The value of an attribute as the attribute writer writes it, from either
  // handle; "absent" when there is no such object.
  static std::string value_text(TarqSystem* handle, const char* type, const char* name, const char* attribute_name) {
    tarq_lib_system& l = *handle;
    const std::optional<size_t> type_index = l.FindObjectTypeIndex(type);
    const std::optional<size_t> object = type_index ? l.FindObjectIndex(*type_index, name) : std::nullopt;
    if (!object) return "absent";
    std::string text;
    write_attribute_value(l.core.get(), text, "", *object, *l.FindAttributeTypeIndex(*type_index, attribute_name),
                          false);
    return text;
  }

  void expect_same(const char* type, const char* name, const char* attribute_name) {
    EXPECT_EQ(value_text(copy, type, name, attribute_name), value_text(lib, type, name, attribute_name))
        << type << " " << name << " " << attribute_name;
  }

  tarq_reservoir& reservoir(TarqSystem* handle, const char* name) {
    return *dynamic_cast<tarq_reservoir*>(TARQ_find_object(handle->core.get(), name, HKW_RESERVOIR)->object);
  }

  TarqSystem* copy = TarqInit(true, false);
  int copy_errors = 0;
  int copy_warnings = 0;
};

// A model without reservoirs (a power system alone) is written like any
// other: the file holds its time section, where it used to be left out
// without a word.
TEST_F(SaveCase, FileNamesFollowTheWordAndAModelWithoutReservoirsIsWrittenToo) {
  ASSERT_EQ(read(time_section()), 0);
  EXPECT_EQ(run(kSaveCase, {"bare"}), 0);
  const std::string bare = tarq_test::read_file("bare.dat");
  EXPECT_NE(bare.find("OPTIMIZATION time"), std::string::npos) << bare.substr(0, 300);

  ASSERT_LE(read_source(), 3);
  EXPECT_EQ(run(kSaveCase), 0);
  EXPECT_EQ(run(kSaveCase, {"case1"}), 0);
  EXPECT_EQ(run(kSaveCase, {"case2.txt"}), 0);
  EXPECT_TRUE(std::filesystem::exists("system.dat"));
  EXPECT_TRUE(std::filesystem::exists("case2.txt"));
  const std::string text = tarq_test::read_file("case1.dat");
  EXPECT_TRUE(text.starts_with("#;\n# Name of the datafile is: case1.dat;\n#;\n\nSIZE \n"
                               "#Num_reservoirs;Num_plants;Num_gates;Num_junctions\n"
                               "       2            0          0           0 \n"))
      << text.substr(0, 300);
}

TEST_F(SaveCase, AFileThatCannotBeOpenedIsTheCommandsError) {
  ASSERT_LE(read_source(), 3);
  EXPECT_EQ(run(kSaveCase, {"no_such_folder/case.dat"}), 4);
  EXPECT_EQ(printed(3460),
            std::vector<std::string>{"File no_such_folder/case.dat is locked for read and write file access.\n"});
}

TEST_F(SaveCase, TheListFormNamesAListThatExists) {
  ASSERT_LE(read_source(), 3);
  EXPECT_EQ(run(kSaveList, {"nolist"}), 5);
  EXPECT_EQ(TARQ_mess_pending_number(sys()), 1433);
  EXPECT_STREQ(TARQ_mess_pending_text(sys()), "No such list exists: nolist \n");
  EXPECT_EQ(run(kSaveList), 0);
}

TEST_F(SaveCase, ReservoirsSettingsAndStartVolumesReadBackTheSame) {
  ASSERT_LE(read_source(), 3);
  ASSERT_EQ(run(kSaveCase, {"case1"}), 0);
  EXPECT_LE(read_copy("case1.dat"), 3) << tarq_test::read_file("case1.dat");
  EXPECT_EQ(copy_errors, 0);
  const char* reservoir_attributes[] = {
      "id",     "water_course", "type",     "max_vol",           "lrl",         "hrl",
      "vol_head", "flow_descr", "max_vol_constr", "max_vol_constr_flag", "min_vol_constr", "min_vol_constr_flag",
      "schedule", "inflow",     "tactical_cost_max", "water_value_input", "energy_value_input", "overflow_cost",
      "start_vol"};
  for (const char* name : {"Lake", "Lake2"}) {
    for (const char* attribute_name : reservoir_attributes) expect_same("reservoir", name, attribute_name);
  }
  EXPECT_EQ(value_text(copy, "reservoir", "Lake2", "energy_value_input"), "30.5\n\n");
  for (const char* setting : {"timelimit", "mipgap_rel", "ramp_code", "dyn_pq_seg_flag", "load_penalty_cost",
                              "volume_ramp_penalty_cost", "level_ramp_penalty_cost", "solver_algorithm"}) {
    expect_same("global_settings", "global_settings", setting);
  }
  EXPECT_EQ(copy->core->settings->rsv_ind_penalty, (std::vector<double>{11, 22}));
  EXPECT_EQ(copy->core->settings->start_time, sys()->settings->start_time);
  EXPECT_EQ(copy->core->settings->end_time, sys()->settings->end_time);
  EXPECT_EQ(value_text(copy, "global_settings", "global_settings", "solver_algorithm"), "\"PRIMAL\"\n\n");
}

TEST_F(SaveCase, SettingsSectionsKeepTheirCommentsAndLeaveOutUnsetGaps) {
  ASSERT_LE(read_source(), 3);
  sys()->settings->mipgap_abs = -1;
  ASSERT_EQ(run(kSaveCase), 0);
  const std::string text = tarq_test::read_file("system.dat");
  EXPECT_NE(text.find("\nOPTIMIZATION load_penalty_flag \n# load_penalty_falg for the optimization;\n1 \n"),
            std::string::npos);
  EXPECT_NE(text.find("\nOPTIMIZATION dyn_pq_seg_flag \n# dyn_pq_seg_flag for the optimalization;\n1 \n"),
            std::string::npos);
  EXPECT_NE(text.find("\nOPTIMIZATION mipgap_rel \n# relative mipgap for the optimization;\n0.000100 \n"),
            std::string::npos);
  EXPECT_EQ(text.find("mipgap_abs"), std::string::npos);
  EXPECT_EQ(text.find("rsv_end_penalty_down"), std::string::npos);
}

// The header takes its unit from the first reservoir; every value is written
// in that unit, also for a reservoir whose own start value was a volume.
TEST_F(SaveCase, StartValuesAreWrittenInTheUnitOfTheHeader) {
  std::string body = kModelBody;
  body.replace(body.find("STARTRES"), std::string::npos, "STARTRES 1 METER\nLake 95.25\nSTARTRES 1 MM3\nLake2 7.5\n");
  ASSERT_LE(read_source(body), 3);
  ASSERT_EQ(run(kSaveCase), 0);
  const std::string text = tarq_test::read_file("system.dat");
  EXPECT_NE(text.find("#Initial reservoir water levels;\nSTARTRES      2 METER \n#Name; Level (meter);\n"
                      "Lake      95.2500 \nLake2      57.5000 \n"),
            std::string::npos)
      << text;
  ASSERT_LE(read_copy("system.dat"), 3);
  EXPECT_DOUBLE_EQ(reservoir(copy, "Lake").start_head, 95.25);
  EXPECT_DOUBLE_EQ(reservoir_start_volume(reservoir(copy, "Lake2")), 7.5);
}

// A partial model carries the water of the plants above that it leaves out.
TEST_F(SaveCase, UpstreamDischargeOfObjectsLeftOutJoinsTheInflow) {
  ASSERT_LE(read_source(), 3);
  ASSERT_GE(TarqAddObject(lib, "plant", "P"), 0);
  int not_found = 0;
  int refused = 0;
  ASSERT_EQ(TARQ_connect_by_keywords(sys(), "PLANT/RESERVOIR", "P", "Lake", not_found, refused), 0);
  ObjectRecord* lake = TARQ_find_object(sys(), "Lake", HKW_RESERVOIR);
  ObjectRecord* plant = TARQ_find_object(sys(), "P", HKW_PLANT);
  auto& discharge = dynamic_cast<tarq_plant*>(plant->object)->discharge;
  discharge = std::make_unique<TimeSeries>(*reservoir(lib, "Lake").inflow);
  discharge->fit_to_time_resolution(sys(), false);
  for (int t = 0; t < discharge->point_count(); ++t) discharge->set_value(t, 0, t == 1 ? kValueNotGiven : 100.0 + t);

  TimeSeries fitted(*reservoir(lib, "Lake").inflow);
  fitted.fit_to_time_resolution(sys(), false);
  TimeSeries inflow(*reservoir(lib, "Lake").inflow);
  TARQ_add_upstream_discharge_to_inflow(sys(), *lake, ObjectSelection{lake}, inflow, 0);
  ASSERT_EQ(inflow.point_count(), 25);
  EXPECT_DOUBLE_EQ(inflow.get_value(0, 0), 112.5);
  EXPECT_DOUBLE_EQ(inflow.get_value(1, 0), 20);
  EXPECT_DOUBLE_EQ(inflow.get_value(2, 0), 109.125);
  for (int t = 2; t < 24; ++t) EXPECT_DOUBLE_EQ(inflow.get_value(t, 0), fitted.get_value(t, 0) + 100 + t) << t;
  EXPECT_DOUBLE_EQ(inflow.get_value(24, 0), fitted.get_value(24, 0));

  TimeSeries unchanged(*reservoir(lib, "Lake").inflow);
  TARQ_add_upstream_discharge_to_inflow(sys(), *lake, ObjectSelection{lake, plant}, unchanged, 0);
  EXPECT_DOUBLE_EQ(unchanged.get_value(0, 0), 12.5);
  EXPECT_DOUBLE_EQ(unchanged.get_value(2, 0), 7.125);
}

// A plant with two generators (one Pelton with two needle combinations) and
// a pump, below a reservoir.
constexpr const char* kPlantBody = R"(RESERVOIR attributes Lake
1 1 0 100 90 100
PLANT attributes P
5 2 1 0 1 2 1
2 1 3 0.5 10.25
0.1 0.2
0.05
PLANT gen_priority P
2
2
1
PLANT min_p_constr P
0 0 20240101000000000 HOUR 0 -1 MW 1
20240101000000000 12
PLANT plant_discharge_cost_curve P
0 0 0 2 M3/S NOK/H/M3/S
0 1
50 3
PLANT less_distr_eps P
0.002
GENERATOR attributes P 1
1 0 1 40 10 50 250
GENERATOR gen_eff_curve P 1
0 0 0 2 MW %
10 95
50 98
GENERATOR turb_eff_curves P 1
0 0 85 2 M3/S %
12 80
40 92
GENERATOR priority P 1
0 0 20240101000000000 HOUR 0 -1 NO_UNIT 1
20240101000000000 2
GENERATOR discharge_cost_curve P 1
0 0 0 2 M3/S NOK/H/M3/S
0 0
40 4
GENERATOR attributes P 2
2 pelton 3 120 2
NEEDLE_COMB attributes P 2 1
1 0 30 5 30
NEEDLE_COMB turb_eff_curves P 2 1
0 0 400 2 M3/S %
1 80
5 90
PUMP attributes P 1
1 0 1 5.0 100 2 8
PUMP gen_eff_curve P 1
0 0 0 2 MW %
2 90
8 95
CONNECT RESERVOIR/PLANT Lake P
)";

TEST_F(SaveCase, PlantsGeneratorsNeedleCombinationsAndPumpsReadBackTheSame) {
  ASSERT_LE(read_source(kPlantBody), 3) << output();
  ASSERT_EQ(run(kSaveCase), 0);
  ASSERT_LE(read_copy("system.dat"), 3) << tarq_test::read_file("system.dat") << output();
  EXPECT_EQ(copy_errors, 0);
  for (const char* attribute_name : {"id", "water_course", "type", "num_gen", "num_pump", "time_delay", "prod_factor",
                                     "outlet_line", "main_loss", "penstock_loss", "gen_priority", "min_p_constr",
                                     "discharge_cost_curve", "less_distribution_eps"}) {
    expect_same("plant", "P", attribute_name);
  }
  for (const char* attribute_name : {"id", "type", "penstock", "p_nom", "p_min", "p_max", "startcost_const",
                                     "gen_eff_curve", "turb_eff_curves", "priority", "discharge_cost_curve"}) {
    expect_same("generator", "P_G1", attribute_name);
    expect_same("generator", "P_G2", attribute_name);
  }
  for (const char* attribute_name : {"id", "type", "p_nom", "p_min", "p_max", "turb_eff_curves"}) {
    expect_same("needle_combination", "P_G2_N1", attribute_name);
    expect_same("needle_combination", "P_G2_N2", attribute_name);
  }
  for (const char* attribute_name : {"id", "penstock", "p_nom", "p_min", "p_max", "startcost_const", "gen_eff_curve"}) {
    expect_same("pump", "P_P1", attribute_name);
  }
  EXPECT_EQ(value_text(copy, "generator", "P_G2", "type"), "8\n\n");
  EXPECT_EQ(value_text(copy, "pump", "P_P1", "startcost_const"), "100\n\n");
  const ObjectRecord* lake = TARQ_find_object(copy->core.get(), "Lake", HKW_RESERVOIR);
  ASSERT_NE(lake->outputs[0], nullptr);
  EXPECT_STREQ(lake->outputs[0]->name, "P");
}

// A plant owned in part is written with its values as given (a run scales
// them only while it runs, and the reader scales nothing): the copy reads
// back as the same model. The share of the limits was written divided out,
// so that the copy read back held 80, 20 and 100.
TEST_F(SaveCase, UnitsOfAPlantOwnedInPartAreWrittenAsGiven) {
  ASSERT_LE(read_source(std::string(kPlantBody) + "PLANT ownership P\n50\n"), 3);
  ASSERT_EQ(run(kSaveCase), 0);
  const std::string text = tarq_test::read_file("system.dat");
  EXPECT_NE(text.find("GENERATOR attributes P      1 \n#Id Type Penstock Nom_prod Min_prod Max_prod Start_cost \n"
                      "     1      0      1      40.00      10.00      50.00     250.00 \n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\n#Ownership \nPLANT ownership P\n50.000000"), std::string::npos);
}

// A plant without generators is a pump plant: beside a reservoir it is
// written as "PUMP" in the direction the pumps lift the water, which is how
// the reader takes such a line, so the copy has the plant between the same
// reservoirs the same way round (fed by Lake, discharging into its outlet, so
// pumping from the outlet to Lake).
class PumpPlantCase : public SaveCase {
 protected:
  void expect_read_back(const std::string& outlet, const char* written, const char* downstream) {
    ASSERT_LE(read_source("RESERVOIR attributes Lake\n1 1 0 100 90 100\nRESERVOIR attributes Upper\n2 1 0 100 90 100\n"
                          "PLANT attributes PP\n1 1 0 0 1 0 1\n0 0 0 0 0\nPUMP attributes PP 1\n1 0 1 5 0 2 8\n"
                          "CONNECT RESERVOIR/PLANT Lake PP\n" + outlet),
              3)
        << output();
    ASSERT_EQ(run(kSaveCase), 0);
    const std::string text = tarq_test::read_file("system.dat");
    EXPECT_NE(text.find(written), std::string::npos) << text;
    ASSERT_LE(read_copy("system.dat"), 3) << text << output();
    const ObjectRecord* lake = TARQ_find_object(copy->core.get(), "Lake", HKW_RESERVOIR);
    const ObjectRecord* plant = TARQ_find_object(copy->core.get(), "PP", HKW_PLANT);
    ASSERT_NE(lake, nullptr);
    ASSERT_NE(plant, nullptr);
    ASSERT_NE(lake->outputs[0], nullptr);
    EXPECT_STREQ(lake->outputs[0]->name, "PP");
    ASSERT_NE(plant->outputs[0], nullptr);
    EXPECT_STREQ(plant->outputs[0]->name, downstream);
    EXPECT_EQ(plant->outputs[1], nullptr);
  }
};

TEST_F(PumpPlantCase, BesideReservoirsItIsWrittenAsPumpTheWayItLifts) {
  expect_read_back("CONNECT PLANT/RESERVOIR PP Upper\n",
                   "CONNECT PUMP/RESERVOIR PP Lake \nCONNECT RESERVOIR/PUMP Upper PP \n", "Upper");
}

// A reservoir with a spill gate and a bypass gate (flow limits, a schedule
// with its flags, a fee) into a lower reservoir, and a junction and a
// junction gate of two inputs each with their loss factors, feeding a plant.
constexpr const char* kWaterwayBody = R"(RESERVOIR attributes Lake
1 1 0 100 90 100
RESERVOIR attributes Low
2 1 0 50 10 20
GATE attributes Spill
1 1 0 2 1 0 150.5
GATE max_flow Spill
0 0 20240101000000000 HOUR 0 -1 M3/S 2
20240101000000000 80
20240101060000000 NaN
GATE attributes Bypass
2 1 0 3 1 1 40.25
GATE min_flow Bypass
0 0 20240101000000000 HOUR 0 -1 M3/S 1
20240101000000000 2.5
GATE min_flow_flag Bypass
0 0 20240101000000000 HOUR 0 -1 NO_UNIT 1
20240101000000000 1
GATE schedule Bypass
0 0 20240101000000000 HOUR 0 -1 M3/S 2
20240101000000000 12
20240101120000000 7.5
GATE schedule_flag Bypass
0 0 20240101000000000 HOUR 0 -1 NO_UNIT 2
20240101000000000 1
20240101120000000 0
GATE discharge_fee Bypass
0 0 20240101000000000 HOUR 0 -1 NOK/MM3 1
20240101000000000 3.5
GATE ramping_up Bypass
0 0 20240101000000000 HOUR 0 -1 M3/S 1
20240101000000000 4
GATE ramping_down Bypass
0 0 20240101000000000 HOUR 0 -1 M3/S 1
20240101000000000 6
JUNCTION attributes J
5 0 2 95.5 0
0.25 0.75
JUNCTION_GATE attributes JG
6 1 2 85.25 0
0.125 0.5
JUNCTION_GATE schedule JG
0 0 20240101000000000 HOUR 0 -1 NO_UNIT 2
20240101000000000 1
20240101100000000 0
PLANT attributes P
5 1 0 0 1 0 1
0 0 0 0 0
PUMP attributes P 1
1 0 1 5 0 2 8
CONNECT RESERVOIR/SPILL Lake Spill
CONNECT RESERVOIR/BYPASS Lake Bypass
CONNECT GATE/RESERVOIR Spill Low
CONNECT GATE/RESERVOIR Bypass Low
CONNECT RESERVOIR/JUNCTION Lake J
CONNECT RESERVOIR/JUNCTION Low J
CONNECT JUNCTION/JUNCTION_GATE J JG
CONNECT JUNCTION_GATE/PLANT JG P
)";

// A junction (or junction gate) numbers its inputs in the order their lines
// are read, and its loss factors go by that number: J2 fed first by the
// junction J1 and then by the reservoir C, and JG fed first by J2 and then
// by the reservoir B, keep that order in the copy, though the reservoirs'
// own lines come first in the file.
TEST_F(SaveCase, AJunctionKeepsTheOrderOfItsInputs) {
  ASSERT_LE(read_source("RESERVOIR attributes A\n1 1 0 100 90 100\nRESERVOIR attributes B\n2 1 0 100 90 100\n"
                        "RESERVOIR attributes C\n3 1 0 100 90 100\n"
                        "JUNCTION attributes J1\n1 0 2 95.5 0\n0.25 0.75\n"
                        "JUNCTION attributes J2\n2 0 2 95.5 0\n0.5 0.125\n"
                        "JUNCTION_GATE attributes JG\n3 1 2 85.25 0\n0.125 0.5\n"
                        "PLANT attributes P\n5 1 0 0 1 0 1\n0 0 0 0 0\nPUMP attributes P 1\n1 0 1 5 0 2 8\n"
                        "CONNECT RESERVOIR/JUNCTION A J1\nCONNECT RESERVOIR/JUNCTION B J1\n"
                        "CONNECT JUNCTION/JUNCTION J1 J2\nCONNECT RESERVOIR/JUNCTION C J2\n"
                        "CONNECT JUNCTION/JUNCTION_GATE J2 JG\nCONNECT RESERVOIR/JUNCTION_GATE B JG\n"
                        "CONNECT JUNCTION_GATE/PLANT JG P\n"),
            3)
      << output();
  ASSERT_EQ(run(kSaveCase), 0) << output();
  const std::string text = tarq_test::read_file("system.dat");
  ASSERT_LE(read_copy("system.dat"), 3) << text << output();
  const auto inputs_of = [](TarqSystem* handle, const char* name, HKW_HYDCO kind) {
    std::vector<std::string> names;
    const ObjectRecord* record = TARQ_find_object(handle->core.get(), name, kind);
    if (record == nullptr) return names;
    for (const ObjectRecord* input : record->inputs) {
      if (input != nullptr) names.emplace_back(input->name);
    }
    return names;
  };
  EXPECT_EQ(inputs_of(copy, "J1", HKW_JUNCTION), (std::vector<std::string>{"A", "B"})) << text;
  EXPECT_EQ(inputs_of(copy, "J2", HKW_JUNCTION), (std::vector<std::string>{"J1", "C"})) << text;
  EXPECT_EQ(inputs_of(copy, "JG", HKW_JUNCTION_GATE), (std::vector<std::string>{"J2", "B"})) << text;
  for (const char* junction : {"J1", "J2"}) {
    expect_same("junction", junction, "loss_factor_1");
    expect_same("junction", junction, "loss_factor_2");
  }
  // Each line once: the reservoir B feeds J1 and JG, J2 feeds JG alone.
  EXPECT_EQ(text.find("CONNECT RESERVOIR/JUNCTION_GATE B JG"), text.rfind("CONNECT RESERVOIR/JUNCTION_GATE B JG"));
  EXPECT_NE(text.find("CONNECT JUNCTION/JUNCTION_GATE J2 JG"), std::string::npos) << text;
}

TEST_F(SaveCase, GatesJunctionsAndJunctionGatesReadBackTheSame) {
  ASSERT_LE(read_source(kWaterwayBody), 3) << output();
  ASSERT_EQ(run(kSaveCase), 0) << output();
  const std::string text = tarq_test::read_file("system.dat");
  ASSERT_LE(read_copy("system.dat"), 3) << text << output();
  EXPECT_EQ(copy_errors, 0) << text << output();
  for (const char* gate : {"Spill", "Bypass"}) {
    for (const char* attribute_name : {"id", "water_course", "type", "special_type", "time_delay", "add_slack",
                                       "max_discharge", "max_flow", "min_flow", "min_flow_flag", "schedule_m3s",
                                       "schedule_flag", "discharge_fee", "ramping_up", "ramping_down"}) {
      expect_same("gate", gate, attribute_name);
    }
  }
  EXPECT_EQ(value_text(copy, "gate", "Bypass", "max_discharge"), "40.25\n\n");
  EXPECT_EQ(value_text(copy, "gate", "Spill", "special_type"), "1\n\n");
  EXPECT_EQ(value_text(copy, "gate", "Bypass", "special_type"), "2\n\n");
  for (const char* attribute_name : {"id", "type", "num_inputs", "altitude", "junc_slack", "loss_factor_1",
                                     "loss_factor_2"}) {
    expect_same("junction", "J", attribute_name);
  }
  EXPECT_EQ(value_text(copy, "junction", "J", "loss_factor_2"), "0.75\n\n");
  for (const char* attribute_name : {"id", "type", "add_slack", "height_1", "loss_factor_1", "loss_factor_2",
                                     "schedule"}) {
    expect_same("junction_gate", "JG", attribute_name);
  }
  EXPECT_EQ(value_text(copy, "junction_gate", "JG", "loss_factor_1"), "0.125\n\n");
  // Attributes lines carry every field their readers read, and a schedule's
  // keyword line ends at the name: a number there would be read as scenario.
  for (const char* block :
       {"GATE attributes Bypass \n#Id;Water_course;Type;Time_delay;Num_parallell_gates;Gate_slack;Max_discharge;\n"
        "     2      1      0      3      1      1 40.250000 \n",
        "\nGATE schedule Bypass\n", "\nGATE schedule_flag Bypass\n", "\nGATE ramping_down Bypass\n",
        "\nJUNCTION_GATE  schedule JG \n",
        "JUNCTION attributes J \n#ID Type Num_inputs Altitude Junc_slack \n     5      0      2      95.50      0 \n"
        "0.250000\n0.750000\n\n",
        "JUNCTION_GATE attributes JG\n#Id Type Num_inputs Altitude Junc_slack \n     6      1      2      85.25      0 \n"
        "#Tunnel loss \n  0.125000   0.500000 \n"}) {
    EXPECT_NE(text.find(block), std::string::npos) << block;
  }
  // The connections: each object's first output, and the reservoir's by kind.
  const auto output_of = [&](const char* name, HKW_HYDCO kind, int slot) -> std::string {
    const ObjectRecord* record = TARQ_find_object(copy->core.get(), name, kind);
    if (record == nullptr) return "absent";
    return record->outputs[slot] != nullptr ? record->outputs[slot]->name : "none";
  };
  for (const char* connect : {"CONNECT RESERVOIR/SPILL Lake Spill \n", "CONNECT RESERVOIR/BYPASS Lake Bypass \n",
                              "CONNECT RESERVOIR/JUNCTION Lake J \n", "CONNECT JUNCTION/JUNCTION_GATE J JG \n",
                              "CONNECT JUNCTION_GATE/PLANT JG P \n"}) {
    EXPECT_NE(text.find(connect), std::string::npos) << connect;
  }
  EXPECT_EQ(output_of("Spill", HKW_GATE, 0), "Low");
  EXPECT_EQ(output_of("Bypass", HKW_GATE, 0), "Low");
  EXPECT_EQ(output_of("Low", HKW_RESERVOIR, 0), "J");
  EXPECT_EQ(output_of("J", HKW_JUNCTION, 0), "JG");
  EXPECT_EQ(output_of("JG", HKW_JUNCTION_GATE, 0), "P");
  const ObjectRecord* lake = TARQ_find_object(copy->core.get(), "Lake", HKW_RESERVOIR);
  std::vector<std::string> lake_outputs;
  for (const ObjectRecord* output : lake->outputs) {
    if (output != nullptr) lake_outputs.emplace_back(output->name);
  }
  std::sort(lake_outputs.begin(), lake_outputs.end());
  EXPECT_EQ(lake_outputs, (std::vector<std::string>{"Bypass", "J", "Spill"}));

  // The list form writes a junction gate of its list too.
  TARQ_object_list_for_object(sys(), TARQ_find_object(sys(), "JG", HKW_JUNCTION_GATE));
  ASSERT_EQ(run(kSaveList, {"JG"}), 0);
  EXPECT_NE(tarq_test::read_file("JG.dat").find("\nJUNCTION_GATE attributes JG\n"), std::string::npos);
}

// The list form writes the objects of the list only, with the list itself.
TEST_F(SaveCase, TheListFormWritesTheObjectsOfTheListToAFileNamedAfterIt) {
  ASSERT_LE(read_source(), 3);
  TARQ_object_list_for_object(sys(), TARQ_find_object(sys(), "Lake2", HKW_RESERVOIR));
  ASSERT_EQ(run(kSaveList, {"Lake2"}), 0);
  const std::string text = tarq_test::read_file("Lake2.dat");
  EXPECT_EQ(text.find("SIZE"), std::string::npos);
  EXPECT_NE(text.find("\nOBJECT_LIST Lake2"), std::string::npos) << text;
  EXPECT_NE(text.find("\n/OBJECT_LIST"), std::string::npos);
  EXPECT_NE(text.find("STARTRES      1 MM3 \n#Name; Volume (Mm3);\nLake2       7.5000 \n"), std::string::npos);
  ASSERT_LE(read_copy("Lake2.dat"), 3) << text << output();
  EXPECT_EQ(copy_errors, 0);
  EXPECT_EQ(value_text(copy, "reservoir", "Lake", "max_vol"), "absent");
  for (const char* attribute_name : {"max_vol", "hrl", "energy_value_input", "start_vol"}) {
    expect_same("reservoir", "Lake2", attribute_name);
  }
}

// A watercourse holding what no section carries: tunnels, rivers and creek
// intakes, the memberships of discharge, bid, reserve and commitment groups,
// a gate's linear relation, a plant's flow ramping limits, a reservoir's
// level limits and its ramping limits.
constexpr const char* kWatercourseBody = R"(RESERVOIR declaration Upper
RESERVOIR max_vol Upper
12
RESERVOIR lrl Upper
90
RESERVOIR hrl Upper
100
RESERVOIR vol_head Upper
0 0 0 3 MM3 METER
0 90
12 100
14 101
RESERVOIR start_vol Upper
6
RESERVOIR max_head_constr Upper
0 0 20240101000000000 HOUR 0 -1 METER 2
20240101000000000 99.5
20240101120000000 99
RESERVOIR min_head_constr Upper
0 0 20240101000000000 HOUR 0 -1 METER 1
20240101000000000 91
RESERVOIR volume_ramping_up Upper
0 0 20240101000000000 HOUR 0 -1 MM3/HOUR 1
20240101000000000 0.5
RESERVOIR level_ramping_down Upper
0 0 20240101000000000 HOUR 0 -1 METER/HOUR 1
20240101000000000 0.25
RESERVOIR declaration Lower
RESERVOIR max_vol Lower
5
RESERVOIR lrl Lower
40
RESERVOIR hrl Lower
50
RESERVOIR vol_head Lower
0 0 0 2 MM3 METER
0 40
5 50
GATE declaration Spill
GATE lin_rel_a Spill
0.125
GATE lin_rel_b Spill
2.5
PLANT declaration Station
PLANT discharge_ramping_up Station
0 0 20240101000000000 HOUR 0 -1 M3/S 1
20240101000000000 30
PLANT discharge_ramping_down Station
0 0 20240101000000000 HOUR 0 -1 M3/S 1
20240101000000000 25
GENERATOR declaration Station_G1
GENERATOR p_max Station_G1
60
TUNNEL declaration Shaft
TUNNEL loss_factor Shaft
0.0003
TUNNEL diameter Shaft
4
RIVER declaration Brook
RIVER length Brook
3000
RIVER upstream_elevation Brook
60
CREEK_INTAKE declaration Creek
CREEK_INTAKE net_head Creek
12
DISCHARGE_GROUP declaration Dg
BID_GROUP declaration Bg
RESERVE_GROUP declaration Rg
COMMIT_GROUP declaration Cg
CONNECT RESERVOIR/PLANT Upper Station
CONNECT PLANT/RESERVOIR Station Lower
CONNECT GENERATOR/PLANT Station_G1 Station
CONNECT RESERVOIR/SPILL Upper Spill
CONNECT GATE/RESERVOIR Spill Lower
CONNECT RESERVOIR/TUNNEL Lower Shaft
CONNECT TUNNEL/RIVER Shaft Brook
CONNECT PLANT/DISCHARGE_GROUP Station Dg
CONNECT GATE/DISCHARGE_GROUP Spill Dg
CONNECT PLANT/BID_GROUP Station Bg
CONNECT GENERATOR/RESERVE_GROUP Station_G1 Rg
CONNECT GENERATOR/COMMIT_GROUP Station_G1 Cg
)";

TEST_F(SaveCase, EveryObjectConnectionAndValueReadsBackTheSame) {
  ASSERT_EQ(read_source(kWatercourseBody), 0) << output();
  ASSERT_EQ(run(kSaveCase, {"case.dat"}), 0);
  const std::string text = tarq_test::read_file("case.dat");
  EXPECT_EQ(read_copy("case.dat"), 0) << text;
  EXPECT_EQ(copy_errors + copy_warnings, 0);
  const std::string original = model_data(lib);
  for (const char* part : {"Shaft", "Brook", "Creek", "Dg", "Bg", "Rg", "Cg", "lin_rel_a", "discharge_ramping_up",
                           "max_head_constr", "volume_ramping_up", "level_ramping_down"}) {
    EXPECT_NE(original.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(model_data(copy), original) << text;
}

// Two scenarios: the rows of every series that differs per scenario come
// back into their scenarios, series the same in every scenario stay so, and
// the market on a busbar is made before its connection is read.
TEST_F(SaveCase, EveryScenarioRowAndTheMarketsConnectionReadBack) {
  const std::string row = "0 0 20240101000000000 HOUR 0 -1 ";
  ASSERT_EQ(read_source("SCENARIO declaration S2\nSCENARIO scenario_id S2\n2\n" + std::string(kWatercourseBody) +
                        "RESERVOIR inflow Upper 0\n" + row + "M3/S 1\n20240101000000000 4\n"
                        "RESERVOIR inflow Upper 1\n" + row + "M3/S 1\n20240101000000000 9\n"
                        "BUSBAR declaration B\nMARKET declaration Spot\nMARKET sale_price Spot\n" + row + "NOK/MWH 1\n20240101000000000 30\n"
                        "MARKET buy_price Spot 0\n" + row + "NOK/MWH 1\n20240101000000000 41\n"
                        "MARKET buy_price Spot 1\n" + row + "NOK/MWH 1\n20240101000000000 51\n"
                        "RESERVE_GROUP fcr_n_up_obligation Rg 0\n" + row + "MW 1\n20240101000000000 3\n"
                        "RESERVE_GROUP fcr_n_up_obligation Rg 1\n" + row + "MW 1\n20240101000000000 6\n"
                        "CONNECT MARKET/BUSBAR Spot B\n"),
            0)
      << output();
  ASSERT_EQ(run(kSaveCase, {"case.dat"}), 0);
  const std::string text = tarq_test::read_file("case.dat");
  EXPECT_EQ(read_copy("case.dat"), 0) << text;
  EXPECT_EQ(copy_errors + copy_warnings, 0);
  // The busbar is made first in both, so that the emitter writes the pair
  // from the same end.
  EXPECT_EQ(model_data(copy), model_data(lib));
  EXPECT_NE(text.find("CONNECT MARKET/BUSBAR Spot B"), std::string::npos);
  EXPECT_GT(text.find("CONNECT MARKET/BUSBAR Spot B"), text.find("MULTI_MARKET declaration Spot"));
  const auto* spot = dynamic_cast<const TARQ_MULTI_MARKET*>(copy->FindObject("market", "Spot"));
  ASSERT_NE(spot, nullptr);
  EXPECT_FALSE(spot->sale_price->scenario_dependent()) << "a one-row series keeps its one row";
  EXPECT_EQ(spot->sale_price->get_value(0, 1), 30.0);
  EXPECT_EQ(spot->buy_price->get_value(0, 0), 41.0);
  EXPECT_EQ(spot->buy_price->get_value(0, 1), 51.0);
}

// A thermal unit read from its THERMAL_UNIT section goes through every
// writer whole: its series, its state before the horizon and its limits,
// and its busbar (the second one).
TEST_F(SaveCase, AThermalUnitGoesThroughEveryWriterWhole) {
  const std::string row = "0 0 20240101000000000 HOUR 0 -1 ";
  ASSERT_EQ(read_source(std::string(kWatercourseBody) + "BUSBAR declaration B1\nBUSBAR declaration B2\n"
                        "THERMAL_UNIT Coal name\nTHERMAL_UNIT Coal max_prod\n" + row + "MW 1\n20240101000000000 10\n"
                        "THERMAL_UNIT Coal startup_cost\n" + row + "NOK 1\n20240101000000000 80\n"
                        "THERMAL_UNIT Coal efficiency_percent 38.5\nTHERMAL_UNIT Coal initial_production_mw 6\n"
                        "THERMAL_UNIT Coal minutes_since_startup 600\nTHERMAL_UNIT Coal minutes_since_stop 1440\n"
                        "THERMAL_UNIT Coal min_uptime_minutes 180\nTHERMAL_UNIT Coal min_downtime_minutes 120\n"
                        "THERMAL_UNIT Coal max_ramping_up_mw 4\nTHERMAL_UNIT Coal max_ramping_down_mw 5\n"
                        "CONNECT THERMAL/BUSBAR Coal B2\n"),
            0)
      << output();
  const std::string original = tarq_test::input_model_data(lib);
  for (const char* field : {"max_prod", "startcost", "efficiency_percent:38.5", "initial_production_mw:6",
                            "minutes_since_startup:600", "minutes_since_stop:1440", "min_uptime_minutes:180",
                            "min_downtime_minutes:120", "max_ramping_up_mw:4", "max_ramping_down_mw:5",
                            "from:B2,from_type:busbar,to:Coal"}) {
    EXPECT_NE(original.find(field), std::string::npos) << field;
  }
  // clang-format off
  const struct {
    const char* write;
    const char* read;
    const char* file;
  } writers[] = {
      {"save case",               "read model", "case.dat"},
      {"print ascii /input_only", "read model", "model.ascii"},
      {"print yaml /input_only",  "read yaml",  "model.yaml"},
  };
  // clang-format on
  for (const auto& writer : writers) {
    SCOPED_TRACE(writer.write);
    ASSERT_TRUE(TarqExecuteCommand(lib, (std::string(writer.write) + " " + writer.file).c_str()));
    TarqSystem* read_back = TarqInit(true, false);
    const char* words[] = {writer.file};
    EXPECT_TRUE(TarqExecuteCommand(read_back, writer.read, 0, nullptr, 1, words));
    EXPECT_EQ(tarq_test::input_model_data(read_back), original) << tarq_test::read_file(writer.file);
    ASSERT_EQ(read_back->core->thermal_units.size(), 1u);
    EXPECT_NE(read_back->core->thermal_units[0]->busbar, nullptr);
    TarqFree(read_back);
  }
}

// The settings the run keeps for itself are written by "save case" for the
// eye and read past, without warnings: the copy keeps its own (a case saved
// in the incremental description starts in the full one). The accuracy
// comes back with the time resolution.
TEST_F(SaveCase, TheRunsOwnSettingsAreReadPastWithoutWarnings) {
  ASSERT_LE(read_source(), 3);
  const tarq_global_settings& fresh = *copy->core->settings;
  const int fresh_ints[] = {fresh.max_iter, fresh.finished, fresh.plant_code, fresh.run_test};
  const double fresh_reals[] = {fresh.bypass_maxcap, fresh.gate_maxcap, fresh.overflow_maxcap, fresh.reserve_penalty};
  tarq_global_settings& settings = *sys()->settings;
  settings.max_iter = 9;
  settings.full_iter = 4;
  settings.finished = 1;
  settings.accuracy = 0.5;
  settings.plant_code = 2;
  settings.run_test = 1;
  settings.bypass_maxcap = 11;
  settings.gate_maxcap = 12;
  settings.overflow_maxcap = 13;
  settings.reserve_penalty = 14;
  ASSERT_EQ(run(kSaveCase), 0);
  const std::string text = tarq_test::read_file("system.dat");
  EXPECT_NE(text.find("OPTIMIZATION plant_code \n# plant_code for the optimization, not read by read model;\n2 \n"),
            std::string::npos)
      << text;
  EXPECT_EQ(read_copy("system.dat"), 0) << text;
  EXPECT_EQ(copy_errors + copy_warnings, 0);
  const tarq_global_settings& read_back = *copy->core->settings;
  const int read_ints[] = {read_back.max_iter, read_back.finished, read_back.plant_code, read_back.run_test};
  const double read_reals[] = {read_back.bypass_maxcap, read_back.gate_maxcap, read_back.overflow_maxcap,
                               read_back.reserve_penalty};
  EXPECT_TRUE(std::ranges::equal(read_ints, fresh_ints));
  EXPECT_TRUE(std::ranges::equal(read_reals, fresh_reals));
  EXPECT_DOUBLE_EQ(read_back.accuracy, 0.5);
}

// Each period of a ramping block goes back with its own value: 4 for the
// first six hours, 6 for the next six.
TEST_F(SaveCase, AmplitudeRampingPeriodsKeepTheirValues) {
  ASSERT_LE(read_source(std::string(kModelBody) +
                        "RESERVOIR amplitude_ramping Lake\n1 0 20240101000000000 HOUR 0 -1 MM3 3\n"
                        "20240101000000000 20240101060000000 4\n20240101060000000 20240101120000000 6\n"),
            3)
      << output();
  ASSERT_EQ(run(kSaveCase), 0);
  const std::string text = tarq_test::read_file("system.dat");
  for (const char* code : {"amplitude_ramping_up", "amplitude_ramping_down"}) {
    EXPECT_NE(text.find(std::string("RESERVOIR ") + code + " Lake \n#Id;Number;Start_Time;Time_unit;Period;Data_type;"
                        "Y_unit;Pts;\n     1      0 20240101000000000 HOUR      0     -1 MM3      3 \n"
                        "#            Time;      f(t);\n20240101000000000 20240101060000000      4.000 \n"
                        "20240101060000000 20240101120000000      6.000 \n"),
              std::string::npos)
        << code << "\n" << text;
  }
  ASSERT_LE(read_copy("system.dat"), 3) << text;
  for (TarqSystem* handle : {lib, copy}) {
    const auto& restrictions = handle->core->multi_object_restrictions;
    ASSERT_EQ(restrictions.size(), 2u);
    const TimeSeries& values = *restrictions[0]->value.series->values;
    EXPECT_DOUBLE_EQ(values.get_value(5, 0), 4.0);
    EXPECT_DOUBLE_EQ(values.get_value(6, 0), 6.0);
    EXPECT_DOUBLE_EQ(values.get_value(11, 0), 6.0);
  }
}

TEST(ObjectSelected, ByKindAndNameOfAnEntry) {
  ObjectRecord lake{};
  lake.kind = HKW_RESERVOIR;
  std::snprintf(lake.name, sizeof lake.name, "Lake");
  ObjectRecord gate = lake;
  gate.kind = HKW_GATE;
  ObjectRecord other = lake;
  std::snprintf(other.name, sizeof other.name, "Lake2");
  const ObjectSelection selection{nullptr, &lake};
  EXPECT_TRUE(TARQ_object_selected(&lake, &selection));
  const ObjectSelection others{&other};
  EXPECT_TRUE(TARQ_object_selected(&other, &others));
  EXPECT_FALSE(TARQ_object_selected(&gate, &selection));
  EXPECT_FALSE(TARQ_object_selected(&other, &selection));
  EXPECT_FALSE(TARQ_object_selected(&lake, nullptr));
  EXPECT_FALSE(TARQ_object_selected(nullptr, &selection));
  const ObjectSelection empty;
  EXPECT_FALSE(TARQ_object_selected(&lake, &empty));
}

}  // namespace
