// A reserve group's obligation series by reserve type (0 FCR_N_UP to
// 7 RR_DOWN): units join a group for the types whose obligation is given.
#pragma once

#include <array>
#include <memory>

#include "core/time_series.h"
#include "objects/market/reserve_group.h"

inline const TimeSeries* TARQ_reserve_group_obligation(const tarq_reserve_group& group, int k) {
  static constexpr std::array<std::unique_ptr<TimeSeries> tarq_reserve_group::*, 8> kObligations{
      &tarq_reserve_group::fcr_n_up_obligation, &tarq_reserve_group::fcr_n_down_obligation,
      &tarq_reserve_group::fcr_d_up_obligation, &tarq_reserve_group::fcr_d_down_obligation,
      &tarq_reserve_group::frr_up_obligation,   &tarq_reserve_group::frr_down_obligation,
      &tarq_reserve_group::rr_up_obligation,    &tarq_reserve_group::rr_down_obligation,
  };
  if (k < 0 || k >= static_cast<int>(kObligations.size())) return nullptr;
  return (group.*kObligations[static_cast<size_t>(k)]).get();
}
