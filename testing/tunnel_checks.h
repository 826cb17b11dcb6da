// Checks of the tunnels and tunnel networks. Not built yet: the entry point
// returns 0 and adds nothing to the counters.
#pragma once

class tarq_sys;

int TARQ_check_tunnels(tarq_sys* system, int& errors, int& warnings);
