/*
 * Supplies the plumbing of the text tables: where the output goes, how a row is labelled, and a
 * writer for blocks of named columns. A table is given either a caller's stream or a file it opens
 * itself, and the `own` flag set at construction decides who closes it and how errors are checked
 * at the end. Rows and heading lines begin with a newline instead of ending with one, so a row's
 * values can follow its label piece by piece. Row labels are derived by summing step lengths,
 * which lets steps differ in length.
 */
#include "reports/table_layout.h"

#include <string_view>

#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/values/printed_figure.h"
#include "core/values/time_series.h"
#include "core/values/unit_codes.h"

namespace {

// The model time units before step t, and up to and including it.
int start_offset(const TimeResolution& axis, int t) {
  // Step lengths of 1, 1 and 3 give offset 2 for t = 2 and 5 for t = 3. t may equal the number of
  // steps but not exceed it, as the lengths are read unchecked.
  int offset = 0;
  for (int i = 0; i < t; ++i) offset += axis.step_lengths[static_cast<std::size_t>(i)];
  return offset;
}

}  // namespace

TableOutput::TableOutput(tarq_sys* system, std::FILE* stream, const std::string& file_name, const char* mode)
    : own(stream == nullptr), system_(system), name_(file_name) {
  if (stream != nullptr) {
    out = stream;
    return;
  }
  file_ = TARQ_open_report_file(system, file_name, status, mode);
  out = file_.get();
}

int TableOutput::close() {
  if (!own) return 0;
  // Cleared before the file is closed, so that `out` does not go on pointing at a closed stream.
  out = nullptr;
  return TARQ_close_report_file(system_, file_, name_);
}

int TARQ_finish_table_output(tarq_sys* system, TableOutput& output) {
  if (output.own) return output.close();
  return TARQ_check_report_stream(system, output.out, "standard output");
}

bool TARQ_table_flag(const char* flags, TableFlag position) {
  // The length test must come before the index: the text "101" selects positions 0 and 2, and
  // position 3 is simply off.
  return flags != nullptr && std::string_view(flags).size() > position && flags[position] == '1';
}

int TARQ_table_steps(const tarq_sys* system) {
  return system->time_resolution ? system->time_resolution->step_count : 0;
}

double TARQ_table_value(const TimeSeries* series, int t, int s) {
  // The tests run left to right, so the series is read only once it is known to exist and to hold
  // point t.
  return series != nullptr && t >= 0 && t < series->point_count() ? series->get_value(t, s) : 0.0;
}

int TARQ_write_time_label(std::FILE* out, const tarq_sys* system, int t, const char* sep) {
  const TimeResolution& axis = *system->time_resolution;
  const int a = start_offset(axis, t);
  // In a minute model a start at minute 0 gives 60 / 60 = 1 and one at minute 90 gives 150 / 60 =
  // 2. Otherwise offset 5 gives label 6.
  const int label = axis.time_unit == unit::MINUTE ? (a + 59 + 1) / 60 : a + 1;
  TARQ_fprintf(out, "\n%4d%s", label, sep);
  return 0;
}

void TARQ_write_end_label(std::FILE* out, const tarq_sys* system, int t, const char* sep) {
  const TimeResolution& axis = *system->time_resolution;
  const int g = start_offset(axis, t + 1);
  // Adding 59 before the division rounds up: an end at minute 60 gives 1, at minute 61 it gives 2.
  TARQ_fprintf(out, "\n%4d%s", axis.time_unit == unit::MINUTE ? (g + 59) / 60 : g, sep);
}

void TARQ_write_named_columns(std::FILE* out, const tarq_sys* system, const std::vector<TableColumn>& columns,
                              std::size_t first, std::size_t count, const ColumnLayout& layout, const char* sep,
                              int s, bool& cut_seen) {
  const std::size_t end = first + count;
  for (std::size_t c = first; c < end; ++c) {
    const std::string& name = columns[c].name;
    // A name of exactly `cut_length` characters is already cut. `kept` must not exceed
    // `cut_length`, or `substr` on the second line could start past the end of a name and throw.
    const bool cut = name.size() >= layout.cut_length;
    cut_seen = cut_seen || cut;
    TARQ_fprintf(out, "%*s%s", layout.width, (cut ? name.substr(0, layout.kept) : name).c_str(), sep);
  }
  if (cut_seen) {
    TARQ_fprintf(out, "\n    ");
    for (std::size_t c = first; c < end; ++c) {
      const std::string& name = columns[c].name;
      const std::string rest = name.size() >= layout.cut_length ? name.substr(layout.kept) : std::string();
      TARQ_fprintf(out, "%*s%s", layout.width, rest.c_str(), sep);
    }
  }
  TARQ_fprintf(out, "\nhour%s", sep);
  // The layout supplies the format strings: `unit_head` must take one string, and `value_format` a
  // double followed by a string.
  for (std::size_t c = first; c < end; ++c) TARQ_fprintf(out, layout.unit_head, sep);
  const int steps = TARQ_table_steps(system);
  for (int t = 0; t < steps; ++t) {
    TARQ_write_time_label(out, system, t, sep);
    for (std::size_t c = first; c < end; ++c) {
      TARQ_fprintf(out, layout.value_format, TARQ_table_value(columns[c].values, t, s), sep);
    }
  }
}
