// A plant's own periods of commitment decisions (boundaries, period starts,
// the lookup of a unit's column at its period start, the guards of the
// dynamic flexible MIP) and the HTML pages of LP model files.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "api/tarq_lib_system.h"
#include "core/connections/object_tables.h"
#include "core/messages/message_type_descriptor.h"
#include "core/messages/messages.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "include/tarq_lib_interface.h"
#include "lp/lp_html_pages.h"
#include "lp/lp_index_registry.h"
#include "lp/lp_matrix.h"
#include "records/generator/generator.h"
#include "records/needle/needle_combination.h"
#include "records/plant/plant.h"
#include "run/plant_periods.h"
#include "tests/support/hourly_axis.h"
#include "tests/support/temp_dir.h"
#include "tests/support/thrown_text.h"

namespace {

constexpr int kGeneratorProduction = 94;  // (t, scenario, plant, generator)

std::unique_ptr<TimeResolution> resolution(int unit, std::vector<int> lengths) {
  auto r = std::make_unique<TimeResolution>();
  r->time_unit = unit;
  r->step_count = static_cast<int>(lengths.size());
  r->step_lengths = std::move(lengths);
  for (int length : r->step_lengths) r->total_length += length;
  return r;
}

// Six hourly model steps.
class PlantPeriods : public ::testing::Test {
 protected:
  void SetUp() override {
    sys()->time_resolution = tarq_test::hourly_axis(6);
    sys()->lp_matrix = std::make_unique<LpMatrix>();
  }
  void TearDown() override { TarqFree(lib); }
  tarq_sys* sys() const { return lib->core.get(); }
  tarq_plant* plant(const char* name) {
    auto object = std::make_unique<tarq_plant>(name);
    object->record = TARQ_file_object_record(sys(), HKW_PLANT, name, object.get());
    return object.release();  // the plant table owns it now
  }

  tarq_test::TempDir dir;
  tarq_test::ScopedCwd cwd{dir.path()};
  TarqSystem* lib = TarqInit(true, true);
};

TEST_F(PlantPeriods, BoundariesOfPeriodsStartingAtTwoAndFive) {
  // Recorded starts at offsets 2 and 5 in hours, and the same in minutes.
  for (const auto& r : {resolution(4, {2, 3}), resolution(3, {120, 180})}) {
    const std::vector<bool> first = {true, false, true, false, false, true};
    const std::vector<bool> last = {false, true, false, false, true, false};
    for (int t = 0; t < 6; ++t) {
      EXPECT_EQ(TARQ_plant_period_boundary(sys(), r.get(), t, 1), first[static_cast<std::size_t>(t)]) << t;
      EXPECT_EQ(TARQ_plant_period_boundary(sys(), r.get(), t, 0), last[static_cast<std::size_t>(t)]) << t;
    }
    const std::vector<int> starts = {0, 0, 2, 2, 2, 5, 5, 5};  // offsets 0 .. 7; 6 and 7 lie past the total
    for (int offset = 0; offset < 8; ++offset) {
      EXPECT_EQ(TARQ_plant_period_start_step(sys(), r.get(), offset), starts[static_cast<std::size_t>(offset)])
          << offset;
    }
    EXPECT_EQ(TARQ_plant_period_start_step(sys(), r.get(), -1), -1);
  }
}

TEST_F(PlantPeriods, WithoutPeriodsOrWithoutResolution) {
  const auto empty = resolution(4, {});
  EXPECT_TRUE(TARQ_plant_period_boundary(sys(), empty.get(), 0, 1));
  EXPECT_FALSE(TARQ_plant_period_boundary(sys(), empty.get(), 0, 0));
  EXPECT_FALSE(TARQ_plant_period_boundary(sys(), empty.get(), 3, 1));
  EXPECT_EQ(TARQ_plant_period_start_step(sys(), empty.get(), 4), 0);
  EXPECT_FALSE(TARQ_plant_period_boundary(sys(), nullptr, 0, 1));
  EXPECT_EQ(TARQ_plant_period_start_step(sys(), nullptr, 0), -1);
}

TEST_F(PlantPeriods, UnitColumnsAreFoundAtTheirPeriodStart) {
  tarq_plant* first = plant("First");
  tarq_plant* second = plant("Second");
  for (int t = 0; t < 6; ++t) lp_index_add_var(sys(), kGeneratorProduction, t, 0, 1, 0, kLpTupleEnd);
  EXPECT_EQ(lp_index_find_plant_var(sys(), kGeneratorProduction, second, 0, 4, 0), 4);
  EXPECT_EQ(lp_index_find_plant_var(sys(), kGeneratorProduction, first, 0, 4, 0), -1);
  second->own_time_resolution = resolution(4, {2, 3});
  EXPECT_EQ(lp_index_find_plant_var(sys(), kGeneratorProduction, second, 0, 4, 0), 2);
  EXPECT_EQ(lp_index_find_plant_var(sys(), kGeneratorProduction, second, 0, 1, 0), 0);
  EXPECT_EQ(lp_index_find_plant_var(sys(), kGeneratorProduction, second, 1, 4, 0), -1);
}

TEST_F(PlantPeriods, DynamicFlexibleMipChangesNothingUnlessOnInALaterFullIteration) {
  tarq_plant* p = plant("Station");
  p->own_time_resolution = resolution(4, {2});
  const TimeResolution* kept = p->own_time_resolution.get();
  tarq_global_settings& settings = *sys()->settings;
  struct Case {
    int steps, iteration, plant_code, universal_mip;
  };
  for (const Case& c : {Case{-1, 2, 0, 1}, Case{2, 1, 0, 1}, Case{2, 2, 2, 1}, Case{2, 2, 0, 0}}) {
    settings.dyn_flex_mip_steps = c.steps;
    settings.plant_code = c.plant_code;
    settings.universal_mip = c.universal_mip;
    TARQ_update_plant_time_resolutions(sys(), c.iteration, 0);
    EXPECT_EQ(p->own_time_resolution.get(), kept);
  }
  settings.dyn_flex_mip_steps = 2;
  settings.plant_code = 0;
  settings.universal_mip = 1;
  // On: a plant without a "mip_flag" series gets no own resolution.
  TARQ_update_plant_time_resolutions(sys(), 2, 0);
  EXPECT_EQ(p->own_time_resolution, nullptr);
}

// A plant with one generator of 10 to 30 m3/s at its 100 m head (turn-off
// limit 5 m3/s) whose last solution ran it until step 4 and stopped it at 5.
class DynamicPlantPeriods : public PlantPeriods {
 protected:
  void SetUp() override {
    PlantPeriods::SetUp();
    station = plant("Station");
    station->mip_flag = series({1, 1, 1, 1, 1, 1});
    station->gross_head = series({100, 100, 100, 100, 100, 100});
    unit.turb_eff_curves = std::make_unique<XYN>();
    unit.turb_eff_curves->add(
        std::make_unique<XY>(std::vector<double>{10, 20, 30}, std::vector<double>{80, 90, 85}, 108, 103, 100));
    unit.gen_eff_curve = std::make_unique<XY>(std::vector<double>{0, 100}, std::vector<double>{100, 100}, 104, 103);
    unit.plant = station;
    station->generators.push_back(&unit);
    station->num_gen = 1;
    unit.discharge = series({12, 12, 12, 12, 12, 0});
  }
  void TearDown() override {
    station->generators.clear();
    PlantPeriods::TearDown();
  }
  static std::unique_ptr<TimeSeries> series(std::vector<double> values) {
    auto result = std::make_unique<TimeSeries>(1, 0, 0, "20260101000000000", 4, 0, 0, -1,
                                               static_cast<int32_t>(values.size()), false);
    result->set_first_row_values(static_cast<int32_t>(values.size()), values.data());
    return result;
  }
  std::unique_ptr<TimeResolution> rebuilt(int window) {
    return TARQ_plant_time_resolution(sys(), station->record, nullptr, window, 0);
  }

  tarq_plant* station = nullptr;
  tarq_generator unit{"G1"};
};

// With no window and no earlier resolution, the turn-off crossing between
// steps 4 and 5 is the only recorded start: steps 0 to 4 form the first
// period and 5 the second.
TEST_F(DynamicPlantPeriods, AStopMakesTheOnlyRecordedStart) {
  const auto periods = rebuilt(0);
  ASSERT_NE(periods, nullptr);
  EXPECT_EQ(periods->step_count, 1);
  EXPECT_EQ(periods->step_lengths, (std::vector<int32_t>{5}));
  EXPECT_EQ(periods->total_length, 5);
  EXPECT_EQ(periods->time_unit, 4);
  // A window of one step makes the step before the change a start too.
  EXPECT_EQ(rebuilt(1)->step_lengths, (std::vector<int32_t>{4, 1}));
}

// A generator with needle combinations counts as changed at every step from
// 1 on. Rebuilt in place, a resolution keeps its starts (step 0 and offset
// 2) beside the new one at 5.
TEST_F(DynamicPlantPeriods, NeedleGeneratorsStartAPeriodAtEveryStep) {
  EXPECT_FALSE(TARQ_generator_input_changed(sys(), *station, unit, 0, 0, 100));
  tarq_needle_comb needle("N1");
  unit.needle_combs.push_back(&needle);
  EXPECT_TRUE(TARQ_generator_input_changed(sys(), *station, unit, 1, 0, 100));
  unit.needle_combs.clear();
  auto kept = resolution(4, {2});
  EXPECT_EQ(TARQ_plant_time_resolution(sys(), station->record, std::move(kept), 0, 0)->step_lengths,
            (std::vector<int32_t>{0, 2, 3}));  // step 0 starts the kept period
}

TEST_F(DynamicPlantPeriods, PlantWithoutMipFlagGetsNoResolution) {
  station->mip_flag.reset();
  EXPECT_EQ(rebuilt(0), nullptr);
}

// ---- HTML pages ----

using PlantPeriodsPages = PlantPeriods;

TEST_F(PlantPeriodsPages, NamesOfTheProgramBecomeSpans) {
  lp_index_add_var(sys(), 0, 0, 0, 0, kLpTupleEnd);  // rsv1
  lp_index_add_row(sys(), 0, 0, 0, 0, kLpTupleEnd);  // C1
  lp_index_add_row(sys(), 0, 1, 0, 0, kLpTupleEnd);  // C2
  tarq_test::write_file("model.lp", "obj: 2 rsv1 + 3 C2\nC0 x 5 <= 7");
  sys()->message_services->add_model_file(sys(), "model.lp");
  lp_write_html_all(sys());
  const std::string page = tarq_test::read_file("model.lp.html");
  const std::string head =
      "<HTML><HEAD><TITLE>Interactive HTML LP-model: model.lp</TITLE></HEAD><BODY><pre>"
      "Point the mouse cursor at a highlighted text to get detailed data:<HR>obj: 2 <SPAN TITLE=\"";
  EXPECT_EQ(page.rfind(head, 0), 0u) << page;
  EXPECT_NE(page.find("<B>rsv1</B></SPAN> + 3 <SPAN TITLE=\""), std::string::npos) << page;
  EXPECT_NE(page.find("<B>C2</B></SPAN>\nC0 x 5 &lt;= 7</pre></BODY></HTML>"), std::string::npos) << page;
  std::size_t spans = 0;
  for (std::size_t at = page.find("<SPAN"); at != std::string::npos; at = page.find("<SPAN", at + 1)) ++spans;
  EXPECT_EQ(spans, 2u);
}

TEST_F(PlantPeriodsPages, UnreadableFilesAreReportedAndTheOthersConverted) {
  tarq_test::write_file("empty.lp", "");
  lp_add_model_file(sys(), "missing.lp");
  lp_add_model_file(sys(), "empty.lp");
  lp_write_html_all(sys());
  const MessageTypeDescriptor& unable = *TARQ_mess_find_type(sys(), 1431);
  EXPECT_EQ(unable.printed_texts, std::vector<std::string>{"Unable to open file missing.lp.\n"});
  EXPECT_EQ(tarq_test::read_file("empty.lp.html"),
            "<HTML><HEAD><TITLE>Interactive HTML LP-model: empty.lp</TITLE></HEAD><BODY><pre>"
            "Point the mouse cursor at a highlighted text to get detailed data:<HR></pre></BODY></HTML>");
}

}  // namespace
