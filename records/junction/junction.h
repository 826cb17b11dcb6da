// A junction: the point where two or more tunnels meet before a plant. Its
// inputs are numbered by their slot among the record's inputs, plants (a
// pump feeding the junction) skipped; inputs 0 and 1 are "tunnel 1" and
// "tunnel 2" of the attributes. An active junction (linked to another
// junction or to a creek intake) keeps a governing path to the reservoir
// whose level sets its pressure; an inactive one splits the flow between
// its two tunnels by a linearised split row.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/core_object.h"
#include "core/object_record.h"
#include "core/values/time_series.h"

class tarq_sys;

inline constexpr int kJunctionMaxInputs = 15;

// One step of a governing path: the junction of the step, its input, and +1
// for a step up through that input or -1 for a step down to the junction
// below (the input is then the number of the junction coming from above
// among the inputs of the junction below).
struct JunctionPathStep {
  ObjectRecord* junction;
  int input;
  int sign;
};

// The linearisation of the flow split of the junction's tunnels at one step.
struct JunctionSplit {
  double c0 = 0.0;  // Mm3 of input 0 per metre of level difference
  double c1 = 0.0;  // m3/s of input 0 per m3/s of plant flow
  double c2 = 0.0;  // the level difference used (m)
  double c3 = 0.0;  // Mm3, the flow of input 0 over the step
};

class tarq_junction : public CoreObject, public ObjectRecordOwner {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "junction"; }
  // connect refuses every relation (the base's): junction links are made
  // on the records by the connection code.

  // 1 when the junction is linked to another junction or to a creek intake
  // (junction_set_active): it then uses the pressure rows and has a path.
  int32_t active = 0;

  int num_inputs = 0;
  std::array<std::unique_ptr<TimeSeries>, kJunctionMaxInputs> input_flows;           // per input: flow of the last solution (m3/s)
  std::array<std::unique_ptr<TimeSeries>, kJunctionMaxInputs> input_flow_estimates;  // per input: estimated flow before the optimisation
  std::array<double, kJunctionMaxInputs> loss_factors{};  // per input: friction loss factor of its tunnel (s2/m5)
  // Per input: the head loss of its tunnel (m), given to the junction when
  // the setting "print_loss" is on; empty otherwise.
  std::vector<std::unique_ptr<TimeSeries>> tunnel_loss_series;
  // The segmentation of the pressure balance per time step, read with the
  // junction's keyword section; not an attribute. Non-zero at (t, s) gives
  // each input a second discharge column.
  std::unique_ptr<TimeSeries> pressure_balance_segmentation;

  // The governing path, found by find_junction_reservoirs; empty when no
  // reservoir is reached.
  std::vector<JunctionPathStep> path;
  // The split of the last linearisation; made on first use.
  std::unique_ptr<JunctionSplit> split;
  // Per input: one mark per (t, s), set once the pressure row of that input
  // is built at (t, s) and cleared by the pressure read-back, so that the
  // row is built once however many builders reach the junction.
  std::array<std::vector<std::uint8_t>, kJunctionMaxInputs> built_markers;

  // Attributes, in catalogue order.
  int id = 0;
  int type = 0;
  int junc_slack = 0;
  double altitude = 0.0;
  std::unique_ptr<TimeSeries> sim_tunnel_flow_1;
  std::unique_ptr<TimeSeries> sim_tunnel_flow_2;
  std::unique_ptr<TimeSeries> min_pressure;
  std::unique_ptr<TimeSeries> pressure_height;
  std::unique_ptr<TimeSeries> sim_pressure_height;
  std::unique_ptr<TimeSeries> incr_cost;
  std::unique_ptr<TimeSeries> local_incr_cost;
};

// A zeroed record of kind 21 and a junction with every field zero, linked
// both ways; not filed in a table (the caller files it with
// TARQ_count_junction or keeps it, as a junction gate keeps its temporary
// junction). Throws TarqCoreException for a name longer than 107 characters.
ObjectRecord* TARQ_junction_create(std::string_view name);
// Destroys the junction of the record and frees the record; null gives 0.
int TARQ_junction_release(ObjectRecord* record);

// The junction of a record of kind 21; null for null or another kind.
tarq_junction* TARQ_junction_of(const ObjectRecord* record);

// Gives each of the junction's first num_inputs inputs (at most 15) its two
// flow series: zero values in m3/s on the model's time axis, one row per
// scenario; the inputs after them lose theirs. The axis must be set.
void TARQ_junction_make_input_flows(const tarq_sys& sys, tarq_junction& junction);
// Raises num_inputs to the inputs the record holds and gives the inputs
// without flow series theirs, or with series of fewer scenario rows or steps
// than the model now has, series of the model's shape; fitting series are
// kept.
void TARQ_junction_complete_input_flows(const tarq_sys& sys, tarq_junction& junction);

// One input of a junction: its record, its number and its slot.
struct JunctionInput {
  ObjectRecord* record;
  int number;
  int slot;
};
// The inputs of a junction record in slot order, plants skipped.
std::vector<JunctionInput> junction_inputs(const ObjectRecord& junction);
// The number of `upstream` among the junction's inputs; -1 when it is none.
int junction_input_number(const ObjectRecord& junction, const ObjectRecord* upstream);
// The record of input number i; null when there is none.
ObjectRecord* junction_input(const ObjectRecord& junction, int number);
// The first plant among the junction's inputs (a pump feeding it); null
// when none.
ObjectRecord* junction_input_plant(const ObjectRecord& junction);
// The first plant among the junction's outputs; null when none.
ObjectRecord* junction_output_plant(const ObjectRecord& junction);

// The loss factor of input i; 0 outside 0..14.
double junction_loss_factor(const tarq_junction& junction, int input);
// The reservoir record at the end of the junction's governing path; null
// for an empty path.
ObjectRecord* junction_path_reservoir(const tarq_junction& junction);

// The built marker of input i at (t, s).
bool junction_built(const tarq_sys& sys, const tarq_junction& junction, int input, int t, int s);
void junction_mark_built(const tarq_sys& sys, tarq_junction& junction, int input, int t, int s);
// Clears every built marker of the junction at (t, s).
void junction_clear_built(const tarq_sys& sys, tarq_junction& junction, int t, int s);

// Marks the junction of the record active.
inline void junction_set_active(ObjectRecord* record) {
  if (record == nullptr) return;
  if (auto* junction = dynamic_cast<tarq_junction*>(record->object)) junction->active = 1;
}
