/*
 * Turns TXY blocks of group numbers into links between a generator or pump and its reserve or
 * commitment groups. Both readers take the same path: read the block, find or make the group, then
 * append the unit to the group's list for its kind. Only when that append is new does the unit
 * record the group and get connected to it, so the group's list decides for both sides. A reserve
 * block's series is kept as the unit's participation, while a commitment block's series only
 * supplies the group's name.
 */
#include "formats/ascii/sections/ascii_unit_groups.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "core/values/time_series.h"
#include "formats/ascii/reading/ascii_input.h"
#include "formats/ascii/reading/ascii_section_support.h"
#include "formats/ascii/sections/ascii_group_sections.h"
#include "objects/commitment/commit_groups.h"
#include "records/commitment/commit_group.h"
#include "records/generator/generator.h"
#include "records/generator/reserve_unit.h"
#include "records/pump/pump.h"
#include "records/reserve/reserve_group.h"
#include "records/reserve/reserve_type_names.h"

namespace {

// The reserve-group data codes without their unit prefix, by reserve type.
constexpr std::array<std::string_view, kReserveTypeCount> kReserveGroupCodes = {
    "fcr_n_up_group", "fcr_n_down_group", "fcr_d_up_group", "fcr_d_down_group",
    "frr_up_group",   "frr_down_group",   "rr_up_group",    "rr_down_group",
};

// Appends the item when the list does not hold it; true when appended.
template <typename T>
bool append_once(std::vector<T*>& list, T* item) {
  if (std::find(list.begin(), list.end(), item) != list.end()) return false;
  list.push_back(item);
  return true;
}

// Makes the series a participation series: 1 where the truncated value is
// above 0. Returns the first such value, the group number.
std::optional<int> mark_participation(TimeSeries& series) {
  std::optional<int> group_number;
  for (int32_t i = 0; i < series.point_count(); ++i) {
    const double truncated = std::trunc(series.get_value(i, 0));
    // Written as a negation so that NaN is skipped too. Values 0, 3.7 and 5 become 0, 1 and 1, and
    // the group number is 3.
    if (!(truncated > 0.0)) continue;
    // The limit is applied before the cast because converting a double beyond the int range is
    // undefined.
    if (!group_number) group_number = static_cast<int>(std::min(truncated, 2147483647.0));
    series.set_value(i, 0, 1.0);
  }
  return group_number;
}

bool join_reserve_group(tarq_reserve_unit& unit, tarq_reserve_group& group, int type) {
  // The static_cast is unchecked: is_pump must agree with the object's real class.
  if (unit.is_pump()) return append_once(group.pump_members[type], static_cast<tarq_pump*>(&unit));
  return append_once(group.generator_members[type], static_cast<tarq_generator*>(&unit));
}

bool join_commit_group(tarq_reserve_unit& unit, tarq_commit_group& group) {
  if (unit.is_pump()) return append_once(group.pumps, static_cast<tarq_pump*>(&unit));
  return append_once(group.generators, static_cast<tarq_generator*>(&unit));
}

// A block that was read with a status other than 0 counts one more error.
void count_block_status(BlockResult& result) {
  if (result.status != 0) count_message(result, result.status, true);
}

}  // namespace

int reserve_group_code_type(std::string_view prefix, std::string_view code) {
  if (code.substr(0, prefix.size()) != prefix) return -1;
  // The position in kReserveGroupCodes is the reserve type, so the table's order must not change:
  // "pump_frr_up_group" with prefix "pump_" leaves "frr_up_group", type 4.
  const auto found = std::find(kReserveGroupCodes.begin(), kReserveGroupCodes.end(), code.substr(prefix.size()));
  return found == kReserveGroupCodes.end() ? -1 : static_cast<int>(found - kReserveGroupCodes.begin());
}

BlockResult read_unit_reserve_group(AsciiInput& input, tarq_reserve_unit& unit, int reserve_type) {
  std::unique_ptr<TimeSeries> series;
  BlockResult result = read_txy_attribute(input, series, false, false, 0);
  if (!block_succeeded(result) || !series) return result;
  const std::optional<int> group_number = mark_participation(*series);
  if (!group_number) return result;
  tarq_sys* sys = input.sys();
  auto* group = dynamic_cast<tarq_reserve_group*>(
      TARQ_find_or_create_group(sys, "reserve_group", fmt::format("{:d}", *group_number)));
  if (group == nullptr) return result;
  // Done before the join test, so a second block for the same type and group replaces the
  // participation although the unit is already a member.
  unit.group_participation[reserve_type][group->group_id] = std::move(series);
  if (join_reserve_group(unit, *group, reserve_type)) {
    unit.reserve_groups[reserve_type].push_back(group);
    connect_applied(sys, &unit, group, true);
  }
  count_block_status(result);
  return result;
}

BlockResult read_unit_commit_group(AsciiInput& input, tarq_reserve_unit& unit) {
  std::unique_ptr<TimeSeries> series;
  BlockResult result = read_txy_attribute(input, series, false, false, 0);
  // The point count is checked first because the group's name comes from the first value.
  if (!block_succeeded(result) || !series || series->point_count() == 0) return result;
  tarq_sys* sys = input.sys();
  tarq_commit_group* group = TARQ_commit_group_create(sys, group_name_of_first_value(*series));
  if (join_commit_group(unit, *group)) {
    unit.commit_groups.push_back(group);
    connect_applied(sys, &unit, group);
  }
  count_block_status(result);
  return result;
}
