// The per-reserve-type series of a reserve group, in the order of the
// reserve types (0 FCR_N_UP ... 7 RR_DOWN), for the results that write them
// by type.
#pragma once

#include <array>
#include <memory>

#include "core/values/time_series.h"
#include "records/reserve/reserve_group.h"

using ReserveGroupSeries = std::unique_ptr<TimeSeries> tarq_reserve_group::*;

inline constexpr std::array<ReserveGroupSeries, 8> kReserveSlackSeries = {
    &tarq_reserve_group::fcr_n_up_slack, &tarq_reserve_group::fcr_n_down_slack,
    &tarq_reserve_group::fcr_d_up_slack, &tarq_reserve_group::fcr_d_down_slack,
    &tarq_reserve_group::frr_up_slack,   &tarq_reserve_group::frr_down_slack,
    &tarq_reserve_group::rr_up_slack,    &tarq_reserve_group::rr_down_slack,
};

inline constexpr std::array<ReserveGroupSeries, 8> kReserveViolationSeries = {
    &tarq_reserve_group::fcr_n_up_violation, &tarq_reserve_group::fcr_n_down_violation,
    &tarq_reserve_group::fcr_d_up_violation, &tarq_reserve_group::fcr_d_down_violation,
    &tarq_reserve_group::frr_up_violation,   &tarq_reserve_group::frr_down_violation,
    &tarq_reserve_group::rr_up_violation,    &tarq_reserve_group::rr_down_violation,
};
