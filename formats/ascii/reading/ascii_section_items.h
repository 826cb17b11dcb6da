// What the section writers share: the keyword line of one data code and the
// value block that follows it, and tables of such items per object type (a
// data code and the member that holds its curve, curves or series), written
// in table order for the members that are present.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "formats/ascii/writing/ascii_block_writers.h"

// The fixed part of one object's keyword lines.
struct SectionHead {
  std::FILE* file;
  std::string_view keyword;        // "RESERVOIR", "PLANT", "GENERATOR", ...
  std::string name;                // the object's (or plant's) name as written
  const char* separator;           // follows each field
  int scenario;                    // the row of every series written
  std::optional<int> unit_number;  // generators and pumps: the unit's number in its plant
};

// A name as a keyword line carries it: in double quotes when it holds a blank
// or a tab, which would otherwise split it.
std::string section_name(std::string_view name);

// A line end, then the keyword, the data code and the name, for a unit its
// number ("%6d"), each separated by the separator, and a line end.
void write_keyword_line(const SectionHead& head, std::string_view code);

// The keyword line and the series as a TXY block of the head's scenario.
void write_series_item(const SectionHead& head, std::string_view code, const TimeSeries& series);
// The keyword line and the curve as an XY block.
void write_curve_item(const SectionHead& head, std::string_view code, const XY& curve);
// One keyword line with its XY block for every curve of the list.
void write_curves_item(const SectionHead& head, std::string_view code, const XYN& curves);

// One data code of an object type and the member that holds its value: a
// series, a curve, or a list of curves. A series is written only when it has
// more points than `more_points_than`.
template <typename T>
struct SectionItem {
  std::string_view code;
  std::unique_ptr<TimeSeries> T::*series = nullptr;
  std::unique_ptr<XY> T::*curve = nullptr;
  std::unique_ptr<XYN> T::*curves = nullptr;
  int more_points_than = 0;
};

// The items of the table whose members are present, in table order.
template <typename T>
void write_section_items(const SectionHead& head, const T& object, std::span<const SectionItem<T>> items) {
  for (const SectionItem<T>& item : items) {
    if (item.series != nullptr) {
      const TimeSeries* series = (object.*item.series).get();
      if (series != nullptr && series->point_count() > item.more_points_than) write_series_item(head, item.code, *series);
    } else if (item.curve != nullptr) {
      if (const XY* curve = (object.*item.curve).get()) write_curve_item(head, item.code, *curve);
    } else if (item.curves != nullptr) {
      if (const XYN* curves = (object.*item.curves).get()) write_curves_item(head, item.code, *curves);
    }
  }
}
