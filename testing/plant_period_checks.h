// Checks of a plant's common MIP periods and its discharge ramping curves.
// Not built yet: each entry point returns 0 and counts nothing.
#pragma once

class tarq_plant;
class tarq_sys;
struct ObjectRecord;

int TARQ_check_common_mip_periods(tarq_sys* system, ObjectRecord* plant, int s, int& errors, int& warnings);
int TARQ_check_discharge_ramping_curves(tarq_sys* system, tarq_plant& plant, int& errors, int& warnings);
