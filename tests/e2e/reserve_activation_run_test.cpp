// A run builds the activation terms of a plant that delivers reserve with an
// activation time: the one-plant example with 8 MW of FCR_N up scheduled on
// its larger unit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "include/tarq_lib_interface.h"
#include "lp/lp_kind_names.h"
#include "lp/lp_matrix.h"
#include "tests/e2e/example_run.h"

namespace {

class ReserveActivationRun : public e2e::ExampleRun {
 protected:
  // Plant_G2 holds 8 MW of FCR_N up at every step, half of which is
  // expected to be activated; the plant's activation time of that type is
  // `hours` (below 0: the global setting, which is 0).
  void load_with_reserve(double hours) {
    load_path(std::string(TARQ_EXAMPLES_DIR) + "/one_plant.yaml");
    ASSERT_TRUE(command("set reserve_activation_factor 0.5 /fcr_n /up"));
    const int generator = TarqGetObjectIndex(lib, "generator", "Plant_G2");
    set_flagged(generator, "fcr_n_up_schedule", 8.0);
    set_flagged(generator, "fcr_n_up_schedule_flag", 1.0);
    const int plant = TarqGetObjectIndex(lib, "plant", "Plant");
    ASSERT_TRUE(TarqSetDoubleAttribute(lib, plant, TarqGetAttributeIndex(lib, "plant", "fcr_n_up_activation_time"),
                                       hours));
  }
  void set_flagged(int object, const char* attribute, double value) {
    const int t[] = {0};
    const double row[] = {value};
    const double* y[] = {row};
    ASSERT_TRUE(TarqSetTxyAttribute(lib, object, TarqGetAttributeIndex(lib, "generator", attribute),
                                    "20240304000000000", 1, 1, t, y))
        << attribute;
  }
  // Columns of the solved program that price activated reserve the
  // reservoirs could not hold: one per activation row.
  long activation_penalties() const {
    const auto& kinds = sys().lp_matrix->column_kinds;
    return std::count(kinds.begin(), kinds.end(), lp_col::kReservePlantActivationPenalty.number);
  }
};

TEST_F(ReserveActivationRun, APlantWithAnActivationTimeGetsItsTermsInTheRun) {
  load_with_reserve(1.0);
  ASSERT_TRUE(command("start sim 1"));
  EXPECT_GT(activation_penalties(), 0);
}

TEST_F(ReserveActivationRun, WithoutAnActivationTimeThereAreNoTerms) {
  load_with_reserve(-1.0);
  ASSERT_TRUE(command("start sim 1"));
  EXPECT_EQ(activation_penalties(), 0);
}

}  // namespace
