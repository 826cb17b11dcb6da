// Global settings: the table of members (order, registration, defaults) and
// the per-reservoir penalty vectors.
#include "core/settings/global_settings.h"

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "records/reservoir/reservoir.h"

namespace {

// Checks the settings table against the settings structure through the pointer to member that each
// row holds as a variant. Visiting that variant gives a member's byte offset here, which shows
// that rows and declarations share one order, and its value in a later test, which is compared
// with the default in the row. The reservoir tests work on a whole system, because the length of a
// penalty vector depends on the reservoirs filed there. The last test fixes absolute offsets, so
// inserting, moving or retyping a member can fail it even when the table is updated to match.
std::ptrdiff_t offset_of(const tarq_global_settings& settings, const GlobalSettingField& field) {
  return std::visit(
      [&](auto member) {
        // The casts to const char* make the subtraction count bytes, whatever the type of the
        // member.
        return reinterpret_cast<const char*>(&(settings.*member)) - reinterpret_cast<const char*>(&settings);
      },
      field.member);
}

TEST(GlobalSettings, TableFollowsTheDeclarationOrder) {
  const tarq_global_settings settings;
  const auto fields = TARQ_global_setting_fields();
  // The order check below would still pass with a row missing, so the number of rows is checked as
  // well.
  ASSERT_EQ(fields.size(), 221u);
  EXPECT_EQ(fields.front().name, "id");
  EXPECT_EQ(fields.back().name, "check_lp");
  for (std::size_t i = 1; i < fields.size(); ++i) {
    // Strictly less, so a row entered twice fails as well as two rows swapped.
    EXPECT_LT(offset_of(settings, fields[i - 1]), offset_of(settings, fields[i])) << fields[i].name;
  }
}

TEST(GlobalSettings, RegisteredMembersByType) {
  // Keyed by the position of the member's type in the variant, so reordering the variant's
  // alternatives would change the keys checked below.
  std::map<std::size_t, int> registered_by_type;  // variant index -> count
  int not_registered = 0;
  for (const GlobalSettingField& field : TARQ_global_setting_fields()) {
    if (field.access == SettingAccess::kNotRegistered) {
      ++not_registered;
    } else {
      ++registered_by_type[field.member.index()];
    }
  }
  // The counts cover the whole table: 11 + 103 + 93 + 12 + 2 = 221. A new row therefore changes
  // one of them as well as the total in the test above.
  EXPECT_EQ(not_registered, 11);
  EXPECT_EQ(registered_by_type[0], 103);  // int
  EXPECT_EQ(registered_by_type[1], 93);   // double
  EXPECT_EQ(registered_by_type[2], 12);   // string
  EXPECT_EQ(registered_by_type[5], 2);    // XY
  // Uses count because operator[] would insert the missing key with a zero.
  EXPECT_EQ(registered_by_type.count(3), 0u);
  EXPECT_EQ(TARQ_find_global_setting("bp_ref_mc_from_market")->access, SettingAccess::kOutput);
  EXPECT_EQ(TARQ_find_global_setting("max_iter")->access, SettingAccess::kInternal);
  // An unknown name gives null, so a caller must check before dereferencing; the two lookups above
  // rely on names known to be in the table.
  EXPECT_EQ(TARQ_find_global_setting("no_such_setting"), nullptr);
}

TEST(GlobalSettings, DefaultsOfANewSystem) {
  const tarq_sys sys(nullptr);
  const tarq_global_settings& s = *sys.settings;
  EXPECT_EQ(s.timelimit, 900);
  EXPECT_EQ(s.mipgap_rel, -1);
  EXPECT_EQ(s.mipgap_abs, -1);
  // Exact comparison of doubles works here because nothing is calculated: the same literal
  // converts to the same value on both sides.
  EXPECT_EQ(s.inteps, 0.00001);
  EXPECT_EQ(s.gravity, 9.81);
  EXPECT_EQ(s.solver_algorithm, "DUAL");
  EXPECT_EQ(s.solver_log_name, "cplex.log");
  EXPECT_EQ(s.tarq_log_name, "tarq.log");
  EXPECT_EQ(s.tarq_yaml_log_name, "tarq_yaml.yaml");
  EXPECT_EQ(s.minimal_infeasible_problem_file, "minimal_infeasible_problem.lp");
  EXPECT_EQ(s.time_delay_unit, "TIME_STEP_LENGTH");
  EXPECT_EQ(s.extra_file_name, "extra_data.ascii");
  EXPECT_EQ(s.plant_max_prod_reserve_strategy, "OFF");
  EXPECT_EQ(s.full_iter, 1000);
  EXPECT_EQ(s.max_iter, 1);
  EXPECT_EQ(s.nodelog, 100);
  EXPECT_EQ(s.rsv_penalty_cost, 10000000);
  EXPECT_EQ(s.overflow_cost_time_factor, -0.000001);
  EXPECT_EQ(s.common_decision_penalty, 1e10);
  EXPECT_EQ(s.mip_progress, 1e40);
  EXPECT_EQ(s.tune_epsilon, 1e40);
  EXPECT_EQ(s.use_armadillo_solver, 1);
  for (double cost : {s.fcr_n_ramping_cost, s.fcr_d_ramping_cost, s.frr_ramping_cost, s.rr_ramping_cost}) {
    EXPECT_EQ(cost, 1e40);
  }
  // These start at -1, which is neither 0 nor 1. Code that tests such a flag simply as true or
  // false would take the default for true.
  for (int flag : {s.plant_min_q_penalty_flag, s.plant_max_p_penalty_flag, s.gate_max_q_penalty_flag,
                   s.universal_mip, s.universal_overflow_mip, s.universal_river_mip, s.linear_startup,
                   s.universal_affinity_flag, s.universal_strict_pq_uploading}) {
    EXPECT_EQ(flag, -1);
  }
  // The penalty vectors start empty and not sized to the reservoirs; they are filled when a
  // penalty is set.
  EXPECT_TRUE(s.rsv_ind_penalty.empty());
  EXPECT_TRUE(s.rsv_end_penalty_up.empty());
  EXPECT_TRUE(s.rsv_end_penalty_down.empty());
  EXPECT_EQ(s.time_resolution, nullptr);
  EXPECT_EQ(s.cplex_int_params, nullptr);
  EXPECT_TRUE(s.start_time.empty());
  EXPECT_TRUE(s.model_file_name.empty());
}

TEST(GlobalSettings, EveryMemberTakesTheDefaultOfItsRow) {
  const tarq_global_settings settings;
  for (const GlobalSettingField& field : TARQ_global_setting_fields()) {
    std::visit(
        [&](auto member) {
          // Bound as a const reference, so decay_t is needed below to get the bare type; without
          // it no is_same test would match and nothing would be compared.
          const auto& value = settings.*member;
          using Value = std::decay_t<decltype(value)>;
          // The branches are chosen at compile time, since field.number cannot be compared with a
          // member of every type. Members that are neither int, double nor string are passed over
          // here without a check.
          if constexpr (std::is_same_v<Value, int> || std::is_same_v<Value, double>) {
            // The row keeps int and double defaults in the same field, so the number is converted
            // to the member's type before comparing.
            EXPECT_EQ(value, static_cast<Value>(field.number)) << field.name;
          } else if constexpr (std::is_same_v<Value, std::string>) {
            EXPECT_EQ(value, field.text) << field.name;
          }
        },
        field.member);
  }
}

// Gives the tests a system to which reservoirs are added by name. Penalties are then addressed by
// reservoir index from 0, so the number added decides which indexes are valid.
class ReservoirPenaltiesTest : public ::testing::Test {
 protected:
  void add_reservoir(const std::string& name) {
    TARQ_file_object_record(&sys, HKW_RESERVOIR, name, new tarq_reservoir(name));
  }
  // GoogleTest builds a new fixture object for each test, so every test starts without reservoirs
  // and with empty penalty vectors.
  tarq_sys sys{nullptr};
};

TEST_F(ReservoirPenaltiesTest, OneValueAmongThreeReservoirs) {
  for (const char* name : {"a", "b", "c"}) add_reservoir(name);
  EXPECT_EQ(TARQ_reservoir_penalty(&sys, ReservoirPenalty::kIndividual, 1), 1e40);
  // Reading a penalty does not fill the vector: with nothing set, a single value reads as 1e40 and
  // the list of values stays empty.
  EXPECT_TRUE(TARQ_reservoir_penalty_values(&sys, ReservoirPenalty::kIndividual).empty());
  // The first write sizes the vector to all three reservoirs and fills the others with 1e40, so
  // setting index 1 gives {1e40, 250, 1e40}.
  ASSERT_TRUE(TARQ_set_reservoir_penalty(&sys, ReservoirPenalty::kIndividual, 1, 250.0));
  EXPECT_EQ(sys.settings->rsv_ind_penalty, (std::vector<double>{1e40, 250.0, 1e40}));
  EXPECT_TRUE(sys.settings->rsv_end_penalty_up.empty());  // the other vectors stay empty
}

TEST_F(ReservoirPenaltiesTest, ReservoirsAddedLaterAreReachedSafely) {
  add_reservoir("a");
  // Set while there is one reservoir, so the vector has length 1 when two more are added.
  ASSERT_TRUE(TARQ_set_reservoir_penalty(&sys, ReservoirPenalty::kEndUp, 0, 5.0));
  add_reservoir("b");
  add_reservoir("c");
  // Reading past the values set answers "not given"; writing grows the vector.
  EXPECT_EQ(TARQ_reservoir_penalty(&sys, ReservoirPenalty::kEndUp, 2), 1e40);
  // Once a value is set, the list is as long as the current number of reservoirs: 5.0 is followed
  // by two 1e40 for b and c.
  EXPECT_EQ(TARQ_reservoir_penalty_values(&sys, ReservoirPenalty::kEndUp), (std::vector<double>{5.0, 1e40, 1e40}));
  ASSERT_TRUE(TARQ_set_reservoir_penalty(&sys, ReservoirPenalty::kEndUp, 2, 7.0));
  // Growing keeps the 5.0 set earlier and puts 1e40 in the gap at index 1.
  EXPECT_EQ(sys.settings->rsv_end_penalty_up, (std::vector<double>{5.0, 1e40, 7.0}));
}

TEST_F(ReservoirPenaltiesTest, IndexesOutsideTheReservoirsAreRefused) {
  add_reservoir("a");
  // With one reservoir only index 0 is valid, so 1 and -1 are the nearest refused values.
  EXPECT_FALSE(TARQ_set_reservoir_penalty(&sys, ReservoirPenalty::kEndDown, 1, 1.0));
  EXPECT_FALSE(TARQ_set_reservoir_penalty(&sys, ReservoirPenalty::kEndDown, -1, 1.0));
  // The refusal comes before any resizing, so a bad index leaves the vector empty.
  EXPECT_TRUE(sys.settings->rsv_end_penalty_down.empty());
  EXPECT_EQ(TARQ_reservoir_penalty(&sys, ReservoirPenalty::kEndDown, -1), 1e40);
  // Unlike setting one value, filling needs no index: it gives the single reservoir the value
  // 1e40.
  EXPECT_EQ(TARQ_fill_reservoir_penalties(&sys, ReservoirPenalty::kEndDown), 1);
  EXPECT_EQ(sys.settings->rsv_end_penalty_down, (std::vector<double>{1e40}));
}

}  // namespace

namespace {

// The members the solver plug-in reads and writes, at their offsets in the
// reference layout (64-bit, libstdc++): a member moved or mistyped anywhere
// before them shifts them.
TEST(GlobalSettings, PluginMembersAtTheReferenceOffsets) {
  const tarq_global_settings s;
  const auto at = [&](const auto& member) {
    return reinterpret_cast<const char*>(&member) - reinterpret_cast<const char*>(&s);
  };
  // clang-format off
  const std::vector<std::pair<std::ptrdiff_t, std::ptrdiff_t>> offsets{
      {at(s.max_iter),                          52},
      {at(s.full_iter),                         56},
      {at(s.finished),                          60},
      {at(s.plant_code),                        72},
      {at(s.use_heuristic_basis),               92},
      {at(s.nodelog),                          156},
      {at(s.cont_if_feas),                     160},
      {at(s.solver_algorithm),                 400},
      {at(s.solver_log_name),                  432},
      {at(s.minimal_infeasible_problem_file),  528},
      {at(s.model_file_name),                  568},
      {at(s.timelimit),                        600},
      {at(s.mipgap_rel),                       608},
      {at(s.mipgap_abs),                       616},
      {at(s.inteps),                           640},
      {at(s.input_basis_name),                 656},
      {at(s.output_basis_name),                688},
      {at(s.max_num_threads),                 1172},
      {at(s.parallelmode),                    1176},
      {at(s.scalecount),                      1184},
      {at(s.solve_again),                     1188},
      {at(s.get_duals_from_mip),              1404},
      {at(s.min_lp_info),                     1420},
      {at(s.cplex_int_params),                1864},
      {at(s.cplex_double_params),             1872},
  };
  // clang-format on
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    if (i > 0) {
      // This check runs on every platform, since members keep their declaration order even where
      // sizes differ. It needs the rows above to be listed in that order.
      EXPECT_LT(offsets[i - 1].first, offsets[i].first) << "row " << i;
    }
#if defined(__x86_64__) && defined(__GLIBCXX__)
    // Exact offsets depend on the sizes of the library types, hence the condition. For example,
    // solver_log_name at 432 follows solver_algorithm at 400 by the 32 bytes of one std::string in
    // this layout.
    EXPECT_EQ(offsets[i].first, offsets[i].second) << "row " << i;
#endif
  }
}

}  // namespace
