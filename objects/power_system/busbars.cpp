// Busbar lookup by name; see busbars.h.
#include "objects/power_system/busbars.h"

#include "core/tarq_sys.h"
#include "records/power_system/busbar.h"

// Scans in list order, so the first of several equal names wins; the system keeps ownership.
tarq_busbar* TARQ_busbar_find(const tarq_sys* system, std::string_view name) {
  for (const auto& busbar : system->busbars) {
    if (busbar->name == name) return busbar.get();
  }
  return nullptr;
}
