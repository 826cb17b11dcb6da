// The flow of a gate fixed by its schedule, its setting or the level of the
// reservoir above, read from the gate's discharge functions.
//
// Levels are in the adjusted scale; the discharge functions are read at the
// upstream level less the upstream reservoir's elevation adjustment.
#pragma once

class tarq_gate;
class tarq_reservoir;
class tarq_sys;
struct ObjectRecord;

// What fixes a gate's flow at a step.
struct GateFixedFlow {
  double flow = 0.0;          // m3/s
  bool found = false;         // the flow is fixed
  double proportional = 0.0;  // a: flow volume of the first step per Mm3 of upstream storage
};

// The fixed flow at (t, s) with the upstream level `level` of the reservoir
// `above`: by the schedule flag (absent: the schedule; 1 the schedule; 2 the
// level flow; 3 the level flow, used as an upper limit only so not found),
// else by the setting when it is given with its flag on; else not found.
// Without discharge functions nothing is found.
GateFixedFlow TARQ_gate_fixed_flow(const tarq_sys& system, const tarq_gate& gate, int t, int s,
                                   const tarq_reservoir& above, double level);
// The same for a record: nothing found unless it is a gate below a reservoir.
GateFixedFlow TARQ_gate_record_fixed_flow(const tarq_sys& system, const ObjectRecord* record, int t, int s,
                                          double level);
// The schedule in M3/S at (t, s), or the discharge functions at the opening
// the schedule in % gives; any other unit finds nothing.
GateFixedFlow TARQ_gate_schedule_flow(const tarq_gate& gate, int t, int s, const tarq_reservoir& above, double level);
// The discharge functions at the opening `setting` gives at (t, s).
GateFixedFlow TARQ_gate_setting_flow(const tarq_gate& gate, int t, int s, const tarq_reservoir& above, double level);
// The flow through the gate between the upstream level `up` and the
// downstream level `down`: one curve is read at the upstream level (nothing
// below its first point), several at the level difference as reference;
// limited to `max_discharge` and `max_flow` at (t, s).
GateFixedFlow TARQ_gate_level_flow(const tarq_sys& system, const tarq_gate& gate, int t, int s,
                                   const tarq_reservoir& above, double up, double down);
// The schedule flag at (t, s) as a whole number; -1 without one.
int gate_schedule_flag(const tarq_gate& gate, int t, int s);
