// The required-attribute check before a run.
#include <gtest/gtest.h>

#include <limits>

#include "api/required_attributes.h"
#include "tests/api/attribute_fixture.h"

namespace {

class RequiredAttributes : public AttributeTest {
 protected:
  void SetUp() override {
    // The indices are looked up once per test, each with the shape the test expects of the
    // attribute.
    penstock = attribute("generator", "penstock", shapes::kPenstock);
    p_max = attribute("generator", "p_max", shapes::kPMax);
    p_nom = attribute("generator", "p_nom", shapes::kPNom);
    curves = attribute("generator", "turb_eff_curves", shapes::kTurbEffCurves);
    type = attribute("generator", "type", shapes::kGeneratorType);
  }

  // Gives the generator every required attribute but penstock.
  void describe(int generator) {
    // A failing ASSERT only leaves this helper, not the calling test, which would go on with a
    // partly described generator.
    ASSERT_TRUE(TarqSetDoubleAttribute(lib, generator, p_max, 100.0));
    ASSERT_TRUE(TarqSetDoubleAttribute(lib, generator, p_nom, 90.0));
    // One curve at reference 100 with two points: n holds the point count per curve, while xs and
    // ys hold one pointer per curve.
    const double ref[] = {100.0};
    const int n[] = {2};
    const double x[] = {10.0, 20.0}, y[] = {90.0, 92.0};
    const double* xs[] = {x};
    const double* ys[] = {y};
    ASSERT_TRUE(TarqSetXyArrayAttribute(lib, generator, curves, 1, ref, n, xs, ys));
  }

  // Messages about generators only: other object types of a full catalogue
  // have required attributes of their own.
  std::vector<std::string> generator_messages() {
    std::vector<std::string> texts;
    // The prefix includes the object type, so messages about reservoirs, plants and the like drop
    // out while the order of the rest is kept.
    for (const std::string& text : printed(1239)) {
      if (text.starts_with("Object generator")) texts.push_back(text);
    }
    return texts;
  }

  int penstock = 0, p_max = 0, p_nom = 0, curves = 0, type = 0;
};

// There is one message per object, in the order the objects were added, and it lists all the
// missing names together. A result of 0 means that something is missing.
TEST_F(RequiredAttributes, ObjectsMissingAttributesAreReportedInOrder) {
  add("generator", "G");
  add("generator", "H");
  EXPECT_EQ(TARQ_check_required_attributes(lib), 0);
  EXPECT_EQ(generator_messages(),
            (std::vector<std::string>{
                "Object generator named G needs to define attribute(s): penstock, p_max, p_nom, turb_eff_curves\n",
                "Object generator named H needs to define attribute(s): penstock, p_max, p_nom, turb_eff_curves\n"}));
}

TEST_F(RequiredAttributes, PeltonGeneratorsNeedOnlyThePenstock) {
  const int generator = add("generator", "G");
  // Both the online flag and the type value are set before the check. With them, p_max, p_nom and
  // turb_eff_curves are no longer demanded, although none of the three was given.
  lib->online_optimization = true;
  ASSERT_TRUE(TarqSetIntAttribute(lib, generator, type, 8));
  EXPECT_EQ(TARQ_check_required_attributes(lib), 0);
  EXPECT_EQ(generator_messages(),
            std::vector<std::string>{"Object generator named G needs to define attribute(s): penstock\n"});
}

TEST_F(RequiredAttributes, EveryTypeNamesItsRequiredAttributesInRegistryOrder) {
  struct Row {
    const char* type;
    const char* missing;
  };
  // The reserve capabilities are left out: the factory names their reserve
  // type "not_set", which is not the empty default.
  // clang-format off
  const std::vector<Row> rows = {
      {"reservoir",                      "max_vol, lrl, hrl, vol_head"},
      {"plant",                          "main_loss, penstock_loss"},
      {"generator",                      "penstock, p_max, p_nom, turb_eff_curves"},
      {"needle_combination",             "p_max, p_nom, turb_eff_curves"},
      {"pump",                           "penstock, p_max, p_nom, turb_eff_curves"},
      {"cut_group",                      "rhs"},
      {"inflow_series",                  "cut_coeffs"},
      {"tunnel",                         "start_height, end_height, loss_factor"},
      {"river",                          "upstream_elevation"},
      {"battery",                        "max_charge_power, max_discharge_power, max_energy"},
      {"wind",                           "power_forecast"},
      {"solar",                          "power_forecast"},
      {"contract",                       "trade_curve"},
  };
  // clang-format on
  std::vector<std::string> expected;
  // Objects are added and their messages expected in the same loop, so the order of the rows is
  // also the order of the report. A negative index means the type could not be added, and the
  // assertion then stops before later rows blur the cause.
  for (const Row& row : rows) {
    ASSERT_GE(add(row.type, "X"), 0) << row.type;
    expected.push_back(fmt::format("Object {} named X needs to define attribute(s): {}\n", row.type, row.missing));
  }
  add("market", "M");  // a type without required attributes is not reported
  EXPECT_EQ(TARQ_check_required_attributes(lib), 0);
  // All messages are compared here, not just those about generators, so an extra one for the
  // market would fail the test.
  EXPECT_EQ(printed(1239), expected);
}

// A level below a datum, or a tunnel ending at the datum, is given as 0,
// which is also the attributes' empty default: given, it is not missing.
TEST_F(RequiredAttributes, RequiredValuesGivenAsZeroAreNotMissing) {
  const int reservoir = add("reservoir", "R");
  const int tunnel = add("tunnel", "T");
  // The attribute index is looked up by type and name on each call, since the fixture keeps only
  // generator indices. The lambda returns nothing, as ASSERT requires.
  const auto set = [&](int object, const char* type, const char* name, double value) {
    ASSERT_TRUE(TarqSetDoubleAttribute(lib, object, TarqGetAttributeIndex(lib, type, name), value)) << name;
  };
  set(reservoir, "reservoir", "max_vol", 1000.0);
  set(reservoir, "reservoir", "lrl", -10.0);
  set(reservoir, "reservoir", "hrl", 0.0);
  set(tunnel, "tunnel", "start_height", 0.0);
  set(tunnel, "tunnel", "end_height", 0.0);
  set(tunnel, "tunnel", "loss_factor", 0.001);
  // The reservoir lacks only vol_head, and hrl at 0 must not join it. The tunnel has all three of
  // its attributes, two of them 0, so it must give no message at all.
  TARQ_check_required_attributes(lib);
  EXPECT_EQ(printed(1239), (std::vector<std::string>{
                               "Object reservoir named R needs to define attribute(s): vol_head\n",
                           }));
}

// Setting a NaN succeeds, but the check treats it as a value not given. The generator is otherwise
// complete, so p_nom is the only name that may appear.
TEST_F(RequiredAttributes, NotGivenDoublesAreMissing) {
  const int generator = add("generator", "G");
  describe(generator);
  ASSERT_TRUE(TarqSetIntAttribute(lib, generator, penstock, 1));
  ASSERT_TRUE(TarqSetDoubleAttribute(lib, generator, p_nom, std::numeric_limits<double>::quiet_NaN()));
  TARQ_check_required_attributes(lib);
  EXPECT_EQ(generator_messages(),
            std::vector<std::string>{"Object generator named G needs to define attribute(s): p_nom\n"});
  ASSERT_TRUE(TarqSetDoubleAttribute(lib, generator, p_nom, 90.0));
  // Messages pile up over the test, and the one from the first check is still there. Comparing the
  // count before and after shows that the second check added none, where expecting an empty list
  // would fail.
  const size_t before = printed(1239).size();
  EXPECT_EQ(TARQ_check_required_attributes(lib), 1);  // nothing is missing any more
  EXPECT_EQ(printed(1239).size(), before);
}

}  // namespace
