// What the reservoir builders share.
#include "objects/reservoir/reservoir_lp_common.h"

#include "core/object_record.h"
#include "core/tarq_core_exception.h"
#include "records/reservoir/reservoir.h"

namespace {

// The lookup reports a missing column as a negative index. Throwing here keeps that index from
// reaching a row, and turns a wrong building order into an error that names the column, reservoir
// and step.
int made_column(int column, const tarq_reservoir& reservoir, const char* what, int t) {
  if (column < 0) {
    throw TarqCoreException("The {:s} column of reservoir {:s} at step {:d} has not been made", what, reservoir.name,
                            t);
  }
  return column;
}

}  // namespace

tarq_reservoir& reservoir_of_record(const ObjectRecord* record) {
  // The kind and object are tested together because the cast below is unchecked and holds only for
  // a record of this kind.
  if (record == nullptr || record->kind != HKW_RESERVOIR || record->object == nullptr) {
    throw TarqCoreException("A reservoir builder was given a record that is no reservoir");
  }
  return static_cast<tarq_reservoir&>(*record->object);
}

int reservoir_storage_column(const LpBuilder& lp, const tarq_reservoir& reservoir, int t, int s) {
  return made_column(lp.find(lp_col::kReservoirStorage, t, s, reservoir.reservoir_index), reservoir, "storage", t);
}

int reservoir_level_column(const LpBuilder& lp, const tarq_reservoir& reservoir, int t, int s) {
  return made_column(lp.find(lp_col::kReservoirLevel, t, s, reservoir.reservoir_index), reservoir, "level", t);
}

int reservoir_average_level_column(const LpBuilder& lp, const tarq_reservoir& reservoir, int t, int s) {
  return made_column(lp.find(lp_col::kReservoirAverageLevel, t, s, reservoir.reservoir_index), reservoir,
                     "average level", t);
}

// Both columns stand on the left of the sense. Sense 'G', right-hand side -5 and `other` at -1
// give main - other >= -5, that is main >= other - 5. Further terms can be added to the row
// afterwards.
void reservoir_row(LpBuilder& lp, int row, char sense, double rhs, int main, int other, double other_coefficient) {
  lp.set_sense(row, sense);
  lp.set_rhs(row, rhs);
  lp.add_element(row, main, 1.0);
  if (other >= 0) lp.add_element(row, other, other_coefficient);
}

void reservoir_cost_column(LpBuilder& lp, int column, double cost, double upper) {
  lp.set_column(column, cost, upper, 0.0);
}
