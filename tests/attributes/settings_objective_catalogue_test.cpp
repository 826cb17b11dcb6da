// The attribute blocks of the global settings, the objective, the system
// object and the LP model: defaults read back from a new settings object, the
// version summary behind "tarq_version", the objective's block of component
// values and the LP model's "internal" second names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/version_info.h"
#include "records/lp_model.h"
#include "records/objective.h"
#include "tests/attributes/catalogue_fixture.h"

namespace {

// The value a registered default text stands for, as text of the member's
// own kind, so that "900.0" and 900 compare equal.
std::string value_text(std::string_view data_type, const AttributeStorage& storage) {
  // read_int_storage also handles members held as enumerations, which have no int pointer to read
  // through.
  if (data_type == "int") return std::to_string(read_int_storage(storage));
  // Both sides of the comparison pass through std::to_string, which prints six decimals: a member
  // of 1e-5 and the text "0.00001" both become "0.000010".
  if (data_type == "double") return std::to_string(*storage_as<double>(storage));
  if (data_type == "string") return *storage_as<std::string>(storage);
  // Curves, series and arrays have no text form here. The caller skips attributes with an empty
  // default, so this text appears when such a type is given one, and then shows up in the failed
  // comparison.
  return "(no default kind)";
}

// Converts the text to a number and back, so that spelling doesn't matter: "900.0" becomes 900 and
// then "900.000000", the same as the member's value. Strings are returned unchanged.
std::string default_as_value(std::string_view data_type, std::string_view text) {
  // The C conversion functions need a terminating null, which a string view does not guarantee.
  const std::string copy(text);
  if (data_type == "int") return std::to_string(std::atoi(copy.c_str()));
  if (data_type == "double") return std::to_string(std::strtod(copy.c_str(), nullptr));
  return copy;
}

}  // namespace

TEST_F(CatalogueTest, SettingsBlockHas210AttributesAndOneLaterReachingRealMembers) {
  const auto attributes = block("global_settings");
  // The 210 attributes of the block plus the one added later.
  ASSERT_EQ(attributes.size(), 211u);
  EXPECT_EQ(attributes.front()->attribute_index, 1024u);
  // Position 209 is the last of the original block, 1024 + 209 = 1233. The next position jumps to
  // 1483, so the indices of this type are not contiguous.
  EXPECT_EQ(attributes[209]->attribute_index, 1233u);
  EXPECT_EQ(attributes.front()->name, "load_penalty_flag");
  EXPECT_EQ(attributes[208]->name, "tarq_version");
  EXPECT_EQ(attributes[209]->name, "river_big_m_factor");
  // Added after the last block of the catalogue.
  EXPECT_EQ(attributes.back()->attribute_index, 1483u);
  EXPECT_EQ(attributes.back()->name, "check_lp");

  // A settings object of its own: a silent handle empties the solver log name.
  tarq_global_settings settings;
  // Counts the defaults actually compared. Attributes with an empty default are skipped in the
  // loop, so without this count a lost default text would go unnoticed.
  size_t with_default = 0;
  for (const AttributeDescriptor* descriptor : attributes) {
    SCOPED_TRACE(descriptor->name);
    EXPECT_EQ(descriptor->legacy_kind_code, 0);
    EXPECT_FALSE(descriptor->flag_accessor);
    const std::string_view data_type = lib->data_types[descriptor->data_type_index];
    // Descriptors are not tied to the objects of their handle; the accessor works on this separate
    // settings object just as well.
    const AttributeStorage storage = descriptor->storage(settings);
    // An assertion, because value_text reads through the storage pointer without checking it for
    // null.
    ASSERT_TRUE(storage_fits(data_type, storage)) << data_type;
    if (descriptor->default_value.empty()) continue;
    ++with_default;
    // Every registered default is the value a new settings object holds.
    EXPECT_EQ(value_text(data_type, storage), default_as_value(data_type, descriptor->default_value));
  }
  // Has to be adjusted whenever a settings attribute gains or loses its default text.
  EXPECT_EQ(with_default, 126u);
}

TEST_F(CatalogueTest, SettingsDefaultsReadBack) {
  tarq_global_settings settings;
  // Reads the member of the local settings object through the attribute's accessor. The result is
  // dereferenced directly, so the named attribute must be a double; the next helper expects a
  // string in the same way.
  const auto number = [&](const char* name) { return *storage_as<double>(attribute("global_settings", name).storage(settings)); };
  const auto text = [&](const char* name) { return *storage_as<std::string>(attribute("global_settings", name).storage(settings)); };
  EXPECT_EQ(number("timelimit"), 900.0);
  EXPECT_EQ(number("mipgap_rel"), -1.0);
  EXPECT_EQ(number("inteps"), 1e-5);
  EXPECT_EQ(number("fcr_n_ramping_cost"), 1e40);
  EXPECT_EQ(text("solver_algorithm"), "DUAL");
  EXPECT_EQ(text("tarq_log_name"), "tarq.log");
  EXPECT_EQ(text("time_delay_unit"), "TIME_STEP_LENGTH");
  // The descriptor keeps the default exactly as registered, so the spelling counts here: "900.0",
  // not "900".
  EXPECT_EQ(attribute("global_settings", "timelimit").default_value, "900.0");
  EXPECT_EQ(attribute("global_settings", "timelimit").x_unit, 2);
  EXPECT_EQ(attribute("global_settings", "inteps").default_value, "0.00001");
  EXPECT_EQ(attribute("global_settings", "fcr_n_ramping_cost").default_value, "1e40");
  EXPECT_EQ(attribute("global_settings", "gen_turn_off_limit").default_value, "0.5");

  // A write through the attribute reaches the member the model reads.
  *storage_as<double>(attribute("global_settings", "timelimit").storage(settings)) = 60.0;
  EXPECT_EQ(settings.timelimit, 60.0);
}

TEST_F(CatalogueTest, DefaultTextsAsShown) {
  // Finds the attribute by name, then asks the library for the text by index. The result is copied
  // into a string for the comparison.
  const auto shown = [&](const char* type, const char* name) {
    return std::string(lib->GetAttributeDefaultText(attribute(type, name).attribute_index));
  };
  // The registered text is "1e40", as the test above checks, and this lookup replaces it with
  // "NaN". Ordinary defaults such as "900.0" come through unchanged.
  EXPECT_EQ(shown("global_settings", "fcr_n_ramping_cost"), "NaN");
  EXPECT_EQ(shown("contract", "initial_trade"), "NaN");
  EXPECT_EQ(shown("global_settings", "timelimit"), "900.0");
  EXPECT_EQ(shown("global_settings", "solver_algorithm"), "DUAL");
  EXPECT_EQ(shown("global_settings", "tarq_log_name"), "tarq.log");
  EXPECT_EQ(shown("global_settings", "mipgap_rel"), "-1.0");
  EXPECT_EQ(shown("objective", "solver_status"), "Not set");
  // Empty defaults by data type.
  EXPECT_EQ(shown("global_settings", "use_heuristic_basis"), "0");
  EXPECT_EQ(shown("global_settings", "gate_cost"), "0.0");
  EXPECT_EQ(shown("global_settings", "model_file_name"), "Empty");
  EXPECT_EQ(shown("global_settings", "cplex_int_params"), "None/null");
  EXPECT_EQ(shown("market", "load"), "None/null");
  // The size of the list is the first index that is out of range; it gives an empty text instead
  // of an error.
  EXPECT_EQ(lib->GetAttributeDefaultText(lib->attribute_types.size()), "");
}

TEST_F(CatalogueTest, SettingsUnitsKindsAndSecondNames) {
  // Only the first activation time has no unit.
  EXPECT_EQ(attribute("global_settings", "fcr_n_up_activation_time").y_unit, -1);
  EXPECT_EQ(attribute("global_settings", "fcr_n_down_activation_time").x_unit, 4);
  EXPECT_EQ(attribute("global_settings", "rr_down_activation_time").y_unit, 4);

  // Second names may contain spaces and capitals. They work as lookup keys, while the descriptor
  // found reports its regular name.
  EXPECT_EQ(attribute("global_settings", "Time delay unit").name, "time_delay_unit");
  EXPECT_EQ(attribute("global_settings", "gate_ramping_cost").name, "gate_ramp_cost");
  EXPECT_EQ(attribute("global_settings", "Inverse droop cost").name, "droop_cost");
  EXPECT_EQ(attribute("global_settings", "Strict RR-DOWN stop").name, "rr_down_stop_mip");
  EXPECT_EQ(attribute("global_settings", "Strict RR-UP stop").name, "rr_up_stop_mip");

  // Inputs and an output that still carry the second name "internal".
  EXPECT_EQ(attribute("global_settings", "min_lp_info").io_kind, ATTRIBUTE_INPUT);
  EXPECT_EQ(attribute("global_settings", "min_lp_info").data_func_name, "internal");
  EXPECT_EQ(attribute("global_settings", "river_big_m_factor").data_func_name, "internal");
  EXPECT_EQ(attribute("global_settings", "bp_ref_mc_from_market").io_kind, ATTRIBUTE_OUTPUT);
  EXPECT_EQ(attribute("global_settings", "bp_ref_mc_from_market").data_func_name, "internal");
  EXPECT_EQ(attribute("global_settings", "max_iter").io_kind, ATTRIBUTE_INTERNAL);
  // The display name is empty because of the attribute's kind, as with the INTERNAL row in the
  // table tests.
  EXPECT_EQ(attribute("global_settings", "max_iter").full_name, "");
}

TEST_F(CatalogueTest, TarqVersionIsTheVersionSummaryInEveryHandle) {
  const AttributeDescriptor& version = attribute("global_settings", "tarq_version");
  EXPECT_EQ(version.io_kind, ATTRIBUTE_OUTPUT);
  EXPECT_EQ(lib->data_types[version.data_type_index], "string");
  // The type and its single object share the name global_settings, hence the repeated argument.
  EXPECT_EQ(*storage_as<std::string>(version.storage(object("global_settings", "global_settings"))),
            tarq_version::summary());

  // A second handle, to show that the version text is available in each handle and not just in the
  // first one.
  TarqSystem* other = TarqInit(true, true);
  // The type index comes from the first handle and is used in the second, which relies on both
  // registering their types in the same order. The attribute index is reused in the same way
  // below.
  const auto settings = other->FindObjectIndex(type_id("global_settings"), "global_settings");
  ASSERT_TRUE(settings.has_value());
  CoreObject& other_settings = *other->objects[*settings]->object;
  std::string* text = storage_as<std::string>(other->attribute_types[version.attribute_index]->storage(other_settings));
  EXPECT_EQ(*text, tarq_version::summary());

  // A write through the attribute leaves the process-wide summary alone.
  const std::string summary = tarq_version::summary();
  *text = "changed";
  EXPECT_EQ(tarq_version::summary(), summary);
  // Asking for the storage again gives the summary, not the "changed" text just written, so a
  // write to this attribute does not last beyond the next access. The descriptor is from the first
  // handle and the object from the second.
  EXPECT_EQ(*storage_as<std::string>(version.storage(other_settings)), summary);
  // TearDown frees just the fixture's own handle. other_settings and text refer into this one and
  // must not be used after this call.
  TarqFree(other);
}

TEST_F(CatalogueTest, ObjectiveComponentsAreElementsOfTheBlock) {
  const auto attributes = block("objective");
  // The 103 attributes of the block, at 904 to 1006, plus the one added later at 1493.
  ASSERT_EQ(attributes.size(), 104u);
  EXPECT_EQ(attributes.front()->attribute_index, 904u);
  EXPECT_EQ(attributes[102]->attribute_index, 1006u);
  EXPECT_EQ(attributes.front()->name, "solver_status");
  EXPECT_EQ(attributes.front()->default_value, "Not set");
  EXPECT_EQ(attributes[102]->name, "safe_mode_universal_penalty");
  // Added after the last block of the catalogue.
  EXPECT_EQ(attributes.back()->attribute_index, 1493u);
  EXPECT_EQ(attributes.back()->name, "tunnel_flow_penalty");

  // This object comes with a new handle, so it is looked up and not created.
  auto& objective = static_cast<TARQ_OBJECTIVE&>(object("objective", "average_objective"));
  // The first and last of the 93 elements are pinned by name here; the loop below relies on
  // TARQ_objective_component_index for the ones between.
  EXPECT_EQ(storage_as<double>(attribute("objective", "rsv_end_value").storage(objective)),
            &objective.component_values[0]);
  EXPECT_EQ(storage_as<double>(attribute("objective", "sim_rsv_penalty").storage(objective)),
            &objective.component_values[92]);

  // Each of the 93 elements is reached by exactly the attribute of its name;
  // the eleven others are plain members.
  std::vector<int> reached(TARQ_OBJECTIVE::kComponentCount, 0);
  for (const AttributeDescriptor* descriptor : attributes) {
    SCOPED_TRACE(descriptor->name);
    EXPECT_EQ(descriptor->io_kind, ATTRIBUTE_OUTPUT);
    const AttributeStorage storage = descriptor->storage(objective);
    ASSERT_TRUE(storage_fits(lib->data_types[descriptor->data_type_index], storage));
    // For a name that is not a component the result is not below kComponentCount, which is how the
    // loop tells the two groups apart.
    const size_t k = TARQ_objective_component_index(descriptor->name);
    // Null for an attribute that is not a double, such as solver_status, which then skips the
    // address check in the second branch.
    const double* place = storage_as<double>(storage);
    if (k < TARQ_OBJECTIVE::kComponentCount) {
      EXPECT_EQ(place, &objective.component_values[k]);
      ++reached[k];
    } else if (place != nullptr) {
      // A double that is a plain member must lie outside the component array, either before its
      // first element or from one past its last onward. Otherwise it would share a place with a
      // component.
      EXPECT_TRUE(place < objective.component_values.data() ||
                  place >= objective.component_values.data() + TARQ_OBJECTIVE::kComponentCount);
    }
  }
  // A 0 would be an element that no attribute reaches, a 2 an element claimed twice. The 93
  // components and the 11 plain members make up the 104 attributes.
  EXPECT_EQ(reached, std::vector<int>(TARQ_OBJECTIVE::kComponentCount, 1));
  EXPECT_EQ(storage_as<double>(attribute("objective", "grand_total").storage(objective)), &objective.grand_total);
  EXPECT_EQ(storage_as<std::string>(attribute("objective", "solver_status").storage(objective)),
            &objective.solver_status);
}

TEST_F(CatalogueTest, SystemAndLpModelBlocks) {
  const auto system = block("system");
  ASSERT_EQ(system.size(), 1u);
  EXPECT_EQ(system[0]->name, "cut_output_rhs");
  EXPECT_EQ(system[0]->attribute_index, 1023u);
  EXPECT_EQ(system[0]->io_kind, ATTRIBUTE_OUTPUT);
  // The system attribute works on the handle's core object itself, not on an entry of the object
  // list.
  EXPECT_EQ(storage_as<std::unique_ptr<XYN>>(system[0]->storage(*lib->core)), &lib->core->cut_output_rhs);

  const auto lp = block("lp_model");
  ASSERT_EQ(lp.size(), 48u);
  EXPECT_EQ(lp.front()->attribute_index, 1270u);
  // 48 attributes from 1270 on, so the last is 1270 + 47 = 1317.
  EXPECT_EQ(lp.back()->attribute_index, 1317u);
  EXPECT_EQ(lp.front()->name, "sim_mode");
  EXPECT_EQ(lp.back()->name, "add_var_last");
  auto& model = static_cast<tarq_lp_model&>(object("lp_model", "lp_model"));
  for (const AttributeDescriptor* descriptor : lp) {
    SCOPED_TRACE(descriptor->name);
    // All 48 attributes share this second name, so it cannot tell them apart; a lookup by it gives
    // the first one.
    EXPECT_EQ(descriptor->data_func_name, "internal");
    EXPECT_TRUE(descriptor->default_value.empty());
    EXPECT_FALSE(descriptor->flag_accessor);
    EXPECT_TRUE(storage_fits(lib->data_types[descriptor->data_type_index], descriptor->storage(model)));
  }
  // "internal" finds the first attribute of the LP model.
  EXPECT_EQ(attribute("lp_model", "internal").name, "sim_mode");
  // Written through the attribute and read back from the member, which shows that the accessor
  // reaches this very model.
  write_int_storage(attribute("lp_model", "add_var_bin").storage(model), 1);
  EXPECT_EQ(model.add_var_bin, 1);
  // The run mode is held as its enumeration and travels as an int.
  const AttributeStorage mode = attribute("lp_model", "sim_mode").storage(model);
  // The storage refers to the enumeration member and converts on access, so the value is read and
  // written with the int helpers and not through an int pointer.
  ASSERT_TRUE(std::holds_alternative<EnumIntRef>(mode));
  // The round trip: 2 is written as an int, the member then holds kLpSimSolveOnly, and reading
  // gives 2 again.
  write_int_storage(mode, 2);
  EXPECT_EQ(model.sim_mode, kLpSimSolveOnly);
  EXPECT_EQ(read_int_storage(mode), 2);
}
