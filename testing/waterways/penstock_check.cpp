// A plant's penstocks: one `penstock_loss` entry per penstock, at least one
// and at most one per unit, every unit on an existing penstock, and every
// penstock used by some unit.
#include <string>
#include <vector>

#include "core/messages/message_numbers.h"
#include "core/object_record.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "testing/check_findings.h"
#include "testing/production/plant_limit_checks.h"

namespace {

// Checks the penstock numbers of one kind of unit and marks the penstocks
// they use.
template <typename Unit>
void check_units(CheckFindings& findings, const tarq_plant& plant, const std::vector<Unit*>& units, int message,
                 std::vector<bool>& used) {
  const int n = static_cast<int>(used.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    const int p = units[i]->penstock;
    if (p < 1 || p > n) {
      findings.report(message, plant.name.c_str(), static_cast<int>(i) + 1, p, n);
    } else {
      used[static_cast<std::size_t>(p) - 1] = true;
    }
  }
}

}  // namespace

int TARQ_check_penstocks(tarq_sys* system, ObjectRecord* record, int& errors, int& warnings) {
  const auto& plant = *static_cast<const tarq_plant*>(record->object);
  CheckFindings findings(system, errors, warnings);
  const int n = static_cast<int>(plant.penstock_loss.size());
  const int units = plant.num_gen + plant.num_pump;
  if (n == 0 || n > units) {
    findings.report(kMessageInvalidPenstockCount, plant.name.c_str(), n, units);
    return findings.status();
  }
  std::vector<bool> used(static_cast<std::size_t>(n), false);
  check_units(findings, plant, plant.generators, kMessageGeneratorPenstockInvalid, used);
  check_units(findings, plant, plant.pumps, kMessagePumpPenstockInvalid, used);
  for (int j = 1; j <= n; ++j) {
    if (!used[static_cast<std::size_t>(j) - 1]) findings.report(kMessagePenstockNeverUsed, plant.name.c_str(), n, j);
  }
  return findings.status();
}
