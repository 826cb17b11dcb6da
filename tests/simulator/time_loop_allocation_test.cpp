// The time loop allocates nothing: every vector, table and per-sub-step
// array is made before it. A counting global operator new watches it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "core/tarq_sys.h"
#include "simulator/sim_plant_records.h"
#include "simulator/sim_time_loop.h"
#include "tests/simulator/chain_model.h"
#include "tests/simulator/plant_cascade_model.h"
#include "tests/simulator/sim_model.h"

namespace {

bool counting = false;
long allocations = 0;

}  // namespace

void* operator new(std::size_t size) {
  if (counting) ++allocations;
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

// The nothrow form too (std::stable_sort's buffer takes it), so that every
// block the replaced deletes free came from malloc.
void* operator new(std::size_t size, const std::nothrow_t& /*tag*/) noexcept {
  if (counting) ++allocations;
  return std::malloc(size == 0 ? 1 : size);
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t /*size*/) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t& /*tag*/) noexcept { std::free(memory); }

namespace {

class TimeLoop : public tarq_test::SimModel {};

TEST_F(TimeLoop, AllocatesNothing) {
  load(tarq_test::chain_model(4, 1, 15));
  ASSERT_TRUE(run("start tarqsim"));
  ASSERT_EQ(state().reservoirs.size(), 4u) << ::testing::PrintToString(printed(3338));
  EXPECT_TRUE(printed(3338).empty()) << ::testing::PrintToString(printed(3338));
  ASSERT_EQ(state().rivers.size(), 1u);
  ASSERT_EQ(state().spill_gates.size(), 1u);
  counting = true;
  TARQ_simulate_time_loop(&state(), 0);
  counting = false;
  EXPECT_EQ(allocations, 0);
  // The run itself allocates, as the counter shows when it watches.
  counting = true;
  ASSERT_TRUE(run("start tarqsim"));
  counting = false;
  EXPECT_GT(allocations, 0);
}

TEST_F(TimeLoop, AllocatesNothingForPlantsOnProductionSchedules) {
  load(tarq_test::plant_cascade_model(3, 1, 15));
  ASSERT_TRUE(run("start tarqsim /gen_mw_schedule"));
  ASSERT_EQ(state().plants.size(), 3u);
  ASSERT_EQ(state().generators.size(), 3u);
  allocations = 0;
  counting = true;
  TARQ_simulate_time_loop(&state(), 0);
  counting = false;
  EXPECT_EQ(allocations, 0);
  for (const auto& plant : state().plants) EXPECT_EQ(plant->nonconverged_count, 0);
}

}  // namespace
