// Model-testing checks of the tunnels and tunnel networks.
#include "testing/waterways/tunnel_checks.h"

#include <fmt/core.h>

#include <string>

#include "core/connections/object_tables.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "records/object_ranges.h"
#include "records/plant/plant.h"
#include "records/tunnel/tunnel.h"
#include "records/tunnel/tunnel_network.h"

namespace {

// Both counters are references into the caller's variables, so every increment is visible there at
// once and nothing here resets them. The struct is filled by position, so the field order must
// match the braces in TARQ_check_tunnels.
struct Counts {
  tarq_sys* system;
  int& errors;
  int& warnings;

  // The format string is checked against the argument types at compile time. The finished text
  // then travels as the single argument of the carrier message.
  template <typename... Args>
  void error(fmt::format_string<Args...> format, Args&&... args) {
    const std::string text = fmt::format(format, std::forward<Args>(args)...);
    TARQ_mess_print_mess(system, kMessageDiagnosisErrorText, text.c_str());
    ++errors;
  }
};

// Monotonic scans give the index of the first point that breaks the rule.
void check_loss_curve(Counts& c, const tarq_tunnel& tunnel) {
  // The caller has already made sure that this curve exists.
  const XY& loss = *tunnel.gate_loss_factor_curve;
  if (const auto at = loss.find_decreasing(0)) {
    c.error("Tunnel {:s}: The gate_loss_factor_curve has decreasing x values starting at index {:d}", tunnel.name, *at);
  }
  if (const auto at = loss.find_increasing(1)) {
    c.error("Tunnel {:s}: The gate_loss_factor_curve has increasing y values starting at index {:d}", tunnel.name, *at);
  }
  // Without an opening curve there is nothing to compare ranges with, and the code below would
  // dereference null.
  if (tunnel.gate_opening_curve == nullptr) {
    c.error("Tunnel {:s}: A gate_loss_factor_curve is defined, but no gate_opening_curve exists", tunnel.name);
    return;
  }
  // The range comparison needs end points on both sides, so an empty curve ends the check without
  // a further finding.
  if (loss.empty() || tunnel.gate_opening_curve->empty()) return;
  const XY& opening = *tunnel.gate_opening_curve;
  // A loss curve reaching 1.0 over an opening curve ending at 0.8 is an error; equal ends pass.
  // The lower end is tested separately, so one tunnel can give both errors.
  if (loss.xmax() > opening.xmax()) {
    c.error("Tunnel {:s}: The gate_loss_factor_curve is defined for gate openings up to {:f}, but the "
            "gate_opening_curve does not cover this region",
            tunnel.name, loss.xmax());
  }
  if (opening.xmin() > loss.xmin()) {
    c.error("Tunnel {:s}: The gate_loss_factor_curve is defined for gate openings down to {:f}, but the "
            "gate_opening_curve does not cover this region",
            tunnel.name, loss.xmin());
  }
}

// The two tests are independent: a tunnel with a schedule and a loss curve but no opening curve
// counts two errors.
void check_tunnel(Counts& c, const tarq_tunnel& tunnel) {
  if (tunnel.gate_opening_schedule != nullptr && tunnel.gate_opening_curve == nullptr) {
    c.error("Tunnel {:s}: A gate_opening_schedule is provided, but no gate_opening_curve", tunnel.name);
  }
  if (tunnel.gate_loss_factor_curve != nullptr) check_loss_curve(c, tunnel);
}

// Looks at output slot 0 alone. The kind is tested before the cast because the object pointer
// carries no type of its own.
const tarq_tunnel* first_output_tunnel(const tarq_plant& plant) {
  const ObjectRecord* below = plant.record != nullptr ? plant.record->outputs[0] : nullptr;
  return below != nullptr && below->kind == HKW_TUNNEL ? static_cast<const tarq_tunnel*>(below->object) : nullptr;
}

bool open_ended(const tarq_tunnel& tunnel) {
  for (const ObjectRecord* output : tunnel.record->outputs) {
    if (output != nullptr) return false;
  }
  return true;
}

void check_network(Counts& c, const TunnelNetwork& network) {
  // Plants and plant_direction are parallel lists, hence the loop by index.
  for (std::size_t k = 0; k < network.plants.size(); ++k) {
    const tarq_plant& plant = *network.plants[k];
    const tarq_tunnel* below = first_output_tunnel(plant);
    // The heights are compared exactly, so 99.9 against 100.0 already warns.
    if (network.plant_direction[k] > 0.0 && below != nullptr && below->end_height != plant.outlet_line) {
      c.warnings += 1;
      TARQ_mess_print_mess(c.system, kMessageTunnelOutletHeight, below->name.c_str(), below->end_height,
                           plant.name.c_str(), plant.outlet_line);
    }
  }
  // Reports each pairing: two plants with pumps and three open-ended tunnels in one network give
  // six errors.
  for (const tarq_plant* plant : network.plants) {
    if (plant->pumps.empty()) continue;
    for (const tarq_tunnel* tunnel : network.tunnels) {
      if (!open_ended(*tunnel)) continue;
      TARQ_mess_print_mess(c.system, kMessagePumpWithOpenTunnel, plant->name.c_str(), tunnel->name.c_str());
      ++c.errors;
    }
  }
}

// The networks of a run; made here when the model has not made them yet.
bool networks_ready(Counts& c) {
  // Existing networks are reused. A model without tunnels also counts as ready, and the caller's
  // loop then has nothing to visit.
  if (!c.system->tunnel_networks.empty() || c.system->object_tables.tunnels.count == 0) return true;
  try {
    TARQ_create_tunnel_networks(*c.system);
    return true;
  } catch (const TarqCoreException& e) {
    // A refused topology becomes one counted error, and the false result skips the network checks.
    c.error("{:s}", e.what());
    return false;
  }
}

}  // namespace

// The result follows the running totals: with errors at 1 on entry, a call that finds nothing
// still returns 4.
int TARQ_check_tunnels(tarq_sys* system, int& errors, int& warnings) {
  Counts c{system, errors, warnings};
  for (const tarq_tunnel& tunnel : tunnels_of(system)) check_tunnel(c, tunnel);
  if (networks_ready(c)) {
    for (const auto& network : system->tunnel_networks) check_network(c, *network);
  }
  return errors > 0 ? 4 : warnings > 0 ? 2 : 0;
}
