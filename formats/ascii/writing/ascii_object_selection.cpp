/*
 * Scans a selection from the front for an entry equal in kind and name, so two distinct records
 * can match.
 */
#include "formats/ascii/writing/ascii_object_selection.h"

#include <cstring>

#include "core/object_record.h"

bool TARQ_object_selected(const ObjectRecord* record, const ObjectSelection* selection) {
  if (record == nullptr || selection == nullptr) return false;
  for (const ObjectRecord* entry : *selection) {
    if (entry != nullptr && entry->kind == record->kind && std::strcmp(entry->name, record->name) == 0) return true;
  }
  return false;
}
