// Making and releasing junctions, their inputs by number, their flow series
// and the built markers of their pressure rows.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>

#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/values/time_series.h"
#include "core/values/unit_codes.h"
#include "records/junction/junction.h"

namespace {

// A zero series per time step of the model's time axis, one row per scenario.
std::unique_ptr<TimeSeries> zero_flow_series(const tarq_sys& sys) {
  // The time axis is dereferenced without a test, so it must exist.
  // TARQ_junction_complete_input_flows returns early without one, while
  // TARQ_junction_make_input_flows leaves this to its caller.
  const TimeResolution& axis = *sys.time_resolution;
  auto series = std::make_unique<TimeSeries>(std::max(sys.n_scenarios, 1), 0, 0, axis.start_time.c_str(),
                                             axis.time_unit, 0, kInterpolateHoldPrevious, unit::M3S, axis.step_count,
                                             true);
  int offset = 0;
  for (int step = 0; step < axis.step_count; ++step) {
    // The offset is set before the step's own length is added, so a point stands at the start of
    // its step: lengths 2, 2, 6 give 0, 2, 4.
    series->set_offset(step, offset);
    offset += axis.step_lengths[static_cast<std::size_t>(step)];
  }
  return series;
}

bool is_plant(const ObjectRecord* record) { return record != nullptr && record->kind == HKW_PLANT; }

// Position of (t, s) among a junction's markers; -1 outside the axis.
int marker_position(const tarq_sys& sys, int t, int s) {
  // Without a time axis there are 0 steps, so every t is refused below.
  const int steps = sys.time_resolution != nullptr ? sys.time_resolution->step_count : 0;
  if (t < 0 || t >= steps || s < 0) return -1;
  // Markers lie scenario after scenario: with 24 steps, t = 3 and s = 2 give 51. The step count
  // must stay the same between marking and reading, or positions shift.
  return s * steps + t;
}

bool valid_input(int input) { return input >= 0 && input < kJunctionMaxInputs; }

}  // namespace

ObjectRecord* TARQ_junction_create(std::string_view name) {
  TARQ_check_record_name(name);
  // The unique_ptr holds the junction until the record is complete, so an exception in the calls
  // between frees it.
  auto junction = std::make_unique<tarq_junction>(std::string(name));
  ObjectRecord* record = TARQ_alloc_object();
  record->kind = HKW_JUNCTION;
  TARQ_set_record_name(record, name);
  record->object = junction.get();
  junction->record = record;
  junction.release();  // the record owns it from here
  return record;
}

int TARQ_junction_release(ObjectRecord* record) {
  if (record == nullptr || record->object == nullptr) return 0;
  delete record->object;
  // The pointer is cleared before the record is handed on, so it no longer refers to the deleted
  // junction.
  record->object = nullptr;
  TARQ_free_object(record);
  return 0;
}

tarq_junction* TARQ_junction_of(const ObjectRecord* record) {
  if (record == nullptr || record->kind != HKW_JUNCTION) return nullptr;
  return dynamic_cast<tarq_junction*>(record->object);
}

void TARQ_junction_make_input_flows(const tarq_sys& sys, tarq_junction& junction) {
  for (std::size_t input = 0; input < junction.input_flows.size(); ++input) {
    const bool used = static_cast<int>(input) < junction.num_inputs;
    // Every used input gets a fresh zero series, even where one exists, and inputs past num_inputs
    // lose theirs. TARQ_junction_complete_input_flows instead keeps series that fit.
    junction.input_flows[input] = used ? zero_flow_series(sys) : nullptr;
    junction.input_flow_estimates[input] = used ? zero_flow_series(sys) : nullptr;
  }
}

void TARQ_junction_complete_input_flows(const tarq_sys& sys, tarq_junction& junction) {
  if (junction.record != nullptr) {
    // The number can only grow here: 2 stored and 3 connected give 3, while 3 stored and 2
    // connected stay 3.
    junction.num_inputs = std::max(junction.num_inputs, static_cast<int>(junction_inputs(*junction.record).size()));
  }
  // The cap keeps the loop below inside the per-input arrays. It applies even when there is no
  // time axis yet.
  junction.num_inputs = std::min(junction.num_inputs, kJunctionMaxInputs);
  if (sys.time_resolution == nullptr) return;
  // A series made before the model had all its scenarios (a junction made
  // before its model's scenarios, as a YAML model makes them) or its whole
  // time axis would share one row among the scenarios, or miss steps: it is
  // made anew, like a missing one.
  const auto fits = [&sys](const std::unique_ptr<TimeSeries>& series) {
    return series != nullptr && series->scenario_count() == std::max(sys.n_scenarios, 1) &&
           series->point_count() == sys.time_resolution->step_count;
  };
  for (int input = 0; input < junction.num_inputs; ++input) {
    const auto i = static_cast<std::size_t>(input);
    // Flows and estimates are tested separately, so replacing one leaves the values of the other.
    if (!fits(junction.input_flows[i])) junction.input_flows[i] = zero_flow_series(sys);
    if (!fits(junction.input_flow_estimates[i])) junction.input_flow_estimates[i] = zero_flow_series(sys);
  }
}

std::vector<JunctionInput> junction_inputs(const ObjectRecord& junction) {
  std::vector<JunctionInput> inputs;
  for (int slot = 0; slot < kObjectRecordInputSlots; ++slot) {
    ObjectRecord* input = junction.inputs[slot];
    // Empty slots and plants take no number, so the numbers stay dense: reservoir, plant,
    // reservoir in slots 0 to 2 become inputs 0 and 1, with slots 0 and 2. Loss factors, flows and
    // markers are indexed by this number, not by the slot.
    if (input == nullptr || is_plant(input)) continue;
    inputs.push_back({input, static_cast<int>(inputs.size()), slot});
  }
  return inputs;
}

int junction_input_number(const ObjectRecord& junction, const ObjectRecord* upstream) {
  if (upstream == nullptr) return -1;
  for (const JunctionInput& input : junction_inputs(junction)) {
    // The first match wins if a record is connected twice. A plant is never found, since
    // junction_inputs leaves it out.
    if (input.record == upstream) return input.number;
  }
  return -1;
}

ObjectRecord* junction_input(const ObjectRecord& junction, int number) {
  for (const JunctionInput& input : junction_inputs(junction)) {
    if (input.number == number) return input.record;
  }
  return nullptr;
}

ObjectRecord* junction_input_plant(const ObjectRecord& junction) {
  for (ObjectRecord* input : junction.inputs) {
    if (is_plant(input)) return input;
  }
  return nullptr;
}

ObjectRecord* junction_output_plant(const ObjectRecord& junction) {
  for (ObjectRecord* output : junction.outputs) {
    if (is_plant(output)) return output;
  }
  return nullptr;
}

double junction_loss_factor(const tarq_junction& junction, int input) {
  // An input number out of range reads as a tunnel without loss.
  return valid_input(input) ? junction.loss_factors[static_cast<std::size_t>(input)] : 0.0;
}

ObjectRecord* junction_path_reservoir(const tarq_junction& junction) {
  if (junction.path.empty()) return nullptr;
  // The reservoir hangs on the input named by the path's last step. An empty path, a step without
  // a junction or an input of another kind gives null, which the pressure rows take as no pressure
  // to equate.
  const JunctionPathStep& last = junction.path.back();
  ObjectRecord* reservoir = last.junction != nullptr ? junction_input(*last.junction, last.input) : nullptr;
  return reservoir != nullptr && reservoir->kind == HKW_RESERVOIR ? reservoir : nullptr;
}

bool junction_built(const tarq_sys& sys, const tarq_junction& junction, int input, int t, int s) {
  const int at = marker_position(sys, t, s);
  if (!valid_input(input) || at < 0) return false;
  const std::vector<std::uint8_t>& marks = junction.built_markers[static_cast<std::size_t>(input)];
  // A position past the end of the vector was never marked and reads as not built, so the markers
  // need no sizing beforehand.
  return static_cast<std::size_t>(at) < marks.size() && marks[static_cast<std::size_t>(at)] != 0;
}

void junction_mark_built(const tarq_sys& sys, tarq_junction& junction, int input, int t, int s) {
  const int at = marker_position(sys, t, s);
  if (!valid_input(input) || at < 0) return;
  std::vector<std::uint8_t>& marks = junction.built_markers[static_cast<std::size_t>(input)];
  // The vector grows just far enough, with the gap filled by 0: marking position 51 in an empty
  // one makes 52 entries. Earlier marks are kept.
  if (marks.size() <= static_cast<std::size_t>(at)) marks.resize(static_cast<std::size_t>(at) + 1, 0);
  marks[static_cast<std::size_t>(at)] = 1;
}

void junction_clear_built(const tarq_sys& sys, tarq_junction& junction, int t, int s) {
  const int at = marker_position(sys, t, s);
  if (at < 0) return;
  // All inputs are cleared for this step and scenario. While a mark stands,
  // junction_pressure_equality_lp skips that input, so it must be cleared before the row can be
  // built again.
  for (std::vector<std::uint8_t>& marks : junction.built_markers) {
    if (static_cast<std::size_t>(at) < marks.size()) marks[static_cast<std::size_t>(at)] = 0;
  }
}
