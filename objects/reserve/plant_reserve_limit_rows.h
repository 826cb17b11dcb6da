// A plant's production range including the reserves its generators deliver:
// production plus upward reserve below an upper limit, production less
// downward reserve above a lower limit. The plant's reserve strategy (or the
// global one for "NOT SET") picks the limit series; each row is soft, with a
// penalty column per MW.
#pragma once

class tarq_sys;
struct ObjectRecord;

// "Plant max reserve limit" (t, s, plant), sense L, with the generators'
// production and upward deliveries (FCR_N_UP, FCR_D_UP, FRR_UP, RR_UP)
// and the penalty column "Plant max reserve penalty" at -1. Nothing for
// "OFF" or without upward deliveries at the step. The strategy "SPINNING"
// reads "max_prod_available" while the first program of the run is built.
// An unknown strategy or a missing limit series throws TarqCoreException.
void plant_max_reserve_limit_row(tarq_sys& system, const ObjectRecord* plant_record, int t, int s);
// "Plant min reserve limit" (t, s, plant), sense G, with production less the
// downward deliveries and "Plant min reserve penalty" at +1.
void plant_min_reserve_limit_row(tarq_sys& system, const ObjectRecord* plant_record, int t, int s);
