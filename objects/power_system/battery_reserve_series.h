// The battery's reserve series by reserve type (0-7, in the order of the
// reserve types): the cost of each type and the delivery results.
#pragma once

#include <array>
#include <memory>

#include "core/values/time_series.h"
#include "records/power_system/battery.h"
#include "records/reserve/reserve_type_names.h"

using BatterySeriesMember = std::unique_ptr<TimeSeries> tarq_battery::*;

inline constexpr std::array<BatterySeriesMember, kReserveTypeCount> kBatteryReserveCosts{
    &tarq_battery::fcr_n_up_cost, &tarq_battery::fcr_n_down_cost, &tarq_battery::fcr_d_up_cost,
    &tarq_battery::fcr_d_down_cost, &tarq_battery::frr_up_cost, &tarq_battery::frr_down_cost,
    &tarq_battery::rr_up_cost, &tarq_battery::rr_down_cost,
};

inline constexpr std::array<BatterySeriesMember, kReserveTypeCount> kBatteryReserveDeliveries{
    &tarq_battery::fcr_n_up_delivery, &tarq_battery::fcr_n_down_delivery, &tarq_battery::fcr_d_up_delivery,
    &tarq_battery::fcr_d_down_delivery, &tarq_battery::frr_up_delivery, &tarq_battery::frr_down_delivery,
    &tarq_battery::rr_up_delivery, &tarq_battery::rr_down_delivery,
};
