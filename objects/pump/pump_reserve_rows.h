// The reserve rows of a pump at a step: its delivery columns of the reserve
// types it takes part in, tied to its consumption and on-off column on an up
// and a down head-room row with extra bands below the lowest and above the
// highest consumption, schedule, minimum and maximum rows, spinning and
// ramping rows (pump_reserve_rows.cpp); its inverse droop and FCR limit rows
// (pump_fcr_rows.cpp); and the RR rows that let a stopped pump start for
// RR_DOWN or a running one stop for RR_UP (pump_rr_rows.cpp). Reserve types
// k: 0 FCR_N_UP, 1 FCR_N_DOWN, 2 FCR_D_UP, 3 FCR_D_DOWN, 4 FRR_UP,
// 5 FRR_DOWN, 6 RR_UP, 7 RR_DOWN. The entries are declared in
// objects/generator/unit_reserve_rows.h.
#pragma once

#include "objects/pump/pump_reserve_step.h"

void TARQ_pump_up_reserve_rows(PumpReserveStep& step);
void TARQ_pump_down_reserve_rows(PumpReserveStep& step);
// Per-type block of type k: the delivery column with its cost, +1 in the
// head-room row (unless -1), schedule, minimum and maximum rows. Returns it.
int TARQ_pump_reserve_delivery(PumpReserveStep& step, int headroom_row, int k);
void TARQ_pump_reserve_schedule_row(PumpReserveStep& step, int k, double value);
void TARQ_pump_reserve_min_rows(PumpReserveStep& step, int k, double minimum, double x);
void TARQ_pump_reserve_max_row(PumpReserveStep& step, int k, double maximum);
// The contribution column of type k, made on first use: binary under the
// binary reserve-limit rule, else fixed from the previous delivery in the
// incremental description; a spinning-only RR_DOWN keeps it continuous.
int TARQ_pump_reserve_contribution(PumpReserveStep& step, int k);
void TARQ_pump_fix_contribution(PumpReserveStep& step, int column, int k);
void TARQ_pump_fcr_n_equality_row(PumpReserveStep& step);
void TARQ_pump_spinning_max_rows(PumpReserveStep& step);
void TARQ_pump_reserve_ramping_rows(PumpReserveStep& step);

// FCR.
int TARQ_pump_inverse_droop_column(PumpReserveStep& step, int k);
void TARQ_pump_fix_droop(PumpReserveStep& step, int column, int k);
void TARQ_pump_droop_cost_segments(PumpReserveStep& step, int column, int k);
void TARQ_pump_fcr_droop_rows(PumpReserveStep& step, int k);
void TARQ_pump_fcr_rows(PumpReserveStep& step);

// RR.
void TARQ_pump_rr_down_step_rows(PumpReserveStep& step);
void TARQ_pump_rr_up_stop_rows(PumpReserveStep& step);
