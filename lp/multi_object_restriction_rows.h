// The LP rows of the multi-object restrictions: their row numbering and the
// rows each restriction records.
#pragma once

class tarq_sys;
struct MultiObjectRestriction;

// Sets the next row number of the multi-object restrictions' LP row kinds
// (251-256, 262, 267, 268) to 0; called when the LP index registry is created
// and when it is cleared.
void TARQ_multi_object_reset_row_counts(tarq_sys* sys);
// The next row number of the row kind, then counted up; -1 for a row kind
// that numbers no rows.
int TARQ_multi_object_next_row_number(tarq_sys* sys, int row_kind);
// Records an LP row built for the restriction.
void TARQ_multi_object_record_row(MultiObjectRestriction* item, int row, int restriction_row);
// Empties the recorded rows of every restriction; called when the LP index
// registry is cleared.
void TARQ_multi_object_clear_rows(tarq_sys* sys);
