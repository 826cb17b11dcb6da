// The formatted time-series result files, their sections and the plant
// quantities they compute, the simulation series files and the schedule
// file for the simulator, with the commands that write them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "api/record_links.h"
#include "commands/command_decoder.h"
#include "commands/command_executor.h"
#include "commands/decoder_definitions.h"
#include "commands/command_record.h"
#include "core/settings/global_settings.h"
#include "formats/ascii/reading/ascii_model_file.h"
#include "records/gate/gate.h"
#include "records/junction/creek_intake.h"
#include "records/junction/junction_gate.h"
#include "records/groups/discharge_group.h"
#include "records/groups/multi_object_restriction.h"
#include "records/groups/named_object_list.h"
#include "records/market/contract.h"
#include "records/market/market.h"
#include "records/objective.h"
#include "records/power_system/network_area_table.h"
#include "records/reserve/reserve_group.h"
#include "records/river/river.h"
#include "records/scenario.h"
#include "records/tunnel/tunnel.h"
#include "results/production/plant_quantities.h"
#include "reports/result_sections.h"
#include "reports/result_series_file.h"
#include "reports/sim_series_files.h"
#include "api/tarq_lib_system.h"
#include "core/connections/object_tables.h"
#include "core/messages/message_type_descriptor.h"
#include "core/messages/messages.h"
#include "core/tarq_sys.h"
#include "formats/ascii/reading/ascii_model_reader.h"
#include "include/tarq_lib_interface.h"
#include "objects/plant/plant_records.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "records/reservoir/reservoir.h"
#include "tests/support/hourly_axis.h"
#include "tests/support/stream_redirect.h"
#include "tests/support/temp_dir.h"

namespace series_files_test {

// Seventeen digits: date, hour, minute, second and millisecond. The same start is written out in
// kModelText and in the expected file texts below, so a change here has to be made in those places
// too.
constexpr const char* kStart = "20240101000000000";

// A result series from the start, one point per hour, holding the previous
// value between points; one list per scenario row.
std::unique_ptr<TimeSeries> hourly(const std::vector<std::vector<double>>& rows, int y_unit = -1) {
  // The first row sets the number of points, so the list must hold at least one row and no later
  // row may be shorter than the first.
  const int points = static_cast<int>(rows.front().size());
  // The result is stepwise: with offsets 0 and 1 and values 25 and 36.5, the value is 25 through
  // the first hour. The last argument is true once there is more than one scenario row.
  auto series = std::make_unique<TimeSeries>(static_cast<int>(rows.size()), 0, 0, kStart, 4, 0, kInterpolateHoldPrevious,
                                             y_unit, points, rows.size() > 1);
  // Point t sits t hours after kStart. The tests on shifted result times later check that these
  // stored offsets are left alone.
  for (int t = 0; t < points; ++t) series->set_offset(t, t);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (int t = 0; t < points; ++t) series->set_value(t, static_cast<int>(r), rows[r][static_cast<std::size_t>(t)]);
  }
  return series;
}
// Takes a flat list such as hourly({25, 36.5}) as a single scenario row, which is what most tests
// need; nested braces pick the overload above.
std::unique_ptr<TimeSeries> hourly(std::initializer_list<double> values, int y_unit = -1) {
  // The outer braces build a list of one row, and that row is a copy of the given values.
  return hourly(std::vector<std::vector<double>>{values}, y_unit);
}

// A file that does not exist gives an empty string and no error. A check that some text is absent
// therefore also passes when nothing was written, so it should stand beside a status or a positive
// check.
std::string file_text(const std::string& name) {
  std::ifstream file(name);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The header lines of a series text file, in order: each line that follows
// an empty line.
std::vector<std::string> headers(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream input(text);
  // Starts non-empty so that the first line of the text does not count as following an empty line.
  // A header at the very top, with no empty line before it, would not be listed.
  std::string previous = "-";
  for (std::string line; std::getline(input, line); previous = line) {
    if (previous.empty() && !line.empty()) lines.push_back(line);
  }
  return lines;
}

// The value fields of the block after a header line (one per point).
std::vector<std::string> values_after(const std::string& text, const std::string& header) {
  // Finds the section by its full header line, skips to the line after the column titles and then
  // cuts one field out of each point line until the block ends.
  std::vector<std::string> values;
  // The line breaks on both sides make this a match of the whole line, with an empty line above
  // it, so a header that is merely the beginning of a longer one is not found by mistake.
  std::size_t at = text.find("\n\n" + header + "\n");
  // An absent section gives one entry naming the header, so a comparison fails with a readable
  // text and differs from a section that is present but has no points, which gives an empty list.
  if (at == std::string::npos) return {{"missing " + header}};
  // The 6 is the length of "f(t);" and its line break, so the position lands on the first
  // character of the first point line.
  at = text.find("f(t);\n", at) + 6;
  // A block ends at an empty line or at the end of the text; both occur, since the last section of
  // a file need not be followed by another.
  while (at < text.size() && text[at] != '\n') {
    const std::size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end - at);
    const std::size_t first = line.find(';');
    // Takes what lies between the first and the second semicolon: from
    // "20240101000000000;5.00000000000000000;" it returns "5.00000000000000000".
    values.push_back(line.substr(first + 1, line.find(';', first + 1) - first - 1));
    at = end + 1;
  }
  return values;
}

// The model read from its ASCII text: two hourly steps from 2024-01-01;
// reservoir Lake (water value 10, nothing below), gate G and plant P with
// one generator, both below Lake.
constexpr const char* kModelText = R"(OPTIMIZATION time
20240101000000000 20240101020000000 HOUR
OPTIMIZATION time_resolution
0 0 20240101000000000 HOUR 0 -1 HOUR 1
20240101000000000 1
RESERVOIR attributes Lake
1 1 0 100 90 100
RESERVOIR water_value_input Lake
0 0 0 1 MM3 NOK/MM3
0 10
GATE attributes G
1 1 0 0 1 0 150
PLANT attributes P
1 0 0 0 1 1 0
0 1 0 0 0
0
GENERATOR attributes P 1
1 0 1 40 10 50 250
GENERATOR gen_eff_curve P 1
0 0 0 2 MW %
10 95
50 98
GENERATOR turb_eff_curves P 1
0 0 85 3 M3/S %
12 80
40 92
70 88
CONNECT RESERVOIR/GATE Lake G
CONNECT RESERVOIR/PLANT Lake P
)";

// The model with the results of a run: storage 5, 4.5, 4.25 Mm3; G and P
// discharge 25, 36.5 m3/s; P and its generator produce 20, 30 MW.
class SeriesFiles : public ::testing::Test {
 protected:
  // dir_ is declared before cwd_, so the temporary directory exists when it becomes the working
  // directory. From here on every plain file name in the tests lands in that directory.
  SeriesFiles() : cwd_(dir_.path()) {
    capture_ = std::fopen("messages.txt", "w+");
    sys.output_channels.version_header_written = 1;
    sys.output_channels.time_header_written = 1;
    // All message channels share this one file, so messages() sees what any of them printed, in
    // the order of printing. The library closes it, so the fixture must not close it as well.
    for (std::FILE*& slot : sys.output_channels.slots) slot = capture_;
    // The text is handed to the library first; the read below then gets a null pointer where a
    // file name could stand.
    TarqSetAsciiFileString(lib, kModelText);
    int errors = 0;
    int warnings = 0;
    EXPECT_EQ(TARQ_read_ascii_model(&sys, nullptr, errors, warnings), 0);
    // Two hourly steps from kStart, to agree with the two-point and three-point series set below.
    // Expected values throughout the tests rest on this horizon.
    sys.time_resolution = tarq_test::uniform_axis(2, 4, 1, kStart);
    // The three lookups must come before the first use of lake(), gate(), p() or unit(), which go
    // through these pointers without a check.
    lake_ = TARQ_find_object(&sys, "Lake", HKW_RESERVOIR);
    gate_record_ = TARQ_find_object(&sys, "G", HKW_GATE);
    plant_record_ = TARQ_find_object(&sys, "P", HKW_PLANT);
    // Storage and head have three points for two steps, since they hold at the step boundaries:
    // the start, 01:00 and 02:00. Flows and production have one point per step. Unit code 101 is
    // printed as MM3 and 108 as M3/S.
    lake().storage = hourly({5, 4.5, 4.25}, 101);
    lake().head = hourly({95, 94.5, 94.25}, 102);
    lake().water_value_local_result = hourly({10, 10, 10}, 132);
    lake().energy_value_local_result = hourly({1, 1, 1}, 128);
    gate().discharge = hourly({25, 36.5}, 108);
    unit().production = hourly({20, 30}, 104);
    unit().discharge = hourly({25, 36.5}, 108);
    p().production = hourly({20, 30}, 104);
    p().discharge = hourly({25, 36.5}, 108);
    // These six zero series belong to PLANT sections that the order test expects. The gross head
    // is left unset on purpose of no value here, and the marginal cost is then written as 1e20;
    // tests that need a real cost set it themselves.
    for (auto* slot : {&p().prod_unbalance, &p().cons_unbalance, &p().consumption, &p().upflow, &p().eff_head,
                       &p().max_prod_all}) {
      *slot = hourly({0, 0});
    }
    // This number comes back in the header "CASE;balance;   3;", which many tests look up, so
    // changing it breaks those lookups.
    sys.results_iteration = 3;  // the results of iteration 3
    // Without this flag the commands that write optimised results return status 5 and write no
    // file.
    sys.results_valid = true;  // the results above stand for a solved run
  }
  // The destructor body runs before the members are destroyed, so the capture file is closed while
  // the temporary directory is still there.
  ~SeriesFiles() override { TarqFree(lib); }  // closes the capture file too

  ObjectRecord* reservoir(const std::string& name) { return TARQ_reservoir_create(sys, name); }
  ObjectRecord* plant(const std::string& name) { return TARQ_plant_create(&sys, name); }
  // The record's object pointer carries no type, so the caller must pass a plant record; nothing
  // here checks it.
  static tarq_plant& plant_of(ObjectRecord* record) { return *static_cast<tarq_plant*>(record->object); }
  // Adds a pump to a plant by hand. Its place in the plant's list, counted from one, is the number
  // that the PUMP headers show.
  tarq_pump& pump(ObjectRecord* record, const std::string& name) {
    tarq_plant& owner = plant_of(record);
    // The system owns the pump and the plant keeps a plain pointer to it. As the pump is held by a
    // unique_ptr, its address stays the same when the system's list grows.
    sys.pumps.push_back(std::make_unique<tarq_pump>(name));
    tarq_pump& unit = *sys.pumps.back();
    owner.pumps.push_back(&unit);
    // The plant holds its pump count apart from the list, so both have to be updated together.
    owner.num_pump = static_cast<int>(owner.pumps.size());
    return unit;
  }
  // Gives a reference into the system's own list, which grows as further messages of that number
  // are printed; a count taken before a command has to be copied.
  const std::vector<std::string>& printed(int number) { return TARQ_mess_find_type(&sys, number)->printed_texts; }
  // Everything printed so far.
  std::string messages() {
    // The capture file is still open and buffered, and file_text opens it a second time by name,
    // so unflushed text would not be seen.
    std::fflush(capture_);
    return file_text("messages.txt");
  }

  tarq_reservoir& lake() { return *static_cast<tarq_reservoir*>(lake_->object); }
  tarq_gate& gate() { return *static_cast<tarq_gate*>(gate_record_->object); }
  tarq_plant& p() { return plant_of(plant_record_); }
  // P has one generator from the model text; the headers number it 1, though its place in the list
  // is 0.
  tarq_generator& unit() { return *p().generators[0]; }

  // Runs a resolved command; its status.
  int run(int32_t id, std::vector<std::string> words = {}, std::vector<int32_t> options = {}) {
    // The id, options and words are passed as a finished record, so no command text is decoded
    // here. The tests below rely on these statuses: 0 for success, 3 for a word the command does
    // not read, 4 for a file that cannot be written and 5 for no results.
    CommandRecord record(id, std::move(options), std::move(words));
    int quit = 0;
    return TARQ_execute_command(&sys, nullptr, &quit, 0, 0, 0, &record);
  }

  std::string save_series() {
    // The file name is fixed, so a second call overwrites the first result. With two scenarios the
    // command writes res_0001.ser and res_0002.ser instead, so tests with several scenarios read
    // those names themselves. EXPECT is used because ASSERT needs a void function.
    EXPECT_EQ(run(1025, {"res"}), 0);
    return file_text("res.ser");
  }

  // The order of these members matters: they are initialised from top to bottom and destroyed in
  // reverse, so the working directory is given up before the directory itself goes.
  tarq_test::TempDir dir_;
  tarq_test::ScopedCwd cwd_;
  TarqSystem* lib = TarqInit(true, false);
  // Refers into the object that lib points to, so it must be declared after lib and is not valid
  // once TarqFree has run.
  tarq_sys& sys = *lib->core;
  std::FILE* capture_ = nullptr;
  ObjectRecord* lake_ = nullptr;
  ObjectRecord* gate_record_ = nullptr;
  ObjectRecord* plant_record_ = nullptr;
};

TEST_F(SeriesFiles, SaveSeriesWritesTheFrameAndTheSectionsInOrder) {
  const std::string text = save_series();
  // rfind with position 0 can match at the very start alone, so a result of 0 means the file
  // begins with exactly this text. Lake's storage shows the boundary points: three times for two
  // steps.
  EXPECT_EQ(text.rfind(
                "This file contains formatted results as time-series\nSee if necessary specifications for the file.\n\n\n"
            "RESERVOIR;volume;Lake;\n#Id;Number;Start_Time;Time_unit;Period;Data_type;Y_unit;Pts;\n"
            "     0;     0;20240101000000000;HOUR;     0;    -1;MM3;     3;\n#            Time;      f(t);\n"
            "20240101000000000;5.00000000000000000;\n20240101010000000;4.50000000000000000;\n"
                "20240101020000000;4.25000000000000000;\n",
                0),
            0u);
  // The order is part of the check, not just the presence. Numbers such as the generator's are
  // padded to four characters, and the objective sections close the file.
  const std::vector<std::string> expected = {
      "RESERVOIR;volume;Lake;",       "RESERVOIR;head;Lake;",        "RESERVOIR;incr_cost;Lake;",
      "GATE;discharge;G;",            "PLANT;prod_unbalance;P;",     "PLANT;cons_unbalance;P;",
      "PLANT;production;P;",          "PLANT;discharge;P;",          "PLANT;gross_production;P;",
      "PLANT;gross_discharge;P;",     "PLANT;consumption;P;",        "PLANT;upflow;P;",
      "PLANT;eff_head;P;",            "PLANT;max_prod;P;",           "PLANT;marg_cost;P;",
      "PLANT;operation_cost;P;",      "GENERATOR;production;P;   1;", "GENERATOR;discharge;P;   1;",
      "CASE;sale;",                   "CASE;buy;",                   "CASE;balance;   3;",
      "OBJECTIVE;total;sum;",         "OBJECTIVE;total_ex_penalties;sum;", "OBJECTIVE;penalties;sum;",
  };
  EXPECT_EQ(headers(text), expected);
  // There are no markets, loads or contracts and the consumption is zero, so the balance is the
  // production itself: 20 and 30.
  EXPECT_EQ(values_after(text, "CASE;balance;   3;"), (std::vector<std::string>{"20.00000000000000000", "30.00000000000000000"}));
  // Without a gross head the plant's marginal cost is the no-cost mark.
  EXPECT_EQ(values_after(text, "PLANT;marg_cost;P;"),
            (std::vector<std::string>{"100000000000000000000.00000000000000000", "100000000000000000000.00000000000000000"}));
}

// A model without reservoirs still has the sections of what it has: the
// markets' CASE balance and the objective.
TEST_F(SeriesFiles, WithoutReservoirsTheOtherSectionsAreWritten) {
  // Sets the count alone, which hides Lake from the writer while its record stays in place. It is
  // put back straight after the run so that the table matches its content again at teardown.
  sys.object_tables.reservoirs.count = 0;
  const std::vector<std::string> written = headers(save_series());
  sys.object_tables.reservoirs.count = 1;
  const auto reservoir = [](const std::string& header) { return header.starts_with("RESERVOIR"); };
  EXPECT_EQ(std::count_if(written.begin(), written.end(), reservoir), 0);
  for (const char* header : {"CASE;balance;   3;", "OBJECTIVE;total;sum;"}) {
    EXPECT_NE(std::find(written.begin(), written.end(), header), written.end()) << header;
  }
}

// "save xmlseries" takes /start and /end, each with the whole step written
// right after it (or after '='): the steps from /start up to, not including,
// /end. Every series of the file keeps to the range, the reservoir's
// end-of-step storage too. The gate's discharge (25, 36.5) holds the second
// step alone.
TEST_F(SeriesFiles, XmlSeriesTakesItsRange) {
  // Returns the values of the first element of the given object type, so "GATE" gives the
  // discharge and "RESERVOIR" the storage.
  const auto points = [](const std::string& xml, const char* object) {
    const std::size_t at_object = xml.find(std::string("<Object>\n") + object + "\n</Object>");
    // If the object is not in the file, the position is npos and substr throws, so the test fails
    // and does not pass on an empty list.
    const std::string element = xml.substr(at_object, xml.find("</element>", at_object) - at_object);
    std::vector<std::string> values;
    for (std::size_t at = element.find("yval=\""); at != std::string::npos; at = element.find("yval=\"", at + 1)) {
      // The 6 is the length of yval=" with its quote; the value runs from there up to the closing
      // quote.
      values.push_back(element.substr(at + 6, element.find('"', at + 6) - at - 6));
    }
    return values;
  };
  ASSERT_EQ(run(1032, {"whole"}), 0);
  EXPECT_EQ(points(file_text("whole.xml"), "GATE"),
            (std::vector<std::string>{"25.00000000000000000", "36.50000000000000000"}));
  EXPECT_EQ(points(file_text("whole.xml"), "RESERVOIR").size(), 3u);  // the storage at the end of each step too
  // A record carries each option's value; the text forms take it from the
  // word after the option or from '='.
  CommandRecord record(1032, {55, 54}, {"part"}, {std::string("2"), std::string("1")});
  int quit = 0;
  // Option 55 carries "2" and option 54 carries "1", with the end given first. The file holds step
  // 1 alone, so each value belongs to the option at the same place in the list, whatever the order
  // of the options.
  ASSERT_EQ(TARQ_execute_command(&sys, nullptr, &quit, 0, 0, 0, &record), 0);
  EXPECT_EQ(points(file_text("part.xml"), "GATE"), std::vector<std::string>{"36.50000000000000000"});
  // The whole file has three storage points; the range from 1 up to 2 keeps the single one that
  // belongs to its one step.
  EXPECT_EQ(points(file_text("part.xml"), "RESERVOIR").size(), 1u);
  // An option without a value follows the two that have one, so "2" must go to /end and
  // "/compress" must not be taken for a value.
  EXPECT_TRUE(TarqExecuteCommand(lib, "save xmlseries typed /start 1 /end 2 /compress"));
  EXPECT_EQ(points(file_text("typed.xml"), "GATE"), std::vector<std::string>{"36.50000000000000000"});
  // The options come before the name here. With '=' the value is part of the option's own word, so
  // "first" is left as the file name; the end at 1 leaves step 0 and its 25.
  EXPECT_TRUE(TarqExecuteCommand(lib, "save xmlseries /end=1 first"));
  EXPECT_EQ(points(file_text("first.xml"), "GATE"), std::vector<std::string>{"25.00000000000000000"});
  // A digit name is a name when no option waits for a value.
  EXPECT_TRUE(TarqExecuteCommand(lib, "save xmlseries 2024 /start 1"));
  EXPECT_EQ(points(file_text("2024.xml"), "GATE"), std::vector<std::string>{"36.50000000000000000"});
  // A line of a command file takes the same words.
  TARQ_cd_forget_definitions();
  ASSERT_EQ(cd_init_text(decoder_definition_text().c_str(), 1), 0);
  // A null record makes the executor decode the line itself, for which the definitions have just
  // been dropped and loaded again from their text.
  ASSERT_EQ(TARQ_execute_command(&sys, "save xmlseries filed /start 1", &quit, 0, 0, 0, nullptr), 0);
  EXPECT_EQ(points(file_text("filed.xml"), "GATE"), std::vector<std::string>{"36.50000000000000000"});
}

// A value after /start or /end that is no whole step of the horizon, a
// missing value and an empty or reversed range fail the command with an
// error naming it, and no file is written.
TEST_F(SeriesFiles, XmlSeriesRefusesRangesThatAreNone) {
  // The allowed bounds follow from two steps: a start must be a step that exists, 0 or 1, while an
  // end lies one past the last step wanted, 1 or 2. In the first line both words are wrong, and
  // the message for /start is the one expected.
  const std::pair<const char*, const char*> lines[] = {
      {"save xmlseries z /start abc /end def",
       "Command 'save xmlseries': the word 'abc' after /start is no whole step from 0 to 1; nothing is written.\n"},
      {"save xmlseries z /end def",
       "Command 'save xmlseries': the word 'def' after /end is no whole step from 1 to 2; nothing is written.\n"},
      {"save xmlseries z /start 1.5",
       "Command 'save xmlseries': the word '1.5' after /start is no whole step from 0 to 1; nothing is written.\n"},
      {"save xmlseries z /end 3",
       "Command 'save xmlseries': the word '3' after /end is no whole step from 1 to 2; nothing is written.\n"},
      {"save xmlseries z /start -1",
       "Command 'save xmlseries': the word '-1' after /start is no whole step from 0 to 1; nothing is written.\n"},
      {"save xmlseries z /start 1 /end 1",
       "Command 'save xmlseries': the steps from 1 up to 1 are no range; nothing is written.\n"},
      {"save xmlseries z /end 1 /start 1",
       "Command 'save xmlseries': the steps from 1 up to 1 are no range; nothing is written.\n"},
      {"save xmlseries z /start",
       "Command 'save xmlseries': the step after /start is missing; nothing is written.\n"},
  };
  for (const auto& [line, refusal] : lines) {
    // The count is taken before the command because the list keeps the messages of the earlier
    // lines; exactly one new message is allowed for each refused line.
    const size_t errors = TARQ_mess_find_type(&sys, 3535)->printed_texts.size();
    EXPECT_FALSE(TarqExecuteCommand(lib, line)) << line;
    // ASSERT stops the test here if no message came, so that back() below is not called on an
    // empty list.
    ASSERT_EQ(TARQ_mess_find_type(&sys, 3535)->printed_texts.size(), errors + 1) << line;
    EXPECT_EQ(TARQ_mess_find_type(&sys, 3535)->printed_texts.back(), refusal);
    EXPECT_FALSE(std::filesystem::exists("z.xml")) << line;
    // The word after /end must not be taken for a file name once it has been rejected as a step.
    EXPECT_FALSE(std::filesystem::exists("def.xml")) << line;
  }
}

TEST_F(SeriesFiles, OperationCostIsTheValueOfTheWaterTakenFromAbove) {
  const std::vector<std::string> cost = values_after(save_series(), "PLANT;operation_cost;P;");
  ASSERT_EQ(cost.size(), 2u);
  // 25 m3/s over 3600 s is 90000 m3 or 0.09 Mm3, and at the water value of 10 per Mm3 that costs
  // 0.9. In the second hour 36.5 m3/s gives 0.1314 Mm3 and so 1.314.
  EXPECT_DOUBLE_EQ(std::stod(cost[0]), 0.9);
  EXPECT_DOUBLE_EQ(std::stod(cost[1]), 1.314);
  // A plant whose first input is a gate takes no valued water.
  ObjectRecord* below_gate = plant("Q");
  TARQ_link_objects(gate_record_, below_gate);
  // The water value list {10.0} is not zero, so the result of 0 comes from the gate above the
  // plant and not from water without value.
  EXPECT_EQ(TARQ_plant_water_cost_rate(&sys, below_gate, {10.0}, 0, 0), 0.0);
  // Plants that feed each other take no valued water, and the walk ends.
  ObjectRecord* first = plant("Loop1");
  ObjectRecord* second = plant("Loop2");
  TARQ_link_objects(first, second);
  TARQ_link_objects(second, first);
  // Confirms that the two links really form a loop before the walk over it is tested.
  ASSERT_EQ(first->inputs[0], second);
  EXPECT_EQ(TARQ_plant_water_cost_rate(&sys, first, {10.0}, 0, 0), 0.0);
}

TEST_F(SeriesFiles, PlantQuantitiesAtTheEdges) {
  // A plant just created has no generators and no result series, which is the emptiest input these
  // functions can get.
  tarq_plant& stopped = plant_of(plant("Stopped"));
  int status = -1;
  // status starts at -1, so the 0 checked next must have been set by the call: a plant without a
  // cost is not an error but gets the mark 1e20.
  EXPECT_EQ(TARQ_plant_marginal_cost(&sys, stopped, 0, 0, status, 85.0), 1e20);
  EXPECT_EQ(status, 0);
  double q = -1.0;
  double production = -1.0;
  // With no unit to choose from, the best point is reported as 0.
  EXPECT_EQ(TARQ_plant_best_unit_point(&sys, stopped, 0, 0, q, production, 85.0), 0.0);

  // At its largest discharge the plant cannot take more water.
  sys.settings->load_penalty_cost = 777.0;
  p().gross_head = hourly({85, 85});
  // 70 m3/s is the last discharge on the turbine curve for head 85 in kModelText, so there is no
  // higher point to price. The cost is then the load penalty, set to 777 to be easy to recognise.
  p().discharge = hourly({70, 70}, 108);
  p().production = hourly({49, 49}, 104);
  unit().production = hourly({49, 49}, 104);
  EXPECT_EQ(TARQ_plant_marginal_cost(&sys, p(), 0, 0, status, 85.0), 777.0);

  // A generator in maintenance adds no reserve.
  p().eff_head = hourly({85, 85});
  // 30 MW lies inside the generator's curve from 10 to 50 MW, so there is room both to raise and
  // to lower production and both reserves must be above zero.
  unit().production = hourly({30, 30}, 104);
  double up = 0.0, down = 0.0, total = 0.0;
  TARQ_plant_spinning_reserves(&sys, p(), 0, 0, up, down, total);
  EXPECT_GT(up, 0.0);
  EXPECT_GT(down, 0.0);
  // Cleared so that the sums of the first call cannot be mistaken for the result of the second.
  up = down = total = 0.0;
  unit().maintenance_flag = hourly({1, 1});
  TARQ_plant_spinning_reserves(&sys, p(), 0, 0, up, down, total);
  EXPECT_EQ(up + down + total, 0.0);
}

TEST_F(SeriesFiles, AZeroGrossHeadGivesNoCostAndNoEfficiencyWhateverThePlantBefore) {
  // P gets a usable head in the first step and none in the second. P2, written after it, has a
  // zero head throughout, so a value left over from P would show in P2's sections.
  p().gross_head = hourly({85, 0});
  p().eff_head = hourly({85, 85});
  ObjectRecord* second = plant("P2");
  TARQ_link_objects(lake_, second);
  plant_of(second).gross_head = hourly({0, 0});
  plant_of(second).production = hourly({0, 0});
  plant_of(second).discharge = hourly({0, 0});
  ASSERT_EQ(run(1032, {"res"}), 0);
  const std::string xml = file_text("res.xml");
  // The searches below start at P2's name, because P has sections with the same keywords earlier
  // in the file.
  const std::size_t second_plant = xml.find("<Name>\nP2\n</Name>");
  ASSERT_NE(second_plant, std::string::npos);
  for (const char* keyword : {"marg_cost", "efficiency", "eff_from_best", "bestpoint efficiency", "bestpoint_prod"}) {
    const std::size_t at = xml.find(std::string("<Keyword>\n") + keyword + "\n</Keyword>", second_plant);
    ASSERT_NE(at, std::string::npos) << keyword;
    const std::size_t pairs = xml.find("<ty_pairs>", at);
    // A plant without a head gets the no-cost mark 1e20 as its marginal cost, while efficiencies
    // and the best point become zero.
    const std::string expected = std::string(keyword) == "marg_cost" ? "100000000000000000000.00000000000000000"
                                                                     : "0.00000000000000000";
    EXPECT_NE(xml.find("yval=\"" + expected + "\"", pairs), std::string::npos) << keyword;
    // Both searches must end at the same place, which shows that the expected value is the first
    // point of this section and not one found further on in the file.
    EXPECT_EQ(xml.find("yval=\"" + expected + "\"", pairs), xml.find("yval=", pairs)) << keyword;
  }
}

TEST_F(SeriesFiles, InputAndPenaltySections) {
  unit().max_p_constr = hourly({50, 50}, 104);
  // The flag is on in the first step and off in the second, so the limit is printed as 50 and then
  // as NaN although 50 is stored for both.
  unit().max_p_constr_flag = hourly({1, 0});
  auto areas = std::make_unique<NetworkAreaTable>();
  areas->loads.push_back(hourly({0, 0}, 104));
  sys.network_areas = std::move(areas);
  gate().min_q_penalty = hourly({1, 1});  // no "min_flow": no section
  sys.settings->gate_min_q_penalty_flag = 1;
  sys.settings->rsv_penalty_flag = 1;
  // The penalty is zero in both steps and its section is still expected: here the settings flag
  // and the presence of the series decide, not the values.
  lake().penalty = hourly({0, 0});
  // The values differ so that the last line of the test can tell which one is written: the end
  // penalty section has one point, the last value, 7.
  lake().endpoint_penalty = hourly({0, 7});
  const std::string text = save_series();
  EXPECT_EQ(values_after(text, "GENERATOR;max_p_constr;P;   1;"), (std::vector<std::string>{"50.00000000000000000", "NaN"}));
  // The area has no name, so that field stays empty between the semicolons and the area is told by
  // its number, counted from one.
  EXPECT_NE(text.find("\n\nAREA;load;;   1;\n"), std::string::npos);
  EXPECT_EQ(text.find("min_q_penalty"), std::string::npos);
  EXPECT_EQ(text.find("min_flow"), std::string::npos);
  const std::size_t penalty = text.find("\n\nRESERVOIR;penalty;Lake;\n");
  ASSERT_NE(penalty, std::string::npos);
  const std::size_t end_penalty = text.find("\n\nEND_PENALTY;;Lake;\n");
  EXPECT_GT(end_penalty, penalty);
  EXPECT_EQ(values_after(text, "END_PENALTY;;Lake;"), (std::vector<std::string>{"7.00000000000000000"}));
}

TEST_F(SeriesFiles, AReservoirWithoutHeadEndsTheReservoirSections) {
  ObjectRecord* second = reservoir("Second");
  // Second gets a storage but no head, which is what ends the reservoir sections.
  static_cast<tarq_reservoir*>(second->object)->storage = hourly({1, 1, 1}, 101);
  ObjectRecord* third = reservoir("Third");
  auto& r3 = *static_cast<tarq_reservoir*>(third->object);
  // Third is given storage, head and water value, so its absence from the file can only come from
  // its place after Second.
  r3.storage = hourly({1, 1, 1}, 101);
  r3.head = hourly({1, 1, 1}, 102);
  r3.water_value_local_result = hourly({1, 1, 1});
  const std::string text = save_series();
  EXPECT_EQ(text.find("Second"), std::string::npos);
  EXPECT_EQ(text.find("RESERVOIR;volume;Third;"), std::string::npos);
}

TEST_F(SeriesFiles, ScenarioOneFillsRowOneOfTheTotals) {
  // The scenario number counts from one here, while the rows of a series count from zero: scenario
  // 2 is row 1.
  TARQ_get_scenario(&sys, 2);
  p().production = hourly({{20, 30}, {5, 6}}, 104);
  // The totals are kept by the caller: the section writer adds the plants' production and
  // consumption into these two series, which have one row per scenario.
  auto production = TARQ_result_work_series(&sys, 2, 104, true);
  auto consumption = TARQ_result_work_series(&sys, 2, 104, true);
  std::FILE* sink = std::fopen("sink.txt", "w");
  // The 1 selects the second scenario. The steps run from 0 up to 2, and the sections themselves
  // go to a file that the test does not read.
  const SectionOutput out{&sys, sink, ";", false, 0, 2, 1, false};
  TARQ_write_plant_result_sections(out, *production, *consumption);
  std::fclose(sink);
  // Row 0 must stay at zero although P produces 20 in scenario 0: a run for one scenario may fill
  // that scenario's row and no other.
  EXPECT_EQ(production->get_value(0, 0), 0.0);
  EXPECT_EQ(production->get_value(0, 1), 5.0);
  EXPECT_EQ(production->get_value(1, 1), 6.0);
}

// Ownership scaling shows the whole plant's production; the stored results
// stay as they are, and an ownership of 0 writes them unscaled.
TEST_F(SeriesFiles, OwnershipScalingWritesFromCopies) {
  sys.settings->ownership_scaling = 1;
  struct Case {
    double ownership;
    std::vector<std::string> written;
  };
  // Production is divided by the owned share: at 50 percent, 20 becomes 40 and 30 becomes 60. A
  // share of 0 would divide by zero, so the values 20 and 30 are written as they are.
  for (const Case& c : {Case{50.0, {"40.00000000000000000", "60.00000000000000000"}},
                        Case{0.0, {"20.00000000000000000", "30.00000000000000000"}}}) {
    p().ownership = c.ownership;
    const std::string text = save_series();
    EXPECT_EQ(values_after(text, "PLANT;production;P;"), c.written) << c.ownership;
    EXPECT_EQ(values_after(text, "GENERATOR;production;P;   1;"), c.written) << c.ownership;
    // Checked after each save: if the scaling changed the stored series, the next save would scale
    // it again.
    EXPECT_EQ(unit().production->get_value(0, 0), 20.0);
    EXPECT_EQ(unit().production->get_value(1, 0), 30.0);
  }
}

TEST_F(SeriesFiles, SimulatedResultTimesAreWrittenFromCopies) {
  sys.sim_results_present = 1;
  // One flag per scenario; with it set, the scenario counts as simulated.
  sys.sim_scenarios_simulated.assign(sys.scenarios.size(), 1);
  // The single value 2 is the length of a result step in hours, so the second point moves from
  // 01:00 to 02:00 in the file.
  sys.sim_output_time_resolution = hourly({2});
  const std::string text = save_series();
  // A result-step series without a time unit leaves the model's.
  EXPECT_NE(text.find("NOK/MWH;     2;\n#            Time;      f(t);\n20240101000000000;100000000000000000000."
                      "00000000000000000;\n20240101020000000;"),
            std::string::npos);
  // The stored series must keep their hourly offsets, since the shift belongs to the written copy
  // alone. A shift made in place would add up from one save to the next.
  EXPECT_EQ(gate().discharge->offset(1), 1);
  EXPECT_EQ(unit().production->offset(1), 1);
  EXPECT_EQ(p().eff_head->offset(1), 1);
  EXPECT_NE(file_text("res.ser").find("\n\nGATE;discharge;G;\n#Id;Number;Start_Time;Time_unit;Period;Data_type;Y_unit;"
                                      "Pts;\n     0;     0;20240101000000000;HOUR;     0;    -1;M3/S;     2;\n#      "
                                      "      Time;      f(t);\n20240101000000000;25.00000000000000000;\n"
                                      "20240101020000000;36.50000000000000000;\n"),
            std::string::npos);
}

TEST_F(SeriesFiles, XmlFileNamesAndSections) {
  sys.settings->use_xml_system_name = 1;
  sys.settings->model_name_suffix = "North";
  EXPECT_EQ(TARQ_result_series_file_name(&sys, "res", kSeriesXmlForm), "res_North.xml");
  // The suffix goes before the first dot, not the last, so "res.out.xml" keeps its whole ending.
  // The text form below takes no suffix, although the setting is on.
  EXPECT_EQ(TARQ_result_series_file_name(&sys, "res.out.xml", kSeriesXmlForm), "res_North.out.xml");
  EXPECT_EQ(TARQ_result_series_file_name(&sys, "res", kSeriesTextForm), "res.ser");
  ASSERT_EQ(run(1032, {"res"}), 0);
  const std::string xml = file_text("res_North.xml");
  EXPECT_EQ(xml.find("OBJECTIVE"), std::string::npos);
  // These quantities have sections in the XML form alone; the list of text headers at the top of
  // the tests has none of them.
  for (const char* keyword : {"rot_reserve_up", "rot_reserve_down", "total_reserve", "incr_cost_MWH", "gross_head"}) {
    EXPECT_NE(xml.find(std::string("<Keyword>\n") + keyword + "\n</Keyword>"), std::string::npos) << keyword;
  }
  // The closing tag and its line break are 7 characters, so this checks that the file was written
  // to its end.
  EXPECT_EQ(xml.substr(xml.size() - 7), "</TXY>\n");
  // A second name is a word the command does not read: refused with a
  // warning, and no file is written.
  ASSERT_EQ(run(1032, {"a.xml", "b.xml"}), 3);
  EXPECT_FALSE(std::filesystem::exists("a_North.xml"));
  EXPECT_FALSE(std::filesystem::exists("b_North.xml"));
}

TEST_F(SeriesFiles, SimulationSeriesFilesWriteTheSimulatedSeries) {
  sys.sim_results_present = 1;
  sys.sim_scenarios_simulated.assign(sys.scenarios.size(), 1);
  // The simulated values differ from the optimised ones, 21 against 20 and so on, so a writer that
  // took the wrong series would be noticed.
  unit().sim_production = hourly({21, 31}, 104);
  unit().sim_discharge = hourly({26, 37}, 108);
  lake().sim_storage = hourly({5, 4.4, 4.1}, 101);
  lake().sim_head = hourly({95, 94, 93}, 102);
  gate().sim_discharge = hourly({24, 35}, 108);
  ASSERT_EQ(run(1087, {"sim"}), 0);
  const std::string text = file_text("sim.ser");
  // Unlike the file of the optimised results, this one starts without the introductory lines. It
  // also has no PLANT, CASE or OBJECTIVE sections, as the list below shows.
  EXPECT_EQ(text.find("This file"), std::string::npos);
  EXPECT_EQ(headers(text), (std::vector<std::string>{"RESERVOIR;volume;Lake;", "RESERVOIR;head;Lake;",
                                                     "RESERVOIR;incr_cost;Lake;", "GATE;discharge;G;",
                                                     "GENERATOR;production;P;   1;", "GENERATOR;discharge;P;   1;"}));
  EXPECT_EQ(values_after(text, "GENERATOR;production;P;   1;"),
            (std::vector<std::string>{"21.00000000000000000", "31.00000000000000000"}));
  // 4.1 has no exact binary form, and at 17 decimals the stored number shows as
  // 4.09999999999999964.
  EXPECT_EQ(values_after(text, "RESERVOIR;volume;Lake;")[2], "4.09999999999999964");

  // Creek-intake inflows only after a simulation that printed them.
  ObjectRecord* intake = TARQ_creek_intake_create(sys, "Creek");
  static_cast<tarq_creek_intake*>(intake->object)->sim_inflow = hourly({3, 3}, 108);
  // The intake has an inflow series already, so its absence from this first file is due to the
  // setting that is switched on afterwards.
  ASSERT_EQ(run(1089, {"simx"}), 0);
  EXPECT_EQ(file_text("simx.xml").find("CREEK INTAKE"), std::string::npos);
  sys.settings->print_sim_inflow = 1;
  ASSERT_EQ(run(1089, {"simx"}), 0);
  const std::string xml = file_text("simx.xml");
  EXPECT_NE(xml.find("<Object>\nCREEK INTAKE\n</Object>"), std::string::npos);
  EXPECT_NE(xml.find("yval=\"21.00000000000000000\""), std::string::npos);
}

// Without a name the simulated series go to standard output, as "save
// series" does with the optimised ones.
TEST_F(SeriesFiles, SimulationSeriesWithoutANameGoToStandardOutput) {
  sys.sim_results_present = 1;
  sys.sim_scenarios_simulated.assign(sys.scenarios.size(), 1);
  unit().sim_production = hourly({21, 31}, 104);
  unit().sim_discharge = hourly({26, 37}, 108);
  lake().sim_storage = hourly({5, 4.4, 4.1}, 101);
  {
    // The redirection lasts for this block, so that the file is complete and standard output is
    // back in place before the text is read. The flush inside it pushes buffered output into the
    // file first.
    tarq_test::ScopedStreamRedirect console(stdout, "console.txt", "w");
    ASSERT_TRUE(console.ok());
    ASSERT_EQ(run(1087, {}), 0);
    std::fflush(stdout);
  }
  const std::string text = file_text("console.txt");
  EXPECT_NE(text.find("GENERATOR;production;P;   1;"), std::string::npos);
  EXPECT_EQ(values_after(text, "GENERATOR;production;P;   1;"),
            (std::vector<std::string>{"21.00000000000000000", "31.00000000000000000"}));
}

TEST_F(SeriesFiles, AFileThatCannotBeOpenedGivesItsMessageAndTheCommandsStatus) {
  // The simulated state has to be present, or command 1087 would not get as far as opening its
  // file.
  sys.sim_results_present = 1;
  sys.sim_scenarios_simulated.assign(sys.scenarios.size(), 1);
  // The directory "missing" does not exist, so opening fails. The direct call and the two commands
  // must report the same status, 4.
  EXPECT_EQ(TARQ_write_result_series_file(&sys, "missing/res", 3, ";", kSeriesTextForm, 0, 0, 0, false), 4);
  EXPECT_EQ(run(1086, {"missing/plan"}), 4);
  EXPECT_EQ(run(1087, {"missing/sim"}), 4);
  // The names in the messages are the completed ones, with their endings, and not the words that
  // were given.
  EXPECT_EQ(printed(3460), (std::vector<std::string>{"File missing/res.ser is locked for read and write file access.\n",
                                                     "File missing/plan.ascii is locked for read and write file access.\n",
                                                     "File missing/sim.ser is locked for read and write file access.\n"}));
}

TEST_F(SeriesFiles, TheScheduleFileNamesAndSections) {
  // Three ways to name the file: no word gives a fixed default, a word with an ending is used as
  // it stands, and a bare word gets ".ascii".
  ASSERT_EQ(run(1086), 0);
  EXPECT_TRUE(std::filesystem::exists("optres_for_tarqsim.ascii"));
  ASSERT_EQ(run(1086, {"plan.txt"}), 0);
  EXPECT_TRUE(std::filesystem::exists("plan.txt"));
  ASSERT_EQ(run(1086, {"plan"}), 0);
  const std::string text = file_text("plan.ascii");
  // The schedule flag is 1 in both steps and is written once, at its first point; the discharge
  // below changes and has a line for both steps.
  EXPECT_EQ(text.rfind(
                "\n\nGATE\tschedule_flag\tG\t\n#Id;Number;Start_Time;Time_unit;Period;Data_type;Y_unit;Pts;\n     0\t     0\t"
            "20240101000000000\tHOUR\t     0\t    -1\tNo_unit\t     2\t\n#            Time;      f(t);\n"
                "20240101000000000\t1\t\n\n\nGATE\tschedule\tG\t\n",
                0),
            0u);
  EXPECT_NE(text.find("20240101000000000\t25.00000000000000000\t\n20240101010000000\t36.50000000000000000\t\n\n\n"
                      "GENERATOR\tschedule\tP\t1\t\n"),
            std::string::npos);
  EXPECT_NE(text.find("20240101010000000\t30.00000000000000000\t\n"), std::string::npos);

  // Option 238 replays the generators by discharge instead of production.
  ASSERT_EQ(run(1086, {"plan"}, {238}), 0);
  EXPECT_NE(file_text("plan.ascii").find("\n\nGENERATOR\tdischarge_schedule\tP\t1\t\n"), std::string::npos);

  sys.old_gate_format = 1;
  ASSERT_EQ(run(1086, {"plan"}), 0);
  const std::string old_form = file_text("plan.ascii");
  // The older gate form has one more line with a 1 between the header and the column titles, for
  // the flag and for the schedule.
  EXPECT_NE(old_form.find("\n\nGATE\tschedule_flag\tG\t\n1\n#Id"), std::string::npos);
  EXPECT_NE(old_form.find("\n\nGATE\tschedule\tG\t\n1\n#Id"), std::string::npos);
}

// Which gates and pumps get which sections.
TEST_F(SeriesFiles, TheScheduleFileChoosesGatesAndPumpSections) {
  struct GateCase {
    const char* name;
    int special_type;
    bool deltameter;
    bool written;
  };
  // Spill shows that special type 1 keeps a gate out, Delta that discharge functions do so for
  // type 0. Bypass has discharge functions as well, but its type 2 puts it back in.
  for (const GateCase& c : {GateCase{"Spill", 1, false, false}, GateCase{"Delta", 0, true, false},
                            GateCase{"Bypass", 2, true, true}}) {
    ObjectRecord* record = TARQ_gate_create(sys, c.name);
    auto& g = *static_cast<tarq_gate*>(record->object);
    g.special_type = c.special_type;
    g.discharge = hourly({1, 2}, 108);
    if (c.deltameter) {
      // The presence of a discharge function is what matters here; its points are just a valid
      // curve.
      g.function_set->discharge_functions = std::make_unique<XYN>();
      g.function_set->discharge_functions->add(
          std::make_unique<XY>(std::vector<double>{0, 1}, std::vector<double>{0, 10}, 135, 108, 90.0));
    }
  }
  tarq_pump& single = pump(plant_record_, "Single");
  single.turb_eff_curves = std::make_unique<XYN>();
  // A curve with a single point leaves the pump no choice of load, so on or off describes it fully
  // and it is written as a commitment.
  single.turb_eff_curves->add(std::make_unique<XY>(std::vector<double>{10}, std::vector<double>{80}, 108, 103, 50.0));
  single.committed_work = hourly({1, 0});
  tarq_pump& variable = pump(plant_record_, "Variable");
  // This pump has no single-point curve and is written by its consumption instead. It was added
  // second, so its header carries the number 2.
  variable.consumption = hourly({3, 4}, 104);
  ASSERT_EQ(run(1086, {"plan"}), 0);
  const std::string text = file_text("plan.ascii");
  for (const char* name : {"Spill", "Delta", "Bypass"}) {
    const bool written = std::string(name) == "Bypass";
    EXPECT_EQ(text.find(std::string("GATE\tschedule\t") + name + "\t\n") != std::string::npos, written) << name;
  }
  EXPECT_NE(text.find("\n\nPUMP\tcommitted\tP\t1\t\n"), std::string::npos);
  EXPECT_NE(text.find("\n\nPUMP\tconsumption_schedule\tP\t2\t\n"), std::string::npos);
  // Discharge schedules replay every pump by its upflow.
  single.upflow = hourly({12, 0}, 108);
  variable.upflow = hourly({7, 8}, 108);
  ASSERT_EQ(run(1086, {"flows"}, {238}), 0);
  const std::string flows = file_text("flows.ascii");
  EXPECT_NE(flows.find("\n\nPUMP\tupflow_schedule\tP\t1\t\n"), std::string::npos);
  EXPECT_NE(flows.find("\n\nPUMP\tupflow_schedule\tP\t2\t\n"), std::string::npos);
  // Both pumps still have the series that gave these sections in the first file, so their absence
  // shows that the upflow replaces them.
  EXPECT_EQ(flows.find("consumption_schedule"), std::string::npos);
  EXPECT_EQ(flows.find("committed"), std::string::npos);
}

// With one scenario and with two, production or discharge schedules.
TEST_F(SeriesFiles, TheScheduleFileReadsBackAsTheSchedules) {
  for (const auto& [scenarios, m3s] : {std::pair{1, false}, std::pair{1, true}, std::pair{2, false}}) {
    TARQ_get_scenario(&sys, scenarios);
    ASSERT_EQ(run(1086, {"plan"}, m3s ? std::vector<int32_t>{238} : std::vector<int32_t>{}), 0);
    const char* const written = scenarios == 1 ? "plan.ascii" : "plan_0001.ascii";  // scenario 1's
    // The inputs are cleared before reading, so whatever is found afterwards came from the file
    // and not from the pass before.
    gate().function_set->schedule.reset();
    gate().function_set->schedule_flag.reset();
    unit().production_schedule.reset();
    unit().discharge_schedule.reset();
    int errors = 0;
    int warnings = 0;
    EXPECT_EQ(TARQ_read_model_file(&sys, written, errors, warnings), 0);
    // Reading reports problems by messages as well as by its status, so this one is checked to
    // have stayed silent too.
    EXPECT_TRUE(printed(1218).empty());
    ASSERT_TRUE(gate().function_set->schedule);
    EXPECT_EQ(gate().function_set->schedule->get_value(0, 0), 25.0);
    EXPECT_EQ(gate().function_set->schedule->get_value(1, 0), 36.5);
    ASSERT_TRUE(gate().function_set->schedule_flag);
    EXPECT_EQ(gate().function_set->schedule_flag->get_value(0, 0), 1.0);
    // The file sets one of the two generator schedules, depending on the option; the pass tells
    // which one must be filled.
    const TimeSeries* schedule = m3s ? unit().discharge_schedule.get() : unit().production_schedule.get();
    ASSERT_TRUE(schedule) << scenarios << m3s;
    EXPECT_EQ(schedule->get_value(0, 0), m3s ? 25.0 : 20.0);
    EXPECT_EQ(schedule->get_value(1, 0), m3s ? 36.5 : 30.0);
  }
}

}  // namespace series_files_test

namespace series_files_test {

// The range and compression reach every section; a range past the horizon
// is cut to it.
TEST_F(SeriesFiles, TheRangeOfStepsIsKeptWithinTheHorizon) {
  // The range runs from step 1 up to 99 and is cut to the two steps there are, leaving the second:
  // 36.5 for the gate and 30 for the balance.
  ASSERT_EQ(TARQ_write_result_series_file(&sys, "one", 3, ";", kSeriesTextForm, 1, 99, 0, false), 0);
  const std::string text = file_text("one.ser");
  EXPECT_EQ(values_after(text, "GATE;discharge;G;"), (std::vector<std::string>{"36.50000000000000000"}));
  EXPECT_EQ(values_after(text, "CASE;balance;   3;"), (std::vector<std::string>{"30.00000000000000000"}));
  // A start past the end is not an error in a direct call: the file is written and its sections
  // have headers but no points. The save command refuses such a range before it gets here.
  ASSERT_EQ(TARQ_write_result_series_file(&sys, "none", 3, ";", kSeriesTextForm, 5, 2, 0, false), 0);
  EXPECT_EQ(values_after(file_text("none.ser"), "GATE;discharge;G;"), std::vector<std::string>{});
}

// The text form writes the operation cost after the plant's penalty
// sections, the XML form before them; a penalty whose constraint is given
// but switched on by neither flag has no section.
TEST_F(SeriesFiles, PlantPenaltySectionsAndTheirOrder) {
  // The minimum production has a constraint, a penalty and its settings flag. The maximum
  // discharge has the first two but no flag, which is the case without a section.
  p().min_p_constr = hourly({5, 5}, 104);
  p().min_p_penalty = hourly({0, 1}, 104);
  p().max_q_constr = hourly({50, 50}, 108);
  p().max_q_penalty = hourly({0, 0}, 108);
  sys.settings->plant_min_p_penalty_flag = 1;
  const std::vector<std::string> text = headers(save_series());
  // Gives the place of a header in the file. One that is not there gets the place past the last,
  // so the comparison below fails if the minimum penalty is not written.
  const auto at = [&](const std::string& header) { return std::find(text.begin(), text.end(), header) - text.begin(); };
  EXPECT_LT(at("PLANT;min_p_penalty;P;"), at("PLANT;operation_cost;P;"));
  EXPECT_EQ(std::count(text.begin(), text.end(), "PLANT;max_q_penalty;P;"), 0);
  ASSERT_EQ(run(1032, {"res"}), 0);
  const std::string xml = file_text("res.xml");
  EXPECT_LT(xml.find("<Keyword>\noperation_cost\n"), xml.find("<Keyword>\nmin_p_penalty\n"));
  // Needed beside the comparison above, because a keyword that is not found gives npos, the
  // largest value, and would pass it.
  EXPECT_NE(xml.find("<Keyword>\nmin_p_penalty\n"), std::string::npos);
}

// The names of a restriction's penalty sections.
TEST_F(SeriesFiles, RestrictionPenaltySectionNames) {
  auto list = std::make_unique<NamedObjectList>();
  list->name = "P";
  list->type_code = HKW_PLANT;
  sys.named_object_lists.push_back(std::move(list));
  struct Case {
    int kind;
    int object_flag;
    int ramping_mode;
    const char* header;
  };
  // The object flag chooses between the general MULTI_OBJECT_DATA header and the type of the
  // listed objects, here PLANT. For kind 262 the ramping mode chooses the keyword: 8, 9 and 10
  // give three different ones.
  const Case cases[] = {
      {254, 0, 0, "MULTI_OBJECT_DATA;sum_production_time_step_penalty_up;R0;"},
      {254, 1, 0, "PLANT;time_step_penalty_up;R1;"},
      {262, 1, 8, "PLANT;ramping_penalty_up;R2;"},
      {262, 1, 9, "PLANT;amplitude_ramping_penalty_up;R3;"},
      {262, 1, 10, "PLANT;nonseq_ramping_penalty_up;R4;"},
      {252, 1, 0, "PLANT;sum_production_time_period_penalty_up;R5;"},
  };
  int n = 0;
  for (const Case& c : cases) {
    auto item = std::make_unique<MultiObjectRestriction>();
    item->name = "R" + std::to_string(n++);
    item->kind = c.kind;
    item->object_flag = c.object_flag;
    // The restriction refers to its objects by the place of their list in the system, so the list
    // must have been added before.
    item->object_list = static_cast<int>(sys.named_object_lists.size()) - 1;
    item->ramping_mode = c.ramping_mode;
    item->penalty = std::make_unique<MultiObjectPenalty>();
    // Just the upward result is set, so no section for the downward penalty may appear, which the
    // last check confirms.
    item->penalty_up_result = hourly({0, 2});
    sys.multi_object_restrictions.push_back(std::move(item));
  }
  const std::string text = save_series();
  for (const Case& c : cases) EXPECT_NE(text.find(std::string("\n\n") + c.header + "\n"), std::string::npos) << c.header;
  EXPECT_EQ(text.find("_penalty_down"), std::string::npos);
}

// Energy markets go into the case totals and the balance; a reserve market
// is written under its type and left out of them.
TEST_F(SeriesFiles, MarketSectionsAndTheCaseBalance) {
  // Both markets get the same volumes, so if the reserve market were counted too, the case totals
  // would come out doubled.
  for (const auto& [name, kind, type] : {std::tuple{"Spot", 0, "ENERGY"}, std::tuple{"Fcr", 1, "FCR_N_UP"}}) {
    auto market = std::make_unique<TARQ_MULTI_MARKET>(name);
    market->market_kind = kind;
    market->market_type = type;
    market->sale = hourly({-5, -10}, 104);
    market->buy = hourly({1, 2}, 104);
    sys.markets.push_back(std::move(market));
  }
  auto areas = std::make_unique<NetworkAreaTable>();
  areas->loads.push_back(hourly({4, 4}, 104));
  sys.network_areas = std::move(areas);
  const std::string text = save_series();
  // The number is the market's place among all markets, counted from one, so the reserve market is
  // 2 although it is the first of its type.
  EXPECT_NE(text.find("\n\nAREA;sale;1;\n"), std::string::npos);
  EXPECT_NE(text.find("\n\nFCR_N_UP;buy;2;\n"), std::string::npos);
  // Sales are stored as negative numbers and are written so; the balance can therefore add them as
  // they are.
  EXPECT_EQ(values_after(text, "CASE;sale;"), (std::vector<std::string>{"-5.00000000000000000", "-10.00000000000000000"}));
  // 20 - 0 + 1 - 5 - 4 and 30 - 0 + 2 - 10 - 4.
  EXPECT_EQ(values_after(text, "CASE;balance;   3;"), (std::vector<std::string>{"12.00000000000000000", "18.00000000000000000"}));
  ASSERT_EQ(run(1032, {"res"}), 0);
  const std::string xml = file_text("res.xml");
  EXPECT_NE(xml.find("<Object>\nMULTI_MARKET\n</Object>\n<Name>\nFcr\n</Name>\n<Keyword>\nsale\n"), std::string::npos);
}

}  // namespace series_files_test

namespace series_files_test {

// A pump on a single-point curve reads its commitment back, a junction gate
// its schedule.
TEST_F(SeriesFiles, PumpCommitmentsAndJunctionGateSchedulesReadBack) {
  // Read into the system that already holds the fixture's model: the new plant and junction gate
  // are added beside Lake, G and P. The pump's curve has one point, which makes it a commitment
  // pump.
  TarqSetAsciiFileString(lib, R"(JUNCTION_GATE attributes JG
6 1 2 85.25 0
0.125 0.5
PLANT attributes PP
2 0 0 0 1 0 1
0 0 0 0 0
PUMP attributes PP 1
1 0 1 5.0 100 2 8
PUMP turb_eff_curves PP 1
0 0 50 1 M3/S %
10 80
)");
  int errors = 0;
  int warnings = 0;
  ASSERT_EQ(TARQ_read_ascii_model(&sys, nullptr, errors, warnings), 0) << messages();
  tarq_plant& pumping = plant_of(TARQ_find_object(&sys, "PP", HKW_PLANT));
  ASSERT_EQ(pumping.pumps.size(), 1u);
  tarq_pump& unit_pump = *pumping.pumps[0];
  // The result to be written is committed_work, while reading fills committed_in, so these two are
  // compared across the file.
  unit_pump.committed_work = hourly({1, 0});
  ObjectRecord* jg_record = TARQ_find_object(&sys, "JG", HKW_JUNCTION_GATE);
  ASSERT_NE(jg_record, nullptr);
  auto& jg = *static_cast<tarq_junction_gate*>(jg_record->object);
  jg.schedule = hourly({3, 4}, 108);
  ASSERT_EQ(run(1086, {"plan"}), 0);
  EXPECT_NE(file_text("plan.ascii").find("\n\nJUNCTION_GATE\tschedule\tJG\n"), std::string::npos);
  EXPECT_NE(file_text("plan.ascii").find("\n\nPUMP\tcommitted\tPP\t1\t\n"), std::string::npos);
  // Cleared so that the values checked below can only come from the file just written.
  unit_pump.committed_in.reset();
  jg.schedule.reset();
  EXPECT_EQ(TARQ_read_model_file(&sys, "plan.ascii", errors, warnings), 0) << messages();
  EXPECT_TRUE(printed(1218).empty());
  ASSERT_TRUE(unit_pump.committed_in);
  EXPECT_EQ(unit_pump.committed_in->get_value(0, 0), 1.0);
  EXPECT_EQ(unit_pump.committed_in->get_value(1, 0), 0.0);
  ASSERT_TRUE(jg.schedule);
  EXPECT_EQ(jg.schedule->get_value(1, 0), 4.0);
}

}  // namespace series_files_test

namespace series_files_test {

// With several scenarios every series command writes each scenario to a
// file of its own under the one name given, so that no scenario overwrites
// another.
TEST_F(SeriesFiles, EveryScenarioGetsItsOwnFile) {
  sys.sim_results_present = 1;  // for the simulator's writers
  TARQ_get_scenario(&sys, 2);
  sys.sim_scenarios_simulated.assign(sys.scenarios.size(), 1);
  // The second row differs from the first in every value, and the simulated rows differ from the
  // optimised ones, so a mix-up of scenarios or of sources gives a wrong number.
  gate().discharge = hourly({{25, 36.5}, {1, 2}}, 108);
  gate().sim_discharge = hourly({{24, 35}, {3, 4}}, 108);
  lake().sim_storage = hourly({5, 4.4, 4.1}, 101);
  lake().sim_head = hourly({95, 94, 93}, 102);
  struct Case {
    int32_t id;
    const char* name;
    const char* first;
    const char* second;
    std::vector<std::string> first_values;
    std::vector<std::string> second_values;
  };
  const std::vector<std::string> optimised_1{"25.00000000000000000", "36.50000000000000000"};
  const std::vector<std::string> optimised_2{"1.00000000000000000", "2.00000000000000000"};
  const Case cases[] = {
      {1025, "res", "res_0001.ser", "res_0002.ser", optimised_1, optimised_2},
      {1087, "sim", "sim_0001.ser", "sim_0002.ser", {"24.00000000000000000", "35.00000000000000000"},
       {"3.00000000000000000", "4.00000000000000000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(run(c.id, {c.name}), 0);
    EXPECT_EQ(values_after(file_text(c.first), "GATE;discharge;G;"), c.first_values);
    EXPECT_EQ(values_after(file_text(c.second), "GATE;discharge;G;"), c.second_values);
    // The plain name must not appear as a file of its own beside the numbered ones.
    EXPECT_FALSE(std::filesystem::exists(std::string(c.name) + ".ser"));
  }
  for (const auto& [id, first, second] : {std::tuple{1032, "resx_0001.xml", "resx_0002.xml"},
                                          std::tuple{1089, "resx_0001.xml", "resx_0002.xml"},
                                          std::tuple{1086, "resx_0001.ascii", "resx_0002.ascii"}}) {
    SCOPED_TRACE(id);
    // The first two commands share their file names, so files of the earlier one are removed;
    // otherwise they would pass for the result of the next.
    std::filesystem::remove(first);
    std::filesystem::remove(second);
    ASSERT_EQ(run(id, {"resx"}), 0);
    EXPECT_TRUE(std::filesystem::exists(first) && std::filesystem::exists(second));
  }
}

// "save xmlseries" and "save xmltarqsimseries" take an absolute file name,
// the word with a further '/', instead of printing to the console.
TEST_F(SeriesFiles, XmlSeriesTakeAnAbsoluteFileName) {
  sys.sim_results_present = 1;  // for the simulator's writers
  sys.sim_scenarios_simulated.assign(sys.scenarios.size(), 1);
  for (const int32_t id : {1032, 1089}) {
    SCOPED_TRACE(id);
    // An absolute path begins with '/', just as an option does; the further '/' in it is what
    // tells the two apart.
    const std::string path = (std::filesystem::current_path() / ("absolute_" + std::to_string(id) + ".xml")).string();
    ASSERT_EQ(run(id, {path}), 0);
    EXPECT_EQ(file_text(path).rfind("<?xml", 0), 0u);
  }
  // The XML root tag in the messages would mean that the path was taken for an option and the
  // series was printed instead.
  EXPECT_EQ(messages().find("<TXY>"), std::string::npos);
}

// Before any optimisation there is nothing to write: the commands of the
// optimised results are refused and write nothing.
TEST_F(SeriesFiles, SeriesCommandsBeforeAnOptimisationAreRefused) {
  // The series themselves are still in place, so the refusal depends on this flag and not on the
  // data.
  sys.results_valid = false;
  const std::pair<int32_t, const char*> commands[] = {
      {1025, "save series"}, {1032, "save xmlseries"}, {1086, "save optres_for_tarqsim"}};
  for (const auto& [id, name] : commands) {
    SCOPED_TRACE(name);
    EXPECT_EQ(run(id, {"early"}), 5);
    // The message carries the command's own name, so it differs from pass to pass and back()
    // cannot match one left by an earlier command.
    EXPECT_EQ(printed(3541).back(), std::string(name) + ": there are no results to write; run an optimisation first\n");
  }
  for (const char* file : {"early.ser", "early.xml", "early.ascii"}) EXPECT_FALSE(std::filesystem::exists(file));
}

// A disk that is full fails every series command with message 3460, its
// reason on the console.
TEST_F(SeriesFiles, AFullDiskFailsEverySeriesCommand) {
  sys.sim_results_present = 1;  // for the simulator's writers
  sys.sim_scenarios_simulated.assign(sys.scenarios.size(), 1);
  gate().sim_discharge = hourly({24, 35}, 108);
  const std::tuple<int32_t, const char*, const char*> cases[] = {
      {1025, "full", "full.ser"},      {1032, "fullx", "fullx.xml"},      {1086, "plan", "plan.ascii"},
      {1087, "simfull", "simfull.ser"}, {1089, "simfullx", "simfullx.xml"},
  };
  for (const auto& [id, word, file] : cases) {
    SCOPED_TRACE(file);
    // Opening /dev/full succeeds and writing to it fails with "No space left on device", so this
    // tests errors that come up after the file is open. The device is a Linux one.
    std::filesystem::create_symlink("/dev/full", file);
    // The same status and message as for a file that cannot be opened, so the caller need not tell
    // the two apart.
    EXPECT_EQ(run(id, {word}), 4);
    EXPECT_EQ(printed(3460).back(), std::string("File ") + file + " is locked for read and write file access.\n");
  }
  EXPECT_NE(messages().find("Reason: No space left on device\n"), std::string::npos);
}

// A value that rounds to zero is written as zero: no negative zero in the
// files.
TEST_F(SeriesFiles, NoNegativeZeroIsWritten) {
  // The first value is a true negative zero. The second is a small negative number that has
  // nothing but zeros in its 17 decimals, and printed directly both would begin with a minus sign.
  gate().discharge = hourly({-0.0, -1e-20}, 108);
  EXPECT_EQ(values_after(save_series(), "GATE;discharge;G;"),
            (std::vector<std::string>{"0.00000000000000000", "0.00000000000000000"}));
  ASSERT_EQ(run(1032, {"zero"}), 0);
  EXPECT_EQ(file_text("zero.xml").find("yval=\"-0.0"), std::string::npos);
}

}  // namespace series_files_test

namespace series_files_test {

// An input section of scenario 1 shows scenario 1's values, switched off by
// scenario 1's flags.
TEST_F(SeriesFiles, InputSectionsOfALaterScenario) {
  TARQ_get_scenario(&sys, 2);
  unit().max_p_constr = hourly({{50, 50}, {60, 70}}, 104);
  // In scenario 0 the limit is on in both steps, in scenario 1 in the second alone. Using the
  // wrong row for the flags or for the values would give 50 or a number in place of NaN.
  unit().max_p_constr_flag = hourly({{1, 1}, {0, 1}});
  // The range 0, 0 stands for the whole horizon, as both steps are written. The 1 before the last
  // argument is the scenario's row, and the file name counts it from one: second_0002.ser.
  ASSERT_EQ(TARQ_write_result_series_file(&sys, "second", 3, ";", kSeriesTextForm, 0, 0, 1, false), 0);
  EXPECT_EQ(values_after(file_text("second_0002.ser"), "GENERATOR;max_p_constr;P;   1;"),
            (std::vector<std::string>{"NaN", "70.00000000000000000"}));
}

}  // namespace series_files_test

namespace series_files_test {

// The sections of the system's other objects, with their indexes.
TEST_F(SeriesFiles, GroupContractTunnelAndRiverSections) {
  sys.reserve_groups.push_back(std::make_unique<tarq_reserve_group>("Rg"));
  // The reserve group's header shows its id plus one, 4 becoming 5, while the discharge group
  // shows 1 as the first of its list.
  sys.reserve_groups.back()->group_id = 4;
  sys.reserve_groups.back()->fcr_d_down_violation = hourly({0, 1}, 104);
  sys.discharge_groups.push_back(std::make_unique<tarq_discharge_group>("Dg"));
  sys.discharge_groups.back()->upper_slack_mm3 = hourly({0, 1}, 101);
  for (const char* name : {"C1", "C2"}) {
    sys.contracts.push_back(std::make_unique<tarq_contract>(name));
    sys.contracts.back()->trade = hourly({1, 2}, 104);
  }
  ObjectRecord* tunnel = TARQ_tunnel_create(sys, "T");
  static_cast<tarq_tunnel*>(tunnel->object)->flow = hourly({3, 3}, 108);
  sys.rivers.push_back(std::make_unique<tarq_river>("Rv"));
  // The river's number comes from this field in the same way: 0 is written as 1.
  sys.rivers.back()->index = 0;
  sys.rivers.back()->downstream_flow = hourly({4, 4}, 108);
  const std::vector<std::string> text = headers(save_series());
  for (const char* header : {"RESERVE_GROUP;fcr_d_down_violation;Rg;   5;", "DISCHARGE_GROUP;upper_slack_mm3;Dg;   1;",
                             "CONTRACT;volume;C2;", "CASE;volume;", "TUNNEL;flow;T;   1;",
                             "RIVER;downstream_flow;Rv;   1;"}) {
    // An exact count of one also catches a section that is written twice.
    EXPECT_EQ(std::count(text.begin(), text.end(), header), 1) << header;
  }
  // Every contract counted once in the case volume, and in the balance.
  EXPECT_EQ(values_after(save_series(), "CASE;volume;"), (std::vector<std::string>{"2.00000000000000000", "4.00000000000000000"}));
  // Both contracts add their trade to the production: 20 + 1 + 1 = 22 and 30 + 2 + 2 = 34.
  EXPECT_EQ(values_after(save_series(), "CASE;balance;   3;"), (std::vector<std::string>{"22.00000000000000000", "34.00000000000000000"}));
  ASSERT_EQ(run(1032, {"res"}), 0);
  const std::string xml = file_text("res.xml");
  // The XML form numbers contracts from zero, so C2, the second, has object number 1.
  EXPECT_NE(xml.find("<Name>\nC2\n</Name>\n<Keyword>\nvolume\n</Keyword>\n<ObjectNumber>\n1\n</ObjectNumber>"),
            std::string::npos);
}

}  // namespace series_files_test
