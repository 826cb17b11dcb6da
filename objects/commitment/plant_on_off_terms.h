// The "Plant on off" column's coefficients over a range of steps.
#pragma once

class tarq_plant;
class tarq_sys;

// For every step i from `start` to end - 1 at which the column "Plant on off"
// (i, s, plant) exists, adds coefficient x of that column to row1 and to
// row2; steps without the column are skipped.
void TARQ_add_plant_on_off_terms(tarq_sys* sys, const tarq_plant& plant, int s, int end, int row1, int row2, double x,
                                 int start);
