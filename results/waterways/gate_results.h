// Gate results after a solve: the cost of a gate's peak flow, booked at the
// step of the peak, and the report of gate slack used while the reservoir
// it drains still holds water.
#pragma once

struct ObjectRecord;
class tarq_sys;

// "peak_flow_penalty" of the gate for scenario s: 0 at every step, except
// the cost of its peak flow segments at the last step whose "discharge" is
// the peak within 1e-5 (the last step when none is). Nothing without the
// gate's peak flow column.
void TARQ_gate_peak_flow_results(tarq_sys* system, const ObjectRecord* gate_record, int s, const double* x);

// Message 1217 for every step whose gate slack is above 1e-4 while the
// watched reservoir (the one below the gate, or the one above when its
// lowest regulated level is higher) holds more than 1e-4 at the step's end;
// the storage printed is that end storage. Returns the kind of the last
// message printed, 0 when none.
int TARQ_gate_slack_report(tarq_sys* system, const ObjectRecord* gate_record, int s, const double* x);

// x of the junction's slack column at (t, s); 0 when there is none.
double TARQ_junction_slack_value(tarq_sys* system, const ObjectRecord* junction_record, int t, int s,
                                 const double* x);
