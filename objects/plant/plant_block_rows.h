// Production and discharge in blocks: a plant's "block_generation_mwh" and
// "block_generation_m3s" series give time axes of blocks, inside which the
// plant's production (discharge) stays the same from step to step. Each
// step t inside a block, except a block's last step, gets the row
// "Plant BLOCK P" ("Plant BLOCK Q") (t, s, plant) that reads: the sum over
// the generators at t + 1 less the sum at t equals 0.
#pragma once

class tarq_sys;
struct ObjectRecord;
struct TimeResolution;

// Whether the block of `axis` that holds model step t is one model step
// long. A step that starts after the end of the axis counts as a block of
// its own.
bool TARQ_block_is_single_step(const tarq_sys* system, const TimeResolution& axis, int t);

// Creates the empty block rows of step t and writes their numbers, -1 where
// no row is made: none when the plant has a schedule, or all its
// generators are scheduled (or it is unavailable), both at t and t + 1;
// none at a block's last step or in a block of one step. The block axes are
// those the plant keeps (plant_block_terms builds them).
void TARQ_plant_block_rows(tarq_sys* system, const ObjectRecord* plant_record, int p, int t, int s, int* production_row,
                           int* discharge_row);

// The block rows of step t with the generators' production and sum
// discharge columns: -1 in the row of t, +1 in the row of t - 1. Nothing
// for a plant without block-generation series.
void plant_block_terms(tarq_sys& system, const ObjectRecord* plant_record, int t, int s, int p);
