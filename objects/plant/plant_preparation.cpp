// The run preparation of plants.
#include "objects/plant/plant_preparation.h"

#include <algorithm>
#include <memory>
#include <numeric>
#include <vector>

#include "core/connections/object_tables.h"
#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/values/series_resampling.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "objects/reservoir/reservoir_topology.h"
#include "records/gate/gate.h"
#include "records/generator/generator.h"
#include "records/needle/needle_combination.h"
#include "records/object_ranges.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "records/reservoir/reservoir.h"
#include "records/river/river.h"
#include "records/tunnel/tunnel.h"

namespace {

// Capacity reserved up front for each bypass list; a longer list still grows past it.
constexpr size_t kBypassListRoom = 5;

// An ascending sort on the reference head; curves of equal head keep no
// guaranteed order.
void sort_curves(std::unique_ptr<XYN>& curves) {
  // A missing list and a list of one curve need no sorting, and returning here leaves the object
  // itself in place.
  if (curves == nullptr || curves->size() < 2) return;
  std::vector<int> order(static_cast<size_t>(curves->size()));
  std::iota(order.begin(), order.end(), 0);
  // Positions are sorted rather than curves, so the list is read unchanged until the new one is
  // complete.
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    return curves->curve(a).reference_value() < curves->curve(b).reference_value();
  });
  auto sorted = std::make_unique<XYN>(curves->size());
  // The new list owns fresh XY objects, and the assignment below destroys the old list. Pointers
  // or references to the former curves must not be kept across this call.
  for (const int i : order) sorted->add(std::make_unique<XY>(curves->curve(i)));
  curves = std::move(sorted);
}

// An existing working series wins over the input, so values written to it after an earlier
// preparation survive a repeated one.
void copy_if_missing(std::unique_ptr<TimeSeries>& work, const std::unique_ptr<TimeSeries>& input) {
  if (input != nullptr && work == nullptr) work = std::make_unique<TimeSeries>(*input);
}

// A Pelton generator commits to a needle combination, not to running: a 1
// in its first scenario row becomes -1 in the working copy only.
void mark_pelton_commitments(tarq_generator& generator) {
  if (generator.type != kPeltonGeneratorType || generator.committed_in == nullptr ||
      generator.committed_work == nullptr) {
    return;
  }
  // The two series may differ in length, so the shorter one bounds the index for both.
  const int n = std::min(generator.committed_in->point_count(), generator.committed_work->point_count());
  for (int i = 0; i < n; ++i) {
    // The test reads the input and the result goes to the working series: an input of 0, 1, 1
    // gives 0, -1, -1. Values other than exactly 1 stay as they were copied.
    if (generator.committed_in->first_row_value(i) == 1.0) generator.committed_work->set_first_row_value(i, -1.0);
  }
}

void drop_repeats_in_minutes(std::unique_ptr<TimeSeries>& series, const tarq_sys* sys) {
  if (series == nullptr) return;
  series->drop_repeated_values(sys);
  series->times_to_minutes();
}

// A null record or one without inputs gives null, so calls can be chained upstream without a check
// between them.
ObjectRecord* first_input(const ObjectRecord* record) {
  return record != nullptr && record->n_inputs > 0 ? record->inputs[0] : nullptr;
}
ObjectRecord* first_output(const ObjectRecord* record) {
  return record != nullptr && record->n_outputs > 0 ? record->outputs[0] : nullptr;
}
bool is_reservoir(const ObjectRecord* record) { return record != nullptr && record->kind == HKW_RESERVOIR; }

// The cast is unchecked: the caller must have tested the record with is_reservoir first.
const tarq_reservoir& reservoir_of(const ObjectRecord* record) {
  return *static_cast<const tarq_reservoir*>(record->object);
}

// The reservoir's bypass gates whose record passes `keep`.
template <typename Keep>
std::vector<tarq_gate*> outgoing_bypass_gates(const ObjectRecord* reservoir, Keep keep) {
  // The filter works on a local list, so the erased gates stay linked to the reservoir.
  std::vector<tarq_gate*> gates = reservoir_bypass_gates(reservoir_of(reservoir));
  std::erase_if(gates, [&](const tarq_gate* gate) { return !keep(gate->record); });
  return gates;
}

// The reservoir's outgoing rivers that flow neither into a further river nor
// into a reservoir.
std::vector<tarq_river*> rivers_ending_nowhere(const ObjectRecord* reservoir) {
  std::vector<tarq_river*> rivers = reservoir_of(reservoir).outgoing_rivers;
  std::erase_if(rivers, [](const tarq_river* river) {
    return river->downstream_river != nullptr || river->downstream_reservoir != nullptr;
  });
  return rivers;
}

// Emptying both lists first keeps a repeated preparation from adding the same river twice.
void reset_tailrace_lists(tarq_plant& plant) {
  plant.tailrace_bypass_gates.clear();
  plant.tailrace_bypass_rivers.clear();
  plant.tailrace_bypass_gates.reserve(kBypassListRoom);
  plant.tailrace_bypass_rivers.reserve(kBypassListRoom);
}

}  // namespace

void TARQ_plant_sort_efficiency_curves(tarq_plant& plant) {
  for (tarq_generator* generator : plant.generators) {
    if (generator->type == kPeltonGeneratorType) {
      for (tarq_needle_comb* needle_comb : generator->needle_combs) sort_curves(needle_comb->turb_eff_curves);
    } else {
      sort_curves(generator->turb_eff_curves);
    }
  }
  for (tarq_pump* pump : plant.pumps) sort_curves(pump->turb_eff_curves);
}

void TARQ_plant_init_commitment_series(tarq_plant& plant) {
  for (tarq_generator* generator : plant.generators) {
    // This must be read before the copy is made, since afterwards the pointer is set in either
    // case. Only a fresh copy gets the Pelton marks; a kept one is left with the values it has.
    const bool new_copy = generator->committed_work == nullptr;
    copy_if_missing(generator->committed_work, generator->committed_in);
    copy_if_missing(generator->committed_flag_work, generator->committed_flag);
    if (new_copy) mark_pelton_commitments(*generator);
  }
  for (tarq_pump* pump : plant.pumps) {
    // Pumps have no needle combinations, so their copies need no marking.
    copy_if_missing(pump->committed_work, pump->committed_in);
    copy_if_missing(pump->committed_flag_work, pump->committed_flag);
  }
}

void TARQ_plant_drop_commitment_series(tarq_plant& plant) {
  for (tarq_generator* generator : plant.generators) {
    // With the pointer null again, the next TARQ_plant_init_commitment_series sees a new copy and
    // repeats the Pelton marking too.
    generator->committed_work.reset();
    generator->committed_flag_work.reset();
  }
  for (tarq_pump* pump : plant.pumps) {
    pump->committed_work.reset();
    pump->committed_flag_work.reset();
  }
}

void TARQ_plant_adapt_series_to_time(tarq_plant& plant, tarq_sys* sys) {
  drop_repeats_in_minutes(plant.block_generation_mwh, sys);
  drop_repeats_in_minutes(plant.block_generation_m3s, sys);
  if (plant.mip_length == nullptr) return;
  // The series is passed by reference and the call may set it to null, which is why it is tested
  // again below. With the series still there, the result replaces the old axis even when it is
  // null.
  std::unique_ptr<TimeResolution> axis = TARQ_plant_period_axis(sys, plant.mip_length);
  // A series dropped by its completion leaves the axis as it was.
  if (plant.mip_length != nullptr) plant.own_time_resolution = std::move(axis);
}

std::unique_ptr<TimeResolution> TARQ_plant_period_axis(tarq_sys* sys, std::unique_ptr<TimeSeries>& mip_length) {
  if (mip_length == nullptr) return nullptr;
  mip_length->drop_repeated_values(sys);
  // The completion takes the owning pointer and may drop the series, so the null test has to be
  // repeated before the axis is built.
  if (mip_length->has_unset_value()) TARQ_complete_time_resolution_series(sys, mip_length);
  if (mip_length == nullptr) return nullptr;
  return TARQ_time_axis_from_series(sys, mip_length.get());
}

namespace {

// The bypass gates and rivers that flow into the reservoir below the plant.
void take_bypass_inflows(tarq_plant& plant, const tarq_reservoir& below) {
  plant.tailrace_bypass_gates = reservoir_incoming_bypass_gates(below);
  plant.tailrace_bypass_rivers = below.incoming_rivers;
}

}  // namespace

// Picks the flows that share the plant's tailrace. The switch without the flag takes just the
// gates from the reservoir directly above. With the flag, the first match decides: a linked river
// below, a reservoir outlet, a tunnel outlet, or, for a plant without an outlet record, the
// nearest reservoir upstream.
void TARQ_plant_prepare_bypass_tailrace_loss(tarq_plant& plant, bool bypass_switch) {
  const bool flag_given = plant.tailrace_loss_from_bypass_flag != nullptr;
  if (plant.tailrace_loss == nullptr || (!flag_given && !bypass_switch)) return;
  reset_tailrace_lists(plant);
  ObjectRecord* outlet = first_output(plant.record);
  if (!flag_given) {
    // The bypass gates of the reservoir above that end where the plant ends.
    ObjectRecord* above = first_input(plant.record);
    // Only the direct input counts here; a tunnel between reservoir and plant leaves the lists
    // empty.
    if (!is_reservoir(above)) return;
    plant.tailrace_bypass_gates =
        outgoing_bypass_gates(above, [&](const ObjectRecord* gate) { return first_output(gate) == outlet; });
    return;
  }
  // The linked river is tested before the outlet record, so it takes precedence whatever kind the
  // outlet has.
  if (plant.river_below != nullptr) {
    plant.tailrace_bypass_rivers.push_back(plant.river_below);
    plant.river_tailrace = 1;
    return;
  }
  if (is_reservoir(outlet)) {
    take_bypass_inflows(plant, reservoir_of(outlet));
    return;
  }
  if (outlet != nullptr && outlet->kind == HKW_TUNNEL) {
    // The river below a tunnel is linked with the tunnel object, not its
    // record. A tunnel ending in a reservoir passes on that reservoir's
    // bypass inflows, as a reservoir outlet does.
    tarq_river* river = static_cast<const tarq_tunnel*>(outlet->object)->river;
    if (river != nullptr) {
      plant.tailrace_bypass_rivers.push_back(river);
      plant.river_tailrace = 1;
    } else if (ObjectRecord* end = first_output(outlet); is_reservoir(end)) {
      take_bypass_inflows(plant, reservoir_of(end));
    }
    return;
  }
  if (outlet != nullptr) return;  // another kind: nothing
  // The climb follows the first input of each record until it meets a reservoir or the chain ends.
  // For a plant fed by a tunnel from a reservoir it takes one step.
  ObjectRecord* above = first_input(plant.record);
  while (above != nullptr && !is_reservoir(above)) above = first_input(above);
  if (above == nullptr) return;
  // The plant itself has no outlet here, so the gates and rivers that match it are those that also
  // lead nowhere.
  plant.tailrace_bypass_gates = outgoing_bypass_gates(above, [](const ObjectRecord* gate) { return gate->n_outputs == 0; });
  plant.tailrace_bypass_rivers = rivers_ending_nowhere(above);
}

void TARQ_plant_prepare_bypass_intake_loss(tarq_plant& plant) {
  if (plant.intake_loss == nullptr || plant.intake_loss_from_bypass_flag == nullptr) return;
  ObjectRecord* above = first_input(plant.record);
  // At most one object between plant and reservoir is looked through, unlike the climb in the
  // tailrace case.
  if (!is_reservoir(above)) above = first_input(above);
  if (!is_reservoir(above)) return;
  // Both lists are assigned, not appended to, so repeating the step rebuilds them. The outgoing
  // rivers are taken unfiltered, wherever they end.
  plant.intake_bypass_rivers = reservoir_of(above).outgoing_rivers;
  plant.intake_bypass_gates = reservoir_bypass_gates(reservoir_of(above));
}

void TARQ_prepare_plants(tarq_sys* sys) {
  const bool bypass_switch = sys->settings->bypass_loss != 0;
  for (tarq_plant& plant : plants_of(sys)) {
    TARQ_plant_sort_efficiency_curves(plant);
    TARQ_plant_init_commitment_series(plant);
    TARQ_plant_adapt_series_to_time(plant, sys);
    TARQ_plant_prepare_bypass_tailrace_loss(plant, bypass_switch);
    TARQ_plant_prepare_bypass_intake_loss(plant);
  }
}
