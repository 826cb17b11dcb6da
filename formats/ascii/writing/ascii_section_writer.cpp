#include "formats/ascii/writing/ascii_section_writer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

#include <fmt/core.h>

#include "api/object_entry.h"
#include "api/tarq_lib_system.h"
#include "core/connections/object_tables.h"
#include "core/connections/relations.h"
#include "core/core_object.h"
#include "core/messages/report_file_io.h"
#include "core/object_record.h"
#include "core/settings/input_files.h"
#include "core/tarq_sys.h"
#include "core/values/printed_figure.h"
#include "formats/ascii/reading/ascii_section_items.h"
#include "formats/ascii/sections/ascii_market_sections.h"
#include "formats/ascii/sections/ascii_restriction_sections.h"
#include "formats/ascii/writing/ascii_model_writer.h"
#include "formats/ascii/writing/ascii_object_lines_writer.h"
#include "formats/ascii/writing/ascii_plant_writer.h"
#include "formats/ascii/writing/ascii_reservoir_writer.h"
#include "formats/ascii/writing/ascii_settings_writer.h"
#include "formats/ascii/writing/ascii_unit_writers.h"
#include "formats/ascii/writing/ascii_waterway_writers.h"
#include "records/gate/gate.h"
#include "records/generator/generator.h"
#include "records/groups/named_object_list.h"
#include "records/object_ranges.h"
#include "records/needle/needle_combination.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "records/power_system/network_area_table.h"

namespace {

// Every section writer separates its fields by one blank.
constexpr const char* kSeparator = " ";

// ---- The file ----

std::FILE* open_model_file(tarq_sys* sys, const std::string& file_name, int& status) {
  return TARQ_open_report_file(sys, file_name, status).release();
}

int close_model_file(tarq_sys* sys, std::FILE* file, const std::string& file_name) {
  ReportFile owned(file);
  return TARQ_close_report_file(sys, owned, file_name);
}

void write_head(std::FILE* file, const std::string& file_name) {
  TARQ_fprintf(file, "#;\n# Name of the datafile is: %s;\n#;\n\n", file_name.c_str());
}

// The reader drops the line after "SIZE": the counts are for the eye only.
void write_size(tarq_sys* sys, std::FILE* file) {
  const char* s = kSeparator;
  const int reservoirs = TARQ_get_n_reservoirs(sys);
  const int plants = TARQ_get_n_plants(sys);
  const int gates = TARQ_get_n_gates(sys);
  const int junctions = TARQ_get_n_junctions(sys);
  const int junction_gates = TARQ_get_n_junction_gates(sys);
  TARQ_fprintf(file, "SIZE%s\n", s);
  if (junction_gates > 0) {
    TARQ_fprintf(file, "#Num_reservoirs;Num_plants;Num_gates;Num_junctions; Num_junction_gates\n");
    TARQ_fprintf(file, "%8d%s%12d%s%10d%s%11d%s%11d%s\n", reservoirs, s, plants, s, gates, s, junctions, s,
                 junction_gates, s);
  } else {
    TARQ_fprintf(file, "#Num_reservoirs;Num_plants;Num_gates;Num_junctions\n");
    TARQ_fprintf(file, "%8d%s%12d%s%10d%s%11d%s\n", reservoirs, s, plants, s, gates, s, junctions, s);
  }
}

// ---- Connection lines ----

bool plant_has_generators(const ObjectRecord& record) {
  const auto* plant = dynamic_cast<const tarq_plant*>(record.object);
  return plant != nullptr && !plant->generators.empty();
}

// The word of a reservoir's output; null for a kind the section form does
// not write (its object is not in the file, so neither is the line).
const char* reservoir_output_word(const ObjectRecord& output) {
  switch (output.kind) {
    case HKW_GATE: {
      const auto* gate = dynamic_cast<const tarq_gate*>(output.object);
      const int type = gate != nullptr ? gate->special_type : 0;
      return type == 1 ? "SPILL" : type == 2 ? "BYPASS" : "GATE";
    }
    case HKW_PLANT: return plant_has_generators(output) ? "PLANT" : "PUMP";
    case HKW_JUNCTION: return "JUNCTION";
    case HKW_JUNCTION_GATE: return "JUNCTION_GATE";
    case HKW_RESERVOIR: return "RESERVOIR";
    default: return nullptr;
  }
}

const char* output_word(const ObjectRecord& output) {
  switch (output.kind) {
    case HKW_RESERVOIR: return "RESERVOIR";
    case HKW_GATE: return "GATE";
    case HKW_PLANT: return "PLANT";
    case HKW_JUNCTION: return "JUNCTION";
    case HKW_JUNCTION_GATE: return "JUNCTION_GATE";
    default: return nullptr;
  }
}

struct ConnectionOutput {
  std::FILE* file;
  const char* separator;
  const ObjectSelection* selection;
  WrittenConnections* written;
};

// A line between a reservoir and a "PUMP" goes the way the pumps lift the
// water: the reader turns "RESERVOIR/PUMP R P" into the plant P discharging
// into R, and "PUMP/RESERVOIR P R" into R feeding P. So the plant's intake
// reservoir is written after it, and its outlet reservoir before it.
bool between_reservoir_and_pump(const char* from_word, const char* to_word) {
  const std::string_view from(from_word);
  const std::string_view to(to_word);
  return (from == "RESERVOIR" && to == "PUMP") || (from == "PUMP" && to == "RESERVOIR");
}

void write_connection(const ConnectionOutput& out, const char* from_word, const ObjectRecord& from,
                      const char* to_word, const ObjectRecord& to) {
  if (to_word == nullptr) return;
  if (out.selection != nullptr &&
      !(TARQ_object_selected(&from, out.selection) && TARQ_object_selected(&to, out.selection))) {
    return;
  }
  const char* s = out.separator;
  const bool lifted = between_reservoir_and_pump(from_word, to_word);
  const ObjectRecord& first = lifted ? to : from;
  const ObjectRecord& second = lifted ? from : to;
  TARQ_fprintf(out.file, "CONNECT%s%s/%s%s%s%s%s%s\n", s, lifted ? to_word : from_word, lifted ? from_word : to_word,
               s, section_name(first.name).c_str(), s, section_name(second.name).c_str(), s);
  if (out.written != nullptr) TARQ_note_connection(*out.written, from.object, to.object);
}

// A junction or a junction gate numbers its inputs in the order their lines
// are read, and its loss factors go by that number: the lines into it are
// written by the junction, input by input (see write_junction_inputs).
bool joins(const ObjectRecord& output) { return output.kind == HKW_JUNCTION || output.kind == HKW_JUNCTION_GATE; }

void write_reservoir_connections(tarq_sys* sys, const ConnectionOutput& out) {
  for (const ObjectRecord* record : reservoir_records(sys)) {
    const ObjectRecord& reservoir = *record;
    for (int slot = 0; slot < kObjectRecordOutputSlots; ++slot) {
      const ObjectRecord* output = reservoir.outputs[slot];
      if (output != nullptr && !joins(*output)) {
        write_connection(out, "RESERVOIR", reservoir, reservoir_output_word(*output), *output);
      }
    }
  }
}

// Plants, gates, junctions and junction gates: the first output only.
void write_first_output_connections(tarq_sys* sys, const ConnectionOutput& out, HKW_HYDCO kind, const char* word) {
  const ObjectRecordTable* table = TARQ_object_table(sys, kind);
  if (table == nullptr) return;
  for (const ObjectRecord* record : records_of(*table)) {
    if (record->outputs[0] == nullptr || joins(*record->outputs[0])) continue;
    const char* from_word = kind == HKW_PLANT && !plant_has_generators(*record) ? "PUMP" : word;
    write_connection(out, from_word, *record, output_word(*record->outputs[0]), *record->outputs[0]);
  }
}

// The lines into each junction (or junction gate) in the order of its
// inputs: every reservoir feeding it, and every other object whose first
// output it is, as the lines above would have written them.
void write_junction_inputs(tarq_sys* sys, const ConnectionOutput& out, HKW_HYDCO kind, const char* word) {
  const ObjectRecordTable* table = TARQ_object_table(sys, kind);
  if (table == nullptr) return;
  for (const ObjectRecord* record : records_of(*table)) {
    for (int slot = 0; slot < kObjectRecordInputSlots; ++slot) {
      const ObjectRecord* input = record->inputs[slot];
      if (input == nullptr || (input->kind != HKW_RESERVOIR && input->outputs[0] != record)) continue;
      if (const char* from_word = output_word(*input)) write_connection(out, from_word, *input, word, *record);
    }
  }
}

// ---- Objects ----

// The names the plant's sections give its units when they make them: the
// plant's generator n "<plant>_G<n>", its pump n "<plant>_P<n>", needle
// combination m of a Pelton generator "<generator>_N<m>".
bool units_named_by_sections(const tarq_plant& plant) {
  for (std::size_t n = 0; n < plant.generators.size(); ++n) {
    const tarq_generator& generator = *plant.generators[n];
    if (generator.name != fmt::format("{:s}_G{:d}", plant.name, n + 1)) return false;
    for (std::size_t m = 0; m < generator.needle_combs.size(); ++m) {
      if (generator.needle_combs[m]->name != fmt::format("{:s}_N{:d}", generator.name, m + 1)) return false;
    }
  }
  for (std::size_t n = 0; n < plant.pumps.size(); ++n) {
    if (plant.pumps[n]->name != fmt::format("{:s}_P{:d}", plant.name, n + 1)) return false;
  }
  return true;
}

const ObjectRelation* relation_between(const tarq_sys* sys, const CoreObject* a, const CoreObject* b) {
  for (const auto& relation : sys->relations) {
    if ((relation->from == a && relation->to == b) || (relation->from == b && relation->to == a)) {
      return relation.get();
    }
  }
  return nullptr;
}

// A unit declared under its own name and connected to its owner, in the
// owner's order, before the sections that number it.
void write_unit_declaration(tarq_sys* sys, std::FILE* file, const CoreObject& owner, const CoreObject& unit) {
  std::string keyword(unit.type_name());
  std::ranges::transform(keyword, keyword.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  std::fprintf(file, "%s declaration %s\n", keyword.c_str(), section_name(unit.name).c_str());
  if (const ObjectRelation* relation = relation_between(sys, &owner, &unit)) {
    const std::string line = ascii_connection_line(*sys->lib_system, *relation);
    std::fwrite(line.data(), 1, line.size(), file);
  }
}

// Units whose names the sections would not give them are declared, with
// their plant, before the plant's sections: the sections then fill the units
// there are instead of making units of their own names, and every later line
// that names a unit finds it.
void write_units_of_own_names(tarq_sys* sys, std::FILE* file, const ObjectRecord& record, const tarq_plant& plant) {
  if (units_named_by_sections(plant)) return;
  std::fprintf(file, "PLANT declaration %s\n", section_name(record.name).c_str());
  for (const tarq_generator* generator : plant.generators) {
    write_unit_declaration(sys, file, plant, *generator);
    for (const tarq_needle_comb* needle : generator->needle_combs) write_unit_declaration(sys, file, *generator, *needle);
  }
  for (const tarq_pump* pump : plant.pumps) write_unit_declaration(sys, file, plant, *pump);
  std::fprintf(file, "\n");
}

// A plant's sections, then those of its generators and of its pumps.
void write_plant_with_units(tarq_sys* sys, std::FILE* file, const ObjectRecord* record, int scenario) {
  const auto* plant = dynamic_cast<const tarq_plant*>(record->object);
  if (plant != nullptr) write_units_of_own_names(sys, file, *record, *plant);
  TARQ_write_plant_section(sys, record, file, kSeparator, scenario);
  if (plant == nullptr) return;
  for (int n = 1; n <= static_cast<int>(plant->generators.size()); ++n) {
    TARQ_fprintf(file, "\n");
    TARQ_write_generator_section(record, n, file, kSeparator, scenario);
  }
  for (int n = 1; n <= static_cast<int>(plant->pumps.size()); ++n) {
    TARQ_fprintf(file, "\n");
    TARQ_write_pump_section(record, n, file, kSeparator, scenario);
  }
}

// Each record of the kind's table, after a line feed.
template <typename Write>
void write_table(tarq_sys* sys, std::FILE* file, HKW_HYDCO kind, Write write) {
  const ObjectRecordTable* table = TARQ_object_table(sys, kind);
  if (table == nullptr) return;
  for (int i = 0; i < table->count; ++i) {
    TARQ_fprintf(file, "\n");
    if (const ObjectRecord* record = table->slots[static_cast<std::size_t>(i)]) write(record);
  }
}

void write_member(tarq_sys* sys, std::FILE* file, const ObjectRecord* member, const ObjectSelection& selection,
                  int scenario) {
  TARQ_fprintf(file, "\n");
  if (member == nullptr) return;
  switch (member->kind) {
    case HKW_RESERVOIR:
      TARQ_write_reservoir_section(sys, member, file, kSeparator, &selection, scenario);
      TARQ_write_values_beside_sections(sys, file, member->object);
      break;
    case HKW_GATE:
      TARQ_write_gate_section(member, file, kSeparator, scenario);
      TARQ_write_values_beside_sections(sys, file, member->object);
      break;
    case HKW_PLANT:
      write_plant_with_units(sys, file, member, scenario);
      TARQ_write_values_beside_sections(sys, file, member->object);
      break;
    case HKW_JUNCTION: TARQ_write_junction_section(member, file, kSeparator); break;
    case HKW_JUNCTION_GATE: TARQ_write_junction_gate_section(member, file, kSeparator, scenario); break;
    default: break;
  }
}

// Each object of the type in the order the handle made them, after a line
// feed.
template <typename Write>
void write_entries(tarq_sys* sys, std::FILE* file, std::string_view type_name, Write write) {
  for (const auto& entry : sys->lib_system->objects) {
    if (entry == nullptr || entry->object == nullptr || entry->object->type_name() != type_name) continue;
    TARQ_fprintf(file, "\n");
    write(*entry);
  }
}

}  // namespace

void TARQ_write_connection_data(tarq_sys* sys, std::FILE* file, const char* separator,
                                const ObjectSelection* selection, WrittenConnections* written) {
  TARQ_fprintf(file, "#Write connection data for the hydro power system\n#;    From_type/To_type; From_name; To_name;\n");
  const ConnectionOutput out{file, separator, selection, written};
  write_reservoir_connections(sys, out);
  write_first_output_connections(sys, out, HKW_PLANT, "PLANT");
  write_first_output_connections(sys, out, HKW_GATE, "GATE");
  write_first_output_connections(sys, out, HKW_JUNCTION, "JUNCTION");
  write_first_output_connections(sys, out, HKW_JUNCTION_GATE, "JUNCTION_GATE");
  write_junction_inputs(sys, out, HKW_JUNCTION, "JUNCTION");
  write_junction_inputs(sys, out, HKW_JUNCTION_GATE, "JUNCTION_GATE");
}

int TARQ_write_ascii_model_sections(tarq_sys* sys, std::string_view base_name, int scenario) {
  // A model without reservoirs (a power system alone) is written too: its
  // objects go out as declarations and attribute lines like every object
  // without a section of its own.
  const std::string file_name = TARQ_add_default_extension(base_name, "dat", "system");
  int status = 0;
  std::FILE* file = open_model_file(sys, file_name, status);
  if (file == nullptr) return status;
  write_head(file, file_name);
  write_size(sys, file);
  TARQ_write_optimization_sections(sys, file, kSeparator);
  TARQ_write_scenario_objects(sys, file);
  write_table(sys, file, HKW_RESERVOIR, [&](const ObjectRecord* record) {
    TARQ_write_reservoir_section(sys, record, file, kSeparator, nullptr, scenario);
  });
  write_table(sys, file, HKW_PLANT,
              [&](const ObjectRecord* record) { write_plant_with_units(sys, file, record, scenario); });
  write_table(sys, file, HKW_GATE,
              [&](const ObjectRecord* record) { TARQ_write_gate_section(record, file, kSeparator, scenario); });
  // A creek intake's section makes the junction below it, which the
  // junction's own section then completes.
  write_entries(sys, file, "creek_intake",
                [&](const ObjectEntry& entry) { TARQ_write_creek_intake_section(sys, entry, file, kSeparator); });
  write_table(sys, file, HKW_JUNCTION,
              [&](const ObjectRecord* record) { TARQ_write_junction_section(record, file, kSeparator); });
  write_table(sys, file, HKW_JUNCTION_GATE, [&](const ObjectRecord* record) {
    TARQ_write_junction_gate_section(record, file, kSeparator, scenario);
  });
  write_entries(sys, file, "tunnel",
                [&](const ObjectEntry& entry) { TARQ_write_tunnel_section(sys, entry, file, kSeparator, scenario); });
  write_entries(sys, file, "river",
                [&](const ObjectEntry& entry) { TARQ_write_river_section(sys, entry, file, kSeparator); });
  TARQ_write_declared_objects(sys, file);
  TARQ_fprintf(file, "\n");
  TARQ_write_multi_object_data(sys, file, kSeparator, scenario);
  TARQ_fprintf(file, "\n");
  WrittenConnections written;
  TARQ_write_connection_data(sys, file, kSeparator, nullptr, &written);
  TARQ_fprintf(file, "\n");
  TARQ_write_startres_section(sys, file, kSeparator, nullptr);
  TARQ_fprintf(file, "\n");
  TARQ_write_market_series(sys, file, kSeparator, scenario);
  TARQ_fprintf(file, "\n");
  TARQ_write_contract_curves(sys, file, kSeparator);
  TARQ_fprintf(file, "\n");
  TARQ_write_network_sections(sys, sys->network_areas.get(), file, kSeparator, scenario);
  // The other relations join objects that the sections above make, markets
  // and contracts among them: their lines follow every object.
  TARQ_fprintf(file, "\n");
  TARQ_write_remaining_connections(sys, file, written);
  TARQ_write_attribute_lines_of_sectioned_objects(sys, file);
  return close_model_file(sys, file, file_name);
}

int TARQ_write_ascii_list_sections(tarq_sys* sys, const NamedObjectList& list, int scenario) {
  if (TARQ_get_n_reservoirs(sys) == 0) return 0;
  const ObjectSelection& selection = list.members;
  const std::string file_name = TARQ_add_default_extension(list.name, "dat", "system");
  int status = 0;
  std::FILE* file = open_model_file(sys, file_name, status);
  if (file == nullptr) return status;
  write_head(file, file_name);
  TARQ_write_optimization_sections(sys, file, kSeparator);
  for (const ObjectRecord* member : selection) write_member(sys, file, member, selection, scenario);
  TARQ_fprintf(file, "\n");
  TARQ_write_multi_object_data(sys, file, kSeparator, scenario);
  TARQ_write_object_list(file, selection, list.name, kSeparator);
  TARQ_fprintf(file, "\n");
  TARQ_write_connection_data(sys, file, kSeparator, &selection);
  TARQ_fprintf(file, "\n");
  TARQ_write_startres_section(sys, file, kSeparator, &selection);
  TARQ_fprintf(file, "\n");
  TARQ_write_market_series(sys, file, kSeparator, scenario);
  TARQ_fprintf(file, "\n");
  TARQ_write_network_sections(sys, sys->network_areas.get(), file, kSeparator, scenario);
  return close_model_file(sys, file, file_name);
}
