// The system-wide sections of the result files: area loads, spinning
// reserves, reserve and discharge groups, contracts and the objective.
#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "core/connections/object_tables.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/time/time_steps.h"
#include "core/values/series_resampling.h"
#include "core/values/time_series.h"
#include "core/values/unit_codes.h"
#include "records/groups/discharge_group.h"
#include "records/market/contract.h"
#include "records/object_ranges.h"
#include "records/objective.h"
#include "records/plant/plant.h"
#include "records/power_system/network_area_table.h"
#include "records/reserve/reserve_group.h"
#include "results/production/plant_quantities.h"
#include "reports/result_sections.h"

namespace {

// Pairs a section's label with a pointer to the member that holds its series. The series is looked
// up on a group only while writing, so one constant table serves each group of the type and owns
// no data.
template <typename Object>
struct GroupRow {
  const char* label;
  std::unique_ptr<TimeSeries> Object::*series;
};

// clang-format off
const GroupRow<tarq_reserve_group> kReserveGroupRows[] = {
    {"fcr_n_up_slack",        &tarq_reserve_group::fcr_n_up_slack},
    {"fcr_n_down_slack",      &tarq_reserve_group::fcr_n_down_slack},
    {"fcr_d_up_slack",        &tarq_reserve_group::fcr_d_up_slack},
    {"fcr_d_down_slack",      &tarq_reserve_group::fcr_d_down_slack},
    {"frr_up_slack",          &tarq_reserve_group::frr_up_slack},
    {"frr_down_slack",        &tarq_reserve_group::frr_down_slack},
    {"rr_up_slack",           &tarq_reserve_group::rr_up_slack},
    {"rr_down_slack",         &tarq_reserve_group::rr_down_slack},
    {"fcr_n_up_penalty",      &tarq_reserve_group::fcr_n_up_violation},
    {"fcr_n_down_penalty",    &tarq_reserve_group::fcr_n_down_violation},
    {"fcr_d_up_penalty",      &tarq_reserve_group::fcr_d_up_violation},
    {"fcr_d_down_violation",  &tarq_reserve_group::fcr_d_down_violation},
    {"frr_up_penalty",        &tarq_reserve_group::frr_up_violation},
    {"frr_down_penalty",      &tarq_reserve_group::frr_down_violation},
    {"rr_up_penalty",         &tarq_reserve_group::rr_up_violation},
    {"rr_down_penalty",       &tarq_reserve_group::rr_down_violation},
};
// Table order is the order in which the sections of a group are written. A row added here is
// picked up without further change, because the writer deduces the row count from the array.
const GroupRow<tarq_discharge_group> kDischargeGroupRows[] = {
    {"actual_discharge_m3s",      &tarq_discharge_group::actual_discharge_m3s},
    {"accumulated_deviation_mm3", &tarq_discharge_group::accumulated_deviation_mm3},
    {"upper_penalty_mm3",         &tarq_discharge_group::upper_penalty_mm3},
    {"lower_penalty_mm3",         &tarq_discharge_group::lower_penalty_mm3},
    {"upper_slack_mm3",           &tarq_discharge_group::upper_slack_mm3},
    {"lower_slack_mm3",           &tarq_discharge_group::lower_slack_mm3},
    {"min_discharge_penalty",     &tarq_discharge_group::min_discharge_penalty},
    {"max_discharge_penalty",     &tarq_discharge_group::max_discharge_penalty},
};
// clang-format on

template <typename Object, std::size_t N>
int write_group_rows(const SectionOutput& out, const Object& group, const GroupRow<Object> (&rows)[N],
                     const char* section, int index) {
  // Each row overwrites this, so the caller gets the status of the last row, and a row that
  // returns a non-zero status does not stop the rows after it.
  int status = 0;
  for (const GroupRow<Object>& row : rows) {
    // `.*` applies the row's member pointer to this group. A series the group does not hold is
    // passed on as null, and the flag argument is null because these results have no flag series.
    status = TARQ_write_flagged_section(out, (group.*row.series).get(), nullptr, section, group.name.c_str(), index,
                                        row.label);
  }
  return status;
}

}  // namespace

// The areas have no name here, so the section name is empty and the index alone tells them apart.
int TARQ_write_area_load_sections(const SectionOutput& out) {
  const NetworkAreaTable* areas = out.system->network_areas.get();
  if (areas == nullptr) return 0;
  int status = 0;
  for (std::size_t i = 0; i < areas->loads.size(); ++i) {
    // The index is the slot plus 1: slot 0 is written as area 1. An empty slot is still passed on
    // as null, so the areas after it keep their own numbers.
    status = TARQ_write_flagged_section(out, areas->loads[i].get(), nullptr, "AREA", "", static_cast<int>(i) + 1,
                                        "load");
  }
  return status;
}

// Writes an upward and a downward section per plant and then one system total, in the XML form
// only. The total must come last, because its values are gathered while the plants are being
// worked through.
int TARQ_write_spinning_reserve_sections(const SectionOutput& out) {
  if (!out.xml) return 0;
  tarq_sys* system = out.system;
  // The range includes `from` and excludes `to`: from 2 to 5 gives 3 points, for the steps 2, 3
  // and 4.
  const int points = out.to - out.from;
  auto total = TARQ_result_work_series(system, points, 104, false);
  // Lives outside the plant loop and is not reset in it, so every plant's call for point k gets
  // the same element and can build on what earlier plants left there.
  std::vector<double> totals(static_cast<std::size_t>(points), 0.0);
  for (tarq_plant& plant : plants_of(system)) {
    auto up = TARQ_result_work_series(system, points, 104, false);
    auto down = TARQ_result_work_series(system, points, 104, false);
    for (int k = 0; k < points; ++k) {
      // k counts points in the work series from 0, while t is the step on the model's axis. With
      // from = 2, point 0 takes the reserves and the time offset of step 2.
      const int t = out.from + k;
      double up_sum = 0.0;
      double down_sum = 0.0;
      TARQ_plant_spinning_reserves(system, plant, t, out.scenario, up_sum, down_sum, totals[static_cast<std::size_t>(k)]);
      up->set_point(k, 0, step_offset(system, t), up_sum);
      down->set_point(k, 0, step_offset(system, t), down_sum);
    }
    TARQ_write_result_section(out, *up, "PLANT", plant.name.c_str(), kNoSectionIndex, "rot_reserve_up");
    TARQ_write_result_section(out, *down, "PLANT", plant.name.c_str(), kNoSectionIndex, "rot_reserve_down");
  }
  // The totals are copied into the series only now, when no plant is left to change them.
  for (int k = 0; k < points; ++k) total->set_point(k, 0, step_offset(system, out.from + k), totals[static_cast<std::size_t>(k)]);
  return TARQ_write_result_section(out, *total, "CASE", nullptr, kNoSectionIndex, "total_reserve");
}

// Hands each reserve group to the shared row writer, with the result that all rows of one group
// are written before the next group starts.
int TARQ_write_reserve_group_sections(const SectionOutput& out) {
  int status = 0;
  for (const auto& group : out.system->reserve_groups) {
    // The number comes from the group's own id plus 1, not from its place in the list, so
    // reordering the list does not renumber the sections.
    status = write_group_rows(out, *group, kReserveGroupRows, "RESERVE_GROUP", group->group_id + 1);
  }
  return status;
}

int TARQ_write_discharge_group_sections(const SectionOutput& out) {
  int status = 0;
  int position = 0;
  for (const auto& group : out.system->discharge_groups) {
    // Numbers follow list order here: the increment comes before the use, so the first group is 1.
    status = write_group_rows(out, *group, kDischargeGroupRows, "DISCHARGE_GROUP", ++position);
  }
  return status;
}

int TARQ_write_contract_sections(const SectionOutput& out) {
  int status = 0;
  int position = 0;
  for (const auto& contract : out.system->contracts) {
    // The XML form numbers contracts from 0, unlike the groups above that start at 1; the other
    // form gets no index. The first contract in XML is therefore 0 and the second 1.
    const int index = out.xml ? position : kNoSectionIndex;
    ++position;
    status = TARQ_write_whole_section(out, contract->trade.get(), "CONTRACT", contract->name.c_str(), index, "volume");
  }
  return status;
}

// Writes three single figures as constant series so that they can go through the ordinary series
// writer. The XML form and a system without an average objective get none of them.
int TARQ_write_objective_sections(const SectionOutput& out) {
  const TARQ_OBJECTIVE* objective = out.system->average_objective.get();
  if (out.xml || objective == nullptr) return 0;
  // Labels and field names differ: "total" is `grand_total`, while the field called `total` is
  // written as "total_ex_penalties".
  const std::array<std::pair<const char*, double>, 3> rows{{
      {"total", objective->grand_total},
      {"total_ex_penalties", objective->total},
      {"penalties", objective->sum_penalties},
  }};
  int status = 0;
  for (const auto& [label, value] : rows) {
    // The series is built anew for each row and freed at the end of the pass. Its unit has to be
    // set between building and writing.
    std::unique_ptr<TimeSeries> constant;
    TARQ_make_constant_series(constant, out.system, 0, value);
    constant->y_unit = unit::NOK;
    status = TARQ_write_series_section(out, constant.get(), "OBJECTIVE", "sum", kNoSectionIndex, label);
  }
  return status;
}
