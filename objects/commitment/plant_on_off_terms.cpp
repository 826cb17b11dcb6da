// The "Plant on off" column's coefficients over a range of steps.
#include "objects/commitment/plant_on_off_terms.h"

#include "lp/lp_build.h"
#include "records/plant/plant.h"

void TARQ_add_plant_on_off_terms(tarq_sys* sys, const tarq_plant& plant, int s, int end, int row1, int row2, double x,
                                 int start) {
  LpBuilder lp(*sys);
  for (int i = start; i < end; ++i) {
    const int column = lp.find(lp_col::kPlantOnOff, i, s, plant.plant_number);
    if (column < 0) continue;
    lp.add_element(row1, column, x);
    lp.add_element(row2, column, x);
  }
}
