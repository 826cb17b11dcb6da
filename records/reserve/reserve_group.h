// Units that together fulfil reserve obligations: per reserve type an
// obligation series, the generators, pumps and batteries that serve the
// group for that type, and the reserve markets the group trades in. Its program rows come
// with the group's LP work.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/core_object.h"
#include "core/values/time_series.h"
#include "records/market/market.h"
#include "records/reserve/reserve_type_names.h"

class tarq_battery;
class tarq_generator;
class tarq_pump;

class tarq_reserve_group : public CoreObject {
 public:
  // No series, members or markets; the member lists of the eight reserve
  // types exist, empty.
  explicit tarq_reserve_group(std::string object_name);
  std::string_view type_name() const override { return "reserve_group"; }
  // A "generator", "pump" or "battery" joins the group for every reserve
  // type whose obligation is given at this moment (both sides list each
  // other); a "market" is filed with the group and points at it. Every
  // other type is refused.
  bool connect(ObjectRelation& relation) override;

  // The obligation series of reserve type k (0-7); null when it is not
  // given or k lies outside 0-7.
  const TimeSeries* obligation_series(int k) const;
  // Whether a member must take part in reserve type k at (t, s): the
  // obligation there is above 0 and given, or one of the group's markets
  // trades type k.
  bool has_obligation(int k, int t, int s) const;

  int group_id = 0;  // position in the reserve-group list at creation
  std::vector<TARQ_MULTI_MARKET*> markets;  // reserve markets connected to the group; not owned

  // Whether one of the group's markets trades reserve type k.
  bool has_market_of_type(int k) const {
    for (const TARQ_MULTI_MARKET* market : markets) {
      if (market->reserve_type == k) return true;
    }
    return false;
  }
  // Per reserve type (0-7), the units serving the group for that type, in
  // the order they joined. Not owned.
  std::map<int, std::vector<tarq_generator*>> generator_members;
  std::map<int, std::vector<tarq_pump*>> pump_members;
  // The same for batteries; a type's entry exists once a battery joins it.
  std::map<int, std::vector<tarq_battery*>> battery_members;

  // Attribute values, in catalogue order.
  std::unique_ptr<TimeSeries> fcr_n_up_obligation;    // MW
  std::unique_ptr<TimeSeries> fcr_n_down_obligation;  // MW
  std::unique_ptr<TimeSeries> fcr_d_up_obligation;    // MW
  std::unique_ptr<TimeSeries> fcr_d_down_obligation;  // MW
  std::unique_ptr<TimeSeries> frr_up_obligation;      // MW
  std::unique_ptr<TimeSeries> frr_down_obligation;    // MW
  std::unique_ptr<TimeSeries> rr_up_obligation;       // MW
  std::unique_ptr<TimeSeries> rr_down_obligation;     // MW
  std::unique_ptr<TimeSeries> fcr_n_penalty_cost;     // NOK/MWh
  std::unique_ptr<TimeSeries> fcr_d_penalty_cost;     // NOK/MWh
  std::unique_ptr<TimeSeries> frr_penalty_cost;       // NOK/MWh
  std::unique_ptr<TimeSeries> rr_penalty_cost;        // NOK/MWh
  std::unique_ptr<TimeSeries> fcr_n_up_slack;         // output, MW
  std::unique_ptr<TimeSeries> fcr_n_down_slack;       // output, MW
  std::unique_ptr<TimeSeries> fcr_d_up_slack;         // output, MW
  std::unique_ptr<TimeSeries> fcr_d_down_slack;       // output, MW
  std::unique_ptr<TimeSeries> frr_up_slack;           // output, MW
  std::unique_ptr<TimeSeries> frr_down_slack;         // output, MW
  std::unique_ptr<TimeSeries> rr_up_slack;            // output, MW
  std::unique_ptr<TimeSeries> rr_down_slack;          // output, MW
  std::unique_ptr<TimeSeries> fcr_n_up_violation;     // output, MW
  std::unique_ptr<TimeSeries> fcr_n_down_violation;   // output, MW
  std::unique_ptr<TimeSeries> fcr_d_up_violation;     // output, MW
  std::unique_ptr<TimeSeries> fcr_d_down_violation;   // output, MW
  std::unique_ptr<TimeSeries> frr_up_violation;       // output, MW
  std::unique_ptr<TimeSeries> frr_down_violation;     // output, MW
  std::unique_ptr<TimeSeries> rr_up_violation;        // output, MW
  std::unique_ptr<TimeSeries> rr_down_violation;      // output, MW
};

// The obligation series member of each reserve type, 0-7.
inline constexpr std::array<std::unique_ptr<TimeSeries> tarq_reserve_group::*, kReserveTypeCount>
    kReserveGroupObligations{
    &tarq_reserve_group::fcr_n_up_obligation, &tarq_reserve_group::fcr_n_down_obligation,
    &tarq_reserve_group::fcr_d_up_obligation, &tarq_reserve_group::fcr_d_down_obligation,
    &tarq_reserve_group::frr_up_obligation,   &tarq_reserve_group::frr_down_obligation,
    &tarq_reserve_group::rr_up_obligation,    &tarq_reserve_group::rr_down_obligation,
};
