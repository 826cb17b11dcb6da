// The LP rows of the multi-object restrictions: their row numbering and the
// entries they record.
#pragma once

class tarq_sys;

// Sets the next row number of the multi-object restrictions' LP row kinds
// (251-256, 262, 267, 268) to 0; called when the LP index registry is created
// and when it is cleared. Least form; completed with the multi-object
// restrictions.
void TARQ_multi_object_reset_row_counts(tarq_sys* sys);
// Empties the recorded LP entries of every restriction; called when the LP
// index registry is cleared. Least form (restrictions record no entries yet);
// completed with the multi-object restrictions.
void TARQ_multi_object_clear_rows(tarq_sys* sys);
