// The variants of the bad-values sweep: each changes one value of one
// attribute, the same one again from the same seed, and the kinds of fault
// all come up.
#include "tests/sweeps/bad_value_variants.h"

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <set>
#include <string>
#include <vector>

#include "tests/sweeps/example_models.h"

namespace {

std::string one_plant_yaml() {
  return sweeps::sweep_model_from_file(std::string(TARQ_EXAMPLES_DIR) + "/one_plant.yaml").yaml;
}

std::string dumped(const YAML::Node& node) {
  YAML::Emitter out;
  out << node;
  return out.c_str();
}

// "type object attribute" of every attribute whose value differs.
std::vector<std::string> changed_attributes(const std::string& before, const std::string& after) {
  const YAML::Node a = YAML::Load(before)["model"];
  const YAML::Node b = YAML::Load(after)["model"];
  std::vector<std::string> changed;
  for (const auto& type : a) {
    for (const auto& object : type.second) {
      for (const auto& attribute : object.second) {
        const std::string type_name = type.first.as<std::string>();
        const std::string object_name = object.first.as<std::string>();
        const std::string name = attribute.first.as<std::string>();
        if (dumped(attribute.second) != dumped(b[type_name][object_name][name])) {
          changed.push_back(type_name + " " + object_name + " " + name);
        }
      }
    }
  }
  return changed;
}

TEST(BadValueVariants, EachChangesOneAttributeAtTheNamedPlace) {
  const std::string yaml = one_plant_yaml();
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    for (const sweeps::BadValueVariant& variant : sweeps::bad_value_variants(yaml, seed, 3)) {
      SCOPED_TRACE(variant.where + ": " + sweeps::bad_value_name(variant.kind) + " -> " + variant.bad);
      const std::vector<std::string> changed = changed_attributes(yaml, variant.yaml);
      ASSERT_EQ(changed.size(), 1u);
      EXPECT_EQ(variant.where.rfind(changed.front(), 0), 0u);
      EXPECT_NE(variant.bad, variant.original);
    }
  }
}

TEST(BadValueVariants, TheSameSeedMakesTheSameVariants) {
  const std::string yaml = one_plant_yaml();
  const auto first = sweeps::bad_value_variants(yaml, 17, 3);
  const auto again = sweeps::bad_value_variants(yaml, 17, 3);
  ASSERT_EQ(first.size(), 3u);
  ASSERT_EQ(again.size(), 3u);
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].where, again[i].where);
    EXPECT_EQ(first[i].bad, again[i].bad);
    EXPECT_EQ(first[i].yaml, again[i].yaml);
  }
}

TEST(BadValueVariants, EveryKindOfFaultComesUp) {
  const std::string yaml = one_plant_yaml();
  std::set<sweeps::BadValue> kinds;
  for (std::uint64_t seed = 1; seed <= 100; ++seed) {
    for (const auto& variant : sweeps::bad_value_variants(yaml, seed, 3)) kinds.insert(variant.kind);
  }
  EXPECT_EQ(kinds.size(), 6u);
}

TEST(BadValueVariants, AModelWithoutAttributeValuesHasNone) {
  EXPECT_TRUE(sweeps::bad_value_variants("time: {timeunit: hour}\n", 1, 3).empty());
}

}  // namespace
