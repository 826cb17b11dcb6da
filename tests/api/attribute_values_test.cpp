// Setting and reading attribute values through the interface: the typed
// storage access, the setters' refusals and conversions, the getters' buffer
// protocols and the values kept outside their objects.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "records/gate/gate.h"
#include "records/market/market.h"
#include "records/power_system/network_area_table.h"
#include "tests/api/attribute_fixture.h"
#include "tests/support/test_numbers.h"

namespace {

using tarq_test::kNaN;

class AttributeValues : public AttributeTest {};

// The "not given" mark is the number 1e40: a NaN goes in and 1e40 comes out. As that is also the
// registered default of this attribute, the value then counts as default.
TEST_F(AttributeValues, NanIsStoredAsNotGivenAndCountsAsTheDefault) {
  const int plant = add("plant", "P");
  const int cost = attribute("plant", "sched_penalty_cost_down", shapes::kSchedPenaltyCostDown);
  // A real number is stored first, so that the default state seen later comes from the NaN and not
  // from an attribute that was never touched.
  ASSERT_TRUE(TarqSetDoubleAttribute(lib, plant, cost, 12.5));
  EXPECT_FALSE(TarqAttributeIsDefault(lib, plant, cost));
  ASSERT_TRUE(TarqSetDoubleAttribute(lib, plant, cost, kNaN));
  double value = 0;
  ASSERT_TRUE(TarqGetDoubleAttribute(lib, plant, cost, value));
  EXPECT_EQ(value, 1e40);
  EXPECT_TRUE(TarqAttributeIsDefault(lib, plant, cost));
  // The default registered as 1e40 is handed out as the text NaN, the form in which a caller gives
  // it.
  EXPECT_STREQ(TarqGetAttributeDefaultValue(lib, cost), "NaN");
}

TEST_F(AttributeValues, OutputAttributesAreWrittenOnlyInOnlineMode) {
  const int reservoir = add("reservoir", "R");
  const int storage = attribute("reservoir", "storage", shapes::kStorage);
  const std::string refusal = "Could not set attribute storage on object reservoir. Attribute is output.";
  EXPECT_FALSE(TarqCheckAttributeToSet(lib, storage));
  EXPECT_EQ(progress_texts().front(), refusal);  // pushed before message 3336 prints it
  EXPECT_EQ(printed(3336), std::vector<std::string>{refusal + "\n"});
  // The flag is read at each check: switching it on lets the output attribute through, and
  // switching it off brings the refusal back.
  lib->online_optimization = true;
  EXPECT_TRUE(TarqCheckAttributeToSet(lib, storage));
  lib->online_optimization = false;
  EXPECT_FALSE(TarqCheckAttributeToSet(lib, storage));
  (void)reservoir;
}

// Walks through the refusals one by one, as they differ in what they report: a bad object index or
// a wrong data type prints nothing, a bad attribute index prints message 3336, and an object of
// another type leaves a progress entry.
TEST_F(AttributeValues, RefusalsOfIndicesAndCounts) {
  const int reservoir = add("reservoir", "R");
  const int max_vol = attribute("reservoir", "max_vol", shapes::kMaxVol);
  // The count is the first index past the end, so it is the smallest one that must be refused. It
  // is taken after max_vol is registered, since a registration raises it.
  const int count = TarqGetAttributeCount(lib);
  EXPECT_FALSE(TarqSetDoubleAttribute(lib, -1, max_vol, 1.0));
  EXPECT_TRUE(printed(3336).empty());
  EXPECT_FALSE(TarqSetDoubleAttribute(lib, reservoir, count, 1.0));
  EXPECT_EQ(printed(3336), std::vector<std::string>{fmt::format("Could not set attribute index {}. Invalid index.\n", count)});
  // Wrong data type: refused without a message; another type's object: a
  // progress warning.
  EXPECT_FALSE(TarqSetIntAttribute(lib, reservoir, max_vol, 1));
  const int plant = add("plant", "P");
  // Empties the progress ring, so that the comparison below sees just the entry of the next call.
  progress_texts();
  EXPECT_FALSE(TarqSetDoubleAttribute(lib, plant, max_vol, 1.0));
  EXPECT_EQ(progress_texts(), std::vector<std::string>{"The provided attribute index refers to an attribute which does "
                                                       "not belong to the object type of the provided object index."});
  // Starts at 7 to show that a failed read still writes its result: the caller gets 0, not its old
  // value.
  int value = 7;
  EXPECT_FALSE(TarqGetIntAttribute(lib, -1, max_vol, value));
  EXPECT_EQ(value, 0);
}

// No horizon() here on purpose. The attribute, the object and the data all fit, which leaves the
// missing time axis as the reason for the refusal.
TEST_F(AttributeValues, SeriesNeedTheTimeResolution) {
  const int reservoir = add("reservoir", "R");
  const int inflow = attribute("reservoir", "inflow", shapes::kInflow);
  const int t[] = {0};
  const double row[] = {5.0};
  const double* y[] = {row};
  EXPECT_FALSE(TarqSetTxyAttribute(lib, reservoir, inflow, "20260101", 1, 1, t, y));
  EXPECT_EQ(printed(3336), std::vector<std::string>{
                               "Could not set attribute inflow on object reservoir. The time resolution is not set.\n"});
}

// The number of value rows decides how a series relates to the scenarios: one row serves all of
// them, one row per scenario is stored row by row, and more rows than scenarios are refused.
TEST_F(AttributeValues, ValueRowsFollowTheScenarios) {
  horizon("20260101030000000");
  // This one addition gives a model of two scenarios, as the refusal text below confirms, so one
  // is there already.
  ASSERT_GE(add("scenario", "S2"), 0);
  const int reservoir = add("reservoir", "R");
  const int inflow = attribute("reservoir", "inflow", shapes::kInflow);
  const int t[] = {0};
  const double r0[] = {1.0}, r1[] = {2.0}, r2[] = {3.0};
  // All three calls pass the same row pointers and differ in the row count alone.
  const double* y[] = {r0, r1, r2};
  // One row: not scenario-dependent.
  ASSERT_TRUE(TarqSetTxyAttribute(lib, reservoir, inflow, "20260101", 1, 1, t, y));
  bool found = false;
  const TimeSeries* series = lib->GetTxyValue(reservoir, inflow, found);
  EXPECT_FALSE(series->scenario_dependent());
  // Two rows in a model of two scenarios: one row each.
  ASSERT_TRUE(TarqSetTxyAttribute(lib, reservoir, inflow, "20260101", 1, 2, t, y));
  // Fetched again after the set, because the pointer from before may belong to a series that has
  // been replaced.
  series = lib->GetTxyValue(reservoir, inflow, found);
  EXPECT_EQ(series->get_value(0, 0), 1.0);
  EXPECT_EQ(series->get_value(0, 1), 2.0);
  // A third row would overwrite the first: refused, the stored value stays.
  EXPECT_FALSE(TarqSetTxyAttribute(lib, reservoir, inflow, "20260101", 1, 3, t, y));
  EXPECT_EQ(printed(3336).back(),
            "Could not set attribute inflow on object reservoir. 3 value rows were given for a model of 2 scenarios.\n");
  // Scenario 0 still reads 1.0; a 3.0 here would mean that the third row had landed on it.
  EXPECT_EQ(lib->GetTxyValue(reservoir, inflow, found)->get_value(0, 0), 1.0);
}

TEST_F(AttributeValues, NotGivenSeriesValuesRebuildTheFlagSeries) {
  horizon("20260101030000000");
  const int reservoir = add("reservoir", "R");
  const int inflow = attribute("reservoir", "inflow", shapes::kInflow);
  const int t[] = {0, 1, 2};
  const double row[] = {1.0, kNaN, 3.0};
  const double* y[] = {row};
  ASSERT_TRUE(TarqSetTxyAttribute(lib, reservoir, inflow, "20260101", 3, 1, t, y));
  bool found = false;
  EXPECT_EQ(lib->GetTxyValue(reservoir, inflow, found)->get_value(1, 0), 1e40);
  const TimeSeries* flags = lib->GetFlagSeriesStorage(reservoir, inflow)->get();
  // Stops the test here when no flag series was built, since the next lines read through the
  // pointer.
  ASSERT_NE(flags, nullptr);
  EXPECT_EQ(flags->first_row_value(0), 1.0);
  EXPECT_EQ(flags->first_row_value(1), 0.0);
  EXPECT_EQ(flags->first_row_value(2), 1.0);
}

// An x axis registered in unit 4 is stored in the unit of the model: with a model in minutes the
// curve comes back with unit 3. Without a time unit there is nothing to convert to, so the first
// set is refused.
TEST_F(AttributeValues, HourAxesTakeTheModelsTimeUnit) {
  const int plant = add("plant", "P");
  const int shape = attribute("plant", "shape_discharge", AttributeShape{"xy", ATTRIBUTE_INPUT, 4, -1, "", false, 6});
  const double x[] = {0.0, 1.0}, y[] = {0.5, 0.5};
  EXPECT_FALSE(TarqSetXyAttribute(lib, plant, shape, 0.0, 2, x, y));  // no time unit yet
  horizon("20260101030000000", "minute");
  ASSERT_TRUE(TarqSetXyAttribute(lib, plant, shape, 0.0, 2, x, y));
  bool found = false;
  EXPECT_EQ(lib->GetXyValue(plant, shape, found)->x_unit(), 3);
  // The time unit is set by now, so this refusal is due to the curve having no points.
  EXPECT_FALSE(TarqSetXyAttribute(lib, plant, shape, 0.0, 0, x, y));
}

// The dimensions count the points that carry values, so that a caller who
// sizes its buffers by them reads the whole series: a point that closes the
// horizon is left out, the end state of an end-state series is not.
TEST_F(AttributeValues, TxyDimensionsCountTheEndStateAndHistory) {
  // With 24 hourly steps the offsets 0 to 23 lie inside the horizon, and offset 24 is its end.
  horizon("20260102");  // 24 hours
  const int reservoir = add("reservoir", "R");
  const int inflow = attribute("reservoir", "inflow", shapes::kInflow);
  const int storage = attribute("reservoir", "storage", shapes::kStorage);
  // Hourly points from the start: n of them.
  const auto hourly = [](int n) {
    // The constructor gets the number of points and set_offsets then places them at 0, 1, up to n
    // - 1. A new series is built for each case, because SetTxyValue takes the unique_ptr itself by
    // reference and may keep what it holds.
    auto series = std::make_unique<TimeSeries>(1, 0, 0, "20260101000000000", 4, 0, -1, -1, n, false);
    std::vector<int32_t> offsets(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) offsets[static_cast<size_t>(i)] = i;
    series->set_offsets(n, offsets.data());
    return series;
  };
  char start[18];
  int points = 0, scenarios = 0;
  // One point per step, as results are kept: all of them.
  auto results = hourly(24);
  ASSERT_TRUE(lib->SetTxyValue(reservoir, inflow, results));
  ASSERT_TRUE(TarqGetTxyAttributeDimensions(lib, reservoir, inflow, start, points, scenarios));
  // The last of the 24 points is at offset 23, before the end of the horizon, so none is left out.
  EXPECT_EQ(points, 24);
  EXPECT_STREQ(start, "20260101000000000");
  EXPECT_EQ(scenarios, 1);
  // A point at the end of the horizon closes it and is left out.
  auto fitted = hourly(25);
  ASSERT_TRUE(lib->SetTxyValue(reservoir, inflow, fitted));
  ASSERT_TRUE(TarqGetTxyAttributeDimensions(lib, reservoir, inflow, start, points, scenarios));
  EXPECT_EQ(points, 24);
  // The end state is a value of its own.
  auto states = hourly(25);
  ASSERT_TRUE(lib->SetTxyValue(reservoir, storage, states));
  ASSERT_TRUE(TarqGetTxyAttributeDimensions(lib, reservoir, storage, start, points, scenarios));
  // The same 25 points count in full here, because storage is an end-state attribute: its value at
  // offset 24 is the state after the last step.
  EXPECT_EQ(points, 25);
  // Room for 26 points, so that the request for 26 below is within the buffers and is refused for
  // the length of the series alone.
  std::vector<int> times(26);
  std::vector<double> row(26);
  double* values[] = {row.data()};
  // The read is bounded by the points stored, not by the dimensions reported: inflow reports 24,
  // yet all 25 stored points can be read, and 26 is one too many.
  EXPECT_TRUE(TarqGetTxyAttribute(lib, reservoir, inflow, 25, 1, times.data(), values));
  EXPECT_FALSE(TarqGetTxyAttribute(lib, reservoir, inflow, 26, 1, times.data(), values));
  EXPECT_TRUE(lib->IsEndStateAttribute(static_cast<size_t>(storage)));
}

// History times are kept in minutes and converted to the time unit of the handle when read. The
// history point -90 therefore reads as -1 in hours, since 90 / 60 = 1.5 is cut towards zero, and
// as -90 in minutes.
TEST_F(AttributeValues, HistoryTimesReadInTheHandlesUnit) {
  horizon();
  const int reservoir = add("reservoir", "R");
  const int inflow = attribute("reservoir", "inflow", shapes::kInflow);
  auto series = std::make_unique<TimeSeries>(1, 0, 0, "20260101000000000", 4, 0, -1, -1, 2, false);
  series->set_history({-90}, {7.0});
  ASSERT_TRUE(lib->SetTxyValue(reservoir, inflow, series));
  char start[18];
  int points = 0, scenarios = 0;
  ASSERT_TRUE(TarqGetTxyAttributeDimensions(lib, reservoir, inflow, start, points, scenarios));
  EXPECT_EQ(points, 3);  // the history point and both points of the series
  // Two entries are enough: the history comes first in the output, so the point under test is at
  // index 0.
  int times[2];
  double row[2];
  double* values[] = {row};
  ASSERT_TRUE(TarqGetTxyAttribute(lib, reservoir, inflow, 2, 1, times, values));
  EXPECT_EQ(times[0], -1);
  EXPECT_EQ(row[0], 7.0);
  // Changes the unit of the handle and nothing else; the stored series stays as it is, so the new
  // result comes from the conversion at the read.
  lib->time_unit = "minute";
  ASSERT_TRUE(TarqGetTxyAttribute(lib, reservoir, inflow, 2, 1, times, values));
  EXPECT_EQ(times[0], -90);
}

// The schedule and curve shapes used here are registered without a value accessor, so the handle
// must find the value itself and tell the attributes of the gate apart. A value set under one name
// must not show up under its sibling with another unit.
TEST_F(AttributeValues, GateSchedulesAndCurvesAreToldApartByUnit) {
  horizon();
  const int gate = add("gate", "G");
  const int m3s = attribute("gate", "schedule_m3s", shapes::kScheduleM3s);
  const int percent = attribute("gate", "schedule_percent", shapes::kSchedulePercent);
  const int flag = attribute("gate", "schedule_flag", shapes::kScheduleFlag);
  const int t[] = {0};
  const double row[] = {40.0};
  const double* y[] = {row};
  ASSERT_TRUE(TarqSetTxyAttribute(lib, gate, percent, "20260101", 1, 1, t, y));
  bool found = false;
  EXPECT_NE(lib->GetTxyValue(gate, percent, found), nullptr);
  // The gate now holds a percent schedule. Asked for the m3s one, the handle must answer with null
  // and found = false instead of handing out the series in the wrong unit.
  EXPECT_EQ(lib->GetTxyValue(gate, m3s, found), nullptr);
  EXPECT_FALSE(found);
  ASSERT_TRUE(TarqSetTxyAttribute(lib, gate, m3s, "20260101", 1, 1, t, y));
  EXPECT_NE(lib->GetTxyValue(gate, m3s, found), nullptr);
  EXPECT_FALSE(TarqAttributeIsDefault(lib, gate, m3s));
  auto empty = std::make_unique<TimeSeries>(1, 0, 0, "20260101", 4, 0, -1, -1, 0, false);
  // For a gate, storing a series without points succeeds; a market load, tested further down,
  // treats the same thing as a failure.
  EXPECT_TRUE(lib->SetTxyValue(gate, flag, empty));

  const int meter = attribute("gate", "functions_meter_m3s", shapes::kFunctionsMeter);
  const int delta = attribute("gate", "functions_deltameter_m3s", shapes::kFunctionsDeltaMeter);
  const double ref[] = {100.0};
  const int n[] = {2};
  const double x0[] = {0.0, 1.0}, y0[] = {0.0, 50.0};
  const double* xs[] = {x0};
  const double* ys[] = {y0};
  ASSERT_TRUE(TarqSetXyArrayAttribute(lib, gate, delta, 1, ref, n, xs, ys));
  int curves = 0, longest = 0;
  // The single curve was set as a delta-meter function, so its dimensions are found under that
  // name and refused under functions_meter_m3s. The two shapes differ in the x unit, 135 against
  // 102, which the stored curve carries.
  EXPECT_TRUE(TarqGetXyArrayDimensions(lib, gate, delta, curves, longest));
  EXPECT_EQ(curves, 1);
  EXPECT_FALSE(TarqGetXyArrayDimensions(lib, gate, meter, curves, longest));
  EXPECT_EQ(lib->GetXyArrayValue(gate, delta, found)->curve(0).x_unit(), 135);
}

// Market loads are kept in a table by production area instead of in the market object, which gives
// them rules of their own: a penalty needs a load first, the areas must be filled without a gap,
// and the market must be an energy market.
TEST_F(AttributeValues, MarketLoadsLiveInTheAreaTable) {
  horizon();
  const int market = add("market", "M");
  const int load = attribute("market", "load", shapes::kMarketLoad);
  const int penalty = attribute("market", "load_penalty", shapes::kMarketLoadPenalty);
  auto series = std::make_unique<TimeSeries>(1, 0, 0, "20260101000000000", 4, 0, -1, 104, 1, false);
  // Online mode allows output attributes to be written, so the refusal that follows is about the
  // missing load and not about load_penalty being an output.
  lib->online_optimization = true;
  // A copy goes into the attempt that fails; the original is still needed for the load below.
  auto early = std::make_unique<TimeSeries>(*series);
  EXPECT_FALSE(lib->SetTxyValue(market, penalty, early));
  EXPECT_EQ(printed(3336).back(), "It is not possible to set the load_penalty output attribute on market M before any "
                                  "input load has been specified\n");
  ASSERT_TRUE(lib->SetTxyValue(market, load, series));
  // The table must exist before its entries are read; a null pointer ends the test here.
  ASSERT_NE(lib->core->network_areas, nullptr);
  EXPECT_EQ(lib->core->network_areas->loads.size(), 2u);
  EXPECT_EQ(lib->core->network_areas->area_numbers[0], 1);
  // No penalty has been stored by the test, yet the area has a penalty series in unit 104: setting
  // the load created it.
  EXPECT_EQ(lib->core->network_areas->load_penalties[0]->y_unit, 104);
  bool found = false;
  EXPECT_NE(lib->GetTxyValue(market, load, found), nullptr);

  // A lower-case energy market reads its load back as well.
  auto* object = dynamic_cast<TARQ_MULTI_MARKET*>(lib->objects[static_cast<size_t>(market)]->object);
  object->market_type = "energy";
  EXPECT_NE(lib->GetTxyValue(market, load, found), nullptr);
  // Nothing to store is no success.
  auto empty = std::make_unique<TimeSeries>(1, 0, 0, "20260101", 4, 0, -1, -1, 0, false);
  EXPECT_FALSE(lib->SetTxyValue(market, load, empty));
  // An area behind an empty one could never be read: refused.
  const int far = add("market", "M3");
  auto* far_market = dynamic_cast<TARQ_MULTI_MARKET*>(lib->objects[static_cast<size_t>(far)]->object);
  // Area 1 has the load set above and area 2 has none, so a load for area 3 would leave a gap, and
  // the message names area 2 as the cause.
  far_market->prod_area = 3;
  auto third = std::make_unique<TimeSeries>(1, 0, 0, "20260101000000000", 4, 0, -1, 104, 1, false);
  EXPECT_FALSE(lib->SetTxyValue(far, load, third));
  EXPECT_EQ(printed(3336).back(), "It is not possible to set the load input attribute on market M3 for production "
                                  "area 3 because production area 2 has no input load\n");
  // A reserve market takes no load.
  far_market->market_type = "FRR_UP";
  // The market still has area 3 with the gap before it, but the message now speaks of the market
  // type: the type is checked before the areas.
  EXPECT_FALSE(lib->SetTxyValue(far, load, third));
  EXPECT_EQ(printed(3336).back(), "It is not possible to set the load input attribute on market M3 because it is not "
                                  "an energy market (market_type is FRR_UP). Use the _obligation attributes on the "
                                  "reserve_group object instead\n");
}

// Covers what counts as a default value and which attributes carry an end state. A default is
// registered as text, and a stored value is compared with it by data type.
TEST_F(AttributeValues, DefaultsAndEndStateNames) {
  const int reservoir = add("reservoir", "R");
  const int storage = attribute("reservoir", "storage", shapes::kStorage);
  // Attributes belong to types, so these can be registered and asked about before an object of the
  // type is added.
  const int head_loss = attribute("plant", "head_loss", AttributeShape{"txy", ATTRIBUTE_OUTPUT});
  const int m3s = attribute("gate", "schedule_m3s", shapes::kScheduleM3s);
  const int step = attribute("plant", "stand_in_int_default_minus_one", AttributeShape{"int", ATTRIBUTE_INPUT, -1, -1, "-1"});
  const int text = attribute("market", "market_type", AttributeShape{"string", ATTRIBUTE_INPUT, -1, -1, "ENERGY"});
  EXPECT_TRUE(lib->IsEndStateAttribute(static_cast<size_t>(storage)));
  EXPECT_FALSE(lib->IsEndStateAttribute(static_cast<size_t>(head_loss)));
  EXPECT_FALSE(lib->IsEndStateAttribute(static_cast<size_t>(m3s)));
  EXPECT_TRUE(TarqAttributeIsDefault(lib, reservoir, storage));
  // The two bad object indices are answered differently: -1 counts as default, while 1000, past
  // the objects added here, does not.
  EXPECT_TRUE(TarqAttributeIsDefault(lib, -1, storage));
  EXPECT_FALSE(TarqAttributeIsDefault(lib, 1000, storage));
  const int plant = add("plant", "P");
  ASSERT_TRUE(TarqSetIntAttribute(lib, plant, step, -1));
  EXPECT_TRUE(TarqAttributeIsDefault(lib, plant, step));
  ASSERT_TRUE(TarqSetIntAttribute(lib, plant, step, 0));
  EXPECT_FALSE(TarqAttributeIsDefault(lib, plant, step));
  const int market = add("market", "M");
  ASSERT_TRUE(TarqSetStringAttribute(lib, market, text, "energy"));
  // The comparison with the default is case-sensitive: "energy" differs from the registered
  // "ENERGY", even though a market of type "energy" is still treated as an energy market when its
  // load is read.
  EXPECT_FALSE(TarqAttributeIsDefault(lib, market, text));
  EXPECT_TRUE(lib->GetAttributeIndices(lib->FindObjectTypeIndex("reservoir").value(), true, true).empty());
  // An unknown type name gives an empty list, not an exception.
  EXPECT_TRUE(lib->GetOutputAttributesOfDataType("no_such_type", "txy").empty());
}

// The size goes in as the capacity of the buffer and comes out as the space needed, terminator
// included: "FCR_N_UP" has 8 characters and needs 9. A null buffer asks for the size alone and
// succeeds.
TEST_F(AttributeValues, BoundedTextGettersFollowTheSizeProtocol) {
  const int market = add("market", "M");
  const int text = attribute("market", "market_type", AttributeShape{"string", ATTRIBUTE_INPUT, -1, -1, "ENERGY"});
  ASSERT_TRUE(TarqSetStringAttribute(lib, market, text, "FCR_N_UP"));
  int size = 0;
  ASSERT_TRUE(TarqGetStringAttribute(lib, market, text, nullptr, size));
  EXPECT_EQ(size, 9);
  // Four bytes are too few for nine. The call fails, reports the 9 and leaves the buffer as it
  // was, so no cut-off text is handed out.
  char small[4] = "abc";
  size = 4;
  EXPECT_FALSE(TarqGetStringAttribute(lib, market, text, small, size));
  EXPECT_EQ(size, 9);
  EXPECT_STREQ(small, "abc");
  char buffer[9];
  size = 9;
  ASSERT_TRUE(TarqGetStringAttribute(lib, market, text, buffer, size));
  EXPECT_STREQ(buffer, "FCR_N_UP");

  // An empty text: the buffer form writes it, the std::string form refuses.
  ASSERT_TRUE(TarqSetStringAttribute(lib, market, text, ""));
  std::string kept = "kept";
  EXPECT_FALSE(TarqGetStringAttribute(lib, market, text, kept));
  EXPECT_EQ(kept, "kept");
  // Set again before the call, because size is an output as well and must hold the true capacity
  // of the buffer.
  size = 9;
  EXPECT_TRUE(TarqGetStringAttribute(lib, market, text, buffer, size));
  EXPECT_STREQ(buffer, "");
}

// Both getters report the element size they need when the one given is too small, so a caller can
// repeat the call with the same variable. Too small a number of entries is refused without the
// right number being reported.
TEST_F(AttributeValues, BoundedArrayAndTableGetters) {
  const int plant = add("plant", "P");
  const int names = attribute("plant", "test_names", AttributeShape{"string_array"});
  const int table = attribute("plant", "average_discharge_period_ramping_up_offset", AttributeShape{"sy"});
  const std::vector<std::string> texts = {"a", "longer"};
  ASSERT_TRUE(TarqSetStringArrayAttribute(lib, plant, names, texts));
  char b0[7], b1[7];
  char* buffers[] = {b0, b1};
  // The longest text, "longer", needs 6 + 1 = 7 bytes. The first call gets 3, fails and writes 7
  // into the variable, with which the second call succeeds.
  int element_size = 3;
  EXPECT_FALSE(TarqGetStringArrayAttribute(lib, plant, names, 2, buffers, element_size));
  EXPECT_EQ(element_size, 7);
  EXPECT_TRUE(TarqGetStringArrayAttribute(lib, plant, names, 2, buffers, element_size));
  EXPECT_STREQ(b1, "longer");
  // There are two strings, so room for one is refused even though the element size is right by
  // now.
  EXPECT_FALSE(TarqGetStringArrayAttribute(lib, plant, names, 1, buffers, element_size));

  const char* keys[] = {"20260101", "x"};
  const double values[] = {1.5, 2.5};
  ASSERT_TRUE(TarqSetSyAttribute(lib, plant, table, 2, keys, values));
  char k0[9], k1[9];
  char* key_buffers[] = {k0, k1};
  double read[2];
  // One entry is too few for the two rows of the table. The call fails and n keeps its 1, so the
  // caller does not learn the count from it.
  int n = 1;
  int key_size = 9;
  EXPECT_FALSE(TarqGetSyAttribute(lib, plant, table, n, key_buffers, read, key_size));
  EXPECT_EQ(n, 1);
  // Now n is large enough and the key size is not: "20260101" needs 8 + 1 = 9 bytes, which is
  // reported back. The table holds two rows, matching the two key buffers; a third row would need
  // larger arrays here.
  n = 5;
  key_size = 4;
  EXPECT_FALSE(TarqGetSyAttribute(lib, plant, table, n, key_buffers, read, key_size));
  EXPECT_EQ(key_size, 9);
  ASSERT_TRUE(TarqGetSyAttribute(lib, plant, table, n, key_buffers, read, key_size));
  // On success n changes from the capacity given, 5, to the number of rows written.
  EXPECT_EQ(n, 2);
  EXPECT_STREQ(k0, "20260101");
  EXPECT_EQ(read[1], 2.5);
}

TEST_F(AttributeValues, XyAndXytCapacities) {
  horizon();
  const int plant = add("plant", "P");
  const int curve = attribute("plant", "max_q_limit_rsv_up", AttributeShape{"xy", ATTRIBUTE_INPUT, 102, 108});
  const int timed = attribute("plant", "limit_discharge_rolling_ramping_up", AttributeShape{"xyt", ATTRIBUTE_INPUT, 3, 108});
  const double x[] = {1.0, 2.0, 3.0}, y[] = {4.0, kNaN, 6.0}, fit_y[] = {4.0, 5.0, 6.0};
  EXPECT_FALSE(TarqSetXyAttribute(lib, plant, curve, 9.0, 3, x, y));  // an xy curve has no "not given" mark
  ASSERT_TRUE(TarqSetXyAttribute(lib, plant, curve, 9.0, 3, x, fit_y));
  // The buffers start at zero so that the refused read below can be shown to have written nothing.
  double rx[3] = {}, ry[3] = {}, reference = 0;
  EXPECT_FALSE(TarqGetXyAttribute(lib, plant, curve, reference, 2, rx, ry));
  EXPECT_EQ(rx[0], 0.0);
  ASSERT_TRUE(TarqGetXyAttribute(lib, plant, curve, reference, 3, rx, ry));
  EXPECT_EQ(reference, 9.0);
  EXPECT_EQ(ry[1], 5.0);

  // Both curves are given for step 0. A step holds one curve, so the second, with two points,
  // takes the place of the first, with three.
  const int steps[] = {0, 0};
  const int points[] = {3, 2};
  const double* xs[] = {x, x};
  const double* ys[] = {y, y};
  ASSERT_TRUE(TarqSetXytAttribute(lib, plant, timed, 2, steps, points, xs, ys));
  int times = 0;
  ASSERT_TRUE(TarqGetXytNTimes(lib, plant, timed, times));
  EXPECT_EQ(times, 1);  // the second curve replaced the first
  int count = 0;
  // Step 5 has no curve: the call fails with a count of 0.
  EXPECT_FALSE(TarqGetXytAttributeNPoints(lib, plant, timed, count, 5));
  EXPECT_EQ(count, 0);
  // Room for one point is too little for the two stored, but the count still comes back as 2,
  // which tells the caller what to allocate.
  EXPECT_FALSE(TarqGetXytAttribute(lib, plant, timed, reference, count, rx, ry, 0, 1));
  EXPECT_EQ(count, 2);
  ASSERT_TRUE(TarqGetXytAttribute(lib, plant, timed, reference, count, rx, ry, 0, 3));
  EXPECT_EQ(ry[1], 1e40);  // xyt curves mark a NaN as not given
  int wrong[3];
  // One time is stored and two are asked for: the number must match exactly, and larger than
  // needed is refused as well.
  EXPECT_FALSE(TarqGetXytTimesIntArray(lib, plant, timed, 2, wrong));
}

}  // namespace

namespace {

// Whether a value exists depends on its data type: an int counts as existing on any object that is
// there, while a series or an array must have been stored. The second half places curves by time
// text and reads the times back both as texts and as steps.
TEST_F(AttributeValues, ExistenceTimeUnitsAndTimedCurves) {
  horizon();
  const int plant = add("plant", "P");
  const int count = attribute("plant", "stand_in_count", AttributeShape{"int"});
  const int series = attribute("plant", "stand_in_series", AttributeShape{"txy"});
  const int numbers = attribute("plant", "stand_in_numbers", AttributeShape{"double_array"});
  const int timed = attribute("plant", "stand_in_timed", AttributeShape{"xyt", ATTRIBUTE_INPUT, 3, 108});
  EXPECT_TRUE(TarqAttributeExists(lib, plant, count));    // ints and doubles always exist
  EXPECT_FALSE(TarqAttributeExists(lib, 100000, count));  // on an object that exists
  EXPECT_FALSE(TarqAttributeExists(lib, plant, series));
  EXPECT_FALSE(TarqAttributeExists(lib, plant, numbers));
  // A series that was never set and an attribute that is no series both give an empty text, not an
  // exception.
  EXPECT_EQ(TarqGetTxyAttributeTimeUnit(lib, plant, series), "");
  EXPECT_EQ(TarqGetTxyAttributeTimeUnit(lib, plant, count), "");
  // The series is in minutes while the model runs in hours, so the answer "minute" below must come
  // from the series itself.
  auto minutes = std::make_unique<TimeSeries>(1, 0, 0, "20260101", 3, 0, -1, -1, 1, false);
  ASSERT_TRUE(lib->SetTxyValue(plant, series, minutes));
  EXPECT_TRUE(TarqAttributeExists(lib, plant, series));
  EXPECT_EQ(TarqGetTxyAttributeTimeUnit(lib, plant, series), "minute");
  bool found = false;
  // Puts a unit without a name into the stored series through the returned pointer; asking for its
  // name then throws, and the text gives the unit, the attribute index and the object index.
  lib->GetTxyValue(plant, series, found)->time_unit = 5;
  EXPECT_EQ(thrown_text([&] { TarqGetTxyAttributeTimeUnit(lib, plant, series); }),
            fmt::format("Unknown time unit 5 for TXY attribute {} on object {}", series, plant));

  // 02:00 and 02:30 both lie in step 2 of an hourly axis, so one curve is left, the later one.
  const char* times[] = {"2026010102", "20260101023000000"};
  const int points[] = {1, 1};
  const double x[] = {1.0}, y[] = {2.0};
  const double* xs[] = {x, x};
  const double* ys[] = {y, y};
  ASSERT_TRUE(TarqSetXytAttribute(lib, plant, timed, 2, times, points, xs, ys));
  int n = 0;
  ASSERT_TRUE(TarqGetXytNTimes(lib, plant, timed, n));
  EXPECT_EQ(n, 1);  // both texts fall in step 2
  char text[18];
  char* texts[] = {text};
  ASSERT_TRUE(TarqGetXytTimesStringArray(lib, plant, timed, 1, texts));
  // The curve keeps the full time it was given, 02:30, besides its step: the text getter returns
  // that time and the int getter the step, 2.
  EXPECT_STREQ(text, "20260101023000000");
  int step = -1;
  ASSERT_TRUE(TarqGetXytTimesIntArray(lib, plant, timed, 1, &step));
  EXPECT_EQ(step, 2);
}

}  // namespace

namespace {

using tarq_test::kInf;

// The whole model as the YAML writer sees it.
std::string model_text(TarqSystem* lib) {
  // The first call has no buffer and yields the size; the second fills a string already made that
  // long. A failed dump gives a fixed text in place of the model.
  int size = 0;
  if (!TarqDumpYamlString(lib, nullptr, size, false, false, false, false, false)) return "no dump";
  std::string text(static_cast<size_t>(size), '\0');
  if (!TarqDumpYamlString(lib, text.data(), size, false, false, false, false, false)) return "no dump";
  return text;
}

class UnfitNumbers : public AttributeValues {
 protected:
  // The three-hour horizon covers the offsets 0, 1 and 2 used by the series cases, and must be set
  // before any series can be stored.
  void SetUp() override {
    horizon("20260101030000000");
    generator = add("generator", "G1");
    market = add("market", "Spot");
    reservoir = add("reservoir", "Lake");
    plant = add("plant", "P1");
    busbar = add("busbar", "B1");
    contract = add("contract", "C1");
  }
  int index(const char* type, const char* name) { return TarqGetAttributeIndex(lib, type, name); }

  int generator = -1, market = -1, reservoir = -1, plant = -1, busbar = -1, contract = -1;
};

}  // namespace

// NaN and the infinities have no use in a model value (a value not given is
// 1e40): each setter refuses a value holding one with message 3535 naming
// the object, the attribute and the point, and keeps what it held; a NaN
// where the data type means "not given" by it stays that mark.
TEST_F(UnfitNumbers, EverySetterRefusesNanAndInfinitiesNamingObjectAttributeAndPoint) {
  // One setter call with a hole in it: set puts its argument at the one place under test, so the
  // same call can be made with a fit number and with the bad one.
  struct Case {
    const char* what;
    std::function<bool(double)> set;
    double bad;
    std::string text;
  };
  const int t[] = {0, 1, 2};
  const std::vector<Case> cases = {
      {"double -inf",
       [&](double v) { return TarqSetDoubleAttribute(lib, generator, index("generator", "startcost_const"), v); },
       -kInf, "generator G1: the attribute startcost_const can not take the value -inf; the value is not set."},
      {"double +inf",
       [&](double v) { return TarqSetDoubleAttribute(lib, generator, index("generator", "p_min"), v); }, kInf,
       "generator G1: the attribute p_min can not take the value inf; the value is not set."},
      {"series +inf",
       [&](double v) {
         // The bad value is at offset 1 on an hourly axis, so the message names 01:00; the next
         // case has it at offset 2 and expects 02:00.
         const double row[] = {20, v, 30};
         const double* y[] = {row};
         return TarqSetTxyAttribute(lib, market, index("market", "sale_price"), "20260101", 3, 1, t, y);
       },
       kInf, "market Spot: the attribute sale_price can not take the value inf at time 20260101010000000; the value "
             "is not set."},
      {"series -inf",
       [&](double v) {
         const double row[] = {20, 30, v};
         const double* y[] = {row};
         return TarqSetTxyAttribute(lib, market, index("market", "buy_price"), "20260101", 3, 1, t, y);
       },
       -kInf, "market Spot: the attribute buy_price can not take the value -inf at time 20260101020000000; the value "
              "is not set."},
      {"curve y NaN",
       [&](double v) {
         // Unlike a double or a series, a curve has no "not given" mark, so a NaN is refused here.
         // Points are counted from 1 in the message: index 1 is point 2.
         const double x[] = {0, 20};
         const double y[] = {97, v};
         return TarqSetXyAttribute(lib, generator, index("generator", "gen_eff_curve"), 0, 2, x, y);
       },
       kNaN, "generator G1: the attribute gen_eff_curve can not take the value nan at point 2 (y); the value is not "
             "set."},
      {"curve x inf",
       [&](double v) {
         // The hole is between 0 and 44 so that the fit value 1.0 keeps the x values rising. The
         // message tells an x from a y.
         const double x[] = {0, v, 44};
         const double y[] = {90, 100, 101};
         return TarqSetXyAttribute(lib, reservoir, index("reservoir", "vol_head"), 0, 3, x, y);
       },
       kInf, "reservoir Lake: the attribute vol_head can not take the value inf at point 2 (x); the value is not "
             "set."},
      {"curve reference NaN",
       [&](double v) {
         const double x[] = {0, 40};
         const double y[] = {90, 100};
         return TarqSetXyAttribute(lib, reservoir, index("reservoir", "vol_head"), v, 2, x, y);
       },
       kNaN, "reservoir Lake: the attribute vol_head can not take the value nan at the reference value; the value is "
             "not set."},
      {"curve list y NaN",
       [&](double v) {
         const double refs[] = {90, 100};
         const int counts[] = {2, 2};
         // Just the last y of the second curve is bad, so the message has to count both the curve
         // and the point correctly.
         const double x0[] = {6, 15}, y0[] = {84, 92}, x1[] = {6, 15}, y1[] = {85, v};
         const double* x[] = {x0, x1};
         const double* y[] = {y0, y1};
         return TarqSetXyArrayAttribute(lib, generator, index("generator", "turb_eff_curves"), 2, refs, counts, x, y);
       },
       kNaN, "generator G1: the attribute turb_eff_curves can not take the value nan at curve 2, point 2 (y); the "
             "value is not set."},
      {"array -inf",
       [&](double v) {
         const double values[] = {0.001, v};
         return TarqSetDoubleArrayAttribute(lib, plant, index("plant", "main_loss"), 2, values);
       },
       -kInf, "plant P1: the attribute main_loss can not take the value -inf at entry 2; the value is not set."},
      {"keyed values NaN",
       [&](double v) {
         // Entries of a keyed table are named by their key and not by a position.
         const char* keys[] = {"L1", "L2"};
         const double values[] = {v, 0.5};
         return TarqSetSyAttribute(lib, busbar, index("busbar", "ptdf"), 2, keys, values);
       },
       kNaN, "busbar B1: the attribute ptdf can not take the value nan at key \"L1\"; the value is not set."},
      {"timed curves inf",
       [&](double v) {
         const int steps[] = {0};
         const int counts[] = {2};
         const double x0[] = {v, 10}, y0[] = {30, 40};
         const double* x[] = {x0};
         const double* y[] = {y0};
         return TarqSetXytAttribute(lib, contract, index("contract", "trade_curve"), 1, steps, counts, x, y);
       },
       kInf, "contract C1: the attribute trade_curve can not take the value inf at curve 1, point 1 (x); the value "
             "is not set."},
  };
  for (const Case& c : cases) {
    // The fit value 1.0 goes through the same call first. It shows that nothing but the bad number
    // can cause the refusal, and it leaves a stored value that the refusal could damage.
    ASSERT_TRUE(c.set(1.0)) << c.what << ": a fit value is taken";
    // The whole model is compared, not just the one attribute, so a refused call that changed
    // something elsewhere would be noticed too.
    const std::string before = model_text(lib);
    // Messages pile up over the cases, so each case checks that exactly one was added.
    const size_t refusals = printed(3535).size();
    EXPECT_FALSE(c.set(c.bad)) << c.what;
    ASSERT_EQ(printed(3535).size(), refusals + 1) << c.what;
    EXPECT_EQ(printed(3535).back(), c.text + "\n") << c.what;
    EXPECT_EQ(model_text(lib), before) << c.what << ": the value held before stays";
  }
  // A NaN double or series value is the "not given" mark, which stays.
  EXPECT_TRUE(TarqSetDoubleAttribute(lib, generator, index("generator", "startcost_const"), kNaN));
  // The NaN sits where the case above had infinity for the same attribute; this time the series is
  // taken, with that point marked as not given.
  const double row[] = {20, kNaN, 30};
  const double* y[] = {row};
  EXPECT_TRUE(TarqSetTxyAttribute(lib, market, index("market", "sale_price"), "20260101", 3, 1, t, y));
  // The marks of the system are numbers, not refused.
  EXPECT_TRUE(TarqSetDoubleAttribute(lib, generator, index("generator", "p_min"), 1e40));
}
