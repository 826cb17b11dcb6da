// The exclusion rows of commitment groups: while a member of a group runs,
// no member of its partner may. Per group G with partner H and step t, for
// each on/off column A[i] of G's members: |B| x A[i] + sum of B <= |B|, B
// being the on/off columns of H's members ("Commit group exclude"
// (t, s, G's index, i)). Both partners build their rows.
#pragma once

#include <vector>

#include "lp/lp_build_call.h"

class tarq_commit_group;
class tarq_sys;

// The on/off columns of the group's members at (t, s): per generator in
// member order its "Gen on-off" column (one per needle combination of a
// Pelton generator), then per pump its "Pump on-off" column, each at the
// start of its plant's own period. A member without such a column at the
// step (not committed by a binary there) or without a plant adds none.
std::vector<int> commit_group_on_off_columns(const tarq_sys* system, const tarq_commit_group& group, int t, int s);

// The rows of the group against its partner at (t, s); none when either
// group's "deactivate_exclusion_flag" is above 0 there, or either side has
// no on/off column.
void commit_group_exclusion_rows(tarq_sys* system, const tarq_commit_group& group, int t, int s);

// Every group in list order that has members and a partner with members, at
// every step of scenario s.
void TARQ_commit_groups_build_lp(tarq_sys* system, int s);
// The after-steps builder of the construction pass.
int commit_groups_build_lp_call(const LpBuildCall& call);
