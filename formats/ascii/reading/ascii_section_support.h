// What the keyword-section readers share: counting the messages they print
// into a block result, and the time axis they need before reading values.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "formats/ascii/reading/ascii_input.h"
#include "formats/ascii/reading/ascii_value_blocks.h"

class CoreObject;
class TimeSeries;
class tarq_sys;

// Adds a printed message of kind `kind` to the result: an error (counted as
// such) or else a warning when the kind is 2 or 3; the status takes the kind.
void count_message(BlockResult& result, int kind, bool error);
// Adds a part's counts and status to the total.
void add_block_result(BlockResult& total, const BlockResult& part);
// A block reader succeeded: status 0, 2, 3 or 4.
bool block_succeeded(const BlockResult& result);

// The model has its time axis, built from the settings' time resolution when
// only that was given; otherwise message 3493 is counted as an error (status
// 4) and false returned: the section reads nothing.
bool section_has_time_axis(tarq_sys* sys, BlockResult& result);

// Prints message 3535 with the text and counts it as an error (status 4).
void section_error(tarq_sys* sys, std::string_view text, BlockResult& result);

// The next line of a block (a count, a time, a value line): null at the end
// of the input, and at a keyword line (a section or an object line), which
// is given back so that the model reader reads it as the section it begins.
const char* next_block_line(AsciiInput& input);

// Reports a block that ended before its count gave all it promised: error
// 3535 "<what>: the count <count> promises <count> <items>; <given> came
// before <the keyword line '...' | the end of the input>.", counted as one
// error. The keyword line, given back, is read as the next section.
void report_short_block(AsciiInput& input, std::string_view what, int count, std::string_view items, int given,
                        BlockResult& result);

// Reports a value line that a data code needs and that is missing (a
// keyword line or the end of the input in its place): error 3535 "<what>:
// <value> is missing before <...>.", counted as one error.
void report_missing_line(AsciiInput& input, std::string_view what, std::string_view value, BlockResult& result);

// Prints message 1218 for "<object text> <name> <data code>" and counts it
// as a warning (status 3).
void section_unknown_data(tarq_sys* sys, std::string_view object_text, std::string_view name, std::string_view code,
                          BlockResult& result);

// A unit check that failed (its message kind; 0 when it passed) counts one
// error.
void count_unit_check(BlockResult& result, int kind);

// A section's data codes as a table: the code and what reads its block.
template <typename Block>
struct DataCodeRow {
  std::string_view code;
  void (*read)(Block&);
};
// Reads the block of the row whose code is `code`, compared exactly; false
// when no row has it.
template <typename Block, std::size_t N>
bool read_data_code(const DataCodeRow<Block> (&rows)[N], std::string_view code, Block& block) {
  for (const DataCodeRow<Block>& row : rows) {
    if (row.code == code) {
      row.read(block);
      return true;
    }
  }
  return false;
}

// A standard relation made by a section is marked applied: the section has
// linked the two objects itself. `quiet` leaves an existing relation between
// them unreported.
void connect_applied(tarq_sys* sys, CoreObject* from, CoreObject* to, bool quiet = false);
// Makes a standard relation and applies it through the objects' connect
// operation, as a CONNECT line does; false when no relation was made.
bool connect_and_apply(tarq_sys* sys, CoreObject* from, CoreObject* to);

// The name of the group a series' first value (step 0, scenario 0) stands
// for: the value truncated and printed as an integer ("2" for 2.7).
std::string group_name_of_first_value(const TimeSeries& series);

// One field of a value line: an int or a double to read into.
using LineField = std::variant<int*, double*>;
// Reads the words of a value line into the fields in order, as sscanf reads
// them: up to the first word that holds no number, or the end of the line;
// the fields after it keep their values. Returns the number of fields read.
int scan_line_fields(std::string_view line, std::initializer_list<LineField> fields);
// The same for words already split.
int scan_word_fields(std::span<const std::string_view> words, std::initializer_list<LineField> fields);

// The four slots of an up and a down ramping limit with their flag series.
struct RampingSlots {
  std::unique_ptr<TimeSeries>& up;
  std::unique_ptr<TimeSeries>& up_flag;
  std::unique_ptr<TimeSeries>& down;
  std::unique_ptr<TimeSeries>& down_flag;
};
enum class RampSide { kDown, kUp, kBoth };
// Stores a ramping series on one side, or on both (a copy goes up). A series
// with unset values brings its flag series; otherwise the old flag stays.
void store_ramping_series(const RampingSlots& slots, RampSide side, std::unique_ptr<TimeSeries> series);

// The block of one data code of a section: the input, the section's object
// and its name, and what the block reported.
template <typename Object>
struct SectionBlock {
  AsciiInput& input;
  Object& object;
  std::string_view name;
  BlockResult result{};

  tarq_sys* sys() const { return input.sys(); }
};

// Reads the block of `code` for `object` (null, or of another class: nothing
// is read) by the section's table; a code the table does not hold is
// unknown data of `object_text`.
template <typename Object, std::size_t N>
BlockResult read_section_block(AsciiInput& input, CoreObject* object, std::string_view name, std::string_view code,
                               std::string_view object_text, const DataCodeRow<SectionBlock<Object>> (&rows)[N]) {
  auto* typed = dynamic_cast<Object*>(object);
  if (typed == nullptr) return {};
  SectionBlock<Object> block{input, *typed, name};
  if (!read_data_code(rows, code, block)) section_unknown_data(input.sys(), object_text, name, code, block.result);
  return block.result;
}

// Reads numbers ("%lf" each) from the lines that follow into `values`, as
// many per line as a line holds, until all are read (the rest of that line
// is not read), a word does not read as a number, a line does not begin with
// a number (it is given back) or the input ends. Returns the number read.
int read_number_list(AsciiInput& input, std::span<double> values);

// Reads past the lines that hold only numbers (the rest of a refused block),
// giving back the first that does not.
void skip_number_lines(AsciiInput& input);

// A flag line ("%d"): the flag becomes its number, 1 when it holds none.
// Nothing changes at the end of the input.
void read_flag_line(AsciiInput& input, int& flag);

// Message 3467 naming `what` when the series holds unset values; its kind,
// else 0.
int report_unset_values(tarq_sys* sys, const TimeSeries& series, const char* what);

// Reads a TXY block as a whole series into `slot`; the block's errors and
// warnings are added to `result`, its status is returned instead.
int read_series_counting(AsciiInput& input, std::unique_ptr<TimeSeries>& slot, BlockResult& result);

// The object of that type and name, made through the factory when there is
// none (null when it cannot be made).
CoreObject* find_or_create_object(tarq_sys* sys, std::string_view type_name, std::string_view name);
