// Model testing of a 168-step model of 10 reservoirs, each above one plant,
// as every first iteration of a run tests it: the whole test of plants with
// two generators, the plant checks alone of plants with four generators
// whose schedules, limits and commitment periods span the week, the reserve
// checks of such plants delivering FCR, and the reservoir checks. Also the
// check of every input number of a model loaded as a user loads it, with
// week-long series on every reservoir, plant, generator and market.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "api/record_links.h"
#include "api/tarq_lib_system.h"
#include "bench/hourly_series.h"
#include "core/connections/object_tables.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "objects/plant/plant_records.h"
#include "records/generator/generator.h"
#include "records/object_ranges.h"
#include "records/plant/plant.h"
#include "records/reserve/reserve_group.h"
#include "records/reservoir/reservoir.h"
#include "run/model_preparation.h"
#include "include/tarq_lib_interface.h"
#include "include/tarq_yaml.h"
#include "testing/model_test.h"
#include "testing/production/head_limit_checks.h"
#include "testing/production/plant_checks.h"
#include "testing/system/reserve_checks.h"
#include "testing/values/input_value_checks.h"
#include "testing/waterways/reservoir_checks.h"

namespace {

constexpr int kSteps = 168;
constexpr int kReservoirs = 10;

std::unique_ptr<XYN> intake_losses() {
  auto curves = std::make_unique<XYN>();
  for (double level : {92.0, 98.0}) {
    curves->add(
        std::make_unique<XY>(std::vector<double>{0, 20, 40}, std::vector<double>{0, 0.2, 0.8}, 108, 102, level));
  }
  return curves;
}

// Turbine curves at two heads and a generator curve that pass the unit
// checks.
void give_curves(tarq_generator& generator) {
  generator.p_min = 5.0;
  generator.p_max = 40.0;
  generator.penstock = 1;
  generator.turb_eff_curves = std::make_unique<XYN>();
  for (double head : {75.0, 85.0}) {
    generator.turb_eff_curves->add(
        std::make_unique<XY>(std::vector<double>{12, 40, 60}, std::vector<double>{80, 92, 88}, 108, 103, head));
  }
  generator.gen_eff_curve = std::make_unique<XY>(std::vector<double>{5, 40}, std::vector<double>{95, 98}, 104, 103);
}

// Reservoirs Lake0.. above plants Station0.. with `generators` generators each.
void build_model(tarq_sys& sys, int generators) {
  sys.time_resolution = tarq_bench::hourly_axis(kSteps);
  sys.settings->start_time = "20260101000000000";
  sys.settings->end_time = "20260108000000000";
  for (int r = 0; r < kReservoirs; ++r) {
    ObjectRecord* lake = TARQ_reservoir_create(sys, "Lake" + std::to_string(r));
    auto& reservoir = *static_cast<tarq_reservoir*>(lake->object);
    reservoir.lrl = 90.0;
    reservoir.hrl = 100.0;
    reservoir.max_vol = 50.0;
    ObjectRecord* station = TARQ_plant_create(&sys, "Station" + std::to_string(r));
    TARQ_link_objects(lake, station);
    auto& plant = *static_cast<tarq_plant*>(station->object);
    plant.intake_loss = intake_losses();
    plant.outlet_line = 10.0;
    plant.main_loss = {0.0005};
    plant.penstock_loss = {0.001};
    for (int g = 1; g <= generators; ++g) {
      sys.generators.push_back(std::make_unique<tarq_generator>(plant.name + "_G" + std::to_string(g)));
      tarq_generator& generator = *sys.generators.back();
      generator.plant = &plant;
      generator.gen_number = g;
      give_curves(generator);
      plant.generators.push_back(&generator);
    }
    plant.num_gen = generators;
  }
}

void BM_TestModel(benchmark::State& state) {
  tarq_lib_system handle;
  tarq_sys sys(&handle);
  build_model(sys, 2);
  int errors = 0;
  int warnings = 0;
  for (auto _ : state) benchmark::DoNotOptimize(TARQ_test_model(&sys, 0, errors, warnings));
}
BENCHMARK(BM_TestModel)->Unit(benchmark::kMicrosecond);

// Weekly schedules with their flags, production limits, maintenance and MIP
// flags and two-hour commitment periods, read at every step by the checks.
void give_week_inputs(tarq_plant& plant) {
  plant.mip_length = tarq_bench::hourly_series(1, 2.0, 0.0);
  plant.mip_flag = tarq_bench::hourly_series(kSteps, 1.0, 0.0);
  plant.max_p_constr = tarq_bench::hourly_series(kSteps, 60.0, 1.0);
  plant.max_q_constr = tarq_bench::hourly_series(kSteps, 150.0, 1.0);
  for (tarq_generator* generator : plant.generators) {
    generator->production_schedule = tarq_bench::hourly_series(kSteps, 20.0, 0.0);
    generator->production_schedule_flag = tarq_bench::hourly_series(kSteps, 1.0, 0.0);
    generator->maintenance_flag = tarq_bench::hourly_series(kSteps, 0.0, 0.0);
    generator->gross_head_min = tarq_bench::hourly_series(kSteps, 70.0, 0.0);
    generator->gross_head_max = tarq_bench::hourly_series(kSteps, 95.0, 0.0);
  }
}

// What the driver runs for every plant: gross-head limits, discharge-limit
// curves, limits at the reference heads and the plant sub-driver.
void BM_PlantChecks(benchmark::State& state) {
  tarq_lib_system handle;
  tarq_sys sys(&handle);
  build_model(sys, 4);
  for (tarq_plant& plant : plants_of(&sys)) give_week_inputs(plant);
  // The run's working series (the reservoirs' storage, which gives the
  // plants their head), as the model test makes them.
  TARQ_init_run_series(&sys);
  for (auto _ : state) {
    int status = 0;
    for (ObjectRecord* record : plant_records(&sys)) {
      int errors = 0;
      int warnings = 0;
      status += TARQ_check_gross_head_limits(&sys, record, 0, errors, warnings);
      status += TARQ_check_discharge_limit_curves(&sys, record);
      status += TARQ_check_unit_limits_at_heads(&sys, record);
      status += TARQ_check_plant(&sys, record, 0, errors, warnings);
    }
    benchmark::DoNotOptimize(status);
  }
}
BENCHMARK(BM_PlantChecks)->Unit(benchmark::kMillisecond);

// Every generator delivers FCR-N up and down and FCR-D up from a weekly
// production schedule, and serves a reserve group that asks for them.
void give_fcr_schedules(tarq_sys& sys) {
  sys.reserve_groups.push_back(std::make_unique<tarq_reserve_group>("FCR"));
  tarq_reserve_group& group = *sys.reserve_groups.back();
  group.fcr_n_up_obligation = tarq_bench::hourly_series(kSteps, 20.0, 0.5);
  group.fcr_n_down_obligation = tarq_bench::hourly_series(kSteps, 20.0, 0.5);
  group.fcr_d_up_obligation = tarq_bench::hourly_series(kSteps, 10.0, 0.0);
  for (const auto& generator : sys.generators) {
    generator->p_nom = 40.0;
    generator->production_schedule = tarq_bench::hourly_series(kSteps, 20.0, 0.2);
    generator->production_schedule_flag = tarq_bench::hourly_series(kSteps, 1.0, 0.0);
    generator->fcr_n_up_schedule = tarq_bench::hourly_series(kSteps, 2.0, 0.05);
    generator->fcr_n_down_schedule = tarq_bench::hourly_series(kSteps, 2.0, 0.05);
    generator->fcr_d_up_schedule = tarq_bench::hourly_series(kSteps, 1.0, 0.0);
    generator->maintenance_flag = tarq_bench::hourly_series(kSteps, 0.0, 0.0);
    generator->join_reserve_group(group);
  }
}

void BM_ReserveGroupChecks(benchmark::State& state) {
  tarq_lib_system handle;
  tarq_sys sys(&handle);
  build_model(sys, 4);
  give_fcr_schedules(sys);
  for (auto _ : state) {
    int errors = 0;
    int warnings = 0;
    benchmark::DoNotOptimize(TARQ_check_reserve_groups(&sys, 0, errors, warnings));
  }
}
BENCHMARK(BM_ReserveGroupChecks)->Unit(benchmark::kMillisecond);

// A convex level-volume relation, an overflow description, a weekly inflow,
// volume constraints and a tactical limit with its cost: what a reservoir of
// a planning model holds.
void give_reservoir_inputs(tarq_reservoir& reservoir) {
  reservoir.vol_head = std::make_unique<XY>(std::vector<double>{0, 10, 25, 50}, std::vector<double>{90, 94, 97, 100},
                                            101, 102);
  reservoir.flow_descr =
      std::make_unique<XY>(std::vector<double>{100, 100.5, 101, 102}, std::vector<double>{0, 20, 60, 150}, 102, 108);
  reservoir.inflow = tarq_bench::hourly_series(kSteps, 30.0, 0.5);
  reservoir.min_vol_constr = tarq_bench::hourly_series(kSteps, 5.0, 0.0);
  reservoir.max_vol_constr = tarq_bench::hourly_series(kSteps, 45.0, 0.0);
  reservoir.tactical_limit_max = tarq_bench::hourly_series(kSteps, 40.0, 0.0);
  reservoir.tactical_cost_max = tarq_bench::hourly_series(kSteps, 100.0, 0.0);
  reservoir.energy_value_input = 30.0;
  reservoir.start_vol = 25.0;
}

void BM_ReservoirChecks(benchmark::State& state) {
  tarq_lib_system handle;
  tarq_sys sys(&handle);
  build_model(sys, 2);
  for (tarq_reservoir& reservoir : reservoirs_of(&sys)) give_reservoir_inputs(reservoir);
  for (auto _ : state) {
    int status = 0;
    for (ObjectRecord* record : reservoir_records(&sys)) {
      int errors = 0;
      int warnings = 0;
      status += TARQ_check_reservoir(&sys, record, 0, errors, warnings);
    }
    benchmark::DoNotOptimize(status);
  }
}
BENCHMARK(BM_ReservoirChecks)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// A week of hourly values as a YAML series, every point written.
std::string week_series(double base) {
  std::string text = "{";
  for (int t = 0; t < kSteps; ++t) {
    text += (t > 0 ? ", " : "") + std::string("\"2026-01-") + (1 + t / 24 < 10 ? "0" : "") + std::to_string(1 + t / 24) +
            " " + (t % 24 < 10 ? "0" : "") + std::to_string(t % 24) + ":00:00\": " + std::to_string(base + t % 7);
  }
  return text + "}";
}

std::string week_document() {
  std::string model = "time: {starttime: \"2026-01-01 00:00:00\", endtime: \"2026-01-08 00:00:00\", timeunit: hour}\n"
                      "model:\n  reservoir:\n";
  for (int r = 0; r < kReservoirs; ++r) {
    model += "    Lake" + std::to_string(r) + ": {max_vol: 50, lrl: 90, hrl: 100, vol_head: {ref: 0, x: [0, 50], y: "
             "[90, 100]}, start_vol: 25, inflow: " + week_series(20) + ", max_vol_constr: " + week_series(45) + "}\n";
  }
  model += "  plant:\n";
  for (int r = 0; r < kReservoirs; ++r) {
    model += "    Station" + std::to_string(r) + ": {outlet_line: 10, main_loss: [0.0005], penstock_loss: [0.001], "
             "max_p_constr: " + week_series(70) + "}\n";
  }
  model += "  generator:\n";
  for (int r = 0; r < kReservoirs; ++r) {
    for (int g = 1; g <= 2; ++g) {
      model += "    Station" + std::to_string(r) + "_G" + std::to_string(g) +
               ": {penstock: 1, p_min: 5, p_max: 40, p_nom: 40, gen_eff_curve: {ref: 0, x: [5, 40], y: [95, 98]}, "
               "turb_eff_curves: [{ref: 75, x: [12, 40, 60], y: [80, 92, 88]}, {ref: 85, x: [12, 40, 60], y: [80, 92, "
               "88]}], max_q_constr: " + week_series(55) + "}\n";
    }
  }
  model += "  market:\n    Spot: {sale_price: " + week_series(30) + ", buy_price: " + week_series(31) +
           ", max_sale: " + week_series(500) + ", max_buy: " + week_series(500) + "}\n";
  return model;
}

void BM_InputValueChecks(benchmark::State& state) {
  TarqSystem* lib = TarqInit(false, true);
  TarqYaml::LoadFromString(lib, week_document(), true);
  int errors = 0;
  int warnings = 0;
  for (auto _ : state) benchmark::DoNotOptimize(TARQ_check_input_values(lib->core.get(), 0, errors, warnings));
  if (errors > 0) state.SkipWithError("the week model has errors");
  TarqFree(lib);
}
BENCHMARK(BM_InputValueChecks)->Unit(benchmark::kMicrosecond);

}  // namespace
