// The waterway sections of the result files: reservoirs, junctions,
// junction gates, creek intakes, gates, tunnels and rivers.
#include <algorithm>
#include <cstddef>
#include <iterator>

#include "core/connections/object_tables.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/time/time_steps.h"
#include "core/values/time_series.h"
#include "records/gate/gate.h"
#include "records/junction/creek_intake.h"
#include "records/junction/junction.h"
#include "records/junction/junction_gate.h"
#include "records/object_ranges.h"
#include "records/reservoir/reservoir.h"
#include "records/river/river.h"
#include "records/tunnel/tunnel.h"
#include "reports/result_sections.h"

namespace {

// The objects of a table, in table order.
template <typename Object, typename Visit>
int for_each_in_table(const ObjectRecordTable& table, Visit visit) {
  // An empty table gives 0; otherwise the status is that of the last object visited. The visit
  // itself cannot end the walk.
  int status = 0;
  for (Object& object : objects_of<Object>(table)) status = visit(object);
  return status;
}

// The reservoir sections stop at the first reservoir that lacks a series the
// form writes.
bool has_reservoir_results(const SectionOutput& out, const tarq_reservoir& reservoir) {
  // Storage and head must be present in the form asked for: the simulated pair for simulated
  // output, the optimised pair otherwise. The local water value is needed in both, and the energy
  // value only for XML.
  const bool levels = out.simulated ? reservoir.sim_storage && reservoir.sim_head : reservoir.storage && reservoir.head;
  return levels && reservoir.water_value_local_result && (!out.xml || reservoir.energy_value_local_result);
}

// A copy of the series whose first points sit on the simulator's output
// steps of the range, when simulated results are present.
std::unique_ptr<TimeSeries> on_result_times(const SectionOutput& out, const TimeSeries& series) {
  // The offsets are changed on a copy, so the stored result keeps its own time points for whoever
  // reads it next.
  auto copy = std::make_unique<TimeSeries>(series);
  // Limited by both the range and the series: a range of 4 steps over a series of 3 points moves 3
  // offsets.
  const int points = std::min(out.to - out.from, copy->point_count());
  // Point k receives the output time of step from + k. It is the first points of the series that
  // are moved, not the points at index `from` and up.
  for (int k = 0; k < points; ++k) copy->set_offset(k, TARQ_result_point_offset(out.system, out.from, out.from + k));
  return copy;
}

}  // namespace

int TARQ_write_reservoir_sections(const SectionOutput& out) {
  const bool with_inflow = out.system->settings->print_sim_inflow != 0;
  int status = 0;
  for (const tarq_reservoir& reservoir : reservoirs_of(out.system)) {
    // Leaves the loop rather than skipping one reservoir, so complete reservoirs further down the
    // table are not written either. Sections already written stay, and the status is that of the
    // last of them, or 0 if there are none.
    if (!has_reservoir_results(out, reservoir)) break;
    const char* name = reservoir.name.c_str();
    // Both series are handed over, but the check above vouches only for the pair belonging to the
    // chosen form; the other pointer may be null.
    TARQ_write_result_or_sim_section(out, reservoir.storage.get(), reservoir.sim_storage.get(), "RESERVOIR", name,
                                     kNoSectionIndex, "volume", true);
    TARQ_write_result_or_sim_section(out, reservoir.head.get(), reservoir.sim_head.get(), "RESERVOIR", name,
                                     kNoSectionIndex, "head", true);
    status = TARQ_write_whole_section(out, reservoir.water_value_local_result.get(), "RESERVOIR", name,
                                      kNoSectionIndex, "incr_cost");
    // The energy value is checked only for XML, so it must not be relied on outside this branch.
    if (out.xml) {
      status = TARQ_write_whole_section(out, reservoir.energy_value_local_result.get(), "RESERVOIR", name,
                                        kNoSectionIndex, "incr_cost_MWH");
    }
    if (with_inflow) {
      // Inflow is not part of the check above, so either pointer can be null here.
      status = TARQ_write_result_or_sim_section(out, reservoir.inflow.get(), reservoir.sim_inflow.get(), "RESERVOIR",
                                                name, kNoSectionIndex, "inflow", true);
    }
  }
  return status;
}

// Writes the inflow as given input, gated by its flag series. Unlike the result sections above, it
// does not stop at a reservoir without results.
int TARQ_write_reservoir_inflow_sections(const SectionOutput& out) {
  return for_each_in_table<const tarq_reservoir>(out.system->object_tables.reservoirs, [&](const tarq_reservoir& r) {
    return TARQ_write_flagged_section(out, r.inflow.get(), r.inflow_flag.get(), "RESERVOIR", r.name.c_str(),
                                      kNoSectionIndex, "inflow");
  });
}

// Writes the cost and pressure of a junction first, then one flow and one loss section per input.
// The input sections carry the input's number, counted from 1.
int TARQ_write_junction_sections(const SectionOutput& out) {
  return for_each_in_table<const tarq_junction>(out.system->object_tables.junctions, [&](const tarq_junction& j) {
    const char* name = j.name.c_str();
    int status = TARQ_write_whole_section(out, j.local_incr_cost.get(), "JUNCTION", name, kNoSectionIndex, "incr_cost");
    status = TARQ_write_result_or_sim_section(out, j.pressure_height.get(), j.sim_pressure_height.get(), "JUNCTION",
                                              name, kNoSectionIndex, "pressure_height");
    // Simulated flows exist for the first two inputs only; the array lets the loop below pick them
    // by input index.
    const TimeSeries* simulated_flows[] = {j.sim_tunnel_flow_1.get(), j.sim_tunnel_flow_2.get()};
    // Two limits apply, the length of the list and the junction's number of inputs: a list of 3
    // with 2 inputs is read at 0 and 1 only.
    for (std::size_t i = 0; i < j.input_flows.size() && static_cast<int>(i) < j.num_inputs; ++i) {
      // A missing flow is passed over without closing the gap: if the second of three is absent,
      // the sections are numbered 1 and 3.
      if (!j.input_flows[i]) continue;
      // From the third input on there is no simulated flow, and null is passed so that the array
      // is not read past its end.
      const TimeSeries* simulated = i < std::size(simulated_flows) ? simulated_flows[i] : nullptr;
      status = TARQ_write_result_or_sim_section(out, j.input_flows[i].get(), simulated, "JUNCTION", name,
                                                static_cast<int>(i) + 1, "tunnel_flow", false, true);
    }
    for (std::size_t i = 0; i < j.tunnel_loss_series.size() && static_cast<int>(i) < j.num_inputs; ++i) {
      // The test is required here, because the writer takes the series by reference and the
      // pointer is dereferenced in the call.
      if (j.tunnel_loss_series[i]) {
        status = TARQ_write_result_section(out, *j.tunnel_loss_series[i], "JUNCTION", name, static_cast<int>(i) + 1,
                                           "tunnel_loss", true);
      }
    }
    return status;
  });
}

// Writes one flow section per branch, numbered from 1. Branches without a flow series are skipped
// but keep their number, as with the junction inputs.
int TARQ_write_junction_gate_flow_sections(const SectionOutput& out) {
  return for_each_in_table<const tarq_junction_gate>(
      out.system->object_tables.junction_gates, [&](const tarq_junction_gate& gate) {
        int status = 0;
        for (std::size_t i = 0; i < gate.branch_flows.size() && static_cast<int>(i) < gate.branch_count; ++i) {
          if (gate.branch_flows[i]) {
            status = TARQ_write_series_section(out, gate.branch_flows[i].get(), "JUNCTION_GATE", gate.name.c_str(),
                                               static_cast<int>(i) + 1, "tunnel_flow");
          }
        }
        return status;
      });
}

int TARQ_write_junction_gate_schedule_sections(const SectionOutput& out) {
  return for_each_in_table<const tarq_junction_gate>(
      out.system->object_tables.junction_gates, [&](const tarq_junction_gate& gate) {
        // The schedule has no flag series, so null is passed in its place.
        return TARQ_write_flagged_section(out, gate.schedule.get(), nullptr, "JUNCTION_GATE", gate.name.c_str(),
                                          kNoSectionIndex, "junction_gate_schedule");
      });
}

int TARQ_write_creek_intake_sections(const SectionOutput& out) {
  return for_each_in_table<const tarq_creek_intake>(
      out.system->object_tables.creek_intakes, [&](const tarq_creek_intake& intake) {
        // Both the optimised and the simulated inflow are offered, and `out` tells the writer
        // which form is wanted.
        return TARQ_write_result_or_sim_section(out, intake.inflow.get(), intake.sim_inflow.get(), "CREEK INTAKE",
                                                intake.name.c_str(), kNoSectionIndex, "inflow");
      });
}

// Writes the discharge of each gate, followed by its flow penalties where they apply. A system
// without reservoirs gets no gate sections, even if it has gates.
int TARQ_write_gate_sections(const SectionOutput& out) {
  const tarq_global_settings& settings = *out.system->settings;
  if (out.system->object_tables.reservoirs.count < 1) return 0;
  // Asked once before the walk, as the answer concerns the whole system and not a single gate.
  const bool sim_times = TARQ_sim_result_times(out.system);
  return for_each_in_table<const tarq_gate>(out.system->object_tables.gates, [&](const tarq_gate& gate) {
    const char* name = gate.name.c_str();
    int status = 0;
    // Three cases: simulated output takes both series; optimised output with simulator times takes
    // a retimed copy; and the rest, including a gate without a discharge series, takes the stored
    // series as it is.
    if (out.simulated) {
      status = TARQ_write_result_or_sim_section(out, gate.discharge.get(), gate.sim_discharge.get(), "GATE", name,
                                                kNoSectionIndex, "discharge");
    } else if (gate.discharge && sim_times) {
      // The copy is owned by this block and must outlive the call that writes it, since only a
      // plain pointer is passed on.
      const std::unique_ptr<TimeSeries> timed = on_result_times(out, *gate.discharge);
      status = TARQ_write_series_section(out, timed.get(), "GATE", name, kNoSectionIndex, "discharge");
    } else {
      status = TARQ_write_series_section(out, gate.discharge.get(), "GATE", name, kNoSectionIndex, "discharge");
    }
    // The penalty is written only for a gate that has a minimum flow, and then if either its own
    // flag or the global setting asks for it. With the setting at 0 and no flag on the gate,
    // nothing is written.
    if (gate.min_flow && (gate.min_q_penalty_flag || settings.gate_min_q_penalty_flag == 1)) {
      status = TARQ_write_series_section(out, gate.min_q_penalty.get(), "GATE", name, kNoSectionIndex, "min_q_penalty");
    }
    // Same rule for the maximum flow, but with its own flag and setting, so either penalty can
    // appear without the other.
    if (gate.max_flow && (gate.max_q_penalty_flag || settings.gate_max_q_penalty_flag == 1)) {
      status = TARQ_write_series_section(out, gate.max_q_penalty.get(), "GATE", name, kNoSectionIndex, "max_q_penalty");
    }
    return status;
  });
}

int TARQ_write_gate_min_flow_sections(const SectionOutput& out) {
  return for_each_in_table<const tarq_gate>(out.system->object_tables.gates, [&](const tarq_gate& gate) {
    return TARQ_write_flagged_section(out, gate.min_flow.get(), gate.min_flow_flag.get(), "GATE", gate.name.c_str(),
                                      kNoSectionIndex, "min_flow");
  });
}

int TARQ_write_tunnel_sections(const SectionOutput& out) {
  return for_each_in_table<const tarq_tunnel>(out.system->object_tables.tunnels, [&](const tarq_tunnel& tunnel) {
    const char* name = tunnel.name.c_str();
    // The number is the table position plus 1, so it stays the same whatever series the tunnel
    // holds.
    const int number = tunnel.table_index + 1;
    TARQ_write_series_section(out, tunnel.flow.get(), "TUNNEL", name, number, "flow");
    TARQ_write_series_section(out, tunnel.end_pressure.get(), "TUNNEL", name, number, "end_pressure");
    return TARQ_write_series_section(out, tunnel.gate_opening.get(), "TUNNEL", name, number, "gate_opening");
  });
}

int TARQ_write_river_sections(const SectionOutput& out) {
  int status = 0;
  // Rivers come from the system's own list and not from an object table, so the table walker used
  // for the other waterway objects does not fit here.
  for (const auto& river : out.system->rivers) {
    const char* name = river->name.c_str();
    // The number is taken from the river's stored index, not from its place in this loop: index 0
    // is written as river 1.
    const int number = river->index + 1;
    TARQ_write_series_section(out, river->flow.get(), "RIVER", name, number, "upstream_flow");
    // The two flows of a river are separate series, one for each end, and are told apart only by
    // their labels.
    status = TARQ_write_series_section(out, river->downstream_flow.get(), "RIVER", name, number, "downstream_flow");
  }
  return status;
}
