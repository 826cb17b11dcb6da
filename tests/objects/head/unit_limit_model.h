// A plant between two reservoirs, with the columns the unit limit rows look
// up made by hand: storage and level columns of the reservoirs, on-off and
// start columns of the units. For the water-level and gross-head limit tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "api/record_links.h"
#include "core/settings/global_settings.h"
#include "lp/lp_build.h"
#include "lp/lp_check.h"
#include "lp/lp_matrix.h"
#include "objects/needle/needle_comb_units.h"
#include "records/reservoir/reservoir.h"
#include "tests/objects/production_model.h"
#include "tests/support/fresh_program.h"
#include "tests/support/test_numbers.h"

namespace tarq_test {

class UnitLimitModel : public ProductionModel {
 protected:
  UnitLimitModel()
      : upper_(reservoir("Upper")), station_(plant("Station")), lower_(reservoir("Lower")), generator_(generator("G1")) {
    connect(station_, generator_);
    TARQ_link_objects(upper_.record, station_.record);
    TARQ_link_objects(station_.record, lower_.record);
    // Upper: 270 m empty, 320 m at 20 Mm3 (12 Mm3 at 300 m). Lower: 50 Mm3
    // between 100 and 110 m.
    upper_.max_vol = 20.0;
    upper_.lrl = 270.0;
    upper_.hrl = 320.0;
    lower_.max_vol = 50.0;
    lower_.lrl = 100.0;
    lower_.hrl = 110.0;
    full_description();
  }

  tarq_reservoir& reservoir(const std::string& name) {
    return *static_cast<tarq_reservoir*>(TARQ_reservoir_create(sys, name)->object);
  }
  void full_description() { sys.settings->plant_code = 0; }
  void incremental_description() { sys.settings->plant_code = 2; }
  tarq_pump& add_pump(const std::string& name) {
    tarq_pump& made = pump(name);
    connect(station_, made);
    return made;
  }

  // A series in the given unit, the last value held to the end.
  static std::unique_ptr<TimeSeries> limit(std::initializer_list<double> values, int y_unit) {
    auto made = series(values);
    made->y_unit = y_unit;
    return made;
  }

  // A fresh program with the reservoirs' storage and level columns at the
  // steps given. Columns made by hand cost 1, so that the program check
  // accepts those the rows under test leave alone.
  void program(std::initializer_list<int> steps) {
    fresh_program(sys);
    TARQ_build_needle_comb_unit_table(&sys);
    for (const int t : steps) {
      for (const tarq_reservoir* r : {&upper_, &lower_}) reservoir_columns(*r, t);
    }
  }
  void reservoir_columns(const tarq_reservoir& r, int t) {
    LpBuilder b = lp();
    b.set_column(b.add(lp_col::kReservoirStorage, t, 0, r.reservoir_index), 1.0, r.max_vol, 0.0);
    b.set_column(b.add(lp_col::kReservoirLevel, t, 0, r.reservoir_index), 1.0, r.hrl, r.lrl);
  }
  // A unit's on-off or start column at (t, 0, p, unit).
  int unit_column(LpColumnKind<4> kind, int t, int unit, int p = 0) {
    LpBuilder b = lp();
    const int column = b.find_or_add(kind, t, 0, p, unit);
    b.set_column(column, 1.0, 1.0, 0.0);
    return column;
  }

  LpBuilder lp() { return LpBuilder(sys); }
  double coefficient(int row, int column) { return lp().find_element(row, column); }
  int storage(const tarq_reservoir& r, int t) { return lp().find(lp_col::kReservoirStorage, t, 0, r.reservoir_index); }
  int level(const tarq_reservoir& r, int t) { return lp().find(lp_col::kReservoirLevel, t, 0, r.reservoir_index); }
  char sense(int row) { return sys.lp_matrix->get_row_sense(row); }
  int elements(int row) {
    int n = 0;
    for (int c = 0; c < sys.lp_matrix->columns; ++c) n += coefficient(row, c) != 0.0 ? 1 : 0;
    return n;
  }

  tarq_reservoir& upper_;
  tarq_plant& station_;
  tarq_reservoir& lower_;
  tarq_generator& generator_;
};

}  // namespace tarq_test
