// The preparation of a run over a long horizon: the small-watercourse
// example stretched to 10^5 hourly steps is prepared and tested as a first
// iteration does before it builds, and its zeroed output series lie on the
// whole time grid. Preparing used to take time in the square of the steps
// (every point's offset summed anew), which left this case hanging.
#include <gtest/gtest.h>

#include <vector>

#include "api/tarq_lib_system.h"
#include "core/connections/object_tables.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/time/time_routines.h"
#include "core/time/time_steps.h"
#include "core/values/time_series.h"
#include "core/values/unit_codes.h"
#include "include/tarq_lib_interface.h"
#include "include/tarq_yaml.h"
#include "records/reservoir/reservoir.h"
#include "run/model_preparation.h"
#include "testing/model_test.h"
#include "tests/support/test_numbers.h"

namespace {

constexpr int kSteps = 100'000;
constexpr const char* kStart = "20240101000000000";  // the example's start

TEST(ModelPreparation, AHundredThousandHourlyStepsArePreparedOnTheWholeGrid) {
  TarqSystem* lib = TarqInit(true, true);
  TarqYaml::LoadFromFile(lib, TARQ_EXAMPLES_DIR "/small_watercourse.yaml", false);
  char end[TIME_TEXT_BUFFER_SIZE] = "";
  TIME_timeadd(kStart, end, unit::HOUR, kSteps);
  ASSERT_TRUE(TarqSetTimeResolution(lib, kStart, end, "hour"));
  tarq_sys* system = lib->core.get();
  ASSERT_EQ(system->time_resolution->step_count, kSteps);

  TARQ_prepare_model(system);
  int errors = 0;
  int warnings = 0;
  TARQ_test_model(system, 0, errors, warnings);
  EXPECT_EQ(errors, 0);

  EXPECT_EQ(step_offset(system, kSteps), kSteps);
  // The storage is an end state: a point at every step's start and one at the end.
  const ObjectRecordTable& reservoirs = system->object_tables.reservoirs;
  ASSERT_GT(reservoirs.count, 0);
  const auto& upper = *static_cast<const tarq_reservoir*>(reservoirs.slots.front()->object);
  ASSERT_NE(upper.storage, nullptr);
  const std::vector<int32_t>& offsets = upper.storage->offsets();
  ASSERT_EQ(offsets.size(), static_cast<std::size_t>(kSteps) + 1);
  for (int i = 0; i <= kSteps; ++i) {
    const int32_t offset = offsets[static_cast<std::size_t>(i)];
    if (offset != i) FAIL() << "point " << i << " lies at " << offset;
  }
  TarqFree(lib);
}

}  // namespace
