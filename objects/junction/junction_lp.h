// Junctions in the program of a step: the balance row of each junction, the
// flow columns of its inputs, and the rows that tie the flows to the
// reservoir levels. An inactive junction (two tunnels from reservoirs before
// one plant) gets a flow-split row linearised from the tunnels' quadratic
// losses; an active one gets pressure rows that equate the pressure reached
// through each input with the pressure reached through its governing path.
#pragma once

class tarq_junction;
class tarq_sys;
struct ObjectRecord;

// The first part of a step, before the reservoirs: the balance rows of every
// connected junction (and in the first program of a run the start of its
// pressure), then the split linearisation of every connected junction.
void junction_build_lp(tarq_sys& system, int t, int s);
// The input terms of every junction, after the reservoirs: through every
// junction below a reservoir, below a connected creek intake and below a
// junction.
void junction_pressure_terms(tarq_sys& system, int t, int s);

// "Junction balance" (t, s, j), and for an inactive junction its split row
// "Junction Q1" (t, s, j, 0), both sense E with right-hand side 0.
void TARQ_junction_add_balance_rows(tarq_sys& system, int j, const tarq_junction& junction, int t, int s);
// An active junction's pressure height at (t, s) before the first program:
// the start level of the first reservoir among its inputs, or of the one
// reached through the first inputs of a junction input that comes first.
void junction_pressure_start(tarq_sys& system, tarq_junction& junction, int t, int s);
// The split coefficients of the junction at (t, s), kept on the junction.
void junction_linearise_split(tarq_sys& system, tarq_junction& junction, int t, int s);
// The terms of the input `upstream` of the junction: its discharge columns
// in the balance rows, then the split row (inactive) or the pressure row
// (active) of that input.
void junction_pressure_lp(tarq_sys& system, const ObjectRecord* upstream, ObjectRecord* junction, int t, int s);
