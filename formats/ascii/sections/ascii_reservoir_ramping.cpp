/*
 * Turns one storage-ramping block of a reservoir into multi-object restrictions, or gives flag
 * series to restrictions that exist already. The data code picks a table row, which fixes the
 * sense, the mode and the route. Blocks go through read_series first; period blocks then build a
 * restriction in read_periods, with a downward twin where the row asks for one, while flag blocks
 * go to read_flags and need a restriction of the same sense and object list read before them.
 * Messages and counts of these steps gather in one RampingRead result.
 */
#include "formats/ascii/sections/ascii_reservoir_ramping.h"

#include <memory>
#include <string>

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/object_record.h"
#include "core/settings/keywords.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/time/time_routines.h"
#include "core/values/series_resampling.h"
#include "core/values/time_series.h"
#include "formats/ascii/reading/ascii_input.h"
#include "formats/ascii/reading/ascii_period_block.h"
#include "formats/ascii/reading/ascii_section_support.h"
#include "objects/multi_object/multi_object_kinds.h"
#include "objects/multi_object/multi_object_restrictions.h"
#include "objects/groups/named_object_lists.h"

namespace {

constexpr const char* kObjectText = "Reservoir";

// One row for each ReservoirRampingBlock value. Sense 'L' stands for the upward limits and 'G' for
// the downward ones.
struct RampingBlockRow {
  ReservoirRampingBlock kind;
  char sense;
  // Set on a restriction built from periods; flag blocks attach to restrictions that already have
  // their mode.
  int mode;
  bool flag;
  bool mirrored;  // a downward twin follows the upward restriction
};
// clang-format off
constexpr RampingBlockRow kRampingBlocks[] = {
    {ReservoirRampingBlock::kDownFlag,          'G', kRampingSequential,    true,  false},
    {ReservoirRampingBlock::kUpFlag,            'L', kRampingSequential,    true,  false},
    {ReservoirRampingBlock::kFlag,              'L', kRampingSequential,    true,  false},
    {ReservoirRampingBlock::kAmplitude,         'L', kRampingAmplitude,     false, true},
    {ReservoirRampingBlock::kAmplitudeUp,       'L', kRampingAmplitude,     false, false},
    {ReservoirRampingBlock::kAmplitudeDown,     'G', kRampingAmplitude,     false, false},
    {ReservoirRampingBlock::kNonSequential,     'L', kRampingNonSequential, false, true},
    {ReservoirRampingBlock::kNonSequentialUp,   'L', kRampingNonSequential, false, false},
    {ReservoirRampingBlock::kNonSequentialDown, 'G', kRampingNonSequential, false, false},
};
// clang-format on

struct RampingRead {
  AsciiInput& input;
  ObjectRecord& record;
  // An own copy, because the message calls need zero-ended text and the caller's view need not be
  // that.
  std::string code;
  BlockResult result;

  tarq_sys* sys() const { return input.sys(); }
};

void main_restriction_missing(RampingRead& read) {
  TARQ_mess_print_mess(read.sys(), kMessageMainRestrictionNotFound, kObjectText, read.record.name, read.code.c_str());
}

// The series of the block: a TXY block for the flag variants, a period
// block otherwise. Null when the block reader failed or read nothing.
std::unique_ptr<TimeSeries> read_series(RampingRead& read, bool flag) {
  std::unique_ptr<TimeSeries> series;
  BlockResult block;
  if (flag) {
    block = read_timeseries_data(read.input, series, false, 0);
  } else {
    std::unique_ptr<TtxyBlock> periods;
    block = TARQ_read_ascii_ttxy(read.input, periods);
    if (periods) {
      int overlaps = 0;
      TARQ_series_from_periods(series, read.sys(), *periods, &overlaps);
      // Overlaps found while the periods become a series count as errors of the block, so they are
      // added before the block is judged below.
      block.errors += overlaps;
      TARQ_txy_block_free(periods);
    }
  }
  add_block_result(read.result, block);
  if (!block_succeeded(block)) return nullptr;
  // Without a time resolution there is no start time to put in place of a midnight start, so the
  // series stays as read.
  if (series && read.sys()->time_resolution) {
    series->replace_midnight_start(read.sys()->time_resolution->start_time.c_str());
  }
  return series;
}

void fit_flags(tarq_sys* sys, const std::vector<MultiObjectRestriction*>& restrictions) {
  for (MultiObjectRestriction* item : restrictions) {
    if (item->value.series && item->value.series->flags) item->value.series->flags->fit_to_time_resolution(sys, false);
  }
}

// A flag series for restrictions read before: every one of the sense whose
// value series has the block's id takes it.
MultiObjectRestriction* read_flags(RampingRead& read, std::unique_ptr<TimeSeries> flags, char sense, int list) {
  tarq_sys* sys = read.sys();
  const std::vector<MultiObjectRestriction*> collected =
      TARQ_multi_object_list_filter(sys, {}, sense, list, kStorageRampingKind);
  // With no restriction of this sense there is nothing the flags could belong to: the block is
  // dropped with status 3 and counts as a warning.
  if (collected.empty()) {
    main_restriction_missing(read);
    read.result.status = 3;
    ++read.result.warnings;
    return nullptr;
  }
  // Flags with a gap are refused as a whole. The status tells of it; neither count is raised.
  if (flags->has_unset_value()) {
    read.result.status =
        TARQ_worst_status(read.result.status, TARQ_mess_print_mess(sys, kMessageNanValuesNotUsed, read.code.c_str()));
    return nullptr;
  }
  MultiObjectRestriction* taken =
      TARQ_multi_object_check_main_restriction(sys, *flags, &read.record, read.code.c_str(), sense, kStorageRampingKind);
  fit_flags(sys, collected);
  return taken;
}

// "ramping_flag" serves the downward restrictions of the same block id too.
void share_flags_downward(RampingRead& read, const TimeSeries& flags, int list) {
  // Runs after the upward side took its flags, on a copy made before that series was moved away.
  tarq_sys* sys = read.sys();
  TARQ_multi_object_check_main_restriction(sys, flags, &read.record, read.code.c_str(), 'G', kStorageRampingKind);
  fit_flags(sys, TARQ_multi_object_list_filter(sys, {}, 'G', list, kStorageRampingKind));
}

void check_value_unit(RampingRead& read, const TimeSeries& series) {
  const MultiObjectKind* kind = multi_object_kind_by_code(kStorageRampingKind);
  if (TARQ_multi_object_kind_value_unit_ok(kind, series.y_unit)) return;
  std::vector<int> valid(kind->value_units.begin(), kind->value_units.end());
  // TARQ_unit_names gets no length, so a 0 ends the list. The text buffer allows 19 characters for
  // each entry, the 0 included: three units give 4 * 19 = 76.
  valid.push_back(0);
  std::string names(valid.size() * 19, '\0');
  TARQ_unit_names(valid.data(), names.data());
  // A wrong unit is counted as an error, but read_periods goes on and still fills the restriction.
  count_message(read.result,
                TARQ_mess_print_mess(read.sys(), kMessageWrongYUnit, kObjectText, read.record.name, read.code.c_str(),
                                     TARQ_keyword_text(series.y_unit, KEYWORD_UNITS), names.c_str()),
                true);
}

// Each point but the last opens an interval that ends at the next point.
void add_intervals(MultiObjectRestriction& item, const TimeSeries& series) {
  // Points at offsets 0, 5 and 12 give the intervals 0-5 and 5-12; a series of one point or none
  // gives no interval.
  for (int i = 0; i + 1 < series.point_count(); ++i) {
    char start[TIME_TEXT_BUFFER_SIZE] = {};
    char end[TIME_TEXT_BUFFER_SIZE] = {};
    TIME_timeadd(series.start_text(), start, series.time_unit, series.offset(i));
    TIME_timeadd(series.start_text(), end, series.time_unit, series.offset(i + 1));
    TARQ_time_interval_list_add(item.intervals, start, end);
  }
}

// A limit for periods: a new restriction of the reservoir replacing an
// earlier one of the same block id.
MultiObjectRestriction* read_periods(RampingRead& read, std::unique_ptr<TimeSeries> series, const RampingBlockRow& row,
                                     int list) {
  tarq_sys* sys = read.sys();
  // The older restriction of this id is dealt with before the new one is made, so the new one
  // cannot be taken for the duplicate.
  TARQ_multi_object_replace_duplicate(sys, series->id, row.sense, list, kStorageRampingKind);
  MultiObjectRestriction* item = TARQ_multi_object_item_for_object(sys, &read.record, kStorageRampingKind, list, row.sense);
  item->ramping_mode = row.mode;
  // Flags and intervals are taken from the points as read, so both steps come before the fitting
  // to the time resolution.
  std::unique_ptr<TimeSeries> flags = series->has_unset_value() ? series->make_flag_series() : nullptr;
  check_value_unit(read, *series);
  add_intervals(*item, *series);
  series->fit_to_time_resolution(sys, false);
  if (flags) flags->fit_to_time_resolution(sys, false);
  // The item must come with a series value, as its series is written to without a test.
  item->value.series->values = std::move(series);
  item->value.series->flags = std::move(flags);
  return item;
}

}  // namespace

BlockResult TARQ_read_reservoir_ramping_block(AsciiInput& input, ObjectRecord& record, std::string_view code,
                                              ReservoirRampingBlock kind) {
  RampingRead read{input, record, std::string(code), {}};
  const RampingBlockRow* row = nullptr;
  for (const RampingBlockRow& candidate : kRampingBlocks) {
    // The row is used without a null test below, so a new ReservoirRampingBlock value needs a row
    // in kRampingBlocks.
    if (candidate.kind == kind) row = &candidate;
  }
  std::unique_ptr<TimeSeries> series = read_series(read, row->flag);
  if (!series) return read.result;
  const int list = TARQ_object_list_for_object(input.sys(), &record);
  if (row->flag) {
    // Copied now because read_flags takes the series over; of the three flag codes, only kFlag
    // needs it twice.
    const std::unique_ptr<TimeSeries> shared =
        kind == ReservoirRampingBlock::kFlag ? std::make_unique<TimeSeries>(*series) : nullptr;
    MultiObjectRestriction* taken = read_flags(read, std::move(series), row->sense, list);
    // The downward side gets the flags once the upward side has taken them and the result so far
    // has not failed.
    if (taken != nullptr && shared && block_succeeded(read.result)) share_flags_downward(read, *shared, list);
    return read.result;
  }
  MultiObjectRestriction* upward = read_periods(read, std::move(series), *row, list);
  if (row->mirrored) {
    // The twin is derived from the finished upward restriction, so this follows read_periods. It
    // gets the sense 'G' and the same mode.
    TARQ_multi_object_from_reservoir_ramping(input.sys(), *upward, &record, 'G', kStorageRampingKind, row->mode);
  }
  return read.result;
}
