/*
 * Prints time series as XML text, with all output going through TARQ_fprintf to a file the caller
 * has opened. The head opens the TXY root and the tail closes it, so a caller prints the head,
 * then its elements, then the tail to the same file. Within an element the order is fixed: texts
 * that identify the object, numbers and units that describe the series, then the points. No state
 * is kept between calls.
 */
#include "formats/ascii/writing/txy_xml_writer.h"

#include <cmath>

#include "core/settings/keywords.h"
#include "core/time/time_routines.h"
#include "core/values/printed_figure.h"
#include "core/values/time_series.h"

namespace {

int write_tagged_text(std::FILE* file, const char* tag, const char* text) {
  TARQ_fprintf(file, "<%s>\n", tag);
  // A null text leaves the tag pair empty, while an empty but non-null text still prints a blank
  // line between the tags.
  if (text != nullptr) TARQ_fprintf(file, "%s\n", text);
  return TARQ_fprintf(file, "</%s>\n", tag);
}

int write_tagged_number(std::FILE* file, const char* tag, int value) {
  TARQ_fprintf(file, "<%s>\n", tag);
  TARQ_fprintf(file, "%d\n", value);
  return TARQ_fprintf(file, "</%s>\n", tag);
}

int write_points(std::FILE* file, const TimeSeries& series, int scenario) {
  TARQ_fprintf(file, "<ty_pairs>\n");
  for (int i = 0; i < series.point_count(); ++i) {
    char time[TIME_TEXT_BUFFER_SIZE + 2] = {};
    // Offsets count in the series' own time unit from its start text, so each point gets an
    // absolute time and a reader needs no unit arithmetic.
    TIME_timeadd(series.start_text(), time, series.time_unit, series.offset(i));
    const double value = series.get_value(i, scenario);
    // With 17 decimals the width of 10 never pads: 0 is printed as 0.00000000000000000, already 19
    // characters.
    TARQ_fprintf(file, "<ty tval=\"%s\" yval=\"%10.17lf\">\n", time,
                 std::isnan(value) ? 0.0 : value);
    TARQ_fprintf(file, "</ty>\n");
  }
  return TARQ_fprintf(file, "</ty_pairs>\n");
}

}  // namespace

int write_txy_xml_head(std::FILE* file) {
  TARQ_fprintf(file, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n");
  return TARQ_fprintf(file, "<TXY>\n");
}

int write_txy_xml_tail(std::FILE* file) { return TARQ_fprintf(file, "</TXY>\n"); }

int write_txy_xml_element(std::FILE* file, const TimeSeries& series, const char* object_text, const char* name_text,
                          const char* keyword_text, int object_number, int scenario) {
  char time_unit[32] = {};
  char y_unit[32] = {};
  TARQ_unit_name(series.time_unit, time_unit);
  TARQ_unit_name(series.y_unit, y_unit);
  TARQ_fprintf(file, "<element>\n");
  write_tagged_text(file, "Object", object_text);
  write_tagged_text(file, "Name", name_text);
  write_tagged_text(file, "Keyword", keyword_text);
  TARQ_fprintf(file, "<ObjectNumber>\n");
  if (object_number >= 0) TARQ_fprintf(file, "%d\n", object_number);
  TARQ_fprintf(file, "</ObjectNumber>\n");
  write_tagged_number(file, "id", series.id);
  write_tagged_number(file, "number", series.number);
  write_tagged_text(file, "start_time", series.start_text());
  write_tagged_text(file, "time_unit", time_unit);
  write_tagged_number(file, "period", series.period);
  write_tagged_number(file, "data_type", series.interpolation);
  write_tagged_text(file, "y_unit", y_unit);
  // The loop in write_points runs to the same point_count, so npkt matches the number of ty tags
  // that follow.
  write_tagged_number(file, "npkt", series.point_count());
  write_points(file, series, scenario);
  return TARQ_fprintf(file, "</element>\n");
}
