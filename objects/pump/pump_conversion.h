// A pump's power for an upflow at a head and the reverse: fixed-point
// iterations on the pump efficiency (curves by head) and the motor
// efficiency (over power). Non-converging iterations stop after pass 101
// with averaged values and report messages 3203 (power to flow) and 3204
// (flow to power), at most 10 each in the life of the system object; an
// efficiency outside -0.1 to 1.1 leaves message 1230 pending.
#pragma once

class tarq_pump;
class tarq_sys;

// The largest x of all the pump's curves; 0 without curves.
double TARQ_pump_max_curve_upflow(const tarq_pump& pump);
// Power P (MW) for upflow Q (m3/s) at head H; returns 0, or the kind of
// message 1230 left pending. `eff` may be null.
int TARQ_pump_find_p_from_q_mess(tarq_sys* sys, const tarq_pump& pump, double* p, double* eff, double head, double q);
// Upflow Q for power P at head H; as above.
int TARQ_pump_find_q_from_p_mess(tarq_sys* sys, const tarq_pump& pump, double* q, double* eff, double head, double p);
// The same conversions; on a non-zero status they print the pending message
// and, for kinds 4 and 5, run the exit callbacks with the system object.
void TARQ_pump_p_from_q(tarq_sys* sys, const tarq_pump& pump, double* p, double* eff, double head, double q);
void TARQ_pump_q_from_p(tarq_sys* sys, const tarq_pump& pump, double* q, double* eff, double head, double p);
