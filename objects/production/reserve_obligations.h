// A reserve group's obligation series by reserve type (0 FCR_N_UP to
// 7 RR_DOWN): units join a group for the types whose obligation is given.
#pragma once

#include "core/time_series.h"
#include "objects/market/reserve_group.h"

inline const TimeSeries* TARQ_reserve_group_obligation(const tarq_reserve_group& group, int k) {
  return group.obligation_series(k);
}
