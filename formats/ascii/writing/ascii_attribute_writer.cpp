// Attribute values of the attribute form as text: the number text, the XY
// and TXY blocks, and one attribute line with its value in the layout its
// data type's reader reads.
#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "api/tarq_lib_system.h"
#include "core/settings/keywords.h"
#include "core/tarq_sys.h"
#include "core/time/time_routines.h"
#include "core/values/not_given.h"
#include "core/values/sy.h"
#include "core/values/time_series.h"
#include "core/values/unit_codes.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "core/values/xyt.h"
#include "formats/ascii/reading/ascii_input.h"
#include "formats/ascii/writing/ascii_model_writer.h"

namespace {

// Every number of the attribute form: 14 significant digits.
constexpr int kPrecision = 14;
// The Period column of a written TXY block, whatever the series holds.
constexpr int kWrittenPeriod = 876000000;

std::string number(double value) { return ascii_number_text(kPrecision, value, kValueNotGiven); }

std::string unit_name(int code) {
  char buffer[32] = {};
  return TARQ_unit_name(code, buffer);
}

std::string time_after(const char* start, int unit, long amount) {
  char buffer[TIME_TEXT_BUFFER_SIZE + 2] = {};
  TIME_timeadd(start, buffer, unit, amount);
  return buffer;
}

struct TimeValuePair {
  std::string time;
  std::string value;
};

// The points a block writes: all of them, or all but the last. With
// `compress` a point is left out when, in every row written, its value text
// equals that of the last point kept: every row of a series keeps the same
// points, so that each row read back lines up with the others.
std::vector<int> written_points(const TimeSeries& series, int rows, bool compress, bool all_points) {
  const int n = all_points ? series.point_count() : std::max(0, series.point_count() - 1);
  std::vector<int> points;
  for (int i = 0; i < n; ++i) {
    const bool repeats = compress && !points.empty() && [&] {
      for (int row = 0; row < rows; ++row) {
        if (number(series.get_value(i, row)) != number(series.get_value(points.back(), row))) return false;
      }
      return true;
    }();
    if (!repeats) points.push_back(i);
  }
  return points;
}

std::vector<TimeValuePair> written_pairs(const TimeSeries& series, int row, const std::vector<int>& points) {
  std::vector<TimeValuePair> pairs;
  // History times count minutes before the series start.
  for (int i = 0; i < series.history_size(); ++i) {
    pairs.push_back({time_after(series.start_text(), unit::MINUTE, series.history_time(i)),
                     number(series.history_value(i))});
  }
  for (const int i : points) {
    pairs.push_back({time_after(series.start_text(), series.time_unit, series.offset(i)),
                     number(series.get_value(i, row))});
  }
  return pairs;
}

// The value rows of a series that the model's scenarios read back: one row
// for a series that is the same in every scenario, one per scenario for one
// that differs.
int scenario_rows(const tarq_sys* sys, const TimeSeries& series) {
  if (!series.scenario_dependent()) return 1;
  return std::max(1, std::min(series.scenario_count(), sys->n_scenarios));
}

// ---- One writer per data type; each answers nothing and writes nothing
// when there is no value. ----

struct ValueContext {
  tarq_lib_system& lib;
  std::string& text;
  const std::string& line;
  std::size_t object;
  std::size_t attribute;
  bool compress;
};

void write_int(ValueContext& c) {
  if (const std::optional<int> value = c.lib.GetIntValue(c.object, c.attribute)) {
    c.text += c.line + fmt::format("{:d}\n\n", *value);
  }
}

void write_double(ValueContext& c) {
  if (const std::optional<double> value = c.lib.GetDoubleValue(c.object, c.attribute)) {
    c.text += c.line + number(*value) + "\n\n";
  }
}

void write_string(ValueContext& c) {
  if (const std::optional<std::string_view> value = c.lib.GetStringValue(c.object, c.attribute)) {
    c.text += c.line + "\"" + std::string(*value) + "\"\n\n";
  }
}

void write_int_array(ValueContext& c) {
  const auto values = c.lib.GetIntArrayValue(c.object, c.attribute);
  if (!values || values->empty()) return;
  c.text += c.line + fmt::format("{:d}\n", values->size());
  for (const int value : *values) c.text += fmt::format("{:d}\n", value);
  c.text += "\n";
}

void write_double_array(ValueContext& c) {
  const auto values = c.lib.GetDoubleArrayValue(c.object, c.attribute);
  if (!values || values->empty()) return;
  c.text += c.line;
  for (const double value : *values) c.text += number(value) + " ";
  c.text += "\n\n";
}

void write_string_array(ValueContext& c) {
  const auto values = c.lib.GetStringArrayValue(c.object, c.attribute);
  if (!values || values->empty()) return;
  c.text += c.line;
  for (const std::string& value : *values) c.text += "\"" + value + "\" ";
  c.text += "\n\n";
}

void write_sy(ValueContext& c) {
  bool found = false;
  const SY* list = c.lib.GetSyValue(c.object, c.attribute, found);
  if (list == nullptr || list->size() == 0) return;
  c.text += c.line + "#string y_value\n";
  for (int i = 0; i < list->size(); ++i) c.text += list->key_at(i) + " " + number(list->value_at(i)) + "\n";
  c.text += "\n";
}

void write_xy(ValueContext& c) {
  bool found = false;
  const XY* curve = c.lib.GetXyValue(c.object, c.attribute, found);
  if (curve == nullptr || curve->empty()) return;
  c.text += c.line;
  write_ascii_xy_block(*curve, c.text);
}

// Each curve comes back through an attribute line of its own.
void write_xy_array(ValueContext& c) {
  bool found = false;
  const XYN* curves = c.lib.GetXyArrayValue(c.object, c.attribute, found);
  if (curves == nullptr) return;
  for (int i = 0; i < curves->size(); ++i) {
    if (curves->curve(i).empty()) continue;
    c.text += c.line;
    write_ascii_xy_block(curves->curve(i), c.text);
  }
}

void write_xyt(ValueContext& c) {
  bool found = false;
  const XYT* curves = c.lib.GetXytValue(c.object, c.attribute, found);
  if (curves == nullptr || curves->size() == 0) return;
  int with_points = 0;
  for (int i = 0; i < curves->size(); ++i) with_points += curves->curve_at(i).empty() ? 0 : 1;
  c.text += c.line + fmt::format("#nCurves\n{:d}\n", with_points);
  for (int i = 0; i < curves->size(); ++i) {
    if (curves->curve_at(i).empty()) continue;
    c.text += "#Time\n" + curves->time_text_at(i) + "\n";
    write_ascii_xy_block(curves->curve_at(i), c.text);
  }
}

// End-state series carry one point more than the horizon's steps: all of
// them are written; of the others the last point, past the horizon, is not.
// A series that differs per scenario is written as one attribute line per
// scenario, the scenario's number after the name, each with its own row.
void write_txy(ValueContext& c) {
  bool found = false;
  const TimeSeries* series = c.lib.GetTxyValue(c.object, c.attribute, found);
  if (series == nullptr || series->point_count() == 0) return;
  const bool all_points = c.lib.IsEndStateAttribute(c.attribute);
  const int rows = scenario_rows(c.lib.core.get(), *series);
  if (rows == 1) {
    c.text += c.line;
    write_ascii_txy_block(*series, c.text, c.compress, all_points);
    return;
  }
  for (int row = 0; row < rows; ++row) {
    c.text += ascii_line_of_scenario(c.line, row);
    write_ascii_txy_block(*series, c.text, c.compress, all_points, row);
  }
}

// clang-format off
struct ValueWriterRow {
  std::string_view data_type;
  void (*write)(ValueContext&);
};
constexpr ValueWriterRow kValueWriters[] = {
    {"int",          write_int},
    {"double",       write_double},
    {"string",       write_string},
    {"int_array",    write_int_array},
    {"double_array", write_double_array},
    {"string_array", write_string_array},
    {"sy",           write_sy},
    {"xy",           write_xy},
    {"xy_array",     write_xy_array},
    {"xyt",          write_xyt},
    {"txy",          write_txy},
};
// clang-format on

}  // namespace

std::string ascii_number_text(int precision, double value, double marker) {
  if (std::isnan(value) || value == marker) return "NaN";
  // A zero result with a minus sign (a market's buy of -0.0) prints as "0".
  return fmt::format("{:.{}g}", value == 0.0 ? 0.0 : value, precision);
}

void write_ascii_xy_block(const XY& curve, std::string& text) {
  text += "#Id Number Reference Pts X_unit Y_unit\n";
  text += fmt::format("0 0 {:s} {:d} {:s} {:s}\n", number(curve.reference_value()), curve.point_count(),
                      unit_name(curve.x_unit()), unit_name(curve.y_unit()));
  text += "#x_values y_value\n";
  std::vector<std::string> x_texts;
  size_t longest = 0;
  for (const double x : curve.x()) {
    x_texts.push_back(number(x));
    longest = std::max(longest, x_texts.back().size());
  }
  for (size_t i = 0; i < x_texts.size(); ++i) {
    text += x_texts[i] + std::string(longest + 1 - x_texts[i].size(), ' ') + number(curve.y()[i]) + "\n";
  }
  text += "\n";
}

std::string ascii_line_of_scenario(std::string_view line, int scenario) {
  return fmt::format("{:s} {:d}\n", without_line_end(line), scenario);
}

void write_ascii_txy_block(const TimeSeries& series, std::string& text, bool compress, bool all_points, int row) {
  const int rows = series.scenario_dependent() ? series.scenario_count() : 1;
  const std::vector<int> points = written_points(series, rows, compress, all_points);
  const std::vector<TimeValuePair> pairs = written_pairs(series, row, points);
  const std::string start = series.has_history() ? pairs.front().time : std::string(series.start_text());
  text += "#Id Number Start_Time Time_unit Period Data_type Y_unit Pts\n";
  text += fmt::format("{:d} {:d} {:s} {:s} {:d} {:d} {:s} {:d}\n", series.id, series.number, start,
                      unit_name(series.time_unit), kWrittenPeriod, series.interpolation, unit_name(series.y_unit),
                      pairs.size());
  text += "#time y_value\n";
  for (const TimeValuePair& pair : pairs) text += pair.time + " " + pair.value + "\n";
  text += "\n";
}

void write_attribute_value(tarq_sys* sys, std::string& text, const std::string& attribute_line, std::size_t object,
                           std::size_t attribute, bool compress) {
  tarq_lib_system& lib = *sys->lib_system;
  const std::optional<std::string_view> data_type = lib.GetAttributeDataTypeName(attribute);
  if (!data_type) return;
  ValueContext context{lib, text, attribute_line, object, attribute, compress};
  for (const ValueWriterRow& row : kValueWriters) {
    if (row.data_type == *data_type) row.write(context);
  }
}
