// Fixture of the solver layer tests: an open environment and one problem.
#pragma once

#include <gtest/gtest.h>

#include "plugins/cplex/layer/cpx_layer.h"
#include "tests/plugins/small_lp.h"

namespace tarq_test {

class LayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    int status = -1;
    env = CPXopenCPLEX(&status);
    ASSERT_EQ(status, 0);
    ASSERT_NE(env, nullptr);
    lp = CPXcreateprob(env, &status, "Hydro system");
    ASSERT_EQ(status, 0);
    ASSERT_NE(lp, nullptr);
  }
  void TearDown() override {
    CPXfreeprob(env, &lp);
    CPXcloseCPLEX(&env);
  }
  void load(const SmallLp& p) { ASSERT_EQ(copy_into(env, lp, p), 0); }

  CPXENVptr env = nullptr;
  CPXLPptr lp = nullptr;
};

}  // namespace tarq_test
