// Checks of the reserve groups, droop values, reserve strategies and
// activation settings. Not built yet: each entry point returns 0 and counts
// nothing.
#pragma once

class tarq_sys;

int TARQ_check_reserve_groups(tarq_sys* system, int s, int& errors, int& warnings);
int TARQ_check_reserve_activation(tarq_sys* system, int s, int& errors);
int TARQ_check_discrete_droop_values(tarq_sys* system);
// Counts only; no status.
void TARQ_check_reserve_strategies(tarq_sys* system, int& errors, int& warnings);
