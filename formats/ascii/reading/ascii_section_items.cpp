/*
 * Writes the keyword line of an item and then its value block to the file in the head. The name is
 * printed as it stands, so it must have gone through section_name beforehand if it can hold
 * blanks. A list of curves repeats the full keyword line for each curve, and an empty list writes
 * nothing.
 */
#include "formats/ascii/reading/ascii_section_items.h"

#include <string>

std::string section_name(std::string_view name) {
  if (name.find_first_of(" \t") == std::string_view::npos) return std::string(name);
  return "\"" + std::string(name) + "\"";
}

void write_keyword_line(const SectionHead& head, std::string_view code) {
  const char* s = head.separator;
  // The views have no terminator, hence the explicit lengths.
  std::fprintf(head.file, "\n%.*s%s%.*s%s%s", static_cast<int>(head.keyword.size()), head.keyword.data(), s,
               static_cast<int>(code.size()), code.data(), s, head.name.c_str());
  if (head.unit_number) std::fprintf(head.file, "%s%6d%s", s, *head.unit_number, s);
  std::fprintf(head.file, "\n");
}

void write_series_item(const SectionHead& head, std::string_view code, const TimeSeries& series) {
  write_keyword_line(head, code);
  write_txy_block(head.file, series, head.separator, head.scenario);
}

void write_curve_item(const SectionHead& head, std::string_view code, const XY& curve) {
  write_keyword_line(head, code);
  write_xy_block(head.file, curve, head.separator);
}

void write_curves_item(const SectionHead& head, std::string_view code, const XYN& curves) {
  for (int i = 0; i < curves.size(); ++i) write_curve_item(head, code, curves.curve(i));
}
