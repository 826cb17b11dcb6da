/*
 * Holds the rules for which object types may be related as constant tables, and copies them into
 * two registries in the library handle. One registry maps a from type to its possible to types
 * with a category, and the other maps an object type to the names of its relation kinds. The pair
 * table passes row by row through the function that adds a single pair, which also supplies the
 * reverse of logical pairs. The kind table is expanded from a count per type into a list of names.
 * The handle owns the copies, and the tables are never changed.
 */
#include "api/relation_types.h"

#include <array>
#include <stdexcept>
#include <string_view>

#include "api/tarq_lib_system.h"

namespace {

// A physical row holds for its own direction only, so a two-way physical pair needs two rows, as
// reservoir to plant and plant to reservoir have. A logical pair must be listed once, since its
// reverse is added during registration.
struct RelationTypeRow {
  std::string_view from_type;
  std::string_view category;
  std::string_view to_type;
};

// One row per registered pair, in registration order.
// clang-format off
constexpr std::array<RelationTypeRow, 50> kRelationTypes = {{
    {"reservoir",            "physical", "plant"},
    {"reservoir",            "physical", "gate"},
    {"reservoir",            "physical", "junction_gate"},
    {"reservoir",            "physical", "junction"},
    {"reservoir",            "physical", "tunnel"},
    {"reservoir",            "physical", "creek_intake"},
    {"reservoir",            "physical", "river"},
    {"plant",                "physical", "reservoir"},
    {"plant",                "physical", "junction"},
    {"plant",                "physical", "tunnel"},
    {"plant",                "physical", "river"},
    {"gate",                 "physical", "reservoir"},
    {"gate",                 "physical", "junction"},
    {"junction_gate",        "physical", "plant"},
    {"junction_gate",        "physical", "junction_gate"},
    {"junction",             "physical", "plant"},
    {"junction",             "physical", "junction"},
    {"junction",             "physical", "junction_gate"},
    {"junction",             "physical", "reservoir"},
    {"creek_intake",         "physical", "plant"},
    {"creek_intake",         "physical", "gate"},
    {"creek_intake",         "physical", "creek_intake"},
    {"creek_intake",         "physical", "junction"},
    {"tunnel",               "physical", "reservoir"},
    {"tunnel",               "physical", "plant"},
    {"tunnel",               "physical", "tunnel"},
    {"tunnel",               "physical", "river"},
    {"river",                "physical", "river"},
    {"river",                "physical", "reservoir"},
    {"plant",                "logical",  "generator"},
    {"plant",                "logical",  "pump"},
    {"commit_group",         "logical",  "generator"},
    {"commit_group",         "logical",  "pump"},
    {"commit_group",         "logical",  "commit_group"},
    {"reserve_group",        "logical",  "generator"},
    {"reserve_group",        "logical",  "pump"},
    {"reserve_group",        "logical",  "market"},
    {"discharge_group",      "logical",  "plant"},
    {"discharge_group",      "logical",  "gate"},
    {"discharge_group",      "logical",  "tunnel"},
    {"discharge_group",      "logical",  "river"},
    {"production_group",     "logical",  "plant"},
    {"bid_group",            "logical",  "plant"},
    {"cut_group",            "logical",  "reservoir"},
    {"cut_group",            "logical",  "inflow_series"},
    {"interlock_constraint", "logical",  "tunnel"},
    {"volume_constraint",    "logical",  "reservoir"},
    {"unit_combination",     "logical",  "plant"},
    {"inflow_series",        "logical",  "reservoir"},
    {"generator",            "logical",  "needle_combination"},
}};
// clang-format on

struct RelationKindsRow {
  std::string_view object_type;
  // Must stay within 0 to 3, because it is used to index kKindNames without a check. A count of 0
  // still gives the type an entry with an empty list.
  int kind_count;  // the first n of standard, spill, bypass
};

// The order matters, since a row takes names from the front. With a count of 2, creek_intake gets
// the standard and spill names but not bypass.
constexpr std::array<std::string_view, 3> kKindNames = {"connection_standard", "connection_spill",
                                                        "connection_bypass"};

// clang-format off
constexpr std::array<RelationKindsRow, 40> kRelationKinds = {{
    {"reservoir",                      3},
    {"gate",                           3},
    {"creek_intake",                   2},
    {"global_settings",                0},
    {"scenario",                       0},
    {"objective",                      0},
    {"system",                         0},
    {"lp_model",                       0},
    {"plant",                          1},
    {"generator",                      1},
    {"pump",                           1},
    {"needle_combination",             1},
    {"junction",                       1},
    {"junction_gate",                  1},
    {"tunnel",                         1},
    {"interlock_constraint",           1},
    {"flow_constraint",                1},
    {"volume_constraint",              1},
    {"thermal",                        1},
    {"market",                         1},
    {"reserve_group",                  1},
    {"commit_group",                   1},
    {"discharge_group",                1},
    {"production_group",               1},
    {"bid_group",                      1},
    {"cut_group",                      1},
    {"inflow_series",                  1},
    {"unit_combination",               1},
    {"river",                          1},
    {"busbar",                         1},
    {"ac_line",                        1},
    {"dc_line",                        1},
    {"battery",                        1},
    {"solar",                          1},
    {"wind",                           1},
    {"gen_reserve_capability",         1},
    {"pump_reserve_capability",        1},
    {"plant_reserve_capability",       1},
    {"needle_comb_reserve_capability", 1},
    {"contract",                       1},
}};
// clang-format on

}  // namespace

// The pair is stored under its from type, so lookups depend on direction. The forward entry goes
// in before the reverse one, so if the reverse turns out to be a duplicate, the exception leaves
// the forward entry in place.
void TARQ_add_relation_type(tarq_lib_system* lib, const std::string& from_type, const std::string& to_type,
                            const std::string& category, bool reversed) {
  auto& targets = lib->relation_types[from_type];
  if (targets.contains(to_type)) throw std::invalid_argument("Relation type is defined twice");
  targets.emplace(to_type, RelationTypeEntry{from_type, to_type, category});
  // For plant and generator this adds generator to plant as well. The reversed flag ends the
  // recursion, as a second turn would meet the first entry and throw. The test for equal types
  // does the same for commit_group with itself, whose reverse is the same pair.
  if (category == "logical" && from_type != to_type && !reversed) {
    TARQ_add_relation_type(lib, to_type, from_type, category, true);
  }
}

// Nothing is cleared here, so a second call on the same handle throws at the first row.
void TARQ_register_relation_types(tarq_lib_system* lib) {
  for (const RelationTypeRow& row : kRelationTypes) {
    TARQ_add_relation_type(lib, std::string(row.from_type), std::string(row.to_type), std::string(row.category),
                           false);
  }
}

void TARQ_register_relation_kinds(tarq_lib_system* lib) {
  // Names are appended below, so without this a repeated call would list each kind twice.
  lib->relation_kinds.clear();
  for (const RelationKindsRow& row : kRelationKinds) {
    // The lookup creates the entry even for a count of 0. That lets TarqGetRelationTypesDimensions
    // answer zero kinds for global_settings instead of rejecting it as an unknown type.
    auto& kinds = lib->relation_kinds[std::string(row.object_type)];
    for (int i = 0; i < row.kind_count; ++i) kinds.emplace_back(kKindNames[static_cast<size_t>(i)]);
  }
}
