// What the reservoir builders share: the reservoir of a record, the columns
// every family of reservoir rows refers to, and the shape of their rows.
#pragma once

#include "lp/lp_build.h"

class tarq_reservoir;
struct ObjectRecord;

// The reservoir of a record of kind 4; TarqCoreException for any other.
tarq_reservoir& reservoir_of_record(const ObjectRecord* record);

// The storage, level and average-level columns (t, s, r) made by
// reservoir_build_lp; TarqCoreException naming the reservoir and the step
// when it has not made them.
int reservoir_storage_column(const LpBuilder& lp, const tarq_reservoir& reservoir, int t, int s);
int reservoir_level_column(const LpBuilder& lp, const tarq_reservoir& reservoir, int t, int s);
int reservoir_average_level_column(const LpBuilder& lp, const tarq_reservoir& reservoir, int t, int s);

// Fills a new row: sense, right-hand side, the column `main` at +1 and, when
// `other` is not -1, `other` at `other_coefficient`.
void reservoir_row(LpBuilder& lp, int row, char sense, double rhs, int main, int other = -1,
                   double other_coefficient = 0.0);

// A continuous column of cost `cost` between 0 and `upper`.
void reservoir_cost_column(LpBuilder& lp, int column, double cost, double upper = kLpInfinity);
