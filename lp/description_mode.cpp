/*
 * Derives the mode from plant_code on each call, storing nothing: 1 gives true, 2 gives false.
 */
#include "lp/description_mode.h"

#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"

bool TARQ_is_full_mode(const tarq_sys* system) { return system->settings->plant_code < 2; }
