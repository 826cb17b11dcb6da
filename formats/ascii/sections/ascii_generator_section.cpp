/*
 * Fills the generators, needle combinations and pumps of a plant from one data block at a time.
 * Each entry point finds the plant behind the record, picks the unit by its number and chooses a
 * reader by data code. Generator readers share a GeneratorBlock and add to its result, while the
 * pump and needle paths work on a local result. The plant must already list its units, and a
 * generator's Pelton attributes line must be taken before its needle combinations can be filled,
 * since that line makes them.
 */
#include "formats/ascii/sections/ascii_generator_section.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "api/tarq_lib_system.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "core/values/not_given.h"
#include "formats/ascii/reading/ascii_input.h"
#include "formats/ascii/reading/ascii_number_syntax.h"
#include "formats/ascii/reading/ascii_section_support.h"
#include "formats/ascii/sections/ascii_generator_schedule.h"
#include "formats/ascii/sections/ascii_unit_groups.h"
#include "records/generator/generator.h"
#include "records/needle/needle_combination.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"

namespace {

// A type word of these characters is a type number.
constexpr std::string_view kTypeNumberCharacters = "01234567890+-";
// Pump limits taken when the line gives none.
constexpr double kPumpDefaultMinProd = 0.0;
constexpr double kPumpDefaultMaxProd = 1000.0;

// The unit `number` (from 1) of the list; null when there is none.
template <typename Unit>
Unit* unit_of(const std::vector<Unit*>& units, int number) {
  // Numbers count from 1 and the list from 0: with three units, 3 gives index 2, while 0, -1 and 4
  // give null.
  if (number < 1 || number > static_cast<int>(units.size())) return nullptr;
  return units[static_cast<std::size_t>(number - 1)];
}

// Gives null both for a record without an object and for an object of another kind; the section
// readers then return without a message.
tarq_plant* plant_of(ObjectRecord& record) { return dynamic_cast<tarq_plant*>(record.object); }

// Unit `number` of the plant's list; message `invalid` (3426 or 3427), one
// error, and null when the plant has no such unit.
template <typename Unit>
Unit* numbered_unit(tarq_sys* sys, const std::vector<Unit*>& units, int invalid, const ObjectRecord& record,
                    int number, BlockResult& result) {
  Unit* unit = unit_of(units, number);
  if (unit == nullptr) count_message(result, TARQ_mess_print_mess(sys, invalid, record.name, number), true);
  return unit;
}

// Message 1218 for the object kind, the object's name (its plant's when it
// has none) and the data code.
void unknown_data_code(tarq_sys* sys, const char* kind, const std::string& name, const ObjectRecord& record,
                       std::string_view code, BlockResult& result) {
  section_unknown_data(sys, kind, name.empty() ? std::string_view(record.name) : std::string_view(name), code, result);
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  // The four-iterator form also compares lengths, so "pelt" does not match "pelton". The casts are
  // needed because std::tolower is undefined for negative char values.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// ---- Generator attributes ----

struct GeneratorBlock {
  AsciiInput& input;
  tarq_plant& plant;
  tarq_generator& generator;
  // Place in the plant's list, counted from 1; it is stored as the generator's gen_number.
  int number;
  // Starts empty, collects what the readers count, and is what TARQ_read_generator_section
  // returns.
  BlockResult result;

  tarq_sys* sys() const { return input.sys(); }
};

// The unit's place in its plant, set once the attributes line was taken.
void place_in_plant(GeneratorBlock& block) {
  tarq_generator& generator = block.generator;
  generator.gen_number = block.number;
  generator.water_course = block.plant.water_course;
  generator.plant_number = block.plant.plant_number;
}

// Takes "Id Type Penstock P_nom P_min P_max Start_cost", with the type given as a number or left
// out.
void read_numeric_type(GeneratorBlock& block, std::span<const std::string_view> words) {
  tarq_generator& generator = block.generator;
  // These four start from the generator's present values, so a short line leaves them as they
  // were. The limits and the start cost start from 0, so a short line resets them.
  int id = generator.id;
  int type = generator.type;
  int penstock = generator.penstock;
  double p_nom = generator.p_nom;
  double p_min = 0.0;
  double p_max = 0.0;
  double start_cost = 0.0;
  scan_word_fields(words, {&id, &type, &penstock, &p_nom, &p_min, &p_max, &start_cost});
  generator.id = id;
  generator.type = type;
  generator.penstock = penstock;
  generator.p_nom = p_nom;
  generator.p_min = p_min;
  // A maximum of 0, written or missing, means the nominal production: p_nom 120 without a p_max
  // gives 120.
  generator.p_max = p_max == 0.0 ? p_nom : p_max;
  generator.startcost_const = start_cost;
  place_in_plant(block);
}

// Generator "G1" and needle 2 give "G1_N2". The refusal test and the creation both use this name,
// so they must keep sharing this function.
std::string needle_comb_name(const tarq_generator& generator, int needle) {
  return fmt::format("{:s}_N{:d}", generator.name, needle);
}

// Why a Pelton line cannot be taken: a negative count, a count that differs
// from the needle combinations the generator has, or a name in use.
std::optional<std::string> pelton_refusal(GeneratorBlock& block, int count) {
  // Only reads the generator and the object list, so a refusal leaves both unchanged.
  const tarq_generator& generator = block.generator;
  const std::string where = fmt::format("Plant {:s}, generator {:d}", block.plant.name, block.number);
  if (count < 0) {
    return fmt::format("{:s}: No_needle_comb {:d} is negative; the attributes line is not read.", where, count);
  }
  const int present = static_cast<int>(generator.needle_combs.size());
  // Once combinations exist the count is fixed: with three present, a written 0 or 4 is refused. A
  // line without a count passes, because the caller starts count from the present number.
  if (present > 0 && count != present) {
    return fmt::format("{:s}: the attributes line gives {:d} needle combinations, the generator has {:d}; the line "
                       "is not read.",
                       where, count, present);
  }
  // Names are tested only when combinations are still to be made; otherwise the generator's own
  // would count as names in use. Testing all of them before the first is created keeps a clash on
  // the third from leaving two behind.
  for (int needle = 1; present == 0 && needle <= count; ++needle) {
    const std::string name = needle_comb_name(generator, needle);
    if (block.sys()->lib_system->FindObject("needle_combination", name) != nullptr) {
      return fmt::format("{:s}: needle_combination {:s} exists already; the line is not read.", where, name);
    }
  }
  return std::nullopt;
}

// Needle combinations m = 1 ... count, each numbered m and connected from
// the generator, which lists them in that order.
void make_needle_combs(GeneratorBlock& block, int count) {
  tarq_lib_system& lib = *block.sys()->lib_system;
  for (int needle = 1; needle <= count; ++needle) {
    const std::string name = needle_comb_name(block.generator, needle);
    // A failed creation ends the loop and keeps the combinations made so far; the caller then
    // takes the number from the generator's list.
    if (!lib.CreateObject("needle_combination", name)) return;
    auto* needle_comb = dynamic_cast<tarq_needle_comb*>(lib.FindObject("needle_combination", name));
    if (needle_comb == nullptr) return;
    // The id must agree with the place in the generator's list, because the NEEDLE_COMB section
    // finds a combination by that place.
    needle_comb->id = needle;
    connect_and_apply(block.sys(), &block.generator, needle_comb);
  }
}

// "Id pelton Penstock Start_cost No_needle_comb": a generator with needle
// combinations, made when it has none; one that has them keeps them.
void read_pelton_type(GeneratorBlock& block, std::span<const std::string_view> words) {
  tarq_generator& generator = block.generator;
  int id = generator.id;
  int penstock = generator.penstock;
  double start_cost = 0.0;
  int count = static_cast<int>(generator.needle_combs.size());
  // The second word is the type word, so the id is scanned alone and the other numbers from the
  // third word on. The caller comes here only when a second word exists, which keeps this subspan
  // in range.
  scan_word_fields(words.subspan(0, 1), {&id});
  if (words.size() > 2) scan_word_fields(words.subspan(2), {&penstock, &start_cost, &count});
  // The values are still in locals here, so a refused line changes nothing in the generator.
  if (const std::optional<std::string> text = pelton_refusal(block, count)) {
    section_error(block.sys(), *text, block.result);
    return;
  }
  generator.id = id;
  generator.type = kPeltonGeneratorType;
  generator.penstock = penstock;
  generator.startcost_const = start_cost;
  if (generator.needle_combs.empty()) make_needle_combs(block, count);
  // Taken from the list and not from the line, so it matches what the generator really holds.
  generator.num_needle_comb = static_cast<int>(generator.needle_combs.size());
  place_in_plant(block);
}

void read_generator_attributes(GeneratorBlock& block) {
  const char* line = next_block_line(block.input);
  if (line == nullptr) return;
  const std::vector<std::string_view> words = split_words(line, kBlankSeparators);
  // A missing type word becomes an empty view. It has no character outside the type-number set, so
  // such a line goes to the numeric reader and keeps the present type.
  const std::string_view type_word = words.size() > 1 ? words[1] : std::string_view();
  // "zones" is read exactly like "pelton", and the generator gets the Pelton type either way.
  if (equals_ignoring_case(type_word, "pelton") || equals_ignoring_case(type_word, "zones")) {
    read_pelton_type(block, words);
  } else if (type_word.find_first_not_of(kTypeNumberCharacters) == std::string_view::npos) {
    read_numeric_type(block, words);
  } else {
    // With an unknown type word only the id is taken; the other fields and the place in the plant
    // stay as they were.
    scan_word_fields(words, {&block.generator.id});
    // The type word is a view into the line without a terminating zero, so it is copied before it
    // is passed on as a C string.
    const std::string word(type_word);
    count_message(
        block.result,
        TARQ_mess_print_mess(block.sys(), kMessageInvalidGeneratorType, word.c_str(), block.plant.name.c_str()), true);
  }
}

void read_schedule(GeneratorBlock& block) {
  add_block_result(block.result, read_generator_schedule(block.input, block.generator));
}
void read_schedule_flag(GeneratorBlock& block) {
  add_block_result(block.result, read_generator_schedule_flag(block.input, block.generator));
}
void read_commit_group(GeneratorBlock& block) {
  add_block_result(block.result, read_unit_commit_group(block.input, block.generator));
}

// clang-format off
constexpr DataCodeRow<GeneratorBlock> kGeneratorCodes[] = {
    {"attributes",               read_generator_attributes},
    {"schedule",                 read_schedule},
    {"production_schedule",      read_schedule},
    {"schedule_flag",            read_schedule_flag},
    {"production_schedule_flag", read_schedule_flag},
    {"gen_commit_group",         read_commit_group},
};
// clang-format on

void dispatch_generator_code(GeneratorBlock& block, std::string_view code) {
  // The table is asked first, so "gen_commit_group", which shares the "gen_" prefix with the
  // reserve-group codes, reaches its own reader.
  if (read_data_code(kGeneratorCodes, code, block)) return;
  // A negative type means the code names no reserve group, and it then falls through to the
  // unknown-code message.
  if (const int type = reserve_group_code_type("gen_", code); type >= 0) {
    return add_block_result(block.result, read_unit_reserve_group(block.input, block.generator, type));
  }
  unknown_data_code(block.sys(), "Generator", block.generator.name, *block.plant.record, code, block.result);
}

// ---- Needle-combination attributes ----

void read_needle_comb_attributes(AsciiInput& input, tarq_needle_comb& needle_comb) {
  const char* line = next_block_line(input);
  if (line == nullptr) return;
  // The limits start from 0 and are reset by a short line, while id, type and p_nom are scanned
  // straight into the object and keep their values. A p_max of 0 becomes p_nom.
  double p_min = 0.0;
  double p_max = 0.0;
  scan_line_fields(line, {&needle_comb.id, &needle_comb.type, &needle_comb.p_nom, &p_min, &p_max});
  needle_comb.p_min = p_min;
  needle_comb.p_max = p_max == 0.0 ? needle_comb.p_nom : p_max;
}

// ---- Pump attributes ----

void pump_default(tarq_sys* sys, double& value, double replacement, const char* field) {
  // The comparison is with the exact not-given value, so a written 0 counts as given and gets no
  // message.
  if (value != kValueNotGiven) return;
  value = replacement;
  const std::string text = fmt::format("Pump's {:s} is not given in the ASCII file. It is set to be {:g} MW. The "
                                       "working point will be determined by turb_eff_curves.",
                                       field, replacement);
  TARQ_mess_print_mess(sys, kMessageDiagnosisWarningText, text.c_str());
}

// "Id Type Penstock Nom_prod Start_cost [Min_prod Max_prod]": limits that
// are missing get defaults (reported, not counted); signs are dropped.
void read_pump_attributes(AsciiInput& input, const tarq_plant& plant, tarq_pump& pump) {
  const char* line = next_block_line(input);
  if (line == nullptr) return;
  // A missing start cost becomes 0, whereas a missing id, type, penstock or nominal production
  // keeps the pump's present value.
  double start_cost = 0.0;
  double p_min = kValueNotGiven;
  double p_max = kValueNotGiven;
  scan_line_fields(line, {&pump.id, &pump.type, &pump.penstock, &pump.p_nom, &start_cost, &p_min, &p_max});
  pump.startcost_const = start_cost;
  // The defaults are set before the limits are stored, so the not-given value does not end up in
  // the pump. A line that stops after the start cost gives 0 and 1000 MW and two messages.
  pump_default(input.sys(), p_min, kPumpDefaultMinProd, "Min_prod");
  pump_default(input.sys(), p_max, kPumpDefaultMaxProd, "Max_prod");
  // A nominal production written as -40 is stored as 40.
  pump.p_nom = std::abs(pump.p_nom);
  pump.p_min = std::abs(p_min);
  pump.p_max = std::abs(p_max);
  pump.water_course = plant.water_course;
}

}  // namespace

BlockResult TARQ_read_generator_section(AsciiInput& input, ObjectRecord& record, std::string_view code, int number) {
  BlockResult result;
  tarq_plant* plant = plant_of(record);
  // The plant is tested first, so a record that is no plant returns an empty result without the
  // time-axis message.
  if (plant == nullptr || !section_has_time_axis(input.sys(), result)) return result;
  tarq_generator* generator =
      numbered_unit(input.sys(), plant->generators, kMessageInvalidGeneratorNumber, record, number, result);
  if (generator == nullptr) return result;
  // The block begins with a result of its own, and that one is returned; the local result serves
  // the checks above.
  GeneratorBlock block{input, *plant, *generator, number, {}};
  dispatch_generator_code(block, code);
  return block.result;
}

BlockResult TARQ_read_needle_comb_section(AsciiInput& input, ObjectRecord& record, std::string_view code, int number,
                                          int needle) {
  BlockResult result;
  tarq_plant* plant = plant_of(record);
  if (plant == nullptr) return result;
  tarq_generator* generator =
      numbered_unit(input.sys(), plant->generators, kMessageInvalidGeneratorNumber, record, number, result);
  if (generator == nullptr) return result;
  // May be null here; the data code is judged first, so an unknown code gets its own message even
  // when the needle number does not exist.
  tarq_needle_comb* needle_comb = unit_of(generator->needle_combs, needle);
  if (code != "attributes") {
    // Without a needle combination the empty name makes the message fall back to the plant's name.
    unknown_data_code(input.sys(), "Needle_comb", needle_comb != nullptr ? needle_comb->name : std::string(), record,
                      code, result);
    return result;
  }
  if (needle_comb == nullptr) {
    section_error(input.sys(),
                  fmt::format("Plant {:s}, generator {:d}: needle combination {:d} is not there (the generator has "
                              "{:d}); the attributes line is not read.",
                              record.name, number, needle, generator->needle_combs.size()),
                  result);
    // Steps over the refused attributes line, so that reading goes on after it.
    input.next();
    return result;
  }
  read_needle_comb_attributes(input, *needle_comb);
  return result;
}

BlockResult TARQ_read_pump_section(AsciiInput& input, ObjectRecord& record, std::string_view code, int number) {
  BlockResult result;
  tarq_plant* plant = plant_of(record);
  if (plant == nullptr) return result;
  // Unlike the generator section, this one does not ask for a time axis before it looks up the
  // unit.
  tarq_pump* pump = numbered_unit(input.sys(), plant->pumps, kMessageInvalidPumpNumber, record, number, result);
  if (pump == nullptr) return result;
  if (code == "attributes") {
    read_pump_attributes(input, *plant, *pump);
  } else if (code == "pump_commit_group") {
    // Assigning loses nothing, because a pump that was found has left the result empty.
    result = read_unit_commit_group(input, *pump);
  } else if (const int type = reserve_group_code_type("pump_", code); type >= 0) {
    result = read_unit_reserve_group(input, *pump, type);
  } else {
    unknown_data_code(input.sys(), "Pump", pump->name, record, code, result);
  }
  return result;
}
