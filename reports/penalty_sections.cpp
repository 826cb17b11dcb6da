// The penalty sections of the result files: reservoir penalties with the
// endpoint penalty, the areas' load penalties, and the penalties and value
// series of the multi-object restrictions.
#include <cstddef>
#include <string>

#include "core/connections/object_tables.h"
#include "core/messages/messages.h"
#include "core/settings/global_settings.h"
#include "core/settings/keywords.h"
#include "core/tarq_sys.h"
#include "core/text_encoding.h"
#include "core/time/time_resolution.h"
#include "core/time/time_steps.h"
#include "core/values/printed_figure.h"
#include "core/values/time_series.h"
#include "formats/ascii/writing/ascii_block_writers.h"
#include "objects/multi_object/multi_object_kinds.h"
#include "objects/multi_object/multi_object_restrictions.h"
#include "records/groups/multi_object_restriction.h"
#include "records/groups/named_object_list.h"
#include "records/object_ranges.h"
#include "records/power_system/network_area_table.h"
#include "records/reservoir/reservoir.h"
#include "reports/result_sections.h"

namespace {

// Writes penalty results as labelled sections into a result file, driven by one SectionOutput that
// carries the file, step range, scenario and format flags. The reservoir entry point writes the
// reservoirs' penalties and then hands over to the general one, which goes on to area load
// penalties, restriction penalties and restriction value series, so that order is the order in the
// file. Stored series are only read: the sum over areas is built in a work series, and the
// endpoint penalty is cut out with a narrowed copy of the range.
int model_steps(const tarq_sys* system) {
  return system->time_resolution ? system->time_resolution->step_count : 0;
}

// The endpoint penalty is the cost of the end state: its section holds the
// series' last model step, written when the range of the file holds it.
int write_endpoint_penalty(const SectionOutput& out, const tarq_reservoir& reservoir) {
  // With 168 steps, a file ending at 168 gets the slice from 167 to 168; one ending at 100 gets no
  // endpoint section.
  if (!reservoir.endpoint_penalty) return 0;
  if (out.to < model_steps(out.system)) return 0;
  // A copy, so that narrowing the range does not reach the sections written after this one.
  SectionOutput last_step = out;
  last_step.from = model_steps(out.system) - 1;
  last_step.to = model_steps(out.system);
  if (out.xml) {
    return TARQ_write_series_section(last_step, reservoir.endpoint_penalty.get(), "RESERVOIR", reservoir.name.c_str(),
                                     kNoSectionIndex, "endpoint_penalty");
  }
  // The ASCII form is written by hand, and its block writer takes no range, so the series has to
  // be cut to the last step first.
  std::unique_ptr<TimeSeries> sliced;
  TimeSeries::slice(sliced, *reservoir.endpoint_penalty, out.system, last_step.from, last_step.to, out.compress);
  TARQ_fprintf(out.file, "\n\nEND_PENALTY%s%s%s%s\n", out.sep, out.sep, reservoir.name.c_str(), out.sep);
  return write_txy_block(out.file, *sliced, out.sep, out.scenario);
}

// The ordinary and endpoint penalties depend on the global flag; the tactical ones ignore it and
// need both their cost and their result series.
int write_reservoir_penalties(const SectionOutput& out, const tarq_reservoir& reservoir) {
  const char* name = reservoir.name.c_str();
  int status = 0;
  if (out.system->settings->rsv_penalty_flag == 1) {
    status = TARQ_write_series_section(out, reservoir.penalty.get(), "RESERVOIR", name, kNoSectionIndex, "penalty");
    status = write_endpoint_penalty(out, reservoir);
  }
  if (reservoir.tactical_cost_max && reservoir.tactical_penalty_up) {
    status = TARQ_write_series_section(out, reservoir.tactical_penalty_up.get(), "RESERVOIR", name, kNoSectionIndex,
                                       "tactical_max_penalty");
  }
  if (reservoir.tactical_cost_min && reservoir.tactical_penalty_down) {
    status = TARQ_write_series_section(out, reservoir.tactical_penalty_down.get(), "RESERVOIR", name,
                                       kNoSectionIndex, "tactical_min_penalty");
  }
  return status;
}

int write_area_load_penalties(const SectionOutput& out) {
  const NetworkAreaTable* areas = out.system->network_areas.get();
  // With the flag off or no area table, the CASE total is left out as well.
  if (out.system->settings->load_penalty_flag != 1 || areas == nullptr) return 0;
  const int steps = model_steps(out.system);
  // Sized for the whole model, not the file's range, so that index t means the same step here as
  // in the areas' series.
  auto total = TARQ_result_work_series(out.system, steps, 104, true);
  // Times are set for every step up front, so steps that no area contributes to still have theirs.
  for (int t = 0; t < steps; ++t) total->set_offset(t, step_offset(out.system, t));
  for (std::size_t i = 0; i < areas->load_penalties.size(); ++i) {
    const TimeSeries* penalty = areas->load_penalties[i].get();
    // A skipped area keeps its number: if only the second entry has a series, it is written as
    // area 2.
    if (penalty == nullptr) continue;
    // A series shorter than the model adds only the points it has: 24 points in a 168-step model
    // touch the first 24 steps.
    for (int t = 0; t < steps && t < penalty->point_count(); ++t) {
      total->add_to_value(t, out.scenario, penalty->get_value(t, out.scenario));
    }
    TARQ_write_series_section(out, penalty, "AREA", nullptr, static_cast<int>(i) + 1, "load_penalty");
  }
  return TARQ_write_series_section(out, total.get(), "CASE", nullptr, kNoSectionIndex, "load_penalty");
}

// The section name of a restriction's penalties: the keyword of the object
// kind it was made from, or the common name of restrictions over lists.
std::string restriction_section(tarq_sys* system, const MultiObjectRestriction& item) {
  // Only a restriction with its object flag set is looked up; without the flag, or without a list,
  // the common name is used.
  const NamedObjectList* list = item.object_flag != 0 ? TARQ_multi_object_item_object_list(system, &item) : nullptr;
  if (list == nullptr) return "MULTI_OBJECT_DATA";
  std::string word = TARQ_keyword_text(list->type_code, KEYWORD_OBJECT_KINDS);
  TARQ_str_upper(word.data());
  return word;
}

// The attribute stem of a restriction's penalties, completed by "_up" and
// "_down": by class and ramping mode for one object's restrictions, else
// the kind's name followed by "_penalty".
std::string restriction_penalty_stem(const MultiObjectRestriction& item) {
  const char* kind_name = multi_object_kind_name(item.kind);
  // A kind without a name gives the bare stem "_penalty"; building a string from a null pointer
  // would be undefined.
  const std::string kind_stem = std::string(kind_name != nullptr ? kind_name : "") + "_penalty";
  if (item.object_flag == 0) return kind_stem;
  const int kind_class = TARQ_multi_object_kind_class(item.kind);
  if (kind_class == kClassTimeStep) return "time_step_penalty";
  if (kind_class != kClassRamping) return kind_stem;
  switch (item.ramping_mode) {
    // Mode 0, no mode chosen, shares the label of sequential ramping.
    case 0:
    case kRampingSequential:
      return "ramping_penalty";
    case kRampingAmplitude:
      return "amplitude_ramping_penalty";
    case kRampingNonSequential:
      return "nonseq_ramping_penalty";
    default:
      return kind_stem;
  }
}

int write_restriction_penalties(const SectionOutput& out) {
  int status = 0;
  for (const auto& item : out.system->multi_object_restrictions) {
    // Gates both directions: without this series, neither result is written even if present.
    if (!item->penalty) continue;
    const std::string section = restriction_section(out.system, *item);
    const std::string stem = restriction_penalty_stem(*item);
    const char* name = item->name.c_str();
    // Each direction stands alone; a sequential ramping restriction gives "ramping_penalty_up"
    // here and "ramping_penalty_down" below.
    if (item->penalty_up_result) {
      status = TARQ_write_series_section(out, item->penalty_up_result.get(), section.c_str(), name, kNoSectionIndex,
                                         (stem + "_up").c_str());
    }
    if (item->penalty_down_result) {
      status = TARQ_write_series_section(out, item->penalty_down_result.get(), section.c_str(), name,
                                         kNoSectionIndex, (stem + "_down").c_str());
    }
  }
  return status;
}

}  // namespace

int TARQ_write_restriction_sections(const SectionOutput& out) {
  int status = 0;
  for (const auto& item : out.system->multi_object_restrictions) {
    const MultiObjectValue& value = item->value;
    // Restrictions whose value is not a filled series are passed over.
    if (value.type != kMultiObjectSeriesValue || !value.series || !value.series->values) continue;
    std::string name = item->name;
    // Sense 'G' adds "_G" and any other sense "_L", so "R1" becomes "R1_G". The suffix goes on a
    // local copy; the penalty sections use the plain name.
    if (item->object_flag != 0) name += item->sense == 'G' ? "_G" : "_L";
    const char* kind_name = multi_object_kind_name(item->kind);
    status = TARQ_write_flagged_section(out, value.series->values.get(), nullptr, "MULTI_OBJECT_DATA", name.c_str(),
                                        kNoSectionIndex, kind_name != nullptr ? kind_name : "");
  }
  return status;
}

// Each writer runs whatever the earlier ones returned, and the worst status is handed back.
int TARQ_write_penalty_sections(const SectionOutput& out) {
  int status = write_area_load_penalties(out);
  status = TARQ_worst_status(status, write_restriction_penalties(out));
  return TARQ_worst_status(status, TARQ_write_restriction_sections(out));
}

// Includes the general penalty sections, so calling both entry points for one file would write
// those twice.
int TARQ_write_reservoir_penalty_sections(const SectionOutput& out) {
  for (const tarq_reservoir& reservoir : reservoirs_of(out.system)) write_reservoir_penalties(out, reservoir);
  return TARQ_write_penalty_sections(out);
}
