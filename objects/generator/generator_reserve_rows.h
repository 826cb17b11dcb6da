// The reserve rows of a generator at a step: its delivery columns of the
// reserve types it takes part in, tied to its production and commitment on
// an up and a down capacity row with extra bands, schedule, minimum and
// maximum rows, ramping and spinning limits (generator_reserve_rows.cpp);
// its FCR on/off, droop and FCR limit rows (generator_fcr_rows.cpp); and the
// RR rows that let a stopped unit start or a running one stop
// (generator_rr_rows.cpp). Reserve types k: 0 FCR_N_UP, 1 FCR_N_DOWN,
// 2 FCR_D_UP, 3 FCR_D_DOWN, 4 FRR_UP, 5 FRR_DOWN, 6 RR_UP, 7 RR_DOWN. The
// entries are declared in unit_reserve_rows.h.
#pragma once

#include "objects/generator/generator_reserve_step.h"

class TimeSeries;

inline constexpr int kGeneratorKindCode = 7;  // the generator code of the schedule tuples

// Per-type block of type k on the side's capacity row: the delivery column
// with its cost, schedule, minimum and maximum rows. Returns D_k.
int TARQ_generator_reserve_delivery(GeneratorReserveStep& step, int side_row, int k);
void TARQ_generator_reserve_schedule_row(GeneratorReserveStep& step, int k, double value);
void TARQ_generator_reserve_min_rows(GeneratorReserveStep& step, int k, double m);
void TARQ_generator_reserve_max_row(GeneratorReserveStep& step, int k, double m);
// The contribution column B_k, made on first use: binary under the binary
// reserve-limit rule, else fixed from the previous delivery in the
// incremental description.
int TARQ_generator_reserve_contribution(GeneratorReserveStep& step, int k);
void TARQ_fix_generator_reserve_contribution(GeneratorReserveStep& step, int column, int k);
void TARQ_generator_reserve_ramping_rows(GeneratorReserveStep& step);
void TARQ_generator_spinning_reserve_rows(GeneratorReserveStep& step);
// Whether the RR_DOWN stop formulation holds for the generator at the step.
bool TARQ_generator_rr_down_stop(const GeneratorReserveStep& step);

// FCR rows, in the order the entry calls them.
int TARQ_generator_fcr_mip_column(GeneratorReserveStep& step);
void TARQ_generator_fcr_free_capacity_row(GeneratorReserveStep& step);
void TARQ_generator_fcr_commitment_row(GeneratorReserveStep& step);
void TARQ_generator_fcr_fixed_commitment_row(GeneratorReserveStep& step, double x);
void TARQ_generator_fcr_n_equality_row(GeneratorReserveStep& step);
int TARQ_generator_inverse_droop_column(GeneratorReserveStep& step, int k);
void TARQ_generator_fcr_limit_rows(GeneratorReserveStep& step, int k);
void TARQ_generator_coupled_fcr_rows(GeneratorReserveStep& step);
void TARQ_generator_fcr_rows(GeneratorReserveStep& step);

// RR rows.
struct PeltonRange {
  double lo;
  double hi;
};
PeltonRange TARQ_pelton_production_range(GeneratorReserveStep& step);
void TARQ_generator_rr_up_step_rows(GeneratorReserveStep& step);
void TARQ_generator_rr_down_stop_rows(GeneratorReserveStep& step);
