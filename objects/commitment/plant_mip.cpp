/*
 * Gives the description mode the first say, then the global setting, and the plant's own series
 * the last.
 */
#include "objects/commitment/plant_mip.h"

#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "lp/description_mode.h"
#include "records/plant/plant.h"

bool TARQ_plant_mip_active(const tarq_sys* system, const tarq_plant* plant, int32_t t, int32_t s) {
  if (!TARQ_is_full_mode(system)) return false;
  const int universal = system->settings->universal_mip;
  if (universal != -1) return universal == 1;
  // A plant without the series gives false.
  return plant->mip_flag && plant->mip_flag->get_value(t, s) == 1.0;
}
