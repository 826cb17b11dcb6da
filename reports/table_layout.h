// What the ASCII result tables share: the row labels, the objects of a
// table in table order, null-safe reads of result series and the writer of
// named columns (gate discharges and delayed flows) with its name lines.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "core/connections/object_tables.h"
#include "core/object_record.h"
#include "records/object_ranges.h"
#include "reports/report_file.h"

class TimeSeries;
class tarq_sys;

// Which results a table shows: the optimised series or their simulated twins.
enum class ResultSource { kOptimised, kSimulated };

// Where a table goes: the caller's stream, or else a file of its own opened
// for writing (message 3460 and its kind in `status` when it cannot be).
struct TableOutput {
  TableOutput(tarq_sys* system, std::FILE* stream, const std::string& file_name, const char* mode = "w");
  // Closes an own file, checking that every write reached it (message 3460
  // and its kind when one did not); 0 for the caller's stream, which the
  // caller checks.
  int close();
  std::FILE* out = nullptr;  // null when the own file could not be opened
  bool own = false;
  int status = 0;

 private:
  tarq_sys* system_;
  std::string name_;
  ReportFile file_;
};

// Closes the own file of `output`, or checks the stream it wrote to
// (standard output); 0, or the kind of message 3460.
int TARQ_finish_table_output(tarq_sys* system, TableOutput& output);

// Positions of the flag text of "save tables"; only the character '1'
// selects.
enum TableFlag : std::size_t {
  kRapportTable = 0,
  kProductionTable = 1,
  kReservoirTable = 2,
  kGateflowTable = 3,
  kExchangeTable = 5,
  kEconomyTable = 6,
  kGeneratorTable = 7,
  kDpTable = 8,
};
// Whether the flag text is given and selects that position.
bool TARQ_table_flag(const char* flags, TableFlag position);

// Plants of at most this many generators and pumps get columns in the
// combined tables and count in the first pass of the per-step totals.
inline constexpr int kTableUnitLimit = 32;

// The number of steps of the model's time axis; 0 without one.
int TARQ_table_steps(const tarq_sys* system);

// The value at (t, s), 0 for a missing series or a point it does not hold.
double TARQ_table_value(const TimeSeries* series, int t, int s);

// The objects of a record table in table order, skipping empty slots.
template <typename T>
std::vector<T*> TARQ_table_objects(const ObjectRecordTable& table) {
  std::vector<T*> objects;
  for (T& object : objects_of<T>(table)) objects.push_back(&object);
  return objects;
}

// The row label of step t by its start: "\n%4d" and sep, the hour of the
// start offset plus 1 (in a minute model the start's whole hour plus 1).
// Returns 0.
int TARQ_write_time_label(std::FILE* out, const tarq_sys* system, int t, const char* sep);
// The row label of step t by its end: the offset of the step's end (in a
// minute model its hour, rounded up).
void TARQ_write_end_label(std::FILE* out, const tarq_sys* system, int t, const char* sep);

// One column of named values.
struct TableColumn {
  std::string name;
  const TimeSeries* values = nullptr;
};

// How named columns are laid out: names of at least `cut_length` characters
// are cut after `kept` characters, the rest going to a second name line.
struct ColumnLayout {
  int width;
  std::size_t cut_length;
  std::size_t kept;
  const char* unit_head;     // one per column, followed by sep
  const char* value_format;  // one per column, followed by sep
};

// Writes the columns [first, first + count): the name line, the second name
// line when a name of the block is cut or `cut_seen` is already set (it
// stays set), the unit line and a row per step.
void TARQ_write_named_columns(std::FILE* out, const tarq_sys* system, const std::vector<TableColumn>& columns,
                              std::size_t first, std::size_t count, const ColumnLayout& layout, const char* sep,
                              int s, bool& cut_seen);
