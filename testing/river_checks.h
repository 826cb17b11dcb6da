// Checks of the rivers: their curves, series and connections. Not built
// yet: the entry point returns 0 and counts nothing.
#pragma once

class tarq_sys;

int TARQ_check_rivers(tarq_sys* system, int& errors, int& warnings);
