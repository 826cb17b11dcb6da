// A host program as a user writes one: compiled against the public headers
// alone and linked with libtarq.so. It builds the one-plant example call by
// call, runs it through the solver plug-in and reads its figures back, and
// compares them with the same example read from its YAML file.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "tarq_lib_interface.h"
#include "tarq_yaml.h"

namespace {

// The two days between kStart and the end time in example_from_calls, in hours. It also sizes the
// price table: a 49th price would not compile, while a missing one would silently become 0.
constexpr int kSteps = 48;
constexpr const char* kStart = "20240304000000000";
// The example's sale prices, hour by hour; each buy price is 0.1 above.
constexpr std::array<double, kSteps> kSalePrices = {
    28, 26, 25, 25, 27, 32, 40, 48, 55, 52, 47, 44, 42, 41, 43, 46, 50, 58, 60, 54, 45, 38, 33, 30,
    30, 29, 28, 28, 29, 34, 42, 50, 57, 53, 46, 43, 41, 40, 42, 45, 49, 56, 59, 52, 44, 37, 34, 31};
// These two are used as object numbers directly, without a lookup by name, so the tests depend on
// the order in which a new handle creates its own objects.
constexpr int kAverageObjective = 3;  // the objects every new handle holds at 0 to 4
constexpr int kLpModel = 4;

class Consumer : public testing::Test {
 protected:
  // Runs after a failed ASSERT too, so a test that stops early still frees its handles.
  void TearDown() override {
    for (TarqSystem* handle : handles) TarqFree(handle);
  }

  // The handle is registered for TearDown, which frees it; a test that called TarqFree itself
  // would free it twice. The plug-in folder is set here, before any run needs the solver.
  TarqSystem* new_handle() {
    TarqSystem* handle = TarqInit(true, true);
    TarqAddDllPath(handle, TARQ_PLUGIN_DIR);
    handles.push_back(handle);
    return handle;
  }
  TarqSystem* example_from_file() {
    TarqSystem* handle = new_handle();
    TarqYaml::LoadFromFile(handle, TARQ_EXAMPLES_DIR "/one_plant.yaml", false);
    return handle;
  }

  // The one-plant example, object by object and value by value.
  TarqSystem* example_from_calls() {
    TarqSystem* lib = new_handle();
    EXPECT_TRUE(TarqSetTimeResolution(lib, kStart, "20240306000000000", "hour"));
    const int lake = TarqAddObject(lib, "reservoir", "Lake");
    set(lib, lake, "max_vol", 40.0);
    set(lib, lake, "lrl", 90.0);
    set(lib, lake, "hrl", 100.0);
    // Volume against level: 40 (max_vol) lies at 100 (hrl), and the last point carries the curve
    // on to 44 at 101. The start head of 95 is halfway between 90 and 100, which on a straight
    // line is a volume of 20.
    set_curve(lib, lake, "vol_head", 0.0, {0, 40, 44}, {90, 100, 101});
    set(lib, lake, "start_head", 95.0);
    set_series(lib, lake, "inflow", {30.0});
    set_curves(lib, lake, "water_value_input", {{0.0, {0, 20, 40}, {10500, 9300, 8000}}});

    const int plant = TarqAddObject(lib, "plant", "Plant");
    set(lib, plant, "outlet_line", 0.0);
    EXPECT_TRUE(TarqSetDoubleArrayAttribute(lib, plant, index(lib, plant, "main_loss"), std::vector<double>{0.0002}));
    EXPECT_TRUE(TarqSetDoubleArrayAttribute(lib, plant, index(lib, plant, "penstock_loss"), std::vector<double>{0.0001}));

    // The bare numbers are p_min, p_max, q_max and the start cost: this unit runs between 3 and
    // 18, takes a flow of at most 20 and costs 200 to start. Its two turbine curves are given at
    // heads 90 and 100, the lake's lrl and hrl.
    const int g1 = add_generator(lib, "Plant_G1", 3, 18, 20, 200, {0, 20}, {97, 98},
                                 {{90.0, {6, 15, 25}, {84, 92, 87}}, {100.0, {6, 15, 25}, {85, 93, 88}}});
    const int g2 = add_generator(lib, "Plant_G2", 10, 45, 50, 500, {0, 50}, {97, 98.5},
                                 {{90.0, {18, 40, 62}, {83, 93, 89}}, {100.0, {18, 40, 62}, {84, 94, 90}}});

    const int spot = TarqAddObject(lib, "market", "Spot");
    std::vector<double> sale(kSalePrices.begin(), kSalePrices.end());
    std::vector<double> buy;
    // 28 for sale becomes 28.1 to buy. Because buying costs more than selling earns, trading both
    // ways in the same hour can only lose money.
    for (double price : sale) buy.push_back(price + 0.1);
    set_series(lib, spot, "sale_price", sale);
    set_series(lib, spot, "buy_price", buy);

    // Relations take object numbers, so they come after all the objects exist. They run in the
    // direction of the water: lake to plant, then plant to each generator.
    EXPECT_EQ(TarqAddRelation(lib, lake, "connection_standard", plant), 1);
    EXPECT_EQ(TarqAddRelation(lib, plant, "connection_standard", g1), 1);
    EXPECT_EQ(TarqAddRelation(lib, plant, "connection_standard", g2), 1);
    return lib;
  }

  // x and y must be equally long: the setters pass on the size of x alone, and a shorter y would
  // be read past its end.
  struct Curve {
    double ref;
    std::vector<double> x;
    std::vector<double> y;
  };
  static int add_generator(TarqSystem* lib, const char* name, double p_min, double p_max, double q_max,
                           double start_cost, const std::vector<double>& eff_x, const std::vector<double>& eff_y,
                           const std::vector<Curve>& turbine) {
    const int g = TarqAddObject(lib, "generator", name);
    EXPECT_TRUE(TarqSetIntAttribute(lib, g, index(lib, g, "penstock"), 1));
    set(lib, g, "p_min", p_min);
    set(lib, g, "p_max", p_max);
    set(lib, g, "p_nom", p_max);
    set(lib, g, "startcost_const", start_cost);
    set_series(lib, g, "max_q_constr", {q_max});
    set_curve(lib, g, "gen_eff_curve", 0.0, eff_x, eff_y);
    set_curves(lib, g, "turb_eff_curves", turbine);
    return g;
  }
  static int index(TarqSystem* lib, int object, const char* attribute) {
    return TarqGetAttributeIndex(lib, object, attribute);
  }
  static void set(TarqSystem* lib, int object, const char* attribute, double value) {
    EXPECT_TRUE(TarqSetDoubleAttribute(lib, object, index(lib, object, attribute), value)) << attribute;
  }
  static void set_curve(TarqSystem* lib, int object, const char* attribute, double ref, const std::vector<double>& x,
                        const std::vector<double>& y) {
    EXPECT_TRUE(TarqSetXyAttribute(lib, object, index(lib, object, attribute), ref, static_cast<int>(x.size()),
                                   x.data(), y.data()))
        << attribute;
  }
  static void set_curves(TarqSystem* lib, int object, const char* attribute, const std::vector<Curve>& curves) {
    std::vector<double> refs;
    std::vector<int> points;
    std::vector<const double*> xs;
    std::vector<const double*> ys;
    // The loop must bind by reference: xs and ys keep pointers into the caller's curves, and a
    // copy would be gone before the call below reads them. Curves may differ in length, since each
    // has its own entry in points.
    for (const Curve& c : curves) {
      refs.push_back(c.ref);
      points.push_back(static_cast<int>(c.x.size()));
      xs.push_back(c.x.data());
      ys.push_back(c.y.data());
    }
    EXPECT_TRUE(TarqSetXyArrayAttribute(lib, object, index(lib, object, attribute), static_cast<int>(curves.size()),
                                        refs.data(), points.data(), xs.data(), ys.data()))
        << attribute;
  }
  // Hourly values from the start; one value holds for the whole horizon.
  static void set_series(TarqSystem* lib, int object, const char* attribute, const std::vector<double>& values) {
    std::vector<int> hours;
    // Times are hour offsets from kStart: 48 prices get 0 to 47, and a single value such as the
    // inflow of 30 gets only 0.
    for (int t = 0; t < static_cast<int>(values.size()); ++t) hours.push_back(t);
    // One row, matching the scenario count of 1 in the call.
    const double* rows[] = {values.data()};
    EXPECT_TRUE(TarqSetTxyAttribute(lib, object, index(lib, object, attribute), kStart, static_cast<int>(values.size()),
                                    1, hours.data(), rows))
        << attribute;
  }

  // A failed ASSERT leaves only this function, not the test that called it, so callers still have
  // to check the outcome themselves.
  static void run(TarqSystem* lib) {
    for (const char* line : {"start sim 3", "set code /incremental", "start sim 2"}) {
      ASSERT_TRUE(TarqExecuteCommand(lib, line)) << line;
    }
  }
  static double objective(TarqSystem* lib) {
    double value = 0.0;
    EXPECT_TRUE(TarqGetDoubleAttribute(lib, kAverageObjective, index(lib, kAverageObjective, "grand_total"), value));
    return value;
  }
  // A result series of one object, one value per step.
  static std::vector<double> series(TarqSystem* lib, const char* type, const char* name, const char* attribute) {
    const int object = TarqGetObjectIndex(lib, type, name);
    const int a = index(lib, object, attribute);
    // Room for a 17-digit time like kStart and its terminator.
    char start[18];
    int points = 0;
    int scenarios = 0;
    // A failed query or a series without points gives an empty vector, so callers check the size
    // before they index or compare.
    if (!TarqGetTxyAttributeDimensions(lib, object, a, start, points, scenarios) || points <= 0) return {};
    std::vector<int> times(static_cast<std::size_t>(points));
    std::vector<std::vector<double>> values(static_cast<std::size_t>(scenarios),
                                            std::vector<double>(static_cast<std::size_t>(points)));
    // The library writes through these pointers into the rows of values, which must not be resized
    // from here on.
    std::vector<double*> rows;
    for (auto& row : values) rows.push_back(row.data());
    EXPECT_TRUE(TarqGetTxyAttribute(lib, object, a, points, scenarios, times.data(), rows.data()));
    return values.front();
  }
  static bool run_failed(TarqSystem* lib) { return TarqGetMessageCallCount(lib, 1420) > 0; }
  static std::vector<std::string> printed(TarqSystem* lib, int number) {
    int count = 0;
    int size = 0;
    // A first call without buffers only asks for the number of texts and the size each one needs;
    // the second call fills them.
    TarqGetPrintedMessagesForCode(lib, number, nullptr, count, size);
    std::vector<std::vector<char>> buffers(static_cast<std::size_t>(count), std::vector<char>(static_cast<std::size_t>(size)));
    std::vector<char*> texts;
    for (auto& b : buffers) texts.push_back(b.data());
    if (count > 0) {
      EXPECT_TRUE(TarqGetPrintedMessagesForCode(lib, number, texts.data(), count, size));
    }
    // Each text is copied into a string up to its terminator, before the buffers go out of scope.
    return {texts.begin(), texts.end()};
  }

  std::vector<TarqSystem*> handles;
};

TEST_F(Consumer, BuildsTheExampleByCallsAndGetsTheFiguresOfItsFile) {
  TarqSystem* built = example_from_calls();
  TarqSystem* read = example_from_file();
  run(built);
  run(read);
  ASSERT_FALSE(run_failed(built));
  // The tolerance is relative: an objective of -200000 may differ by 0.2.
  EXPECT_NEAR(objective(built), objective(read), 1e-6 * std::abs(objective(read)));
  EXPECT_LT(objective(built), 0.0);  // the water sold is worth more than the water kept
  const std::vector<double> production = series(built, "plant", "Plant", "production");
  const std::vector<double> expected = series(read, "plant", "Plant", "production");
  // Must stop the test on a mismatch, as the loop below indexes expected by the positions of
  // production.
  ASSERT_EQ(production.size(), expected.size());
  // Sized by its dimensions, the series comes whole: one value per step.
  ASSERT_EQ(production.size(), static_cast<std::size_t>(kSteps));
  for (std::size_t t = 0; t < production.size(); ++t) EXPECT_NEAR(production[t], expected[t], 1e-4) << t;
  // The storage holds the start and the end of every step.
  EXPECT_EQ(series(built, "reservoir", "Lake", "storage").size(), static_cast<std::size_t>(kSteps + 1));
}

// "sim_mode" 1 builds the program of the first iteration and stops; 2 then
// solves it, as one normal iteration would have.
TEST_F(Consumer, BuildOnlyThenSolveOnlyGivesANormalRunsObjective) {
  TarqSystem* normal = example_from_file();
  ASSERT_TRUE(TarqExecuteCommand(normal, "start sim 1"));
  // Both halves have to run on this one handle, because the second run solves the program that the
  // first one left there.
  TarqSystem* split = example_from_file();
  const int mode = index(split, kLpModel, "sim_mode");
  ASSERT_TRUE(TarqSetIntAttribute(split, kLpModel, mode, 1));
  ASSERT_TRUE(TarqExecuteCommand(split, "start sim 1"));
  ASSERT_TRUE(TarqSetIntAttribute(split, kLpModel, mode, 2));
  ASSERT_TRUE(TarqExecuteCommand(split, "start sim 1"));
  ASSERT_FALSE(run_failed(split));
  EXPECT_NEAR(objective(split), objective(normal), 1e-6 * std::abs(objective(normal)));
}

// A plant schedule of 200 MW, beyond the generators' 70 MW, with schedule
// penalties off: the run fails, the plan of the run before stays as it was,
// and every further "start sim" is refused.
TEST_F(Consumer, AFailedRunKeepsTheEarlierPlanAndRefusesFurtherRuns) {
  TarqSystem* lib = example_from_file();
  ASSERT_TRUE(TarqExecuteCommand(lib, "start sim 1"));
  // Also shows that message 1420 has not been counted yet, so the count found after the next run
  // comes from that run.
  ASSERT_FALSE(run_failed(lib));
  const std::vector<double> before = series(lib, "plant", "Plant", "production");
  // Without this, two failed reads would compare as equal empty series further down and the test
  // would prove nothing.
  ASSERT_FALSE(before.empty());

  const int settings = TarqGetObjectIndex(lib, "global_settings", "global_settings");
  ASSERT_TRUE(TarqSetIntAttribute(lib, settings, index(lib, settings, "plant_schedule_penalty_flag"), 0));
  const int plant = TarqGetObjectIndex(lib, "plant", "Plant");
  // Only step 5 gets a number. The NaN at step 6 matters as well, since a value holds until the
  // next point and 200 would otherwise last to the end.
  std::vector<double> schedule(kSteps, std::nan(""));
  schedule[5] = 200.0;
  set_series(lib, plant, "production_schedule", schedule);
  // The return value is left unchecked here; the failure is read from message 1420 instead.
  TarqExecuteCommand(lib, "start sim 1");
  EXPECT_TRUE(run_failed(lib));
  // Compared exactly, without a tolerance: the old plan must be left untouched, not computed again
  // to nearly the same figures.
  EXPECT_EQ(series(lib, "plant", "Plant", "production"), before);

  EXPECT_FALSE(TarqExecuteCommand(lib, "start sim 1"));
  // The whole list is compared, so the refusal must have been printed exactly once, line break
  // included.
  EXPECT_EQ(printed(lib, 3535), std::vector<std::string>{"Aborting start_sim command due to previous errors\n"});
}

}  // namespace
