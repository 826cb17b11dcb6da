// Edges of attribute access that hosts meet: the values kept outside their
// objects, the flag series, the online-optimisation switch, the recorder
// around refused calls and the getters' out-parameters on refusal.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "records/gate/gate.h"
#include "records/market/market.h"
#include "records/power_system/network_area_table.h"
#include "tests/api/attribute_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_numbers.h"

namespace {

using tarq_test::kNaN;

class AttributeEdges : public AttributeTest {};

TEST_F(AttributeEdges, GateScheduleFlagAndCurveList) {
  horizon();
  const int gate = add("gate", "G");
  const int m3s = attribute("gate", "schedule_m3s", shapes::kScheduleM3s);
  const int flag = attribute("gate", "schedule_flag", shapes::kScheduleFlag);
  const int meter = attribute("gate", "functions_meter_m3s", shapes::kFunctionsMeter);
  // A schedule is never default, set or not.
  EXPECT_FALSE(TarqAttributeIsDefault(lib, gate, m3s));
  const int t[] = {0, 1};
  const double row[] = {kNaN, 10.0};
  const double* y[] = {row};
  ASSERT_TRUE(TarqSetTxyAttribute(lib, gate, m3s, "20260101", 2, 1, t, y));
  auto* block = dynamic_cast<tarq_gate*>(lib->objects[static_cast<size_t>(gate)]->object)->function_set.get();
  ASSERT_NE(block->schedule_flag, nullptr);  // built from the not-given value
  EXPECT_EQ(block->schedule_flag->first_row_value(0), 0.0);
  EXPECT_TRUE(TarqAttributeExists(lib, gate, flag));
  // A flag series without points clears the gate's flag series.
  auto empty = std::make_unique<TimeSeries>(1, 0, 0, "20260101", 4, 0, -1, -1, 0, false);
  ASSERT_TRUE(lib->SetTxyValue(gate, flag, empty));
  EXPECT_EQ(block->schedule_flag, nullptr);
  EXPECT_FALSE(TarqAttributeExists(lib, gate, flag));

  // Curves appended one by one go to the gate's own list.
  EXPECT_FALSE(TarqAttributeExists(lib, gate, meter));
  for (int i = 0; i < 2; ++i) {
    auto curve = std::make_unique<XY>(2, 102, 108);
    ASSERT_TRUE(lib->AddXyToXyArray(gate, meter, curve));
  }
  ASSERT_NE(block->discharge_functions, nullptr);
  EXPECT_EQ(block->discharge_functions->size(), 2);
  EXPECT_TRUE(TarqAttributeExists(lib, gate, meter));
}

// A refused load leaves an area table without any load; a load penalty then
// still meets the text that asks for a load first.
TEST_F(AttributeEdges, LoadPenaltyBeforeAnyStoredLoad) {
  horizon();
  const int market = add("market", "M");
  const int load = attribute("market", "load", shapes::kMarketLoad);
  const int penalty = attribute("market", "load_penalty", shapes::kMarketLoadPenalty);
  auto empty = std::make_unique<TimeSeries>(1, 0, 0, "20260101000000000", 4, 0, -1, 104, 0, false);
  EXPECT_FALSE(lib->SetTxyValue(market, load, empty));
  ASSERT_NE(lib->core->network_areas, nullptr);
  auto series = std::make_unique<TimeSeries>(1, 0, 0, "20260101000000000", 4, 0, -1, 104, 1, false);
  EXPECT_FALSE(lib->SetTxyValue(market, penalty, series));
  EXPECT_EQ(printed(3336), std::vector<std::string>{"It is not possible to set the load_penalty output attribute on "
                                                    "market M before any input load has been specified\n"});
}

TEST_F(AttributeEdges, AppendingToAnUnsetCurveList) {
  const int plant = add("plant", "P");
  const int list = attribute("plant", "stand_in_curves", AttributeShape{"xy_array"});
  auto curve = std::make_unique<XY>(3, 102, 108);
  ASSERT_TRUE(lib->AddXyToXyArray(plant, list, curve));
  EXPECT_EQ(curve, nullptr);
  bool found = false;
  const XYN* stored = lib->GetXyArrayValue(plant, list, found);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->size(), 1);
}

TEST_F(AttributeEdges, FlagSeriesStaysWhenANewSeriesHoldsNoGap) {
  horizon("20260101030000000");
  const int reservoir = add("reservoir", "R");
  const int inflow = attribute("reservoir", "inflow", shapes::kInflow);
  const int t[] = {0, 1, 2};
  const double gap[] = {1.0, kNaN, 3.0}, full[] = {1.0, 2.0, 3.0};
  const double* with_gap[] = {gap};
  const double* without_gap[] = {full};
  ASSERT_TRUE(TarqSetTxyAttribute(lib, reservoir, inflow, "20260101", 3, 1, t, with_gap));
  const TimeSeries* flags = lib->GetFlagSeriesStorage(reservoir, inflow)->get();
  ASSERT_TRUE(TarqSetTxyAttribute(lib, reservoir, inflow, "20260101", 3, 1, t, without_gap));
  EXPECT_EQ(lib->GetFlagSeriesStorage(reservoir, inflow)->get(), flags);
  EXPECT_EQ(flags->first_row_value(1), 0.0);
}

TEST_F(AttributeEdges, SeriesRowsHistoryAndStart) {
  horizon("20260101030000000");
  const int reservoir = add("reservoir", "R");
  const int inflow = attribute("reservoir", "inflow", shapes::kInflow);
  const int t[] = {0, 2};
  bool found = false;
  // Points before the model's start become history; start and unit are the model's.
  const double row[] = {4.0, 5.0};
  const double* y[] = {row};
  ASSERT_TRUE(TarqSetTxyAttribute(lib, reservoir, inflow, "20251231", 2, 1, t, y));
  const TimeSeries* series = lib->GetTxyValue(reservoir, inflow, found);
  // No value rows (a count of 0 or below) give no series: the call answers
  // false and the series stays (it was wiped to zeros).
  for (const int rows : {0, -1}) {
    EXPECT_FALSE(TarqSetTxyAttribute(lib, reservoir, inflow, "20260101", 2, rows, t, y)) << rows;
    EXPECT_EQ(lib->GetTxyValue(reservoir, inflow, found), series);
    EXPECT_EQ(series->get_value(1, 0), 5.0);
  }
  EXPECT_GT(series->history_size(), 0);
  EXPECT_EQ(std::string(series->start_text()).substr(0, 8), "20260101");
  EXPECT_EQ(series->time_unit, 4);
}

// An array has no "not given" mark: a NaN in it is refused, and the array
// held before stays.
TEST_F(AttributeEdges, NanInArraysIsRefused) {
  const int plant = add("plant", "P");
  const int numbers = attribute("plant", "stand_in_numbers", AttributeShape{"double_array"});
  const double fit[] = {2.0, 1.0};
  ASSERT_TRUE(TarqSetDoubleArrayAttribute(lib, plant, numbers, 2, fit));
  const double values[] = {kNaN, 1.0};
  EXPECT_FALSE(TarqSetDoubleArrayAttribute(lib, plant, numbers, 2, values));
  const auto read = TarqGetDoubleArrayAttribute(lib, plant, numbers);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(*read, (std::vector<double>{2.0, 1.0}));
}

TEST_F(AttributeEdges, OnlineOptimisationCommandSwitchesOutputSetting) {
  add("reservoir", "R");
  const int storage = attribute("reservoir", "storage", shapes::kStorage);
  EXPECT_FALSE(TarqCheckAttributeToSet(lib, storage));
  ASSERT_TRUE(TarqExecuteCommand(lib, "activate online_optimization /on"));
  EXPECT_TRUE(TarqCheckAttributeToSet(lib, storage));
  ASSERT_TRUE(TarqExecuteCommand(lib, "activate online_optimization /off"));
  EXPECT_FALSE(TarqCheckAttributeToSet(lib, storage));
}

TEST_F(AttributeEdges, GetterOutParametersOnRefusal) {
  const int plant = add("plant", "P");
  const int ints = attribute("plant", "stand_in_ints", AttributeShape{"int_array"});
  const int doubles = attribute("plant", "stand_in_doubles", AttributeShape{"double_array"});
  const int curve = attribute("plant", "stand_in_curve", AttributeShape{"xy"});
  const int number = attribute("plant", "stand_in_number", AttributeShape{"double"});
  int length = 7;
  EXPECT_FALSE(TarqGetIntArrayLength(lib, -1, ints, length));
  EXPECT_EQ(length, 7);
  EXPECT_FALSE(TarqGetDoubleArrayLength(lib, -1, doubles, length));
  EXPECT_EQ(length, 0);
  int value = 7;
  EXPECT_FALSE(TarqGetIntAttribute(lib, plant, number, value));
  EXPECT_EQ(value, 0);
  EXPECT_FALSE(TarqGetIntAttribute(lib, plant, TarqGetAttributeCount(lib), value));
  int points = 7;
  EXPECT_FALSE(TarqGetXyAttributeNPoints(lib, plant, curve, points));
  EXPECT_EQ(points, 0);
  EXPECT_FALSE(TarqAttributeExists(lib, plant, curve));
  EXPECT_STREQ(TarqGetAttributeDefaultValue(lib, attribute("plant", "stand_in_text", AttributeShape{"string"})),
               "Empty");
}

TEST_F(AttributeEdges, CountMismatchesAreRefused) {
  const int plant = add("plant", "P");
  const int names = attribute("plant", "stand_in_names", AttributeShape{"string_array"});
  const int list = attribute("plant", "stand_in_curves", AttributeShape{"xy_array"});
  const std::vector<std::string> texts = {"a", "bc"};
  ASSERT_TRUE(TarqSetStringArrayAttribute(lib, plant, names, texts));
  char b0[4] = "", b1[4] = "", b2[4] = "";
  char* buffers[] = {b0, b1, b2};
  EXPECT_TRUE(TarqGetStringArrayAttribute(lib, plant, names, 3, buffers));
  EXPECT_STREQ(b1, "bc");
  EXPECT_FALSE(TarqGetStringArrayAttribute(lib, plant, names, 1, buffers));
  EXPECT_FALSE(TarqSetStringArrayAttribute(lib, plant, names, std::span<const std::string>()));

  const double ref[] = {1.0};
  const int n[] = {1};
  const double x[] = {1.0};
  const double* xs[] = {x};
  ASSERT_TRUE(TarqSetXyArrayAttribute(lib, plant, list, 1, ref, n, xs, xs));
  double r[2];
  int p[2];
  double* ox[] = {r, r};
  EXPECT_FALSE(TarqGetXyArrayAttribute(lib, plant, list, 2, r, p, ox, ox));
}

TEST_F(AttributeEdges, CurveListGetterRefusesNullCurveBuffers) {
  const int plant = add("plant", "P");
  const int list = attribute("plant", "stand_in_curves", AttributeShape{"xy_array"});
  const double ref[] = {1.0, 2.0};
  const int n[] = {1, 2};
  const double x0[] = {1.0};
  const double x1[] = {2.0, 3.0};
  const double* xs[] = {x0, x1};
  ASSERT_TRUE(TarqSetXyArrayAttribute(lib, plant, list, 2, ref, n, xs, xs));
  double r[2] = {-1, -1};
  int p[2] = {-1, -1};
  double b0[2], b1[2];
  double* whole[] = {b0, b1};
  double* second_missing[] = {b0, nullptr};
  EXPECT_FALSE(TarqGetXyArrayAttribute(lib, plant, list, 2, r, p, second_missing, whole));
  EXPECT_FALSE(TarqGetXyArrayAttribute(lib, plant, list, 2, r, p, whole, second_missing));
  EXPECT_EQ(r[0], -1.0) << "nothing is written before the refusal";
  EXPECT_TRUE(TarqGetXyArrayAttribute(lib, plant, list, 2, r, p, whole, whole));
  EXPECT_EQ(p[1], 2);
  EXPECT_EQ(b1[1], 3.0);
}

}  // namespace

namespace {

// Every setter writes its replay text even when refused, and leaves the
// recorder on afterwards, also when the value type throws.
TEST(AttributeEdgesReplay, RefusedSettersAreRecordedAndRecordingGoesOn) {
  tarq_test::TempDir dir;
  const std::string path = dir.file("replay.cpp");
  TarqSystem* lib = TarqInit(path.c_str(), true, true);
  ASSERT_TRUE(lib->recording);
  const int bad = TarqGetAttributeCount(lib);
  const int t[] = {0};
  const double v[] = {1.0};
  const double* vs[] = {v};
  const int one[] = {1};
  const char* keys[] = {"k"};
  const int negative_step[] = {-1};
  struct Call {
    const char* name;
    std::function<void()> call;
  };
  const std::vector<Call> calls = {
      {"TarqSetIntAttribute", [&] { TarqSetIntAttribute(lib, -1, 0, 1); }},
      {"TarqSetDoubleAttribute", [&] { TarqSetDoubleAttribute(lib, 0, bad, 1.0); }},
      {"TarqSetStringAttribute", [&] { TarqSetStringAttribute(lib, -1, 0, "x"); }},
      {"TarqSetIntArrayAttribute", [&] { TarqSetIntArrayAttribute(lib, 0, bad, 1, t); }},
      {"TarqSetDoubleArrayAttribute", [&] { TarqSetDoubleArrayAttribute(lib, 0, bad, std::span<const double>(v)); }},
      {"TarqSetXyAttribute", [&] { TarqSetXyAttribute(lib, 0, bad, 0.0, 1, v, v); }},
      {"TarqSetXyArrayAttribute", [&] { TarqSetXyArrayAttribute(lib, 0, bad, 1, v, one, vs, vs); }},
      {"TarqSetSyAttribute", [&] { TarqSetSyAttribute(lib, 0, bad, 1, keys, v); }},
      {"TarqSetTxyAttribute", [&] { TarqSetTxyAttribute(lib, 0, bad, "20260101", 1, 1, t, vs); }},
      {"TarqSetXytAttribute", [&] { TarqSetXytAttribute(lib, 0, bad, 1, keys, one, vs, vs); }},
      {"TarqCheckAttributeToSet", [&] { TarqSetStringArrayAttribute(lib, 0, bad, std::span<const std::string>()); }},
  };
  for (const auto& [name, call] : calls) {
    const size_t before = tarq_test::read_file(path).size();
    call();
    EXPECT_TRUE(lib->recording) << name;
    EXPECT_NE(tarq_test::read_file(path).find(name, before), std::string::npos) << name;
  }
  // A refused getter declares its variable and advances the number; the next
  // getter goes on from there.
  const int k = lib->record_counter;
  double value = 0;
  EXPECT_FALSE(TarqGetDoubleAttribute(lib, -1, 0, value));
  TarqGetDoubleAttribute(lib, 0, 0, value);
  const std::string text = tarq_test::read_file(path);
  EXPECT_NE(text.find(fmt::format("\n  double attributeValue{0};\n  TarqGetDoubleAttribute(libSys, -1, 0, "
                                  "attributeValue{0});\n\n\n  double attributeValue{1};\n",
                                  k, k + 1)),
            std::string::npos);
  // A negative time step is refused by the setter (it used to throw from the
  // value type); the recorder stays on.
  ASSERT_TRUE(TarqSetTimeResolution(lib, "20260101", "20260102", "hour"));
  const int plant = TarqAddObject(lib, "plant", "P");
  const int timed = TarqGetAttributeIndex(lib, "plant", "limit_discharge_rolling_ramping_up");
  EXPECT_FALSE(TarqSetXytAttribute(lib, plant, timed, 1, negative_step, one, vs, vs));
  EXPECT_TRUE(lib->recording);
  TarqFree(lib);
}

}  // namespace

namespace {

// A null curve or row inside the host's arrays refuses the call instead of
// being read.
TEST_F(AttributeEdges, NullArraysInsideTheHostsArraysAreRefused) {
  horizon();
  const int plant = add("plant", "P");
  const int reservoir = add("reservoir", "R");
  const int list = TarqGetAttributeIndex(lib, "generator", "turb_eff_curves");
  const int generator = add("generator", "G");
  const int timed = TarqGetAttributeIndex(lib, "plant", "limit_discharge_rolling_ramping_up");
  const int inflow = TarqGetAttributeIndex(lib, "reservoir", "inflow");
  const double ref[] = {1.0, 2.0};
  const int points[] = {2, 2};
  const int steps[] = {0, 1};
  const int t[] = {0, 1};
  const double x[] = {0.0, 1.0};
  const double* missing_y[] = {x, nullptr};
  const double* missing_x[] = {nullptr, x};
  const double* rows[] = {x, nullptr};
  EXPECT_FALSE(TarqSetXyArrayAttribute(lib, generator, list, 2, ref, points, missing_x, missing_y));
  EXPECT_FALSE(TarqSetXytAttribute(lib, plant, timed, 2, steps, points, missing_y, missing_x));
  EXPECT_FALSE(TarqSetTxyAttribute(lib, reservoir, inflow, "20260101", 2, 1, t, rows + 1));
  EXPECT_TRUE(TarqAttributeIsDefault(lib, generator, list));
  EXPECT_TRUE(TarqAttributeIsDefault(lib, plant, timed));
  EXPECT_TRUE(TarqAttributeIsDefault(lib, reservoir, inflow));
}

}  // namespace

namespace {

// An empty array asks for no buffer: a host that sized its buffers from a
// length of 0 passes none and is answered as for any other array.
TEST_F(AttributeEdges, EmptyArraysNeedNoBuffers) {
  const int plant = add("plant", "P");
  const int names = attribute("plant", "stand_in_names", AttributeShape{"string_array"});
  const int ints = attribute("plant", "stand_in_ints", AttributeShape{"int_array"});
  int count = 0;
  EXPECT_TRUE(TarqGetIntArrayAttribute(lib, plant, ints, count, nullptr));
  EXPECT_TRUE(TarqGetStringArrayAttribute(lib, plant, names, 0, nullptr));
}

}  // namespace

namespace {

// Arguments that name nothing storable used to be taken as something else
// and answered true: a null text as the empty text, a curve at a step
// beyond the horizon or at 30 February where no step reads it. Each is
// refused: false, message 3336 with the reason, and the attribute as before.
TEST_F(AttributeEdges, ArgumentsThatNameNothingStorableAreRefused) {
  horizon("20260302");  // 1 January to 2 March, 1440 steps
  const int plant = add("plant", "P");
  const int text = attribute("plant", "stand_in_text", AttributeShape{"string"});
  const int keyed = attribute("plant", "stand_in_keyed", AttributeShape{"sy"});
  const char* keys[] = {"a", nullptr};
  const double key_values[] = {1.0, 2.0};
  const int timed = TarqGetAttributeIndex(lib, "plant", "limit_discharge_rolling_ramping_up");
  ASSERT_TRUE(TarqSetStringAttribute(lib, plant, text, "kept"));
  const double x[] = {1.0}, y[] = {2.0};
  const double* xs[] = {x};
  const double* ys[] = {y};
  const int one[] = {1};
  struct Case {
    const char* what;
    std::function<bool()> call;
    const char* reason;
  };
  const auto at_step = [&](int step) {
    const int steps[] = {step};
    return TarqSetXytAttribute(lib, plant, timed, 1, steps, one, xs, ys);
  };
  const auto at_time = [&](const char* time) {
    const char* times[] = {time};
    return TarqSetXytAttribute(lib, plant, timed, 1, times, one, xs, ys);
  };
  const Case cases[] = {
      {"null text", [&] { return TarqSetStringAttribute(lib, plant, text, static_cast<const char*>(nullptr)); },
       "The text is null."},
      {"null key", [&] { return TarqSetSyAttribute(lib, plant, keyed, 2, keys, key_values); }, "Key 1 is null."},
      {"step beyond the horizon", [&] { return at_step(1440); }, "outside the 1440 steps"},
      {"negative step", [&] { return at_step(-1); }, "time step -1, outside"},
      {"30 February", [&] { return at_time("20260230"); }, "\"20260230\", which is not a time"},
      {"letters", [&] { return at_time("soon"); }, "which is not a time"},
      {"null time", [&] { return at_time(nullptr); }, "which is not a time"},
      {"before the start", [&] { return at_time("20251231"); }, "outside the time resolution"},
      {"the end of the horizon", [&] { return at_time("20260302"); }, "outside the time resolution"},
  };
  for (const Case& c : cases) {
    const size_t before = printed(3336).size();
    EXPECT_FALSE(c.call()) << c.what;
    ASSERT_EQ(printed(3336).size(), before + 1) << c.what;
    EXPECT_NE(printed(3336).back().find(c.reason), std::string::npos) << c.what << ": " << printed(3336).back();
  }
  std::string stored;
  ASSERT_TRUE(TarqGetStringAttribute(lib, plant, text, stored));
  EXPECT_EQ(stored, "kept");
  EXPECT_FALSE(TarqAttributeExists(lib, plant, keyed));
  EXPECT_TRUE(TarqAttributeIsDefault(lib, plant, timed));
  // The last step and a time inside it are taken.
  EXPECT_TRUE(at_step(1439));
  EXPECT_TRUE(at_time("20260301233000"));
}

}  // namespace
