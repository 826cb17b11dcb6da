// LpModelView: what the readable LP index texts need to know of the model:
// object names by list and position, per-plant maxima, the time axis and
// tunnel networks. The system object provides one over its tables; tests
// provide small fakes.
#pragma once

#include <string>
#include <vector>

// Object lists whose members LP index values point at.
enum class LpObjectList {
  kReservoir,
  kPlant,
  kJunction,
  kJunctionGate,
  kTunnel,
  kGate,
  kCreekIntake,
  kInterlock,
  kMarket,
  kBusbar,
  kContract,
  kReserveGroup,
  kCommitGroup,
  kDischargeGroup,
  kThermalUnit,
  kBidGroup,
  kRiver,
  kDcLine,
  kAcLine,
  kBattery,
  kWind,
  kSolar,
};

class LpModelView {
 public:
  virtual ~LpModelView() = default;

  virtual int object_count(LpObjectList list) const = 0;
  // Name of object `index` of the list; only called with 0 <= index < count.
  virtual std::string object_name(LpObjectList list, int index) const = 0;

  virtual int time_steps() const = 0;
  virtual int scenarios() const = 0;
  // Start of model time step t formatted as "%D/%M %2.2h:%2.2m".
  virtual std::string step_start_text(int t) const = 0;

  // Largest number of generators, pumps, generators plus pumps and penstocks
  // of any plant, and of needle combinations of any generator having them.
  virtual int max_generators_per_plant() const = 0;
  virtual int max_pumps_per_plant() const = 0;
  virtual int max_units_per_plant() const = 0;
  virtual int max_penstocks_per_plant() const = 0;
  virtual int max_needle_combinations() const = 0;
  // Number of cuts over all cut groups.
  virtual int cut_count() const = 0;
  // Distinct window sizes and period start offsets in minutes, ascending.
  virtual std::vector<int> window_sizes() const = 0;
  virtual std::vector<int> start_time_offsets() const = 0;

  // Tunnel networks: -1 when the tunnel belongs to none.
  virtual int tunnel_network_count() const = 0;
  virtual int tunnel_network_of_tunnel(int tunnel) const = 0;
  virtual std::string tunnel_network_node_name(int network, int node) const = 0;
  virtual std::string tunnel_network_first_tunnel(int network) const = 0;
  // Names of the gated tunnels of the network that are open in a state.
  virtual std::vector<std::string> tunnel_network_open_gates(int network, int state) const = 0;
};
