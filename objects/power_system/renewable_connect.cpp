// The connect of wind and solar units: only a busbar is taken, through the
// busbar's own partner table.
#include "core/connections/relations.h"
#include "objects/power_system/busbar_partner.h"
#include "records/power_system/solar.h"
#include "records/power_system/wind.h"

bool tarq_wind::connect(ObjectRelation& relation) { return TARQ_join_busbar(relation); }

bool tarq_solar::connect(ObjectRelation& relation) { return TARQ_join_busbar(relation); }
