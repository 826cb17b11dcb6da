#include "formats/ascii/reading/ascii_ignored_data.h"

#include <string>

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/settings/ignore_data_entry.h"
#include "core/tarq_sys.h"

namespace {

// An entry's word matches the line's word when they are equal or the entry
// says "*" for a word the line has.
bool matches(const std::string& entry, std::string_view word) {
  return entry == word || (entry == "*" && !word.empty());
}

// Whether the entry matches; prints the message of the level it matched at.
bool entry_matches(tarq_sys* sys, const IgnoreDataEntry& entry, std::string_view keyword, std::string_view code,
                   std::string_view name, std::string_view name2) {
  if (entry.object_type != keyword) return false;
  const std::string k(keyword);
  if (entry.attribute_name.empty()) {
    TARQ_mess_print_mess(sys, kMessageIgnoredDataCode, k.c_str());
    return true;
  }
  if (!matches(entry.attribute_name, code)) return false;
  const std::string c(code);
  if (entry.object_name.empty() && entry.connected_object_name.empty()) {
    TARQ_mess_print_mess(sys, kMessageIgnoredObjectTypeAndCode, k.c_str(), c.c_str());
    return true;
  }
  // An entry without an object name matches only a line without one.
  if (entry.object_name.empty() ? !name.empty() : !matches(entry.object_name, name)) return false;
  const std::string n(name);
  if (entry.connected_object_name.empty()) {
    TARQ_mess_print_mess(sys, kMessageIgnoredObjectName, k.c_str(), c.c_str(), n.c_str());
    return true;
  }
  if (entry.connected_object_name != name2) return false;
  TARQ_mess_print_mess(sys, kMessageIgnoredToObject, k.c_str(), c.c_str(), n.c_str(), std::string(name2).c_str());
  return true;
}

}  // namespace

bool TARQ_is_ignored_data(tarq_sys* sys, std::string_view keyword, std::string_view code, std::string_view name,
                          std::string_view name2) {
  for (const auto& entry : sys->ignore_data_list) {
    if (entry && entry_matches(sys, *entry, keyword, code, name, name2)) return true;
  }
  return false;
}
