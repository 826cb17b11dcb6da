// The LP terms of DC and AC lines at a step: flows between the end busbars
// with their losses (line_flow_lp.h) and, for AC lines, the PTDF row that
// ties a line's flow to the busbars' net injections into the AC network.
// A line with an open end adds nothing.
#pragma once

#include "lp/lp_build_call.h"

class tarq_ac_line;
class tarq_dc_line;
class tarq_sys;

// The terms of one line with both ends at step t of scenario s.
void dc_line_build_lp(tarq_sys* system, tarq_dc_line& line, int t, int s);
// Throws TarqCoreException when a busbar with a non-zero factor for the line
// is not on the AC network (has no net-injection column).
void ac_line_build_lp(tarq_sys* system, tarq_ac_line& line, int t, int s);

// Every line of the kind with both ends (list order) at step call.step of
// scenario call.scenario, after the busbar rows exist.
int TARQ_dc_lines_build_lp(const LpBuildCall& call);
int TARQ_ac_lines_build_lp(const LpBuildCall& call);
