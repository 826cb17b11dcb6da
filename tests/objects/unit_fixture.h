// A system object with one plant and one generator whose turbine curves are
// given per test, messages captured in a file of the working folder, and
// helpers that make series of a few steps.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/object_record.h"
#include "core/time/time_resolution.h"
#include "core/values/gravity.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "tests/support/message_test_fixture.h"

class UnitTest : public MessageTest {
 protected:
  UnitTest() : generator_("G1"), plant_("P1") {
    TARQ_set_gravity(kDefaultGravity);
    capture_all_channels("messages.txt");
    generator_.turb_eff_curves = std::make_unique<XYN>();
    generator_.gen_number = 1;
    record_ = TARQ_alloc_object();
    record_->kind = HKW_PLANT;
    record_->object = &plant_;
    plant_.record = record_;
    plant_.generators.push_back(&generator_);
    generator_.plant = &plant_;
    plant_.num_gen = 1;
    set_hourly_axis(3);
  }
  ~UnitTest() override {
    // The plant table would destroy the record's object, which the fixture
    // owns.
    sys_->object_tables.plants = {};
    TARQ_free_object(record_);
  }

  // Files the plant in the system's plant table.
  void file_plant() {
    sys_->object_tables.plants.slots = {record_};
    sys_->object_tables.plants.count = 1;
  }

  // An axis of `steps` hours from 2026-01-01 00:00.
  void set_hourly_axis(int32_t steps) {
    auto axis = std::make_unique<TimeResolution>();
    axis->start_time = "20260101000000000";
    axis->time_unit = 4;
    axis->step_count = steps;
    axis->step_lengths.assign(steps, 1);
    axis->total_length = steps;
    axis->basic_interval = 1;
    sys_->time_resolution = std::move(axis);
  }

  // A turbine efficiency curve (percent over m3/s) at reference head `head`.
  void add_turbine_curve(double head, std::vector<double> q, std::vector<double> eta) {
    generator_.turb_eff_curves->add(std::make_unique<XY>(q, eta, 108, 103, head));
  }

  // A series of one value per step (steps = the number of values).
  static std::unique_ptr<TimeSeries> series(std::vector<double> values) {
    auto result = std::make_unique<TimeSeries>(1, 0, 0, "20260101000000000", 3, 0, 0, -1,
                                               static_cast<int32_t>(values.size()), false);
    result->set_first_row_values(static_cast<int32_t>(values.size()), values.data());
    return result;
  }

  std::string messages() { return contents("messages.txt"); }

  static int occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }

  static double g() { return kDefaultGravity * 0.001; }

  tarq_generator generator_;
  tarq_plant plant_;
  ObjectRecord* record_ = nullptr;
};
