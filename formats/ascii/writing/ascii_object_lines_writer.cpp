#include "formats/ascii/writing/ascii_object_lines_writer.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "api/object_entry.h"
#include "api/tarq_lib_system.h"
#include "core/connections/relations.h"
#include "core/core_object.h"
#include "core/tarq_sys.h"
#include "core/values/printed_figure.h"
#include "formats/ascii/writing/ascii_model_writer.h"
#include "records/scenario.h"

namespace {

// clang-format off
constexpr std::string_view kTypesWithSections[] = {
    "global_settings", "system", "lp_model",
    "reservoir", "plant", "generator", "pump", "needle_combination",
    "gate", "junction", "junction_gate", "tunnel", "river", "creek_intake",
    "market", "contract",
};
// Types whose sections end with the attribute lines of all their values,
// and the types the system makes itself, whose values no attribute line of
// a saved case sets.
constexpr std::string_view kSectionsWithAllLines[] = {
    "tunnel", "river", "creek_intake", "system", "lp_model",
};
// The curve lists the sections write curve by curve, each through a line
// that adds one curve to the list: written again, the list would hold every
// curve twice.
struct CurvesInSections {
  std::string_view type_name;
  std::string_view name;
};
constexpr CurvesInSections kCurvesInSections[] = {
    {"reservoir",          "water_value_input"},
    {"plant",              "tailrace_loss"},
    {"plant",              "intake_loss"},
    {"generator",          "turb_eff_curves"},
    {"pump",               "turb_eff_curves"},
    {"needle_combination", "turb_eff_curves"},
    {"gate",               "functions_meter_m3s"},
    {"gate",               "functions_deltameter_m3s"},
};
// The values the sections of a type leave out, by attribute name. Their
// section data codes would not give them back as they are: "max_constr"
// and "ramping_up" choose the volume or the level member by the unit of the
// block and share one flag series between both, a plant's "ramping_up" the
// flow or the power limit; the "linear_relation" line holds both factors in
// six decimals.
struct ValuesBesideSections {
  std::string_view type_name;
  std::span<const std::string_view> names;
};
constexpr std::string_view kReservoirValues[] = {
    "max_head_constr", "max_head_constr_flag", "min_head_constr", "min_head_constr_flag",
    "volume_ramping_up", "volume_ramping_down", "level_ramping_up", "level_ramping_down",
};
constexpr std::string_view kPlantValues[] = {
    "power_ramping_up", "power_ramping_down", "discharge_ramping_up", "discharge_ramping_down",
};
constexpr std::string_view kGateValues[] = {"lin_rel_a", "lin_rel_b"};
constexpr ValuesBesideSections kValuesBesideSections[] = {
    {"reservoir", kReservoirValues},
    {"plant",     kPlantValues},
    {"gate",      kGateValues},
};

// Relations the sections make while they are read: a plant's attributes
// block makes and connects its units, a Pelton generator its needle
// combinations.
struct MadeBySections {
  std::string_view from_type;
  std::string_view to_type;
};
constexpr MadeBySections kMadeBySections[] = {
    {"plant",     "generator"},
    {"plant",     "pump"},
    {"generator", "needle_combination"},
};
// clang-format on

std::string type_name_of(const tarq_lib_system& lib, std::size_t type) { return lib.GetObjectTypeName(type).value_or(""); }

// The scenarios are written before every other object
// (TARQ_write_scenario_objects).
bool type_is_declared(const std::string& type_name) {
  return !TARQ_type_has_sections(type_name) && type_name != "scenario";
}

bool curves_in_sections(std::string_view type_name, std::string_view attribute_name) {
  return std::ranges::any_of(kCurvesInSections, [&](const CurvesInSections& row) {
    return row.type_name == type_name && row.name == attribute_name;
  });
}

// Either way round: a unit made after its plant is related from its own end.
bool made_by_sections(const ObjectRelation& relation) {
  return std::ranges::any_of(kMadeBySections, [&](const MadeBySections& row) {
    return (relation.from_type == row.from_type && relation.to_type == row.to_type) ||
           (relation.from_type == row.to_type && relation.to_type == row.from_type);
  });
}

void put(std::FILE* file, const std::string& text) { std::fwrite(text.data(), 1, text.size(), file); }

}  // namespace

void TARQ_note_connection(WrittenConnections& written, const CoreObject* from, const CoreObject* to) {
  written.insert(std::minmax(from, to));
}

void TARQ_write_attribute_lines(tarq_sys* sys, std::FILE* file, const ObjectEntry& entry) {
  const std::vector<std::size_t> attributes = sys->lib_system->GetAttributeIndices(entry.object_type, true, false);
  std::string text;
  write_ascii_attribute_lines(sys, text, attributes, entry.index, false);
  put(file, text);
}

void TARQ_write_attribute_lines(tarq_sys* sys, std::FILE* file, const ObjectEntry& entry,
                                std::span<const std::string_view> names) {
  const tarq_lib_system& lib = *sys->lib_system;
  std::vector<std::size_t> attributes;
  for (const std::string_view name : names) {
    if (const std::optional<std::size_t> attribute = lib.FindAttributeTypeIndex(entry.object_type, name)) {
      attributes.push_back(*attribute);
    }
  }
  std::string text;
  write_ascii_attribute_lines(sys, text, attributes, entry.index, false);
  put(file, text);
}

const ObjectEntry* TARQ_entry_of(tarq_sys* sys, const CoreObject* object) {
  if (object == nullptr) return nullptr;
  tarq_lib_system& lib = *sys->lib_system;
  const std::optional<std::size_t> type = lib.FindObjectTypeIndex(object->type_name());
  const std::optional<std::size_t> index = type ? lib.FindObjectIndex(*type, object->name) : std::nullopt;
  return index ? lib.objects[*index].get() : nullptr;
}

void TARQ_write_values_beside_sections(tarq_sys* sys, std::FILE* file, const CoreObject* object) {
  const ObjectEntry* entry = TARQ_entry_of(sys, object);
  if (entry == nullptr) return;
  for (const ValuesBesideSections& row : kValuesBesideSections) {
    if (row.type_name == object->type_name()) TARQ_write_attribute_lines(sys, file, *entry, row.names);
  }
}

bool TARQ_type_has_sections(std::string_view type_name) {
  return std::ranges::find(kTypesWithSections, type_name) != std::end(kTypesWithSections);
}

void TARQ_write_declared_object(tarq_sys* sys, std::FILE* file, const ObjectEntry& entry) {
  std::string text;
  write_ascii_object(sys, text, sys->lib_system->GetAttributeIndices(entry.object_type, true, false), entry.index,
                     false);
  put(file, text);
}

void TARQ_write_scenario_objects(tarq_sys* sys, std::FILE* file) {
  const tarq_lib_system& lib = *sys->lib_system;
  const std::optional<std::size_t> type = lib.FindObjectTypeIndex("scenario");
  if (!type || !TARQ_scenarios_written(sys)) return;
  for (const auto& entry : lib.objects) {
    if (entry == nullptr || entry->object == nullptr || entry->object_type != *type) continue;
    TARQ_fprintf(file, "\n");
    TARQ_write_declared_object(sys, file, *entry);
  }
}

void TARQ_write_declared_objects(tarq_sys* sys, std::FILE* file) {
  const tarq_lib_system& lib = *sys->lib_system;
  for (std::size_t type = 0; type < lib.object_types.size(); ++type) {
    if (!type_is_declared(type_name_of(lib, type))) continue;
    for (const auto& entry : lib.objects) {
      if (entry == nullptr || entry->object == nullptr || entry->object_type != type) continue;
      TARQ_fprintf(file, "\n");
      TARQ_write_declared_object(sys, file, *entry);
    }
  }
}

void TARQ_write_remaining_connections(tarq_sys* sys, std::FILE* file, const WrittenConnections& written) {
  for (const auto& relation : sys->relations) {
    if (written.contains(std::minmax<const CoreObject*>(relation->from, relation->to))) continue;
    if (made_by_sections(*relation)) continue;
    put(file, ascii_connection_line(*sys->lib_system, *relation));
  }
}

void TARQ_write_attribute_lines_of_sectioned_objects(tarq_sys* sys, std::FILE* file) {
  const tarq_lib_system& lib = *sys->lib_system;
  for (const auto& entry : lib.objects) {
    if (entry == nullptr || entry->object == nullptr) continue;
    const std::string type_name = type_name_of(lib, entry->object_type);
    const bool all_lines_written =
        std::ranges::find(kSectionsWithAllLines, type_name) != std::end(kSectionsWithAllLines);
    if (!TARQ_type_has_sections(type_name) || all_lines_written) continue;
    std::vector<std::size_t> attributes;
    for (const std::size_t attribute : lib.GetAttributeIndices(entry->object_type, true, false)) {
      if (!curves_in_sections(type_name, lib.GetAttributeName(attribute))) attributes.push_back(attribute);
    }
    std::string text;
    write_ascii_attribute_lines(sys, text, attributes, entry->index, false);
    put(file, text);
  }
}
