/*
 * Turns the constexpr attribute tables into registrations on a handle. For each row the loop
 * derives a display name, builds the accessors from the row's slots, and then takes one of two
 * routes that both end in TARQ_lib_file_attribute. Row order is registration order.
 */
#include "attributes/catalogue/catalogue_rows.h"

#include "attributes/attribute_registration.h"
#include "attributes/catalogue/attribute_accessor_registration.h"

namespace catalogue {

// Replaces each underscore by a space and raises the first letter: "n_loss_segments" gives "N loss
// segments".
std::string display_name(const AttributeRow& row) {
  if (row.kind == INTERNAL) return {};
  std::string text(row.name);
  for (char& c : text) {
    if (c == '_') c = ' ';
  }
  // The range test touches only a lower-case ASCII letter and does not depend on the locale; a
  // first character that is a digit, a capital or a space stays as it is.
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

void TARQ_register_attribute_block(TypeRegistries* lib, const char* object_type, int32_t legacy_kind_code,
                                   std::span<const AttributeRow> rows) {
  for (const AttributeRow& row : rows) {
    // Kept in a named variable because the registration receives only its c_str(), which must stay
    // valid until the call below returns.
    const std::string full_name = display_name(row);
    AttributeValueAccessor value_accessor;
    // A no_accessor() row has a null reach and leaves the accessor empty, which tells the registry
    // that the typed storage access finds the value itself.
    if (row.value.reach != nullptr) value_accessor = row.value.reach;
    // Rows built by element() or no_accessor() go this way. The flag accessor is passed empty
    // without looking at row.flag; nothing is lost, since rows_are_consistent refuses a flag on
    // such a row.
    if (row.value.via_accessor) {
      TARQ_lib_add_attribute_accessor(lib, object_type, legacy_kind_code, row.data_type, row.name, row.second_name,
                                      full_name.c_str(), std::move(value_accessor), row.x_unit, row.y_unit,
                                      row.kind, row.version_added, row.description, row.default_text,
                                      row.required, {});
      continue;
    }
    AttributeFlagAccessor flag_accessor;
    if (row.flag.reach != nullptr) flag_accessor = row.flag.reach;
    // Same field order as in TARQ_lib_add_attribute_accessor; a change to AttributeRegistration
    // has to be carried into both places.
    const AttributeRegistration registration{object_type,     legacy_kind_code, row.data_type,
                                             row.name,        row.second_name,  full_name.c_str(),
                                             row.x_unit,      row.y_unit,       row.kind,
                                             row.version_added, row.description, row.default_text,
                                             row.required};
    TARQ_lib_file_attribute(lib, registration, std::move(value_accessor), std::move(flag_accessor));
  }
}

}  // namespace catalogue
