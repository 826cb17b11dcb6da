// The MCcurves file: per step and plant its head, water value, start and
// stop costs and the operating points of every candidate unit combination,
// computed afresh (the stored best-profit curves are neither used nor
// changed). Written in ISO-8859-1.
#pragma once

#include <string>

class tarq_sys;

// Writes the steps `start` to `end` (indices, clamped to the horizon; a
// start above the end writes the end step only) at scenario s; `dynamic`
// takes the water values from the optimised results instead of the cut and
// end values. Prepares the model as a run does first. Returns 0, or the kind
// of message 3460 (printed, with the system's reason) when the file cannot
// be opened, written or closed; the efficiency curve check may throw after
// the file was created.
int write_mccurves_xml(tarq_sys* system, const std::string& path, int start, int end, int s, bool dynamic);
