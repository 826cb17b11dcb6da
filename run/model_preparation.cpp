#include "run/model_preparation.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <vector>
#include <cctype>
#include <memory>
#include <string>

#include "api/object_entry.h"
#include "api/tarq_lib_system.h"
#include "attributes/object_type_descriptor.h"
#include "core/connections/object_tables.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/object_record.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/time/time_steps.h"
#include "core/values/time_series.h"
#include "lp/lp_index_registry.h"
#include "lp/lp_matrix.h"
#include "objects/junction/junction_loss_results.h"
#include "objects/market/markets.h"
#include "objects/plant/plant_preparation.h"
#include "objects/reserve/reserve_capability_types.h"
#include "objects/reservoir/reservoir_preparation.h"
#include "objects/river/river_envelopes.h"
#include "records/market/market.h"
#include "records/object_ranges.h"
#include "records/plant/plant.h"
#include "records/power_system/busbar.h"
#include "records/scenario.h"
#include "run/run_capabilities.h"

namespace {

constexpr int kUniversalPenaltyColumn = 184;
constexpr double kUniversalPenaltyCost = 1e10;
constexpr double kUnbounded = 1e20;

void to_upper(std::string& text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
}


}  // namespace

std::unique_ptr<TimeSeries> TARQ_zero_output_series(const tarq_sys* system, int y_unit, bool end_state) {
  const TimeResolution& axis = *system->time_resolution;
  const int points = axis.step_count + (end_state ? 1 : 0);
  auto series = std::make_unique<TimeSeries>(std::max(system->n_scenarios, 1), 0, 0, axis.start_time.c_str(),
                                             axis.time_unit, 0, kInterpolateHoldPrevious, y_unit, points, true);
  for (int i = 0; i < points; ++i) series->set_offset(i, step_offset(system, i));
  return series;
}

namespace {

// A market's load penalty lives in the area table, not in the market.
bool kept_outside(std::string_view type_name, std::string_view attribute_name) {
  return type_name == "market" && attribute_name == "load_penalty";
}

void create_output_series_of(tarq_sys* system, tarq_lib_system& lib, const ObjectEntry& entry,
                             const ObjectTypeDescriptor& type, const std::vector<size_t>& attributes) {
  for (const size_t attribute : attributes) {
    const std::string name = lib.GetAttributeName(attribute);
    if (name.starts_with("sim_")) continue;
    bool found = false;
    TimeSeries* held = lib.GetTxyValue(entry.index, attribute, found);
    if (!found) {
      if (kept_outside(type.name, name)) continue;
      throw TarqCoreException("Unable to check attribute {:d} for object type {:d} and object {:s}", attribute, type.id,
                              entry.name);
    }
    // A series made on an axis the model had before (a model read in since
    // changed its horizon or steps) is brought to this one: its points
    // beyond the horizon go, and one too short for the steps, which the run
    // would write beyond, is made anew.
    const int points = system->time_resolution->step_count + (lib.IsEndStateAttribute(attribute) ? 1 : 0);
    if (held != nullptr && held->point_count() > points) held->reshape(points, held->scenario_count());
    if (held != nullptr && held->point_count() == points) continue;
    const int y_unit = lib.GetAttributeUnits(attribute).value_or(std::pair{-1, -1}).second;
    std::unique_ptr<TimeSeries> series = TARQ_zero_output_series(system, y_unit, lib.IsEndStateAttribute(attribute));
    if (!lib.SetTxyValue(entry.index, attribute, series)) {
      throw TarqCoreException("Unable to set attribute {:d} for object type {:d} and object {:s}", attribute, type.id,
                              entry.name);
    }
  }
}

// The run preparation of every plant, then its strategy and direction texts
// in upper case, the form the limit and ramping rows compare.
void prepare_plants(tarq_sys* system) {
  TARQ_prepare_plants(system);
  for (tarq_plant& plant : plants_of(system)) {
    for (std::string* text :
         {&plant.max_prod_reserve_strategy, &plant.min_prod_reserve_strategy, &plant.ramping_steps_direction}) {
      to_upper(*text);
    }
  }
}

}  // namespace

void TARQ_create_output_series(tarq_sys* system) {
  tarq_lib_system* lib = system->lib_system;
  if (lib == nullptr || system->time_resolution == nullptr) return;
  std::map<size_t, std::vector<size_t>> outputs;
  for (const auto& type : lib->object_types) {
    if (type != nullptr && type->is_input) outputs[type->id] = lib->GetOutputAttributesOfDataType(type->name, "txy");
  }
  for (const auto& entry : lib->objects) {
    if (entry == nullptr) continue;
    const auto attributes = outputs.find(entry->object_type);
    if (attributes == outputs.end() || attributes->second.empty()) continue;
    create_output_series_of(system, *lib, *entry, *lib->object_types[entry->object_type], attributes->second);
  }
}

void TARQ_init_run_series(tarq_sys* system) {
  // Made once, and again after the time axis changed.
  if (system->run_series_done) return;
  TARQ_create_output_series(system);
  TARQ_reservoir_init_storage_paths(*system);
  // The input flows and levels of junctions and junction gates and the
  // working series of units are made by those objects' own preparations.
  system->run_series_done = true;
}

void TARQ_busbar_create(tarq_sys* system, const char* name) {
  for (const auto& busbar : system->busbars) {
    if (busbar->name == name) return;
  }
  auto busbar = std::make_unique<tarq_busbar>(name);
  busbar->index = static_cast<int>(system->busbars.size());
  if (system->lib_system != nullptr) system->lib_system->RegisterObject(busbar.get(), nullptr);
  system->busbars.push_back(std::move(busbar));
}

void TARQ_prepare_model(tarq_sys* system) {
  std::sort(system->scenarios.begin(), system->scenarios.end(),
            [](const auto& a, const auto& b) { return a->scenario_id < b->scenario_id; });
  prepare_plants(system);
  TARQ_run_stage(system, RunStage::kPrepare, -1, -1);
  tarq_global_settings& settings = *system->settings;
  for (std::string* text : {&settings.time_delay_unit, &settings.solver_algorithm,
                            &settings.plant_max_prod_reserve_strategy, &settings.plant_min_prod_reserve_strategy}) {
    to_upper(*text);
  }
  TARQ_reservoir_prepare_model(*system);
  if (TARQ_first_energy_market(system) == nullptr && system->busbars.empty()) {
    TARQ_mess_print_mess(system, kMessageDefaultBusbarCreated);
    TARQ_busbar_create(system, "default_bus");
  }
  TARQ_reserve_capabilities_resolve_types(system);
  TARQ_rivers_prepare_flow_envelopes(system);
  // The tunnel-loss results follow "print_loss" at every iteration, so that
  // "save tunnelloss" given between runs takes effect in the next one.
  junction_tunnel_loss_series_prepare(*system);
}

void add_elastic_slacks(tarq_sys* system) {
  LpMatrix& matrix = *system->lp_matrix;
  const int rows = matrix.rows;
  for (int r = 0; r < rows; ++r) {
    const int up = lp_index_get_var(system, kUniversalPenaltyColumn, r, 1, kLpTupleEnd);
    matrix.set_column(up, kUniversalPenaltyCost, kUnbounded, 0.0);
    matrix.add_element(r, up, 1.0);
    const int down = lp_index_get_var(system, kUniversalPenaltyColumn, r, 0, kLpTupleEnd);
    matrix.set_column(down, kUniversalPenaltyCost, kUnbounded, 0.0);
    matrix.add_element(r, down, -1.0);
  }
}
