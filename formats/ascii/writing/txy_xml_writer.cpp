#include "formats/ascii/writing/txy_xml_writer.h"

#include <cmath>

#include "core/settings/keywords.h"
#include "core/time/time_routines.h"
#include "core/values/printed_figure.h"
#include "core/values/time_series.h"

namespace {

// Decimals of the y values of a series element.
constexpr int kValueDecimals = 17;

int write_tagged_text(std::FILE* file, const char* tag, const char* text) {
  std::fprintf(file, "<%s>\n", tag);
  if (text != nullptr) std::fprintf(file, "%s\n", text);
  return std::fprintf(file, "</%s>\n", tag);
}

int write_tagged_number(std::FILE* file, const char* tag, int value) {
  std::fprintf(file, "<%s>\n", tag);
  std::fprintf(file, "%d\n", value);
  return std::fprintf(file, "</%s>\n", tag);
}

int write_points(std::FILE* file, const TimeSeries& series, int scenario) {
  std::fprintf(file, "<ty_pairs>\n");
  for (int i = 0; i < series.point_count(); ++i) {
    char time[TIME_TEXT_BUFFER_SIZE + 2] = {};
    TIME_timeadd(series.start_text(), time, series.time_unit, series.offset(i));
    const double value = series.get_value(i, scenario);
    std::fprintf(file, "<ty tval=\"%s\" yval=\"%10.17lf\">\n", time,
                 std::isnan(value) ? 0.0 : TARQ_printed_figure(value, kValueDecimals));
    std::fprintf(file, "</ty>\n");
  }
  return std::fprintf(file, "</ty_pairs>\n");
}

}  // namespace

int write_txy_xml_head(std::FILE* file) {
  std::fprintf(file, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n");
  return std::fprintf(file, "<TXY>\n");
}

int write_txy_xml_tail(std::FILE* file) { return std::fprintf(file, "</TXY>\n"); }

int write_txy_xml_element(std::FILE* file, const TimeSeries& series, const char* object_text, const char* name_text,
                          const char* keyword_text, int object_number, int scenario) {
  char time_unit[32] = {};
  char y_unit[32] = {};
  TARQ_unit_name(series.time_unit, time_unit);
  TARQ_unit_name(series.y_unit, y_unit);
  std::fprintf(file, "<element>\n");
  write_tagged_text(file, "Object", object_text);
  write_tagged_text(file, "Name", name_text);
  write_tagged_text(file, "Keyword", keyword_text);
  std::fprintf(file, "<ObjectNumber>\n");
  if (object_number >= 0) std::fprintf(file, "%d\n", object_number);
  std::fprintf(file, "</ObjectNumber>\n");
  write_tagged_number(file, "id", series.id);
  write_tagged_number(file, "number", series.number);
  write_tagged_text(file, "start_time", series.start_text());
  write_tagged_text(file, "time_unit", time_unit);
  write_tagged_number(file, "period", series.period);
  write_tagged_number(file, "data_type", series.interpolation);
  write_tagged_text(file, "y_unit", y_unit);
  write_tagged_number(file, "npkt", series.point_count());
  write_points(file, series, scenario);
  return std::fprintf(file, "</element>\n");
}
