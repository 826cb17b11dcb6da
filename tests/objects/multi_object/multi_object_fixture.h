// A small model for the multi-object rows and their report: plants,
// reservoirs and gates of the results model, named object lists over them,
// restrictions with constant, series or curve values and penalties, member
// columns made by hand, and the builder's entry for scenario 0.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/settings/global_settings.h"
#include "core/values/not_given.h"
#include "core/values/unit_codes.h"
#include "core/values/xy.h"
#include "lp/lp_check.h"
#include "lp/multi_object_restriction_rows.h"
#include "objects/multi_object/multi_object_restrictions.h"
#include "objects/groups/named_object_lists.h"
#include "objects/multi_object/multi_object_lp.h"
#include "records/groups/multi_object_restriction.h"
#include "records/groups/named_object_list.h"
#include "tests/results/results_model.h"

namespace multi_object_fixture {


class MultiObjectModel : public tarq_test::ResultsModel {
 protected:
  MultiObjectModel() { hourly(4); }

  // `steps` steps of `minutes` minutes (60: hours) from 1 January 2026, with
  // an empty program.
  void hourly(int steps, int minutes = 60) {
    sys.time_resolution = minutes == 60 ? tarq_test::uniform_axis(steps, 4, 1, "20260101000000000")
                                        : tarq_test::uniform_axis(steps, 3, minutes, "20260101000000000");
    fresh_program();
    TARQ_multi_object_clear_rows(&sys);
  }

  LpBuilder lp() { return LpBuilder(sys); }

  // A named object list over the members; its index.
  int list(const std::vector<ObjectRecordOwner*>& members) {
    const int count = TARQ_object_lists_grow(&sys, 1);
    NamedObjectList* made = TARQ_object_list_at(&sys, count - 1);
    made->name = "list" + std::to_string(count);
    for (ObjectRecordOwner* member : members) made->members.push_back(member->record);
    made->member_count = static_cast<int>(members.size());
    return count - 1;
  }

  static MultiObjectValue constant(double v, int unit) {
    MultiObjectValue value = TARQ_multi_object_value_new_constant();
    value.unit = unit;
    value.constant = v;
    return value;
  }
  static MultiObjectValue series_of(std::initializer_list<double> values, int unit) {
    MultiObjectValue value = TARQ_multi_object_value_new_series();
    value.series->values = series(values, unit);
    return value;
  }
  static MultiObjectValue curve(const std::vector<double>& x, const std::vector<double>& y, int x_unit) {
    MultiObjectValue value;
    value.type = kMultiObjectCurveValue;
    value.curve = std::make_unique<XY>(x, y, x_unit, x_unit);
    return value;
  }

  MultiObjectRestriction& restriction(int kind, int object_list, char sense, MultiObjectValue value,
                                      const std::string& name = "R") {
    auto item = TARQ_multi_object_item_new(object_list, nullptr, kind, std::move(value));
    item->sense = sense;
    item->name = name;
    return *TARQ_multi_object_list_add(&sys, std::move(item));
  }
  // A constant in penalty slot `slot` (UP, DOWN, CAPACITY_UP, CAPACITY_DOWN).
  static void penalty(MultiObjectRestriction& item, int slot, double v, int unit) {
    if (!item.penalty) item.penalty = std::make_unique<MultiObjectPenalty>();
    item.penalty->slots[static_cast<std::size_t>(slot)] = constant(v, unit);
  }
  static void interval(MultiObjectRestriction& item, const char* start, const char* end) {
    TARQ_time_interval_list_add(item.intervals, start, end);
  }

  // A column made by hand with its bounds and cost.
  template <int N, typename... Values>
  int hand(LpColumnKind<N> kind, double lower, double upper, double cost, Values... tuple) {
    LpBuilder builder(sys);
    const int c = builder.find_or_add(kind, tuple...);
    builder.set_column(c, cost, upper, lower);
    return c;
  }
  // Generator k's production column of a plant at step t.
  int production(const tarq_plant& plant, int t, int k = 0, double lower = 0.0, double upper = 1e20,
                 double cost = 0.0) {
    return hand(lp_col::kGeneratorProduction, lower, upper, cost, t, 0, plant.plant_number, k);
  }

  int build(MultiObjectRampControl control = {}) { return multi_object_build_lp(&sys, control, 0); }

  template <int N, typename... Values>
  int row(LpRowKind<N> kind, Values... tuple) {
    return lp().find(kind, tuple...);
  }
  double element(int r, int c) { return lp().find_element(r, c); }
  char sense(int r) { return sys.lp_matrix->get_row_sense(r); }
  int coefficients_of(int r) {
    int count = 0;
    lp_matrix_row_columns(sys, r, &count);
    return count;
  }
};

}  // namespace multi_object_fixture
