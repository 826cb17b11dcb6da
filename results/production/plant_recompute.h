// The recomputation of a plant after a solve. The LP describes production by
// PQ curves at an assumed head; once the levels at both ends of the plant are
// known this works out the gross head, the head of every unit at the solved
// flows, which units run (for a Pelton generator, which needle combination),
// and the production and consumption at those heads. A unit keeps the flow
// the solution gave it, so the reservoirs' balances hold, and every unit
// with a flow runs and produces or consumes what that flow gives or takes at
// its head, even below its turn-off limit. It stores both the
// recomputed and the solver's values on the plant and its units, and checks
// that the solution filled the generators' discharge segments in order.
#pragma once

#include <cstdint>

struct ObjectRecord;
class tarq_sys;

// Recomputes every step (t = -1) or step t alone for scenario s. Sets the
// plant's "times_of_wrong_pq_uploading" to the number of steps with segment
// filling faults; when there are any, message 1231 names the count and the
// first such step, followed by 1080 when "simple_pq_recovery" is on.
void TARQ_plant_recompute_steps(tarq_sys* system, ObjectRecord* plant_record, const double* x, int t, int s);

// One step; adds the number of segment filling faults found to *faults.
void TARQ_plant_recompute(tarq_sys* system, ObjectRecord* plant_record, int t, int s, const double* x,
                          int32_t* faults);

// The sum of "times_of_wrong_pq_uploading" over all plants.
void TARQ_wrong_pq_uploading_total(const tarq_sys* system, int32_t* total);
