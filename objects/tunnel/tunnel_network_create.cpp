// Grouping the tunnels into networks: the walk that gathers each network's
// tunnels, reservoirs and plants, the numbering of its nodes and the indexing
// of its members.
#include <algorithm>
#include <string>
#include <vector>

#include "core/connections/object_tables.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/text_encoding.h"
#include "objects/reservoir/reservoir_levels.h"
#include "objects/tunnel/tunnel_network_steps.h"
#include "objects/tunnel/tunnel_solve_workspace.h"
#include "records/object_ranges.h"
#include "records/plant/plant.h"
#include "records/reservoir/reservoir.h"
#include "records/tunnel/tunnel.h"
#include "records/tunnel/tunnel_network.h"

// The constructor and destructor are defined here because make_unique and the deletion of the
// workspace need the complete TunnelSolveWorkspace, whose header this file includes.
TunnelNetwork::TunnelNetwork() : workspace(std::make_unique<TunnelSolveWorkspace>()) {}
TunnelNetwork::~TunnelNetwork() = default;

// Linear search by address. The result indexes plants, plant_node, plant_direction and plant_flows
// alike, since index_plant fills them in one order; -1 means the plant is not in this network and
// must be tested before indexing.
int TunnelNetwork::plant_position(const tarq_plant* plant) const {
  const auto found = std::find(plants.begin(), plants.end(), plant);
  return found == plants.end() ? -1 : static_cast<int>(found - plants.begin());
}

// The same search for reservoirs; the position also indexes reservoir_node, reservoir_level and
// the other arrays of one entry per reservoir.
int TunnelNetwork::reservoir_position(const tarq_reservoir* reservoir) const {
  const auto found = std::find(reservoirs.begin(), reservoirs.end(), reservoir);
  return found == reservoirs.end() ? -1 : static_cast<int>(found - reservoirs.begin());
}

// The reference holds only until TARQ_create_tunnel_networks runs again, because that destroys the
// networks and builds new ones. A tunnel has a null network before the first run and after a
// refused topology.
TunnelNetwork& tunnel_network_of(const tarq_tunnel& tunnel) {
  if (tunnel.network == nullptr) {
    throw TarqCoreException("Tunnel {:s} belongs to no tunnel network", tunnel.name);
  }
  return *tunnel.network;
}

TunnelNetwork* tunnel_network_of_reservoir(const tarq_sys& system, const tarq_reservoir& reservoir) {
  // added_to_network has to be tested as well as the number, because clear_marks resets network_no
  // to 0, which is also the number of the first network. The bound on the size covers a network
  // that is still being built and is not yet in the list.
  if (reservoir.added_to_network == 0 || reservoir.network_no < 0 ||
      static_cast<std::size_t>(reservoir.network_no) >= system.tunnel_networks.size()) {
    return nullptr;
  }
  return system.tunnel_networks[static_cast<std::size_t>(reservoir.network_no)].get();
}

// With no state selected (a negative number) the openings of state 0 are read. The index j is the
// tunnel's network_position.
double TunnelNetwork::state_opening(int j) const {
  const int state = selected_state < 0 ? 0 : selected_state;
  return state_openings[static_cast<std::size_t>(state)][static_cast<std::size_t>(j)];
}

namespace {

// Gives null for a null record or one of another kind, so the callers can try one kind after
// another on the same slot. The kind decides the cast, so it must match T.
template <typename T>
T* object_of(ObjectRecord* record, HKW_HYDCO kind) {
  return record != nullptr && record->kind == kind ? static_cast<T*>(record->object) : nullptr;
}
tarq_tunnel* tunnel_of(ObjectRecord* record) { return object_of<tarq_tunnel>(record, HKW_TUNNEL); }
tarq_plant* plant_of(ObjectRecord* record) { return object_of<tarq_plant>(record, HKW_PLANT); }
tarq_reservoir* reservoir_of(ObjectRecord* record) { return object_of<tarq_reservoir>(record, HKW_RESERVOIR); }

// Slots may have gaps: the count passed is the number of slots, not of connections, and empty ones
// are skipped.
template <typename Visit>
void for_each_slot(ObjectRecord* const* slots, int count, Visit visit) {
  for (int i = 0; i < count; ++i) {
    if (slots[i] != nullptr) visit(slots[i]);
  }
}
template <typename Visit>
void for_each_input(const ObjectRecord* record, Visit visit) {
  for_each_slot(record->inputs, kObjectRecordInputSlots, visit);
}
template <typename Visit>
void for_each_output(const ObjectRecord* record, Visit visit) {
  for_each_slot(record->outputs, kObjectRecordOutputSlots, visit);
}

bool has_inputs(const ObjectRecord* record) {
  return std::any_of(std::begin(record->inputs), std::end(record->inputs), [](auto* r) { return r != nullptr; });
}
bool has_outputs(const ObjectRecord* record) {
  return std::any_of(std::begin(record->outputs), std::end(record->outputs), [](auto* r) { return r != nullptr; });
}

// Visits the records in table order. Several passes below rely on seeing the same objects in the
// same order, for example when node numbers are matched with reservoirs.
template <typename Visit>
void for_each_record(ObjectRecordTable& table, Visit visit) {
  for (const auto& entry : entries_of<CoreObject>(table)) visit(entry.record);
}

// Plant side marks of the work list.
constexpr int kInletSide = +1;
constexpr int kOutletSide = -1;

// The side is +1 or -1 for a plant and 0 for a tunnel or reservoir. A plant with side 0 would be
// passed over by gather, since it could not tell which link to fill.
struct WorkItem {
  ObjectRecord* record;
  int side;
};

// One network being gathered: the work list and the counts met on the way.
struct Gathering {
  TunnelNetwork& network;
  // The list only grows while the walk runs. An object can stand in it more than once, because the
  // marks are set when it joins and not when it is queued.
  std::vector<WorkItem> list;

  void add_unplaced_tunnel(ObjectRecord* record) {
    if (const tarq_tunnel* tunnel = tunnel_of(record); tunnel != nullptr && tunnel->placed == 0) {
      list.push_back({record, 0});
    }
  }
  void add_free_reservoir(ObjectRecord* record) {
    if (const tarq_reservoir* r = reservoir_of(record); r != nullptr && r->added_to_network == 0) {
      list.push_back({record, 0});
    }
  }
  // A plant joins on the side where it has no network yet.
  void add_plant(ObjectRecord* record, int side) {
    const tarq_plant* plant = plant_of(record);
    if (plant == nullptr) return;
    // The two sides are separate links, so a plant can lie below one network and above another.
    // Only the link on the asked side decides whether it is queued.
    const PlantTunnelLink& link = side == kInletSide ? plant->inlet_network : plant->outlet_network;
    if (!link.is_set) list.push_back({record, side});
  }
  // Unplaced tunnels, plants on the given side and free reservoirs.
  void add_neighbour(ObjectRecord* record, int plant_side) {
    add_unplaced_tunnel(record);
    add_plant(record, plant_side);
    add_free_reservoir(record);
  }
};

void join_tunnel(Gathering& g, tarq_tunnel& tunnel) {
  ObjectRecord* record = tunnel.record;
  // A tunnel without any input is refused here, before it is marked or counted; the exception ends
  // the whole creation and TARQ_create_tunnel_networks clears what was done.
  if (!has_inputs(record)) {
    throw TarqCoreException("Invalid topology. Tunnel {:s} has no input connections..", ISO8859_1toUTF8(tunnel.name));
  }
  // The mark makes gather pass over further list entries for the same tunnel, so n_tunnels counts
  // it once.
  tunnel.placed = 1;
  tunnel.network_no = g.network.number;
  tunnel.network = &g.network;
  ++g.network.n_tunnels;
  // A plant feeding this tunnel touches it with its outlet, hence the outlet side for inputs; a
  // plant among the outputs is met at its inlet.
  for_each_input(record, [&](ObjectRecord* r) { g.add_neighbour(r, kOutletSide); });
  for_each_output(record, [&](ObjectRecord* r) {
    g.add_unplaced_tunnel(r);
    g.add_plant(r, kInletSide);
    // A tunnel ending above the top of the reservoir below spills freely
    // into it; that reservoir stays outside the network.
    if (const tarq_reservoir* below = reservoir_of(r); below != nullptr && reservoir_hrl(*below) >= tunnel.end_height) {
      // With an end height of 105 a reservoir whose hrl is 100 is not queued from here, while one
      // at 105 or higher is. Its water level can then reach the tunnel's end, so the two must be
      // solved together.
      g.add_free_reservoir(r);
    }
  });
}

// Joins one side of the plant only and walks on only from that side. The walk therefore does not
// pass through the plant from inlet to outlet, and the plant is the border between its upper and
// lower network.
void join_plant(Gathering& g, tarq_plant& plant, int side) {
  PlantTunnelLink& link = side == kInletSide ? plant.inlet_network : plant.outlet_network;
  if (link.is_set) return;
  link.is_set = true;
  link.network = &g.network;
  link.network_number = g.network.number;
  // A provisional entry that also counts the plant. index_plant later replaces it with the plant's
  // position in table order.
  link.inflow_entry = g.network.n_plants++;
  const auto walk = [&](ObjectRecord* r) {
    g.add_unplaced_tunnel(r);
    g.add_free_reservoir(r);
  };
  if (side == kInletSide) {
    for_each_input(plant.record, walk);
  } else {
    for_each_output(plant.record, walk);
  }
}

// Unlike a plant, a reservoir lets the walk through: all its inputs and outputs are followed, so
// tunnels on both sides of it end up in one network. Plants connected directly to it join too, by
// their outlet when they are inputs and by their inlet when they are outputs.
void join_reservoir(Gathering& g, tarq_reservoir& reservoir) {
  reservoir.network_no = g.network.number;
  reservoir.added_to_network = 1;
  ++g.network.n_reservoirs;
  for_each_input(reservoir.record, [&](ObjectRecord* r) { g.add_neighbour(r, kOutletSide); });
  for_each_output(reservoir.record, [&](ObjectRecord* r) { g.add_neighbour(r, kInletSide); });
}

void gather(Gathering& g, ObjectRecord* first) {
  g.list.push_back({first, 0});
  // Breadth-first walk by index, because the join functions append to the list while it is read
  // and iterators would be invalidated.
  for (std::size_t i = 0; i < g.list.size(); ++i) {
    // Copied rather than referenced: a push_back in a join function may move the list's storage.
    const WorkItem item = g.list[i];
    // The marks are tested again here since the object may have joined after it was queued,
    // through another neighbour.
    if (tarq_tunnel* tunnel = tunnel_of(item.record); tunnel != nullptr && tunnel->placed == 0) {
      join_tunnel(g, *tunnel);
    } else if (tarq_plant* plant = plant_of(item.record); plant != nullptr && item.side != 0) {
      join_plant(g, *plant, item.side);
    } else if (tarq_reservoir* r = reservoir_of(item.record); r != nullptr && r->added_to_network == 0) {
      join_reservoir(g, *r);
    }
  }
}

// Both tests are needed: a reservoir outside every network has network_no 0 after clear_marks and
// would otherwise count as a member of network 0.
bool in_network(const tarq_reservoir& reservoir, const TunnelNetwork& network) {
  return reservoir.added_to_network != 0 && reservoir.network_no == network.number;
}

// Node numbering of one network.
struct Numbering {
  TunnelNetwork& network;
  std::vector<tarq_tunnel*> tunnels;  // the network's tunnels in table order
  std::vector<int> reservoir_nodes;   // the nodes of its reservoirs in table order

  // The name is stored at the index that is returned, so node_names and n_nodes must grow
  // together.
  int new_node(const std::string& name) {
    network.node_names.push_back(name);
    return network.n_nodes++;
  }
};

// The flag tells the later numbering steps that the node is known; setting start_node alone would
// let number_tunnel_nodes give the tunnel another one.
void set_start(tarq_tunnel& tunnel, int node) {
  tunnel.start_node = node;
  tunnel.start_node_set = true;
}
void set_end(tarq_tunnel& tunnel, int node) {
  tunnel.end_node = node;
  tunnel.end_node_set = true;
}

// Null for other kinds and for tunnels of another network, so node numbers are not taken over from
// a neighbouring network.
tarq_tunnel* network_tunnel(ObjectRecord* record, const TunnelNetwork& network) {
  tarq_tunnel* tunnel = tunnel_of(record);
  return tunnel != nullptr && tunnel->network == &network ? tunnel : nullptr;
}

// Runs first, so the reservoirs take the lowest node numbers. Tunnels and plants attached to a
// reservoir share its node instead of getting their own.
void number_reservoir_nodes(tarq_sys& system, Numbering& n) {
  for_each_record(system.object_tables.reservoirs, [&](ObjectRecord* record) {
    auto& reservoir = *static_cast<tarq_reservoir*>(record->object);
    if (!in_network(reservoir, n.network)) return;
    const int node = n.new_node(reservoir.name + "_node");
    n.reservoir_nodes.push_back(node);
    for (tarq_tunnel* tunnel : n.tunnels) {
      // Only the first slot is compared: a reservoir in a later slot of the tunnel does not set
      // its node here.
      if (tunnel->record->inputs[0] == record) set_start(*tunnel, node);
      if (tunnel->record->outputs[0] == record) set_end(*tunnel, node);
    }
    for_each_record(system.object_tables.plants, [&](ObjectRecord* p) {
      auto& plant = *static_cast<tarq_plant*>(p->object);
      // Once the link has its node, number_plant_nodes leaves it alone, as that step only handles
      // links whose node is still negative.
      if (plant.inlet_network.network == &n.network && p->inputs[0] == record) plant.inlet_network.node = node;
      if (plant.outlet_network.network == &n.network && p->outputs[0] == record) plant.outlet_network.node = node;
    });
  });
}

// Gives a node to each plant side of this network that is not directly at a reservoir, and hands
// it to the tunnels whose first output or first input is the plant. These tunnel ends must be set
// before number_tunnel_nodes, which would otherwise invent separate nodes for them.
void number_plant_nodes(tarq_sys& system, Numbering& n) {
  for_each_record(system.object_tables.plants, [&](ObjectRecord* record) {
    auto& plant = *static_cast<tarq_plant*>(record->object);
    if (plant.inlet_network.network == &n.network && plant.inlet_network.node < 0) {
      plant.inlet_network.node = n.new_node(plant.name + "_input");
      for (tarq_tunnel* tunnel : n.tunnels) {
        if (tunnel->record->outputs[0] == record) set_end(*tunnel, plant.inlet_network.node);
      }
    }
    if (plant.outlet_network.network == &n.network && plant.outlet_network.node < 0) {
      plant.outlet_network.node = n.new_node(plant.name + "_output");
      for (tarq_tunnel* tunnel : n.tunnels) {
        if (tunnel->record->inputs[0] == record) set_start(*tunnel, plant.outlet_network.node);
      }
    }
  });
}

// The start node from a tunnel above: the end node of an input tunnel, or
// the start node of a sibling output of such an input tunnel (which then
// becomes that input tunnel's end node too).
bool start_from_above(tarq_tunnel& tunnel, const TunnelNetwork& network) {
  bool found = false;
  // First choice: an input tunnel whose end is already numbered. The first one found wins.
  for_each_input(tunnel.record, [&](ObjectRecord* r) {
    const tarq_tunnel* above = network_tunnel(r, network);
    if (!found && above != nullptr && above->end_node_set) {
      set_start(tunnel, above->end_node);
      found = true;
    }
  });
  // Second choice, only when no input tunnel has an end node. Say A feeds B and C and the table
  // order is B, C, A. B finds nothing and gets new node 4. C then finds its sibling B starting at
  // 4, takes 4 itself and makes it A's end, so all three meet in one node.
  for_each_input(tunnel.record, [&](ObjectRecord* r) {
    tarq_tunnel* above = network_tunnel(r, network);
    if (found || above == nullptr) return;
    for_each_output(r, [&](ObjectRecord* o) {
      const tarq_tunnel* sibling = network_tunnel(o, network);
      if (!found && sibling != nullptr && sibling != &tunnel && sibling->start_node_set) {
        set_start(tunnel, sibling->start_node);
        set_end(*above, sibling->start_node);
        found = true;
      }
    });
  });
  return found;
}

// The mirror image for the end node.
bool end_from_below(tarq_tunnel& tunnel, const TunnelNetwork& network) {
  bool found = false;
  for_each_output(tunnel.record, [&](ObjectRecord* r) {
    const tarq_tunnel* below = network_tunnel(r, network);
    if (!found && below != nullptr && below->start_node_set) {
      set_end(tunnel, below->start_node);
      found = true;
    }
  });
  // Say A and B both feed C and the order is A, B, C. A gets a new end node, 6. B finds that C has
  // no start yet but its sibling A ends at 6, so B's end and C's start become 6 as well.
  for_each_output(tunnel.record, [&](ObjectRecord* r) {
    tarq_tunnel* below = network_tunnel(r, network);
    if (found || below == nullptr) return;
    for_each_input(r, [&](ObjectRecord* i) {
      const tarq_tunnel* sibling = network_tunnel(i, network);
      if (!found && sibling != nullptr && sibling != &tunnel && sibling->end_node_set) {
        set_end(tunnel, sibling->end_node);
        set_start(*below, sibling->end_node);
        found = true;
      }
    });
  });
  return found;
}

// Runs last, on what the reservoirs and plants left open. A new node is made only when no
// connected tunnel knows one, and each tunnel leaves the loop with both ends set, so later tunnels
// can take over its nodes.
void number_tunnel_nodes(Numbering& n) {
  for (tarq_tunnel* tunnel : n.tunnels) {
    if (!tunnel->start_node_set && !start_from_above(*tunnel, n.network)) {
      set_start(*tunnel, n.new_node(tunnel->name + "_input"));
    }
    if (!tunnel->end_node_set && !end_from_below(*tunnel, n.network)) {
      set_end(*tunnel, n.new_node(tunnel->name + "_output"));
    }
  }
}

// Needs the counts from gather and the final n_nodes, and must run before the index functions,
// which write into these arrays by position without growing them.
void size_arrays(TunnelNetwork& net) {
  const auto t = static_cast<std::size_t>(net.n_tunnels);
  const auto n = static_cast<std::size_t>(net.n_nodes);
  const auto r = static_cast<std::size_t>(net.n_reservoirs);
  const auto p = static_cast<std::size_t>(net.n_plants);
  for (auto* v : {&net.start_node, &net.start_kind, &net.end_node, &net.end_kind}) v->assign(t, 0);
  for (auto* v : {&net.excluded, &net.start_fixed, &net.end_fixed}) v->assign(t, 0);
  for (auto* v : {&net.weir_factor, &net.start_flows, &net.current_opening, &net.result_flows}) v->assign(t, 0.0);
  for (auto* v : {&net.node_heads, &net.result_pressures}) v->assign(n, 0.0);
  net.reservoir_node.assign(r, 0);
  for (auto* v : {&net.reservoir_volume, &net.reservoir_level, &net.reservoir_lrl, &net.reservoir_hrl,
                  &net.reservoir_net_inflow, &net.overflow, &net.mean_area, &net.top_area, &net.result_levels}) {
    v->assign(r, 0.0);
  }
  net.plant_node.assign(p, 0);
  for (auto* v : {&net.plant_direction, &net.plant_flows}) v->assign(p, 0.0);
  // One entry per node and one per tunnel: 3 nodes and 2 tunnels give 5.
  net.system_size = net.n_nodes + net.n_tunnels;
  net.workspace->resize(net.n_tunnels, net.n_nodes, net.n_plants);
}

// Valid only after the network's reservoirs are indexed. Until then reservoir_node holds zeros and
// node 0 would pass for a reservoir node.
bool reservoir_at_node(const TunnelNetwork& net, int node) {
  return std::find(net.reservoir_node.begin(), net.reservoir_node.end(), node) != net.reservoir_node.end();
}

int start_kind(const TunnelNetwork& net, const tarq_tunnel& tunnel) {
  if (!has_inputs(tunnel.record)) return kTunnelEndOpen;
  return reservoir_at_node(net, tunnel.start_node) ? kTunnelEndReservoir : kTunnelEndInner;
}

int end_kind(const TunnelNetwork& net, const tarq_tunnel& tunnel) {
  if (!has_outputs(tunnel.record)) return kTunnelEndOpen;
  // The first output is looked at too, because a reservoir that the tunnel spills into from above
  // may lie outside the network and so have no node in it; the end still counts as a reservoir
  // end.
  if (reservoir_at_node(net, tunnel.end_node) || reservoir_of(tunnel.record->outputs[0]) != nullptr) {
    return kTunnelEndReservoir;
  }
  return kTunnelEndInner;
}

// The volume step of the network's sensitivities and the program's
// quotients divide by `max_vol`: a network reservoir must have a volume.
void require_volume(const TunnelNetwork& net, const tarq_reservoir& reservoir) {
  if (reservoir.max_vol <= 0.0) {
    throw TarqCoreException(
        "Reservoir {:s} in tunnel network {:d} has max_vol {:f}: a reservoir in a tunnel network needs a positive "
        "max_vol",
        ISO8859_1toUTF8(reservoir.name), net.number, reservoir.max_vol);
  }
}

// The node passed in must belong to this very reservoir; index_members takes it from the list made
// in the same table order.
void index_reservoir(TunnelNetwork& net, tarq_reservoir& reservoir, int node) {
  require_volume(net, reservoir);
  const auto k = net.reservoirs.size();
  net.reservoirs.push_back(&reservoir);
  net.reservoir_node[k] = node;
  const double levels = reservoir_max_level(reservoir) - reservoir_min_level(reservoir);
  const double volumes = reservoir_max_volume(reservoir) - reservoir_min_volume(reservoir);
  // The mean area is the volume range over the level range: 20 Mm3 between levels 100 and 110 give
  // 2 Mm3 per metre. Without a level range it is 0, which avoids a division by zero.
  net.mean_area[k] = levels > 0.0 ? volumes / levels : 0.0;
  // The surface area at the top level, but not less than the mean: 1.5 beside a mean of 2 is
  // raised to 2.
  net.top_area[k] = std::max(net.mean_area[k], reservoir_surface_area(reservoir, reservoir_max_level(reservoir), false));
}

void index_tunnel(TunnelNetwork& net, tarq_tunnel& tunnel) {
  const auto j = net.tunnels.size();
  // The position is the tunnel's index in the per-tunnel arrays and in each row of state_openings
  // and state_positions.
  tunnel.network_position = static_cast<int>(j);
  net.tunnels.push_back(&tunnel);
  net.start_node[j] = tunnel.start_node;
  net.end_node[j] = tunnel.end_node;
  net.start_kind[j] = start_kind(net, tunnel);
  net.end_kind[j] = end_kind(net, tunnel);
  // States are combinations of gate positions, so the count is a product: gates with 2 and 3 curve
  // points multiply it by 6. A curve without points counts as 1, so that it does not turn the
  // product into 0.
  if (tunnel_is_gated(tunnel)) net.state_count *= std::max(1, tunnel.gate_opening_curve->point_count());
}

// Adds a plant once, even when both its sides point to this network. gather counted such a plant
// twice, and this difference is what index_members detects.
void index_plant(TunnelNetwork& net, tarq_plant& plant) {
  const bool inlet = plant.inlet_network.network == &net;
  const bool outlet = plant.outlet_network.network == &net;
  if (!inlet && !outlet) return;
  const auto k = net.plants.size();
  net.plants.push_back(&plant);
  if (k >= net.plant_node.size()) return;  // counted once only: the count check below refuses the network
  PlantTunnelLink& link = inlet ? plant.inlet_network : plant.outlet_network;
  link.inflow_entry = static_cast<int>(k);
  net.plant_node[k] = link.node;
  // The sign of the plant's exchange with the network: -1 where it draws water at its inlet, +1
  // where it delivers at its outlet. TARQ_build_tunnel_networks also uses it to tell the two sides
  // apart.
  net.plant_direction[k] = inlet ? -1.0 : +1.0;
}

void index_members(tarq_sys& system, TunnelNetwork& net, const Numbering& n) {
  const std::vector<tarq_tunnel*>& tunnels = n.tunnels;
  const int gathered_tunnels = net.n_tunnels;
  const int gathered_reservoirs = net.n_reservoirs;
  const int gathered_plants = net.n_plants;
  // Reservoirs come before tunnels because the end kinds of a tunnel are found by searching
  // reservoir_node.
  for_each_record(system.object_tables.reservoirs, [&](ObjectRecord* record) {
    auto& reservoir = *static_cast<tarq_reservoir*>(record->object);
    // The number of reservoirs indexed so far picks the node. This fits because
    // number_reservoir_nodes went through the same table with the same membership test.
    if (in_network(reservoir, net)) index_reservoir(net, reservoir, n.reservoir_nodes[net.reservoirs.size()]);
  });
  for (tarq_tunnel* tunnel : tunnels) index_tunnel(net, *tunnel);
  for_each_record(system.object_tables.plants,
                  [&](ObjectRecord* record) { index_plant(net, *static_cast<tarq_plant*>(record->object)); });
  // Compares what the walk counted with what was indexed. A plant whose inlet and outlet both lie
  // in this network was gathered as 2 but indexed as 1, so a path around a plant is refused here.
  if (static_cast<int>(net.tunnels.size()) != gathered_tunnels ||
      static_cast<int>(net.reservoirs.size()) != gathered_reservoirs ||
      static_cast<int>(net.plants.size()) != gathered_plants) {
    throw TarqCoreException("Invalid topology. Check if tunnel network including tunnel {:s} contains loops.",
                            ISO8859_1toUTF8(tunnels.front()->name));
  }
  // Sized only now, since state_count is final once the last tunnel is indexed. One row per state
  // and one column per tunnel, starting at opening 1 and position 0 before the states are filled
  // in.
  net.state_openings.assign(static_cast<std::size_t>(net.state_count),
                            std::vector<double>(static_cast<std::size_t>(net.n_tunnels), 1.0));
  net.state_positions.assign(static_cast<std::size_t>(net.state_count),
                             std::vector<int>(static_cast<std::size_t>(net.n_tunnels), 0));
  tunnel_network_fill_states(net);
}

// The order is fixed: reservoir nodes, plant nodes, then tunnel nodes that build on both; the
// arrays once the node count is known; the members last.
void number_and_index(tarq_sys& system, TunnelNetwork& net) {
  Numbering n{net, {}, {}};
  for_each_record(system.object_tables.tunnels, [&](ObjectRecord* record) {
    // The table order kept here becomes the tunnels' network positions.
    if (tarq_tunnel* tunnel = network_tunnel(record, net)) n.tunnels.push_back(tunnel);
  });
  number_reservoir_nodes(system, n);
  number_plant_nodes(system, n);
  number_tunnel_nodes(n);
  size_arrays(net);
  index_members(system, net, n);
}

// Resets all that the walk and the numbering test. A mark left over from an earlier run would keep
// an object out of its network, and an old node flag would hand out a node number of a destroyed
// network.
void clear_marks(tarq_sys& system) {
  for_each_record(system.object_tables.reservoirs, [](ObjectRecord* record) {
    auto& r = *static_cast<tarq_reservoir*>(record->object);
    r.added_to_network = 0;
    r.network_no = 0;
  });
  for_each_record(system.object_tables.tunnels, [](ObjectRecord* record) {
    auto& t = *static_cast<tarq_tunnel*>(record->object);
    t.placed = 0;
    t.network_no = 0;
    t.network = nullptr;
    t.network_position = -1;
    t.start_node = t.end_node = -1;
    t.start_node_set = t.end_node_set = false;
  });
  for_each_record(system.object_tables.plants, [](ObjectRecord* record) {
    auto& p = *static_cast<tarq_plant*>(record->object);
    p.inlet_network = PlantTunnelLink{};
    p.outlet_network = PlantTunnelLink{};
  });
}

}  // namespace

// The objects point at their networks: after a refused topology the marks
// are cleared with the networks, so that no object keeps a dangling network.
void TARQ_create_tunnel_networks(tarq_sys& system) {
  // The pointers to the old networks are dropped before the networks themselves are destroyed.
  clear_marks(system);
  system.tunnel_networks.clear();
  try {
    for_each_record(system.object_tables.tunnels, [&](ObjectRecord* record) {
      // A tunnel that is already placed was reached by the walk from an earlier one. Each tunnel
      // still unplaced starts a new network, so a network has at least one tunnel.
      if (static_cast<tarq_tunnel*>(record->object)->placed != 0) return;
      auto network = std::make_unique<TunnelNetwork>();
      // The number equals the index the network will have in the list, which
      // tunnel_network_of_reservoir relies on. Nothing else may be added to the list before the
      // push_back below.
      network->number = static_cast<int>(system.tunnel_networks.size());
      network->solver_choice = system.settings != nullptr && system.settings->use_armadillo_solver == 1 ? 1 : 0;
      Gathering g{*network, {}};
      gather(g, record);
      number_and_index(system, *network);
      // Only the unique_ptr moves; the network keeps its address, so the pointers already stored
      // in tunnels and plants stay valid.
      system.tunnel_networks.push_back(std::move(network));
    });
  } catch (...) {
    // One refused network discards the ones already finished as well: the call leaves either all
    // networks or none.
    clear_marks(system);
    system.tunnel_networks.clear();
    throw;
  }
}
