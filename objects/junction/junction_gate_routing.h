// Routing the watercourse through junction gates for one time step. The
// plant below a chain of junction gates is linked directly to the object the
// gates' schedules select at the step, and the loss factors of the selected
// tunnels go onto the plant's `main_loss` list; a gate with both tunnels open
// is replaced by a temporary junction "<gate> as junction" (junction index:
// number of junctions + the gate's index), which the junction builders build
// like any junction. Routing holds within one step (or within the plant or
// result computation that asked for it): route, use, undo.
#pragma once

class tarq_sys;
struct ObjectRecord;

// The gate's temporary junction, brought in when the gate has none: its
// branches whose first output is the gate are re-linked to it, and it takes
// the gate's branch count, slack flag (`junc_slack`), height (`altitude`),
// loss factors and copies of the branch flows as its flow estimates; while
// it stands in, it holds the gate's branch flows (as its input flows),
// `pressure_height` and loss series, which go back to the gate when it is
// taken out. Its record name is "<gate name> as junction" cut at 100
// characters; it is filed in no table.
ObjectRecord* junction_gate_make_junction(tarq_sys& system, ObjectRecord* gate);

// Routes the plant below the chain of junction gates through gate `gate` at
// position `position` of step (t, s). Upwards from the gate, each selected
// tunnel adds its loss factor, up to the object the positions select (a
// gate with both tunnels open selects its temporary junction); downwards, the
// gates below that pass the gate on add theirs, up to a plant whose first
// input is the last gate: the plant's first input becomes the selected
// object, that object's first output the plant, and the losses go onto the
// plant's `main_loss` list. Returns the selected object; null for a closed
// gate, a position that selects nothing, or a selected tunnel without an
// object above it.
ObjectRecord* junction_gate_route_plant(tarq_sys& system, ObjectRecord* gate, int t, int s, int position);
// junction_gate_route_plant for every junction gate with links, in table
// order, at its own position of (t, s). Returns 0.
int junction_gates_route_plants(tarq_sys& system, int t, int s);

// Undoes what the routing of this gate changed, in reverse order, and takes
// out the temporary junctions it brought in, and the gate's own when its
// position at (t, s) is both open: every link and `main_loss` list is as
// before the routing.
void junction_gate_reset_routing(ObjectRecord* gate, int t, int s);
// junction_gate_reset_routing for every junction gate with links, in reverse
// table order. Returns 0.
int junction_gates_reset_routing(tarq_sys& system, int t, int s);

// The plant or junction fed by the gate through open tunnels at (t, s), with
// the input at which the water arrives (0 for a plant) in `input`; null
// (input -1) when a gate on the way does not let through the tunnel coming
// from above, or when the chain ends in anything else.
ObjectRecord* junction_gate_downstream_target(const ObjectRecord* gate, int t, int s, int* input);

// Whether water reaches what lies below the gate at (t, s): the gate opens a
// tunnel, or both, and each tunnel it opens leads to an object, through the
// gates above that open it in turn. A closed gate (schedule 0), a position
// that selects nothing, or an opened tunnel without an object above it
// cuts off what lies below.
bool junction_gate_lets_water_through(const ObjectRecord* gate, int t, int s);
