/*
 * Turns the attributes block into the plant's numbers, loss values and units. The two number lines
 * go into a PlantNumbers that starts from the plant's present values, and refusal tests it while
 * nothing has changed yet. Then the plant takes the numbers, its units are made or updated, and
 * the loss values are read. The order matters: the second line says how many loss values follow,
 * and the units take the water course that the plant has just been given. A refused block still
 * reads its loss values, so that the input moves past them.
 */
#include "formats/ascii/sections/ascii_plant_attributes.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/core.h>

#include "api/tarq_lib_system.h"
#include "core/tarq_sys.h"
#include "formats/ascii/reading/ascii_input.h"
#include "formats/ascii/reading/ascii_model_reader.h"
#include "formats/ascii/reading/ascii_number_syntax.h"
#include "formats/ascii/reading/ascii_section_support.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"

namespace {

// Loss values are separated by blanks and tabs only.
constexpr std::string_view kLossSeparators = " \t\n\r";

// The two lines of numbers at the head of the block. Fields missing on the
// first line keep the plant's values (the unit counts: the units it has);
// the loss counts are 0 when missing.
struct PlantNumbers {
  int id = 0;
  int water_course = 0;
  int type = 0;
  // Holds its place on the line: the fields are filled by position, so those after it depend on
  // it.
  int future_use = 0;
  int prod_area = 0;
  int num_gen = 0;
  int num_pump = 0;
  // Without the second line the block changes neither the units nor the loss values.
  bool has_second_line = false;
  int num_main_seg = 0;
  int num_penstock = 0;
  int time_delay = 0;
  double prod_factor = 0.0;
  double outlet_line = 0.0;
};

// The starting values decide what a short line means. The unit counts come from the plant, so a
// line that leaves them out agrees with the units it has; the loss counts are left at 0.
PlantNumbers numbers_of(const tarq_plant& plant) {
  PlantNumbers numbers;
  numbers.id = plant.id;
  numbers.water_course = plant.water_course;
  numbers.type = plant.type;
  numbers.num_gen = static_cast<int>(plant.generators.size());
  numbers.num_pump = static_cast<int>(plant.pumps.size());
  numbers.time_delay = plant.time_delay;
  numbers.prod_factor = plant.prod_factor;
  numbers.outlet_line = plant.outlet_line;
  return numbers;
}

// Null when the input ends before the first line.
std::optional<PlantNumbers> read_numbers(AsciiInput& input, const tarq_plant& plant) {
  const char* first = next_block_line(input);
  if (first == nullptr) return std::nullopt;
  PlantNumbers numbers = numbers_of(plant);
  // A first line "7 3" sets id and water_course, and the other five fields keep what numbers_of
  // gave them.
  scan_line_fields(first, {&numbers.id, &numbers.water_course, &numbers.type, &numbers.future_use,
                           &numbers.prod_area, &numbers.num_gen, &numbers.num_pump});
  const char* second = next_block_line(input);
  // A missing second line is no error; the caller sees it by has_second_line.
  if (second == nullptr) return numbers;
  numbers.has_second_line = true;
  scan_line_fields(second, {&numbers.num_main_seg, &numbers.num_penstock, &numbers.time_delay, &numbers.prod_factor,
                            &numbers.outlet_line});
  return numbers;
}

// Reads `count` loss values from the lines that follow, line after line;
// surplus values on the last line are dropped. Fewer when the input ends,
// or when a keyword line comes first: that line is given back for the
// dispatcher and the short list is reported, naming the count.
std::vector<double> read_loss_values(AsciiInput& input, const tarq_plant& plant, std::string_view field, int count,
                                     BlockResult& result) {
  std::vector<double> values;
  // A count of 0 takes no line from the input. With a count of 5, the lines "0.1 0.2 0.3" and "0.4
  // 0.5 0.6" give five values and drop 0.6, so the next list starts on a new line.
  while (static_cast<int>(values.size()) < count) {
    const char* line = input.next();
    // The end of the input gives a short list without a message.
    if (line == nullptr) break;
    if (TARQ_is_ascii_keyword_line(input.sys(), line)) {
      const std::string text = fmt::format(
          "Plant {:s}: {:s} {:d} asks for {:d} loss values; {:d} were read when the keyword line {:.60s} came.",
          plant.name, field, count, count, values.size(), without_line_end(line));
      input.unread();
      section_error(input.sys(), text, result);
      break;
    }
    for (std::string_view word : split_words(line, kLossSeparators)) {
      if (static_cast<int>(values.size()) == count) break;
      // An unreadable word counts as 0.0, so the values after it keep their places.
      values.push_back(read_leading_double(word).value_or(0.0));
    }
  }
  return values;
}

// ---- Refusals ----

std::optional<std::string> negative_count(const tarq_plant& plant, const PlantNumbers& numbers) {
  const struct {
    const char* field;
    int count;
  } counts[] = {{"Num_gen", numbers.num_gen},
                {"Num_pump", numbers.num_pump},
                {"Num_main_seg", numbers.num_main_seg},
                {"Num_penstock", numbers.num_penstock}};
  // The order of the table decides which field is named when several counts are negative.
  for (const auto& count : counts) {
    if (count.count < 0) {
      return fmt::format("Plant {:s}: {:s} {:d} is negative; the attributes block is not read.", plant.name,
                         count.field, count.count);
    }
  }
  return std::nullopt;
}

// A plant without units accepts the counts given, since the block will make them. A plant with two
// generators and no pump refuses a line that gives 2 and 1.
std::optional<std::string> differing_unit_count(const tarq_plant& plant, const PlantNumbers& numbers) {
  const int generators = static_cast<int>(plant.generators.size());
  const int pumps = static_cast<int>(plant.pumps.size());
  if (generators + pumps == 0 || (numbers.num_gen == generators && numbers.num_pump == pumps)) return std::nullopt;
  return fmt::format("Plant {:s}: the attributes block gives {:d} generators and {:d} pumps, the plant has {:d} and "
                     "{:d}; the block is not read.",
                     plant.name, numbers.num_gen, numbers.num_pump, generators, pumps);
}

// For a plant North, kind G and number 2 this gives North_G2. The test for taken names and the
// making of units both use it, so they cannot disagree about a name.
std::string unit_name(const tarq_plant& plant, char kind, int number) {
  return fmt::format("{:s}_{:c}{:d}", plant.name, kind, number);
}

// A plant without units makes them; a name already in use refuses the block.
std::optional<std::string> taken_unit_name(tarq_sys* sys, const tarq_plant& plant, const PlantNumbers& numbers) {
  // A plant that has units makes no new ones, so there is no name to test.
  if (!plant.generators.empty() || !plant.pumps.empty()) return std::nullopt;
  const struct {
    std::string_view type;
    char kind;
    int count;
  } units[] = {{"generator", 'G', numbers.num_gen}, {"pump", 'P', numbers.num_pump}};
  for (const auto& unit : units) {
    for (int i = 1; i <= unit.count; ++i) {
      const std::string name = unit_name(plant, unit.kind, i);
      if (sys->lib_system->FindObject(unit.type, name) != nullptr) {
        return fmt::format("Plant {:s}: {:s} {:s} exists already; the attributes block is not read.", plant.name,
                           unit.type, name);
      }
    }
  }
  return std::nullopt;
}

// Negative counts are tested first, so that -1 generators is reported as negative and not as
// differing from the plant's units.
std::optional<std::string> refusal(tarq_sys* sys, const tarq_plant& plant, const PlantNumbers& numbers) {
  if (std::optional<std::string> text = negative_count(plant, numbers)) return text;
  if (std::optional<std::string> text = differing_unit_count(plant, numbers)) return text;
  return taken_unit_name(sys, plant, numbers);
}

// ---- Units ----

// Makes `count` units of the type, each connected from the plant, which
// numbers them in that order.
void make_units(tarq_sys* sys, tarq_plant& plant, std::string_view type, char kind, int count) {
  tarq_lib_system& lib = *sys->lib_system;
  for (int i = 1; i <= count; ++i) {
    const std::string name = unit_name(plant, kind, i);
    // A unit that cannot be created ends the run; those made before it stay connected to the
    // plant.
    if (!lib.CreateObject(type, name)) return;
    connect_and_apply(sys, &plant, lib.FindObject(type, name));
  }
}

// Units that exist keep their place; they take the plant's water course.
void update_units(tarq_plant& plant) {
  // Needs apply_numbers to have run, because the water course is copied from the plant.
  for (tarq_generator* generator : plant.generators) generator->water_course = plant.water_course;
  for (tarq_pump* pump : plant.pumps) pump->water_course = plant.water_course;
}

void apply_numbers(tarq_plant& plant, const PlantNumbers& numbers) {
  plant.id = numbers.id;
  plant.water_course = numbers.water_course;
  plant.type = numbers.type;
  plant.prod_area.reset();
  // The three fields below take part in the second line; without it the plant keeps its delay,
  // production factor and outlet line.
  if (!numbers.has_second_line) return;
  plant.time_delay = numbers.time_delay;
  plant.prod_factor = numbers.prod_factor;
  plant.outlet_line = numbers.outlet_line;
}

}  // namespace

BlockResult TARQ_read_plant_attributes(AsciiInput& input, tarq_plant& plant) {
  BlockResult result;
  tarq_sys* sys = input.sys();
  const std::optional<PlantNumbers> numbers = read_numbers(input, plant);
  // An input that ends here gives an empty result: no change, no error counted.
  if (!numbers) return result;
  if (const std::optional<std::string> text = refusal(sys, plant, *numbers)) {
    section_error(sys, *text, result);
    // These two calls are made to move the input past the loss lines, and their values are
    // dropped. The refusal may come from a negative loss count, which is taken as no values. A
    // list cut short by a keyword line counts its own error as well.
    read_loss_values(input, plant, "Num_main_seg", std::max(numbers->num_main_seg, 0), result);
    read_loss_values(input, plant, "Num_penstock", std::max(numbers->num_penstock, 0), result);
    return result;
  }
  apply_numbers(plant, *numbers);
  // With the first line alone, a plant without units stays without them, whatever counts that line
  // gave.
  if (!numbers->has_second_line) return result;
  // Both kinds are tested once, before the first unit is made. A second test between the two calls
  // would find the new generators and leave the pumps out.
  if (plant.generators.empty() && plant.pumps.empty()) {
    make_units(sys, plant, "generator", 'G', numbers->num_gen);
    make_units(sys, plant, "pump", 'P', numbers->num_pump);
  } else {
    update_units(plant);
  }
  // The main values stand before the penstock values in the input, so the two reads cannot change
  // places. Each list replaces the former one, and a count of 0 empties it.
  plant.main_loss = read_loss_values(input, plant, "Num_main_seg", numbers->num_main_seg, result);
  plant.penstock_loss = read_loss_values(input, plant, "Num_penstock", numbers->num_penstock, result);
  return result;
}
