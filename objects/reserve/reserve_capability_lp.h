// Reserve capabilities in the program of a scenario. A schedule fixes the
// reserve of one type a generator, pump or plant delivers: its deliveries
// plus a priced shortfall equal the schedule (rows 180, 200 and 216 with
// shortfall columns 135 and 140). An extended limit lets a unit deliver
// reserve beyond its normal production (consumption) limit: an extra
// column (119, 131) relaxes the unit's reserve rows, held at most at the
// room d beyond the limit while the unit runs (185, 205) and at most at the
// delivery of the type (187, 206); a plant's extended limit holds the sum of
// its units' extras (217). Reserve types k: 0 FCR_N_UP, 1 FCR_N_DOWN,
// 2 FCR_D_UP, 3 FCR_D_DOWN, 4 FRR_UP, 5 FRR_DOWN, 6 RR_UP, 7 RR_DOWN; up
// types are even. A value of 1e40 is not given and leaves its step out; a
// capability whose type is not resolved adds nothing.
#pragma once

class tarq_generator;
class tarq_plant;
class tarq_pump;
class tarq_sys;
struct LpBuildCall;

// After the reserve groups, once per scenario: nothing when the model has
// no generator, pump or plant capability (needle-combination ones count
// only through their generator's). Else per plant in table order: each
// generator with a capability (schedule rows, then extended limits), each
// pump with one (the same), then the plant's own capabilities (extended
// limits, then schedule rows).
void TARQ_reserve_capability_build_lp(tarq_sys& system, int s);
int TARQ_reserve_capability_build_lp(const LpBuildCall& call);

// Per capability in list order with a "schedule" given at the step: row 180
// (t, s, P, G, k) E schedule over the generator's delivery columns of every
// needle combination, with shortfall 135 (t, s, P, 7, G, k) priced at
// "reserve_schedule_penalty_cost" per MWh. Nothing without a delivery
// column, nor where the row exists (the generator's own schedule, or an
// earlier capability of the type, stands).
void TARQ_gen_reserve_capability_schedule_rows(tarq_sys& system, const tarq_generator& generator, int s);
// The same for a pump: row 200 (t, s, P, U, k) over its delivery column,
// shortfall 135 (t, s, P, 10, U, k).
void TARQ_pump_reserve_capability_schedule_rows(tarq_sys& system, const tarq_pump& pump, int s);
// The same for a plant: row 216 (t, s, P, k) over every generator and pump
// delivery of type k in the plant, shortfall 140 (t, s, P, k). A second
// capability of the type leaves the earlier one's row standing.
void TARQ_plant_reserve_capability_schedule_rows(tarq_sys& system, const tarq_plant& plant, int s);

// Per needle combination j (0 for an ordinary generator) and per type, the
// "p_extended" of the generator's last capability of that type, or for a
// Pelton generator the last of combination j's own: room d = extended -
// "max_prod_individual" (up) or "min_prod_individual" - extended (down)
// (a combination's "max_prod" and "min_prod"). Where d > 0, the delivery
// column exists, the unit's reserve row of the direction or its RR_UP
// maximum row exists (RR_UP needs the latter) and no extra column of the
// type exists yet: extra X in those rows with -1, X - d x on-off <= 0 (d
// on the right-hand side without an on-off column) and X - D <= 0.
void TARQ_gen_reserve_capability_extended_rows(tarq_sys& system, const tarq_plant& plant,
                                               const tarq_generator& generator, int s);
// The same for a pump with d = "min_cons" - extended (up) or extended -
// "max_cons" (down), its RR_DOWN maximum row in place of the generator's
// RR_UP one; the earlier capability of a type stands.
void TARQ_pump_reserve_capability_extended_rows(tarq_sys& system, const tarq_plant& plant, const tarq_pump& pump,
                                                int s);
// Per capability with "p_gen_extended", then with "p_pump_extended": row
// 217 (t, s, P, 7 or 10, k) L over every extra column of type k of the
// plant's generators (pumps), right-hand side the room the plant's extended
// limit leaves over the summed normal limits of the units with an extended
// limit row (never below 0). A second capability of the type leaves the
// earlier one's row standing.
void TARQ_plant_reserve_capability_extended_rows(tarq_sys& system, const tarq_plant& plant, int s);
