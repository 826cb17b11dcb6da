// A model for the post-processing tests: objects made through the handle
// (so that the run's output series are made for them), a program whose
// columns and rows the test adds by kind and index, and a solution the test
// writes value by value before it runs the pass of one scenario.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "api/tarq_lib_system.h"
#include "core/messages/message_type_descriptor.h"
#include "core/messages/messages.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/values/time_series.h"
#include "include/tarq_lib_interface.h"
#include "lp/lp_index_registry.h"
#include "lp/lp_matrix.h"
#include "records/scenario.h"
#include "results/update_results.h"
#include "run/model_preparation.h"
#include "tests/support/fresh_program.h"
#include "tests/support/hourly_axis.h"

namespace tarq_test {

class ResultPassModel : public ::testing::Test {
 protected:
  static constexpr int kSteps = 3;

  void SetUp() override {
    sys()->time_resolution = hourly_axis(kSteps);
    sys()->settings->tarq_log_name = "run.log";
  }
  void TearDown() override { TarqFree(lib); }

  tarq_sys* sys() const { return lib->core.get(); }

  template <typename T>
  T& create(const char* type, const std::string& name) {
    EXPECT_TRUE(lib->CreateObject(type, name).has_value()) << type << " " << name;
    return *static_cast<T*>(lib->FindObject(type, name));
  }
  void relate(const char* up_type, const std::string& up, const char* down_type, const std::string& down) {
    ASSERT_EQ(lib->AddStandardRelation(*lib->FindObjectIndex(*lib->FindObjectTypeIndex(up_type), up),
                                       *lib->FindObjectIndex(*lib->FindObjectTypeIndex(down_type), down)),
              1);
  }

  // An empty program on the axis; call after the objects are made.
  void start_program() {
    TARQ_create_output_series(sys());
    fresh_program(*sys());
  }

  // A column of the kind at the tuple (ended by -2) with its cost and value.
  template <typename... Values>
  int column(double value, double cost, int kind, Values... tuple) {
    const int c = lp_index_add_var(sys(), kind, tuple..., kLpTupleEnd);
    sys()->lp_matrix->set_column(c, cost, 1e20, -1e20);
    at(x, c) = value;
    return c;
  }
  template <typename... Values>
  int row(double dual, int kind, Values... tuple) {
    const int r = lp_index_add_row(sys(), kind, tuple..., kLpTupleEnd);
    at(pi, r) = dual;
    return r;
  }

  int update(int s = 0) {
    if (x.empty()) x.push_back(0.0);
    if (pi.empty()) pi.push_back(0.0);
    return TARQ_update_results(sys(), x.data(), pi.data(), s);
  }

  // The probability series of scenario 0 (S1), one value per step.
  void probability(const std::vector<double>& values) {
    auto series = std::make_unique<TimeSeries>(1, 0, 0, "20260301000000000", 4, 0, 0, -1,
                                               static_cast<int>(values.size()), false);
    for (int t = 0; t < static_cast<int>(values.size()); ++t) series->set_value(t, 0, values[t]);
    sys()->scenarios[0]->probability = std::move(series);
  }

  // The scenario row of a series.
  static std::vector<double> values(const TimeSeries& series, int s = 0) {
    const auto row = series.scenario_values(s);
    return {row.begin(), row.end()};
  }

  const MessageTypeDescriptor& message(int number) const { return *TARQ_mess_find_type(sys(), number); }
  const std::vector<std::string>& printed(int number) const { return message(number).printed_texts; }

  std::vector<double> x;
  std::vector<double> pi;
  TarqSystem* lib = TarqInit(true, true);

 private:
  static double& at(std::vector<double>& values, int i) {
    if (values.size() <= static_cast<std::size_t>(i)) values.resize(static_cast<std::size_t>(i) + 1, 0.0);
    return values[static_cast<std::size_t>(i)];
  }
};

}  // namespace tarq_test
