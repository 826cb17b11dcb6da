// Block merging: when the previous solution shows a plant's production flat
// (within "block_merge_tolerance" with "merge_blocks" 1, exactly equal with
// "merge_blocks" 2) from step t - 1 to step t, the row
// "plant merge production" (t, s, plant) holds the two steps' productions
// equal. The plant keeps the running production range of the current block.
#pragma once

class tarq_sys;
struct ObjectRecord;

// For t > 0. Nothing in the full description of the first iteration, nor
// when the plant has a schedule at both steps or all its generators are
// scheduled at either. A tolerance not given at t starts a new block; the
// tolerance series is left as given.
void plant_merge_row(tarq_sys& system, const ObjectRecord* plant_record, int t, int s, int p);
