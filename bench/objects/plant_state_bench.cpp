// Plant questions every builder asks per plant and step: the operating
// state, the penalty costs, the gross head and the turn-off limits of
// generators and pumps, over 10 plants and 168 hourly steps.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "api/record_links.h"
#include "core/connections/object_tables.h"
#include "core/connections/relations.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "objects/commitment/unit_turn_off.h"
#include "objects/head/plant_head.h"
#include "objects/plant/plant_costs.h"
#include "objects/plant/plant_records.h"
#include "objects/plant/plant_state.h"
#include "objects/pump/pump_limits.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "records/reservoir/reservoir.h"
#include "tests/support/hourly_axis.h"

namespace {

// Each benchmark here hands one question, as a lambda, to ask_every_plant_and_step, which builds a
// model of ten plants and puts the question to each plant at each hourly step. The model's
// constructor does all the setup, so the timed loop holds nothing but the questions. Two models
// serve the five cases: one of pumps for state, penalty costs and pump limits, one of generators
// under a reservoir for gross head and turn-off discharge. Both expose `sys` and `plants`, the two
// members the template relies on.
constexpr int kPlants = 10;
constexpr int kSteps = 168;

// Writes 0 at every seventh step, starting with step 0, and `value` at the others, so a week holds
// 24 zeros and 144 values. With 5.0 the steps 0, 7 and 14 are 0 while 1 to 6 are 5, which keeps
// the plant questions from meeting the same input at each step.
std::unique_ptr<TimeSeries> hourly(double value) {
  auto series = std::make_unique<TimeSeries>(1, 0, 0, "20260301000000000", 4, 0, kInterpolateHoldPrevious, 0, kSteps,
                                             false);
  for (int t = 0; t < kSteps; ++t) {
    series->set_offset(t, t);
    series->set_value(t, 0, t % 7 == 0 ? 0.0 : value);
  }
  return series;
}

// Ten plants of two pumps each, with schedules and limits that make the
// state rules run deep.
struct PumpModel {
  PumpModel() {
    sys.time_resolution = tarq_test::hourly_axis(kSteps);
    for (int p = 0; p < kPlants; ++p) {
      auto& plant = *static_cast<tarq_plant*>(TARQ_plant_create(&sys, "P" + std::to_string(p))->object);
      plant.production_schedule = hourly(5.0);
      plant.max_p_penalty_cost = hourly(30.0);
      for (int u = 0; u < 2; ++u) {
        sys.pumps.push_back(std::make_unique<tarq_pump>("U" + std::to_string(p) + "_" + std::to_string(u)));
        // The list holds unique_ptrs, so later push_backs may move the pointers but never the pump
        // itself, and this reference stays good.
        tarq_pump& pump = *sys.pumps.back();
        pump.turb_eff_curves = std::make_unique<XYN>();
        // The efficiency peaks at the middle point (90 at 2.0). The closing 100.0 is the same head
        // that BM_PlantPumpTurnOffLimit asks at, so move the two together.
        pump.turb_eff_curves->add(std::make_unique<XY>(std::vector<double>{1.0, 2.0, 3.0},
                                                       std::vector<double>{80.0, 90.0, 85.0}, 0, 0, 100.0));
        pump.p_min = 1.0;
        pump.p_max = 4.0;
        pump.upflow_schedule = hourly(2.0);
        // The flag series of the first pump is 1 except at the zero steps of hourly(), while that
        // of the second is 0 all week. At step 1 the plant thus has one flagged and one unflagged
        // pump, and at step 7 it has none flagged.
        pump.upflow_schedule_flag = hourly(u == 0 ? 1.0 : 0.0);
        // Being in sys.pumps only gives the pump an owner; this relation is what ties it to its
        // plant.
        ObjectRelation relation(0, &plant, &pump, RELATION_STANDARD);
        plant.connect(relation);
      }
      plants.push_back(&plant);
    }
  }
  tarq_sys sys{nullptr};
  // Plain addresses of plants made through `sys`, in creation order; the vector owns nothing and
  // is of use only while `sys` lives.
  std::vector<tarq_plant*> plants;
};

// Asks `question` (plant, step) of every plant at every step.
template <typename Model, typename Question>
void ask_every_plant_and_step(benchmark::State& state, Question question) {
  // Built once, ahead of the timed loop, so whatever a question might leave behind in the model is
  // still there for the next iteration.
  Model model;
  for (auto _ : state) {
    for (tarq_plant* plant : model.plants) {
      // DoNotOptimize keeps the result in use; otherwise the compiler could drop a call whose
      // value nobody reads.
      for (int t = 0; t < kSteps; ++t) benchmark::DoNotOptimize(question(model.sys, *plant, t));
    }
  }
  // One item is one question, so an iteration counts 10 * 168 = 1680 items. BM_PlantPenaltyCosts
  // makes two calls per question, and its item therefore covers both.
  state.SetItemsProcessed(state.iterations() * kPlants * kSteps);
}

void BM_PlantState(benchmark::State& state) {
  ask_every_plant_and_step<PumpModel>(state, [](tarq_sys&, tarq_plant& plant, int t) {
    return TARQ_plant_state(plant, t, 0, false);
  });
}
BENCHMARK(BM_PlantState);

void BM_PlantPenaltyCosts(benchmark::State& state) {
  ask_every_plant_and_step<PumpModel>(state, [](tarq_sys& sys, tarq_plant& plant, int t) {
    return TARQ_plant_max_p_penalty_cost(plant, &sys, t, 0) + TARQ_plant_min_upflow_penalty_cost(plant, &sys, t, 0);
  });
}
BENCHMARK(BM_PlantPenaltyCosts);

// Each pump's limit converts its minimal upflow at the head to power.
void BM_PlantPumpTurnOffLimit(benchmark::State& state) {
  ask_every_plant_and_step<PumpModel>(state, [](tarq_sys& sys, tarq_plant& plant, int t) {
    return TARQ_plant_pump_turn_off_limit(&sys, plant, t, 0, false, 100.0);
  });
}
BENCHMARK(BM_PlantPumpTurnOffLimit);

// Ten plants of two generators each below a reservoir with a 50-point
// level curve and a storage path over the week.
struct GeneratorModel {
  GeneratorModel() {
    sys.time_resolution = tarq_test::hourly_axis(kSteps);
    std::vector<double> volumes;
    std::vector<double> heights;
    for (int i = 0; i < 50; ++i) {
      // Volumes run from 0 to 98 in steps of 2, and the level rises a little faster with each
      // point: 300 at the bottom, 313.8 at volume 60 (i = 30) and 324.402 at the last point.
      volumes.push_back(2.0 * i);
      heights.push_back(300.0 + 0.4 * i + 0.002 * i * i);
    }
    for (int p = 0; p < kPlants; ++p) {
      const std::string name = "P" + std::to_string(p);
      auto* reservoir = new tarq_reservoir("R" + name);  // the reservoir table owns it
      // The record has to be stored in the reservoir before TARQ_link_objects below reads it from
      // there.
      reservoir->record = TARQ_file_object_record(&sys, HKW_RESERVOIR, reservoir->name, reservoir);
      // Equals the last volume of the curve, 2.0 * 49, so the curve covers the whole range up to
      // the maximum; keep them equal when the point count changes.
      reservoir->max_vol = 98.0;
      reservoir->vol_head = std::make_unique<XY>(volumes, heights, 101, 102);
      // Volume 60 sits at level 313.8 and the zero steps at level 300, against an outlet line of
      // 200, so the head question sees two different storages.
      reservoir->storage = hourly(60.0);
      auto& plant = *static_cast<tarq_plant*>(TARQ_plant_create(&sys, name)->object);
      plant.outlet_line = 200.0;
      TARQ_link_objects(reservoir->record, plant.record);
      for (int g = 0; g < 2; ++g) {
        sys.generators.push_back(std::make_unique<tarq_generator>(name + "_G" + std::to_string(g)));
        tarq_generator& generator = *sys.generators.back();
        generator.turb_eff_curves = std::make_unique<XYN>();
        // BM_PlantTurnOffLimit asks at 100.0, midway between these two curves, so neither matches
        // the head exactly.
        for (const double head : {90.0, 110.0}) {
          generator.turb_eff_curves->add(std::make_unique<XY>(std::vector<double>{10.0, 20.0, 30.0},
                                                              std::vector<double>{85.0, 92.0, 88.0}, 108, 103, head));
        }
        generator.p_max = 40.0;
        ObjectRelation relation(0, &plant, &generator, RELATION_STANDARD);
        plant.connect(relation);
      }
      plants.push_back(&plant);
    }
  }
  tarq_sys sys{nullptr};
  std::vector<tarq_plant*> plants;
};

void BM_PlantGrossHead(benchmark::State& state) {
  ask_every_plant_and_step<GeneratorModel>(state, [](tarq_sys& sys, tarq_plant& plant, int t) {
    return TARQ_plant_gross_head(&sys, plant.record, t, 0);
  });
}
BENCHMARK(BM_PlantGrossHead);

// The smallest turn-off discharge over each plant's available generators.
void BM_PlantTurnOffLimit(benchmark::State& state) {
  ask_every_plant_and_step<GeneratorModel>(state, [](tarq_sys& sys, tarq_plant& plant, int t) {
    return TARQ_plant_turn_off_limit(&sys, plant.record, t, 0, false, 100.0);
  });
}
BENCHMARK(BM_PlantTurnOffLimit);

}  // namespace
