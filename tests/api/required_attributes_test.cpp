// The required-attribute check before a run.
#include <gtest/gtest.h>

#include <limits>

#include "api/required_attributes.h"
#include "tests/api/attribute_fixture.h"

namespace {

class RequiredAttributes : public AttributeTest {
 protected:
  void SetUp() override {
    penstock = attribute("generator", "penstock", shapes::kPenstock);
    p_max = attribute("generator", "p_max", shapes::kPMax);
    p_nom = attribute("generator", "p_nom", shapes::kPNom);
    curves = attribute("generator", "turb_eff_curves", shapes::kTurbEffCurves);
    type = attribute("generator", "type", shapes::kGeneratorType);
  }

  // Gives the generator every required attribute but penstock.
  void describe(int generator) {
    ASSERT_TRUE(TarqSetDoubleAttribute(lib, generator, p_max, 100.0));
    ASSERT_TRUE(TarqSetDoubleAttribute(lib, generator, p_nom, 90.0));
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
    for (const std::string& text : printed(1239)) {
      if (text.starts_with("Object generator")) texts.push_back(text);
    }
    return texts;
  }

  int penstock = 0, p_max = 0, p_nom = 0, curves = 0, type = 0;
};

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
  lib->online_optimization = true;
  ASSERT_TRUE(TarqSetIntAttribute(lib, generator, type, 8));
  EXPECT_EQ(TARQ_check_required_attributes(lib), 0);
  EXPECT_EQ(generator_messages(),
            std::vector<std::string>{"Object generator named G needs to define attribute(s): penstock\n"});
}

TEST_F(RequiredAttributes, NotGivenDoublesAreMissing) {
  const int generator = add("generator", "G");
  describe(generator);
  ASSERT_TRUE(TarqSetIntAttribute(lib, generator, penstock, 1));
  ASSERT_TRUE(TarqSetDoubleAttribute(lib, generator, p_nom, std::numeric_limits<double>::quiet_NaN()));
  TARQ_check_required_attributes(lib);
  EXPECT_EQ(generator_messages(),
            std::vector<std::string>{"Object generator named G needs to define attribute(s): p_nom\n"});
  ASSERT_TRUE(TarqSetDoubleAttribute(lib, generator, p_nom, 90.0));
  const size_t before = generator_messages().size();
  TARQ_check_required_attributes(lib);
  EXPECT_EQ(generator_messages().size(), before);
}

}  // namespace
