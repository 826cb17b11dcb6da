/*
 * Reads an outlet shared by several plants into a record kept apart from the model until the whole
 * section has been read. An OutletBlock carries the message counts, the reason for a refusal and
 * the plants met so far from helper to helper. A refusal does not stop the reading: the section
 * lines still leave the input, but their contents are no longer used. At the end keep_outlet links
 * the plants and gives the record to the system, unless the outlet was refused or cut short.
 */
#include "formats/ascii/sections/ascii_plant_outlet_section.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "core/connections/object_tables.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "formats/ascii/reading/ascii_input.h"
#include "formats/ascii/reading/ascii_number_syntax.h"
#include "formats/ascii/reading/ascii_section_support.h"
#include "records/junction/plant_outlet.h"
#include "records/plant/plant.h"

namespace {

struct OutletBlock {
  AsciiInput& input;
  std::string name;
  BlockResult result;
  std::optional<std::string> refusal;  // why the outlet is not kept
  std::vector<tarq_plant*> plants;     // the plants entered, to point to the outlet once kept

  tarq_sys* sys() const { return input.sys(); }
};

// A count outside 0 ... limit refuses the outlet.
bool count_fits(OutletBlock& block, std::string_view what, int count, int limit) {
  if (count >= 0 && count <= limit) return true;
  // The first reason stands; a later one does not replace it.
  if (!block.refusal) {
    block.refusal = fmt::format("Outlet {:s}: {:d} {:s} given, at most {:d} and not negative; the outlet is not read.",
                                block.name, count, what, limit);
  }
  return false;
}

// The plant of the name at place `position` (from 1) of the section line;
// message 3429 when there is none.
tarq_plant* section_plant(OutletBlock& block, std::string_view word, int position) {
  const std::string name(word);
  ObjectRecord* record = TARQ_find_object(block.sys(), name.c_str(), HKW_PLANT);
  // Null covers both a name that is not found and a record whose object is not a plant; both get
  // the same message.
  auto* plant = record != nullptr ? dynamic_cast<tarq_plant*>(record->object) : nullptr;
  if (plant == nullptr) {
    count_message(block.result,
                  TARQ_mess_print_mess(block.sys(), kMessageOutletUnknownPlant, block.name.c_str(), position), true);
  }
  return plant;
}

// One section line: loss factor, number of plants, plant names.
PlantOutletSection read_section(OutletBlock& block, std::string_view line, int section_number) {
  PlantOutletSection section;
  const std::vector<std::string_view> words = split_words(line, kBlankSeparators);
  int plant_count = 0;
  scan_word_fields(words, {&section.loss_factor, &plant_count});
  if (!count_fits(block, fmt::format("plants in section {:d}", section_number), plant_count,
                                   kPlantOutletMaxPlants)) {
    return section;
  }
  // The loss factor and the count are words 0 and 1, so the name at position p is word p + 1. In
  // "0.002 2 A B", position 1 is A and position 2 is B. Fewer names than the count end the loop
  // without a message.
  for (int position = 1; position <= plant_count && position + 1 < static_cast<int>(words.size()); ++position) {
    tarq_plant* plant = section_plant(block, words[static_cast<std::size_t>(position + 1)], position);
    if (plant == nullptr) continue;
    // The comparison is with the first plant kept in this section and uses the outlet lines as
    // they stand now. A plant that differs counts a warning and is still added.
    if (!section.plants.empty() && plant->outlet_line != section.plants.front()->outlet_line) {
      count_message(block.result,
                    TARQ_mess_print_mess(block.sys(), kMessageOutletLinesNotEqual, block.name.c_str(), section_number),
                    false);
    }
    section.plants.push_back(plant);
    block.plants.push_back(plant);
  }
  return section;
}

// The outlet joins the model's table and its plants point to it.
void keep_outlet(OutletBlock& block, std::unique_ptr<PlantOutletRecord> outlet) {
  // The address is taken before the move empties the pointer. Moving hands over ownership and
  // leaves the record where it is, so the plants' pointers stay good.
  for (tarq_plant* plant : block.plants) plant->shared_outlet = outlet.get();
  block.sys()->plant_outlets.push_back(std::move(outlet));
}

}  // namespace

BlockResult TARQ_read_plant_outlet_section(AsciiInput& input, std::string_view name) {
  tarq_sys* sys = input.sys();
  OutletBlock block{input, std::string(name), {}, std::nullopt, {}};
  // This outlet would come on top of those held, so a model that has 10 already refuses it.
  if (static_cast<int>(sys->plant_outlets.size()) >= kMaxPlantOutlets) {
    block.refusal = fmt::format("Outlet {:s}: the model has {:d} outlets, at most {:d}; the outlet is not read.",
                                block.name, sys->plant_outlets.size(), kMaxPlantOutlets);
  }
  const std::string what = "PLANT_OUTLET " + block.name;
  const char* count_line = next_block_line(input);
  if (count_line == nullptr) report_missing_line(input, what, "the count line", block.result);
  const int section_count = count_line != nullptr ? read_leading_int(count_line).value_or(0) : 0;
  // A refusal for lack of room comes first, and the section count is then not tested.
  if (!block.refusal) count_fits(block, "sections", section_count, kPlantOutletMaxSections);
  auto outlet = std::make_unique<PlantOutletRecord>();
  bool complete = count_line != nullptr;
  // The loop runs for a refused outlet too, to take its lines from the input. A count of 0 or
  // below takes none, and an accepted count of 0 keeps an outlet without sections.
  for (int i = 1; complete && i <= section_count; ++i) {
    const char* line = next_block_line(input);
    complete = line != nullptr;
    if (!complete) report_short_block(input, what, section_count, "sections", i - 1, block.result);
    // A refusal raised in section 2 leaves section 3 and those after it unread in content, though
    // their lines are taken.
    if (complete && !block.refusal) outlet->sections.push_back(read_section(block, line, i));
  }
  // An outlet cut short by the end of the input or the section is not kept.
  if (block.refusal) section_error(sys, *block.refusal, block.result);
  if (!block.refusal && complete) keep_outlet(block, std::move(outlet));
  return block.result;
}
