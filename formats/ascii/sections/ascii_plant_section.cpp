/*
 * Reads one data item of a plant section: the table of data codes picks the reader, and a
 * PlantBlock brings it the input, the plant and the message counts. The time series go through
 * read_series, and their unit or first value then decides where they belong: ramping limits and
 * schedules are split between discharge and power or production, and a group series names the
 * group that the plant joins. The schedule and its flag can come in either order, because each
 * reader looks at what the other has left on the plant.
 */
#include "formats/ascii/sections/ascii_plant_section.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "core/messages/messages.h"
#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "core/values/unit_checks.h"
#include "core/values/unit_codes.h"
#include "formats/ascii/reading/ascii_input.h"
#include "formats/ascii/reading/ascii_number_syntax.h"
#include "formats/ascii/reading/ascii_section_support.h"
#include "formats/ascii/sections/ascii_group_sections.h"
#include "formats/ascii/sections/ascii_plant_attributes.h"
#include "records/groups/discharge_group.h"
#include "objects/market/bid_groups.h"
#include "records/market/bid_group.h"
#include "records/plant/plant.h"

namespace {

constexpr const char* kObjectText = "Plant";

// The curve kinds of the plant's schedules.
constexpr int kProductionScheduleKind = 41;
constexpr int kProductionScheduleFlagKind = 42;
constexpr int kDischargeScheduleKind = 43;
constexpr int kDischargeScheduleFlagKind = 44;

// One block serves one data code; its result gathers the counts that the section returns.
struct PlantBlock {
  AsciiInput& input;
  tarq_plant& plant;
  BlockResult result;

  tarq_sys* sys() const { return input.sys(); }
};

// The slot can be empty afterwards, so the callers test it before they use the series.
BlockResult read_series(PlantBlock& block, std::unique_ptr<TimeSeries>& series) {
  return read_txy_attribute(block.input, series, false, false, 0);
}

// Takes a reference, so the series must exist; the outcome of the unit check is added to the
// block's counts.
void check_series(PlantBlock& block, int curve_kind, const TimeSeries& series) {
  count_unit_check(block.result,
                   TARQ_verify_xy_units(block.sys(), kObjectText, block.plant.name.c_str(), curve_kind, series));
}

// ---- Attributes, priorities, distribution epsilon ----

void read_attributes(PlantBlock& block) { add_block_result(block.result, TARQ_read_plant_attributes(block.input, block.plant)); }

// A count line, then one priority per line. A negative count reads no more.
void read_unit_priority(PlantBlock& block) {
  const std::string what = fmt::format("Plant {:s} unit_priority", block.plant.name);
  const char* count_line = next_block_line(block.input);
  if (count_line == nullptr) return report_missing_line(block.input, what, "the count line", block.result);
  // An unreadable count is taken as 0, which empties the plant's priorities.
  const int count = read_leading_int(count_line).value_or(0);
  if (count < 0) {
    section_error(block.sys(),
                  fmt::format("Plant {:s}: {:d} unit priorities is negative; the priorities are not read.",
                              block.plant.name, count),
                  block.result);
    return;
  }
  // The list is built aside, so a block cut short leaves the plant's former priorities. With a
  // count of 3 and two lines present, the report says 2 were read and nothing is stored.
  std::vector<int> priorities;
  for (int i = 0; i < count; ++i) {
    const char* line = next_block_line(block.input);
    if (line == nullptr) return report_short_block(block.input, what, count, "priorities", i, block.result);
    // An unreadable line still takes its place in the list, as priority 0.
    priorities.push_back(read_leading_int(line).value_or(0));
  }
  block.plant.gen_priority = std::move(priorities);
}

void read_less_distribution_eps(PlantBlock& block) {
  const char* line = next_block_line(block.input);
  if (line == nullptr) {
    return report_missing_line(block.input, fmt::format("Plant {:s} less_distribution_eps", block.plant.name),
                               "the value line", block.result);
  }
  // A line without a readable number keeps the plant's value and counts nothing.
  if (const std::optional<double> value = read_leading_double(line)) block.plant.less_distribution_eps = *value;
}

// ---- Ramping ----

bool is_flow(const TimeSeries& series) { return series.y_unit == unit::M3S || series.y_unit == unit::M3SEC_HOUR; }

// A flow limit goes to the discharge ramping, any other to the power
// ramping; no unit check. A block status other than 0 counts one error in
// place of the block's own counts.
template <RampSide side>
void read_ramping(PlantBlock& block) {
  // The series is read into a local first, because its unit has to be known before the slots can
  // be chosen.
  std::unique_ptr<TimeSeries> series;
  const BlockResult read = read_series(block, series);
  if (read.status != 0) count_message(block.result, read.status, true);
  // The test is on the series and not on the status: a series that was read is stored even when an
  // error was counted.
  if (!series) return;
  tarq_plant& plant = block.plant;
  // The four slots stand in the order up, up flag, down, down flag; side then says which direction
  // the series is for.
  const RampingSlots slots =
      is_flow(*series) ? RampingSlots{plant.discharge_ramping_up, plant.discharge_ramping_up_flag,
                                      plant.discharge_ramping_down, plant.discharge_ramping_down_flag}
                       : RampingSlots{plant.power_ramping_up, plant.power_ramping_up_flag, plant.power_ramping_down,
                                      plant.power_ramping_down_flag};
  store_ramping_series(slots, side, std::move(series));
}

// ---- Schedules ----

// A production schedule in M3/S is the discharge schedule, and a production
// flag series present then goes with it.
void move_to_discharge_schedule(tarq_plant& plant) {
  // The production schedule is empty after the move, and read_schedule_flag relies on that to tell
  // which schedule a flag belongs to.
  plant.discharge_schedule = std::move(plant.production_schedule);
  // Without a production flag, the discharge flag already on the plant stays.
  if (plant.production_schedule_flag) plant.discharge_schedule_flag = std::move(plant.production_schedule_flag);
}

void read_schedule(PlantBlock& block) {
  std::unique_ptr<TimeSeries> series;
  const BlockResult read = read_series(block, series);
  tarq_plant& plant = block.plant;
  if (series) {
    // The flag series has to be made before the next line moves the series away. A schedule
    // without unset values leaves the plant's present flag as it is.
    if (series->has_unset_value()) plant.production_schedule_flag = series->make_flag_series();
    plant.production_schedule = std::move(series);
  } else {
    // A block that gives no series clears the production schedule; the discharge schedule is not
    // touched.
    plant.production_schedule.reset();
  }
  add_block_result(block.result, read);
  // A series from a block that did not succeed stays as the production schedule, neither moved nor
  // checked, whatever its unit.
  if (!block_succeeded(read) || !plant.production_schedule) return;
  if (plant.production_schedule->y_unit == unit::M3S) {
    // The move comes before the check, since the check reads the discharge slot and uses the
    // discharge curve kind.
    move_to_discharge_schedule(plant);
    check_series(block, kDischargeScheduleKind, *plant.discharge_schedule);
  } else {
    check_series(block, kProductionScheduleKind, *plant.production_schedule);
  }
}

void read_schedule_flag(PlantBlock& block) {
  tarq_plant& plant = block.plant;
  // The flag is read into the production slot first. If no schedule has come yet it waits there,
  // and a later schedule in M3/S takes it along to the discharge side.
  const BlockResult read = read_series(block, plant.production_schedule_flag);
  add_block_result(block.result, read);
  if (!block_succeeded(read) || !plant.production_schedule_flag) return;
  // A discharge schedule alone claims the flag; when both schedules are present the flag stays
  // with production.
  if (!plant.production_schedule && plant.discharge_schedule) {
    plant.discharge_schedule_flag = std::move(plant.production_schedule_flag);
    check_series(block, kDischargeScheduleFlagKind, *plant.discharge_schedule_flag);
  } else {
    check_series(block, kProductionScheduleFlagKind, *plant.production_schedule_flag);
  }
}

// ---- Group membership ----

// The series read names the group by its first value and is then dropped.
std::optional<std::string> read_group_name(PlantBlock& block, bool (*accept)(const BlockResult&)) {
  // The block's counts are added before the tests, so messages are kept even when no group name
  // comes out. The accept function says whether a block with that result may still name a group.
  std::unique_ptr<TimeSeries> series;
  const BlockResult read = read_series(block, series);
  add_block_result(block.result, read);
  if (!series || series->point_count() == 0 || !accept(read)) return std::nullopt;
  return group_name_of_first_value(*series);
}

// Lets the discharge group be joined whatever the status of the block, while the bid group asks
// for a block that succeeded.
bool any_status(const BlockResult& /*read*/) { return true; }

void read_discharge_group(PlantBlock& block) {
  const std::optional<std::string> name = read_group_name(block, any_status);
  if (!name) return;
  auto* group = dynamic_cast<tarq_discharge_group*>(TARQ_find_or_create_group(block.sys(), "discharge_group", *name));
  if (group == nullptr) return;
  tarq_plant& plant = block.plant;
  // A plant already in the group stops here, so that a repeated line adds neither a second entry
  // nor a second connection.
  if (std::find(group->plants.begin(), group->plants.end(), &plant) != group->plants.end()) return;
  group->plants.push_back(&plant);
  // The link is kept on both sides, and a plant can be in several discharge groups.
  plant.discharge_groups.push_back(group);
  connect_applied(block.sys(), &plant, group);
}

void read_bid_group(PlantBlock& block) {
  const std::optional<std::string> name = read_group_name(block, block_succeeded);
  if (!name) return;
  tarq_bid_group* group = TARQ_bid_group_create(block.sys(), *name);
  tarq_plant& plant = block.plant;
  auto& members = group->member_records;
  // The members are object records and not plants, so the plant's own record is what is looked for
  // and added.
  if (std::find(members.begin(), members.end(), plant.record) != members.end()) return;
  members.push_back(plant.record);
  // The plant has room for one bid group, so joining another group replaces the pointer, unlike
  // the list of discharge groups.
  plant.bid_group = group;
  connect_applied(block.sys(), &plant, group);
}

// clang-format off
constexpr DataCodeRow<PlantBlock> kDataCodes[] = {
    {"attributes",      read_attributes},
    {"gen_priority",    read_unit_priority},
    {"unit_priority",   read_unit_priority},
    {"less_distr_eps",  read_less_distribution_eps},
    {"ramping",         read_ramping<RampSide::kBoth>},
    {"ramping_up",      read_ramping<RampSide::kUp>},
    {"ramping_down",    read_ramping<RampSide::kDown>},
    {"schedule",        read_schedule},
    {"schedule_flag",   read_schedule_flag},
    {"discharge_group", read_discharge_group},
    {"bid_group",       read_bid_group},
};
// clang-format on

}  // namespace

BlockResult TARQ_read_plant_section(AsciiInput& input, ObjectRecord& record, std::string_view code) {
  BlockResult result;
  auto* plant = dynamic_cast<tarq_plant*>(record.object);
  // Nothing is read for a record that is not a plant or when the time axis test fails; in the
  // second case result carries what that test counted.
  if (plant == nullptr || !section_has_time_axis(input.sys(), result)) return result;
  PlantBlock block{input, *plant, {}};
  // The lookup runs the matching reader on the block and returns false when the table has no such
  // code.
  if (!read_data_code(kDataCodes, code, block)) {
    section_unknown_data(block.sys(), kObjectText, plant->name, code, block.result);
  }
  return block.result;
}
