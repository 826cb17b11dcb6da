// The attribute form of the ASCII model format as a writer ("print ascii"):
// the time definition, every object with a declaration line and one
// attribute line (followed by its value) for each attribute that differs
// from its default, the multi-object restrictions (no registry holds them)
// in their MULTI_OBJECT_DATA sections, and the connections. It walks the registries of the
// handle, so it knows no object type of its own; what it writes reads back
// through the time section, declaration, attribute-line and CONNECT readers.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/values/not_given.h"

class ObjectRelation;
class TimeSeries;
class XY;
class tarq_lib_system;
class tarq_sys;

// A number as the writer writes it: "NaN" for NaN and the marker, else
// printf "%.*g" with `precision` significant digits; zero, whatever its
// sign, is "0".
std::string ascii_number_text(int precision, double value, double marker);

// Value blocks appended to `text`. A TXY block holds one scenario row of the
// series (the first unless `row` says otherwise): its history entries first,
// then its points (every point with `all_points`, else all but the last),
// with `compress` a point left out when in every row its value text repeats
// that of the last point kept.
void write_ascii_xy_block(const XY& curve, std::string& text);
void write_ascii_txy_block(const TimeSeries& series, std::string& text, bool compress, bool all_points, int row = 0);

// An attribute line (with its line end) that names the scenario whose row
// its block holds: the scenario's number after the object's name.
std::string ascii_line_of_scenario(std::string_view line, int scenario);

// The step-length series as the time-resolution reader leaves it: a series
// without a y unit takes its time unit there, so it is written with it and
// the file reads back to what it says.
TimeSeries TARQ_time_resolution_as_read(const TimeSeries& resolution);

// The object types in the order their objects are written: the scenarios
// first, since every series that differs per scenario names its scenario,
// then the others in registration order.
std::vector<std::size_t> TARQ_ascii_written_type_order(const tarq_lib_system& lib);

// The parts of the model text.
void write_ascii_time_section(const tarq_sys* sys, std::string& text, bool compress);
void write_ascii_objects_of_type(tarq_sys* sys, std::string& text, std::size_t object_type, bool input_only,
                                 bool compress);
void write_ascii_object(tarq_sys* sys, std::string& text, const std::vector<std::size_t>& attributes,
                        std::size_t object, bool compress);
// The attribute lines (with their values) of the given attributes of one
// object that differ from their defaults; values the reader does not take
// are written as comment lines.
void write_ascii_attribute_lines(tarq_sys* sys, std::string& text, const std::vector<std::size_t>& attributes,
                                 std::size_t object, bool compress);
// The CONNECT line of one relation, as the CONNECT reader takes it; a
// comment line, shown and not read back, when an end is an object the
// system makes itself (a best-profit unit combination), which no file
// declares: the reader would stop at it.
std::string ascii_connection_line(const tarq_lib_system& lib, const ObjectRelation& relation);
// The attribute line and the value of one attribute of one object, or
// nothing when there is no value to write.
void write_attribute_value(tarq_sys* sys, std::string& text, const std::string& attribute_line, std::size_t object,
                           std::size_t attribute, bool compress);
void write_ascii_connections(const tarq_sys* sys, std::string& text);

// Writes the model to one file. A file that cannot be opened, written or
// closed gives message 3460 with the system's reason; the answer is that
// message's kind, 0 when written.
int write_ascii_model(tarq_sys* sys, const std::string& file_name, bool input_only, bool compress);
// Writes the model split over several files named after `file_name`: its
// part before the first '.' of the file's own name (folders excluded), then
// "_time", "_<object type>" or "_connect", then the rest from that '.' on.
// Object types with nothing to write get no file; the connections file is
// written also when it stays empty. Each file that cannot be written gives
// message 3460 and the others are still written; the answer is the worst
// kind, 0 when all were written.
int write_ascii_model_split(tarq_sys* sys, const std::string& file_name, bool input_only, bool compress);
