// The attribute catalogue as a handle registers it: the block layout and
// index ranges, the totals, lookups by name and second name, default texts
// and the object members the attributes reach.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "api/tarq_lib_system.h"
#include "attributes/catalogue/attribute_catalogue.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "records/gate/gate.h"
#include "records/generator/generator.h"
#include "records/junction/junction.h"
#include "records/junction/junction_gate.h"
#include "records/plant/plant.h"
#include "records/reserve/gen_reserve_capability.h"
#include "records/reservoir/reservoir.h"
#include "tests/attributes/catalogue_blocks.h"
#include "tests/attributes/catalogue_fixture.h"

namespace {

using Block = CatalogueBlock;
// Checks the attribute table a handle registers against the block tables, which give each object
// type's first index, count and legacy code. The tests first pin down the numbering, the totals
// and the lookups, then build objects and follow the accessors to the members they reach. Indices
// are public, so a block that grows or moves shifts those behind it and fails here. The fixture
// supplies the handle and finds types, blocks and single attributes by name.
constexpr const auto& kBlocks = kCatalogueBlocks;
// These continue the numbering where kBlocks ends. A type may have a block in both tables, so its
// attributes need not form one unbroken range.
constexpr const auto& kLaterBlocks = kCatalogueLaterBlocks;

class AttributeCatalogueTest : public CatalogueTest {
 protected:
  // The attributes of a block: those of its type from its first index on,
  // as many as the block holds.
  std::vector<const AttributeDescriptor*> block_of(const Block& b) const {
    std::vector<const AttributeDescriptor*> attributes;
    // Relies on block() listing the attributes by rising index. For a block of 3 starting at 10,
    // entries below 10 are passed over, 10 to 12 are taken, and a later one at 1490 is left out
    // because the block is full. A type with too few attributes gives a short list, so callers
    // check the size before using it.
    for (const AttributeDescriptor* attribute : block(b.type)) {
      if (attribute->attribute_index >= b.first && attributes.size() < b.count) attributes.push_back(attribute);
    }
    return attributes;
  }

  // The name of the attribute a lookup of `searched` finds on the type.
  std::string found_name(std::string_view type, std::string_view searched) const {
    // An empty result becomes "(none)", which lets a table of expected names also hold searches
    // that must fail.
    const auto index = lib->FindAttributeTypeIndex(type_id(type), searched);
    return index ? lib->attribute_types[*index]->name : "(none)";
  }
};

}  // namespace

TEST_F(AttributeCatalogueTest, EachBlockIsContiguousWithItsSizeAndLegacyCode) {
  std::vector<Block> blocks(std::begin(kBlocks), std::end(kBlocks));
  blocks.insert(blocks.end(), std::begin(kLaterBlocks), std::end(kLaterBlocks));
  std::map<std::string, size_t> per_type;
  // The sums must be complete before the first check, because a type with two blocks is compared
  // with the total of both.
  for (const Block& b : blocks) per_type[b.type] += b.count;
  for (const Block& b : blocks) {
    SCOPED_TRACE(b.type);
    // Catches an attribute registered for the type but covered by no block.
    EXPECT_EQ(block(b.type).size(), per_type[b.type]);
    const auto attributes = block_of(b);
    // Stops here on a short list, before front() is used on what may be empty.
    ASSERT_EQ(attributes.size(), b.count);
    for (size_t k = 0; k < attributes.size(); ++k) {
      // Measured from the block's own first attribute, so this shows only that there are no gaps;
      // where the block starts is checked in the next test.
      EXPECT_EQ(attributes[k]->attribute_index, attributes.front()->attribute_index + k);
      EXPECT_EQ(attributes[k]->legacy_kind_code, b.legacy_kind_code) << attributes[k]->name;
    }
  }
}

TEST_F(AttributeCatalogueTest, BlocksStartAtTheirPublicIndices) {
  for (const Block& b : kBlocks) {
    const auto attributes = block_of(b);
    ASSERT_FALSE(attributes.empty()) << b.type;
    EXPECT_EQ(attributes.front()->attribute_index, b.first) << b.type;
    // A block of 5 that starts at 100 ends at 104, hence the minus one.
    EXPECT_EQ(attributes.back()->attribute_index, b.first + b.count - 1) << b.type;
  }
  // Running sum of the counts. Each block has to start at the sum of those before it, so the table
  // itself can have no gap, no overlap and no change of order.
  size_t expected_first = 0;
  for (const Block& b : kBlocks) {
    EXPECT_EQ(b.first, expected_first) << b.type;
    expected_first += b.count;
  }
  // The first later block therefore starts at index 1483.
  EXPECT_EQ(expected_first, 1483u);
  for (const Block& b : kLaterBlocks) {
    EXPECT_EQ(b.first, expected_first) << b.type;
    EXPECT_EQ(block_of(b).front()->attribute_index, b.first) << b.type;
    expected_first += b.count;
  }
  // The whole catalogue has 1496 attributes, so the later blocks add 13.
  EXPECT_EQ(expected_first, kCatalogueSize);
  EXPECT_EQ(std::size(kBlocks), 39u);
}

TEST_F(AttributeCatalogueTest, EveryAttributeIsFoundByItsOwnName) {
  for (const auto& attribute : lib->attribute_types) {
    // Fails if two attributes of a type share a name, since the lookup returns the first, or if
    // another attribute's second name is matched before this own name.
    EXPECT_EQ(lib->FindAttributeTypeIndex(attribute->object_type_index, attribute->name), attribute->attribute_index)
        << attribute->name;
  }
}

// Anchors of the blocks: the attribute at block start plus its position in
// its object type's list.
TEST_F(AttributeCatalogueTest, AttributesSitAtBlockStartPlusPosition) {
  // The position counts from 0 within the type's block. The anchors are spread over each block, so
  // an attribute inserted or removed ahead of one moves it and shows roughly where the change is.
  struct Anchor {
    const char* type;
    size_t position;
    const char* name;
  };
  // clang-format off
  const Anchor anchors[] = {
      {"reservoir",                        0, "id"},
      {"reservoir",                       54, "level_rolling_ramping_penalty_cost"},
      {"reservoir",                      108, "linearized_level"},
      {"river",                            0, "length"},
      {"river",                           33, "flow_schedule_penalty_cost"},
      {"river",                           66, "level_dependent_min_flow"},
      {"gate",                             0, "id"},
      {"gate",                            23, "schedule_flag"},
      {"gate",                            45, "spill_penalty"},
      {"tunnel",                           0, "start_height"},
      {"tunnel",                          13, "continuous_gate"},
      {"tunnel",                          26, "min_start_pressure"},
      {"junction",                         0, "id"},
      {"junction",                         8, "sim_tunnel_flow_2"},
      {"junction",                        15, "local_incr_cost"},
      {"junction_gate",                    0, "id"},
      {"junction_gate",                    5, "loss_factor_2"},
      {"junction_gate",                    9, "tunnel_flow_2"},
      {"creek_intake",                     0, "id"},
      {"creek_intake",                     5, "inflow"},
      {"creek_intake",                    10, "non_physical_overflow_flag"},
      {"discharge_group",                  0, "initial_deviation_mm3"},
      {"discharge_group",                 14, "min_average_discharge"},
      {"discharge_group",                 28, "ramping_down_penalty"},
      {"plant",                            0, "id"},
      {"plant",                          116, "historical_discharge"},
      {"plant",                          231, "incorrect_pq_uploading"},
      {"needle_combination",               0, "id"},
      {"needle_combination",              11, "p_fcr_d_max"},
      {"needle_combination",              22, "solver_committed_fraction"},
      {"unit_combination",                 0, "n_units"},
      {"unit_combination",                 2, "discharge"},
      {"unit_combination",                 4, "average_cost"},
      {"generator",                        0, "id"},
      {"generator",                       99, "gen_turn_off_limit"},
      {"generator",                      197, "pelton_rr_up_needle_commit"},
      {"pump",                             0, "id"},
      {"pump",                            80, "frr_down_cost"},
      {"pump",                           160, "fcr_d_down_droop_result"},
      {"gen_reserve_capability",           0, "reserve_type_name"},
      {"gen_reserve_capability",           1, "p_extended"},
      {"gen_reserve_capability",           2, "schedule"},
      {"pump_reserve_capability",          0, "reserve_type_name"},
      {"pump_reserve_capability",          1, "p_extended"},
      {"pump_reserve_capability",          2, "schedule"},
      {"plant_reserve_capability",         0, "reserve_type_name"},
      {"plant_reserve_capability",         2, "p_pump_extended"},
      {"plant_reserve_capability",         3, "schedule"},
      {"needle_comb_reserve_capability",   0, "reserve_type_name"},
      {"needle_comb_reserve_capability",   1, "p_extended"},
  };
  // clang-format on
  for (const Anchor& anchor : anchors) {
    const Block* found = nullptr;
    // Only kBlocks is searched, so the positions do not reach into the later blocks.
    for (const Block& b : kBlocks) {
      if (std::string_view(b.type) == anchor.type) found = &b;
    }
    // The pointer is used on the next line, so a type missing from the table has to end the test
    // here.
    ASSERT_NE(found, nullptr) << anchor.type;
    const size_t index = found->first + anchor.position;
    EXPECT_EQ(lib->attribute_types[index]->name, anchor.name) << anchor.type << " " << anchor.position;
    // The way back: a lookup by name must give the index computed from the position.
    EXPECT_EQ(lib->FindAttributeTypeIndex(type_id(anchor.type), anchor.name), index) << anchor.name;
  }
}

// A known type may register nothing; its block is then empty.
TEST_F(AttributeCatalogueTest, FlowConstraintHasNoAttributes) { EXPECT_TRUE(block("flow_constraint").empty()); }

TEST_F(AttributeCatalogueTest, TotalsOfTheWholeCatalogue) {
  ASSERT_EQ(lib->attribute_types.size(), kCatalogueSize);
  std::map<int, int> kinds;
  std::map<std::string, int> data_types;
  int defaults = 0, required = 0;
  for (const auto& attribute : lib->attribute_types) {
    ++kinds[attribute->io_kind];
    // The result can be used without a check because the index comes from the list being walked.
    ++data_types[std::string(*lib->GetAttributeDataTypeName(attribute->attribute_index))];
    if (!attribute->default_value.empty()) ++defaults;
    if (attribute->required) ++required;
  }
  // The three kinds add up to 75 + 949 + 472 = 1496, the full catalogue. An attribute changed from
  // one kind to another alters two of the numbers.
  EXPECT_EQ(kinds, (std::map<int, int>{{0, 75}, {1, 949}, {2, 472}}));
  // These counts also add up to 1496. The whole map is compared, so a data type that appears for
  // the first time fails even if its count is small, and a listed type that no attribute uses must
  // not appear.
  EXPECT_EQ(data_types, (std::map<std::string, int>{{"int", 189},        {"double", 304},      {"string", 22},
                                                    {"int_array", 27},   {"double_array", 19}, {"string_array", 5},
                                                    {"xy", 32},          {"xy_array", 17},     {"sy", 10},
                                                    {"txy", 820},        {"xyt", 51}}));
  EXPECT_EQ(defaults, 174);
  EXPECT_EQ(required, 33);
  size_t with_defaults = 0;
  // The per-type index lists must add up to the same 174 that was counted from the texts. A
  // default that is registered but missing from its list would otherwise go unnoticed, as would an
  // index listed twice.
  for (const auto& [type, indices] : lib->default_attributes) with_defaults += indices.size();
  EXPECT_EQ(with_defaults, 174u);
}

TEST_F(AttributeCatalogueTest, LookupsBySecondNameAndMarkerWords) {
  // A search can match a second name as well as an own name. Words such as "output" lead to a
  // single attribute of the type, for example storage on a reservoir and end_pressure on a tunnel.
  // Second names belong to their type: "gen_frr_up_min" finds frr_up_min on a generator and
  // nothing on a pump.
  struct Case {
    const char* type;
    const char* searched;
    const char* found;
  };
  // clang-format off
  const Case cases[] = {
      {"reservoir",          "volume_schedule",            "sim_volume_schedule"},
      {"reservoir",          "level_schedule",             "sim_level_schedule"},
      {"reservoir",          "internal",                   "id"},
      {"reservoir",          "output",                     "storage"},
      {"reservoir",          "",                           "(none)"},  // an empty name matches no second name
      {"gate",               "functions",                  "functions_meter_m3s"},
      {"gate",               "schedule",                   "schedule_percent"},
      {"gate",               "gate_block_merge_tolerance", "block_merge_tolerance"},
      {"tunnel",             "input",                      "start_height"},
      {"tunnel",             "output",                     "end_pressure"},
      {"junction",           "output",                     "tunnel_flow_1"},
      {"discharge_group",    "min_discharge_m3s",          "min_discharge_m3s"},
      {"discharge_group",    "output",                     "actual_discharge_m3s"},
      {"plant",              "maintenance",                "maintenance_flag"},
      {"plant",              "plant_discharge_cost_curve", "discharge_cost_curve"},
      {"plant",              "dyn_seg_flag",               "dyn_pq_seg_flag"},
      {"plant",              "ramp_close_down_method",     "relax_ramping_steps_on_shutdown"},
      {"plant",              "block_generation_MW",        "block_generation_mwh"},
      {"plant",              "plant_frr_up_min",           "frr_up_min"},
      {"plant",              "max_prod",                   "max_prod_all"},
      {"needle_combination", "max_prod",                   "max_prod"},
      {"needle_combination", "min_prod",                   "min_prod"},
      {"generator",          "committed",                  "committed_in"},
      {"generator",          "max_prod",                   "max_prod_individual"},
      {"generator",          "min_prod",                   "min_prod_individual"},
      {"generator",          "gen_frr_up_min",             "frr_up_min"},
      {"generator",          "unit_droop",                 "fixed_droop"},
      {"generator",          "cost_curve_above_BEP",       "discharge_cost_curve"},
      {"generator",          "best_profit_dq_dp",          "best_profit_q_p"},
      {"generator",          "RR-DOWN stop bids flag",     "rr_down_stop_mip_flag"},
      {"pump",               "committed",                  "committed_in"},
      {"pump",               "pump_frr_up_min",            "frr_up_min"},
      {"pump",               "gen_frr_up_min",             "(none)"},
      {"pump",               "RR-UP stop mip flag",        "rr_up_stop_mip_flag"},
  };
  // clang-format on
  for (const Case& c : cases) {
    // The message puts the searched text in quotes so that the row with the empty text can be
    // recognised.
    EXPECT_EQ(found_name(c.type, c.searched), c.found) << c.type << " \"" << c.searched << "\"";
  }
  // A second name leads to the same index as the own name.
  EXPECT_EQ(lib->FindAttributeTypeIndex(type_id("reservoir"), "volume_schedule"),
            lib->FindAttributeTypeIndex(type_id("reservoir"), "sim_volume_schedule"));
}

TEST_F(AttributeCatalogueTest, DefaultTextsReadBackAsShown) {
  // The comparison is between texts, not numbers, so "-1" and "-1.0" are different and "NaN" is
  // simply a word.
  struct Case {
    const char* type;
    const char* name;
    const char* shown;
  };
  // clang-format off
  const Case cases[] = {
      {"plant",           "max_prod_reserve_strategy",               "NOT SET"},
      {"plant",           "min_prod_reserve_strategy",               "NOT SET"},
      {"plant",           "ramping_steps_direction",                 "BOTH"},
      {"plant",           "sched_penalty_cost_down",                 "NaN"},
      {"plant",           "sched_penalty_cost_up",                   "NaN"},
      {"plant",           "fcr_n_up_activation_time",                "-1.0"},
      {"plant",           "rr_down_activation_time",                 "-1.0"},
      {"plant",           "reserve_tactical_activation_cost_scaling", "-1.0"},
      {"plant",           "ownership",                               "100.0"},
      {"generator",       "initial_state",                           "-1"},
      {"generator",       "separate_droop",                          "0"},
      {"generator",       "only_spinning_rr_up",                     "0"},
      {"generator",       "gen_turn_off_limit",                      "0.5"},
      {"pump",            "only_spinning_rr_down",                   "0"},
      {"river",           "max_flow_const",                          "NaN"},
      {"river",           "delayed_water_value",                     "-1.0"},
      {"river",           "implicit_factor",                         "0.5"},
      {"tunnel",          "initial_opening",                         "-1"},
      {"gate",            "max_discharge",                           "100000.0"},
      {"gate",            "lin_rel_a",                               "NaN"},
      {"reservoir",       "max_vol",                                 "0.0"},
      {"reservoir",       "id",                                      "0"},
      {"reservoir",       "vol_head",                                "None/null"},
      {"gen_reserve_capability", "reserve_type_name",                "Empty"},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(lib->GetAttributeDefaultText(attribute(c.type, c.name).attribute_index), c.shown)
        << c.type << "." << c.name;
  }
  // One past the last index gives an empty text and no exception. None of the rows above expects
  // an empty text, so the two cases can be told apart.
  EXPECT_EQ(lib->GetAttributeDefaultText(lib->attribute_types.size()), "");
}

// Every attribute reaches a place of its member type in a new object of its
// type, and the scalar ones start there at their default text.
TEST_F(AttributeCatalogueTest, NewObjectsHoldEveryAttributeAtItsDefault) {
  // Switched on for the creation loop and off again after it, so the checks below run with it off.
  lib->online_optimization = true;
  for (const Block& b : kBlocks) {
    try {
      // The common name is how the new objects are found again among the handle's entries.
      lib->CreateObject(b.type, "scen_probe");
    } catch (const TarqCoreException&) {
      // a junction needs a time axis; it is checked on its own below
    }
  }
  lib->online_optimization = false;
  // Built directly, without the handle. It is a local object that probes points to, so it has to
  // stay alive until the loops below are done.
  tarq_junction junction("scen_probe");
  // Pairs each object with its type index, which selects the attributes to try on it.
  std::vector<std::pair<size_t, CoreObject*>> probes{{type_id("junction"), &junction}};
  for (const auto& entry : lib->objects) {
    // Entries with other names are left out, so only the objects created above are checked against
    // defaults.
    if (entry->name == "scen_probe") probes.emplace_back(entry->object_type, entry->object);
  }
  size_t reached = 0, defaults = 0;
  for (const auto& [type, object] : probes) {
    for (const auto& attribute : lib->attribute_types) {
      // Passes over the attributes of other types and those without an accessor, such as the
      // gate's schedules, for which storage() has nothing to reach.
      if (attribute->object_type_index != type || !attribute->value_accessor) continue;
      // A std::string provides the null-terminated text that atoi and strtod need.
      const std::string text(attribute->default_value);
      const AttributeStorage storage = attribute->storage(*object);
      const std::string_view data_type = *lib->GetAttributeDataTypeName(attribute->attribute_index);
      SCOPED_TRACE(std::string(object->type_name()) + "." + attribute->name + " default \"" + text + "\"");
      // The registered data type name must agree with the member's real type. Without this stop, a
      // mismatch would make storage_as return null and the reads below would dereference it.
      ASSERT_TRUE(storage_fits(data_type, storage)) << data_type;
      // Counted before the default is looked at, so attributes without one are included.
      ++reached;
      if (text.empty()) continue;
      if (data_type == "int") {
        // Read through the int helper because an "int" attribute may be stored in an enum member.
        EXPECT_EQ(read_int_storage(storage), std::atoi(text.c_str()));
      } else if (data_type == "double") {
        // Exact equality: the member must start at precisely the double its text parses to. A NaN
        // on either side would fail, as NaN equals nothing.
        EXPECT_EQ(*storage_as<double>(storage), std::strtod(text.c_str(), nullptr));
      } else if (data_type == "string") {
        EXPECT_EQ(*storage_as<std::string>(storage), text);
      } else {
        // Arrays, curves and series have no single value to compare with the text, so they count
        // as reached but not as a checked default.
        continue;
      }
      ++defaults;
    }
  }
  // A type whose creation was refused drops out silently. These lower bounds make the test fail if
  // so many did that the loops checked little.
  EXPECT_GT(reached, 1000u);
  EXPECT_GT(defaults, 30u);
}

TEST_F(AttributeCatalogueTest, ArrayEntriesAreReachedThroughAccessors) {
  tarq_junction junction("J");
  tarq_junction_gate junction_gate("JG");
  // The names count from 1 and the arrays from 0, so tunnel_flow_2 is entry 1 and loss_factor_1 is
  // entry 0.
  EXPECT_EQ(storage_as<std::unique_ptr<TimeSeries>>(attribute("junction", "tunnel_flow_2").storage(junction)),
            &junction.input_flows[1]);
  EXPECT_EQ(storage_as<double>(attribute("junction", "loss_factor_1").storage(junction)), &junction.loss_factors[0]);
  EXPECT_EQ(storage_as<std::unique_ptr<TimeSeries>>(attribute("junction_gate", "tunnel_flow_1").storage(junction_gate)),
            &junction_gate.branch_flows[0]);
  *storage_as<double>(attribute("junction_gate", "loss_factor_2").storage(junction_gate)) = 0.002;
  // The value written through the descriptor arrives in the second entry, so the accessor returned
  // the element itself and not a copy.
  EXPECT_EQ(junction_gate.loss_factors[1], 0.002);

  // A junction gate made without its loss-factor block still has both entries.
  junction_gate.loss_factors.clear();
  *storage_as<double>(attribute("junction_gate", "loss_factor_1").storage(junction_gate)) = 0.5;
  // The accessor brought the cleared list back to its full length before it returned an address;
  // entry 0 would not exist otherwise. The size is asserted because the next line reads that
  // entry.
  ASSERT_EQ(junction_gate.loss_factors.size(), kJunctionGateLossFactorCount);
  EXPECT_EQ(junction_gate.loss_factors[0], 0.5);
}

TEST_F(AttributeCatalogueTest, GateScheduleAndFunctionsHaveNoAccessor) {
  tarq_gate gate("G");
  // The gate has its function set from construction on, so the accessors below are absent by
  // registration and not because the object is empty.
  ASSERT_NE(gate.function_set, nullptr);
  for (const char* name :
       {"functions_meter_m3s", "functions_deltameter_m3s", "schedule_m3s", "schedule_percent", "schedule_flag"}) {
    const AttributeDescriptor& a = attribute("gate", name);
    // Code that walks all attributes has to test value_accessor before it calls storage(), as the
    // test of new objects does.
    EXPECT_FALSE(a.value_accessor) << name;
    EXPECT_FALSE(a.flag_accessor) << name;
    EXPECT_EQ(a.legacy_kind_code, 5) << name;
  }
}

TEST_F(AttributeCatalogueTest, CompanionFlagSeries) {
  tarq_reservoir reservoir("R");
  tarq_generator generator("G");
  // Both tactical level limits share the flag series of their volume limit.
  EXPECT_EQ(attribute("reservoir", "tactical_level_limit_min").flag_storage(reservoir),
            &reservoir.tactical_limit_min_flag);
  // The same address as for the level limit above, so a flag set through one attribute is seen
  // through the other.
  EXPECT_EQ(attribute("reservoir", "tactical_limit_min").flag_storage(reservoir), &reservoir.tactical_limit_min_flag);
  EXPECT_EQ(attribute("reservoir", "tactical_level_limit_max").flag_storage(reservoir),
            &reservoir.tactical_limit_max_flag);
  EXPECT_EQ(attribute("reservoir", "inflow").flag_storage(reservoir), &reservoir.inflow_flag);
  EXPECT_EQ(attribute("generator", "committed_in").flag_storage(generator), &generator.committed_flag);
  // A flag series that is no attribute of its own.
  EXPECT_EQ(attribute("reservoir", "volume_ramping_up").flag_storage(reservoir), &reservoir.volume_ramping_up_flag);
  // An attribute registered without a flag member gives null, which callers must expect.
  EXPECT_EQ(attribute("reservoir", "storage").flag_storage(reservoir), nullptr);

  int with_flag = 0;
  for (const Block& b : kBlocks) {
    // block() returns the whole list of a type, including what a later block added to it.
    for (const AttributeDescriptor* a : block(b.type)) {
      if (a->flag_accessor) {
        ++with_flag;
        // Only "txy" attributes may have a companion flag series; 103 of the 820 do.
        EXPECT_EQ(*lib->GetAttributeDataTypeName(a->attribute_index), "txy") << a->name;
      }
    }
  }
  EXPECT_EQ(with_flag, 103);
}

TEST_F(AttributeCatalogueTest, UnitsKindsAndVersionsAsRegistered) {
  const AttributeDescriptor& vol_head = attribute("reservoir", "vol_head");
  // Units are stored as codes. A curve such as vol_head has one for each axis, while the inflow
  // series below has -1 for x and a code for y only.
  EXPECT_EQ(vol_head.x_unit, 101);
  EXPECT_EQ(vol_head.y_unit, 102);
  EXPECT_TRUE(vol_head.required);
  const AttributeDescriptor& inflow = attribute("reservoir", "inflow");
  EXPECT_EQ(inflow.x_unit, -1);
  EXPECT_EQ(inflow.y_unit, 108);
  // Versions are kept as text and may contain a letter, as "13.0.0.a" does, so they cannot be
  // compared as numbers.
  EXPECT_EQ(attribute("reservoir", "head_area").version_added, "14.6.0.0");
  EXPECT_EQ(attribute("reservoir", "max_vol").version_added, "13.0.0.a");
  EXPECT_EQ(attribute("generator", "historical_discharge").y_unit, 104);
  EXPECT_EQ(attribute("pump", "downstream_min_flag").y_unit, 102);
  EXPECT_EQ(attribute("needle_combination", "min_discharge").x_unit, -1);
  EXPECT_EQ(attribute("plant", "fcr_n_up_activation_time").y_unit, 4);
  EXPECT_EQ(attribute("plant", "fcr_n_down_activation_time").y_unit, 4);
  // The same attribute name is registered separately for each type and may differ: type is an
  // output on a generator but internal on a pump.
  EXPECT_EQ(attribute("generator", "type").io_kind, ATTRIBUTE_OUTPUT);
  EXPECT_EQ(attribute("pump", "type").io_kind, ATTRIBUTE_INTERNAL);
  EXPECT_EQ(attribute("pump", "min_p_constr").version_added, "16.4.1");
  EXPECT_EQ(attribute("generator", "reserve_ramping_cost_up").y_unit, 126);
  // Another shared name with different values: the unit code is 126 on a generator and 137 on a
  // pump.
  EXPECT_EQ(attribute("pump", "reserve_ramping_cost_up").y_unit, 137);
  // Internal attributes have no display name; the others do.
  EXPECT_EQ(attribute("reservoir", "id").full_name, "");
  EXPECT_EQ(attribute("reservoir", "max_vol").full_name, "Max vol");
  // Descriptions are ASCII and hold no double quote.
  for (const auto& a : lib->attribute_types) {
    // Only the quote needs checking here, because registration itself throws on a description with
    // a byte over 0x7F.
    EXPECT_EQ(a->description.find('"'), std::string_view::npos) << a->name;
    EXPECT_TRUE(a->example.empty());
  }
}
