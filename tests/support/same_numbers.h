// Two YAML documents of results compared number by number: maps key by key,
// lists element by element, and the numbers of a scalar (a text of numbers
// when a series differs per scenario) within a relative 1e-6; words that are
// no numbers must be equal.
#pragma once

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

namespace tarq_test {

inline void expect_same_numbers(const YAML::Node& a, const YAML::Node& b, const std::string& path) {
  ASSERT_EQ(a.Type(), b.Type()) << path;
  if (a.IsMap()) {
    ASSERT_EQ(a.size(), b.size()) << path;
    for (const auto& entry : a) {
      const std::string key = entry.first.Scalar();
      ASSERT_TRUE(b[key]) << path << "/" << key;
      expect_same_numbers(entry.second, b[key], path + "/" + key);
    }
  } else if (a.IsSequence()) {
    ASSERT_EQ(a.size(), b.size()) << path;
    for (std::size_t i = 0; i < a.size(); ++i) expect_same_numbers(a[i], b[i], path + "/" + std::to_string(i));
  } else if (a.IsScalar()) {
    std::istringstream left(a.Scalar());
    std::istringstream right(b.Scalar());
    std::string x;
    std::string y;
    while (left >> x) {
      ASSERT_TRUE(right >> y) << path;
      char* end_x = nullptr;
      char* end_y = nullptr;
      const double u = std::strtod(x.c_str(), &end_x);
      const double v = std::strtod(y.c_str(), &end_y);
      if (*end_x != '\0' || *end_y != '\0' || std::isnan(u)) {
        EXPECT_EQ(x, y) << path;
      } else {
        EXPECT_NEAR(u, v, 1e-6 * std::max(1.0, std::abs(u))) << path;
      }
    }
    EXPECT_FALSE(right >> y) << path;
  }
}

}  // namespace tarq_test
