/*
 * Carries the flow drawn by a plant up through the tree of junctions above it, and carries heads
 * back down. Records are built from the plant upward, because each split table spans the flow
 * bounds found for the junction below. Linking then turns each input into quantity indices, and
 * the reset gives the starting pressures. In a sub-step a junction reads the total its lower
 * neighbour has written, splits it and adds the parts to the quantities of its inputs, so lower
 * junctions must step before upper ones, and a creek intake after its junction. Collecting copies
 * the finished quantities into the objects' result series.
 */
#include "simulator/sim_junction.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>

#include "core/connections/object_tables.h"
#include "core/object_record.h"
#include "core/size_index.h"
#include "core/tarq_sys.h"
#include "core/values/not_given.h"
#include "core/values/time_series.h"
#include "core/values/unit_codes.h"
#include "objects/junction/junction_split.h"
#include "objects/reservoir/reservoir_levels.h"
#include "records/gate/gate.h"
#include "records/junction/creek_intake.h"
#include "records/junction/junction.h"
#include "records/junction/junction_gate.h"
#include "records/plant/plant.h"
#include "records/reservoir/reservoir.h"
#include "simulator/sim_built_record.h"
#include "simulator/sim_gates.h"
#include "simulator/sim_plant_build.h"
#include "simulator/sim_plant_records.h"
#include "simulator/sim_quantities.h"
#include "simulator/sim_reservoir.h"
#include "simulator/sim_results.h"

namespace {

// Points along each axis of a split table, so each axis has 99 intervals and a table 10000
// entries.
constexpr int kSplitPoints = 100;
constexpr double kWiden = 1.1;
constexpr double kFarAway = 1000.0;
// A start value for minimum searches, and negated for maximum searches; it must stay beyond every
// real level and flow so that the first real value replaces it.
constexpr double kNoLevel = 1e20;
// The four positions are compared exactly with schedule values, so they must stay equal to what a
// junction gate's schedule holds.
constexpr double kBothOpen = -2.0;
constexpr double kOnlyFirst = 1.0;
constexpr double kOnlySecond = 2.0;
constexpr double kClosed = 0.0;
constexpr double kPercent = 0.01;

bool is_junction(const ObjectRecord* record) {
  return record != nullptr && (record->kind == HKW_JUNCTION || record->kind == HKW_JUNCTION_GATE);
}

const tarq_reservoir* reservoir_at(const ObjectRecord* record) {
  return is_kind(record, HKW_RESERVOIR) ? static_cast<const tarq_reservoir*>(record->object) : nullptr;
}
const SimReservoir* sim_reservoir_at(const SimulatorState& state, const ObjectRecord* record) {
  return state.reservoir_records.find(reservoir_at(record));
}
const tarq_creek_intake* creek_at(const ObjectRecord* record) {
  return is_kind(record, HKW_CREEK_INTAKE) ? static_cast<const tarq_creek_intake*>(record->object) : nullptr;
}

// An upper limit on the records a walk up the tree may take, so that a loop in the connections
// cannot keep it running. Negative counts are taken as 0, and the 1 added keeps the limit above 0.
std::size_t junction_room(const SimulatorState& state) {
  return static_cast<std::size_t>(std::max(TARQ_get_n_junctions(state.owner), 0) +
                                  std::max(TARQ_get_n_junction_gates(state.owner), 0)) + 1;
}

const tarq_junction_gate* junction_gate_of(const ObjectRecord* record) {
  return is_kind(record, HKW_JUNCTION_GATE) ? static_cast<const tarq_junction_gate*>(record->object) : nullptr;
}

// The record must be a junction or a junction gate: whatever is not a gate is cast to a junction
// unchecked. A gate's list may be short, and a factor it lacks counts as 0, a tunnel without loss.
void loss_factors(const ObjectRecord* record, double& k1, double& k2) {
  if (const tarq_junction_gate* gate = junction_gate_of(record)) {
    k1 = gate->loss_factors.size() > 0 ? gate->loss_factors[0] : 0.0;
    k2 = gate->loss_factors.size() > 1 ? gate->loss_factors[1] : 0.0;
    return;
  }
  const auto* junction = static_cast<const tarq_junction*>(record->object);
  k1 = junction->loss_factors[0];
  k2 = junction->loss_factors[1];
}

// The dH axis of a split table: [low, high], or, when it starts below 0,
// widened by a tenth and shifted so that one grid point falls on 0.
std::pair<double, double> head_difference_axis(double low, double high) {
  // With no negative difference the axis has no sign change inside it, so the range is used as it
  // stands.
  if (low >= 0.0) return {low, high};
  const double u = kWiden * low;
  const double v = kWiden * high;
  // Finds the grid points nearest to 0 on either side. For low -10 and high 15 the widened axis
  // runs from -11 to 16.5 in steps of 0.2778, and these points are -0.1667 and 0.1111.
  double smallest_positive = kFarAway;
  double largest_negative = -kFarAway;
  for (int i = 0; i < kSplitPoints; ++i) {
    const double point = u + i * (v - u) / (kSplitPoints - 1);
    if (point > 0.0) smallest_positive = std::min(smallest_positive, point);
    if (point < 0.0) largest_negative = std::max(largest_negative, point);
  }
  // The nearer of the two points is moved onto 0, which keeps the shift small. In the example the
  // sum is negative, so 0.1111 is taken off both ends: the axis becomes -11.1111 to 16.3889 and
  // point 40 lies on 0.
  const double shift = largest_negative + smallest_positive > 0.0 ? largest_negative : smallest_positive;
  return {u - shift, v - shift};
}

// Needs high to differ from low, or per_unit divides by zero; the caller widens an empty range
// first. per_unit is the inverse of spacing: from 0 to 198 the spacing is 2 and per_unit 0.5.
void set_axis(double low, double high, double& first, double& per_unit, double& spacing) {
  first = low;
  spacing = (high - low) / (kSplitPoints - 1);
  per_unit = (kSplitPoints - 1) / (high - low);
}

// Heads at the inputs of a junction being reset.
double creek_net_head(const ObjectRecord* record) {
  const tarq_creek_intake* creek = creek_at(record);
  return creek != nullptr ? creek->net_head : 0.0;
}

}  // namespace

SimJunction* TARQ_sim_junction_of(const SimulatorState& state, const ObjectRecord* record) {
  return is_junction(record) ? state.junction_records.find(record) : nullptr;
}

// An empty schedule, as a plain junction has, means both tunnels are open. A scheduled value other
// than exactly -2, 1 or 2 counts as closed, so 1.5 or 3 shuts the gate just as 0 does.
double TARQ_sim_junction_position(const SimJunction& junction, std::int32_t b) {
  if (junction.gate_schedule.empty()) return kBothOpen;
  const double position = junction.gate_schedule[at(b)];
  return position == kBothOpen || position == kOnlyFirst || position == kOnlySecond ? position : kClosed;
}

// Combines the gate's own position with those above by recursion through TARQ_sim_branch_closed,
// up to inputs that are no junctions. It needs the input records set by the linking; before that
// they are null and count as open. The connections must hold no loop, as nothing here limits the
// depth.
double TARQ_sim_open_position(const SimJunction& junction, std::int32_t b) {
  const double position = TARQ_sim_junction_position(junction, b);
  if (position == kClosed) return kClosed;
  const bool first_shut = TARQ_sim_branch_closed(junction.input_junctions[0], b);
  const bool second_shut = TARQ_sim_branch_closed(junction.input_junctions[1], b);
  // A gate set to one tunnel does not switch to the other when that branch is shut higher up:
  // position 1 with the first branch shut gives 0, not 2.
  if (position == kOnlyFirst) return first_shut ? kClosed : kOnlyFirst;
  if (position == kOnlySecond) return second_shut ? kClosed : kOnlySecond;
  if (first_shut && second_shut) return kClosed;
  // With both tunnels open at this gate, a shut branch leaves the other to carry the whole flow:
  // -2 with the first branch shut becomes 2.
  if (first_shut) return kOnlySecond;
  if (second_shut) return kOnlyFirst;
  return kBothOpen;
}

bool TARQ_sim_branch_closed(const SimJunction* junction, std::int32_t b) {
  return junction != nullptr && TARQ_sim_open_position(*junction, b) == kClosed;
}

// Creek intakes are looked up by their object, whereas junctions are looked up by their connection
// record.
SimCreekIntake* TARQ_sim_creek_intake_of(const SimulatorState& state, const ObjectRecord* record) {
  return state.creek_intake_records.find(creek_at(record));
}

// Reads bounds that building the split table of the junction below has filled in, so that junction
// must be built and filed first. A record directly above a plant gets 0, as a plant has no
// junction record.
double TARQ_sim_branch_min_flow(const SimulatorState& state, const ObjectRecord* record) {
  const ObjectRecord* below = record != nullptr ? record->outputs[0] : nullptr;
  const SimJunction* junction = TARQ_sim_junction_of(state, below);
  if (junction == nullptr) return 0.0;
  return below->inputs[0] == record ? junction->min_flow_1 : junction->min_flow_2;
}

double TARQ_sim_branch_max_flow(const SimulatorState& state, const ObjectRecord* record) {
  const ObjectRecord* below = record != nullptr ? record->outputs[0] : nullptr;
  // Directly above a plant no table bounds the flow, so the plant's own capacity does: generators
  // taking at most 30 and 20 give 50.
  if (is_kind(below, HKW_PLANT)) {
    double sum = 0.0;
    for (const tarq_generator* generator : static_cast<const tarq_plant*>(below->object)->generators) {
      sum += TARQ_sim_generator_max_discharge(*generator);
    }
    return sum;
  }
  const SimJunction* junction = TARQ_sim_junction_of(state, below);
  if (junction == nullptr) return 0.0;
  return below->inputs[0] == record ? junction->max_flow_1 : junction->max_flow_2;
}

// Walks breadth first from the junction, through the asked input alone at the start and through
// both inputs of each junction higher up. If no reservoir or creek intake is reached, the range
// stays inverted, with lowest at 1e20 and highest at -1e20.
void TARQ_sim_upstream_level_range(const SimulatorState& state, const ObjectRecord* junction, int input,
                                   double& lowest, double& highest) {
  lowest = kNoLevel;
  highest = -kNoLevel;
  std::deque<const ObjectRecord*> queue{junction};
  const std::size_t room = junction_room(state);
  std::size_t visited = 0;
  // The limit on visited records ends the walk even if the connections form a loop.
  while (!queue.empty() && visited++ < room) {
    const ObjectRecord* current = queue.front();
    queue.pop_front();
    for (int n = 0; n < 2; ++n) {
      if (current == junction && n != input) continue;
      const ObjectRecord* above = current->inputs[n];
      if (is_junction(above)) {
        queue.push_back(above);
      } else if (const tarq_reservoir* reservoir = reservoir_at(above)) {
        lowest = std::min(lowest, reservoir_lrl(*reservoir));
        highest = std::max(highest, reservoir_hrl(*reservoir));
      } else if (const tarq_creek_intake* creek = creek_at(above)) {
        lowest = std::min(lowest, creek->net_head);
        highest = std::max(highest, creek->net_head);
      }
    }
  }
}

// Fills the table with one row per total flow and one column per head difference, and notes the
// extremes of both partial flows on the way. Those extremes become the flow range of the junctions
// above, which is why a junction cannot be built before the one below it.
void TARQ_sim_build_split_table(const SimulatorState& state, SimJunction& j) {
  const double q_min = TARQ_sim_branch_min_flow(state, j.junction);
  double q_max = TARQ_sim_branch_max_flow(state, j.junction);
  // An axis of zero length would make set_axis divide by zero, so equal bounds are spread by 1;
  // the head differences get the same treatment below.
  if (q_max == q_min) q_max = q_min + 1.0;
  double h0_min = 0.0;
  double h0_max = 0.0;
  double h1_min = 0.0;
  double h1_max = 0.0;
  TARQ_sim_upstream_level_range(state, j.junction, 0, h0_min, h0_max);
  TARQ_sim_upstream_level_range(state, j.junction, 1, h1_min, h1_max);
  const double k1 = j.loss_factor_1;
  const double k2 = j.loss_factor_2;
  // The lowest pressure takes the full flow through a single tunnel from its lowest level: level
  // 500, factor 0.001 and flow 50 give 500 - 2.5 = 497.5. The highest has no loss deducted, as at
  // zero flow.
  j.min_pressure = std::min(h1_min - k2 * q_max * q_max, h0_min - k1 * q_max * q_max);
  j.max_pressure = std::max(h0_max, h1_max);
  // The extremes of h0 - h1 pair the lowest level of one side with the highest of the other: h0
  // from 490 to 500 and h1 from 495 to 505 give -15 to 5.
  double low = h0_min - h1_max;
  double high = h0_max - h1_min;
  if (high == low) high = low + 1.0;
  const auto [dh_low, dh_high] = head_difference_axis(low, high);
  SimTable2D& table = j.split_table;
  table.rows = kSplitPoints;
  table.columns = kSplitPoints;
  set_axis(q_min, q_max, table.row_first, table.rows_per_unit, table.row_spacing);
  set_axis(dh_low, dh_high, table.column_first, table.columns_per_unit, table.column_spacing);
  table.values.assign(kSplitPoints, std::vector<double>(kSplitPoints, 0.0));
  j.min_flow_1 = j.min_flow_2 = kNoLevel;
  j.max_flow_1 = j.max_flow_2 = -kNoLevel;
  for (int i = 0; i < kSplitPoints; ++i) {
    const double q = table.row_first + i * table.row_spacing;
    for (int c = 0; c < kSplitPoints; ++c) {
      double& q1 = table.values[at(i)][at(c)];
      TARQ_split_junction_flow(&q1, nullptr, table.column_first + c * table.column_spacing, q, k1, k2);
      j.min_flow_1 = std::min(j.min_flow_1, q1);
      j.max_flow_1 = std::max(j.max_flow_1, q1);
      // The second flow is what the first leaves of the total, the same rule the time step uses.
      j.min_flow_2 = std::min(j.min_flow_2, q - q1);
      j.max_flow_2 = std::max(j.max_flow_2, q - q1);
    }
  }
}

// Files the record and then registers its quantities. Gate records must exist by now, or a spill
// gate among the outputs is not found and the spill stays bound for the ocean volume. The return
// value is 0 in every case.
int TARQ_sim_build_creek_intake(SimulatorState* state, const ObjectRecord* record, std::int32_t s) {
  auto& creek = *static_cast<tarq_creek_intake*>(record->object);
  SimBuiltRecord<SimCreekIntake> built;
  built->creek_intake = record;
  built->creek_inflow = TARQ_sim_series_per_substep(state, creek.inflow.get(), s);
  built->net_head = creek.net_head;
  const std::string name = record->name;
  SimCreekIntake& record_built = built.file(state->creek_intakes, state->creek_intake_records, creek);
  record_built.pressure = TARQ_sim_add_quantity(state, "Creek " + name + " pressure height");
  record_built.flow_out = TARQ_sim_add_quantity(state, "Creek " + name + " flow out");
  record_built.creek_inflow_quantity = TARQ_sim_add_quantity(state, "Creek " + name + " inflow");
  // The sea is the default destination; a spill gate found among the outputs below replaces it,
  // and of several the last one counts.
  record_built.spill_link = state->ocean_volume_index;
  for (int k = 0; k < record->n_outputs && k < kObjectRecordOutputSlots; ++k) {
    const SimGate* gate = state->gate_records.find(TARQ_gate_of(record->outputs[k]));
    if (gate != nullptr && gate->kind == SimGateKind::kSpill) {
      record_built.spill_link = gate->discharge;
      record_built.spill_gate = static_cast<const SimSpillGate*>(gate);
    }
  }
  return 0;
}

// Builds and files one junction or junction gate, with links to its inputs still unset apart from
// a plant's. The junction below must have been filed already, since the split table takes its flow
// range from there.
SimJunction& TARQ_sim_build_junction(SimulatorState* state, const ObjectRecord* record, std::int32_t s) {
  SimBuiltRecord<SimJunction> built;
  SimJunction& j = *built;
  j.junction = record;
  loss_factors(record, j.loss_factor_1, j.loss_factor_2);
  if (const tarq_junction_gate* gate = junction_gate_of(record)) {
    // Without a schedule both tunnels are open.
    j.gate_schedule = gate->schedule ? TARQ_sim_series_per_substep(state, gate->schedule.get(), s)
                                     : std::vector<double>(at(state->substep_count), kBothOpen);
  }
  const ObjectRecord* in0 = record->inputs[0];
  const ObjectRecord* in1 = record->inputs[1];
  // One creek intake per junction is taken into account, and input 0 has precedence. A non-empty
  // inflow series is what later tells the reset and the step which input is the creek.
  if (const tarq_creek_intake* creek = creek_at(in0)) {
    j.creek_inflow_0 = TARQ_sim_series_per_substep(state, creek->inflow.get(), s);
    j.creek_intake = creek;
  } else if (const tarq_creek_intake* creek1 = creek_at(in1)) {
    j.creek_inflow_1 = TARQ_sim_series_per_substep(state, creek1->inflow.get(), s);
    j.creek_intake = creek1;
  }
  if (is_kind(in0, HKW_PLANT)) {
    j.plant_at_0 = 1;
  } else if (is_kind(in1, HKW_PLANT)) {
    j.plant_at_1 = 1;
  }
  // j is written to after the record is filed as well, so filing must leave the record at the same
  // address.
  TARQ_sim_build_split_table(*state, j);
  built.file(state->junctions, state->junction_records, *record);
  const std::string name = record->name;
  j.pressure_height = TARQ_sim_add_quantity(state, name + " pressure height");
  j.flow_1 = TARQ_sim_add_quantity(state, name + " flow 1");
  j.flow_2 = TARQ_sim_add_quantity(state, name + " flow 2");
  j.flow_out = TARQ_sim_add_quantity(state, name + " flow out");
  // TARQ_sim_link_junction matches junctions, creek intakes and reservoirs but no plants, so the
  // link set here is kept.
  if (j.plant_at_0 != 0 || j.plant_at_1 != 0) {
    // The plant at an input delivers into a quantity of its own.
    j.plant_flow = TARQ_sim_add_quantity(state, name + " plant flow in");
    (j.plant_at_0 != 0 ? j.flow_out_0_link : j.flow_out_1_link) = j.plant_flow;
  }
  return j;
}

// Does nothing when the first input is no junction or already has a record, as happens when an
// earlier call has built the same tree.
void TARQ_sim_build_junction_tree(SimulatorState* state, const ObjectRecord* plant, std::int32_t s) {
  const ObjectRecord* start = plant->inputs[0];
  if (!is_junction(start) || TARQ_sim_junction_of(*state, start) != nullptr) return;
  std::deque<const ObjectRecord*> queue{start};
  const std::size_t room = junction_room(*state);
  std::size_t taken = 0;
  while (!queue.empty() && taken++ < room) {
    const ObjectRecord* junction = queue.front();
    queue.pop_front();
    // A junction can be queued more than once if it is reachable by two paths; building it again
    // would file a second record and a second set of quantities.
    if (TARQ_sim_junction_of(*state, junction) != nullptr) continue;
    for (int n = 0; n < 2; ++n) {
      const ObjectRecord* above = junction->inputs[n];
      if (is_junction(above)) {
        // Queued rather than built at once: the current junction is built at the end of this pass,
        // before the queue reaches the ones above it, whose flow ranges depend on it.
        queue.push_back(above);
      } else if (creek_at(above) != nullptr && TARQ_sim_creek_intake_of(*state, above) == nullptr) {
        TARQ_sim_build_creek_intake(state, above, s);
      }
    }
    TARQ_sim_build_junction(state, junction, s);
  }
}

// Run this once the records of all inputs exist, since an input without one leaves its links at 0.
// The reset reads a head link of 0 as no head at that input.
void TARQ_sim_link_junction(SimulatorState& state, SimJunction& j) {
  std::int32_t* head[2] = {&j.head_0_link, &j.head_1_link};
  std::int32_t* flow[2] = {&j.flow_out_0_link, &j.flow_out_1_link};
  std::int32_t* creek_inflow[2] = {&j.creek_inflow_0_link, &j.creek_inflow_1_link};
  for (int n = 0; n < 2; ++n) {
    const ObjectRecord* above = j.junction->inputs[n];
    const ObjectRecord* other = j.junction->inputs[1 - n];
    j.input_junctions[n] = TARQ_sim_junction_of(state, above);
    if (const SimJunction* upper = j.input_junctions[n]) {
      *head[n] = upper->pressure_height;
      *flow[n] = upper->flow_out;
    } else if (SimCreekIntake* creek = TARQ_sim_creek_intake_of(state, above)) {
      *head[n] = creek->pressure;
      *flow[n] = creek->flow_out;
      *creek_inflow[n] = creek->creek_inflow_quantity;
      // With a reservoir at the other input the creek takes its pressure from that reservoir's
      // height. The link is stored on the creek's record, so the creek's reset must come after
      // this linking.
      if (const SimReservoir* reservoir = sim_reservoir_at(state, other)) {
        creek->reservoir_height_link = reservoir->height;
        j.other_derived_inflow_link = reservoir->derived_inflow;
      }
    } else if (const SimReservoir* reservoir = sim_reservoir_at(state, above)) {
      *head[n] = reservoir->height;
      *flow[n] = reservoir->flow_out;
    }
  }
}

// Later sources override earlier ones: net head, then the linked reservoir's height, then a
// pressure schedule. The reservoir's height must hold its starting value before this runs.
void TARQ_sim_reset_creek_intake(SimulatorState& state, const SimCreekIntake& creek) {
  double pressure = creek.net_head;
  if (creek.reservoir_height_link != 0) pressure = sim_current(state, creek.reservoir_height_link);
  if (!creek.pressure_schedule.empty()) pressure = creek.pressure_schedule.front();
  sim_set(state, creek.pressure, pressure);
}

// Sets the flows to 0 and the pressure to a starting head. The heads are read as current values,
// so reservoirs, creek intakes and junctions above must be reset before this junction.
void TARQ_sim_reset_junction(SimulatorState& state, const SimJunction& j) {
  sim_set(state, j.flow_1, 0.0);
  sim_set(state, j.flow_2, 0.0);
  sim_set(state, j.flow_out, 0.0);
  // Mind the crossing: a is the head at input 1 and b the head at input 0.
  double a = sim_current(state, j.head_1_link);
  double b = sim_current(state, j.head_0_link);
  // A creek's own head gives way to that of the other input, so both sides start level. The
  // creek's net head is used if the other input has no head link, as with a plant there.
  if (!j.creek_inflow_0.empty()) {
    if (j.head_1_link != 0) {
      b = a;
    } else {
      a = b = creek_net_head(j.junction->inputs[0]);
    }
  } else if (!j.creek_inflow_1.empty()) {
    if (j.head_0_link == 0) b = creek_net_head(j.junction->inputs[1]);
    a = b;
  }
  // A plant at an input sets no head; the other input's counts.
  if (j.plant_at_0 != 0) b = a;
  if (j.plant_at_1 != 0) a = b;
  const double first = j.gate_schedule.empty() ? kBothOpen : j.gate_schedule.front();
  // With no flow yet there is no loss: a gate open to one tunnel starts at that input's head, and
  // otherwise the mean is taken, so 500 and 498 give 499.
  sim_set(state, j.pressure_height, first == kOnlyFirst ? b : first == kOnlySecond ? a : (a + b) / 2.0);
}

// Heads come from the previous sub-step because the inputs above have not stepped yet, while the
// total is the current one, already written from below. First the flow is split by plant or gate
// position, then a creek at an input corrects the split, and last the results are stored.
void TARQ_sim_junction_step(SimulatorState& state, const SimJunction& j, std::int32_t t, std::int32_t b,
                            std::int32_t s) {
  const double h0 = sim_previous(state, j.head_0_link);
  const double h1 = sim_previous(state, j.head_1_link);
  const double total = sim_current(state, j.flow_out);
  const double k1 = j.loss_factor_1;
  const double k2 = j.loss_factor_2;
  // The loss keeps the sign of the flow, so a backward flow raises the pressure at the junction:
  // with factor 0.001, a flow of 50 takes off 2.5 and a flow of -50 adds 2.5.
  const auto through_0 = [&](double q) { return h0 - k1 * q * std::abs(q); };
  const auto through_1 = [&](double q) { return h1 - k2 * q * std::abs(q); };
  double q1 = 0.0;
  double pressure = 0.0;
  if (j.plant_at_0 != 0) {
    // A plant's outlet sets no head: the pressure comes through the other tunnel.
    q1 = sim_current(state, j.flow_out_0_link);
    pressure = through_1(total - q1);
  } else if (j.plant_at_1 != 0) {
    // The plant's delivery covers part of the total and tunnel 1 supplies the rest, which also
    // makes it the tunnel that sets the pressure.
    q1 = total - sim_current(state, j.flow_out_1_link);
    pressure = through_0(q1);
  } else {
    // A gate closed higher up closes its branch: the flow comes through the
    // other one, or not at all.
    const double position = TARQ_sim_open_position(j, b);
    if (position == kBothOpen) {
      // Either tunnel would serve for the pressure, as the split makes both agree; tunnel 1 is
      // used, so a small table error shows up as a small difference against tunnel 2.
      q1 = j.split_table.value(total, h0 - h1);
      pressure = through_0(q1);
    } else if (position == kOnlyFirst) {
      q1 = total;
      pressure = through_0(total);
    } else if (position == kOnlySecond) {
      q1 = 0.0;
      pressure = through_1(total);
    } else {
      pressure = (h0 + h1) / 2.0;
    }
  }
  // In this mode the creek's inflow series does not cap the flow. The flow through the creek's
  // tunnel is recorded as its inflow instead, and a positive percentage replaces the split's value
  // for that flow.
  const bool inflow_mode = state.print_inflow != 0;
  // A percentage not given at this step derives no share of the inflow.
  const double given_percentage =
      j.creek_intake != nullptr && inflow_mode ? get_series_value(j.creek_intake->inflow_percentage, t, s) : 0.0;
  const double percentage = is_given(given_percentage) ? given_percentage : 0.0;
  if (!j.creek_inflow_0.empty()) {
    if (!inflow_mode) {
      const double c = j.creek_inflow_0[at(b)];
      sim_set(state, j.creek_inflow_0_link, c);
      // The creek cannot give more than its inflow: with a total of 50, a split of 20 and an
      // inflow of 12, q1 becomes 12 and tunnel 2 carries 38. The two sides no longer balance, so
      // the pressure comes from tunnel 2, which is free to supply the rest.
      if (q1 > c) {
        q1 = c;
        pressure = through_1(total - c);
      }
    } else {
      if (percentage > 0.0) q1 = percentage * kPercent * sim_previous(state, j.other_derived_inflow_link);
      sim_set(state, j.creek_inflow_0_link, q1);
      pressure = through_1(total - q1);
    }
  } else if (!j.creek_inflow_1.empty()) {
    double q2 = total - q1;
    if (!inflow_mode) {
      const double c = j.creek_inflow_1[at(b)];
      sim_set(state, j.creek_inflow_1_link, c);
      // The same cap seen from input 1: the shortfall moves to tunnel 1, and the pressure is
      // computed through it.
      if (q2 > c) {
        q1 = total - c;
        pressure = through_0(q1);
      }
    } else {
      if (percentage > 0.0) {
        q2 = percentage * kPercent *
             (sim_previous(state, j.creek_inflow_1_link) + sim_previous(state, j.other_derived_inflow_link));
      }
      sim_set(state, j.creek_inflow_1_link, q2);
      q1 = total - q2;
      pressure = through_0(q1);
    }
  }
  sim_set(state, j.flow_1, q1);
  // Taking the second flow as the remainder keeps the two parts equal to the total, whatever
  // changed q1 above.
  sim_set(state, j.flow_2, total - q1);
  // Added rather than set, because the quantity belongs to the input above and may collect flow
  // from elsewhere. For a junction above, this is the total it splits in its own step.
  sim_add(state, j.flow_out_0_link, q1);
  sim_add(state, j.flow_out_1_link, total - q1);
  sim_set(state, j.pressure_height, pressure);
}

// Must follow the junction's step in the same sub-step, which sets the inflow and adds the flow
// passed on: an inflow of 12 with 9 passed on spills 3. When the inflow was derived from the flow
// itself, the two are equal and nothing spills.
void TARQ_sim_creek_intake_step(SimulatorState& state, const SimCreekIntake& creek, std::int32_t b) {
  const double spill = sim_current(state, creek.creek_inflow_quantity) - sim_current(state, creek.flow_out);
  // A spill gate's discharge is the spill, which it delivers below; without
  // one the spill joins every other sea-bound flow.
  if (creek.spill_gate != nullptr) {
    TARQ_sim_deliver_spill(state, *creek.spill_gate, spill);
  } else {
    sim_add(state, creek.spill_link, spill);
  }
  double pressure = creek.net_head;
  // The creek's pressure trails the reservoir's height by one sub-step, unless a schedule
  // overrides it.
  if (creek.reservoir_height_link != 0) pressure = sim_previous(state, creek.reservoir_height_link);
  // Entry 0 is the starting pressure used by the reset, so the value at the end of sub-step b is
  // entry b + 1 and the schedule needs one entry more than there are sub-steps.
  if (!creek.pressure_schedule.empty()) pressure = creek.pressure_schedule[at(b) + 1];
  sim_set(state, creek.pressure, pressure);
}

void TARQ_sim_collect_junction(SimulatorState& state, const SimJunction& j, std::int32_t s) {
  // A junction gate has a record here too, but its object is of another type, so this test must
  // precede the cast; its flows and pressure are not written out here.
  if (j.junction->kind != HKW_JUNCTION) return;
  auto& junction = *static_cast<tarq_junction*>(j.junction->object);
  TARQ_sim_write_series(state, j.flow_1, junction.sim_tunnel_flow_1, s, unit::M3S, false, 0.0);
  TARQ_sim_write_series(state, j.flow_2, junction.sim_tunnel_flow_2, s, unit::M3S, false, 0.0);
  TARQ_sim_write_series(state, j.pressure_height, junction.sim_pressure_height, s, unit::METER, false, 0.0);
}

// The inflow written is the quantity the junction's step set, so it is the given series or, with
// print_inflow set, the derived inflow.
void TARQ_sim_collect_creek_intake(SimulatorState& state, const SimCreekIntake& creek, std::int32_t s) {
  auto& object = *static_cast<tarq_creek_intake*>(creek.creek_intake->object);
  TARQ_sim_write_series(state, creek.creek_inflow_quantity, object.sim_inflow, s, unit::M3S, false, 0.0);
  TARQ_sim_write_series(state, creek.pressure, object.sim_pressure_height, s, unit::METER, false, 0.0);
}
