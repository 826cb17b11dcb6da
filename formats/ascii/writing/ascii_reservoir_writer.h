// The RESERVOIR sections of the section form ("save case"): the attributes
// line, then one block per curve or series that the reservoir has, each
// written so that the section and attribute-line readers read it back.
#pragma once

#include <cstdio>

#include "formats/ascii/writing/ascii_object_selection.h"

class TimeSeries;
class tarq_sys;
struct ObjectRecord;

// Writes the sections of the reservoir of `record` (nothing for a null
// record or one without its reservoir). With a selection (a partial model),
// the written inflow also carries the discharge of the gates and plants above
// the reservoir that the selection leaves out.
void TARQ_write_reservoir_section(tarq_sys* sys, const ObjectRecord* record, std::FILE* file, const char* separator,
                                  const ObjectSelection* selection, int scenario);

// Adds to `inflow`, at every step of the model for the scenario, the
// `discharge` result of each gate and plant among the record's inputs that
// the selection does not hold. The series is first laid on the model's steps
// so that step t is point t; a discharge without a value at a step adds
// nothing there.
void TARQ_add_upstream_discharge_to_inflow(tarq_sys* sys, const ObjectRecord& record,
                                           const ObjectSelection& selection, TimeSeries& inflow, int scenario);
