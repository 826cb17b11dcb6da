#include "formats/ascii/reading/ascii_value_blocks.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <strings.h>
#include <vector>

#include <fmt/core.h>

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/settings/global_settings.h"
#include "core/settings/keywords.h"
#include "core/tarq_sys.h"
#include "core/time/date_format.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "formats/ascii/reading/ascii_input.h"
#include "formats/ascii/reading/ascii_model_reader.h"
#include "formats/ascii/reading/ascii_number_syntax.h"

namespace {

// Points a series block is sized for before its lines are read.
constexpr int kPresizedPointsAtMost = 1 << 16;
// The longest time text a series keeps (its start text).
constexpr std::size_t kLongestTimeText = TimeSeries::kStartTextSize - 1;

void count_error(BlockResult& result, int kind) {
  ++result.errors;
  result.status = TARQ_worst_status(result.status, kind);
}

// The header of a TXY block: "%d %d %s %s %d %d %s %d", fields after the
// first one that does not read staying unset.
struct TxyHeader {
  int id = 0;
  int number = 0;
  std::string start;
  std::optional<std::string> time_unit;
  int period = 0;
  int interpolation = 0;
  std::optional<std::string> y_unit;
  int points = 1;
};

TxyHeader scan_txy_header(std::string_view line) {
  TxyHeader header;
  const std::vector<std::string_view> words = split_words(line, kBlankSeparators);
  const auto word = [&](std::size_t i) { return i < words.size() ? words[i] : std::string_view(); };
  const auto int_at = [&](std::size_t i) { return read_leading_int(word(i)); };
  std::optional<int> value = int_at(0);
  if (!value) return header;
  header.id = *value;
  if (!(value = int_at(1))) return header;
  header.number = *value;
  if (words.size() < 3) return header;
  header.start = word(2);
  if (words.size() < 4) return header;
  header.time_unit = std::string(word(3));
  if (!(value = int_at(4))) return header;
  header.period = *value;
  if (!(value = int_at(5))) return header;
  header.interpolation = *value;
  if (words.size() < 7) return header;
  header.y_unit = std::string(word(6));
  if ((value = int_at(7))) header.points = *value;
  return header;
}

// The header line of a block: a line that names neither unit is passed over
// once for the line after it. Null at the end of the input, and at a keyword
// line, which begins the next section and is given back for it: a block that
// is not there never takes a section's line for its header. A header without
// units followed by a keyword line is the header.
template <typename Header, typename Scan>
std::optional<Header> read_header(AsciiInput& input, Scan scan) {
  std::optional<Header> first;
  for (int attempt = 0; attempt < 2; ++attempt) {
    const char* line = input.next();
    // A refused header line holds no header, and the line after it is not
    // taken for one.
    if (line == nullptr || input.refused()) return std::nullopt;
    if (TARQ_is_ascii_keyword_line(input.sys(), line)) {
      input.unread();
      return first;
    }
    Header header = scan(line);
    if (header.time_unit || header.y_unit || attempt == 1) return header;
    first = std::move(header);
  }
  return std::nullopt;
}

int unit_code_of(const std::optional<std::string>& text, int missing) {
  if (!text) return missing;
  std::string word = *text;
  return TARQ_unit_code(word.data());
}

bool is_midnight(std::string_view start) {
  return start.size() == 8 && strncasecmp(start.data(), "MIDNIGHT", 8) == 0;
}

// A time text the series cannot keep whole is refused, never cut.
bool time_text_fits(tarq_sys* sys, std::string_view text, BlockResult& result) {
  if (text.size() <= kLongestTimeText) return true;
  count_error(result,
              TARQ_mess_print_mess(
                  sys, kMessageDiagnosisErrorText,
                  fmt::format("TXY time text {:s} is longer than {:d} characters.", text, kLongestTimeText).c_str()));
  return false;
}

void check_start_text(tarq_sys* sys, TimeSeries& series, const std::string& start, BlockResult& result) {
  if (is_midnight(start)) {
    series.plain_offsets = 1;
  } else if (TIME_string_digit(start.c_str()) != 0) {
    series.plain_offsets = 0;
  } else {
    count_error(result, TARQ_mess_print_mess(sys, kMessageInvalidStartTimeText, start.c_str()));
  }
}

// Checks the offset of point i against the start and the point before it.
void check_point_order(tarq_sys* sys, const TimeSeries& series, int i, int& previous, BlockResult& result) {
  const int offset = series.offset(i);
  if (i == 0) {
    if (offset != 0) count_error(result, TARQ_mess_print_mess(sys, kMessageFirstTimeValue, series.start_text()));
  } else if (offset <= previous) {
    count_error(result,
                TARQ_mess_print_mess(sys, kMessageTimeNotIncreasing, "T", TARQ_keyword_text(0, KEYWORD_MONOTONICITY),
                                     i + 1, static_cast<double>(previous), static_cast<double>(offset)));
  }
  previous = offset;
}

void read_points(AsciiInput& input, TimeSeries& series, int row, BlockResult& result) {
  tarq_sys* sys = input.sys();
  int count = series.point_count();
  int previous = 0;
  int i = 0;
  for (const char* line = input.next(); line != nullptr; line = input.next()) {
    if (input.refused()) continue;  // reported; the points after it are the block's
    if (!is_data_line(line)) {
      input.unread();
      break;
    }
    if (i == count) {
      count = std::max(count + 5, 2 * count);
      series.reshape(count, series.scenario_count());
    }
    const std::vector<std::string_view> words = split_words(line, kNumberSeparators);
    const std::string time(words.empty() ? std::string_view() : words[0]);
    const std::string_view value_word = words.size() > 1 ? words[1] : std::string_view();
    if (!time_text_fits(sys, time, result)) continue;
    if (i == 0 && series.plain_offsets == 0) series.set_start_text(time);
    int ignored = 0;
    series.set_point_at_time_text(i, row, time.c_str(), parse_number_word(value_word, ignored));
    check_point_order(sys, series, i, previous, result);
    ++i;
  }
  series.reshape(i, series.scenario_count());
}

int model_scenarios(const tarq_sys* sys) { return std::max(1, sys->n_scenarios); }

// A series that is not cyclic (period 0 or below) holds its last point to
// the end of the horizon, as a series set through the interface or read
// from a YAML document does: both are made with this period, which no
// horizon reaches.
constexpr int kNotCyclicPeriod = 876000000;

void fit_onto_axis(tarq_sys* sys, TimeSeries& series, bool rescale) {
  if (series.period <= 0) series.period = kNotCyclicPeriod;
  series.fit_to_time_resolution(sys, rescale);
}

// Puts a whole series read from a block onto the model's time axis. The
// settings' step-length series is no series on the axis: it defines it, so
// the axis is built anew from it, also over an axis a model read before
// built, and every series read after it is put onto the new axis.
void align_with_time_axis(tarq_sys* sys, std::unique_ptr<TimeSeries>& slot, bool rescale, BlockResult& result) {
  if (!slot) return;
  tarq_global_settings* defining = sys->settings.get();
  if (defining != nullptr && &slot == &defining->time_resolution) {
    slot->replace_midnight_start(defining->start_time.c_str());
    sys->set_time_resolution(defining->start_time, defining->end_time);
    return;
  }
  if (sys->time_resolution) {
    slot->replace_midnight_start(sys->time_resolution->start_time.c_str());
    fit_onto_axis(sys, *slot, rescale);
    return;
  }
  tarq_global_settings* settings = sys->settings.get();
  if (settings != nullptr && settings->time_resolution) {
    slot->replace_midnight_start(settings->start_time.c_str());
    sys->set_time_resolution(settings->start_time, settings->end_time);
    if (sys->time_resolution) fit_onto_axis(sys, *slot, rescale);
    return;
  }
  count_error(result, TARQ_mess_print_mess(sys, kMessageTimeInformationFirst));
}

void add_counts(BlockResult& total, const BlockResult& part) {
  total.errors += part.errors;
  total.warnings += part.warnings;
  total.status = TARQ_worst_status(total.status, part.status);
}

// A copy of `series` with one value row per model scenario, its values in
// every row.
std::unique_ptr<TimeSeries> scenario_dependent_copy(const tarq_sys* sys, const TimeSeries& series) {
  const int n = series.point_count();
  auto copy = std::make_unique<TimeSeries>(model_scenarios(sys), series.id, series.number, series.start_text(),
                                           series.time_unit, series.period, series.interpolation, series.y_unit, n,
                                           true);
  copy->set_offsets(n, series.offsets().data());
  for (int s = 0; s < copy->scenario_count(); ++s) copy->set_row_values(s, n, series.scenario_values(0).data());
  copy->set_history(series.history_times(), series.history_values());
  copy->plain_offsets = series.plain_offsets;
  return copy;
}

BlockResult read_scenario_row(AsciiInput& input, std::unique_ptr<TimeSeries>& slot, bool rescale, int scenario) {
  tarq_sys* sys = input.sys();
  BlockResult result;
  std::unique_ptr<TimeSeries> block;
  add_counts(result, read_timeseries_data(input, block, false, 0));
  align_with_time_axis(sys, block, rescale, result);
  // Values of a scenario go to its own row of an existing series; a scenario
  // the model does not have, or a series not given before, has no such row.
  if (!slot || scenario >= model_scenarios(sys)) {
    count_error(result, TARQ_mess_print_mess(
                            sys, kMessageDiagnosisErrorText,
                            fmt::format("The values of scenario {:d} have no series to go to: the model has {:d} "
                                        "scenario(s){:s}.",
                                        scenario, model_scenarios(sys), slot ? "" : " and the series is not given")
                                .c_str()));
    return result;
  }
  if (!block) return result;
  if (!slot->scenario_dependent()) slot = scenario_dependent_copy(sys, *slot);
  const int n = std::min(block->point_count(), slot->point_count());
  for (int i = 0; i < n; ++i) slot->scenario_values(scenario)[static_cast<std::size_t>(i)] = block->first_row_value(i);
  return result;
}

// The header of an XY block: "%d %d %lf %d %s %s".
struct XyHeader {
  double reference = 0.0;
  std::optional<std::string> time_unit;  // the x unit (named like the TXY field for read_header)
  std::optional<std::string> y_unit;
};

XyHeader scan_xy_header(std::string_view line) {
  XyHeader header;
  const std::vector<std::string_view> words = split_words(line, kBlankSeparators);
  const auto word = [&](std::size_t i) { return i < words.size() ? words[i] : std::string_view(); };
  if (!read_leading_int(word(0)) || !read_leading_int(word(1))) return header;
  const std::optional<double> reference = read_leading_double(word(2));
  if (!reference) return header;
  header.reference = *reference;
  if (!read_leading_int(word(3))) return header;
  if (words.size() > 4) header.time_unit = std::string(word(4));
  if (words.size() > 5) header.y_unit = std::string(word(5));
  return header;
}

// In XY blocks only "NaN" is special; other words read as numbers, 0 when
// they hold none.
double xy_number(std::string_view word) {
  if (word == "NaN") return kValueNotGiven;
  return read_leading_double(word).value_or(0.0);
}

}  // namespace

BlockResult read_timeseries_data(AsciiInput& input, std::unique_ptr<TimeSeries>& slot, bool scenario_dependent,
                                 int row) {
  tarq_sys* sys = input.sys();
  BlockResult result;
  const std::optional<TxyHeader> header = read_header<TxyHeader>(input, scan_txy_header);
  if (!header) return result;
  if (row > 0 && !scenario_dependent) {
    ++result.warnings;
    result.status = TARQ_worst_status(
        result.status, TARQ_mess_print_mess(sys, kMessageWarningText, "This data type can not be stochastic"));
  }
  const bool start_fits = time_text_fits(sys, header->start, result);
  // The header's point count only sizes the series before its lines are
  // read (read_points grows and trims it to the lines there are): a count
  // far beyond any file must not reserve memory for points that never come.
  const int presized = std::clamp(header->points, 0, kPresizedPointsAtMost);
  slot = std::make_unique<TimeSeries>(model_scenarios(sys), header->id, header->number,
                                      start_fits ? header->start.c_str() : "", unit_code_of(header->time_unit, 0),
                                      header->period, header->interpolation, unit_code_of(header->y_unit, -1),
                                      presized, scenario_dependent);
  if (start_fits) check_start_text(sys, *slot, header->start, result);
  // A count of 0 (or below) sizes nothing: the points that follow are read
  // as for any other count, so the block's lines stay the block's.
  read_points(input, *slot, slot->row_of(row), result);
  return result;
}

BlockResult read_txy_attribute(AsciiInput& input, std::unique_ptr<TimeSeries>& slot, bool rescale,
                               bool scenario_flag, int scenario) {
  tarq_sys* sys = input.sys();
  if (scenario >= 1) {
    if (!scenario_flag) {
      slot.reset();
      return {};
    }
    return read_scenario_row(input, slot, rescale, scenario);
  }
  BlockResult result = read_timeseries_data(input, slot, scenario_flag && sys->n_scenarios >= 2, 0);
  align_with_time_axis(sys, slot, rescale, result);
  return result;
}

void skip_txy_block(AsciiInput& input) {
  if (!read_header<TxyHeader>(input, scan_txy_header)) return;
  for (const char* line = input.next(); line != nullptr; line = input.next()) {
    if (input.refused()) continue;
    if (!is_data_line(line)) {
      input.unread();
      return;
    }
  }
}

std::unique_ptr<XY> read_xy_block(AsciiInput& input) {
  const std::optional<XyHeader> header = read_header<XyHeader>(input, scan_xy_header);
  if (!header) return nullptr;
  std::vector<double> x;
  std::vector<double> y;
  for (const char* line = input.next(); line != nullptr; line = input.next()) {
    if (input.refused()) continue;
    if (!is_data_line(line)) {
      input.unread();
      break;
    }
    const std::vector<std::string_view> words = split_words(line, kNumberSeparators);
    x.push_back(xy_number(words.empty() ? std::string_view() : words[0]));
    y.push_back(xy_number(words.size() > 1 ? words[1] : std::string_view()));
  }
  return std::make_unique<XY>(x, y, unit_code_of(header->time_unit, -1), unit_code_of(header->y_unit, -1),
                              header->reference);
}
