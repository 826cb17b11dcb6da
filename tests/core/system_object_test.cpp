// The system object: what a new one holds, what it registers with its handle,
// how it is destroyed, and the gravity constant of a thread.
#include "core/tarq_sys.h"

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "api/tarq_lib_system.h"
#include "core/connections/relations.h"
#include "core/settings/simulator_state.h"
#include "core/tarq_core_exception.h"
#include "core/values/gravity.h"
#include "records/lp_model.h"
#include "records/objective.h"
#include "records/scenario.h"

namespace {

// Builds system objects with and without a library handle and checks their starting state, their
// registration, their teardown and how they share the thread's gravity value. The handle keeps its
// entries in the order of registration, which this helper turns into a list of names for
// comparison. A null handle gives a system that stands alone, which is enough for the tests that
// do not look at registration. Several tests use inner blocks to decide when a destructor runs.
std::vector<std::string> registered_names(const tarq_lib_system& handle) {
  std::vector<std::string> names;
  for (const auto& entry : handle.objects) names.push_back(entry->name);
  return names;
}

TEST(SystemObject, NewSystemRegistersItsFiveObjectsInOrder) {
  // Declared before the system so that it is destroyed after it; the system keeps pointers to
  // entries the handle owns.
  tarq_lib_system handle;
  tarq_sys sys(&handle);
  EXPECT_EQ(registered_names(handle),
            (std::vector<std::string>{"S1", "system", "global_settings", "average_objective", "lp_model"}));
  // The scenario S1 is registered before the system itself, so the system's own entry is at index
  // 1 and the settings follow at 2.
  EXPECT_EQ(sys.entry, handle.objects[1].get());
  EXPECT_EQ(sys.settings->entry, handle.objects[2].get());
}

TEST(SystemObject, NewSystemState) {
  tarq_sys sys(nullptr);
  EXPECT_EQ(sys.type_name(), "system");
  EXPECT_EQ(sys.name, "system");
  // Must stop the test on failure, because the next lines read element 0.
  ASSERT_EQ(sys.scenarios.size(), 1u);
  EXPECT_EQ(sys.scenarios[0]->name, "S1");
  EXPECT_EQ(sys.scenarios[0]->scenario_id, 1);
  EXPECT_EQ(sys.n_scenarios, 1);
  EXPECT_EQ(sys.solver_kind, 4);
  EXPECT_TRUE(sys.last_run_ok);
  EXPECT_EQ(sys.model_changed, 1);
  EXPECT_EQ(sys.decimal_comma, 1);
  EXPECT_DOUBLE_EQ(sys.old_market_price_factor, 1.0);
  EXPECT_EQ(sys.delay_steps_usable, 1);
  EXPECT_EQ(sys.delay_steps_unchecked, 1);
  EXPECT_TRUE(sys.energy_values_pending);
  // Checks reserved room, not a count; a vector may reserve more than it was asked for.
  EXPECT_GE(sys.generators.capacity(), 20u);
  ASSERT_NE(sys.lp_problem, nullptr);
  EXPECT_TRUE(sys.lp_problem->problem_name.empty());
  EXPECT_NE(sys.solver_holder, nullptr);
  EXPECT_NE(sys.lp_index, nullptr);
  // The matrix is the one solver record here that a new system does not yet have; the problem, the
  // holder and the index exist from the start.
  EXPECT_EQ(sys.lp_matrix, nullptr);
  ASSERT_NE(sys.lp_model, nullptr);
  EXPECT_EQ(sys.lp_model->name, "lp_model");
  EXPECT_EQ(sys.settings->type_name(), "global_settings");
  EXPECT_EQ(sys.settings->name, "global_settings");
  ASSERT_NE(sys.simulator_state, nullptr);
  EXPECT_DOUBLE_EQ(sys.simulator_state->short_step, 20.0);
  EXPECT_DOUBLE_EQ(sys.simulator_state->internal_step, 20.0);
  EXPECT_EQ(sys.simulator_state->output_resolution, 3600);
  // The inverse of the resolution above: one output per 3600 gives 1/3600.
  EXPECT_DOUBLE_EQ(sys.simulator_state->output_rate, 1.0 / 3600.0);
  EXPECT_EQ(sys.simulator_state->output_count, 0);
  EXPECT_EQ(sys.simulator_state->table_points, 100);
}

TEST(SystemObject, SevenEmptyTablesWithRoomForFifty) {
  tarq_sys sys(nullptr);
  // clang-format off
  const std::vector<std::pair<int, int>> capacity_and_count{
      {TARQ_reservoir_capacity(&sys),    TARQ_get_n_reservoirs(&sys)},
      {TARQ_plant_capacity(&sys),        TARQ_get_n_plants(&sys)},
      {TARQ_gate_capacity(&sys),         TARQ_get_n_gates(&sys)},
      {TARQ_junction_capacity(&sys),     TARQ_get_n_junctions(&sys)},
      {TARQ_junction_gate_capacity(&sys), TARQ_get_n_junction_gates(&sys)},
      {TARQ_creek_intake_capacity(&sys), TARQ_get_n_creek_intakes(&sys)},
      {TARQ_tunnel_capacity(&sys),       sys.object_tables.tunnels.count},
  };
  // clang-format on
  for (std::size_t table = 0; table < capacity_and_count.size(); ++table) {
    // Pairs the room with the number in use: each table starts with 50 places and none taken.
    EXPECT_EQ(capacity_and_count[table].first, 50) << "table " << table;
    EXPECT_EQ(capacity_and_count[table].second, 0) << "table " << table;
  }
}

TEST(SystemObject, AverageObjectiveStartsNotSet) {
  tarq_sys sys(nullptr);
  const TARQ_OBJECTIVE& objective = *sys.average_objective;
  EXPECT_EQ(objective.name, "average_objective");
  EXPECT_EQ(objective.type_name(), "objective");
  EXPECT_EQ(objective.solver_status, "Not set");
  EXPECT_EQ(objective.times_of_wrong_pq_uploading, 0);
  for (double value : {objective.physical_spill_volume, objective.nonphysical_spill_volume, objective.grand_total,
                       objective.total, objective.sum_penalties, objective.minor_penalties, objective.major_penalties,
                       objective.sum_ramping_penalty, objective.rsv_end_value_relative}) {
    // An exact comparison is right here, as these are starting values and not results of a
    // calculation.
    EXPECT_EQ(value, 0.0);
  }
}

// A solver plug-in's close entry that counts its calls.
int close_calls = 0;
// Has the signature of the close entry, so its address can be stored in close_solver. It has no
// state of its own and therefore counts in a variable outside.
int count_close(tarq_sys* /*system*/) {
  ++close_calls;
  return 0;
}

TEST(SystemObject, DestructionCallsTheBoundCloseEntryOnce) {
  // The counter outlives the test, so it is set back in case the tests are repeated in one
  // process.
  close_calls = 0;
  { tarq_sys unbound(nullptr); }
  // A system without a close entry is destroyed without any call.
  EXPECT_EQ(close_calls, 0);
  {
    tarq_sys bound(nullptr);
    // The system dies at the end of this block, and the entry must be called then, exactly once.
    bound.close_solver = count_close;
  }
  EXPECT_EQ(close_calls, 1);
}

TEST(SystemObject, SecondSystemOnOneHandleFailsAndLeavesTheHandleAsItWas) {
  tarq_lib_system handle;
  tarq_sys first(&handle);
  try {
    tarq_sys second(&handle);
    // Reached only if the constructor did not throw; it ends the test at once.
    FAIL() << "a second system on the handle was built";
  } catch (const TarqCoreException& e) {
    // S1 is the first object registered, so the clash shows up there before the second system adds
    // anything else.
    EXPECT_STREQ(e.what(), "Object S1 of type scenario is already added");
  }
  // The failed construction must neither leave entries of its own nor take away those of the first
  // system.
  EXPECT_EQ(registered_names(handle),
            (std::vector<std::string>{"S1", "system", "global_settings", "average_objective", "lp_model"}));
}

TEST(SystemObject, ScenariosAreMadeOnDemand) {
  tarq_lib_system handle;
  tarq_sys sys(&handle);
  // Scenario numbers start at 1; 0 and negative numbers give null and create nothing.
  EXPECT_EQ(TARQ_get_scenario(&sys, 0), nullptr);
  EXPECT_EQ(TARQ_get_scenario(&sys, -3), nullptr);
  EXPECT_EQ(TARQ_get_scenario(&sys, 1), sys.scenarios[0].get());
  tarq_scenario* third = TARQ_get_scenario(&sys, 3);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->name, "S3");
  EXPECT_EQ(third->scenario_id, 3);
  // Asking for 3 makes only S3 and no S2, so the count is 2. A scenario's number is therefore not
  // its place in the list plus one.
  EXPECT_EQ(sys.n_scenarios, 2);
  // A second request finds the existing scenario instead of making another.
  EXPECT_EQ(TARQ_get_scenario(&sys, 3), third);
  EXPECT_EQ(handle.objects.back()->name, "S3");
}

// The constant is the thread's: a value put in force on one thread is not
// seen on another, and a scope gives back the value it found.
TEST(Gravity, PerThreadAndScoped) {
  EXPECT_DOUBLE_EQ(TARQ_get_gravity(), 9.81);
  tarq_sys other(nullptr);
  {
    // Each scope puts back the value it found, not the default: 9.81, 9.82, 9.5, then 9.82 and
    // 9.81 again.
    const GravityScope scope(9.82);
    EXPECT_DOUBLE_EQ(TARQ_get_gravity(), 9.82);
    double seen_elsewhere = 0.0;
    // Joined at once, so the value is written before the next line reads it.
    std::thread([&] { seen_elsewhere = TARQ_get_gravity(); }).join();
    EXPECT_DOUBLE_EQ(seen_elsewhere, 9.81);
    {
      const GravityScope inner(9.5);
      EXPECT_DOUBLE_EQ(TARQ_get_gravity(), 9.5);
    }
    EXPECT_DOUBLE_EQ(TARQ_get_gravity(), 9.82);
  }
  EXPECT_DOUBLE_EQ(TARQ_get_gravity(), 9.81);
  EXPECT_DOUBLE_EQ(other.settings->gravity, 9.81);  // the setting is per system
}

}  // namespace

namespace {

TEST(SystemObject, SystemAndSettingsRefuseEveryConnection) {
  tarq_sys sys(nullptr);
  // One relation in each direction between the same two objects, so that both the system and the
  // settings are asked to connect.
  ObjectRelation to_settings(0, &sys, sys.settings.get(), RELATION_STANDARD);
  ObjectRelation to_system(1, sys.settings.get(), &sys, RELATION_STANDARD);
  EXPECT_FALSE(sys.connect(to_settings));
  EXPECT_FALSE(sys.settings->connect(to_system));
  EXPECT_FALSE(sys.average_objective->connect(to_system));
}

}  // namespace

namespace {

TEST(SystemObject, OpenInputFilesAreFreedOnceWithTheSystem) {
  auto sys = std::make_unique<tarq_sys>(nullptr);
  for (const char* name : {"first.ascii", "second.ascii", "third.ascii"}) {
    auto record = std::make_unique<InputFileRecord>();
    record->name = name;
    // The new record takes over the old list before it becomes the head itself; the other way
    // round, the old list would be lost. The list ends up as third, second, first.
    record->next = std::move(sys->input_files);
    sys->input_files = std::move(record);
  }
  sys.reset();  // the sanitizer build reports a record freed twice or leaked
  SUCCEED();
}

}  // namespace

namespace {

// The members the solver plug-in reaches inside the system object keep their
// relative order.
TEST(SystemObject, PluginMembersInDeclarationOrder) {
  const tarq_sys sys(nullptr);
  // Measures from the start of a real object. It is generic because the members have different
  // types.
  const auto at = [&](const auto& member) {
    return reinterpret_cast<const char*>(&member) - reinterpret_cast<const char*>(&sys);
  };
  const std::vector<std::ptrdiff_t> offsets{
      at(sys.dll_path),      at(sys.found_dll_path), at(sys.settings),      at(sys.solver_kind),
      at(sys.solver_library), at(sys.message_services), at(sys.call_solver), at(sys.close_solver),
      at(sys.solver_holder), at(sys.solver_abort),   at(sys.lp_matrix),     at(sys.lp_problem),
      at(sys.lp_index),      at(sys.mip_progress_log), at(sys.current_iteration)};
  // Only the order is checked, not exact distances, so a member placed between two of these does
  // not fail the test.
  for (std::size_t i = 1; i < offsets.size(); ++i) EXPECT_LT(offsets[i - 1], offsets[i]) << "member " << i;
}

}  // namespace
