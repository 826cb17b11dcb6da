// The variants of the bad-values sweep: each changes one value of one
// attribute, the same one again from the same seed, and the kinds of fault
// all come up.
#include "tests/sweeps/bad_value_variants.h"

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <iterator>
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

// "type object attribute" of every attribute whose value differs, or that
// only one of the two holds.
std::vector<std::string> changed_attributes(const std::string& before, const std::string& after) {
  const YAML::Node a = YAML::Load(before)["model"];
  const YAML::Node b = YAML::Load(after)["model"];
  std::set<std::string> changed;
  const auto compare = [&changed](const YAML::Node& one, const YAML::Node& other) {
    for (const auto& type : one) {
      for (const auto& object : type.second) {
        if (!object.second.IsMap()) continue;
        for (const auto& attribute : object.second) {
          const std::string type_name = type.first.as<std::string>();
          const std::string object_name = object.first.as<std::string>();
          const std::string name = attribute.first.as<std::string>();
          const YAML::Node there = other[type_name] ? other[type_name][object_name] : YAML::Node();
          if (!there || !there[name] || dumped(attribute.second) != dumped(there[name])) {
            changed.insert(type_name + " " + object_name + " " + name);
          }
        }
      }
    }
  };
  compare(a, b);
  compare(b, a);
  return {changed.begin(), changed.end()};
}

TEST(BadValueVariants, EachChangesOneAttributeAtTheNamedPlace) {
  const std::string yaml = one_plant_yaml();
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    for (const sweeps::BadValueVariant& variant : sweeps::bad_value_variants(yaml, seed)) {
      SCOPED_TRACE(variant.where + ": " + sweeps::bad_value_name(variant.kind) + " -> " + variant.bad);
      const std::vector<std::string> changed = changed_attributes(yaml, variant.yaml);
      ASSERT_EQ(changed.size(), 1u);
      EXPECT_EQ(variant.where.rfind(changed.front(), 0), 0u);
      EXPECT_NE(variant.bad, variant.original);
      EXPECT_EQ(variant.outside_range,
                variant.kind == sweeps::BadValue::kOutOfRange || variant.kind == sweeps::BadValue::kHuge);
      // The zero twin of a number outside its range changes the same
      // attribute, with 0 where the bad number stood.
      EXPECT_EQ(variant.zero_yaml.empty(), !variant.outside_range);
      if (variant.zero_yaml.empty()) continue;
      EXPECT_EQ(changed_attributes(variant.yaml, variant.zero_yaml), changed);
      EXPECT_LE(changed_attributes(yaml, variant.zero_yaml).size(), 1u);
    }
  }
}

TEST(BadValueVariants, TheSameSeedMakesTheSameVariants) {
  const std::string yaml = one_plant_yaml();
  const auto first = sweeps::bad_value_variants(yaml, 17);
  const auto again = sweeps::bad_value_variants(yaml, 17);
  ASSERT_EQ(first.size(), again.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].where, again[i].where);
    EXPECT_EQ(first[i].bad, again[i].bad);
    EXPECT_EQ(first[i].yaml, again[i].yaml);
  }
}

// Each seed draws one attribute of every kind of value; over a few seeds
// every kind of fault comes up.
TEST(BadValueVariants, EveryKindOfValueAndOfFaultComesUp) {
  const std::string yaml = one_plant_yaml();
  std::set<sweeps::BadValue> faults;
  for (std::uint64_t seed = 1; seed <= 100; ++seed) {
    std::set<sweeps::ValueKind> kinds;
    for (const auto& variant : sweeps::bad_value_variants(yaml, seed)) {
      kinds.insert(variant.value_kind);
      faults.insert(variant.kind);
    }
    EXPECT_EQ(kinds.size(), std::size(sweeps::kValueKinds)) << "seed " << seed;
  }
  EXPECT_EQ(faults.size(), 6u);
}

// The kinds come from the catalogue's units: a few attributes of each.
TEST(BadValueVariants, TheCatalogueGivesEveryKind) {
  const auto has = [](const char* type, const char* name, sweeps::ValueKind kind) {
    const auto& all = sweeps::kinded_input_attributes();
    return std::any_of(all.begin(), all.end(), [&](const sweeps::KindedAttribute& a) {
      return a.type == type && a.name == name && a.kind == kind;
    });
  };
  EXPECT_TRUE(has("generator", "turb_eff_curves", sweeps::ValueKind::kEfficiency));
  EXPECT_TRUE(has("plant", "main_loss", sweeps::ValueKind::kLoss));
  EXPECT_TRUE(has("reserve_group", "fcr_n_penalty_cost", sweeps::ValueKind::kCost));
  EXPECT_TRUE(has("thermal", "startcost", sweeps::ValueKind::kCost));
  EXPECT_FALSE(has("market", "sale_price", sweeps::ValueKind::kCost));  // a price may be below 0
  EXPECT_TRUE(has("reservoir", "max_vol", sweeps::ValueKind::kVolume));
  EXPECT_TRUE(has("reservoir", "hrl", sweeps::ValueKind::kLevel));
  EXPECT_TRUE(has("reservoir", "inflow", sweeps::ValueKind::kFlow));
  EXPECT_TRUE(has("discharge_group", "max_average_discharge", sweeps::ValueKind::kTime));
  EXPECT_TRUE(has("thermal", "n_segments", sweeps::ValueKind::kCount));
}

TEST(BadValueVariants, AModelWithoutAttributeValuesHasNone) {
  EXPECT_TRUE(sweeps::bad_value_variants("time: {timeunit: hour}\n", 1).empty());
}

}  // namespace
