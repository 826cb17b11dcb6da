// Shared reserve rules; see reserve_rules.h.
#include "objects/reserve/reserve_rules.h"

#include <array>

#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "lp/lp_build.h"
#include "objects/commitment/plant_mip.h"
#include "objects/generator/generator_reserves.h"
#include "objects/pump/pump_reserves.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "records/reserve/reserve_group.h"
#include "records/reserve/reserve_type_names.h"

namespace {

// The ramping setting of each family, in family order.
constexpr std::array<double tarq_global_settings::*, 4> kFamilyRampingCost{
    &tarq_global_settings::fcr_n_ramping_cost, &tarq_global_settings::fcr_d_ramping_cost,
    &tarq_global_settings::frr_ramping_cost, &tarq_global_settings::rr_ramping_cost};

bool generator_in_reserve(const tarq_generator* generator, int k, int t, int s) {
  // The generator is dereferenced here, so callers must pass a non-null pointer.
  return TARQ_generator_in_reserve(*generator, k, t, s);
}

bool generator_in_any(const tarq_generator* generator, std::span<const int> types, int t, int s) {
  // The lambda holds generator, t and s by reference. That works because reserve_any_type calls it
  // before returning and keeps no copy of it.
  return reserve_any_type(types, [&](int k) { return generator_in_reserve(generator, k, t, s); });
}

}  // namespace

double TARQ_reserve_type_setting(const tarq_sys* system, int k) {
  // The range test has to come first, since k indexes kReserveTypes. The family found there then
  // indexes kFamilyRampingCost, so family numbers must stay within 0..3 and follow that array's
  // order.
  if (!reserve_type_valid(k)) return 0.0;
  return (*system->settings).*kFamilyRampingCost[kReserveTypes[k].family];
}

bool TARQ_use_binary_reserve_limits(const tarq_sys* system, const tarq_plant* plant, int t, int s) {
  const int setting = system->settings->binary_reserve_limits;
  // With -1 the answer can change from plant to plant and step to step. Other settings ignore
  // plant, t and s, so 2 or -3 gives true just as 1 does.
  if (setting == -1) return TARQ_plant_mip_active(system, plant, t, s);
  return setting != 0;
}

bool TARQ_generator_rr_down_stop_mip(const tarq_sys* system, const tarq_generator* generator, int t, int s) {
  const TimeSeries* flag = generator->rr_down_stop_mip_flag.get();
  // A generator with its own series does not fall back to the global setting: a value of 0.0 at
  // (t, s) turns the formulation off even when the global one is on.
  if (flag != nullptr) return lp_value_or(flag, t, s, 0.0) > 0.0;
  return system->settings->rr_down_stop_mip != 0;
}

bool reserve_any_type(std::span<const int> types, const std::function<bool(int)>& in_type) {
  for (const int k : types) {
    if (in_type(k)) return true;
  }
  // Also the answer for an empty set of types.
  return false;
}

bool TARQ_generator_in_up_reserve(const tarq_generator* generator, int t, int s) {
  return generator_in_any(generator, kUpReserveTypes, t, s);
}

bool TARQ_generator_in_down_reserve(const tarq_generator* generator, int t, int s) {
  return generator_in_any(generator, kDownReserveTypes, t, s);
}

bool TARQ_generator_in_fcr_reserve(const tarq_generator* generator, int t, int s) {
  return generator_in_any(generator, kFcrReserveTypes, t, s);
}

bool TARQ_generator_has_reserve_schedule(const tarq_generator* generator, int k, int t, int s) {
  constexpr double kScheduled = 1e-6;
  double value = 0.0;
  // The order matters: value is compared only once the lookup has reported a schedule. A schedule
  // of 0.0 counts as none, one of 0.5 as scheduled.
  return TARQ_generator_reserve_schedule(*generator, k, t, s, &value) && value > kScheduled;
}

bool TARQ_plant_units_in_reserve(const tarq_plant* plant, int t, int s) {
  // The list must grow together with kReserveTypeCount. With a larger count the array would be
  // filled up with zeros, so type 0 would be asked twice and the new type not at all.
  constexpr std::array<int, kReserveTypeCount> kAllTypes{0, 1, 2, 3, 4, 5, 6, 7};
  for (const tarq_generator* generator : plant->generators) {
    if (generator_in_any(generator, kAllTypes, t, s)) return true;
  }
  // Reached only when no generator matched. A plant without units falls through both loops and
  // gives false.
  for (const tarq_pump* pump : plant->pumps) {
    if (reserve_any_type(kAllTypes, [&](int k) { return pump_in_reserve(*pump, k, t, s); })) return true;
  }
  return false;
}

tarq_reserve_group* TARQ_find_reserve_group(const tarq_sys* system, std::string_view name) {
  for (const auto& group : system->reserve_groups) {
    // The pointer is borrowed from the system's list, so the caller must not delete it or keep it
    // after the group leaves that list.
    if (group->name == name) return group.get();
  }
  return nullptr;
}
