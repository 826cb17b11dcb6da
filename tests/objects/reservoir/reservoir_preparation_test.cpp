// What the run prepares in reservoirs: series in % or metres as volumes,
// the start-volume preference, and the working storage paths.
#include "objects/reservoir/reservoir_preparation.h"

#include <gtest/gtest.h>

#include "core/values/unit_codes.h"
#include "tests/support/reservoir_model.h"

namespace {

using namespace tarq_test;

// Adds nothing to the model fixture: the tests put reservoirs on it, run one preparation step over
// the whole system and read the changed fields back.
class ReservoirPreparation : public ReservoirModel {};

TEST_F(ReservoirPreparation, SeriesBecomeVolumesAndTheLevelMayWin) {
  tarq_reservoir& r = reservoir();
  // The full volume is 20 Mm3 and the level range 10 m, so 50 % becomes 0.5 * 20 = 10 Mm3, and 105
  // m, halfway up the range, also becomes 10 Mm3. A series already in Mm3 keeps its 3.0.
  r.max_vol = 20.0;
  r.lrl = 100.0;
  r.hrl = 110.0;
  r.schedule = series({50.0}, unit::PERCENT);
  r.lower_slack = series({105.0}, unit::METER);
  r.tactical_limit_max = series({3.0}, unit::MM3);
  sys.settings->prefer_start_vol = 1;
  TARQ_reservoir_prepare_model(sys);
  EXPECT_TRUE(r.prefer_start_volume);
  EXPECT_EQ(r.schedule->get_value(0, 0), 10.0);
  EXPECT_EQ(r.lower_slack->get_value(0, 0), 10.0);
  EXPECT_EQ(r.lower_slack->y_unit, unit::MM3);
  EXPECT_EQ(r.tactical_limit_max->get_value(0, 0), 3.0);
  sys.settings->prefer_start_vol = 0;
  // A second run has to leave converted series alone: reading the 10.0 as per cent again would
  // give 2.0.
  TARQ_reservoir_prepare_model(sys);
  EXPECT_FALSE(r.prefer_start_volume);
  EXPECT_EQ(r.schedule->get_value(0, 0), 10.0);  // converted once
}

TEST_F(ReservoirPreparation, StoragePathsStartAtTheStartVolumeInEveryScenario) {
  sys.n_scenarios = 2;
  tarq_reservoir& made = reservoir("Made");
  made.start_vol = 4.0;
  tarq_reservoir& kept = reservoir("Kept");
  kept.start_vol = 6.0;
  kept.storage = scenario_series({{1, 1, 1, 1}, {2, 2, 2, 2}}, unit::MM3);
  TimeSeries* kept_path = kept.storage.get();
  TARQ_reservoir_init_storage_paths(sys);
  ASSERT_NE(made.storage, nullptr);
  EXPECT_EQ(made.storage->point_count(), 4);
  EXPECT_EQ(made.storage->offset(3), 180);
  // An existing series is refilled in place, so pointers to it stay valid, and its old values 1
  // and 2 give way to the start volume.
  EXPECT_EQ(kept.storage.get(), kept_path);
  for (int s = 0; s < 2; ++s) {
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(made.storage->get_value(i, s), 4.0);
      EXPECT_EQ(kept.storage->get_value(i, s), 6.0);
    }
  }
}

}  // namespace
