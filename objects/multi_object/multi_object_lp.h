// The LP rows of the multi-object restrictions, built per scenario after the
// object builders over the columns those made for the member objects: one row
// per period (class 1), one per step (class 2) and one per step for ramping
// (class 4), each with optional penalised slack columns; the stepwise ramping
// limits of a plant member; and the check of a solution against the ramping
// restrictions.
#pragma once

#include "lp/lp_build_call.h"

class tarq_sys;
class tarq_gate;
struct MultiObjectPenalty;
struct MultiObjectRestriction;
struct ObjectRecord;

// What the construction pass tells the ramping rows: the iteration (1 for
// the first), whether it builds the full description, and the setting
// "ramp_code" (-1 off, 0 on request, any other value on).
struct MultiObjectRampControl {
  int iteration = 1;
  bool full_mode = true;
  int ramp_code = 1;
};

// The rows of every restriction for scenario s, in list order; the worst
// message kind.
int multi_object_build_lp(tarq_sys* sys, const MultiObjectRampControl& control, int s);
// The builder-table entry: the control from the call and the settings.
int multi_object_build_lp(const LpBuildCall& call);

// One class each; 0, or the kind of message 3288 for an interval that does
// not lie on step boundaries (the later intervals are then not built).
int TARQ_multi_object_period_rows(tarq_sys* sys, MultiObjectRestriction* item, int s);
int TARQ_multi_object_step_rows(tarq_sys* sys, MultiObjectRestriction* item, int s);
int TARQ_multi_object_ramping_rows(tarq_sys* sys, MultiObjectRestriction* item, int s);

// Whether the ramping rows of the restriction are built: never with
// "ramp_code" -1; always with any value but 0; with 0 not in the first
// iteration of a full run, later when the restriction was built in an
// earlier program of the run or the last solution breaks it.
bool TARQ_multi_object_ramping_applies(tarq_sys* sys, MultiObjectRestriction* item,
                                       const MultiObjectRampControl& control, int s);

// Where a penalty column goes and what it is priced over.
struct MultiObjectPenaltyPlace {
  int row = -1;
  int row_kind = 0;
  int restriction_row = 0;
  int direction = 1;  // 1 up (enters with -1), 0 down (+1)
  int t = 0;          // step, or interval index for the period column
  int s = 0;
  int price_step = 0;  // the step whose penalty value counts (first step of a period)
  double length = 0;   // step or period length in time units
  int time_unit = 0;
  // Mm3 per metre of the storage a storage ramping row limits, at its
  // storage: a capacity given in METER is that much volume (0: none).
  double volume_per_metre = 0;
};
// The column, or -1 when the direction has no penalty: a value that is not
// given, or one that truncates to -1 or -2. Cost: the penalty in the price
// unit of the row kind's unit over the length; bounds 0 and 1e20, or for the
// ramping column the capacity in the row kind's unit (a level in METER as
// the volume it takes).
int TARQ_multi_object_period_penalty_column(tarq_sys* sys, const MultiObjectPenalty* penalty, int object_flag,
                                            const MultiObjectPenaltyPlace& place);
int TARQ_multi_object_step_penalty_column(tarq_sys* sys, const MultiObjectPenalty* penalty, int object_flag,
                                          const MultiObjectPenaltyPlace& place);
int TARQ_multi_object_ramping_penalty_column(tarq_sys* sys, const MultiObjectPenalty* penalty, int object_flag,
                                             const MultiObjectPenaltyPlace& place);

// The scheduled flow of a gate for one of its discharge column kinds: the
// flagged "schedule" for "Gate discharge" of an ordinary gate and for
// "Bypass discharge" of a bypass gate (1e40 where not given), with the
// schedule's unit; 0 for every other case.
double TARQ_gate_scheduled_flow(const tarq_gate& gate, int column_kind, int t, int s, int& unit);
// The weight of a member column of step t in a period row of length L:
// production and contract columns count by their share of the period
// (0 for L below 1), others by 1.
double TARQ_multi_object_period_coefficient(int column_kind, int step_length, int period_length);
// Makes the up or down penalty result series (zeroed, for scenario 0 or when
// missing) when a column of that direction was made, else drops it (in
// scenario 0).
void TARQ_multi_object_penalty_result_series(tarq_sys* sys, MultiObjectRestriction* item, bool up_made,
                                             bool down_made, int s);

// True when the solution of scenario s breaks the ramping restriction; with
// `report` the first breach is printed (message 1028 or 1029).
bool TARQ_multi_object_ramping_violated(tarq_sys* sys, MultiObjectRestriction* item, bool report, int s);
// Message 1028 for a reservoir member, 1029 for a plant, nothing for others;
// the message kind.
int TARQ_report_ramping_excess(tarq_sys* sys, const ObjectRecord* member, int step, const char* mode, double change,
                               double limit);
